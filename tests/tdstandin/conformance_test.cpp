// The same request sequences against the real libtdjson (offline) and the stand-in: the
// replies and updates must agree in types and field names.
#include "standin_harness.h"

#include "support/test_paths.h"

namespace {

// Types and field names of a value, with scalars reduced to their JSON kind.
QJsonValue shape(const QJsonValue& v)
{
    // Objects keep their keys and their @type value, while every other value is reduced
    // recursively. Two replies therefore match when they have the same types and field names,
    // whatever their data.
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), it.key() == QLatin1String("@type") ? it.value() : shape(it.value()));
        return out;
    }
    // An array is represented only by its first element's shape, and an empty one by the string
    // "[]". Lists of different non-zero lengths compare equal, but empty and non-empty differ.
    if (v.isArray())
        return v.toArray().isEmpty() ? QJsonValue(QStringLiteral("[]")) : QJsonValue(QJsonArray{shape(v.toArray().first())});
    if (v.isString())
        return QStringLiteral("string");
    if (v.isDouble())
        return QStringLiteral("number");
    if (v.isBool())
        return QStringLiteral("boolean");
    return QStringLiteral("null");
}

std::string text(const QJsonValue& v)
{
    // Prints the object compactly for failure messages; a value that is not an object prints as an
    // empty object.
    return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

// Holds what one run collected: the updates that arrived with the first reply, every reply in
// sequence order, and the authorization state types seen at the end.
struct Transcript
{
    // Drained once, right after the first reply.
    std::vector<QJsonObject> firstUpdates; // before the first reply
    std::vector<QJsonObject> replies;
    std::vector<QString> authStates;
};

const std::vector<QJsonObject>& sequence()
{
    // Mixes an unknown function, calls made before the parameters, a string chat id, a second
    // setTdlibParameters, an unknown option and loadChats, so error replies are compared as well
    // as successes. The empty object is replaced by the parameters request, because the folder
    // differs per run. Entry 7, right after it, is the state the test reads after the parameters.
    static const std::vector<QJsonObject> s{
        obj({{"@type", "getOption"}, {"name", "version"}}),
        obj({{"@type", "fooBar"}}),
        obj({{"@type", "getMe"}}),
        obj({{"@type", "getAuthorizationState"}}),
        obj({{"@type", "getChat"}, {"chat_id", "abc"}}),
        obj({{"@type", "getTextEntities"}, {"text", "see https://example.com #tag"}}),
        QJsonObject(), // setTdlibParameters, filled per run
        obj({{"@type", "getAuthorizationState"}}),
        obj({{"@type", "setTdlibParameters"}}),
        obj({{"@type", "getOption"}, {"name", "no_such_option"}}),
        obj({{"@type", "setOption"}, {"name", "no_such_option"}, {"value", obj({{"@type", "optionValueString"}, {"value", "v"}})}}),
        obj({{"@type", "loadChats"}, {"chat_list", obj({{"@type", "chatListMain"}})}, {"limit", 5}}),
        obj({{"@type", "getProxies"}}),
    };
    return s;
}

Transcript run(StandinHarness& h)
{
    Transcript out;
    // Each run gets a fresh temporary database folder, removed when dir leaves scope, so neither
    // library sees a database from an earlier run.
    QTemporaryDir dir;
    const qint32 c = h.createClient();
    bool first = true;
    for (QJsonObject r : sequence()) {
        if (r.isEmpty())
            r = parametersRequest(dir.path());
        const QJsonObject reply = h.request(c, r, 10.0);
        // The start-up burst is taken by a 0.3 second drain after the first reply only.
        if (first) {
            for (const QJsonObject& u : h.drain(0.3))
                out.firstUpdates.push_back(u);
            first = false;
        }
        out.replies.push_back(reply);
    }
    for (const QJsonObject& u : h.drain(0.5))
        if (u.value("@type") == "updateAuthorizationState")
            out.authStates.push_back(u.value("authorization_state").toObject().value("@type").toString());
    // The client is closed and waited on before the transcript is returned.
    h.request(c, obj({{"@type", "close"}}), 10.0);
    h.waitForAuthState(c, "authorizationStateClosed", 10.0);
    return out;
}

TEST(StandinConformance, RepliesAndStartUpUpdatesHaveTheRealShapes)
{
    StandinHarness real(TestPaths::realTdjson());
    // Verbosity 0 keeps the real library's log quiet during the run.
    real.execute(obj({{"@type", "setLogVerbosityLevel"}, {"new_verbosity_level", 0}}));
    StandinHarness standin(StandinHarness::standinPath());
    standin.resetWith(QString());
    const Transcript expected = run(real);
    const Transcript actual = run(standin);

    ASSERT_EQ(expected.replies.size(), actual.replies.size());
    for (size_t i = 0; i < expected.replies.size(); ++i) {
        // The trace names the request and its index, so a mismatch points to the step.
        SCOPED_TRACE(sequence()[i].value("@type").toString().toStdString() + " #" + std::to_string(i));
        ASSERT_FALSE(expected.replies[i].isEmpty());
        ASSERT_FALSE(actual.replies[i].isEmpty());
        EXPECT_EQ(shape(expected.replies[i]), shape(actual.replies[i]))
            << "real: " << text(expected.replies[i]) << "\nstand-in: " << text(actual.replies[i]);
        // For errors the message text must match exactly as well as the shape.
        if (expected.replies[i].value("@type") == "error")
            EXPECT_EQ(expected.replies[i].value("message"), actual.replies[i].value("message"));
    }
    // Start-up: the version options, then the first authorization state, in this order.
    ASSERT_GE(actual.firstUpdates.size(), 3u);
    ASSERT_GE(expected.firstUpdates.size(), 3u);
    // Only the first three start-up updates are compared; anything after them is ignored.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(shape(expected.firstUpdates[i]), shape(actual.firstUpdates[i])) << text(actual.firstUpdates[i]);
    // After the parameters both wait for a phone number.
    EXPECT_EQ(expected.replies[7].value("@type"), actual.replies[7].value("@type"));
    EXPECT_EQ(actual.replies[7].value("@type").toString(), "authorizationStateWaitPhoneNumber");
}

TEST(StandinConformance, ExecuteAnswersAgree)
{
    StandinHarness real(TestPaths::realTdjson());
    StandinHarness standin(StandinHarness::standinPath());
    const std::vector<QByteArray> requests{
        R"({"@type":"getTextEntities","text":"see https://example.com #tag"})",
        R"({"@type":"fooBar"})",
        R"({"@type":"getMe"})",
        R"({"@type":"getOption","name":"version"})",
        R"([1,2])",
        R"({broken)",
        R"({"@type":"parseMarkdown","text":{"@type":"formattedText","text":"**a**","entities":[]}})",
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.toStdString());
        // Both libraries get the same raw text, including a JSON array and broken JSON, and their
        // synchronous answers must have the same shape.
        const QJsonObject a = QJsonDocument::fromJson(*real.td->execute(r)).object();
        const QJsonObject b = QJsonDocument::fromJson(*standin.td->execute(r)).object();
        EXPECT_EQ(shape(a), shape(b)) << text(a) << "\n" << text(b);
    }
}

} // namespace
