/*
 * Turns TDLib formatted-text entities and reply markup into the app's message types. textEntities
 * reads each entity and then cuts the list to the text length with clampEntities.
 * messageButtonRows and replyKeyboardMarkup each accept one markup @type and build rows through
 * buttonRows, which reads every button's URL and copy text in either the flat or the nested form.
 */
#include "tdlib/td_parse_entities.h"

#include "tdlib/td_json.h"

#include <QJsonArray>

#include <algorithm>

namespace TDParse {

QList<MessageTextEntity> clampEntities(QList<MessageTextEntity> entities, qsizetype textLength)
{
    const qint64 limit = textLength;
    QList<MessageTextEntity> kept;
    kept.reserve(entities.size());
    for (MessageTextEntity& e : entities) {
        // Work in 64 bits so offset plus length cannot overflow int: offset 10, length 20 in a
        // 15-unit text becomes offset 10, length 5.
        const qint64 start = std::clamp<qint64>(e.offset, 0, limit);
        const qint64 end = std::clamp<qint64>(qint64(e.offset) + e.length, 0, limit);
        // Spans that end up empty are dropped: offset 20 in a 15-unit text, or offset -8 with
        // length 5, both clamp to an empty span.
        if (end <= start) {
            continue;
        }
        e.offset = static_cast<int>(start);
        e.length = static_cast<int>(end - start);
        kept.append(std::move(e));
    }
    return kept;
}

QList<MessageTextEntity> textEntities(const std::optional<QJsonObject>& formattedText)
{
    QList<MessageTextEntity> out;
    if (!formattedText) {
        return out;
    }
    const auto items = TdJson::objects(*formattedText, "entities");
    if (!items) {
        return out;
    }
    out.reserve(items->size());
    for (const QJsonObject& item : *items) {
        const auto typeObj = TdJson::obj(item, "type");
        if (!typeObj) {
            continue;
        }
        const auto type = TdJson::type(*typeObj);
        const auto offset = TdJson::integer(item, "offset");
        const auto length = TdJson::integer(item, "length");
        // Entities without a type, with a non-positive length or with an offset outside int are
        // skipped; a huge length is capped at INT_MAX and then cut by clampEntities.
        if (!type || !offset || !length || *length <= 0 || *offset > INT_MAX || *offset < INT_MIN) {
            continue;
        }
        MessageTextEntity e;
        e.type = *type;
        e.offset = static_cast<int>(*offset);
        e.length = static_cast<int>(std::min<qint64>(*length, INT_MAX));
        // These fields are read from the type object; any the type lacks stay none.
        e.url = TdJson::str(*typeObj, "url");
        e.userId = TdJson::integer(*typeObj, "user_id");
        e.customEmojiId = TdJson::integer(*typeObj, "custom_emoji_id");
        e.language = TdJson::str(*typeObj, "language");
        out.append(std::move(e));
    }
    // Offsets come from outside: keep every span inside its text so no renderer slices past the end.
    const QJsonValue text = formattedText->value(QLatin1String("text"));
    // Without a text string the entities are returned unclamped.
    if (text.isString()) {
        return clampEntities(std::move(out), text.toString().size());
    }
    return out;
}

namespace {

std::optional<QString> nestedText(const QJsonObject& o, const char* objKey, const char* key)
{
    const auto inner = TdJson::obj(o, objKey);
    return inner ? TdJson::str(*inner, key) : std::nullopt;
}

// A text under `key`; an object there is the nested form, read by the caller's fallback.
std::optional<QString> textUnlessObject(const QJsonObject& o, const char* key)
{
    // Checking for an object first matters because str throws on a non-text value; an object here
    // means the nested form.
    return o.value(QLatin1String(key)).isObject() ? std::nullopt : TdJson::str(o, key);
}

MessageButton button(const QJsonObject& item, const QString& text, bool isReplyKeyboard)
{
    MessageButton b;
    b.text = text;
    b.isReplyKeyboard = isReplyKeyboard;
    const auto type = TdJson::obj(item, "type");
    if (!type) {
        return b;
    }
    b.type = TdJson::type(*type).value_or(QString());
    b.url = textUnlessObject(*type, "url");
    // The URL is tried flat, then nested under url, then under web_app, and the first one found
    // wins.
    if (!b.url) {
        b.url = nestedText(*type, "url", "url");
    }
    if (!b.url) {
        b.url = nestedText(*type, "web_app", "url");
    }
    b.data = TdJson::str(*type, "data");
    b.userId = TdJson::integer(*type, "user_id");
    b.copyText = textUnlessObject(*type, "text");
    if (!b.copyText) {
        // Copy text follows the same rule, flat first and nested under copy_text second.
        b.copyText = nestedText(*type, "copy_text", "text");
    }
    b.query = TdJson::str(*type, "query");
    return b;
}

MessageButtonRows buttonRows(const QJsonObject& markup, bool isReplyKeyboard)
{
    MessageButtonRows rows;
    const QJsonValue rowsValue = markup.value(QLatin1String("rows"));
    if (!rowsValue.isArray()) {
        return rows;
    }
    for (const QJsonValue& rowValue : rowsValue.toArray()) {
        if (!rowValue.isArray()) {
            continue;
        }
        QList<MessageButton> row;
        for (const QJsonValue& itemValue : rowValue.toArray()) {
            if (!itemValue.isObject()) {
                continue;
            }
            const QJsonObject item = itemValue.toObject();
            const QString text = TdJson::str(item, "text").value_or(QString()).trimmed();
            // Buttons whose text is empty after trimming are skipped, and a row left empty is not
            // added, so no row is ever empty.
            if (text.isEmpty()) {
                continue;
            }
            row.append(button(item, text, isReplyKeyboard));
        }
        if (!row.isEmpty()) {
            rows.append(std::move(row));
        }
    }
    return rows;
}

bool hasType(const std::optional<QJsonObject>& o, const char* type)
{
    // A missing markup never matches; a present non-text @type still throws.
    return o && TdJson::type(*o) == QLatin1String(type);
}

} // namespace

MessageButtonRows messageButtonRows(const std::optional<QJsonObject>& replyMarkup)
{
    return hasType(replyMarkup, "replyMarkupInlineKeyboard") ? buttonRows(*replyMarkup, false) : MessageButtonRows();
}

std::optional<ReplyKeyboardMarkup> replyKeyboardMarkup(const std::optional<QJsonObject>& replyMarkup)
{
    if (!hasType(replyMarkup, "replyMarkupShowKeyboard")) {
        return std::nullopt;
    }
    MessageButtonRows rows = buttonRows(*replyMarkup, true);
    // A show-keyboard markup with no usable button gives none rather than an empty keyboard.
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return ReplyKeyboardMarkup{std::move(rows), TdJson::boolean(*replyMarkup, "one_time").value_or(false)};
}

bool isReplyKeyboardRemove(const std::optional<QJsonObject>& replyMarkup)
{
    return hasType(replyMarkup, "replyMarkupRemoveKeyboard");
}

} // namespace TDParse
