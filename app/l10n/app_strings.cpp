#include "l10n/app_strings.h"

#include "l10n/app_localizations.h"
#include "l10n/country_names.h"
#include "l10n/string_table.h"

namespace AppStrings {

QString fill(QString text, const L10nArgs& args)
{
    for (const auto& [name, value] : args) {
        // A null value reads as empty text (QString() replaces with nothing).
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    }
    return text;
}

namespace {

// The tables one table key reads from, found once per table key rather than on every lookup.
struct Tables {
    QString tableKey;
    const StringTable* app = nullptr;     // the language's table, else English
    const StringTable* english = nullptr;
};

Tables tablesFor(const QString& tableKey)
{
    Tables tables;
    tables.tableKey = tableKey;
    tables.english = StringTable::find(StringTable::Kind::App, QStringLiteral("en"));
    tables.app = StringTable::find(StringTable::Kind::App, tableKey);
    if (tables.app == nullptr) {
        tables.app = tables.english;
    }
    return tables;
}

QString lookup(const Tables& tables, const QString& key, const L10nArgs& args)
{
    const QString* text = tables.app != nullptr ? tables.app->text(key) : nullptr;
    QString countryName;
    if (text == nullptr && key.startsWith(QLatin1String("country"))) {
        if (auto name = countryNameForLocale(tables.tableKey, key)) {
            countryName = std::move(*name);
            text = &countryName;
        }
    }
    if (text == nullptr && tables.english != nullptr && tables.app != tables.english) {
        text = tables.english->text(key);
    }
    const QString& found = text != nullptr ? *text : key;
    return args.isEmpty() ? found : fill(found, args);
}

} // namespace

QString tForLocale(const QString& tableKey, const QString& key, const L10nArgs& args)
{
    return lookup(tablesFor(tableKey), key, args);
}

// The tables are found again only when the current interface locale tag changes; the cache is per
// thread so that lookups from worker threads need no lock.
QString t(const QString& key, const L10nArgs& args)
{
    thread_local quint64 cachedVersion = 0;
    thread_local Tables cached;
    const quint64 version = AppLocalizations::currentLocaleTagVersion();
    if (version != cachedVersion) {
        const auto locale = AppLocalizations::localeFromTag(AppLocalizations::currentLocaleTag());
        cached = tablesFor(AppLocalizations::localeKeyFor(AppLocalizations::resolve(locale.value_or(AppLocalizations::english()))));
        cachedVersion = version;
    }
    return lookup(cached, key, args);
}

} // namespace AppStrings
