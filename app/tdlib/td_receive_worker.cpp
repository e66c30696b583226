#include "tdlib/td_receive_worker.h"

#include "tdlib/td_bindings.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>

TdReceiveWorker::TdReceiveWorker(QString library, std::function<void()> wake, QObject* parent)
    : QThread(parent)
    , _library(std::move(library))
    , _wake(std::move(wake))
{
    setObjectName(QStringLiteral("TDLibReceive"));
}

TdReceiveWorker::~TdReceiveWorker()
{
    stopAndJoin();
}

void TdReceiveWorker::startAndWait()
{
    // The binding is opened before the thread starts so a bad library fails the caller, not the loop.
    _bindings = _library.isEmpty() ? TdBindings::open() : TdBindings::open(_library);
    start();
}

void TdReceiveWorker::requestStop()
{
    _stop.store(true, std::memory_order_relaxed);
}

void TdReceiveWorker::stopAndJoin()
{
    requestStop();
    if (isRunning()) {
        wait();
    }
}

bool TdReceiveWorker::takeNext(Item& out)
{
    QMutexLocker locker(&_lock);
    if (_queue.empty()) {
        return false;
    }
    out = std::move(_queue.front());
    _queue.pop_front();
    return true;
}

void TdReceiveWorker::run()
{
    const TdBindings::ReceiveFn receive = _bindings->receiveFunction();
    while (!_stop.load(std::memory_order_relaxed)) {
        const char* raw = receive(1.0);
        if (raw == nullptr) {
            continue;
        }
        // The text is only valid until the next receive: copy it before anything else.
        QByteArray text(raw);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        Item item;
        if (error.error != QJsonParseError::NoError) {
            item = std::move(text);
        } else if (doc.isObject()) {
            item = doc.object();
        } else {
            continue; // valid JSON that is not an object carries nothing to route
        }
        bool wasEmpty = false;
        {
            QMutexLocker locker(&_lock);
            wasEmpty = _queue.empty();
            _queue.push_back(std::move(item));
        }
        if (wasEmpty) {
            _wake();
        }
    }
}
