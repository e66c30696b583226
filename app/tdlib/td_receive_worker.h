#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class TdBindings;

// One thread looping on td_receive(1.0) with its own binding. It decodes every text there and
// queues the objects (or the raw text when decoding fails) for the GUI thread in arrival order;
// `takeAll` hands over everything queued so far. Objects that arrive back to back go over in
// batches, so a burst costs one lock and one wake-up per batch rather than per object.
class TdReceiveWorker : public QThread
{
    Q_OBJECT

public:
    using Item = std::variant<QJsonObject, QByteArray>;

    // `wake` is called on the worker thread when the queue turns non-empty; it must only post.
    TdReceiveWorker(QString library, std::function<void()> wake, QObject* parent = nullptr);
    ~TdReceiveWorker() override;

    // Starts the thread and waits until its binding is open; throws TdLoadError when it cannot be.
    void startAndWait();
    // Asks the loop to end after its current receive (at most the 1-second wait)...
    void requestStop();
    // ...and joins it.
    void stopAndJoin();
    // Appends everything queued to `into`, in arrival order.
    void takeAll(std::deque<Item>& into);
    // Gives routed objects back so the worker frees them: memory is released by the thread that
    // allocated it, instead of both threads fighting over the allocator's lock.
    void recycle(std::vector<Item>&& spent);

protected:
    void run() override;

private:
    QString _library;
    std::function<void()> _wake;
    std::shared_ptr<TdBindings> _bindings;
    std::atomic<bool> _stop{false};
    QMutex _lock;
    std::deque<Item> _queue;
    std::vector<Item> _spent;
};
