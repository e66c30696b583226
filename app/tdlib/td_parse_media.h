#pragma once

#include "tdlib/media_attachment.h"

#include <QJsonObject>

#include <optional>

// The media rules: TDLib photos, videos, stickers, documents and the rest as the app's media values.
namespace TDParse {

std::optional<TdFileRef> fileRef(const std::optional<QJsonObject>& file,
                                 const std::optional<QByteArray>& miniThumb = std::nullopt,
                                 const std::optional<TdFileRef>& thumbnail = std::nullopt);
std::optional<QByteArray> decodeMiniThumb(const std::optional<QJsonObject>& minithumbnail);

// Index into `sizes` of the size shown, and of its quick thumbnail (nothing when none qualifies).
std::optional<qsizetype> bestPhotoSize(const QList<QJsonObject>& sizes);
std::optional<qsizetype> photoThumbnailSize(const QList<QJsonObject>& sizes, qsizetype best);

MediaAttachment photoAttachment(const std::optional<QJsonObject>& photo);
MediaAttachment videoAttachment(const std::optional<QJsonObject>& video, const QJsonObject& holder = {});
MediaAttachment animationAttachment(const std::optional<QJsonObject>& animation, const QJsonObject& holder = {});
MediaAttachment stickerAttachment(const std::optional<QJsonObject>& sticker);
std::optional<MessageMusic> musicAttachment(const std::optional<QJsonObject>& audio);
MediaAttachment documentAttachment(const std::optional<QJsonObject>& document);

MediaAttachment mediaAttachment(const std::optional<QJsonObject>& content);
std::optional<MessageVoice> voiceAttachment(const std::optional<QJsonObject>& content);
std::optional<MessageLocation> locationAttachment(const std::optional<QJsonObject>& content);
std::optional<MessageChecklist> checklistAttachment(const std::optional<QJsonObject>& content);

} // namespace TDParse
