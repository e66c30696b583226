#pragma once

#include <QString>

#include <optional>

// The name of a country for a table key: keys are "country" + an ISO 3166-1 alpha-2 code ("countryDE").
// The table of that language first, then English; nothing for other keys or unknown codes.
std::optional<QString> countryNameForLocale(const QString& tableKey, const QString& key);
