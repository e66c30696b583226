/*
 * Predicates over a ChatMessage's contentType and media records. They decide album grouping,
 * whether the composer may edit the message, and what text the composer starts with.
 */
#include "tdlib/chat_message.h"

ChatMessage::ChatMessage(qint64 id, std::optional<qint64> chatId, bool isOutgoing, QString text, qint64 date)
    : id(id), chatId(chatId), isOutgoing(isOutgoing), text(text), date(date), sourceText(std::move(text))
{
}

bool ChatMessage::isContent(const char* type) const
{
    // A message without a contentType makes every type check false.
    return contentType && *contentType == QLatin1String(type);
}

bool ChatMessage::isPhoto() const { return isContent("messagePhoto"); }

bool ChatMessage::isDice() const { return isContent("messageDice") && diceEmoji && !diceEmoji->isEmpty(); }

bool ChatMessage::isPlainText() const { return isContent("messageText"); }

bool ChatMessage::isAlbumVisualMedia() const
{
    return image && (isContent("messagePhoto") || isContent("messageVideo"));
}

bool ChatMessage::isAlbumFileMedia() const
{
    // A document or music record counts on its own, whatever the contentType says.
    return document || music || isContent("messageDocument") || isContent("messageAudio");
}

bool ChatMessage::isAlbumMedia() const { return isAlbumVisualMedia() || isAlbumFileMedia(); }

bool ChatMessage::supportsCaptionEdit() const
{
    for (const char* t : {"messagePhoto", "messageVideo", "messageDocument", "messageAnimation", "messageAudio",
                          "messageVoiceNote"}) {
        if (isContent(t)) {
            return true;
        }
    }
    // Album media of any other content type, for example one that only carries a document record,
    // can also have its caption edited.
    return isAlbumVisualMedia() || isAlbumFileMedia();
}

bool ChatMessage::canEditInComposer() const
{
    // An outgoing message qualifies even when canBeEdited is false.
    return (canBeEdited || isOutgoing) && (isContent("messageText") || supportsCaptionEdit());
}

QString ChatMessage::editableComposerText() const
{
    if (isPlainText() || !supportsCaptionEdit()) {
        return sourceText;
    }
    const QString trimmed = sourceText.trimmed();
    // A bracketed text is the media label put in place of a missing caption.
    if (trimmed.isEmpty() || (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))) {
        return QString();
    }
    return sourceText;
}
