#include "components/modal_request.h"

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>

ModalRequest::~ModalRequest()
{
    // Waiting callers must not hang when the overlay goes away with the view.
    if (!_done) {
        _done = true;
        emit abandoned();
    }
}

void ModalRequest::finish(const QVariant& result)
{
    if (_done) {
        return;
    }
    _done = true;
    _result = result;
    emit finished(_result);
}

namespace {

struct FinishedAwaiter
{
    ModalRequest* request = nullptr; // alive while the caller suspends (checked on entry)
    QVariant result;

    bool await_ready()
    {
        if (request == nullptr) {
            return true;
        }
        result = request->result();
        return request->isDone();
    }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        // Tied to the application, not the request, so the request's destruction still resumes the caller.
        QObject::connect(
            request, &ModalRequest::finished, QCoreApplication::instance(),
            [this, waiting](const QVariant& value) {
                result = value;
                QTimer::singleShot(0, QCoreApplication::instance(), [waiting] { waiting.resume(); });
            },
            Qt::SingleShotConnection);
        QObject::connect(
            request, &ModalRequest::abandoned, QCoreApplication::instance(),
            [waiting] { QTimer::singleShot(0, QCoreApplication::instance(), [waiting] { waiting.resume(); }); },
            Qt::SingleShotConnection);
    }

    QVariant await_resume() { return result; }
};

} // namespace

QCoro::Task<QVariant> resultOf(QPointer<ModalRequest> request)
{
    // A named awaiter: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
    FinishedAwaiter awaiter{request.data(), {}};
    co_return co_await awaiter;
}
