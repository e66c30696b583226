#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the main window's side drawer is open. Changed only from input handlers, so it notifies at once,
// also when the value does not change.
class DrawerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // True while the drawer is shown.
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)

public:
    using QObject::QObject;

    bool isOpen() const { return _open; }
    Q_INVOKABLE void open();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    bool _open = false;
};
