#include "standin_harness.h"

namespace {

TEST_F(StandinTest, AMisspeltFieldIsIgnoredLikeTdlibButLogged)
{
    // This test leaves a log entry on purpose, so the end-of-test empty-log check is switched off.
    expectCleanSchemaLog = false;
    const qint32 c = readyClient();
    // "from_mesage_id" is ignored, so TDLib answers from the newest message.
    const QJsonObject r = h->request(c, obj({{"@type", "getChatHistory"}, {"chat_id", 1002}, {"from_mesage_id", 2097152},
                                             {"offset", 0}, {"limit", 1}}));
    // The request still succeeds; the unknown field changes only where history starts.
    ASSERT_EQ(type(r), "messages");
    EXPECT_EQ(r.value("messages").toArray().first().toObject().value("id").toInteger(), 4194304);
    // Exactly one entry: the misspelt field, tagged with the function, the field path and the
    // client that sent it.
    const QJsonArray log = h->schemaViolations();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.first().toObject().value("function").toString(), "getChatHistory");
    EXPECT_EQ(log.first().toObject().value("path").toString(), "from_mesage_id");
    EXPECT_EQ(log.first().toObject().value("client_id").toInt(), c);
}

TEST_F(StandinTest, WrongKindsAndUnknownFunctionsFailWithTdlibWording)
{
    expectCleanSchemaLog = false;
    // Requests are raw bytes so wrong kinds and non-objects reach the library exactly as written,
    // which a QJsonObject could not express.
    struct Row { const char* name; QByteArray request; const char* message; };
    const std::vector<Row> rows{
        {"string for a number", R"({"@type":"getChat","chat_id":"abc"})", "Failed to parse JSON object as TDLib request: Can't parse as an integer string \"abc\""},
        {"number for a string", R"({"@type":"getOption","name":5})", "Failed to parse JSON object as TDLib request: Expected String, but receive Number"},
        {"string for a flag", R"({"@type":"getChatHistory","chat_id":1,"only_local":"yes"})", "Failed to parse JSON object as TDLib request: Expected Boolean, but receive String"},
        {"unknown function", R"({"@type":"getChatFolders"})", "Failed to parse JSON object as TDLib request: Unknown class \"getChatFolders\""},
        {"union without type", R"({"@type":"loadChats","chat_list":{},"limit":1})", "Failed to parse JSON object as TDLib request: Can't find field \"@type\""},
        {"no type", R"({"limit":1})", "Failed to parse JSON object as TDLib request: Can't find field \"@type\""},
        {"not an object", R"([1,2])", "Expected a JSON object"},
    };
    const qint32 c = h->createClient();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Sent without "@extra", so the error is matched by type alone; each row's error is
        // consumed before the next is sent.
        h->td->send(c, row.request);
        const QJsonObject r = h->waitFor(c, [](const QJsonObject& o) { return o.value("@type") == "error"; });
        // Every row, including the non-object, is expected to fail with code 400.
        EXPECT_EQ(r.value("code").toInt(), 400);
        EXPECT_EQ(r.value("message").toString(), row.message);
    }
    // Not valid JSON, so no "@extra" can be read from it and the reply has none.
    h->td->send(c, "{broken");
    const QJsonObject broken = h->waitFor(c, [](const QJsonObject& o) { return o.value("@type") == "error"; });
    EXPECT_TRUE(broken.value("message").toString().startsWith("Failed to parse request as JSON object: "));
    EXPECT_FALSE(broken.contains("@extra"));
    // Only a lower bound: seven table rows plus the broken text ran, and at least five must have
    // been logged.
    EXPECT_GE(h->schemaViolations().size(), 5);
}

TEST_F(StandinTest, ExtraOfAnyKindIsCopiedIntoTheReply)
{
    const qint32 c = h->createClient();
    // "@extra" is an object here rather than the harness's string, so the reply must copy it
    // unchanged.
    h->send(c, obj({{"@type", "getOption"}, {"name", "version"}, {"@extra", obj({{"n", 7}})}}));
    // The predicate also requires "@extra", which rules out any unrelated object of the same type.
    const QJsonObject r = h->waitFor(c, [](const QJsonObject& o) { return o.value("@type") == "optionValueString" && o.contains("@extra"); });
    EXPECT_EQ(r.value("@extra").toObject().value("n").toInt(), 7);
}

TEST_F(StandinTest, SynchronousTextFunctionsComeFromTheRealLibrary)
{
    // execute runs synchronously; the text holds a URL and a hashtag, hence two entities.
    const QJsonObject r = h->execute(obj({{"@type", "getTextEntities"}, {"text", "see https://example.com #tag"}}));
    ASSERT_EQ(type(r), "textEntities");
    EXPECT_EQ(r.value("entities").toArray().size(), 2);
    const qint32 c = h->createClient();
    // The same kind of function also works through an asynchronous request on a client.
    const QJsonObject parsed = h->request(c, obj({{"@type", "parseTextEntities"}, {"text", "*b*"},
                                                  {"parse_mode", obj({{"@type", "textParseModeMarkdown"}, {"version", 2}})}}));
    EXPECT_EQ(parsed.value("text").toString(), "b");
    // getMe needs a client, so the synchronous path refuses it with a message.
    EXPECT_EQ(h->execute(obj({{"@type", "getMe"}})).value("message").toString(), "The method can't be executed synchronously");
}

TEST_F(StandinTest, FunctionsItDoesNotEmulateAreRefusedAsTdlibWouldThenLogged)
{
    expectCleanSchemaLog = false;
    const qint32 c = h->createClient();
    const QJsonObject search = obj({{"@type", "searchPublicChat"}, {"username", "news"}});
    // Before setTdlibParameters even an unemulated function gets the initialization error.
    EXPECT_EQ(h->request(c, search).value("message").toString(), "Initialization parameters are needed: call setTdlibParameters first");
    h->request(c, parametersRequest(h->databaseDir(c)));
    // With parameters but no sign-in the reply is code 401, and nothing is logged yet.
    EXPECT_EQ(h->request(c, search).value("code").toInt(), 401);
    EXPECT_TRUE(h->schemaViolations().isEmpty());
    EXPECT_EQ(h->signIn(c, "+15550001001", "12345"), "authorizationStateReady");
    // Only after sign-in is the function refused with 400 and logged with direction "unemulated".
    EXPECT_EQ(h->request(c, search).value("code").toInt(), 400);
    const QJsonArray log = h->schemaViolations();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.first().toObject().value("direction").toString(), "unemulated");
    EXPECT_EQ(log.first().toObject().value("function").toString(), "searchPublicChat");
}

} // namespace
