/*
 * Parses an embedded tab-separated schema once, through shared(), into tables of classes (with
 * their fields) and unions (with their member class names). The checkRequest path validates
 * incoming requests: it stops at the first type error, returns that error's message and also
 * records diagnostics in problems. checkOutput is stricter, checking every field and
 * required-field presence without stopping. complete builds objects by inserting @type and filling
 * absent required fields with defaults. Type strings are plain scalar names, "any", class or union
 * names, or list types written as a '[' prefix before the element type.
 */
#include "td_schema.h"

#include <QJsonArray>

#include <cstring>

namespace TdStandin {
// Schema bytes and their length. The constructor stops at kSchemaTextSize, so the text needs no
// terminating NUL.
extern const char kSchemaText[];
extern const std::size_t kSchemaTextSize;

namespace {

// JSON kind names for error messages. Any other kind, such as Undefined, is reported as "Null".
QString jsonKind(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("Null");
    case QJsonValue::Bool: return QStringLiteral("Boolean");
    case QJsonValue::Double: return QStringLiteral("Number");
    case QJsonValue::String: return QStringLiteral("String");
    case QJsonValue::Array: return QStringLiteral("Array");
    case QJsonValue::Object: return QStringLiteral("Object");
    default: return QStringLiteral("Null");
    }
}

QString expected(const char* what, const QJsonValue& v)
{
    return QStringLiteral("Expected %1, but receive %2").arg(QLatin1String(what), jsonKind(v));
}

// Scalar types that hold no nested class, so completeObject has nothing to recurse into for them.
bool isPlain(const std::string& t)
{
    return t == "number" || t == "int64" || t == "int64s" || t == "string" || t == "base64" || t == "boolean" || t == "any";
}

// Unions whose first member would be a poor default for a field nobody filled.
const std::unordered_map<std::string, std::string>& preferredMembers()
{
    // defaultValue uses the member given here instead of the union's first listed member.
    static const std::unordered_map<std::string, std::string> m{
        {"UserStatus", "userStatusEmpty"},       {"UserType", "userTypeRegular"},
        {"ChatAvailableReactions", "chatAvailableReactionsAll"},
        {"MessageContent", "messageText"},       {"MessageSender", "messageSenderUser"},
        {"ConnectionState", "connectionStateReady"}, {"ChatList", "chatListMain"},
        {"ThumbnailFormat", "thumbnailFormatJpeg"}, {"StickerFormat", "stickerFormatWebp"},
        {"StickerFullType", "stickerFullTypeRegular"}, {"ProxyType", "proxyTypeSocks5"},
        {"ChatType", "chatTypePrivate"},          {"InputFile", "inputFileId"},
    };
    return m;
}

} // namespace

const TdSchema& TdSchema::shared()
{
    // A function-local static, so the schema is parsed once on the first call, and C++ makes that
    // first initialization thread-safe.
    static const TdSchema schema;
    return schema;
}

// Each line is split on tabs. "C name kind [result]" starts a class (kind "f" marks a function)
// and makes it current. "F name optional type" adds a field to the current class and is ignored
// before any C line. "U name members..." defines a union.
TdSchema::TdSchema()
{
    const char* p = kSchemaText;
    const char* end = kSchemaText + kSchemaTextSize;
    Class* current = nullptr;
    while (p < end) {
        // A last line without '\n' ends at end. The split loop treats eol itself as a separator,
        // so the final part is kept, and p moves past end, which ends the loop.
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!eol)
            eol = end;
        std::vector<std::string> parts;
        const char* s = p;
        for (const char* q = p; q <= eol; ++q) {
            if (q == eol || *q == '\t') {
                parts.emplace_back(s, q);
                s = q + 1;
            }
        }
        p = eol + 1;
        // A blank line still yields one empty part, so it reaches none of the branches below
        // rather than this check.
        if (parts.empty())
            continue;
        if (parts[0] == "C" && parts.size() >= 3) {
            Class c;
            c.name = parts[1];
            c.isFunction = parts[2] == "f";
            if (parts.size() > 3)
                c.result = parts[3];
            // emplace keeps an existing class of the same name, so a repeated C line sends its
            // fields to the first entry. Pointers into an unordered_map stay valid across
            // rehashing.
            current = &_classes.emplace(c.name, std::move(c)).first->second;
        } else if (parts[0] == "F" && parts.size() == 4 && current) {
            current->fields.push_back(Field{parts[1], parts[2] == "1", parts[3]});
        } else if (parts[0] == "U" && parts.size() >= 2) {
            // A repeated U line replaces the earlier member list.
            _unions[parts[1]] = std::vector<std::string>(parts.begin() + 2, parts.end());
        }
    }
}

const TdSchema::Class* TdSchema::find(const QString& name) const
{
    auto it = _classes.find(name.toStdString());
    return it == _classes.end() ? nullptr : &it->second;
}

bool TdSchema::isFunction(const QString& name) const
{
    const Class* c = find(name);
    return c && c->isFunction;
}

const std::vector<std::string>* TdSchema::unionMembers(const std::string& name) const
{
    auto it = _unions.find(name);
    return it == _unions.end() ? nullptr : &it->second;
}

// Matches the type exactly, "any", or a direct member of the named union. Membership is not
// followed through nested unions.
bool TdSchema::accepts(const std::string& expectedType, const std::string& actual) const
{
    if (expectedType == actual || expectedType == "any")
        return true;
    auto it = _unions.find(expectedType);
    if (it == _unions.end())
        return false;
    for (const auto& m : it->second)
        if (m == actual)
            return true;
    return false;
}

std::optional<QString> TdSchema::checkRequest(const QJsonObject& request, std::vector<SchemaProblem>& problems) const
{
    if (!request.contains(QStringLiteral("@type")))
        return QStringLiteral("Can't find field \"@type\"");
    const QJsonValue t = request.value(QStringLiteral("@type"));
    // A non-string @type is reported as a hex constructor number, e.g. 255 gives "Unknown
    // constructor 0x000000ff".
    if (!t.isString())
        return QStringLiteral("Unknown constructor 0x%1").arg(qint64(t.toDouble()), 8, 16, QLatin1Char('0'));
    const Class* c = find(t.toString());
    if (!c || !c->isFunction) {
        problems.push_back({QString(), QStringLiteral("unknown function \"%1\"").arg(t.toString())});
        return QStringLiteral("Unknown class \"%1\"").arg(t.toString());
    }
    // At the top level the class has already been checked as a function, so checkInputObject skips
    // its function and union checks.
    return checkInputObject(c->name, request, QString(), problems, true);
}

std::optional<QString> TdSchema::checkInputObject(const std::string& expectedType, const QJsonObject& object,
                                                  const QString& path, std::vector<SchemaProblem>& problems,
                                                  bool isTop) const
{
    std::string type = expectedType;
    const QJsonValue t = object.value(QStringLiteral("@type"));
    if (t.isString()) {
        type = t.toString().toStdString();
        auto it = _classes.find(type);
        // Below the top level, an explicit @type must name a known non-function class that the
        // expected type accepts. Without @type, a non-union expected type is used as is.
        if (it == _classes.end() || (!isTop && (it->second.isFunction || !accepts(expectedType, type)))) {
            problems.push_back({path, QStringLiteral("unknown or unexpected class \"%1\"").arg(t.toString())});
            return QStringLiteral("Unknown class \"%1\"").arg(t.toString());
        }
    } else if (isUnion(expectedType)) {
        problems.push_back({path, QStringLiteral("missing \"@type\"")});
        return QStringLiteral("Can't find field \"@type\"");
    }
    const Class& c = _classes.at(type);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        // @extra is skipped at every level, @client_id only at the top. Unknown fields are
        // recorded but do not stop the check, and missing fields are not checked on input at all.
        if (key == QLatin1String("@type") || key == QLatin1String("@extra") || (isTop && key == QLatin1String("@client_id")))
            continue;
        const std::string k = key.toStdString();
        const Field* field = nullptr;
        for (const auto& f : c.fields)
            if (f.name == k)
                field = &f;
        const QString fieldPath = path.isEmpty() ? key : path + QLatin1Char('.') + key;
        if (!field) {
            problems.push_back({fieldPath, QStringLiteral("unknown field of %1").arg(QString::fromStdString(type))});
            continue;
        }
        // The first value error aborts the whole check, and its message becomes the request's
        // error.
        if (auto err = checkInputValue(field->type, it.value(), fieldPath, problems))
            return err;
    }
    return std::nullopt;
}

std::optional<QString> TdSchema::checkInputValue(const std::string& type, const QJsonValue& value, const QString& path,
                                                 std::vector<SchemaProblem>& problems) const
{
    // null is accepted for any field type on input.
    if (value.isNull() || type == "any")
        return std::nullopt;
    auto wrong = [&](QString text) -> std::optional<QString> {
        problems.push_back({path, text});
        return text;
    };
    if (type == "number" || type == "int64") {
        if (value.isDouble())
            return std::nullopt;
        // Integers may come as strings that parse as whole numbers: "12" passes, "1.5" fails.
        if (value.isString()) {
            bool ok = false;
            value.toString().toLongLong(&ok);
            if (!ok)
                return wrong(QStringLiteral("Can't parse as an integer string \"%1\"").arg(value.toString()));
            return std::nullopt;
        }
        return wrong(expected("Number", value));
    }
    if (type == "string" || type == "base64")
        return value.isString() ? std::nullopt : wrong(expected("String", value));
    if (type == "int64s")
        return (value.isString() || value.isDouble()) ? std::nullopt : wrong(expected("String", value));
    // Numbers are accepted where a boolean is expected.
    if (type == "boolean")
        return (value.isBool() || value.isDouble()) ? std::nullopt : wrong(expected("Boolean", value));
    if (type[0] == '[') {
        if (!value.isArray())
            return wrong(expected("Array", value));
        const QJsonArray a = value.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            if (auto err = checkInputValue(type.substr(1), a.at(i), path + QStringLiteral("[%1]").arg(i), problems))
                return err;
        return std::nullopt;
    }
    if (!value.isObject())
        return wrong(expected("Object", value));
    return checkInputObject(type, value.toObject(), path, problems, false);
}

void TdSchema::checkOutput(const QJsonObject& object, std::vector<SchemaProblem>& problems) const
{
    // "any" lets the top level be any known non-function class.
    checkOutputValue("any", object, QString(), problems);
}

void TdSchema::checkOutputValue(const std::string& type, const QJsonValue& value, const QString& path,
                                std::vector<SchemaProblem>& problems) const
{
    auto bad = [&](const QString& what) { problems.push_back({path, what}); };
    // Any null reaches here as an error. Optional null fields are skipped by the caller before
    // recursing.
    if (value.isNull()) {
        bad(QStringLiteral("null where %1 is required").arg(QString::fromStdString(type)));
        return;
    }
    if (type == "number") {
        if (!value.isDouble())
            bad(QStringLiteral("expected a number, got %1").arg(jsonKind(value)));
        return;
    }
    // Output int64 values must be decimal strings. A JSON number fails here, unlike on input.
    if (type == "int64") {
        bool ok = false;
        if (value.isString())
            value.toString().toLongLong(&ok);
        if (!ok)
            bad(QStringLiteral("expected an int64 as a decimal string, got %1").arg(jsonKind(value)));
        return;
    }
    if (type == "string" || type == "base64" || type == "int64s") {
        if (!value.isString())
            bad(QStringLiteral("expected a string, got %1").arg(jsonKind(value)));
        return;
    }
    // Output booleans must be true JSON booleans, with no numeric fallback.
    if (type == "boolean") {
        if (!value.isBool())
            bad(QStringLiteral("expected a boolean, got %1").arg(jsonKind(value)));
        return;
    }
    if (type[0] == '[') {
        if (!value.isArray()) {
            bad(QStringLiteral("expected a list, got %1").arg(jsonKind(value)));
            return;
        }
        const QJsonArray a = value.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            checkOutputValue(type.substr(1), a.at(i), path + QStringLiteral("[%1]").arg(i), problems);
        return;
    }
    if (!value.isObject()) {
        bad(QStringLiteral("expected an object, got %1").arg(jsonKind(value)));
        return;
    }
    const QJsonObject o = value.toObject();
    const std::string actual = o.value(QStringLiteral("@type")).toString().toStdString();
    auto it = _classes.find(actual);
    if (it == _classes.end() || it->second.isFunction) {
        bad(QStringLiteral("unknown class \"%1\"").arg(QString::fromStdString(actual)));
        return;
    }
    if (type != "any" && !accepts(type, actual)) {
        bad(QStringLiteral("class %1 where %2 is expected").arg(QString::fromStdString(actual), QString::fromStdString(type)));
        return;
    }
    const Class& c = it->second;
    for (auto k = o.begin(); k != o.end(); ++k) {
        const QString key = k.key();
        // @extra and @client_id are exempt only on the top-level object, where path is empty.
        if (key == QLatin1String("@type") || (path.isEmpty() && (key == QLatin1String("@extra") || key == QLatin1String("@client_id"))))
            continue;
        const std::string name = key.toStdString();
        const Field* field = nullptr;
        for (const auto& f : c.fields)
            if (f.name == name)
                field = &f;
        const QString fieldPath = path.isEmpty() ? key : path + QLatin1Char('.') + key;
        if (!field) {
            problems.push_back({fieldPath, QStringLiteral("unknown field of %1").arg(QString::fromStdString(actual))});
            continue;
        }
        if (field->optional && k.value().isNull())
            continue;
        checkOutputValue(field->type, k.value(), fieldPath, problems);
    }
    // Every non-optional field the class declares must be present. Each missing one is recorded
    // with its path.
    for (const auto& f : c.fields)
        if (!f.optional && !o.contains(QString::fromStdString(f.name)))
            problems.push_back({path.isEmpty() ? QString::fromStdString(f.name) : path + QLatin1Char('.') + QString::fromStdString(f.name),
                                QStringLiteral("required field of %1 missing").arg(QString::fromStdString(actual))});
}

// Scalars default to zero, "0" or empty, and lists default to empty. "any" gives null, which
// callers treat as "leave the field out".
QJsonValue TdSchema::defaultValue(const std::string& type, int depth) const
{
    if (type == "number")
        return 0;
    if (type == "int64" || type == "int64s")
        return QStringLiteral("0");
    if (type == "string" || type == "base64")
        return QString();
    if (type == "boolean")
        return false;
    if (type[0] == '[')
        return QJsonArray();
    if (type == "any")
        return QJsonValue();
    std::string concrete = type;
    // A union resolves to its preferred member, or else its first member. A union with no members
    // gives an empty name and so null.
    if (auto u = _unions.find(type); u != _unions.end()) {
        auto pref = preferredMembers().find(type);
        concrete = pref != preferredMembers().end() ? pref->second : (u->second.empty() ? std::string() : u->second.front());
    }
    // Beyond depth 12 null is returned, so the field is omitted and self-referencing classes
    // cannot recurse forever.
    if (concrete.empty() || depth > 12)
        return QJsonValue();
    return completeObject(concrete, QJsonObject(), depth + 1);
}

// An unknown type comes back unchanged, without an @type. Otherwise @type is set, overwriting any
// value already there, and each absent non-optional field is filled from defaultValue.
QJsonObject TdSchema::completeObject(const std::string& type, QJsonObject object, int depth) const
{
    auto it = _classes.find(type);
    if (it == _classes.end())
        return object;
    object.insert(QStringLiteral("@type"), QString::fromStdString(type));
    for (const auto& f : it->second.fields) {
        const QString key = QString::fromStdString(f.name);
        const auto existing = object.constFind(key);
        if (existing != object.constEnd()) {
            // Nested objects written by hand get their own missing fields too.
            if (existing->isObject() && !isPlain(f.type) && f.type[0] != '[') {
                const QJsonObject inner = existing->toObject();
                const std::string innerType = inner.value(QStringLiteral("@type")).toString().toStdString();
                if (!innerType.empty())
                    object.insert(key, completeObject(innerType, inner, depth + 1));
            } else if (existing->isArray() && f.type.size() > 1 && f.type[0] == '[' && !isPlain(f.type.substr(1))) {
                QJsonArray a = existing->toArray();
                for (qsizetype i = 0; i < a.size(); ++i) {
                    if (!a.at(i).isObject())
                        continue;
                    const QJsonObject inner = a.at(i).toObject();
                    const std::string innerType = inner.value(QStringLiteral("@type")).toString().toStdString();
                    if (!innerType.empty())
                        a[i] = completeObject(innerType, inner, depth + 1);
                }
                object.insert(key, a);
            }
            continue;
        }
        // Absent optional fields stay absent. Absent required fields are left out only when their
        // default is null.
        if (f.optional)
            continue;
        const QJsonValue v = defaultValue(f.type, depth);
        if (!v.isNull())
            object.insert(key, v);
    }
    return object;
}

QJsonObject TdSchema::complete(const QString& type, QJsonObject object) const
{
    // The public entry point, which starts completion at depth 0 for the named class.
    return completeObject(type.toStdString(), std::move(object), 0);
}

} // namespace TdStandin
