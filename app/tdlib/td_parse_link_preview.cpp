/*
 * Turns a TDLib link preview JSON object into a MessageLinkPreview. linkPreview copies the text
 * fields and the display flags, then passes the preview's "type" object to linkPreviewMedia, which
 * chooses photo, video, animation, album or thumbnail-only extraction from the type's name. An
 * album preview uses the first photo or video item that yields an image or a video. Document and
 * audio previews contribute only a thumbnail image. A preview left with no text, image or video is
 * reported as absent.
 */
#include "tdlib/td_parse_entities.h"
#include "tdlib/td_parse_media.h"

#include "tdlib/td_json.h"

namespace TDParse {

namespace {

// True when the attachment has an image or a video to show; albumMedia uses it to pass over items
// that parsed to nothing.
bool hasMedia(const MediaAttachment& a)
{
    return a.image.has_value() || a.video.has_value();
}

// Builds an attachment whose only field is the image from the "file" of the thumbnail object under
// thumbKey; a missing media object or thumbnail gives a default attachment with no image.
MediaAttachment thumbnailOnly(const std::optional<QJsonObject>& media, const char* thumbKey)
{
    MediaAttachment a;
    if (!media) {
        return a;
    }
    if (const auto thumb = TdJson::obj(*media, thumbKey)) {
        a.image = fileRef(TdJson::obj(*thumb, "file"));
    }
    return a;
}

MediaAttachment albumMedia(const QJsonObject& type)
{
    // A missing "media" list is iterated as an empty list, so control falls through to the empty
    // attachment.
    for (const QJsonObject& item : TdJson::objects(type, "media").value_or(QList<QJsonObject>())) {
        const auto itemType = TdJson::type(item);
        MediaAttachment a;
        if (itemType == QStringLiteral("linkPreviewAlbumMediaPhoto")) {
            a = photoAttachment(TdJson::obj(item, "photo"));
        } else if (itemType == QStringLiteral("linkPreviewAlbumMediaVideo")) {
            a = videoAttachment(TdJson::obj(item, "video"), item);
        } else {
            // Album items that are neither photos nor videos are skipped without being parsed.
            continue;
        }
        if (hasMedia(a)) {
            return a;
        }
    }
    return MediaAttachment::empty();
}

} // namespace

MediaAttachment linkPreviewMedia(const std::optional<QJsonObject>& type)
{
    if (!type) {
        return MediaAttachment::empty();
    }
    const QString name = TdJson::type(*type).value_or(QString());
    // True when the type name equals any of the listed names, so several TDLib preview types can
    // share one extraction path below.
    const auto is = [&name](std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (name == QLatin1String(n)) {
                return true;
            }
        }
        return false;
    };
    if (is({"linkPreviewTypeArticle", "linkPreviewTypePhoto", "linkPreviewTypeBackground", "linkPreviewTypeTheme"})) {
        return photoAttachment(TdJson::obj(*type, "photo"));
    }
    if (is({"linkPreviewTypeVideo", "linkPreviewTypeEmbeddedVideoPlayer", "linkPreviewTypeExternalVideo"})) {
        // The whole type object is passed as the holder, so duration, width and height can come
        // from it when the video object lacks them.
        return videoAttachment(TdJson::obj(*type, "video"), *type);
    }
    if (is({"linkPreviewTypeAnimation", "linkPreviewTypeEmbeddedAnimationPlayer"})) {
        return animationAttachment(TdJson::obj(*type, "animation"), *type);
    }
    if (is({"linkPreviewTypeAlbum"})) {
        return albumMedia(*type);
    }
    if (is({"linkPreviewTypeDocument"})) {
        return thumbnailOnly(TdJson::obj(*type, "document"), "thumbnail");
    }
    if (is({"linkPreviewTypeAudio", "linkPreviewTypeEmbeddedAudioPlayer", "linkPreviewTypeExternalAudio"})) {
        return thumbnailOnly(TdJson::obj(*type, "audio"), "album_cover_thumbnail");
    }
    return MediaAttachment::empty();
}

std::optional<MessageLinkPreview> linkPreview(const std::optional<QJsonObject>& preview)
{
    if (!preview) {
        return std::nullopt;
    }
    MessageLinkPreview p;
    p.url = TdJson::str(*preview, "url").value_or(QString());
    p.displayUrl = TdJson::str(*preview, "display_url").value_or(QString());
    p.siteName = TdJson::str(*preview, "site_name").value_or(QString());
    p.title = TdJson::str(*preview, "title").value_or(QString());
    const auto description = TdJson::obj(*preview, "description");
    if (description) {
        p.description = TdJson::str(*description, "text").value_or(QString());
        p.descriptionEntities = textEntities(description);
    }
    const auto type = TdJson::obj(*preview, "type");
    // When "type" is missing, linkPreviewMedia receives nullopt and returns the empty attachment,
    // which leaves image and video unset.
    const MediaAttachment media = linkPreviewMedia(type);
    p.image = media.image;
    p.imageWidth = media.imageWidth;
    p.imageHeight = media.imageHeight;
    p.video = media.video;
    p.showLargeMedia = TdJson::boolean(*preview, "show_large_media").value_or(false);
    p.showMediaAboveDescription = TdJson::boolean(*preview, "show_media_above_description").value_or(false);
    p.showAboveText = TdJson::boolean(*preview, "show_above_text").value_or(false);
    p.type = type ? TdJson::type(*type).value_or(QString()) : QString();
    // A preview with no text (as hasText judges it), no image and no video has nothing to render,
    // so it is dropped.
    if (!p.hasText() && !p.image && !p.video) {
        return std::nullopt;
    }
    return p;
}

} // namespace TDParse
