#pragma once

#include "tdlib/message_values.h"

// One cell of a table shown below a message's text.
struct RichMessageTableCell {
    QString text;
    QList<MessageTextEntity> entities;
    bool isHeader = false;
};

// A non-text block of a message: a table when `rows` is not empty, else a formula when `expression` is.
struct RichMessageBlock {
    QList<QList<RichMessageTableCell>> rows;
    std::optional<QString> expression;
    QString caption;
    QList<MessageTextEntity> captionEntities;

    bool isTable() const { return !rows.isEmpty(); }
    bool isFormula() const { return rows.isEmpty() && expression && !expression->isEmpty(); }
};

namespace TDParse {

// A text with its entities, as the rich-text converters and the markdown reader give it.
struct ParsedMarkdownText {
    QString text;
    QList<MessageTextEntity> entities;
};

} // namespace TDParse
