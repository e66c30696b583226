/*
 * Loads the built-in text tables from resource folders lazily: each folder is listed once into a
 * map of table key to slot, and each slot's file is read and parsed once on its first find. Both
 * steps run under std::call_once, and neither the map nor a parsed table changes afterwards, so
 * the returned pointers stay valid and readers take no lock.
 */
#include "l10n/string_table.h"

#include "platform/kelm_log.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>

namespace {

// One table file: its path, a once flag guarding its single load, and the table that load fills.
struct Slot {
    QString path;
    std::once_flag once;
    StringTable table;
};

// The files present are listed once; the map is never changed afterwards, so readers need no lock.
struct Folder {
    std::once_flag once;
    std::map<QString, std::unique_ptr<Slot>> entries;
};

QString folderPath(StringTable::Kind kind)
{
    return kind == StringTable::Kind::App ? QStringLiteral(":/Kelm/L10n/strings")
                                          : QStringLiteral(":/Kelm/L10n/countries");
}

Folder& folder(StringTable::Kind kind)
{
    static Folder app;
    static Folder countries;
    Folder& f = kind == StringTable::Kind::App ? app : countries;
    std::call_once(f.once, [&f, kind] {
        const QDir dir(folderPath(kind));
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            auto slot = std::make_unique<Slot>();
            slot->path = dir.filePath(name);
            // The table key is the file name without its ".json" (five characters), e.g.
            // "zhHant.json" gives "zhHant".
            f.entries.emplace(name.chopped(5), std::move(slot));
        }
    });
    return f;
}

} // namespace

StringTable StringTable::parse(const QByteArray& json)
{
    StringTable table;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        table._error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                     : QStringLiteral("not a JSON object");
        return table;
    }
    const QJsonObject object = doc.object();
    table._texts.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1Char('@'))) {
            if (it.key() == QLatin1String("@@complete")) {
                // A non-boolean "@@complete" reads as false.
                table._complete = it.value().toBool(false);
            }
            continue;
        }
        if (!it.value().isString()) {
            // Only the last bad entry's message is kept; the valid entries before and after it are
            // still inserted.
            table._error = QStringLiteral("the value of \"%1\" is not a text").arg(it.key());
            continue; // one bad entry loses only itself
        }
        table._texts.insert(it.key(), it.value().toString());
    }
    return table;
}

QString StringTable::resourcePath(Kind kind, const QString& tableKey)
{
    return folderPath(kind) + QLatin1Char('/') + tableKey + QStringLiteral(".json");
}

const StringTable* StringTable::find(Kind kind, const QString& tableKey)
{
    Folder& f = folder(kind);
    const auto it = f.entries.find(tableKey);
    if (it == f.entries.end()) {
        return nullptr;
    }
    Slot& slot = *it->second;
    std::call_once(slot.once, [&slot] {
        QFile file(slot.path);
        // A file that cannot be opened leaves an empty table with no error, so find still returns
        // a non-null table that answers nullptr for every key.
        if (!file.open(QIODevice::ReadOnly)) {
            KelmLog::component(QStringLiteral("AppStrings"), QStringLiteral("cannot open %1").arg(slot.path));
            return;
        }
        slot.table = parse(file.readAll());
        if (!slot.table.error().isEmpty()) {
            KelmLog::component(QStringLiteral("AppStrings"),
                               QStringLiteral("%1: %2").arg(slot.path, slot.table.error()));
        }
    });
    return &slot.table;
}

QStringList StringTable::tableKeys(Kind kind)
{
    QStringList keys;
    // std::map iterates in key order, which makes the list sorted.
    for (const auto& [key, slot] : folder(kind).entries) {
        keys.append(key);
    }
    return keys;
}
