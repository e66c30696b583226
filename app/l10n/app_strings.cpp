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

QString tForLocale(const QString& tableKey, const QString& key, const L10nArgs& args)
{
    static const QString english = QStringLiteral("en");
    const StringTable* englishTable = StringTable::find(StringTable::Kind::App, english);
    const StringTable* table = StringTable::find(StringTable::Kind::App, tableKey);
    if (table == nullptr) {
        table = englishTable;
    }
    const QString* text = table != nullptr ? table->text(key) : nullptr;
    QString countryName;
    if (text == nullptr && key.startsWith(QLatin1String("country"))) {
        if (const auto name = countryNameForLocale(tableKey, key)) {
            countryName = *name;
            text = &countryName;
        }
    }
    if (text == nullptr && englishTable != nullptr && table != englishTable) {
        text = englishTable->text(key);
    }
    const QString& found = text != nullptr ? *text : key;
    return args.isEmpty() ? found : fill(found, args);
}

// The table key is recomputed only when the current interface locale tag changes; the cache is per
// thread so that lookups from worker threads need no lock.
QString t(const QString& key, const L10nArgs& args)
{
    thread_local quint64 cachedVersion = 0;
    thread_local QString cachedTableKey;
    const quint64 version = AppLocalizations::currentLocaleTagVersion();
    if (version != cachedVersion) {
        const auto locale = AppLocalizations::localeFromTag(AppLocalizations::currentLocaleTag());
        cachedTableKey = AppLocalizations::localeKeyFor(AppLocalizations::resolve(locale.value_or(AppLocalizations::english())));
        cachedVersion = version;
    }
    return tForLocale(cachedTableKey, key, args);
}

} // namespace AppStrings
