/*
 * Checks the compiled-in string tables against the key list in keys.json: the list's own shape,
 * the keys and placeholders of each app and country table, and that each JSON file in the source
 * tree is compiled in. keyList parses the resource once, and every test reads the result. check
 * compares one table and returns the keys it lacks, and report decides whether those are only
 * printed or fail the test. Table keys such as zhHans name both the files and the tables.
 */
#include "l10n/string_table.h"

#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <iostream>

// Every language file holds exactly the keys of keys.json (less the keys limited to some tables), each
// text with exactly its key's placeholders. A file that is absent, or present without "@@complete": true,
// is a translation in progress: its missing keys are reported, not failed. Once a file says it is
// complete, a missing key fails. Wrong placeholders and unknown keys fail in any file.
namespace {

// Table keys of the supported languages, in the same order as the supported locales.
const QStringList languages{QStringLiteral("en"), QStringLiteral("zhHans"), QStringLiteral("zhHant"), QStringLiteral("ja"),
                            QStringLiteral("ko"), QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("de")};

struct KeyList {
    // Maps each key to the placeholder names its texts must contain; an empty set means none.
    QHash<QString, QSet<QString>> placeholders;
    // Keys that only the tables named in limitedTables may hold.
    QSet<QString> limitedKeys;
    QSet<QString> limitedTables;
    QStringList countryCodes;
};

const KeyList& keyList()
{
    // Parsed once, on first use. If the resource won't open, the failure is recorded and the empty
    // document leaves every list empty.
    static const KeyList list = [] {
        KeyList l;
        QFile file(QStringLiteral(":/Kelm/L10n/keys.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject keys = doc.value(QStringLiteral("keys")).toObject();
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            QSet<QString> names;
            for (const auto& name : it.value().toArray()) {
                names.insert(name.toString());
            }
            l.placeholders.insert(it.key(), names);
        }
        const QJsonObject limited = doc.value(QStringLiteral("keysOnlyIn")).toObject();
        for (const auto& key : limited.value(QStringLiteral("keys")).toArray()) {
            l.limitedKeys.insert(key.toString());
        }
        for (const auto& table : limited.value(QStringLiteral("tables")).toArray()) {
            l.limitedTables.insert(table.toString());
        }
        for (const auto& code : doc.value(QStringLiteral("countryCodes")).toArray()) {
            l.countryCodes.append(code.toString());
        }
        return l;
    }();
    return list;
}

QSet<QString> placeholdersOf(const QString& text)
{
    // A name is one or more word characters in braces, so "Connected via {server} ({ms} ms)" gives
    // {server, ms}; repeated names collapse into one.
    static const QRegularExpression pattern(QStringLiteral("\\{(\\w+)\\}"));
    QSet<QString> names;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        names.insert(it.next().captured(1));
    }
    return names;
}

QString sorted(const QSet<QString>& set)
{
    // Sorting turns the set into a stable string, so the comparison ignores order and failure
    // messages stay readable.
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(QStringLiteral(", "));
}

// Compares one table with the keys it must hold; returns the keys it lacks.
QStringList check(const StringTable& table, const QHash<QString, QSet<QString>>& expected, const QString& name)
{
    // A parse error fails the test, but the texts that did parse are still checked.
    EXPECT_TRUE(table.error().isEmpty()) << name.toStdString() << ": " << table.error().toStdString();
    for (auto it = table.texts().begin(); it != table.texts().end(); ++it) {
        const auto wanted = expected.constFind(it.key());
        if (wanted == expected.constEnd()) {
            ADD_FAILURE() << name.toStdString() << " holds a key it must not: " << it.key().toStdString();
            continue;
        }
        EXPECT_EQ(sorted(placeholdersOf(it.value())), sorted(*wanted))
            << name.toStdString() << ": placeholders of " << it.key().toStdString();
        EXPECT_FALSE(it.value().isEmpty()) << name.toStdString() << ": empty text for " << it.key().toStdString();
    }
    QStringList missing;
    // Missing keys are collected, not failed; report decides by whether the table declares itself
    // complete.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (!table.texts().contains(it.key())) {
            missing.append(it.key());
        }
    }
    missing.sort();
    return missing;
}

void report(const StringTable* table, const QStringList& missing, const QString& name)
{
    if (table == nullptr) {
        std::cout << "[translation] " << name.toStdString() << ": no file yet\n";
        return;
    }
    if (missing.isEmpty()) {
        return;
    }
    // Only a file that declares itself complete fails here, and the message lists at most its
    // first 20 missing keys.
    if (table->isComplete()) {
        ADD_FAILURE() << name.toStdString() << " says it is complete but lacks " << missing.size()
                      << " keys: " << missing.mid(0, 20).join(QStringLiteral(", ")).toStdString();
    } else {
        std::cout << "[translation] " << name.toStdString() << " lacks " << missing.size() << " keys: "
                  << missing.join(QStringLiteral(", ")).toStdString() << "\n";
    }
}

} // namespace

TEST(StringTablesConsistency, KeyListHasTheAgreedShape)
{
    const KeyList& list = keyList();
    // These counts are fixed, so any edit to keys.json must update them too.
    EXPECT_EQ(list.placeholders.size(), 1216); // the interface's keys and the GIF preview label
    int withPlaceholders = 0;
    QHash<QString, int> perName;
    for (const auto& names : list.placeholders) {
        withPlaceholders += names.isEmpty() ? 0 : 1;
        for (const auto& name : names) {
            perName[name] += 1;
        }
    }
    EXPECT_EQ(withPlaceholders, 120);
    EXPECT_EQ(perName.value(QStringLiteral("value1")), 119);
    EXPECT_EQ(perName.value(QStringLiteral("value2")), 15);
    EXPECT_EQ(perName.value(QStringLiteral("value3")), 1);
    EXPECT_EQ(perName.value(QStringLiteral("server")), 1);
    EXPECT_EQ(perName.value(QStringLiteral("ms")), 1);
    // Each limited key must also be a known key, or no table could hold it.
    EXPECT_EQ(list.limitedKeys.size(), 6);
    EXPECT_EQ(list.countryCodes.size(), 166);
    for (const auto& key : list.limitedKeys) {
        EXPECT_TRUE(list.placeholders.contains(key)) << key.toStdString();
    }
}

TEST(StringTablesConsistency, EveryAppTableHoldsExactlyItsKeys)
{
    const KeyList& list = keyList();
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        // A table outside limitedTables drops the limited keys from its expectation, so holding
        // one counts as an unknown key; a limited table must hold them.
        QHash<QString, QSet<QString>> expected = list.placeholders;
        if (!list.limitedTables.contains(language)) {
            for (const auto& key : list.limitedKeys) {
                expected.remove(key);
            }
        }
        const StringTable* table = StringTable::find(StringTable::Kind::App, language);
        if (language == QLatin1String("en")) {
            // English must exist and declare itself complete, because lookups in every language
            // fall back to it.
            ASSERT_NE(table, nullptr);
            EXPECT_TRUE(table->isComplete());
        }
        // An absent table gives no missing list and is reported as "no file yet".
        const QStringList missing = table ? check(*table, expected, language) : QStringList();
        report(table, missing, language);
    }
}

TEST(StringTablesConsistency, EveryCountryTableHoldsTheSameCodes)
{
    QHash<QString, QSet<QString>> expected;
    for (const auto& code : keyList().countryCodes) {
        // Country keys carry no placeholders: code DE becomes key countryDE with an empty set.
        expected.insert(QStringLiteral("country") + code, {});
    }
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        const StringTable* table = StringTable::find(StringTable::Kind::Countries, language);
        if (language == QLatin1String("en")) {
            ASSERT_NE(table, nullptr);
            EXPECT_TRUE(table->isComplete());
        }
        const QStringList missing = table ? check(*table, expected, QStringLiteral("countries/") + language) : QStringList();
        report(table, missing, QStringLiteral("countries/") + language);
    }
}

TEST(StringTablesConsistency, EveryFileInTheSourceTreeIsCompiledIn)
{
    // Relative to the test sources, this l10n folder holds the strings and countries subfolders.
    const QDir l10n(TestPaths::sourceDir() + QStringLiteral("/../app/l10n"));
    for (const auto kind : {StringTable::Kind::App, StringTable::Kind::Countries}) {
        const QDir folder(l10n.filePath(kind == StringTable::Kind::App ? QStringLiteral("strings") : QStringLiteral("countries")));
        QStringList onDisk;
        for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            // chopped(5) drops ".json", so zhHans.json gives zhHans.
            onDisk.append(name.chopped(5));
            EXPECT_TRUE(languages.contains(name.chopped(5))) << "no supported language uses " << name.toStdString();
        }
        // entryList sorts by name, so tableKeys must return the same keys in the same order, and
        // no table may be compiled in without a matching file.
        EXPECT_EQ(StringTable::tableKeys(kind), onDisk);
    }
}
