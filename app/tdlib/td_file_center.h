#pragma once

#include "tdlib/td_broadcast.h"
#include "tdlib/td_file_progress.h"
#include "tdlib/td_timer_source.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TdClient;

// The one place that has TDLib download files: joins concurrent requests for a file, remembers
// finished paths, and reports progress per file. Entries are kept per account slot ("slot:fileId"),
// and a request stays filed under the slot it was made for. GUI thread only.
class TdFileCenter : public QObject
{
    Q_OBJECT

public:
    // How long one `path` call waits for its file.
    static constexpr std::chrono::milliseconds kPathLimit{180'000};
    // How long a "getFile" for a progress stream may take before it is given up.
    static constexpr std::chrono::milliseconds kFileQueryTimeout{30'000};

    TdFileCenter(TdClient& client, std::shared_ptr<TdTimerSource> timers, QObject* parent = nullptr);
    ~TdFileCenter() override;

    static TdFileCenter& shared();

    // The local path of the completely downloaded file, or none when the download stops, is
    // cancelled or takes longer than kPathLimit; none at once for an id below 1.
    QCoro::Task<std::optional<QString>> path(qint64 fileId);
    // The known path of a completely downloaded file of the active slot that is still on disk.
    std::optional<QString> cachedPath(qint64 fileId);
    // Progress reports of the file, delivered in a later turn of the event loop; the first one comes
    // from a fresh "getFile". `onDone` runs once when the stream ends because the file completed.
    // Cancelling the subscription leaves the stream; the last one to leave closes it.
    TdSubscription progress(qint64 fileId, std::function<void(const TdFileProgress&)> onProgress,
                            std::function<void()> onDone = {});
    // Stops the download; pending `path` calls give none, listeners get one empty inactive report.
    void cancelDownload(qint64 fileId);

    static QString fileKey(int slot, qint64 fileId);

private:
    struct Waiter;
    struct WaiterAwaiter;
    struct Listener;
    struct ProgressStream;

    void _start();
    void _ingest(int slot, const QJsonObject& file);
    void _completeWaiters(const QString& key, const std::optional<QString>& path);
    void _finish(const std::shared_ptr<Waiter>& waiter, std::optional<QString> path);
    void _timeOut(const QString& key, const std::shared_ptr<Waiter>& waiter);
    void _publish(const std::shared_ptr<ProgressStream>& stream, const TdFileProgress& progress);
    void _close(const QString& key);
    void _leave(const QString& key, const std::shared_ptr<ProgressStream>& stream, const std::shared_ptr<Listener>& listener);
    std::optional<QString> _existingPath(const QString& key);
    QCoro::Task<void> _download(int slot, qint64 fileId);
    QCoro::Task<void> _fetch(int slot, qint64 fileId);

    TdClient& _client;
    std::shared_ptr<TdTimerSource> _timers;
    QHash<QString, QString> _paths;
    QHash<QString, QList<std::shared_ptr<Waiter>>> _waiters;
    QHash<QString, std::shared_ptr<ProgressStream>> _progressStreams;
    QSet<QString> _activeKeys;
    bool _started = false;
    TdSubscription _updates;
};
