#include "standin_harness.h"

#include <QDir>

namespace {

TEST_F(StandinTest, ExportsA271ByteSessionStringAndImportsItIntoANewFolder)
{
    const qint32 c = readyClient();
    // The binding must expose these entry points or the rest of the test cannot run.
    ASSERT_TRUE(h->td->hasExport() && h->td->hasImport() && h->td->hasLastError());
    const QString binlog = QDir(h->databaseDir(c)).filePath("td.binlog");
    // Arguments are the binlog path, the value expected big-endian at offset 1, and the user id
    // expected at offset 262.
    const QByteArray session = h->td->exportSessionString(binlog, 52094318, 1001);
    const QByteArray raw = QByteArray::fromBase64(session, QByteArray::Base64UrlEncoding);
    ASSERT_EQ(raw.size(), 271);
    EXPECT_EQ(quint8(raw[0]), 2); // dc
    EXPECT_EQ(raw.mid(1, 4), QByteArray::fromHex("031AE56E")); // 52094318 big-endian
    EXPECT_EQ(raw.mid(262, 8), QByteArray::fromHex("00000000000003E9")); // 1001
    // URL-safe alphabet without padding, so none of '+', '/' or '=' appears.
    EXPECT_FALSE(session.contains('+') || session.contains('/') || session.contains('='));

    // A user id other than the signed-in 1001 must throw, as must importing text that is not a
    // session.
    EXPECT_THROW(h->td->exportSessionString(binlog, 1, 1002), TdStateError);
    EXPECT_THROW(h->td->importSessionString("not-a-session", QDir(h->databaseDir(c)).filePath("x.binlog")), TdStateError);

    const qint32 restored = h->createClient();
    // The import happens before the client's first request, so its folder already holds td.binlog
    // when parameters arrive.
    h->td->importSessionString(session, QDir(h->databaseDir(restored)).filePath("td.binlog"));
    h->request(restored, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->request(restored, parametersRequest(h->databaseDir(restored)));
    EXPECT_EQ(type(h->request(restored, obj({{"@type", "getAuthorizationState"}}))), "authorizationStateReady");
    EXPECT_EQ(h->request(restored, obj({{"@type", "getMe"}})).value("id").toInteger(), 1001);
}

TEST_F(StandinTest, ASessionWithAnotherKeyIsNotSignedIn)
{
    const qint32 c = readyClient();
    QByteArray raw = QByteArray::fromBase64(
        h->td->exportSessionString(QDir(h->databaseDir(c)).filePath("td.binlog"), 1, 1001), QByteArray::Base64UrlEncoding);
    // XOR with 0x55 changes byte 10, which lies between the first five bytes and the user id,
    // keeping the length at 271.
    raw[10] = char(raw[10] ^ 0x55);
    const qint32 other = h->createClient();
    h->td->importSessionString(raw.toBase64(QByteArray::Base64UrlEncoding), QDir(h->databaseDir(other)).filePath("td.binlog"));
    h->request(other, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->request(other, parametersRequest(h->databaseDir(other)));
    EXPECT_EQ(type(h->request(other, obj({{"@type", "getAuthorizationState"}}))), "authorizationStateWaitPhoneNumber");
}

TEST_F(StandinTest, RevokedSessionsLogOutLiveClientsAndSavedStringsStopWorking)
{
    const qint32 c = readyClient();
    const QByteArray session = h->td->exportSessionString(QDir(h->databaseDir(c)).filePath("td.binlog"), 1, 1001);
    // Discards objects already pending so the waits below see only what the revoke produces.
    h->drain(0.05);
    EXPECT_EQ(type(h->execute(obj({{"@type", "kelmStandinRevokeSessions"}, {"phone_number", "+15550001001"}}))), "ok");
    // The client is expected to pass through logging out and then reach closed, in that order.
    EXPECT_EQ(h->waitForAuthState(c, "authorizationStateLoggingOut"), "authorizationStateLoggingOut");
    EXPECT_EQ(h->waitForAuthState(c, "authorizationStateClosed"), "authorizationStateClosed");

    const qint32 restored = h->createClient();
    h->td->importSessionString(session, QDir(h->databaseDir(restored)).filePath("td.binlog"));
    h->request(restored, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->request(restored, parametersRequest(h->databaseDir(restored)));
    // The string exported before the revoke no longer signs a new client in.
    EXPECT_EQ(type(h->request(restored, obj({{"@type", "getAuthorizationState"}}))), "authorizationStateWaitPhoneNumber");
}

} // namespace
