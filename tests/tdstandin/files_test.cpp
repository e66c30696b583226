/*
 * Downloads fixture files. An asynchronous download reports growing sizes through updateFile until
 * it completes, and a synchronous one answers only once done. A cancelled download stays
 * incomplete. Invalid priorities and file ids are refused with TDLib's messages.
 */
#include "standin_harness.h"

#include <QFileInfo>

namespace {

TEST_F(StandinTest, ADownloadReportsProgressThenCompletion)
{
    const qint32 c = readyClient();
    const QJsonObject started = h->request(c, obj({{"@type", "downloadFile"}, {"file_id", 13}, {"priority", 1}, {"offset", 0},
                                                   {"limit", 0}, {"synchronous", false}}));
    ASSERT_EQ(type(started), "file");
    EXPECT_TRUE(started.value("local").toObject().value("is_downloading_active").toBool());
    std::vector<qint64> sizes;
    QJsonObject last;
    // The loop ends on the first update that marks the download complete, recording each update's
    // downloaded size along the way.
    while (!last.value("local").toObject().value("is_downloading_completed").toBool()) {
        const QJsonObject u = h->waitForUpdate(c, "updateFile");
        ASSERT_FALSE(u.isEmpty());
        last = u.value("file").toObject();
        sizes.push_back(last.value("local").toObject().value("downloaded_size").toInteger());
    }
    // Requires at least three updates, sizes that never shrink, and a non-zero size before the
    // last. The final 20016 bytes must match the size of the file written under the database
    // folder's files directory.
    ASSERT_GE(sizes.size(), 3u);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    EXPECT_GT(sizes[sizes.size() - 2], 0);
    EXPECT_EQ(sizes.back(), 20016);
    const QString path = last.value("local").toObject().value("path").toString();
    EXPECT_TRUE(path.startsWith(h->databaseDir(c) + "/files/")) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), 20016);
    EXPECT_TRUE(h->request(c, obj({{"@type", "getFile"}, {"file_id", 13}})).value("local").toObject().value("is_downloading_completed").toBool());
}

TEST_F(StandinTest, ASynchronousDownloadAnswersWhenComplete)
{
    const qint32 c = readyClient();
    const QJsonObject file = h->request(c, obj({{"@type", "downloadFile"}, {"file_id", 11}, {"priority", 32}, {"synchronous", true}}));
    EXPECT_TRUE(file.value("local").toObject().value("is_downloading_completed").toBool());
}

TEST_F(StandinTest, CancelStopsADownloadAndBadArgumentsFail)
{
    const qint32 c = readyClient();
    // Slowing each download step to 200 ms leaves time to cancel file 12 before it completes.
    h->execute(obj({{"@type", "kelmStandinSetTiming"}, {"download_step_ms", 200}}));
    h->request(c, obj({{"@type", "downloadFile"}, {"file_id", 12}, {"priority", 1}}));
    EXPECT_EQ(type(h->request(c, obj({{"@type", "cancelDownloadFile"}, {"file_id", 12}, {"only_if_pending", false}}))), "ok");
    h->drain(0.5);
    EXPECT_FALSE(h->request(c, obj({{"@type", "getFile"}, {"file_id", 12}})).value("local").toObject().value("is_downloading_completed").toBool());
    // Priority must be from 1 to 32, so 0 fails; the synchronous test uses the top value, 32.
    EXPECT_EQ(h->request(c, obj({{"@type", "downloadFile"}, {"file_id", 12}, {"priority", 0}})).value("message").toString(),
              "Download priority must be between 1 and 32");
    EXPECT_EQ(h->request(c, obj({{"@type", "getFile"}, {"file_id", 99}})).value("message").toString(), "Invalid file identifier");
}

} // namespace
