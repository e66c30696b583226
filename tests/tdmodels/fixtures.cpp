/*
 * Loads JSON fixture files from the test source tree and checks JSON values against a field table
 * read from tdlib-types.d.ts. file() reads one file, and get() caches parsed files in a
 * function-static hash before picking one named case. Either stops the process through qFatal on a
 * missing file, malformed JSON or missing case. schema() builds its table once, on first use.
 * schemaProblems() walks a value recursively and compares every object naming a known "@type" with
 * that table.
 */
#include "fixtures.h"

#include "support/test_paths.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace Fixtures {

// A top-level JSON array parses without error but yields an empty object here.
QJsonObject file(const QString& fileName)
{
    QFile f(TestPaths::sourceDir() + QStringLiteral("/tdmodels/fixtures/") + fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", qPrintable(fileName));
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qFatal("fixture %s: %s", qPrintable(fileName), qPrintable(error.errorString()));
    }
    return doc.object();
}

QJsonObject get(const QString& fileName, const QString& name)
{
    // Parsed files stay here for the life of the process, so each file is read once however many
    // cases are taken from it.
    static QHash<QString, QJsonObject> cache;
    auto it = cache.find(fileName);
    if (it == cache.end()) {
        it = cache.insert(fileName, file(fileName));
    }
    const QJsonValue v = it->value(name);
    // A missing case is Undefined rather than an object, so it stops the run here, as does a case
    // that is a string or an array.
    if (!v.isObject()) {
        qFatal("fixture %s has no case %s", qPrintable(fileName), qPrintable(name));
    }
    return v.toObject();
}

QJsonObject parse(const char* json)
{
    // There is no error check: malformed text gives a null document, whose object() is empty.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

namespace {

// One field of a declared type: kind is one of the five words kindOf returns, and optional comes
// from a ? after the field name.
struct Field {
    QString kind;    // string, number, boolean, array, object
    bool optional = false;
};
using Schema = QHash<QString, QHash<QString, Field>>;

// Decides by prefix only: "Array<number>" gives array, while any other declared type name counts
// as object.
QString kindOf(const QString& tsType)
{
    if (tsType.startsWith(QLatin1String("string"))) return QStringLiteral("string");
    if (tsType.startsWith(QLatin1String("number"))) return QStringLiteral("number");
    if (tsType.startsWith(QLatin1String("boolean"))) return QStringLiteral("boolean");
    if (tsType.startsWith(QLatin1String("Array<"))) return QStringLiteral("array");
    return QStringLiteral("object");
}

const Schema& schema()
{
    // The static initialiser runs once per process, on the first call. Example: the line "
    // text?: string," inside a block gives field text with kind string and optional true.
    static const Schema s = [] {
        Schema out;
        QFile f(TestPaths::tdlibTypes());
        if (!f.open(QIODevice::ReadOnly)) {
            qFatal("no tdlib-types.d.ts");
        }
        const QString text = QString::fromUtf8(f.readAll());
        // A block runs lazily from its export line to the first later line that is two spaces and
        // a closing brace.
        static const QRegularExpression block(QStringLiteral("export type (\\w+) = \\{\\n(.*?)\\n  \\}"),
                                              QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression comment(QStringLiteral("/\\*\\*.*?\\*/"),
                                                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression field(QStringLiteral("^\\s*(\\w+)([?]?): (.*),$"),
                                              QRegularExpression::MultilineOption);
        for (auto m = block.globalMatch(text); m.hasNext();) {
            const auto b = m.next();
            QString body = b.captured(2);
            // Doc comments are removed first so that their text is never taken for a field line.
            body.remove(comment);
            QHash<QString, Field> fields;
            for (auto fm = field.globalMatch(body); fm.hasNext();) {
                const auto f2 = fm.next();
                // Fields named _ stay out of the table, so a known object carrying that key is
                // reported as having no such field.
                if (f2.captured(1) == QLatin1String("_")) {
                    continue;
                }
                fields.insert(f2.captured(1), Field{kindOf(f2.captured(3)), !f2.captured(2).isEmpty()});
            }
            out.insert(b.captured(1), fields);
        }
        return out;
    }();
    return s;
}

// Types the application's own TDLib build adds to the stock one.
bool isOwnBuildType(const QString& type)
{
    // These names count as known types. Having no table entry, their fields go unchecked, but
    // their values are still walked.
    static const QStringList own{QStringLiteral("textEntityTypeMarked"), QStringLiteral("textEntityTypeSubscript"),
                                 QStringLiteral("textEntityTypeSuperscript"),
                                 QStringLiteral("textEntityTypeMathematicalExpression")};
    return own.contains(type);
}

QString jsonKind(const QJsonValue& v)
{
    // Every JSON number is Double, so integers read as number. Null and Undefined give null, a
    // kind the table never holds, so a null field of a known type is always a mismatch.
    switch (v.type()) {
    case QJsonValue::String: return QStringLiteral("string");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::Bool: return QStringLiteral("boolean");
    case QJsonValue::Array: return QStringLiteral("array");
    case QJsonValue::Object: return QStringLiteral("object");
    default: return QStringLiteral("null");
    }
}

} // namespace

QStringList schemaProblems(const QJsonValue& value, const QString& where, bool requireAll)
{
    QStringList problems;
    if (value.isArray()) {
        const QJsonArray a = value.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            problems += schemaProblems(a[i], where + QStringLiteral("[%1]").arg(i), requireAll);
        }
        return problems;
    }
    if (!value.isObject()) {
        return problems;
    }
    const QJsonObject o = value.toObject();
    const QString type = o.value(QLatin1String("@type")).toString();
    const auto it = schema().constFind(type);
    // An object whose "@type" is absent or not a string reads as an empty type and is never called
    // unknown.
    if (!type.isEmpty() && it == schema().constEnd() && !isOwnBuildType(type)) {
        problems << where + QStringLiteral(": unknown type ") + type;
    }
    for (auto f = o.begin(); f != o.end(); ++f) {
        const QString sub = where + QLatin1Char('.') + f.key();
        // Only known types are compared, and "@type" itself never is. Example: a field declared
        // id: number that holds "12" gives "<path>.id: string where number".
        if (it != schema().constEnd() && f.key() != QLatin1String("@type")) {
            const auto field = it->constFind(f.key());
            if (field == it->constEnd()) {
                problems << sub + QStringLiteral(": no such field of ") + type;
            } else if (jsonKind(f.value()) != field->kind) {
                problems << sub + QStringLiteral(": ") + jsonKind(f.value()) + QStringLiteral(" where ") + field->kind;
            }
        }
        // The walk recurses into every field, checked or not, so typed objects nested anywhere are
        // still found.
        problems += schemaProblems(f.value(), sub, requireAll);
    }
    if (requireAll && it != schema().constEnd()) {
        for (auto f = it->begin(); f != it->end(); ++f) {
            if (!f->optional && !o.contains(f.key())) {
                problems << where + QStringLiteral(": ") + type + QStringLiteral(" lacks ") + f.key();
            }
        }
    }
    return problems;
}

QStringList spans(const QList<MessageTextEntity>& entities)
{
    QStringList out;
    for (const auto& e : entities) {
        // mid(14) drops the 14 characters of textEntityType: textEntityTypeBold at offset 6 with
        // length 4 gives Bold@6+4.
        out << QStringLiteral("%1@%2+%3").arg(e.type.mid(14)).arg(e.offset).arg(e.length);
    }
    return out;
}

} // namespace Fixtures
