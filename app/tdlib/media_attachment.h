#pragma once

#include "tdlib/message_values.h"

// The media part of a content, copied field by field into a message or a link preview.
struct MediaAttachment {
    std::optional<TdFileRef> image;
    std::optional<int> imageWidth;
    std::optional<int> imageHeight;
    std::optional<MessageDocument> document;
    std::optional<MessageMusic> music;
    std::optional<TdFileRef> animatedSticker;
    std::optional<TdFileRef> videoSticker;
    std::optional<TdFileRef> video;
    std::optional<int> videoDuration;
    std::optional<qint64> stickerFileId;
    std::optional<qint64> stickerSetId;
    bool isAnimatedEmoji = false;

    // The attachment of a content without media.
    static const MediaAttachment& empty();
};
