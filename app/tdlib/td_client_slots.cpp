// Start-up and the account slotList of TdClient.
#include "tdlib/td_client.h"

#include "platform/app_paths.h"
#include "platform/kelm_log.h"
#include "platform/preferences.h"
#include "settings/secret_store.h"
#include "tdlib/td_bindings.h"
#include "tdlib/td_client_pending.h"
#include "tdlib/td_receive_worker.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>

namespace {

const QString kSlotsKey = QString::fromUtf8("vorsk.accountSlots");
const QString kActiveKey = QString::fromUtf8("vorsk.activeSlot");
// The first request every new client is sent. In TDLib's JSON interface a client id comes alive
// only with its first request. The reply has no "@extra", so it is routed like any reply nobody
// waits for.
const QByteArray kStartRequest = R"({"@type":"getOption","name":"version"})";

// The stored slot list: entries that are not non-negative decimal integers, and repeats, are
// skipped with a log line, so one bad value never stops every later start.
QList<int> parseSlots(const QStringList& stored)
{
    // For example, stored {"2", " 0", "x", "2", "-1"} gives [2, 0]: " 0" is trimmed, "x" and "-1"
    // are rejected, and the second "2" is a repeat.
    QList<int> slotList;
    for (const QString& entry : stored) {
        bool ok = false;
        const int slot = entry.trimmed().toInt(&ok);
        if (!ok || slot < 0) {
            KelmLog::area(LogArea::Session, QString::fromUtf8("skipping stored account slot that is not a slot number: \"%1\"").arg(entry));
            continue;
        }
        if (slotList.contains(slot)) {
            KelmLog::area(LogArea::Session, QString::fromUtf8("skipping repeated stored account slot %1").arg(slot));
            continue;
        }
        slotList.append(slot);
    }
    return slotList;
}

} // namespace

QString TdClient::_resolvedBaseDirectory()
{
    // Resolved only once; later calls return the cached base even if the options or the support
    // folder would now give another one.
    if (_baseDirectory.isEmpty()) {
        _baseDirectory = _options.baseDirectory.isEmpty() ? AppPaths::supportDir() : _options.baseDirectory;
    }
    return _baseDirectory;
}

QString TdClient::databaseDirectory(int slot) const
{
    // This makes the same choice as _resolvedBaseDirectory but cannot cache it, because the method
    // is const; until resolution, AppPaths::supportDir is asked on every call.
    const QString base = (_baseDirectory.isEmpty() ? (_options.baseDirectory.isEmpty() ? AppPaths::supportDir() : _options.baseDirectory)
                                                   : _baseDirectory)
                         + QString::fromUtf8("/tdlib");
    // Slot 0 uses the tdlib folder itself, and other slots nest inside it, e.g. slot 3 is
    // <base>/tdlib/account-3. This nesting is why slot 0's use check and wipe skip "account-"
    // entries.
    return slot == 0 ? base : base + QString::fromUtf8("/account-") + QString::number(slot);
}

QString TdClient::sessionFileForSlot(int slot)
{
    // The base is resolved first, so the path uses the cached base.
    _resolvedBaseDirectory();
    return databaseDirectory(slot) + QString::fromUtf8("/td.binlog");
}

QList<int> TdClient::_quarantineMalformedSessionStringSlots(QList<int> slotList)
{
    // The binlog check of imported session strings plugs in here; until then every slot is kept.
    return slotList;
}

QCoro::Task<void> TdClient::start()
{
    // A second call returns at once; nothing in start suspends, so the first call has already
    // finished.
    if (_started) {
        co_return;
    }
    _started = true;

    // Sets TDLib's log verbosity synchronously, before any client is created.
    execute(QJsonObject{{"@type", "setLogVerbosityLevel"}, {"new_verbosity_level", 1}});

    if (_prefs == nullptr) {
        _prefs = &Preferences::shared();
    }
    if (_secrets == nullptr) {
        _secrets = &SecretStore::shared();
    }
    _resolvedBaseDirectory();

    // A missing or empty stored list, or one with no valid entry, falls back to slot 0 alone.
    QList<int> slotList = parseSlots(_prefs->getStringList(kSlotsKey).value_or(QStringList()));
    if (slotList.isEmpty()) {
        slotList = {0};
    }
    const QList<int> checked = _quarantineMalformedSessionStringSlots(slotList);
    // Slots are persisted here only when the check dropped some, so a start with unchanged slots
    // writes nothing.
    const bool changed = checked != slotList;
    slotList = checked.isEmpty() ? QList<int>{0} : checked;

    const std::optional<qint64> storedActive = _prefs->getInt(kActiveKey);
    _slots = slotList;
    // A stored active slot that is not configured, e.g. 5 with slots [0, 2], falls back to the
    // first slot, 0.
    _activeSlot = storedActive && slotList.contains(int(*storedActive)) ? int(*storedActive) : slotList.first();
    if (changed) {
        _persist();
    }

    // All ids are created and mapped before any request is sent, so _slotByClient already knows
    // every client when the replies come back.
    for (int slot : std::as_const(_slots)) {
        const int32_t client = _uiBindings().createClientId();
        _clientBySlot.insert(slot, client);
        _slotByClient.insert(client, slot);
    }
    _activeClientId = _clientBySlot.value(_activeSlot);

    for (int slot : std::as_const(_slots)) {
        _uiBindings().send(_clientBySlot.value(slot), kStartRequest);
    }

    // The worker only signals. The queued call moves the draining onto this object's thread, and
    // the worker starts last, so every map above is filled before anything can be routed.
    _worker = std::make_unique<TdReceiveWorker>(_options.library, [this] {
        QMetaObject::invokeMethod(this, &TdClient::_drainReceived, Qt::QueuedConnection);
    });
    _worker->startAndWait();
    co_return;
}

int TdClient::_nextSlot() const
{
    // Counting starts one past the highest configured slot, e.g. slots [0, 1, 4] give 5; lower
    // numbers that were freed are not reused.
    int next = _slots.isEmpty() ? 0 : *std::max_element(_slots.begin(), _slots.end()) + 1;
    // A number whose folder still holds an earlier account (removed but not wiped, or still closing)
    // is passed over, so a new account never opens someone else's database.
    while (_slotFolderInUse(next)) {
        ++next;
    }
    return next;
}

bool TdClient::_slotFolderInUse(int slot) const
{
    // A closing client still owns its folder, even when that folder is empty.
    if (_closingClientBySlot.contains(slot)) {
        return true;
    }
    QDir dir(databaseDirectory(slot));
    if (!dir.exists()) {
        return false;
    }
    // Any entry counts as use. For slot 0, the other slots' "account-" folders inside it are
    // ignored.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(), [slot](const QFileInfo& e) {
        return slot != 0 || !e.fileName().startsWith(QLatin1String("account-"));
    });
}

int TdClient::addSlot()
{
    _resolvedBaseDirectory();
    // The base is resolved first, so _nextSlot checks folders under the right base.
    const int slot = _nextSlot();
    const int32_t client = _uiBindings().createClientId();
    _slots.append(slot);
    _clientBySlot.insert(slot, client);
    _slotByClient.insert(client, slot);
    // The new slot is saved but not made active; only setActive changes _activeSlot.
    _persist();
    _uiBindings().send(client, kStartRequest);
    return slot;
}

void TdClient::setActive(int slot)
{
    // An unknown or closed slot is ignored. Choosing the current slot again still persists and
    // still offers the saved proxy, but publishes no cache change.
    const auto client = clientId(slot);
    if (!client) {
        return;
    }
    const int oldSlot = _activeSlot;
    _activeSlot = slot;
    _activeClientId = *client;
    _persist();
    _applySavedProxyToClientOnce(*client);
    if (oldSlot != slot) {
        _unreadCacheChanged.publish();
    }
}

void TdClient::removeSlot(int slot)
{
    // The active slot cannot be removed this way; replaceActiveWithFreshLoginSlot switches away
    // from it first.
    if (slot == _activeSlot || !_slots.contains(slot)) {
        return;
    }
    _closeAndForgetSlot(slot);
    _persist();
}

int TdClient::replaceActiveWithFreshLoginSlot()
{
    const int old = _activeSlot;
    // The fresh slot becomes active before the old one is closed, so there is an active client at
    // every step.
    const int fresh = addSlot();
    setActive(fresh);
    if (_slots.contains(old)) {
        _closeAndForgetSlot(old);
        _persist();
    }
    return fresh;
}

void TdClient::_closeClientForSlot(int slot)
{
    const auto it = _clientBySlot.find(slot);
    if (it == _clientBySlot.end()) {
        return;
    }
    const int32_t client = *it;
    // The client moves to the closing map before "close" is sent. _nextSlot and deleteSlotData
    // then treat the folder as busy until _noteClientClosed runs.
    _clientBySlot.erase(it);
    _closingClientBySlot.insert(slot, client);
    _uiBindings().send(client, R"({"@type":"close"})");
    _slotByClient.remove(client);
    _chatFoldersByClient.remove(client);
    _proxyAppliedClients.remove(client);
    // Unread subscribers are told only when this client had cached counts.
    if (_unreadByClient.remove(client) > 0) {
        _unreadCacheChanged.publish();
    }
}

void TdClient::_closeAndForgetSlot(int slot)
{
    _closeClientForSlot(slot);
    _slots.removeAll(slot);
}

void TdClient::_noteClientClosed(int32_t clientId)
{
    // Drops every closing entry that holds this id, then resumes any wipes waiting on it with an
    // empty reply, so deleteSlotData goes on to delete.
    for (auto it = _closingClientBySlot.begin(); it != _closingClientBySlot.end();) {
        it = *it == clientId ? _closingClientBySlot.erase(it) : std::next(it);
    }
    const auto waiters = _closeWaiters.take(clientId);
    for (const auto& w : waiters) {
        _complete(w, QJsonObject(), nullptr);
    }
}

void TdClient::_persist()
{
    if (_prefs == nullptr) {
        _prefs = &Preferences::shared();
    }
    QStringList stored;
    for (int slot : std::as_const(_slots)) {
        stored.append(QString::number(slot));
    }
    _prefs->setStringList(kSlotsKey, stored);
    // Both keys are written every time, even when only one of them changed.
    _prefs->setInt(kActiveKey, _activeSlot);
}

QCoro::Task<void> TdClient::deleteSlotData(int slot)
{
    // Only slots whose client has been closed can be wiped; an open slot is refused before
    // anything is touched.
    if (_clientBySlot.contains(slot)) {
        throw TdStateError("account slot is still open");
    }
    if (const auto closing = _closingClientBySlot.constFind(slot); closing != _closingClientBySlot.constEnd()) {
        const int32_t client = *closing;
        // The wait is a PendingReply completed by _noteClientClosed or by this timer after 10
        // seconds. The timer holds only a weak pointer, so it does nothing once the wait has been
        // freed.
        auto wait = std::make_shared<PendingReply>();
        wait->timers = _timers;
        _closeWaiters[client].append(wait);
        std::weak_ptr<PendingReply> weak = wait;
        wait->timer = _timers->schedule(kCloseWaitTimeout, [this, client, weak] {
            if (const auto w = weak.lock()) {
                _closeWaiters[client].removeAll(w);
                KelmLog::area(LogArea::Session, QString::fromUtf8("client %1 did not report closed in time; wiping its slot anyway").arg(client));
                _complete(w, QJsonObject(), nullptr);
            }
        });
        ReplyAwaiter awaiter{std::move(wait)};
        co_await awaiter;
        // Removed here too because after a time-out the client never reported closed, and its
        // entry would otherwise keep the slot number busy in _nextSlot.
        _closingClientBySlot.remove(slot);
        // A wait that ends during shutdown wipes nothing.
        if (_shuttingDown) {
            co_return;
        }
    }
    const QString folder = databaseDirectory(slot);
    QDir dir(folder);
    if (!dir.exists()) {
        co_return;
    }
    // Real directories are removed recursively, while files and symlinks (even links to
    // directories) are removed alone, so a link's target is untouched. A failure counts only if
    // the entry still exists afterwards.
    auto removeEntry = [](const QFileInfo& entry) {
        const bool ok = entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                             : QFile::remove(entry.absoluteFilePath());
        if (!ok && QFileInfo::exists(entry.absoluteFilePath())) {
            throw std::runtime_error("could not delete " + entry.absoluteFilePath().toStdString());
        }
    };
    // Any slot other than 0 has its whole folder removed.
    if (slot != 0) {
        if (!dir.removeRecursively() && dir.exists()) {
            throw std::runtime_error("could not delete " + folder.toStdString());
        }
        co_return;
    }
    // Slot 0's folder also holds the other slots' "account-" folders, so only its own entries are
    // removed.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1String("account-"))) {
            continue;
        }
        removeEntry(entry);
    }
}
