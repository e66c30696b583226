#pragma once

#include <QList>
#include <QString>

#include <utility>

// Named arguments of a localized text, in the order they are substituted: {{"value1", name}, ...}.
using L10nArgs = QList<std::pair<QString, QString>>;

// The lookup of the application's own texts by localization key, for the current interface language.
// A key that no table holds comes back unchanged, so callers may pass ready text where a key is expected.
namespace AppStrings {
QString t(const QString& key, const L10nArgs& args = {});
inline QString t(const char* key, const L10nArgs& args = {}) { return t(QString::fromLatin1(key), args); }
// The lookup for one table key ("en", "zhHant", ...): that table, then for "country…" keys the country
// names of that language and of English, then the English table, then the key itself.
QString tForLocale(const QString& tableKey, const QString& key, const L10nArgs& args = {});
// Replaces every "{name}" by its value, one argument after the other; a missing value is an empty text.
QString fill(QString text, const L10nArgs& args);
} // namespace AppStrings
