/*
 * Finds a country's name for a table key: the language's country table, else English when that
 * language has no table or lacks the key.
 */
#include "l10n/country_names.h"

#include "l10n/string_table.h"

std::optional<QString> countryNameForLocale(const QString& tableKey, const QString& key)
{
    if (!key.startsWith(QLatin1String("country"))) {
        return std::nullopt;
    }
    const StringTable* english = StringTable::find(StringTable::Kind::Countries, QStringLiteral("en"));
    const StringTable* table = StringTable::find(StringTable::Kind::Countries, tableKey);
    if (table == nullptr) {
        table = english;
    }
    if (table != nullptr) {
        if (const QString* name = table->text(key)) {
            return *name;
        }
    }
    // Skipped when the table already is English, so English is not searched twice.
    if (english != nullptr && english != table) {
        if (const QString* name = english->text(key)) {
            return *name;
        }
    }
    return std::nullopt;
}
