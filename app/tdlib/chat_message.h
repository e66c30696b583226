#pragma once

#include "tdlib/media_attachment.h"
#include "tdlib/rich_message_block.h"

// One message as every screen and model sees it. A mutable record: the parser fills it, the chat
// session model completes and updates some fields in place later.
class ChatMessage
{
public:
    ChatMessage(qint64 id, std::optional<qint64> chatId, bool isOutgoing, QString text, qint64 date);

    qint64 id = 0;
    std::optional<qint64> chatId;
    bool isOutgoing = false;
    QString text;                                   // as shown: markdown applied, tables cut out
    qint64 date = 0;
    std::optional<QString> senderName;
    bool isService = false;
    bool isCall = false;
    bool callIsVideo = false;
    std::optional<QString> callDiscardReason;
    int callDuration = 0;
    std::optional<QString> contentType;
    std::optional<qint64> senderId;
    std::optional<TdFileRef> senderPhoto;
    std::optional<TdFileRef> image;
    std::optional<int> imageWidth;
    std::optional<int> imageHeight;
    std::optional<MessageDocument> document;
    std::optional<MessageChecklist> checklist;
    std::optional<MessageMusic> music;
    std::optional<MemberRole> senderRole;
    std::optional<QString> senderTitle;
    bool senderIsPremium = false;
    int senderAccentColorId = -1;
    qint64 senderEmojiStatusId = 0;
    qint64 mediaAlbumId = 0;
    std::optional<TdFileRef> animatedSticker;
    std::optional<TdFileRef> videoSticker;
    std::optional<TdFileRef> video;
    std::optional<int> videoDuration;
    std::optional<QString> diceEmoji;
    std::optional<int> diceValue;
    std::optional<qint64> stickerFileId;
    std::optional<qint64> stickerSetId;
    bool isAnimatedEmoji = false;
    std::optional<MessageLocation> location;
    std::optional<MessageVoice> voice;
    std::optional<qint64> replyToMessageId;
    std::optional<qint64> replyToDate;
    std::optional<QString> replyToSenderName;
    std::optional<QString> replyToText;
    QList<qint64> serviceUserIds;
    QList<CustomEmojiEntity> customEmoji;
    QList<MessageTextEntity> textEntities;          // formatting of `text`
    std::optional<MessageLinkPreview> linkPreview;
    std::optional<QString> translationText;
    QList<MessageTextEntity> translationEntities;
    std::optional<QString> translationLanguageCode;
    bool isTranslating = false;
    MessageButtonRows buttonRows;
    std::optional<ReplyKeyboardMarkup> replyKeyboard;
    bool removesReplyKeyboard = false;
    QList<RichMessageBlock> richBlocks;
    bool isEdited = false;
    bool canBeEdited = false;
    bool isSending = false;
    bool isFailed = false;
    std::optional<double> uploadProgress;
    bool hasCommentThread = false;
    int commentCount = 0;
    std::optional<qint64> lastCommentMessageId;
    int viewCount = 0;
    QList<MessageReaction> reactions;
    std::optional<QString> forwardSenderName;
    std::optional<qint64> forwardFromUserId;
    std::optional<qint64> forwardFromChatId;

    // The text as the sender wrote it (before markdown and table passes) with its entities: what copy,
    // quote, translation, summaries and editing use, so an edit never rewrites the sender's markers.
    // Whoever replaces `text` after a content change replaces these too.
    QString sourceText;
    QList<MessageTextEntity> sourceTextEntities;

    bool isPhoto() const;
    bool isDice() const;
    bool isPlainText() const;
    bool isAlbumVisualMedia() const;
    bool isAlbumFileMedia() const;
    bool isAlbumMedia() const;
    bool supportsCaptionEdit() const;
    bool canEditInComposer() const;
    QString editableComposerText() const;

private:
    bool isContent(const char* type) const;
};
