#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The built-in wallpapers for QML: `Repeater { model: ChatWallpapers.ids }`.
class ChatWallpapersQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChatWallpapers)
    QML_SINGLETON

    Q_PROPERTY(QStringList ids READ ids CONSTANT) // the wallpapers in display order

public:
    using QObject::QObject;
    QStringList ids() const;
    // The localized name of the wallpaper that id picks.
    Q_INVOKABLE QString label(const QString& id) const;
    // The id actually painted for an id (the default for an unknown one).
    Q_INVOKABLE QString resolve(const QString& id) const;
    Q_INVOKABLE QList<QColor> swatch(const QString& id) const;
};
