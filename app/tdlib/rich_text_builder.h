#pragma once

#include "tdlib/message_values.h"

namespace TDParse {

// Accumulates a text and the entities over parts of it; offsets count UTF-16 code units.
class RichTextBuilder
{
public:
    void write(const QString& s) { _text += s; }
    int length() const { return static_cast<int>(_text.size()); }
    // An entity from `start` to the current end; an empty span adds nothing.
    void entity(int start, const QString& type, std::optional<QString> url = std::nullopt,
                std::optional<qint64> userId = std::nullopt, std::optional<qint64> customEmojiId = std::nullopt,
                std::optional<QString> language = std::nullopt);
    void lineBreak();
    void blankLine();

    QString& text() { return _text; }
    QList<MessageTextEntity>& entities() { return _entities; }

private:
    QString _text;
    QList<MessageTextEntity> _entities;
};

} // namespace TDParse
