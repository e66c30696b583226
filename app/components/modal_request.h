#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The answer of one modal view (a confirmation dialog, an adaptive route or sheet). It completes once;
// a view torn down without an answer completes with no result.
class ModalRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the modal services")
    // True once the view has answered.
    Q_PROPERTY(bool done READ isDone NOTIFY finished)

public:
    using QObject::QObject;
    ~ModalRequest() override;

    bool isDone() const { return _done; }
    QVariant result() const { return _result; }
    // The first call wins; later ones do nothing.
    Q_INVOKABLE void finish(const QVariant& result = {});

signals:
    void finished(const QVariant& result);

private:
    bool _done = false;
    QVariant _result;
};
