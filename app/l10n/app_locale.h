#pragma once

#include <QString>

#include <optional>

// A locale as the interface sees it: a language code, an optional script (four letters, title case)
// and an optional region (upper case). Codes are kept as written; comparisons use QLocale's
// canonical codes, so a deprecated subtag such as "iw" equals its current form "he".
struct AppLocale {
    QString language;
    QString script;
    QString region;

    // "zh-Hant-TW", "en", "de-AT".
    QString languageTag() const;

    QString canonicalLanguage() const;
    QString canonicalScript() const;
    QString canonicalRegion() const;

    // Language, script and region equal in canonical form.
    bool operator==(const AppLocale& other) const;
};

// Two absent locales are equal; an absent and a present one are not.
bool sameLocale(const std::optional<AppLocale>& a, const std::optional<AppLocale>& b);
