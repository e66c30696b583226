/*
 * Declares the QML singleton DateText, whose three invokables return the same labels as the
 * DateText functions.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// DateText for QML: `DateText.listLabel(chat.lastMessageDate)`.
class DateTextQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DateText)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString bubbleLabel(qint64 unixSeconds) const;
    Q_INVOKABLE QString listLabel(qint64 unixSeconds) const;
    Q_INVOKABLE QString separatorLabel(qint64 unixSeconds) const;
};
