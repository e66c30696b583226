#pragma once

#include "l10n/app_locale.h"
#include "l10n/app_strings.h"

#include <QList>
#include <QString>

#include <optional>

// The localizations of one resolved interface locale, and the rules that map any locale onto one of
// the eight supported ones and onto the table key of its texts.
class AppLocalizations
{
public:
    // Holds `locale` resolved onto a supported one.
    explicit AppLocalizations(const AppLocale& locale);

    // Simplified Chinese, Traditional Chinese, ja, ko, en, fr, es, de: the first match wins.
    static const QList<AppLocale>& supportedLocales();
    static AppLocale english();

    // "zh_hant_tw" → zh-Hant-TW; a null, blank or "system" tag → nothing.
    static std::optional<AppLocale> localeFromTag(const QString& tag);
    // Always one of the supported locales; English when the language is not supported.
    static AppLocale resolve(const AppLocale& locale);
    static std::optional<AppLocale> resolve(const std::optional<AppLocale>& locale);
    // "zhHans", "zhHant" or the canonical language code ("pt" names no table; lookups then use English).
    static QString localeKeyFor(const AppLocale& locale);
    static bool isSupportedLocale(const AppLocale& locale);

    // What the UI frame does when it loads a locale: resolves it and makes the resolved locale's tag
    // the current interface locale tag, at once.
    static AppLocalizations load(const AppLocale& locale);
    // English, for a screen that has no localizations of its own.
    static const AppLocalizations& fallback();

    // The process-wide current interface locale tag: "en_US" until localizations are first loaded.
    static QString currentLocaleTag();
    static void setCurrentLocaleTag(const QString& tag);
    // Grows whenever the tag changes, so lookups can notice a change with one comparison.
    static quint64 currentLocaleTagVersion();

    const AppLocale& locale() const { return _locale; }
    const QString& tableKey() const { return _tableKey; }

    // Looks a key up in this object's own table, whatever the current interface locale is.
    QString t(const QString& key, const L10nArgs& args = {}) const;
    // The moments screen's new-posts text, the count passed as "value1" and as "value".
    QString format(const QString& count) const;

private:
    AppLocale _locale;
    QString _tableKey;
};
