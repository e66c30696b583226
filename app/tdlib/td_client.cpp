/*
 * Runs the asynchronous TDLib client. Each request gets a unique "@extra" tag, is sent through the
 * bindings and waits as a coroutine in _pending. _drainReceived takes the receive worker's output,
 * and _route completes the waiter whose tag matches. Any other object is handled as an update:
 * authorization states trigger parameter sending or close bookkeeping, chat-folder and
 * unread-count updates are cached per client id, and only the active client's updates reach
 * subscribers. Unread counts can also be adjusted through emitLocalUpdate, and each change is
 * announced on a separate broadcast. Destruction stops the worker and resumes every waiter.
 */
#include "tdlib/td_client.h"

#include "platform/preferences.h"
#include "settings/secret_store.h"
#include "tdlib/td_bindings.h"
#include "tdlib/td_client_pending.h"
#include "tdlib/td_json.h"
#include "tdlib/td_receive_worker.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

QString typeOf(const QJsonObject& o)
{
    // A missing or non-text "@type" reads as empty, so routing never throws over a malformed
    // object.
    try {
        return TdJson::type(o).value_or(QString());
    } catch (const TdJsonTypeError&) {
        return QString();
    }
}

std::optional<QString> extraOf(const QJsonObject& o)
{
    try {
        return TdJson::str(o, "@extra");
    } catch (const TdJsonTypeError&) {
        return std::nullopt; // a non-text "@extra" was never one of ours
    }
}

bool isMainList(const QJsonObject& update)
{
    // A missing chat_list reads as an empty object and fails the test, so only main-list updates
    // feed the unread cache.
    return typeOf(TdJson::obj(update, "chat_list").value_or(QJsonObject())) == QLatin1String("chatListMain");
}

} // namespace

TdClient::TdClient(Options options, QObject* parent)
    : QObject(parent)
    , _options(std::move(options))
    , _prefs(_options.prefs)
    , _secrets(_options.secrets)
    , _timers(_options.timers ? _options.timers : std::make_shared<TdQtTimerSource>())
{
}

TdClient::~TdClient()
{
    // Set first, so any request started while waiters are resumed fails in _request instead of
    // registering a new entry.
    _shuttingDown = true;
    if (_worker) {
        _worker->requestStop();
        // Any reply wakes td_receive at once instead of after its full second.
        if (!_clientBySlot.isEmpty() && _bindings) {
            _bindings->send(*_clientBySlot.begin(), R"({"@type":"getOption","name":"version","@extra":"kelm_shutdown"})");
        }
        _worker->stopAndJoin();
    }
    // Waiters are resumed while every member still exists; what they do next sees _shuttingDown.
    const auto pending = std::exchange(_pending, {});
    for (const auto& p : pending) {
        _complete(p, std::nullopt, std::make_exception_ptr(TdStateError("TDLib client shut down")));
    }
    const auto closeWaiters = std::exchange(_closeWaiters, {});
    for (const auto& list : closeWaiters) {
        for (const auto& p : list) {
            // Close waiters are resumed with an empty object rather than an error.
            _complete(p, QJsonObject(), nullptr);
        }
    }
}

TdClient& TdClient::shared()
{
    // Created on first use and never deleted, so this instance's destructor does not run at exit.
    static TdClient* instance = new TdClient(Options{});
    return *instance;
}

TdBindings& TdClient::_uiBindings()
{
    // The library opens lazily. If open throws TdLoadError, _bindings stays empty and the next
    // call tries again.
    if (!_bindings) {
        _bindings = _options.library.isEmpty() ? TdBindings::open() : TdBindings::open(_options.library);
    }
    return *_bindings;
}

QString TdClient::_nextExtra()
{
    // The per-object counter makes each tag unique for this client's lifetime, e.g. the third
    // request ends in "_3".
    return QStringLiteral("vorsk_") + QString::number(++_extraCounter);
}

void TdClient::_sendRaw(int32_t clientId, const QJsonObject& request)
{
    _uiBindings().send(clientId, QJsonDocument(request).toJson(QJsonDocument::Compact));
}

QCoro::Task<QJsonObject> TdClient::query(QJsonObject request)
{
    return _request(std::move(request), _activeClientId, std::nullopt);
}

QCoro::Task<QJsonObject> TdClient::queryTo(QJsonObject request, int32_t clientId)
{
    return _request(std::move(request), clientId, std::nullopt);
}

QCoro::Task<QJsonObject> TdClient::queryWithTimeout(QJsonObject request, std::chrono::milliseconds timeout)
{
    return _request(std::move(request), _activeClientId, timeout);
}

QCoro::Task<QJsonObject> TdClient::queryToWithTimeout(QJsonObject request, int32_t clientId, std::chrono::milliseconds timeout)
{
    return _request(std::move(request), clientId, timeout);
}

QCoro::Task<QJsonObject> TdClient::_request(QJsonObject request, int32_t clientId, std::optional<std::chrono::milliseconds> timeout)
{
    // Requests made during or after destruction fail with TdStateError.
    if (_shuttingDown) {
        throw TdStateError("TDLib client shut down");
    }
    const QString extra = _nextExtra();
    request.insert(QStringLiteral("@extra"), extra); // replaces any "@extra" of the caller's
    auto pending = std::make_shared<PendingReply>();
    pending->timers = _timers;
    // Registered before the send, so the entry already exists whenever its reply is routed.
    _pending.insert(extra, pending);
    if (timeout) {
        std::weak_ptr<PendingReply> weak = pending;
        // The timer holds only a weak reference and acts only if this exact entry is still waiting
        // under its tag, so a timer firing after the reply does nothing.
        pending->timer = _timers->schedule(*timeout, [this, extra, weak] {
            const auto p = weak.lock();
            if (!p || _pending.value(extra) != p) {
                return;
            }
            _pending.remove(extra);
            _complete(p, std::nullopt, std::make_exception_ptr(TdTimeoutError("TDLib request timed out")));
        });
    }
    // If sending throws, e.g. when the library cannot be opened, the entry and its timer are
    // removed before rethrowing so nothing is left waiting.
    try {
        _sendRaw(clientId, request);
    } catch (...) {
        _pending.remove(extra);
        if (pending->timer) {
            _timers->cancel(*pending->timer);
        }
        throw;
    }
    // A named awaiter: g++ 12 may destroy a temporary in a co_await expression twice.
    ReplyAwaiter awaiter{std::move(pending)};
    QJsonObject reply = co_await awaiter;
    co_return reply;
}

void TdClient::_complete(const std::shared_ptr<PendingReply>& pending, std::optional<QJsonObject> reply, std::exception_ptr error)
{
    // Completion happens at most once. A later reply, timeout or shutdown for the same entry is
    // ignored.
    if (pending->done) {
        return;
    }
    pending->done = true;
    pending->reply = std::move(reply);
    pending->error = std::move(error);
    if (pending->timer) {
        // The timer source is held weakly; if it is gone, there is nothing to cancel.
        if (auto timers = pending->timers.lock()) {
            timers->cancel(*pending->timer);
        }
        pending->timer.reset();
    }
    // The waiter handle is taken out before resuming, so it is resumed only once.
    if (auto waiter = std::exchange(pending->waiter, {})) {
        waiter.resume();
    }
}

void TdClient::send(const QJsonObject& request)
{
    // No tag is added, so any reply to this request is routed like an update.
    _sendRaw(_activeClientId, request);
}

std::optional<QJsonObject> TdClient::execute(const QJsonObject& request)
{
    // Runs synchronously through the library without a client id.
    const std::optional<QByteArray> reply = _uiBindings().execute(QJsonDocument(request).toJson(QJsonDocument::Compact));
    // A null reply and a JSON value that is not an object both give nullopt; only unparsable text
    // throws.
    if (!reply) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*reply, &error);
    if (error.error != QJsonParseError::NoError) {
        throw std::runtime_error("TDLib execute reply is not JSON: " + error.errorString().toStdString());
    }
    if (!doc.isObject()) {
        return std::nullopt;
    }
    return doc.object();
}

TdSubscription TdClient::subscribe(std::function<void(const QJsonObject&)> listener)
{
    return _updates.subscribe(std::move(listener));
}

TdSubscription TdClient::onUnreadCacheChanged(std::function<void()> listener)
{
    return _unreadCacheChanged.subscribe(std::move(listener));
}

void TdClient::emitLocalUpdate(const QJsonObject& update)
{
    // The local delta is applied to the cache before subscribers see the update, so they read the
    // adjusted counts.
    _applyLocalUnreadDelta(update);
    _updates.publish(update);
}

void TdClient::_drainReceived()
{
    if (!_worker) {
        return;
    }
    // Routed from a member queue: a subscriber that spins a nested event loop continues the same
    // queue, and what arrives meanwhile lines up behind it, so the order of arrival holds.
    _worker->takeAll(_inbox);
    // Items stay in spent until the loop ends, so the reference to the current item remains valid
    // while it is routed. Afterwards they are handed back to the worker for reuse.
    std::vector<TdReceiveWorker::Item> spent;
    spent.reserve(_inbox.size());
    while (!_inbox.empty()) {
        spent.push_back(std::move(_inbox.front()));
        _inbox.pop_front();
        const TdReceiveWorker::Item& item = spent.back();
        // The worker may deliver an already parsed object or raw text. Text that parses to a
        // non-object value is skipped without a warning.
        if (auto* object = std::get_if<QJsonObject>(&item)) {
            _route(*object);
            continue;
        }
        const QByteArray& text = std::get<QByteArray>(item);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning().noquote() << "TdClient: dropped an undecodable TDLib object:" << error.errorString();
        } else if (doc.isObject()) {
            _route(doc.object());
        }
    }
    if (_worker) {
        _worker->recycle(std::move(spent));
    }
}

void TdClient::_route(const QJsonObject& object)
{
    // "@type" is read once per object: each read builds a new text.
    const QString type = typeOf(object);
    // A tag that matches a waiting request completes it and stops here. An unknown tag falls
    // through to update handling.
    if (const std::optional<QString> extra = extraOf(object)) {
        if (const auto pending = _pending.take(*extra)) {
            // An "error" reply reaches the waiter as a thrown TdError.
            if (type == QLatin1String("error")) {
                _complete(pending, std::nullopt, std::make_exception_ptr(TdError::fromObject(object)));
            } else {
                _complete(pending, object, nullptr);
            }
            return;
        }
    }
    // Objects without "@client_id" get -1, which the unread cache ignores and which the
    // positive-id check below never publishes.
    const int32_t clientId = static_cast<int32_t>(TdJson::integer(object, "@client_id").value_or(-1));
    if (type == QLatin1String("updateAuthorizationState")) {
        const QString state = typeOf(TdJson::obj(object, "authorization_state").value_or(QJsonObject()));
        if (state == QLatin1String("authorizationStateWaitTdlibParameters")) {
            _sendParameters(clientId);
        } else if (state == QLatin1String("authorizationStateClosed")) {
            _noteClientClosed(clientId);
        }
    } else if (type == QLatin1String("updateChatFolders")) {
        // Only the latest folder update is kept per client, for latestChatFoldersUpdate to return
        // for the active client.
        _chatFoldersByClient.insert(clientId, object);
    }
    // Unread counts are cached for every client, not only the active one, so unreadCountsForSlot
    // also answers for inactive slots.
    _ingestUnreadUpdate(clientId, type, object);
    if (clientId == _activeClientId && clientId > 0) {
        // Updates with a client id of zero or below are never published.
        _updates.publish(object);
    }
}

void TdClient::_ingestUnreadUpdate(int32_t clientId, const QString& type, const QJsonObject& update)
{
    if (clientId < 0) {
        return;
    }
    // Chat and message counts arrive in separate updates, and each replaces only its own half,
    // e.g. a chat count of 3 on cached (1, 7) gives (3, 7).
    const bool chats = type == QLatin1String("updateUnreadChatCount");
    if (!chats && type != QLatin1String("updateUnreadMessageCount")) {
        return;
    }
    if (!isMainList(update)) {
        return;
    }
    const qint64 value = TdJson::integer(update, "unread_unmuted_count").value_or(0);
    const TdUnreadCounts old = _unreadByClient.value(clientId, TdUnreadCounts::zero());
    const TdUnreadCounts next = chats ? old.copyWith(value, std::nullopt) : old.copyWith(std::nullopt, value);
    // A first update equal to the zero default still inserts an entry for the client, without
    // announcing a change.
    if (next != old || !_unreadByClient.contains(clientId)) {
        _unreadByClient.insert(clientId, next);
    }
    if (next != old) {
        _unreadCacheChanged.publish();
    }
}

void TdClient::_applyLocalUnreadDelta(const QJsonObject& update)
{
    if (typeOf(update) != QLatin1String("kelmUnreadDelta") || !isMainList(update)) {
        return;
    }
    const qint64 chatDelta = TdJson::integer(update, "chat_delta").value_or(0);
    const qint64 messageDelta = TdJson::integer(update, "message_delta").value_or(0);
    // Deltas apply only to the active client and need a nonzero active id; an all-zero delta does
    // nothing.
    if ((chatDelta == 0 && messageDelta == 0) || _activeClientId == 0) {
        return;
    }
    const TdUnreadCounts old = _unreadByClient.value(_activeClientId, TdUnreadCounts::zero());
    // Each count is clamped at zero, e.g. cached (2, 5) with deltas (-3, +1) gives (0, 6).
    const TdUnreadCounts next(std::max<qint64>(0, old.chatCount() + chatDelta),
                              std::max<qint64>(0, old.messageCount() + messageDelta));
    if (next != old) {
        _unreadByClient.insert(_activeClientId, next);
        _unreadCacheChanged.publish();
    }
}

std::optional<QJsonObject> TdClient::latestChatFoldersUpdate() const
{
    const auto it = _chatFoldersByClient.constFind(_activeClientId);
    if (it == _chatFoldersByClient.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

TdUnreadCounts TdClient::unreadCountsForSlot(int slot) const
{
    const auto client = clientId(slot);
    // An unknown slot, or a client with no cached counts, yields zeros.
    return client ? _unreadByClient.value(*client, TdUnreadCounts::zero()) : TdUnreadCounts::zero();
}

TdUnreadCounts TdClient::unreadCountsForActiveSlot() const
{
    return unreadCountsForSlot(_activeSlot);
}

std::optional<int32_t> TdClient::clientId(int slot) const
{
    // Returns nullopt for a slot with no client id.
    const auto it = _clientBySlot.constFind(slot);
    if (it == _clientBySlot.constEnd()) {
        return std::nullopt;
    }
    return *it;
}
