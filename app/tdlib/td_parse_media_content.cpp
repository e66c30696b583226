/*
 * Builds attachments for the other TDLib content kinds and routes message content to the right
 * builder. mediaAttachment dispatches on the content's type name to the photo, video, animation,
 * sticker, animated emoji, audio and document builders. Voice notes, locations and venues, and
 * checklists each have their own entry point, which returns nullopt for any other content type.
 * Missing JSON fields fall back to empty values, zeros or localized placeholder labels rather than
 * failing the parse.
 */
#include "tdlib/td_parse_media.h"

#include "l10n/app_strings.h"
#include "l10n/telegram_text.h"
#include "tdlib/td_json.h"

namespace TDParse {

namespace {

std::optional<int> intField(const QJsonObject& o, const char* key)
{
    const auto v = TdJson::integer(o, key);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

std::optional<QJsonObject> thumbnailFile(const QJsonObject& holder, const char* key)
{
    const auto thumb = TdJson::obj(holder, key);
    return thumb ? TdJson::obj(*thumb, "file") : std::nullopt;
}

std::optional<QString> trimmedText(const QJsonObject& o, const char* key)
{
    const auto s = TdJson::str(o, key);
    if (!s) {
        return std::nullopt;
    }
    QString t = s->trimmed();
    // Whitespace-only strings count as absent, so callers move on to their next source.
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

bool isImageExtension(const QString& ext)
{
    // Holds upper-case names only; documentAttachment upper-cases the extension before it checks.
    static const QStringList images{QStringLiteral("PNG"), QStringLiteral("JPG"), QStringLiteral("JPEG"),
                                    QStringLiteral("WEBP"), QStringLiteral("GIF"), QStringLiteral("HEIC"),
                                    QStringLiteral("HEIF"), QStringLiteral("BMP")};
    return images.contains(ext);
}

std::optional<double> coordinate(const QJsonObject& location, const char* key)
{
    return TdJson::dbl(location, key);
}

std::optional<MessageLocation> locationOf(const std::optional<QJsonObject>& location)
{
    if (!location) {
        return std::nullopt;
    }
    const auto lat = coordinate(*location, "latitude");
    const auto lon = coordinate(*location, "longitude");
    // Both coordinates are required; with only one of them, there is no location.
    if (!lat || !lon) {
        return std::nullopt;
    }
    MessageLocation l;
    l.latitude = *lat;
    l.longitude = *lon;
    return l;
}

} // namespace

MediaAttachment stickerAttachment(const std::optional<QJsonObject>& sticker)
{
    if (!sticker) {
        return MediaAttachment::empty();
    }
    const auto thumb = fileRef(thumbnailFile(*sticker, "thumbnail"));
    const auto file = fileRef(TdJson::obj(*sticker, "sticker"));
    const auto formatObj = TdJson::obj(*sticker, "format");
    // A missing format object gives an empty format name, which matches neither TGS nor WEBM, so
    // the sticker is handled as static.
    const QString format = formatObj ? TdJson::type(*formatObj).value_or(QString()) : QString();
    const bool tgs = format == QLatin1String("stickerFormatTgs");
    const bool webm = format == QLatin1String("stickerFormatWebm");
    MediaAttachment a;
    // A static sticker shows its own file as the image, or the thumbnail when that file is
    // missing. TGS and WEBM stickers show the thumbnail and put their file in animatedSticker or
    // videoSticker.
    a.image = (!tgs && !webm && file) ? file : thumb;
    if (tgs) {
        a.animatedSticker = file;
    } else if (webm) {
        a.videoSticker = file;
    }
    if (file) {
        a.stickerFileId = file->id;
    }
    a.stickerSetId = TdJson::int64(*sticker, "set_id");
    a.imageWidth = intField(*sticker, "width");
    a.imageHeight = intField(*sticker, "height");
    return a;
}

std::optional<MessageMusic> musicAttachment(const std::optional<QJsonObject>& audio)
{
    if (!audio) {
        return std::nullopt;
    }
    MessageMusic m;
    // The title falls back from the trimmed title to the trimmed file name and then to the
    // localized "profileDetailMusic" label, so a title is always set.
    if (const auto title = trimmedText(*audio, "title")) {
        m.title = *title;
    } else if (const auto name = trimmedText(*audio, "file_name")) {
        m.title = *name;
    } else {
        m.title = AppStrings::t("profileDetailMusic");
    }
    m.performer = trimmedText(*audio, "performer");
    m.cover = fileRef(thumbnailFile(*audio, "album_cover_thumbnail"),
                      decodeMiniThumb(TdJson::obj(*audio, "album_cover_minithumbnail")));
    m.file = fileRef(TdJson::obj(*audio, "audio"));
    // A missing duration reads as 0.
    m.duration = intField(*audio, "duration").value_or(0);
    return m;
}

MediaAttachment documentAttachment(const std::optional<QJsonObject>& document)
{
    if (!document) {
        return MediaAttachment::empty();
    }
    MessageDocument d;
    // A missing file name is replaced with a localized placeholder label.
    d.fileName = TdJson::str(*document, "file_name").value_or(telegramText("topicPostContentFile"));
    const qsizetype dot = d.fileName.lastIndexOf(QLatin1Char('.'));
    // The extension is the text after the last dot, in upper case: "photo.final.jpg" gives "JPG",
    // and a name without a dot has no extension.
    const QString ext = dot < 0 ? QString() : d.fileName.mid(dot + 1).toUpper();
    const auto fileObj = TdJson::obj(*document, "document");
    d.file = fileRef(fileObj);
    if (fileObj) {
        d.size = TdJson::integer(*fileObj, "size").value_or(0);
        const auto local = TdJson::obj(*fileObj, "local");
        // The document counts as downloaded only when its "local" object reports that downloading
        // finished; a missing "local" object means not downloaded.
        d.isDownloaded = local && TdJson::boolean(*local, "is_downloading_completed").value_or(false);
    }
    const auto mini = decodeMiniThumb(TdJson::obj(*document, "minithumbnail"));
    MediaAttachment a;
    a.image = fileRef(thumbnailFile(*document, "thumbnail"), mini);
    // The image falls back in this order: the real thumbnail file, then a TdFileRef with id 0 that
    // holds only the mini thumbnail, then, for image extensions, the document file itself.
    if (!a.image && mini) {
        a.image = TdFileRef{0, mini, nullptr};
    }
    if (!a.image && isImageExtension(ext)) {
        a.image = d.file;
    }
    a.document = std::move(d);
    return a;
}

MediaAttachment mediaAttachment(const std::optional<QJsonObject>& content)
{
    if (!content) {
        return MediaAttachment::empty();
    }
    const QString type = TdJson::type(*content).value_or(QString());
    if (type == QLatin1String("messagePhoto")) {
        return photoAttachment(TdJson::obj(*content, "photo"));
    }
    if (type == QLatin1String("messageVideo")) {
        // Message-level videos and animations pass no holder, so their metrics come only from the
        // media object.
        return videoAttachment(TdJson::obj(*content, "video"));
    }
    if (type == QLatin1String("messageAnimation")) {
        return animationAttachment(TdJson::obj(*content, "animation"));
    }
    if (type == QLatin1String("messageSticker")) {
        return stickerAttachment(TdJson::obj(*content, "sticker"));
    }
    if (type == QLatin1String("messageAnimatedEmoji")) {
        const auto emoji = TdJson::obj(*content, "animated_emoji");
        const auto sticker = emoji ? TdJson::obj(*emoji, "sticker") : std::nullopt;
        // Animated emoji without a sticker produce an empty attachment; otherwise the sticker
        // attachment is flagged as animated emoji.
        if (!sticker) {
            return MediaAttachment::empty();
        }
        MediaAttachment a = stickerAttachment(sticker);
        a.isAnimatedEmoji = true;
        return a;
    }
    if (type == QLatin1String("messageAudio")) {
        MediaAttachment a;
        // Audio content fills only music; the image and every other field keep their defaults.
        a.music = musicAttachment(TdJson::obj(*content, "audio"));
        return a;
    }
    if (type == QLatin1String("messageDocument")) {
        return documentAttachment(TdJson::obj(*content, "document"));
    }
    return MediaAttachment::empty();
}

std::optional<MessageVoice> voiceAttachment(const std::optional<QJsonObject>& content)
{
    if (!content || TdJson::type(*content) != QStringLiteral("messageVoiceNote")) {
        return std::nullopt;
    }
    const auto note = TdJson::obj(*content, "voice_note");
    if (!note) {
        return std::nullopt;
    }
    // A missing voice file stays nullopt inside the result, and the duration defaults to 0.
    return MessageVoice{fileRef(TdJson::obj(*note, "voice")), intField(*note, "duration").value_or(0)};
}

std::optional<MessageLocation> locationAttachment(const std::optional<QJsonObject>& content)
{
    if (!content) {
        return std::nullopt;
    }
    const auto type = TdJson::type(*content);
    if (type == QStringLiteral("messageLocation")) {
        return locationOf(TdJson::obj(*content, "location"));
    }
    if (type == QStringLiteral("messageVenue")) {
        const auto venue = TdJson::obj(*content, "venue");
        if (!venue) {
            return std::nullopt;
        }
        // A venue is a location with its title and address added; without both coordinates, the
        // whole venue is dropped.
        auto l = locationOf(TdJson::obj(*venue, "location"));
        if (l) {
            l->title = TdJson::str(*venue, "title");
            l->address = TdJson::str(*venue, "address");
        }
        return l;
    }
    return std::nullopt;
}

std::optional<MessageChecklist> checklistAttachment(const std::optional<QJsonObject>& content)
{
    if (!content || TdJson::type(*content) != QStringLiteral("messageChecklist")) {
        return std::nullopt;
    }
    const auto list = TdJson::obj(*content, "list");
    if (!list) {
        return std::nullopt;
    }
    MessageChecklist c;
    if (const auto title = TdJson::obj(*list, "title")) {
        c.title = TdJson::str(*title, "text").value_or(QString());
    }
    // A missing "tasks" list leaves the checklist with no tasks.
    for (const QJsonObject& item : TdJson::objects(*list, "tasks").value_or(QList<QJsonObject>())) {
        const auto id = TdJson::integer(item, "id");
        if (!id) {
            // Tasks without an id are skipped.
            continue;
        }
        MessageChecklistTask task;
        task.id = *id;
        if (const auto text = TdJson::obj(item, "text")) {
            task.text = TdJson::str(*text, "text").value_or(QString());
        }
        // This TDLib marks a done task by its completion date rather than a flag.
        if (const auto done = TdJson::boolean(item, "is_completed")) {
            task.isCompleted = *done;
        } else {
            // A positive completion date counts as done; a missing date reads as 0, so the task is
            // not done.
            task.isCompleted = TdJson::integer(item, "completion_date").value_or(0) > 0;
        }
        c.tasks.append(std::move(task));
    }
    // The flag lives on the list in this TDLib; a content-level one still wins.
    c.canMarkTasksAsDone = TdJson::boolean(*content, "can_mark_tasks_as_done")
                               .value_or(TdJson::boolean(*list, "can_mark_tasks_as_done").value_or(true));
    return c;
}

} // namespace TDParse
