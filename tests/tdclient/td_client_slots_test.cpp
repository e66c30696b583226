/*
 * Tests how TdClient manages account slots: the slot list and active slot are read from
 * preferences, each configured slot gets its own client, and changes made through the client are
 * written back. Slot 0 keeps its TDLib data directly in the tdlib folder and any other slot N
 * keeps it in tdlib/account-N; deleting a slot's data waits for its client to report closing or
 * for a bounded timeout. The last tests check the setTdlibParameters request that routing a
 * parameters request produces, including which API credentials it carries.
 */
#include "td_client_fixture.h"

#include "build_settings.h"
#include "settings/api_credentials_config.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>

namespace {

using Json = QJsonObject;

Json authState(int32_t client, const char* state)
{
    // The object a client sends when its authorization state changes, tagged with that client's
    // id.
    return Json{{"@type", "updateAuthorizationState"}, {"authorization_state", Json{{"@type", state}}}, {"@client_id", client}};
}

void touch(const QString& path)
{
    // Creates the parent folders first; a failed ASSERT here returns only from touch, not from the
    // test.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class TdClientSlotsTest : public TdClientFixture
{
};

TEST_F(TdClientSlotsTest, StartWithoutPreferencesMakesSlotZeroAndWritesNothing)
{
    TdClient& c = started();
    EXPECT_EQ(c.configuredSlots(), QList<int>{0});
    EXPECT_EQ(c.activeSlot(), 0);
    EXPECT_NE(c.activeClientId(), 0);
    // Falling back to slot 0 writes nothing into preferences.
    EXPECT_FALSE(_prefs->contains("vorsk.accountSlots"));
    EXPECT_FALSE(_prefs->contains("vorsk.activeSlot"));
    // Log verbosity through execute, then the first request that starts the client.
    const auto sent = _td.sent();
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent[0].request, (Json{{"@type", "setLogVerbosityLevel"}, {"new_verbosity_level", 1}}));
    EXPECT_EQ(sent[1].request, (Json{{"@type", "getOption"}, {"name", "version"}}));
    EXPECT_EQ(sent[1].client, c.activeClientId());
}

TEST_F(TdClientSlotsTest, StoredSlotsAndActiveSlot)
{
    struct Row {
        const char* name;
        QStringList stored;
        std::optional<qint64> active;
        QList<int> slotList;
        int expectedActive;
    };
    const std::vector<Row> rows = {
        {"unknown active slot falls back to the first", {"0", "2"}, 5, {0, 2}, 0},
        {"stored active slot", {"0", "2"}, 2, {0, 2}, 2},
        {"entries that are not numbers are skipped", {"x", "3", "-1", " 4 ", "3"}, std::nullopt, {3, 4}, 3},
        {"nothing usable becomes slot 0", {"abc"}, std::nullopt, {0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting again makes the new client read the preferences written for this row.
        _client.reset();
        _prefs->setStringList("vorsk.accountSlots", row.stored);
        if (row.active) {
            _prefs->setInt("vorsk.activeSlot", *row.active);
        } else {
            _prefs->remove("vorsk.activeSlot");
        }
        TdClient& c = started();
        EXPECT_EQ(c.configuredSlots(), row.slotList);
        EXPECT_EQ(c.activeSlot(), row.expectedActive);
        EXPECT_EQ(c.activeClientId(), *c.clientId(row.expectedActive));
        // getInt's optional is compared with the row's value, so a missing stored slot must stay
        // missing.
        EXPECT_EQ(_prefs->getInt("vorsk.activeSlot"), row.active); // not written back by start
    }
}

TEST_F(TdClientSlotsTest, AddActivateRemoveAndReplaceArePersisted)
{
    _prefs->setStringList("vorsk.accountSlots", {"0", "2"});
    TdClient& c = started();
    // The new slot's number is 3, one past the highest configured slot; adding does not change the
    // active slot.
    EXPECT_EQ(c.addSlot(), 3);
    EXPECT_EQ(_prefs->getStringList("vorsk.accountSlots"), QStringList({"0", "2", "3"}));
    EXPECT_EQ(c.activeSlot(), 0);
    // The new slot's client is started at once by this first request.
    EXPECT_EQ(_td.sent().last().request, (Json{{"@type", "getOption"}, {"name", "version"}}));
    EXPECT_EQ(_td.sent().last().client, *c.clientId(3));

    int changes = 0;
    auto watch = c.onUnreadCacheChanged([&] { ++changes; });
    // Activating a slot stores it and fires the unread-cache watcher once; activating it again, or
    // a slot that is not configured, changes nothing.
    c.setActive(3);
    EXPECT_EQ(_prefs->getInt("vorsk.activeSlot"), 3);
    EXPECT_EQ(changes, 1);
    c.setActive(3);
    EXPECT_EQ(changes, 1);
    c.setActive(9); // not configured
    EXPECT_EQ(c.activeSlot(), 3);

    c.removeSlot(3); // the active slot stays
    EXPECT_EQ(c.configuredSlots(), QList<int>({0, 2, 3}));
    const int32_t closed = *c.clientId(2);
    // Removing a slot that is not active closes its client, drops its client id and rewrites the
    // stored list.
    c.removeSlot(2);
    EXPECT_EQ(c.configuredSlots(), QList<int>({0, 3}));
    EXPECT_EQ(_prefs->getStringList("vorsk.accountSlots"), QStringList({"0", "3"}));
    EXPECT_EQ(_td.sentOfType("close").last().client, closed);
    EXPECT_FALSE(c.clientId(2).has_value());

    const int32_t oldActive = c.activeClientId();
    // 4 is above every slot number used so far; the old active slot 3 is closed and replaced in
    // both the list and the stored active slot.
    const int fresh = c.replaceActiveWithFreshLoginSlot();
    EXPECT_EQ(fresh, 4);
    EXPECT_EQ(c.activeSlot(), 4);
    EXPECT_EQ(c.configuredSlots(), QList<int>({0, 4}));
    EXPECT_EQ(_prefs->getStringList("vorsk.accountSlots"), QStringList({"0", "4"}));
    EXPECT_EQ(_prefs->getInt("vorsk.activeSlot"), 4);
    EXPECT_EQ(_td.sentOfType("close").last().client, oldActive);
}

TEST_F(TdClientSlotsTest, ANewSlotNeverOpensAnOldAccountsFolder)
{
    _prefs->setStringList("vorsk.accountSlots", {"0", "1"});
    // Slots 0 and 1 are configured, but a folder for slot 2 already exists on disk.
    touch(dir("tdlib/account-2/td.binlog")); // left by a removed, unwiped account
    TdClient& c = started();
    // Number 2 is skipped because its folder exists, so the new slot is 3.
    EXPECT_EQ(c.addSlot(), 3);
    c.removeSlot(3); // closing: its number is not handed out again while its client may hold files
    EXPECT_EQ(c.addSlot(), 4);
}

TEST_F(TdClientSlotsTest, WipeWaitsForTheClientToReportClosed)
{
    _prefs->setStringList("vorsk.accountSlots", {"0", "1"});
    TdClient& c = started();
    const int32_t second = *c.clientId(1);
    touch(dir("tdlib/account-1/td.binlog"));
    auto open = track(c.deleteSlotData(1));
    // Data of a slot that is still configured is refused at once.
    EXPECT_EQ(open->errorKind, "TdStateError"); // still configured

    c.removeSlot(1);
    auto wipe = track(c.deleteSlotData(1));
    settle();
    EXPECT_FALSE(wipe->finished);
    EXPECT_TRUE(QFile::exists(dir("tdlib/account-1/td.binlog")));
    // Closing is not enough; the wipe waits for the closed state.
    deliver(authState(second, "authorizationStateClosing"));
    EXPECT_FALSE(wipe->finished);
    deliver(authState(second, "authorizationStateClosed")); // routed to TdClient although inactive
    ASSERT_TRUE(waitFor([&] { return wipe->finished; }));
    EXPECT_TRUE(wipe->errorKind.empty()) << wipe->errorText;
    EXPECT_FALSE(QDir(dir("tdlib/account-1")).exists());
}

TEST_F(TdClientSlotsTest, WipeGoesAheadAfterTheBoundedWait)
{
    _prefs->setStringList("vorsk.accountSlots", {"0", "1"});
    TdClient& c = started();
    touch(dir("tdlib/account-1/files/a.jpg"));
    c.removeSlot(1);
    auto wipe = track(c.deleteSlotData(1));
    // One millisecond short of the bound the wipe still waits; at the bound it deletes the folder
    // even though no closed state ever came.
    _timers->advance(TdClient::kCloseWaitTimeout - std::chrono::milliseconds(1));
    EXPECT_FALSE(wipe->finished);
    _timers->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(wipe->finished);
    EXPECT_FALSE(QDir(dir("tdlib/account-1")).exists());
}

TEST_F(TdClientSlotsTest, WipingSlotZeroKeepsTheOtherSlots)
{
    touch(dir("tdlib/td.binlog"));
    touch(dir("tdlib/files/photo.jpg"));
    touch(dir("tdlib/db.sqlite"));
    touch(dir("tdlib/account-1/td.binlog"));
    touch(dir("tdlib/account-2/td.binlog"));
    TdClient& c = client(); // slot 0 was never started in this run, so nothing holds it
    auto wipe = track(c.deleteSlotData(0));
    ASSERT_TRUE(wipe->finished);
    EXPECT_TRUE(wipe->errorKind.empty()) << wipe->errorText;
    // Slot 0's files sit directly in tdlib, next to the other slots' folders, which must survive;
    // the wipe finishes within the call because nothing has to close.
    EXPECT_EQ(QDir(dir("tdlib")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"account-1", "account-2"}));
    EXPECT_TRUE(QFile::exists(dir("tdlib/account-2/td.binlog")));
}

TEST_F(TdClientSlotsTest, ParametersAreSentByRoutingToEveryClient)
{
    _prefs->setStringList("vorsk.accountSlots", {"0", "1"});
    TdClient& c = started();
    const int32_t second = *c.clientId(1);
    // The request comes from the inactive slot 1, and its parameters go to that same client with
    // slot 1's folders.
    deliver(authState(second, "authorizationStateWaitTdlibParameters"));
    const auto sent = _td.sentOfType("setTdlibParameters");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].client, second);
    const Json& p = sent[0].request;
    const QString db = dir("tdlib/account-1");
    const Json expected{
        {"@type", "setTdlibParameters"},
        {"use_test_dc", false},
        {"database_directory", db},
        {"files_directory", db + "/files"},
        {"use_file_database", true},
        {"use_chat_info_database", true},
        {"use_message_database", true},
        {"use_secret_chats", true},
        {"api_id", BuildSettings::defaultApiId},
        {"api_hash", BuildSettings::defaultApiHash},
        {"system_language_code", p.value("system_language_code")},
        {"device_model", "Desktop"},
        {"system_version", p.value("system_version")},
        {"application_version", "1.0"},
    };
    EXPECT_EQ(p, expected);
    EXPECT_FALSE(p.value("system_language_code").toString().isEmpty());
    EXPECT_FALSE(p.value("system_language_code").toString().contains(' '));
    EXPECT_FALSE(p.value("system_version").toString().contains(' '));
    // An inactive client's parameters apply no proxy.
    EXPECT_TRUE(_td.sentOfType("getProxies").isEmpty());
    EXPECT_TRUE(_td.sentOfType("disableProxy").isEmpty());
}

TEST_F(TdClientSlotsTest, OwnCredentialsReplaceTheBuiltInPairOnlyWhenUsable)
{
    struct Row {
        const char* name;
        ApiCredentialsConfig own;
        qint64 apiId;
        QString apiHash;
    };
    // Own credentials are used only when switched on, with a non-zero id and a hash that is not
    // blank after trimming; otherwise the built-in pair is sent.
    const std::vector<Row> rows = {
        {"usable, hash trimmed", {true, 42, "  abc  "}, 42, "abc"},
        {"switched off", {false, 42, "abc"}, BuildSettings::defaultApiId, BuildSettings::defaultApiHash},
        {"blank hash", {true, 42, "   "}, BuildSettings::defaultApiId, BuildSettings::defaultApiHash},
        {"no id", {true, 0, "abc"}, BuildSettings::defaultApiId, BuildSettings::defaultApiHash},
    };
    TdClient& c = started();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stored as an older build left it, so even an untrimmed hash reaches the reader.
        _prefs->setBool("kelm.api_credentials.enabled", row.own.enabled);
        _prefs->setInt("kelm.api_credentials.api_id", row.own.apiId);
        _prefs->setString("kelm.api_credentials.api_hash", row.own.apiHash);
        // Each row sends the parameters again, and the last setTdlibParameters request shows which
        // pair was read.
        c.sendParametersForActiveClient();
        const Json p = _td.sentOfType("setTdlibParameters").last().request;
        EXPECT_EQ(p.value("api_id").toInteger(), row.apiId);
        EXPECT_EQ(p.value("api_hash").toString(), row.apiHash);
    }
}
