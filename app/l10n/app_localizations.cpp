/*
 * Maps any locale onto one of eight supported ones and onto the key of its text table, and keeps
 * the process-wide interface locale tag. That tag lives under a mutex, beside an atomic version
 * that grows on each change. load resolves a locale and makes its tag current. setCurrentLocaleTag
 * notifies L10nBridge only after releasing the lock.
 */
#include "l10n/app_localizations.h"

#include "l10n/l10n_bridge.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

QMutex tagMutex;
QString currentTag = QStringLiteral("en_US"); // guarded by tagMutex
// Starts at 1 and is bumped only inside the lock, together with the tag.
std::atomic<quint64> tagVersion{1};

const QString zh = QStringLiteral("zh");

bool isTraditionalChinese(const AppLocale& locale)
{
    if (locale.canonicalScript() == QLatin1String("Hant")) {
        return true;
    }
    // For example, zh-HK gives Traditional, while zh-CN or plain zh gives Simplified.
    const QString region = locale.canonicalRegion();
    // The region decides even over a "Hans" script: zh-Hans-TW is read in Traditional Chinese.
    return region == QLatin1String("TW") || region == QLatin1String("HK") || region == QLatin1String("MO");
}

} // namespace

AppLocalizations::AppLocalizations(const AppLocale& locale)
    : _locale(resolve(locale))
    , _tableKey(localeKeyFor(_locale))
{
}

const QList<AppLocale>& AppLocalizations::supportedLocales()
{
    static const QList<AppLocale> locales{
        {zh, QStringLiteral("Hans"), {}},
        {zh, QStringLiteral("Hant"), {}},
        {QStringLiteral("ja"), {}, {}},
        {QStringLiteral("ko"), {}, {}},
        {QStringLiteral("en"), {}, {}},
        {QStringLiteral("fr"), {}, {}},
        {QStringLiteral("es"), {}, {}},
        {QStringLiteral("de"), {}, {}},
    };
    return locales;
}

AppLocale AppLocalizations::english()
{
    return supportedLocales().at(4);
}

std::optional<AppLocale> AppLocalizations::localeFromTag(const QString& tag)
{
    if (tag.isNull()) {
        return std::nullopt;
    }
    QString text = tag.trimmed();
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (text.isEmpty() || text == QLatin1String("system")) {
        return std::nullopt;
    }
    QStringList parts;
    // Empty pieces, as from "en--US" or a trailing hyphen, are dropped before the first piece is
    // taken as the language.
    for (const QString& part : text.split(QLatin1Char('-'))) {
        if (!part.trimmed().isEmpty()) {
            parts.append(part);
        }
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    AppLocale locale{parts.first().toLower(), {}, {}};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // Only the first four-letter part becomes the script, and only the first two- or
        // three-letter part becomes the region. Later matches and other lengths are ignored, so
        // "de-at-ch" gives de-AT.
        if (part.size() == 4 && locale.script.isEmpty()) {
            locale.script = part.left(1).toUpper() + part.mid(1).toLower();
        } else if ((part.size() == 2 || part.size() == 3) && locale.region.isEmpty()) {
            locale.region = part.toUpper();
        }
    }
    return locale;
}

AppLocale AppLocalizations::resolve(const AppLocale& locale)
{
    const QList<AppLocale>& supported = supportedLocales();
    const QString language = locale.canonicalLanguage();
    // Only Chinese picks between two entries. Other languages take the first supported entry with
    // the same canonical code, so fr-CA resolves to fr and pt falls back to English.
    if (language == zh) {
        return isTraditionalChinese(locale) ? supported.at(1) : supported.at(0);
    }
    for (const AppLocale& candidate : supported) {
        if (candidate.language == language) {
            return candidate;
        }
    }
    return english();
}

std::optional<AppLocale> AppLocalizations::resolve(const std::optional<AppLocale>& locale)
{
    return locale ? std::optional<AppLocale>(resolve(*locale)) : std::nullopt;
}

QString AppLocalizations::localeKeyFor(const AppLocale& locale)
{
    const QString language = locale.canonicalLanguage();
    if (language == zh) {
        return isTraditionalChinese(locale) ? QStringLiteral("zhHant") : QStringLiteral("zhHans");
    }
    return language;
}

bool AppLocalizations::isSupportedLocale(const AppLocale& locale)
{
    const QString language = locale.canonicalLanguage();
    const QString script = locale.canonicalScript();
    const QList<AppLocale>& supported = supportedLocales();
    for (qsizetype i = 0; i < supported.size(); ++i) {
        const AppLocale& candidate = supported.at(i);
        if (candidate.language != language) {
            continue;
        }
        // Plain zh has no script and would match neither Chinese entry, so it is accepted through
        // the Simplified one. zh-TW is accepted the same way, while zh-Latn matches neither.
        // Regions are not checked, and entries without a script accept any script, so en-Latn is
        // supported.
        const bool simplifiedForPlainChinese = i == 0 && script.isEmpty();
        if (candidate.script.isEmpty() || candidate.script == script || simplifiedForPlainChinese) {
            return true;
        }
    }
    return false;
}

AppLocalizations AppLocalizations::load(const AppLocale& locale)
{
    AppLocalizations localizations(locale);
    // The tag of the resolved locale, for example "zh-Hant", replaces the initial "en_US".
    setCurrentLocaleTag(localizations.locale().languageTag());
    return localizations;
}

const AppLocalizations& AppLocalizations::fallback()
{
    static const AppLocalizations english(AppLocalizations::english());
    return english;
}

QString AppLocalizations::currentLocaleTag()
{
    const QMutexLocker lock(&tagMutex);
    return currentTag;
}

void AppLocalizations::setCurrentLocaleTag(const QString& tag)
{
    {
        const QMutexLocker lock(&tagMutex);
        // An unchanged tag returns early, with no version bump and no notification.
        if (currentTag == tag) {
            return;
        }
        currentTag = tag;
        tagVersion.fetch_add(1, std::memory_order_acq_rel);
    }
    // Notifying after the lock is released lets a listener read currentLocaleTag without blocking
    // on a mutex this thread would still hold.
    L10nBridge::notifyLocaleTagChanged();
}

quint64 AppLocalizations::currentLocaleTagVersion()
{
    return tagVersion.load(std::memory_order_acquire);
}

QString AppLocalizations::t(const QString& key, const L10nArgs& args) const
{
    return AppStrings::tForLocale(_tableKey, key, args);
}

QString AppLocalizations::format(const QString& count) const
{
    return t(QStringLiteral("momentsNewPostsCount"), {{QStringLiteral("value1"), count}, {QStringLiteral("value"), count}});
}
