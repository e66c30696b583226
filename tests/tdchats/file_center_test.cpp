/*
 * Drives TdFileCenter through the client fixture of StandinClientTest, whose server is steered
 * with control messages for download timing, unanswered functions and pushed updates. The center
 * hands out local paths through path(): callers of the same file share one downloadFile request,
 * and finished paths are cached per account slot. Subscribers get progress reports through
 * progress(). The tests follow these calls through caching, progress delivery, cancelling,
 * per-caller time limits on the test clock, updates that end or undo a download, and replies that
 * arrive after the active account has changed.
 */
#include "standin_client.h"

#include "tdlib/td_file_center.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QFileInfo>

namespace {

// The result of one path() call as the test sees it: finished turns true once the awaited task has
// produced path.
struct PathCall {
    bool finished = false;
    std::optional<QString> path;
};

// Awaits the center's task and stores its result; the shared pointer keeps that result alive for
// both this coroutine and the test.
QCoro::Task<void> awaitPath(QCoro::Task<std::optional<QString>> task, std::shared_ptr<PathCall> out)
{
    out->path = co_await task;
    out->finished = true;
}

// Starts awaitPath and drops its task handle, so the test polls the returned state instead of
// awaiting it. When the center can answer at once, finished is already true on return.
std::shared_ptr<PathCall> track(QCoro::Task<std::optional<QString>> task)
{
    auto out = std::make_shared<PathCall>();
    awaitPath(std::move(task), out);
    return out;
}

// Everything one progress listener received.
struct ProgressLog {
    // Every progress report in arrival order; done counts calls of the completion callback.
    QList<TdFileProgress> reports;
    int done = 0;
    TdSubscription subscription;

    void listen(TdFileCenter& center, qint64 fileId)
    {
        // Both callbacks capture this, so the log must not move while the subscription lives. The
        // subscription is a member and goes away together with the log.
        subscription = center.progress(
            fileId, [this](const TdFileProgress& p) { reports.append(p); }, [this] { ++done; });
    }
    // Counts the reports equal to p; the cancel test uses it with a default-constructed report.
    qsizetype count(const TdFileProgress& p) const { return reports.count(p); }
};

// Builds a TDLib file object for pushed updates. downloaded fills both downloaded_size and
// downloaded_prefix_size, and can_be_deleted follows completed.
QJsonObject fileObject(qint64 id, qint64 size, bool active, bool completed, qint64 downloaded, const QString& path = {})
{
    return QJsonObject{
        {"@type", "file"},
        {"id", id},
        {"size", size},
        {"expected_size", size},
        {"local", QJsonObject{{"@type", "localFile"},
                              {"path", path},
                              {"can_be_downloaded", true},
                              {"can_be_deleted", completed},
                              {"is_downloading_active", active},
                              {"is_downloading_completed", completed},
                              {"download_offset", 0},
                              {"downloaded_prefix_size", downloaded},
                              {"downloaded_size", downloaded}}},
        {"remote", QJsonObject{{"@type", "remoteFile"},
                               {"id", QStringLiteral("r%1").arg(id)},
                               {"unique_id", QStringLiteral("u%1").arg(id)},
                               {"is_uploading_active", false},
                               {"is_uploading_completed", true},
                               {"uploaded_size", size}}}};
}

} // namespace

class TdFileCenterTest : public StandinClientTest
{
protected:
    void SetUp() override
    {
        StandinClientTest::SetUp();
        // Every test starts with downloads of four 20 ms steps on the test server; tests that need
        // slower or faster downloads send the same control message again.
        control({{"@type", "kelmStandinSetTiming"}, {"download_step_ms", 20}, {"download_steps", 4}});
        // The center gets the client and the test clock, so per-caller time limits move only when
        // a test advances _clock.
        _center = std::make_unique<TdFileCenter>(*_client, _clock);
    }
    void TearDown() override
    {
        // The center is destroyed before the base fixture tears down the client it refers to.
        _center.reset();
        StandinClientTest::TearDown();
    }
    // Puts an "updateFile" on the active client's update stream, as TDLib would send it.
    void pushFileUpdate(const QJsonObject& file)
    {
        bool seen = false;
        // The probe subscribes before the update is pushed, so it cannot miss it, and the helper
        // waits until an identical file has passed through the client; tests then check the center
        // right after the helper returns.
        TdSubscription probe = _client->subscribe([&](const QJsonObject& o) {
            seen = seen || (o.value("@type") == QLatin1String("updateFile") && o.value("file").toObject() == file);
        });
        control({{"@type", "kelmStandinPushUpdate"},
                 {"client_id", _client->activeClientId()},
                 {"update", QJsonObject{{"@type", "updateFile"}, {"file", file}}}});
        ASSERT_TRUE(waitFor([&] { return seen; }));
    }

    std::unique_ptr<TdFileCenter> _center;
};

TEST_F(TdFileCenterTest, TwoCallersOfOneFileShareOneDownload)
{
    // Both calls are made before any reply, so the second one must join the first download rather
    // than send its own.
    auto first = track(_center->path(42));
    auto second = track(_center->path(42));
    ASSERT_TRUE(waitFor([&] { return first->finished && second->finished; }));
    ASSERT_TRUE(first->path);
    EXPECT_EQ(first->path, second->path);
    EXPECT_TRUE(QFileInfo::exists(*first->path));

    // The single request asks for the whole file: offset 0 and limit 0, priority 16, not
    // synchronous.
    const auto requests = requestsOf(0, QStringLiteral("downloadFile"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("file_id").toInteger(), 42);
    EXPECT_EQ(requests[0].value("priority").toInteger(), 16);
    EXPECT_EQ(requests[0].value("offset").toInteger(), 0);
    EXPECT_EQ(requests[0].value("limit").toInteger(), 0);
    EXPECT_EQ(requests[0].value("synchronous"), QJsonValue(false));

    // Known now: answered at once, without asking TDLib again.
    auto third = track(_center->path(42));
    EXPECT_TRUE(third->finished);
    EXPECT_EQ(third->path, first->path);
    EXPECT_EQ(_center->cachedPath(42), first->path);
    EXPECT_EQ(requestsOf(0, QStringLiteral("downloadFile")).size(), 1);
}

TEST_F(TdFileCenterTest, FileAlreadyCompleteIsTakenFromTheReply)
{
    // Nothing is cached before a call, and file id 0 is answered at once with no path and no
    // request.
    EXPECT_EQ(_center->cachedPath(43), std::nullopt);
    EXPECT_EQ(_center->cachedPath(0), std::nullopt);
    auto none = track(_center->path(0));
    EXPECT_TRUE(none->finished);
    EXPECT_EQ(none->path, std::nullopt);
    // File 43 comes back complete in the downloadFile reply itself, so the path is taken from that
    // reply and no getFile follows.
    auto call = track(_center->path(43));
    ASSERT_TRUE(waitFor([&] { return call->finished; }));
    ASSERT_TRUE(call->path);
    EXPECT_TRUE(call->path->endsWith(QLatin1String("ready.bin")));
    EXPECT_EQ(_center->cachedPath(43), call->path);
    EXPECT_TRUE(requestsOf(0, QStringLiteral("getFile")).isEmpty());
    EXPECT_EQ(requestsOf(0, QStringLiteral("downloadFile")).size(), 1);
}

TEST_F(TdFileCenterTest, ProgressReachesEverySubscriberAndEndsWithTheFile)
{
    ProgressLog a;
    ProgressLog b;
    // Listeners are registered before the download starts, and each one first gets the file as a
    // getFile for it found it.
    a.listen(*_center, 42);
    b.listen(*_center, 42);
    EXPECT_TRUE(a.reports.isEmpty()); // delivered later, never from inside the call
    auto call = track(_center->path(42));
    // pumpFor afterwards gives late reports time to arrive, so the checks below also see anything
    // sent after completion.
    ASSERT_TRUE(waitFor([&] { return a.done == 1 && b.done == 1 && call->finished; }));
    pumpFor(100);

    for (const ProgressLog* log : {&a, &b}) {
        // At least three reports: the initial one, one partial step and the completed file.
        ASSERT_GE(log->reports.size(), 3);
        // The first report is the file as "getFile" found it: nothing downloaded, no fraction yet.
        const TdFileProgress& first = log->reports.first();
        EXPECT_FALSE(first.isCompleted);
        EXPECT_EQ(first.totalSize, 4000);
        EXPECT_EQ(first.downloadedSize, 0);
        EXPECT_EQ(first.fraction(), std::nullopt);
        EXPECT_TRUE(std::any_of(log->reports.begin(), log->reports.end(), [](const TdFileProgress& p) {
            return p.isActive && p.fraction() && *p.fraction() > 0.0 && *p.fraction() < 1.0;
        }));
        const TdFileProgress& last = log->reports.last();
        EXPECT_TRUE(last.isCompleted);
        EXPECT_EQ(last.fraction(), 1.0);
        EXPECT_EQ(last.downloadedPrefixSize, 4000);
        EXPECT_EQ(log->done, 1);
        // downloadedSize never goes backwards between two consecutive reports.
        for (qsizetype i = 1; i < log->reports.size(); ++i) {
            EXPECT_GE(log->reports[i].downloadedSize, log->reports[i - 1].downloadedSize);
        }
    }
}

TEST_F(TdFileCenterTest, ListenerThatLeavesHearsNothingMore)
{
    // Slower 200 ms steps leave room to cancel the subscription between two reports.
    control({{"@type", "kelmStandinSetTiming"}, {"download_step_ms", 200}, {"download_steps", 3}});
    ProgressLog stays;
    ProgressLog leaves;
    stays.listen(*_center, 42);
    leaves.listen(*_center, 42);
    auto call = track(_center->path(42));
    ASSERT_TRUE(waitFor([&] { return !leaves.reports.isEmpty(); }));
    leaves.subscription.cancel();
    const qsizetype heard = leaves.reports.size();
    ASSERT_TRUE(waitFor([&] { return stays.done == 1; }));
    // After the cancel the leaving log neither grows nor hears completion, while the staying log
    // keeps receiving.
    EXPECT_EQ(leaves.reports.size(), heard);
    EXPECT_EQ(leaves.done, 0);
    EXPECT_GT(stays.reports.size(), heard);
}

TEST_F(TdFileCenterTest, CancelEndsTheCallsAndReportsOnce)
{
    // Steps of a minute keep the download running for the rest of the test, so the cancel hits an
    // active download.
    control({{"@type", "kelmStandinSetTiming"}, {"download_step_ms", 60000}, {"download_steps", 4}});
    ProgressLog log;
    log.listen(*_center, 44);
    auto call = track(_center->path(44));
    ASSERT_TRUE(waitFor([&] { return !log.reports.isEmpty() && log.reports.last().isActive; }));

    // cancelDownload ends the waiting call synchronously, with no path.
    _center->cancelDownload(44);
    EXPECT_TRUE(call->finished);
    EXPECT_EQ(call->path, std::nullopt);
    pumpFor(200);

    // Listeners learn of the cancel through exactly one default TdFileProgress, which has no
    // fraction, and their completion callback is never called.
    const TdFileProgress cancelled{};
    EXPECT_EQ(log.count(cancelled), 1);
    EXPECT_EQ(cancelled.fraction(), std::nullopt);
    const auto requests = requestsOf(0, QStringLiteral("cancelDownloadFile"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("file_id").toInteger(), 44);
    EXPECT_EQ(requests[0].value("only_if_pending"), QJsonValue(false));
    EXPECT_EQ(log.done, 0);

    // A stopped file can be asked for again, and this time it arrives.
    control({{"@type", "kelmStandinSetTiming"}, {"download_step_ms", 20}, {"download_steps", 2}});
    // The cancelled entry is gone, so this call sends a second downloadFile.
    auto again = track(_center->path(44));
    ASSERT_TRUE(waitFor([&] { return again->finished; }));
    EXPECT_TRUE(again->path);
    EXPECT_EQ(requestsOf(0, QStringLiteral("downloadFile")).size(), 2);
    _center->cancelDownload(0); // nothing to stop
    EXPECT_EQ(requestsOf(0, QStringLiteral("cancelDownloadFile")).size(), 1);
}

TEST_F(TdFileCenterTest, EachCallerHasItsOwnLimitOnTheClock)
{
    // downloadFile is never answered, so the calls can end only by their time limit.
    control({{"@type", "kelmStandinNeverAnswer"}, {"function", "downloadFile"}});
    auto early = track(_center->path(42));
    pumpFor(50);
    _clock->advance(std::chrono::seconds(100));
    auto late = track(_center->path(42));
    // The late call joins the pending request instead of sending another one.
    EXPECT_EQ(requestsOf(0, QStringLiteral("downloadFile")).size(), 1);

    // Traced: the early call started at 0 and ends at 180 s, not at 179 s; the late call started
    // at 100 and ends at 280 s. So each caller gets 180 s from its own start, and the shared
    // request does not end when the first caller gives up.
    _clock->advance(std::chrono::seconds(79));
    EXPECT_FALSE(early->finished);
    _clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(early->finished);
    EXPECT_EQ(early->path, std::nullopt);
    EXPECT_FALSE(late->finished);

    _clock->advance(std::chrono::seconds(99));
    EXPECT_FALSE(late->finished);
    _clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(late->finished);
    EXPECT_EQ(late->path, std::nullopt);

    // Timed-out calls leave nothing behind: the next call starts over and gets the file.
    auto fresh = track(_center->path(42));
    ASSERT_TRUE(waitFor([&] { return fresh->finished; }));
    EXPECT_TRUE(fresh->path);
    EXPECT_EQ(requestsOf(0, QStringLiteral("downloadFile")).size(), 2);
}

TEST_F(TdFileCenterTest, StopSeenOnlyAfterActivityEndsTheWaiters)
{
    // With downloadFile unanswered, only pushed updates can move the call.
    control({{"@type", "kelmStandinNeverAnswer"}, {"function", "downloadFile"}});
    auto call = track(_center->path(42));
    pushFileUpdate(fileObject(42, 4000, false, false, 0));
    pumpFor(50);
    EXPECT_FALSE(call->finished); // never seen active: it may still start

    // Once the file has been seen active, a later update that is inactive and incomplete means the
    // download stopped, and the waiter ends with no path.
    pushFileUpdate(fileObject(42, 4000, true, false, 1000));
    EXPECT_FALSE(call->finished);
    pushFileUpdate(fileObject(42, 4000, false, false, 1000));
    EXPECT_TRUE(call->finished);
    EXPECT_EQ(call->path, std::nullopt);
}

TEST_F(TdFileCenterTest, FileNoLongerDownloadedDropsItsCachedPath)
{
    auto call = track(_center->path(43));
    ASSERT_TRUE(waitFor([&] { return call->finished; }));
    ASSERT_TRUE(_center->cachedPath(43));

    // TDLib tells that the file is gone (deleted, or cleaned up by its storage optimizer).
    pushFileUpdate(fileObject(43, 2048, false, false, 0));
    // An incomplete update for a cached file removes its cache entry at once.
    EXPECT_EQ(_center->cachedPath(43), std::nullopt);

    auto again = track(_center->path(43));
    ASSERT_TRUE(waitFor([&] { return again->finished; }));
    ASSERT_TRUE(again->path);
    EXPECT_EQ(requestsOf(0, QStringLiteral("downloadFile")).size(), 2);

}

TEST_F(TdFileCenterTest, FileGoneFromDiskIsNotHandedOut)
{
    auto call = track(_center->path(42));
    ASSERT_TRUE(waitFor([&] { return call->finished; }));
    ASSERT_TRUE(call->path);
    ASSERT_TRUE(QFile::remove(*call->path)); // the downloaded copy in the account's file store
    // Once the file is gone from disk, cachedPath no longer reports it.
    EXPECT_EQ(_center->cachedPath(42), std::nullopt);

    // Asked for again, TDLib is asked again (it checks its file store) instead of the stale entry.
    auto again = track(_center->path(42));
    ASSERT_TRUE(waitFor([&] { return again->finished; }));
    EXPECT_TRUE(again->path);
    EXPECT_EQ(requestsOf(0, QStringLiteral("downloadFile")).size(), 2);
}

TEST_F(TdFileCenterTest, ReplyIsFiledUnderTheSlotItWasMadeFor)
{
    // Adds a second signed-in account slot; slot 0 stays active until the call is made.
    const int other = addSignedInSlot(QStringLiteral("+15550002002"), QStringLiteral("22222"));
    ASSERT_EQ(_client->activeSlot(), 0);

    auto call = track(_center->path(43));
    _client->setActive(other); // the user switches accounts before the reply is in
    ASSERT_TRUE(waitFor([&] { return call->finished; }));
    ASSERT_TRUE(call->path);
    // The reply is cached under slot 0, where the request went, so the other slot sees nothing
    // until slot 0 is active again.
    EXPECT_EQ(_center->cachedPath(43), std::nullopt) << "the other account must not see this account's file";
    EXPECT_TRUE(requestsOf(other, QStringLiteral("downloadFile")).isEmpty());

    _client->setActive(0);
    EXPECT_EQ(_center->cachedPath(43), call->path);
}

TEST_F(TdFileCenterTest, ProgressFetchGoesToTheSlotItWasAskedFor)
{
    const int other = addSignedInSlot(QStringLiteral("+15550002002"), QStringLiteral("22222"));
    ProgressLog log;
    log.listen(*_center, 42);
    // The switch comes after listen but before the event loop runs, and the getFile still goes to
    // slot 0.
    _client->setActive(other);
    pumpFor(100);
    EXPECT_EQ(requestsOf(0, QStringLiteral("getFile")).size(), 1);
    EXPECT_TRUE(requestsOf(other, QStringLiteral("getFile")).isEmpty());
    ASSERT_EQ(log.reports.size(), 1);
    EXPECT_EQ(log.reports[0].totalSize, 4000);
}

TEST(TdFileCenterKey, SlotAndFileInDecimal)
{
    // Keys join slot and file id in decimal; 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so a correct key shows that nothing was rounded.
    EXPECT_EQ(TdFileCenter::fileKey(1, 42), QStringLiteral("1:42"));
    EXPECT_EQ(TdFileCenter::fileKey(0, 9007199254740993LL), QStringLiteral("0:9007199254740993"));
}
