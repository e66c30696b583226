#include "l10n/l10n_bridge.h"

#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QMetaObject>
#include <QThread>
#include <QUrl>
#include <QtQml/qqml.h>

namespace {

// The lookup object screens import as `L10n` from Kelm.L10n. Registered by hand rather than through
// the module's qmldir, which an engine only reads when "qrc:/" is among its import paths.
void registerL10nSingleton()
{
    // L10n.qml reaches the bridge through a module of its own, so that it does not import itself.
    qmlRegisterSingletonType<L10nBridge>("Kelm.L10n.Bridge", 1, 0, "L10nBridge", &L10nBridge::create);
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/Kelm/L10n/L10n.qml")), "Kelm.L10n", 1, 0, "L10n");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerL10nSingleton)

L10nBridge::L10nBridge(QObject* parent)
    : QObject(parent)
{
}

L10nBridge& L10nBridge::shared()
{
    static L10nBridge* instance = [] {
        auto* bridge = new L10nBridge;
        if (auto* app = QCoreApplication::instance()) {
            bridge->moveToThread(app->thread());
        }
        return bridge;
    }();
    return *instance;
}

L10nBridge* L10nBridge::create(QQmlEngine*, QJSEngine*)
{
    L10nBridge* bridge = &shared();
    // Shared by every engine; no engine may delete it.
    QJSEngine::setObjectOwnership(bridge, QJSEngine::CppOwnership);
    return bridge;
}

void L10nBridge::notifyLocaleTagChanged()
{
    L10nBridge* bridge = &shared();
    if (QThread::currentThread() == bridge->thread()) {
        Q_EMIT bridge->localeTagChanged();
    } else {
        QMetaObject::invokeMethod(bridge, &L10nBridge::localeTagChanged, Qt::QueuedConnection);
    }
}

QString L10nBridge::localeTag() const
{
    return AppLocalizations::currentLocaleTag();
}

L10nArgs L10nBridge::argsFromJs(const QJSValue& args)
{
    L10nArgs result;
    if (!args.isObject()) {
        return result;
    }
    QJSValueIterator it(args);
    while (it.hasNext()) {
        it.next();
        const QJSValue value = it.value();
        result.append({it.name(), value.isNull() || value.isUndefined() ? QString() : value.toString()});
    }
    return result;
}

QString L10nBridge::t(const QString& key, const QJSValue& args) const
{
    return AppStrings::t(key, argsFromJs(args));
}

QString L10nBridge::tForLocale(const QString& tableKey, const QString& key, const QJSValue& args) const
{
    return AppStrings::tForLocale(tableKey, key, argsFromJs(args));
}

QString L10nBridge::countryName(const QString& isoCode) const
{
    const QString key = QStringLiteral("country") + isoCode.toUpper();
    const QString name = AppStrings::t(key);
    return name == key ? isoCode : name;
}
