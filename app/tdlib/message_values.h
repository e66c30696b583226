#pragma once

#include "tdlib/td_file_ref.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One reaction on a message.
struct MessageReaction {
    std::optional<QString> emoji;   // emoji of an emoji reaction
    qint64 customEmojiId = 0;       // custom emoji of a custom-emoji reaction, else 0
    int count = 0;
    bool isChosen = false;

    // The TDLib reaction type object used to add, remove or list the reaction.
    QJsonObject type() const;
};

// One formatting span of a text; offsets and lengths count UTF-16 code units.
struct MessageTextEntity {
    int offset = 0;
    int length = 0;
    QString type;                            // "@type" of TDLib's entity type
    std::optional<QString> url;
    std::optional<qint64> userId;
    std::optional<qint64> customEmojiId;
    std::optional<QString> language;

    bool isPreBlock() const;
    bool isBlockQuote() const;
    bool isExpandableBlockQuote() const;
    bool isMathematicalExpression() const;
};

// A custom emoji that occurs in a message text.
struct CustomEmojiEntity {
    qint64 id = 0;
};

// One button of an inline keyboard or of a bot's reply keyboard.
struct MessageButton {
    QString text;                    // trimmed, never empty
    QString type;                    // "@type" of the button type, empty when none
    std::optional<QString> url;
    std::optional<QString> data;
    std::optional<qint64> userId;
    std::optional<QString> copyText;
    std::optional<QString> query;
    bool isReplyKeyboard = false;

    bool isWebApp() const;
    bool isCallback() const;
};

using MessageButtonRows = QList<QList<MessageButton>>;

// A bot's reply keyboard: at least one row, no row empty.
struct ReplyKeyboardMarkup {
    MessageButtonRows rows;
    bool oneTime = false;
};

// The preview of a link in a message.
struct MessageLinkPreview {
    QString url;
    QString displayUrl;
    QString siteName;
    QString title;
    QString description;
    QList<MessageTextEntity> descriptionEntities;
    std::optional<TdFileRef> image;
    std::optional<int> imageWidth;
    std::optional<int> imageHeight;
    std::optional<TdFileRef> video;
    bool showLargeMedia = false;
    bool showMediaAboveDescription = false;
    bool showAboveText = false;
    QString type;                    // "@type" of the preview type, empty when missing

    bool hasText() const;
};

// A voice note.
struct MessageVoice {
    std::optional<TdFileRef> file;
    int duration = 0;
};

// A location or venue; only venues carry a title and an address.
struct MessageLocation {
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> title;
    std::optional<QString> address;
};

struct MessageChecklistTask {
    qint64 id = 0;
    QString text;
    bool isCompleted = false;
};

struct MessageChecklist {
    QString title;
    QList<MessageChecklistTask> tasks;
    bool canMarkTasksAsDone = true;

    int completedCount() const;
};

struct MessageDocument {
    QString fileName;                // or the localized word for a file
    qint64 size = 0;
    std::optional<TdFileRef> file;
    bool isDownloaded = false;
};

struct MessageMusic {
    QString title;                   // never empty
    std::optional<QString> performer;
    std::optional<TdFileRef> cover;
    std::optional<TdFileRef> file;
    int duration = 0;
};
