/*
 * Flattens a TDLib rich-text JSON tree into plain text plus formatting entities. _appendRichText
 * walks strings, arrays and typed objects recursively and writes text into a RichTextBuilder. For
 * a styled node it records an entity from the builder length taken before the node was written.
 * The type table maps both long and short type names to entity types, while fallbackText,
 * entityUrl and entityUserId supply the text, link and user id that a node carries in its own
 * fields. _richText and richTextText each run one walk on a fresh builder.
 */
#include "tdlib/td_parse_rich.h"

#include "l10n/telegram_text.h"
#include "tdlib/rich_text_builder.h"
#include "tdlib/td_json.h"

#include <QHash>
#include <QJsonArray>

namespace TDParse {

namespace {

// A key counts as present only when it exists and is not JSON null, so {"url": null} is treated
// like a missing url.
bool present(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    return !v.isUndefined() && !v.isNull();
}

// The first present field of `keys`, read as text (a value of another kind reads as empty).
QString firstText(const QJsonObject& o, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QLatin1String k(key);
        // Order matters: an earlier key that is present but not a string, such as a number, wins
        // and yields empty text without later keys being tried.
        if (present(o, k)) {
            return o.value(k).toString();
        }
    }
    return QString();
}

// The prefix is added only to non-empty text, so a mention with no username gives empty text
// rather than a lone "@".
QString prefixed(const char* prefix, const QString& value)
{
    return value.isEmpty() ? QString() : QLatin1String(prefix) + value;
}

const QHash<QString, QString>& entityTypes()
{
    // Built once by the function-local static; several source names, long and short forms alike,
    // can map to one entity type.
    static const QHash<QString, QString> types = [] {
        QHash<QString, QString> h;
        const auto add = [&h](std::initializer_list<const char*> names, const char* entity) {
            for (const char* n : names) {
                h.insert(QLatin1String(n), QLatin1String(entity));
            }
        };
        add({"richTextBold", "textBold"}, "textEntityTypeBold");
        add({"richTextItalic", "textItalic"}, "textEntityTypeItalic");
        add({"richTextUnderline", "textUnderline"}, "textEntityTypeUnderline");
        add({"richTextStrikethrough", "textStrike"}, "textEntityTypeStrikethrough");
        add({"richTextSpoiler"}, "textEntityTypeSpoiler");
        add({"richTextCode", "richTextFixed", "textFixed"}, "textEntityTypeCode");
        add({"richTextTextMention", "richTextMentionName"}, "textEntityTypeMentionName");
        // Mentions and both link kinds become text-URL entities; entityUrl turns them into a t.me
        // link or a "#name" anchor.
        add({"richTextUrl", "textUrl", "richTextReferenceLink", "richTextAnchorLink", "richTextMention"}, "textEntityTypeTextUrl");
        add({"richTextEmailAddress", "textEmail"}, "textEntityTypeEmailAddress");
        add({"richTextPhoneNumber", "textPhone"}, "textEntityTypePhoneNumber");
        add({"richTextHashtag"}, "textEntityTypeHashtag");
        add({"richTextCashtag"}, "textEntityTypeCashtag");
        add({"richTextBotCommand"}, "textEntityTypeBotCommand");
        add({"richTextBankCardNumber"}, "textEntityTypeBankCardNumber");
        add({"richTextMarked", "textMarked"}, "textEntityTypeMarked");
        add({"richTextSubscript", "textSubscript"}, "textEntityTypeSubscript");
        add({"richTextSuperscript", "textSuperscript"}, "textEntityTypeSuperscript");
        add({"richTextDateTime"}, "textEntityTypeDateTime");
        return h;
    }();
    return types;
}

// Used when a node has no "text" field. A string alternative_text wins for every type; otherwise a
// type-specific field is read, so a richTextHashtag with hashtag "qt" gives "#qt". Unlisted types
// give empty text.
QString fallbackText(const QJsonObject& o, const QString& type)
{
    const QJsonValue alternative = o.value(QLatin1String("alternative_text"));
    if (alternative.isString()) {
        return alternative.toString();
    }
    const auto is = [&type](const char* t) { return type == QLatin1String(t); };
    if (is("richTextDateTime")) return firstText(o, {"time_text", "datetime", "format"});
    if (is("richTextEmailAddress")) return firstText(o, {"email_address"});
    if (is("richTextPhoneNumber")) return firstText(o, {"phone_number"});
    if (is("richTextBankCardNumber")) return firstText(o, {"bank_card_number", "number"});
    if (is("richTextMention")) return prefixed("@", firstText(o, {"username"}));
    if (is("richTextHashtag")) return prefixed("#", firstText(o, {"hashtag"}));
    if (is("richTextCashtag")) return prefixed("$", firstText(o, {"cashtag"}));
    if (is("richTextBotCommand")) return prefixed("/", firstText(o, {"command"}));
    if (is("richTextAnchorLink") || is("richTextReferenceLink")) return firstText(o, {"name", "url"});
    if (is("richTextReference")) return firstText(o, {"name"});
    return QString();
}

std::optional<QString> entityUrl(const QJsonObject& o, const QString& type)
{
    if (type == QLatin1String("richTextUrl") || type == QLatin1String("textUrl")
        || type == QLatin1String("richTextReferenceLink") || type == QLatin1String("richTextAnchorLink")) {
        const QString url = firstText(o, {"url", "href"});
        if (!url.isEmpty()) {
            return url;
        }
        const QString name = firstText(o, {"name"});
        return name.isEmpty() ? std::nullopt : std::optional<QString>(QLatin1Char('#') + name);
    }
    if (type == QLatin1String("richTextMention")) {
        const QString username = firstText(o, {"username"});
        return username.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("https://t.me/") + username);
    }
    return std::nullopt;
}

// Looks for a user id in four places in order: user_id, user.id, text_mention.user_id,
// text_mention.user.id. The first one TdJson::integer yields wins.
std::optional<qint64> entityUserId(const QJsonObject& o)
{
    if (const auto id = TdJson::integer(o, "user_id")) return id;
    if (const auto user = TdJson::obj(o, "user")) {
        if (const auto id = TdJson::integer(*user, "id")) return id;
    }
    if (const auto mention = TdJson::obj(o, "text_mention")) {
        if (const auto id = TdJson::integer(*mention, "user_id")) return id;
        if (const auto user = TdJson::obj(*mention, "user")) {
            if (const auto id = TdJson::integer(*user, "id")) return id;
        }
    }
    return std::nullopt;
}

} // namespace

// Lowers an upper-case "RichText" prefix, so "RichTextBold" becomes "richTextBold" and both
// spellings reach the same branches and table entries; 8 is the length of that prefix.
QString _normalizedRichTextType(const QString& type)
{
    if (type.startsWith(QLatin1String("RichText"))) {
        return QStringLiteral("richText") + type.mid(8);
    }
    return type;
}

// Recursive walk: strings are written as they are, arrays element by element in order, and other
// non-object values such as numbers or null are dropped.
void _appendRichText(RichTextBuilder& b, const QJsonValue& value)
{
    if (value.isString()) {
        b.write(value.toString());
        return;
    }
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) {
            _appendRichText(b, v);
        }
        return;
    }
    if (!value.isObject()) {
        return;
    }
    const QJsonObject o = value.toObject();
    // A missing or non-string @type reads as empty and falls through to the generic branch, which
    // adds no entity.
    const QString type = _normalizedRichTextType(o.value(QLatin1String("@type")).toString());
    const auto is = [&type](const char* t) { return type == QLatin1String(t); };
    // Empty nodes and anchors write nothing and add no entity.
    if (is("textEmpty") || is("richTextAnchor") || is("textAnchor")) {
        return;
    }
    if (is("richTextPlain") || is("textPlain")) {
        b.write(o.value(QLatin1String("text")).toString());
        return;
    }
    // Containers only recurse into their "texts" value, which is normally an array.
    if (is("richTexts") || is("richText") || is("textConcat")) {
        _appendRichText(b, o.value(QLatin1String("texts")));
        return;
    }
    // Offset before this node's text; each entity below starts here, so it covers what this node
    // writes, nested children included.
    const int start = b.length();
    if (is("richTextCustomEmoji")) {
        const QString text = firstText(o, {"alternative_text", "text", "emoji"});
        // A custom emoji with no text is skipped entirely, so no entity is added over empty text.
        if (text.isEmpty()) {
            return;
        }
        b.write(text);
        b.entity(start, QStringLiteral("textEntityTypeCustomEmoji"), std::nullopt, std::nullopt,
                 TdJson::integer(o, "custom_emoji_id"));
        return;
    }
    if (is("richTextIcon") || is("textImage")) {
        // Images and icons become a localized placeholder word with no entity.
        b.write(telegramText("composerImagePreview"));
        return;
    }
    // The formula source is written as text and marked with a mathematical-expression entity.
    if (is("richTextMathematicalExpression")) {
        b.write(firstText(o, {"expression", "formula", "source"}));
        b.entity(start, QStringLiteral("textEntityTypeMathematicalExpression"));
        return;
    }
    // A "text" field may itself be rich text, so it is walked recursively and nested styles add
    // their own entities inside this one. Only without it do the node's own fields supply the
    // text.
    if (present(o, QLatin1String("text"))) {
        _appendRichText(b, o.value(QLatin1String("text")));
    } else {
        b.write(fallbackText(o, type));
    }
    // Types not in the table, such as richTextReference, still write their text but add no entity.
    const auto entity = entityTypes().constFind(type);
    if (entity != entityTypes().constEnd()) {
        b.entity(start, *entity, entityUrl(o, type), entityUserId(o));
    }
}

ParsedMarkdownText _richText(const QJsonValue& richText)
{
    RichTextBuilder b;
    _appendRichText(b, richText);
    // The builder is local, so moving its text and entities out leaves nothing that uses it
    // afterwards.
    return ParsedMarkdownText{std::move(b.text()), std::move(b.entities())};
}

QString richTextText(const QJsonValue& richText)
{
    return _richText(richText).text;
}

// Accepts any name starting with "richText" plus the fixed short names; an upper-case "RichText"
// name is accepted only after normalizing.
bool _isRichTextType(const QString& type)
{
    static const QStringList shortForms{
        QStringLiteral("textEmpty"), QStringLiteral("textPlain"), QStringLiteral("textBold"), QStringLiteral("textItalic"),
        QStringLiteral("textUnderline"), QStringLiteral("textStrike"), QStringLiteral("textFixed"), QStringLiteral("textUrl"),
        QStringLiteral("textEmail"), QStringLiteral("textConcat"), QStringLiteral("textSubscript"),
        QStringLiteral("textSuperscript"), QStringLiteral("textMarked"), QStringLiteral("textPhone"),
        QStringLiteral("textImage"), QStringLiteral("textAnchor")};
    return type.startsWith(QLatin1String("richText")) || shortForms.contains(type);
}

} // namespace TDParse
