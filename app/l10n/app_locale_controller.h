#pragma once

#include "l10n/app_locale.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Preferences;

// One choice of the language list: a supported locale and the localization key of its label.
struct AppLocaleOption {
    AppLocale locale;
    QString labelKey;
};

// The user's choice of interface language: one of the eight supported locales, or none (follow the
// system). Persisted under "app.locale" as the locale's language tag; listeners hear only real changes.
class AppLocaleController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppLocaleController is created once by the application root")
    // The chosen locale's language tag ("zh-Hant", "en", ...), or empty when the system is followed.
    Q_PROPERTY(QString locale READ localeTag WRITE setLocaleTag NOTIFY localeChanged)
    // The label of the current choice, in the current interface language.
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY selectedLabelChanged)
    // The choices in display order: [{tag, labelKey, label}], without the follow-system entry.
    Q_PROPERTY(QVariantList options READ optionList NOTIFY selectedLabelChanged)

public:
    static inline const QString preferenceKey = QStringLiteral("app.locale");

    // Reads the stored choice at once; never notifies at construction.
    explicit AppLocaleController(Preferences& preferences, QObject* parent = nullptr);

    static const QList<AppLocaleOption>& options();
    static QString followSystemLabelKey() { return QStringLiteral("appLocaleFollowSystem"); }

    std::optional<AppLocale> locale() const { return _locale; }
    // Resolves `locale` onto a supported one; nothing when it equals the current choice.
    void setLocale(const std::optional<AppLocale>& locale);

    QString localeTag() const;
    // An empty text or "system" follows the system; any other tag is parsed and resolved.
    void setLocaleTag(const QString& tag);

    QString selectedLabel() const;
    // The label of the option that `locale` resolves to; the first option's label when none matches.
    static QString labelFor(const AppLocale& locale);
    Q_INVOKABLE QString labelForTag(const QString& tag) const;

Q_SIGNALS:
    void localeChanged();
    void selectedLabelChanged();

private:
    QVariantList optionList() const;

    Preferences& _preferences;
    std::optional<AppLocale> _locale;
};
