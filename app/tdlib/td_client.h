#pragma once

#include "tdlib/td_broadcast.h"
#include "tdlib/td_error.h"
#include "tdlib/td_timer_source.h"
#include "tdlib/td_unread_counts.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <deque>
#include <variant>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

class Preferences;
class SecretStore;
class TdBindings;
class TdReceiveWorker;
struct ProxyConfig;

// The single object through which the application talks to TDLib: one TDLib client per account
// slot, requests matched to replies by "@extra", and one stream carrying the active account's
// updates. Lives on the GUI thread; a receive worker does the waiting and decoding.
class TdClient : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::milliseconds;
    static constexpr std::chrono::milliseconds kProxyStepTimeout{8000};
    // How long a wipe waits for a closing client to report "authorizationStateClosed".
    static constexpr std::chrono::milliseconds kCloseWaitTimeout{10000};

    struct Options {
        QString library;                 // empty: TdBindings' default (KELM_TDJSON_LIBRARY or libtdjson.so)
        Preferences* prefs = nullptr;    // empty: Preferences::shared()
        SecretStore* secrets = nullptr;  // empty: SecretStore::shared()
        QString baseDirectory;           // empty: AppPaths::supportDir()
        std::shared_ptr<TdTimerSource> timers; // empty: real QTimers
    };

    explicit TdClient(Options options, QObject* parent = nullptr);
    ~TdClient() override;

    static TdClient& shared();

    // Requests. The reply, or TdError for an "error" reply; no time-out of its own.
    QCoro::Task<QJsonObject> query(QJsonObject request);
    QCoro::Task<QJsonObject> queryTo(QJsonObject request, int32_t clientId);
    // The same with the caller's own time-out: TdTimeoutError when it passes, and the request is
    // forgotten (a late reply is then routed like any reply nobody waits for).
    QCoro::Task<QJsonObject> queryWithTimeout(QJsonObject request, std::chrono::milliseconds timeout);
    QCoro::Task<QJsonObject> queryToWithTimeout(QJsonObject request, int32_t clientId, std::chrono::milliseconds timeout);
    // Sends to the active client without "@extra"; its reply, if any, arrives on the update stream.
    void send(const QJsonObject& request);
    // Synchronous td_execute: the reply object, or nothing when there is none or it is not an object.
    // Throws std::runtime_error when the reply is not valid JSON.
    std::optional<QJsonObject> execute(const QJsonObject& request);

    // The update stream: the active client's updates and the local updates, delivered synchronously.
    TdSubscription subscribe(std::function<void(const QJsonObject&)> listener);
    // Applies a local unread delta, then puts the object on the update stream.
    void emitLocalUpdate(const QJsonObject& update);
    TdSubscription onUnreadCacheChanged(std::function<void()> listener);

    std::optional<QJsonObject> latestChatFoldersUpdate() const;
    TdUnreadCounts unreadCountsForSlot(int slot) const;
    TdUnreadCounts unreadCountsForActiveSlot() const;
    std::optional<int32_t> clientId(int slot) const;
    int activeSlot() const { return _activeSlot; }
    int32_t activeClientId() const { return _activeClientId; }
    std::size_t pendingCount() const { return static_cast<std::size_t>(_pending.size()); }

    // Slots, start and parameters.
    QCoro::Task<void> start();
    QList<int> configuredSlots() const { return _slots; }
    int addSlot();
    void setActive(int slot);
    void removeSlot(int slot);
    int replaceActiveWithFreshLoginSlot();
    // Wipes a closed slot's folder once its client has reported "authorizationStateClosed" (or the
    // bounded wait passed). A slot that is still configured is refused with TdStateError.
    QCoro::Task<void> deleteSlotData(int slot);
    void sendParametersForActiveClient();
    QString databaseDirectory(int slot) const;
    QString sessionFileForSlot(int slot);

    // Proxy.
    QCoro::Task<void> applyProxyConfig(ProxyConfig config);
    QCoro::Task<void> applySavedProxyToActive();

    // The parameters object a client gets (without sending it).
    QJsonObject tdlibParameters(int slot) const;

private:
    struct PendingReply;
    struct ReplyAwaiter;

    QString _nextExtra();
    QCoro::Task<QJsonObject> _request(QJsonObject request, int32_t clientId, std::optional<std::chrono::milliseconds> timeout);
    static void _complete(const std::shared_ptr<PendingReply>& pending, std::optional<QJsonObject> reply, std::exception_ptr error);
    void _sendRaw(int32_t clientId, const QJsonObject& request);
    TdBindings& _uiBindings();

    void _drainReceived();
    void _route(const QJsonObject& object);
    void _ingestUnreadUpdate(int32_t clientId, const QString& type, const QJsonObject& update);
    void _applyLocalUnreadDelta(const QJsonObject& update);
    void _noteClientClosed(int32_t clientId);

    void _sendParameters(int32_t clientId);
    void _applySavedProxyToClientOnce(int32_t clientId);
    QCoro::Task<void> _applySavedProxyInBackground(int32_t clientId);
    QCoro::Task<void> _applyProxyConfigToClient(ProxyConfig config, int32_t clientId);
    QCoro::Task<void> _pingProxy(ProxyConfig config, int32_t clientId);
    void _closeClientForSlot(int slot);
    void _closeAndForgetSlot(int slot);
    int _nextSlot() const;
    bool _slotFolderInUse(int slot) const;
    void _persist();
    QString _resolvedBaseDirectory();
    QList<int> _quarantineMalformedSessionStringSlots(QList<int> slotList);

    Options _options;
    std::shared_ptr<TdBindings> _bindings;
    Preferences* _prefs = nullptr;
    SecretStore* _secrets = nullptr;
    std::shared_ptr<TdTimerSource> _timers;
    bool _started = false;
    bool _shuttingDown = false;
    QHash<QString, std::shared_ptr<PendingReply>> _pending;
    qint64 _extraCounter = 0;
    TdBroadcast<QJsonObject> _updates;
    TdBroadcast<> _unreadCacheChanged;
    QHash<int32_t, QJsonObject> _chatFoldersByClient;
    QHash<int32_t, TdUnreadCounts> _unreadByClient;
    QHash<int, int32_t> _clientBySlot;
    QHash<int32_t, int> _slotByClient;
    QSet<int32_t> _proxyAppliedClients;
    // Clients sent "close" and not yet reported closed, by slot; wipes wait on them.
    QHash<int, int32_t> _closingClientBySlot;
    QHash<int32_t, QList<std::shared_ptr<PendingReply>>> _closeWaiters;
    int32_t _activeClientId = 0;
    int _activeSlot = 0;
    QList<int> _slots{0};
    QString _baseDirectory;
    std::unique_ptr<TdReceiveWorker> _worker;
    std::deque<std::variant<QJsonObject, QByteArray>> _inbox; // handed over, not yet routed
};
