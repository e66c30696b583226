/*
 * Compares locales by canonical subtags: each part goes through QLocale's code tables. Codes
 * QLocale does not know are only recased: a lowercase language, a title-case script and an
 * uppercase region.
 */
#include "l10n/app_locale.h"

#include <QLocale>

namespace {

// QLocale knows codes it can map to an enum; anything else keeps its written form.
QString canonicalLanguageCode(const QString& code)
{
    // Empty stays empty, so an absent script or region compares equal only to another absent one.
    if (code.isEmpty()) {
        return code;
    }
    const auto language = QLocale::codeToLanguage(code);
    return language == QLocale::AnyLanguage ? code.toLower() : QLocale::languageToCode(language);
}

QString canonicalScriptCode(const QString& code)
{
    if (code.isEmpty()) {
        return code;
    }
    const auto script = QLocale::codeToScript(code);
    if (script != QLocale::AnyScript) {
        return QLocale::scriptToCode(script);
    }
    return code.left(1).toUpper() + code.mid(1).toLower();
}

QString canonicalRegionCode(const QString& code)
{
    if (code.isEmpty()) {
        return code;
    }
    const auto territory = QLocale::codeToTerritory(code);
    return territory == QLocale::AnyTerritory ? code.toUpper() : QLocale::territoryToCode(territory);
}

} // namespace

// Joins the written subtags with hyphens and skips empty ones, so "zh" with script "Hant" and no
// region gives "zh-Hant". The canonical forms are not used here.
QString AppLocale::languageTag() const
{
    QString tag = language;
    if (!script.isEmpty()) {
        tag += QLatin1Char('-') + script;
    }
    if (!region.isEmpty()) {
        tag += QLatin1Char('-') + region;
    }
    return tag;
}

QString AppLocale::canonicalLanguage() const { return canonicalLanguageCode(language); }
QString AppLocale::canonicalScript() const { return canonicalScriptCode(script); }
QString AppLocale::canonicalRegion() const { return canonicalRegionCode(region); }

bool AppLocale::operator==(const AppLocale& other) const
{
    return canonicalLanguage() == other.canonicalLanguage() && canonicalScript() == other.canonicalScript()
        && canonicalRegion() == other.canonicalRegion();
}

bool sameLocale(const std::optional<AppLocale>& a, const std::optional<AppLocale>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}
