#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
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
    // The view went away without an answer. Separate from `finished` so that no QML handler of the
    // view runs while it is being destroyed.
    void abandoned();

private:
    bool _done = false;
    QVariant _result;
};

// The request's result once it finishes (an invalid QVariant when it is null or finished without one).
// The caller resumes from the event loop, never inside the view's own teardown.
QCoro::Task<QVariant> resultOf(QPointer<ModalRequest> request);
