/*
 * Turns TDLib photo, video and animation JSON into MediaAttachment values. Each file goes through
 * fileRef, which builds a TdFileRef from a TDLib file object plus an optional mini thumbnail and
 * an optional lower-resolution thumbnail. For photos, bestPhotoSize picks the largest size by
 * area, and photoThumbnailSize picks a different file, preferring one at most 640 on its longer
 * side, which becomes that image's thumbnail. Videos and animations take their image from their
 * "thumbnail" object. Their duration and dimensions come from the media object or, when a field is
 * missing there, from the holder object passed in.
 */
#include "tdlib/td_parse_media.h"

#include "tdlib/td_json.h"

#include <algorithm>

namespace TDParse {

namespace {

// Reads an integer field as an int, or nullopt when the field yields no integer.
std::optional<int> intField(const QJsonObject& o, const char* key)
{
    const auto v = TdJson::integer(o, key);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

qint64 area(const QJsonObject& size)
{
    // A missing width or height counts as 0, so such a size has area 0 and ranks below any size
    // with both dimensions positive.
    return TdJson::integer(size, "width").value_or(0) * TdJson::integer(size, "height").value_or(0);
}

qint64 longerSide(const QJsonObject& size)
{
    return std::max(TdJson::integer(size, "width").value_or(0), TdJson::integer(size, "height").value_or(0));
}

std::optional<qint64> photoFileId(const QJsonObject& size)
{
    const auto photo = TdJson::obj(size, "photo");
    return photo ? TdJson::integer(*photo, "id") : std::nullopt;
}

// The "file" of a TDLib thumbnail object.
std::optional<QJsonObject> thumbnailFile(const QJsonObject& holder, const char* key)
{
    const auto thumb = TdJson::obj(holder, key);
    // A missing thumbnail and a thumbnail with no "file" both give nullopt.
    return thumb ? TdJson::obj(*thumb, "file") : std::nullopt;
}

// Duration and size of a video or animation: its own field, else the content's.
void applyClipMetrics(MediaAttachment& a, const QJsonObject* media, const QJsonObject& holder)
{
    const auto pick = [&](const char* key) {
        const std::optional<int> own = media ? intField(*media, key) : std::nullopt;
        // Each field is chosen on its own: the media object's value wins, and the holder is read
        // only when the media object has none. Width can therefore come from one object and height
        // from the other.
        return own ? own : intField(holder, key);
    };
    a.videoDuration = pick("duration");
    a.imageWidth = pick("width");
    a.imageHeight = pick("height");
}

} // namespace

std::optional<TdFileRef> fileRef(const std::optional<QJsonObject>& file, const std::optional<QByteArray>& miniThumb,
                                 const std::optional<TdFileRef>& thumbnail)
{
    if (!file) {
        return std::nullopt;
    }
    const auto id = TdJson::integer(*file, "id");
    // A file object without an "id" counts as no file.
    if (!id) {
        return std::nullopt;
    }
    TdFileRef ref;
    ref.id = *id;
    ref.miniThumb = miniThumb;
    // A thumbnail is attached only when its id differs from the file's own id; it is copied into a
    // shared const TdFileRef.
    if (thumbnail && thumbnail->id != *id) {
        ref.thumbnail = std::make_shared<const TdFileRef>(*thumbnail);
    }
    return ref;
}

std::optional<QByteArray> decodeMiniThumb(const std::optional<QJsonObject>& minithumbnail)
{
    if (!minithumbnail) {
        return std::nullopt;
    }
    const QJsonValue data = minithumbnail->value(QLatin1String("data"));
    if (!data.isString()) {
        return std::nullopt;
    }
    // AbortOnBase64DecodingErrors turns malformed data into a failed result instead of a partial
    // decode, and the failure is reported as nullopt.
    auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(*decoded);
}

std::optional<qsizetype> bestPhotoSize(const QList<QJsonObject>& sizes)
{
    std::optional<qsizetype> best;
    // Because bestArea starts at -1, even an area-0 size can win, so any non-empty list yields an
    // index. The strict ">" keeps the first of equal areas; for 90x90, 320x320 and 320x320, the
    // result is index 1.
    qint64 bestArea = -1;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const qint64 a = area(sizes[i]);
        if (a > bestArea) {
            bestArea = a;
            best = i;
        }
    }
    return best;
}

std::optional<qsizetype> photoThumbnailSize(const QList<QJsonObject>& sizes, qsizetype best)
{
    // An out-of-range best leaves bestId unset, so every size that has a photo id becomes a
    // candidate.
    const auto bestId = best >= 0 && best < sizes.size() ? photoFileId(sizes[best]) : std::nullopt;
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const auto id = photoFileId(sizes[i]);
        // Sizes that share the shown size's file id are excluded, so the thumbnail is always a
        // separate file.
        if (id && id != bestId) {
            candidates.append(i);
        }
    }
    if (candidates.isEmpty()) {
        return std::nullopt;
    }
    // stable_sort keeps TDLib's order among sizes of equal area.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](qsizetype a, qsizetype b) { return area(sizes[a]) < area(sizes[b]); });
    std::optional<qsizetype> chosen;
    // Candidates are sorted by ascending area, so the last one whose longer side is at most 640 is
    // the largest that fits. For 90x90, 320x320 and 800x600, this gives 320x320. If none fits, the
    // smallest candidate is used.
    for (qsizetype i : candidates) {
        if (longerSide(sizes[i]) <= 640) {
            chosen = i;
        }
    }
    return chosen ? chosen : std::optional<qsizetype>(candidates.first());
}

MediaAttachment photoAttachment(const std::optional<QJsonObject>& photo)
{
    if (!photo) {
        return MediaAttachment::empty();
    }
    const auto mini = decodeMiniThumb(TdJson::obj(*photo, "minithumbnail"));
    const auto sizes = TdJson::objects(*photo, "sizes");
    if (!sizes || sizes->isEmpty()) {
        return MediaAttachment::empty();
    }
    // Dereferencing is valid because sizes is non-empty here, and bestPhotoSize always returns an
    // index for a non-empty list.
    const qsizetype best = *bestPhotoSize(*sizes);
    const auto thumbIndex = photoThumbnailSize(*sizes, best);
    std::optional<TdFileRef> thumb;
    if (thumbIndex) {
        // The thumbnail carries the same mini thumbnail as the main image.
        thumb = fileRef(TdJson::obj((*sizes)[*thumbIndex], "photo"), mini);
    }
    MediaAttachment a;
    const QJsonObject& size = (*sizes)[best];
    a.image = fileRef(TdJson::obj(size, "photo"), mini, thumb);
    a.imageWidth = intField(size, "width");
    a.imageHeight = intField(size, "height");
    return a;
}

MediaAttachment videoAttachment(const std::optional<QJsonObject>& video, const QJsonObject& holder)
{
    MediaAttachment a;
    if (!video) {
        // With no video object, the attachment carries only the holder's metrics and has no image
        // or video.
        applyClipMetrics(a, nullptr, holder);
        return a;
    }
    const auto mini = decodeMiniThumb(TdJson::obj(*video, "minithumbnail"));
    a.image = fileRef(thumbnailFile(*video, "thumbnail"), mini);
    a.video = fileRef(TdJson::obj(*video, "video"));
    applyClipMetrics(a, &*video, holder);
    return a;
}

MediaAttachment animationAttachment(const std::optional<QJsonObject>& animation, const QJsonObject& holder)
{
    MediaAttachment a;
    if (!animation) {
        applyClipMetrics(a, nullptr, holder);
        return a;
    }
    const auto mini = decodeMiniThumb(TdJson::obj(*animation, "minithumbnail"));
    const auto file = TdJson::obj(*animation, "animation");
    a.image = fileRef(thumbnailFile(*animation, "thumbnail"), mini);
    // When there is no separate thumbnail, the animation file itself serves as the image.
    if (!a.image) {
        a.image = fileRef(file, mini);
    }
    a.video = fileRef(file, mini);
    applyClipMetrics(a, &*animation, holder);
    return a;
}

} // namespace TDParse
