#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "l10n/app_strings.h"

class QJSEngine;
class QQmlEngine;

// The C++ side of the QML lookup `L10n` (L10n.qml): one process-wide object whose `localeTag` changes
// when the interface language changes. Screens call `L10n.t(key, args)`, which reads that property
// so every binding that shows a text re-evaluates on a language change.
class L10nBridge : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The current interface locale tag ("en_US" until localizations are first loaded).
    Q_PROPERTY(QString localeTag READ localeTag NOTIFY localeTagChanged)

public:
    static L10nBridge& shared();
    static L10nBridge* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // Called when the current interface locale tag changed, from whichever thread changed it.
    static void notifyLocaleTagChanged();

    QString localeTag() const;

    // `args` is a JS object {value1: ..., value2: ...}, substituted in its property order; a null or
    // undefined value is written as an empty text.
    Q_INVOKABLE QString t(const QString& key, const QJSValue& args = QJSValue()) const;
    // The same for one table key ("en", "de", ...).
    Q_INVOKABLE QString tForLocale(const QString& tableKey, const QString& key, const QJSValue& args = QJSValue()) const;
    // The name of a country by ISO code ("DE") in the current interface language, or the code.
    Q_INVOKABLE QString countryName(const QString& isoCode) const;

    static L10nArgs argsFromJs(const QJSValue& args);

Q_SIGNALS:
    void localeTagChanged();

private:
    explicit L10nBridge(QObject* parent = nullptr);
};
