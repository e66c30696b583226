#include "tdlib/td_receive_worker.h"

#include "tdlib/td_bindings.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>

#include <cstring>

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

void TdReceiveWorker::takeAll(std::deque<Item>& into)
{
    QMutexLocker locker(&_lock);
    if (into.empty()) {
        into.swap(_queue);
        return;
    }
    std::move(_queue.begin(), _queue.end(), std::back_inserter(into));
    _queue.clear();
}

void TdReceiveWorker::recycle(std::vector<Item>&& spent)
{
    QMutexLocker locker(&_lock);
    if (_spent.empty()) {
        _spent.swap(spent);
    } else {
        std::move(spent.begin(), spent.end(), std::back_inserter(_spent));
    }
}

void TdReceiveWorker::run()
{
    constexpr std::size_t kMaxBatch = 256;
    const TdBindings::ReceiveFn receive = _bindings->receiveFunction();
    std::deque<Item> batch;
    while (!_stop.load(std::memory_order_relaxed)) {
        // Wait only while nothing is held back: a burst is collected without waiting, then handed over.
        const char* raw = receive(batch.empty() ? 1.0 : 0.0);
        if (raw != nullptr) {
            // The text is only valid until the next receive: it is decoded in place, and copied
            // only when it has to travel as text.
            const QByteArray text = QByteArray::fromRawData(raw, qsizetype(std::strlen(raw)));
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
            if (error.error != QJsonParseError::NoError) {
                batch.emplace_back(QByteArray(raw));
            } else if (doc.isObject()) {
                batch.emplace_back(doc.object());
            } // valid JSON that is not an object carries nothing to route
            if (batch.size() < kMaxBatch) {
                continue;
            }
        }
        if (batch.empty()) {
            continue;
        }
        bool wasEmpty = false;
        std::vector<Item> spent;
        {
            QMutexLocker locker(&_lock);
            wasEmpty = _queue.empty();
            std::move(batch.begin(), batch.end(), std::back_inserter(_queue));
            spent.swap(_spent);
        }
        batch.clear();
        spent.clear(); // outside the lock
        if (wasEmpty) {
            _wake();
        }
    }
}
