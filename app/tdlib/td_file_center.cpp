/*
 * Gives callers a file's local path and its download progress, kept apart per account slot and
 * TDLib file id. path starts one downloadFile per key and parks every caller on a Waiter until a
 * completed local path arrives, the file stops, or that caller's own limit passes. progress keeps
 * one listener stream per key, which _ingest feeds from the shared update stream and from getFile
 * replies, and which closes once the file is complete. All state is keyed by fileKey, so the same
 * id in two accounts never mixes.
 */
#include "tdlib/td_file_center.h"

#include "tdlib/td_client.h"
#include "tdlib/td_json.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// Requests are built outside the coroutines: g++ 12 cannot compile QStringLiteral inside one.
QJsonObject downloadRequest(qint64 fileId)
{
    // Asks for the whole file (offset 0, limit 0) without waiting. The reply carries the file's
    // state at once, and later progress arrives as "updateFile".
    return {{QStringLiteral("@type"), QStringLiteral("downloadFile")},
            {QStringLiteral("file_id"), fileId},
            {QStringLiteral("priority"), 16},
            {QStringLiteral("offset"), 0},
            {QStringLiteral("limit"), 0},
            {QStringLiteral("synchronous"), false}};
}

QJsonObject getFileRequest(qint64 fileId)
{
    return {{QStringLiteral("@type"), QStringLiteral("getFile")}, {QStringLiteral("file_id"), fileId}};
}

} // namespace

// One suspended path call. done keeps it from being finished twice, by the download and by its
// time-out; an empty result means no path.
struct TdFileCenter::Waiter {
    bool done = false;
    std::optional<QString> result;
    std::coroutine_handle<> continuation;
    std::optional<TdTimerSource::TimerId> timer;
};

struct TdFileCenter::WaiterAwaiter {
    TdFileCenter* center;
    QString key;
    std::shared_ptr<Waiter> waiter;

    bool await_ready() const noexcept { return waiter->done; }
    // The limit starts only when the caller actually suspends, so a waiter that is already done
    // never gets a timer. The callback holds a weak pointer and a QPointer, so it does nothing
    // once the waiter or the center is gone.
    void await_suspend(std::coroutine_handle<> handle)
    {
        waiter->continuation = handle;
        std::weak_ptr<Waiter> weak = waiter;
        QPointer<TdFileCenter> self = center;
        const QString k = key;
        waiter->timer = center->_timers->schedule(kPathLimit, [self, k, weak] {
            if (auto w = weak.lock(); w && self) {
                // Cleared before _timeOut, so _finish does not try to cancel a timer that has
                // already fired.
                w->timer.reset();
                self->_timeOut(k, w);
            }
        });
    }
    std::optional<QString> await_resume() const { return waiter->result; }
};

// active is cleared when the listener unsubscribes or is done, so callbacks that were already
// queued are dropped.
struct TdFileCenter::Listener {
    std::function<void(const TdFileProgress&)> onProgress;
    std::function<void()> onDone;
    bool active = true;
};

struct TdFileCenter::ProgressStream {
    std::vector<std::shared_ptr<Listener>> listeners;
    // closed is set on completion or when the last listener leaves; a closed stream gets no more
    // progress.
    bool closed = false;
};

TdFileCenter::TdFileCenter(TdClient& client, std::shared_ptr<TdTimerSource> timers, QObject* parent)
    : QObject(parent)
    , _client(client)
    , _timers(timers ? std::move(timers) : std::make_shared<TdQtTimerSource>())
{
}

TdFileCenter::~TdFileCenter()
{
    // Pending calls are not resumed into a center that is going away; their timers must not fire.
    for (const auto& list : std::as_const(_waiters)) {
        for (const auto& waiter : list) {
            if (waiter->timer) {
                _timers->cancel(*waiter->timer);
            }
        }
    }
}

TdFileCenter& TdFileCenter::shared()
{
    // Allocated on first use and never deleted, so the shared instance's destructor never runs.
    static TdFileCenter* instance = new TdFileCenter(TdClient::shared(), nullptr);
    return *instance;
}

QString TdFileCenter::fileKey(int slot, qint64 fileId)
{
    // For example, slot 2 and file 57 give "2:57".
    return QString::number(slot) + QLatin1Char(':') + QString::number(fileId);
}

void TdFileCenter::_start()
{
    if (_started) {
        return;
    }
    _started = true;
    // The subscription is kept in _updates, so it lasts as long as the center does.
    _updates = _client.subscribe([this](const QJsonObject& update) {
        if (TdJson::type(update) != QLatin1String("updateFile")) {
            return;
        }
        if (const auto file = TdJson::obj(update, "file")) {
            // The update stream carries only the active account's updates.
            _ingest(_client.activeSlot(), *file);
        }
    });
}

std::optional<QString> TdFileCenter::_existingPath(const QString& key)
{
    const auto it = _paths.constFind(key);
    if (it == _paths.constEnd()) {
        return std::nullopt;
    }
    // TDLib may have removed the file (storage optimizer, cache clean-up) without telling this slot.
    if (!QFileInfo::exists(*it)) {
        // Erasing the stale path makes the next path call download the file again.
        _paths.erase(it);
        return std::nullopt;
    }
    return *it;
}

std::optional<QString> TdFileCenter::cachedPath(qint64 fileId)
{
    // This never starts a download; it only reports a path that is already known and still on
    // disk.
    if (fileId == 0) {
        return std::nullopt;
    }
    return _existingPath(fileKey(_client.activeSlot(), fileId));
}

QCoro::Task<std::optional<QString>> TdFileCenter::path(qint64 fileId)
{
    _start();
    if (fileId <= 0) {
        co_return std::nullopt; // no TDLib file: nothing would ever complete the call
    }
    const int slot = _client.activeSlot();
    const QString key = fileKey(slot, fileId);
    if (auto known = _existingPath(key)) {
        co_return known;
    }
    auto waiter = std::make_shared<Waiter>();
    QList<std::shared_ptr<Waiter>>& list = _waiters[key];
    // Callers for the same key share one download. For example, three calls for "0:57" send one
    // downloadFile, and all three resume when it completes.
    const bool underWay = !list.isEmpty();
    list.append(waiter);
    if (!underWay) {
        _download(slot, fileId); // runs on by itself; its reply completes the waiters
    }
    // A named awaiter and result: g++ 12 destroys the temporaries of "co_return co_await T{...}" twice.
    WaiterAwaiter awaiter{this, key, waiter};
    std::optional<QString> result = co_await awaiter;
    co_return result;
}

QCoro::Task<void> TdFileCenter::_download(int slot, qint64 fileId)
{
    const auto clientId = _client.clientId(slot);
    // A slot with no client sends nothing; the waiters then wait for an "updateFile" or their own
    // limit.
    if (!clientId) {
        co_return;
    }
    QPointer<TdFileCenter> self = this;
    const QJsonObject request = downloadRequest(fileId);
    try {
        // Sent to the client of the slot the call was made for, and filed under it when it comes
        // back, even if the user has switched accounts meanwhile.
        const QJsonObject file = co_await _client.queryToWithTimeout(request, *clientId, kPathLimit);
        // The center may have been destroyed while the request was suspended.
        if (self) {
            self->_ingest(slot, file);
        }
    } catch (...) {
        // A failed request leaves the call to later "updateFile"s and its own limit.
    }
}

QCoro::Task<void> TdFileCenter::_fetch(int slot, qint64 fileId)
{
    const auto clientId = _client.clientId(slot);
    // As in _download, a slot that has no client gets no request.
    if (!clientId) {
        co_return;
    }
    QPointer<TdFileCenter> self = this;
    try {
        const QJsonObject file = co_await _client.queryToWithTimeout(getFileRequest(fileId), *clientId, kFileQueryTimeout);
        if (self) {
            self->_ingest(slot, file);
        }
    } catch (...) {
        // The stream simply waits for the next "updateFile".
    }
}

void TdFileCenter::_ingest(int slot, const QJsonObject& file)
{
    // A file object without an id or a local part is ignored.
    const auto id = TdJson::int64(file, "id");
    const auto local = TdJson::obj(file, "local");
    if (!id || !local) {
        return;
    }
    const QString key = fileKey(slot, *id);
    const TdFileProgress progress = TdFileProgress::fromFile(file);
    // Progress is queued before the path handling below, so listeners get the final state before
    // their queued onDone.
    if (const auto stream = _progressStreams.value(key); stream && !stream->closed) {
        _publish(stream, progress);
    }
    // Tracking active keys lets a later update that is neither active nor complete be read as
    // "stopped" rather than "not started yet".
    if (progress.isActive) {
        _activeKeys.insert(key);
    }
    if (progress.isCompleted) {
        _activeKeys.remove(key);
        const QString path = TdJson::str(*local, "path").value_or(QString());
        // A completed file without a path leaves its waiters waiting for their limit.
        if (!path.isEmpty()) {
            _close(key);
            _paths.insert(key, path);
            _completeWaiters(key, path);
        }
        return;
    }
    // The file is not (or no longer) on disk: a path remembered earlier is gone with it.
    _paths.remove(key);
    // Only a file that was seen active and has now stopped ends its waiters with no path. A first
    // report that is neither active nor complete leaves them waiting.
    if (!progress.isActive && _activeKeys.remove(key)) {
        _completeWaiters(key, std::nullopt);
    }
}

void TdFileCenter::_completeWaiters(const QString& key, const std::optional<QString>& path)
{
    // The list is taken out first, so a resumed caller that calls path again starts a fresh list
    // that this loop does not touch.
    const QList<std::shared_ptr<Waiter>> waiters = _waiters.take(key);
    for (const auto& waiter : waiters) {
        _finish(waiter, path);
    }
}

void TdFileCenter::_finish(const std::shared_ptr<Waiter>& waiter, std::optional<QString> path)
{
    // A waiter already finished by its time-out is skipped when the download completes later, and
    // the other way round.
    if (waiter->done) {
        return;
    }
    waiter->done = true;
    waiter->result = std::move(path);
    if (waiter->timer) {
        _timers->cancel(*waiter->timer);
        waiter->timer.reset();
    }
    // The handle is cleared before resuming, so the coroutine can never be resumed twice.
    if (auto continuation = std::exchange(waiter->continuation, {})) {
        continuation.resume();
    }
}

void TdFileCenter::_timeOut(const QString& key, const std::shared_ptr<Waiter>& waiter)
{
    // Only this call gives up; others that joined the same download keep their own limit.
    if (auto it = _waiters.find(key); it != _waiters.end()) {
        // Only this waiter leaves the list; the key's entry goes only when it is empty, so a later
        // completion still reaches the others.
        it->removeAll(waiter);
        if (it->isEmpty()) {
            _waiters.erase(it);
        }
    }
    _finish(waiter, std::nullopt);
}

TdSubscription TdFileCenter::progress(qint64 fileId, std::function<void(const TdFileProgress&)> onProgress,
                                      std::function<void()> onDone)
{
    _start();
    const int slot = _client.activeSlot();
    const QString key = fileKey(slot, fileId);
    // All listeners of one key share one stream, and the first listener creates it.
    std::shared_ptr<ProgressStream> stream = _progressStreams.value(key);
    if (!stream) {
        stream = std::make_shared<ProgressStream>();
        _progressStreams.insert(key, stream);
    }
    auto listener = std::make_shared<Listener>(Listener{std::move(onProgress), std::move(onDone), true});
    stream->listeners.push_back(listener);
    // Every new listener gets the file's current state soon, from a fresh "getFile".
    QTimer::singleShot(0, this, [this, slot, fileId] { _fetch(slot, fileId); });
    QPointer<TdFileCenter> self = this;
    std::weak_ptr<ProgressStream> weakStream = stream;
    // Unsubscribing marks the listener inactive even if the center is gone; it leaves the stream
    // only while both the stream and the center still exist.
    return TdSubscription([self, key, weakStream, listener] {
        listener->active = false;
        if (auto s = weakStream.lock(); s && self) {
            self->_leave(key, s, listener);
        }
    });
}

void TdFileCenter::_leave(const QString& key, const std::shared_ptr<ProgressStream>& stream,
                          const std::shared_ptr<Listener>& listener)
{
    std::erase(stream->listeners, listener);
    if (stream->listeners.empty()) {
        stream->closed = true;
        // The map entry is removed only if it is still this stream, since _close may already have
        // taken it and a newer stream may sit under the same key.
        if (_progressStreams.value(key) == stream) {
            _progressStreams.remove(key);
        }
    }
}

void TdFileCenter::_publish(const std::shared_ptr<ProgressStream>& stream, const TdFileProgress& progress)
{
    for (const auto& listener : stream->listeners) {
        // Each listener is called later from the event loop, not inside _ingest, so a listener may
        // subscribe or unsubscribe without disturbing this loop.
        QMetaObject::invokeMethod(
            this,
            [listener, progress] {
                if (listener->active && listener->onProgress) {
                    listener->onProgress(progress);
                }
            },
            Qt::QueuedConnection);
    }
}

void TdFileCenter::_close(const QString& key)
{
    const std::shared_ptr<ProgressStream> stream = _progressStreams.take(key);
    if (!stream || stream->closed) {
        return;
    }
    stream->closed = true;
    // onDone is queued after any progress that was queued earlier, and each listener gets it at
    // most once because active is cleared first.
    for (const auto& listener : stream->listeners) {
        QMetaObject::invokeMethod(
            this,
            [listener] {
                if (listener->active) {
                    listener->active = false;
                    if (listener->onDone) {
                        listener->onDone();
                    }
                }
            },
            Qt::QueuedConnection);
    }
}

void TdFileCenter::cancelDownload(qint64 fileId)
{
    _start();
    if (fileId == 0) {
        return;
    }
    // Sent to the active client. With "only_if_pending" set to false, a download that is already
    // running is cancelled too.
    _client.send({{QStringLiteral("@type"), QStringLiteral("cancelDownloadFile")},
                  {QStringLiteral("file_id"), fileId},
                  {QStringLiteral("only_if_pending"), false}});
    const QString key = fileKey(_client.activeSlot(), fileId);
    _activeKeys.remove(key);
    // Waiters resume at once with no path instead of waiting for their limit.
    _completeWaiters(key, std::nullopt);
    if (const auto stream = _progressStreams.value(key); stream && !stream->closed) {
        // Listeners get an empty progress, and the stream stays open for a later download.
        _publish(stream, TdFileProgress{});
    }
}
