/*
 * Holds the chosen locale, already resolved onto a supported one, and keeps the preference in
 * step. A real change writes the resolved tag or removes the key, then emits localeChanged and
 * selectedLabelChanged. Labels are translated when they are read, so a change of the interface
 * locale tag reported by L10nBridge is relayed as selectedLabelChanged, which refreshes
 * selectedLabel and options.
 */
#include "l10n/app_locale_controller.h"

#include "l10n/app_localizations.h"
#include "l10n/app_strings.h"
#include "l10n/l10n_bridge.h"
#include "platform/preferences.h"

#include <QVariantMap>

AppLocaleController::AppLocaleController(Preferences& preferences, QObject* parent)
    : QObject(parent)
    , _preferences(preferences)
{
    // An unreadable or unsupported stored value means following the system; the stored text stays
    // as it is until the user chooses again.
    if (const auto stored = _preferences.getString(preferenceKey)) {
        // A stored value is used only when it parses and isSupportedLocale accepts it. It is then
        // kept resolved, so a stored "en-GB" becomes en.
        const auto parsed = AppLocalizations::localeFromTag(*stored);
        if (parsed && AppLocalizations::isSupportedLocale(*parsed)) {
            _locale = AppLocalizations::resolve(*parsed);
        }
    }
    connect(&L10nBridge::shared(), &L10nBridge::localeTagChanged, this, &AppLocaleController::selectedLabelChanged);
}

const QList<AppLocaleOption>& AppLocaleController::options()
{
    static const QList<AppLocaleOption> list = [] {
        const QStringList keys{
            QStringLiteral("appLocaleSimplifiedChinese"), QStringLiteral("appLocaleTraditionalChinese"),
            QStringLiteral("appLocaleJapanese"), QStringLiteral("appLocaleKorean"),
            QStringLiteral("appLocaleEnglish"), QStringLiteral("appLocaleFrench"),
            QStringLiteral("appLocaleSpanish"), QStringLiteral("appLocaleGerman"),
        };
        QList<AppLocaleOption> result;
        const QList<AppLocale>& locales = AppLocalizations::supportedLocales();
        for (qsizetype i = 0; i < locales.size(); ++i) {
            // Keys are paired with supportedLocales by position, so the two lists must stay in the
            // same order.
            result.append({locales.at(i), keys.at(i)});
        }
        return result;
    }();
    return list;
}

void AppLocaleController::setLocale(const std::optional<AppLocale>& locale)
{
    // Resolving before comparing turns equivalent choices into no-ops. With en chosen, setting
    // "en-GB" resolves to en, so nothing is written and no signal fires.
    const std::optional<AppLocale> resolved = AppLocalizations::resolve(locale);
    if (sameLocale(resolved, _locale)) {
        return;
    }
    _locale = resolved;
    if (_locale) {
        _preferences.setString(preferenceKey, _locale->languageTag());
    } else {
        _preferences.remove(preferenceKey);
    }
    Q_EMIT localeChanged();
    Q_EMIT selectedLabelChanged();
}

QString AppLocaleController::localeTag() const
{
    return _locale ? _locale->languageTag() : QString();
}

void AppLocaleController::setLocaleTag(const QString& tag)
{
    setLocale(AppLocalizations::localeFromTag(tag));
}

QString AppLocaleController::selectedLabel() const
{
    return _locale ? labelFor(*_locale) : AppStrings::t(followSystemLabelKey());
}

QString AppLocaleController::labelFor(const AppLocale& locale)
{
    const AppLocale resolved = AppLocalizations::resolve(locale);
    for (const AppLocaleOption& option : options()) {
        // Equality uses canonical subtags, and resolved is always one of the supported locales, so
        // a match is expected here.
        if (option.locale == resolved) {
            return AppStrings::t(option.labelKey);
        }
    }
    return AppStrings::t(options().first().labelKey);
}

QString AppLocaleController::labelForTag(const QString& tag) const
{
    const auto locale = AppLocalizations::localeFromTag(tag);
    // A tag that parses to nothing, such as "" or "system", gets the follow-system label.
    return locale ? labelFor(*locale) : AppStrings::t(followSystemLabelKey());
}

QVariantList AppLocaleController::optionList() const
{
    QVariantList list;
    for (const AppLocaleOption& option : options()) {
        list.append(QVariantMap{
            {QStringLiteral("tag"), option.locale.languageTag()},
            {QStringLiteral("labelKey"), option.labelKey},
            {QStringLiteral("label"), AppStrings::t(option.labelKey)},
        });
    }
    return list;
}
