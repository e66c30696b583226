/*
 * Checks the message layer between the app and host sides: StandardCodec's byte layout, its round
 * trips and its rejection of truncated or malformed input; MethodCodec's calls and replies; a
 * ChannelRegistry carrying method calls, replies and events between its host and app endpoints;
 * and HostChannels calling through an attached registry, with and without a host, including a
 * reply handed back from a worker thread.
 */
#include "channels/channel_registry.h"
#include "channels/event_channel.h"
#include "channels/method_channel.h"
#include "channels/standard_codec.h"
#include "channels/host_channels.h"
#include "channels/variant_convert.h"
#include "os/main_thread_dispatcher.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QFuture>
#include <QTest>
#include <QThread>

#include <limits>

namespace {

// Builds a byte buffer from ints, narrowing each one to its low eight bits.
EncodableBytes bytesOf(std::initializer_list<int> values)
{
    EncodableBytes out;
    for (int v : values) {
        out.push_back(std::uint8_t(v));
    }
    return out;
}

struct RoundTrip
{
    const char* name;
    EncodableValue value;
};

// The string lengths sit on each side of the size encoding's thresholds: below 254 a single size
// byte, up to 0xFFFF the marker 254 and two bytes, and above that the marker 255 and four bytes.
std::vector<RoundTrip> roundTrips()
{
    EncodableMap nested{{EncodableValue("k"), EncodableValue(EncodableList{EncodableValue(1.5), EncodableValue()})},
                        {EncodableValue(std::int32_t(7)), EncodableValue("seven")}};
    return {
        {"null", EncodableValue()},
        {"true", EncodableValue(true)},
        {"false", EncodableValue(false)},
        {"int32 min", EncodableValue(std::numeric_limits<std::int32_t>::min())},
        {"int32 max", EncodableValue(std::numeric_limits<std::int32_t>::max())},
        {"int64 min", EncodableValue(std::numeric_limits<std::int64_t>::min())},
        {"int64 max", EncodableValue(std::numeric_limits<std::int64_t>::max())},
        {"double", EncodableValue(-0.1)},
        {"empty string", EncodableValue(std::string())},
        {"utf-8 string", EncodableValue("Grüße, 世界 🐱")},
        {"253-byte string (one-byte size)", EncodableValue(std::string(253, 'a'))},
        {"254-byte string (three-byte size)", EncodableValue(std::string(254, 'b'))},
        {"65536-byte string (five-byte size)", EncodableValue(std::string(65536, 'c'))},
        {"byte list", EncodableValue(bytesOf({0, 1, 254, 255}))},
        {"empty list", EncodableValue(EncodableList())},
        {"list of kinds", EncodableValue(EncodableList{EncodableValue(true), EncodableValue(std::int64_t(1) << 40),
                                                        EncodableValue(3.25), EncodableValue("x")})},
        {"nested map", EncodableValue(nested)},
    };
}

} // namespace

// Equal index() means the value comes back as the same alternative, so an int32 is not read back
// as an int64.
TEST(StandardCodec, EveryKindRoundTripsAndEveryPrefixIsAnError)
{
    for (const RoundTrip& row : roundTrips()) {
        SCOPED_TRACE(row.name);
        const EncodableBytes encoded = StandardCodec::encode(row.value);
        const std::optional<EncodableValue> decoded = StandardCodec::decode(encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->index(), row.value.index());
        EXPECT_TRUE(*decoded == row.value);
        // Messages over 2000 bytes skip the prefix sweep, which would decode every one of their
        // prefixes, over 65 000 for the largest string.
        if (encoded.size() > 2000) {
            continue;
        }
        // Every strict prefix, the empty one included, must fail and fill in an error text.
        for (std::size_t cut = 0; cut < encoded.size(); ++cut) {
            std::string error;
            const EncodableBytes prefix(encoded.begin(), encoded.begin() + cut);
            EXPECT_FALSE(StandardCodec::decode(prefix, &error).has_value()) << "cut at " << cut;
            EXPECT_FALSE(error.empty());
        }
    }
}

// The type bytes read off these rows are 0 null, 1 true, 2 false, 3 int32, 4 int64, 6 double, 7
// string, 8 byte list, 12 list and 13 map. Numbers are little-endian, the double is preceded by
// seven padding bytes so that it starts at offset 8, and a map writes its count and then each key
// before its value.
TEST(StandardCodec, WritesTheStandardLayout)
{
    struct Row
    {
        const char* name;
        EncodableValue value;
        EncodableBytes bytes;
    };
    const std::vector<Row> rows = {
        {"null", EncodableValue(), bytesOf({0})},
        {"true", EncodableValue(true), bytesOf({1})},
        {"false", EncodableValue(false), bytesOf({2})},
        {"int32 little-endian", EncodableValue(std::int32_t(0x01020304)), bytesOf({3, 4, 3, 2, 1})},
        {"int64", EncodableValue(std::int64_t(-2)), bytesOf({4, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"double aligned to 8", EncodableValue(1.0), bytesOf({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f})},
        {"string", EncodableValue("hi"), bytesOf({7, 2, 'h', 'i'})},
        {"byte list", EncodableValue(bytesOf({9})), bytesOf({8, 1, 9})},
        {"list", EncodableValue(EncodableList{EncodableValue()}), bytesOf({12, 1, 0})},
        {"map", EncodableValue(EncodableMap{{EncodableValue("a"), EncodableValue(true)}}), bytesOf({13, 1, 7, 1, 'a', 1})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StandardCodec::encode(row.value), row.bytes);
    }
    // A 300-byte string needs the 254 marker followed by 300 = 0x012C as two little-endian bytes,
    // 0x2C 0x01.
    const EncodableBytes big = StandardCodec::encode(EncodableValue(std::string(300, 'x')));
    EXPECT_EQ(EncodableBytes(big.begin(), big.begin() + 4), bytesOf({7, 254, 0x2c, 0x01}));
}

TEST(StandardCodec, RejectsMalformedMessagesWithoutCrashing)
{
    struct Row
    {
        const char* name;
        EncodableBytes bytes;
    };
    // 100000 nested one-element lists ending in a null, a 200001-byte message that must be refused
    // with an error and must not crash the decoder.
    EncodableBytes deep;
    for (int i = 0; i < 100000; ++i) {
        deep.push_back(12);
        deep.push_back(1);
    }
    deep.push_back(0);
    // The sizes in the "beyond" rows, such as 0x7FFFFFFF for the byte list and 0xFFFFFFFF for the
    // list count, are far larger than the bytes that follow, so each must be checked against what
    // is left.
    const std::vector<Row> rows = {
        {"empty", {}},
        {"unknown type", bytesOf({99})},
        {"string longer than the message", bytesOf({7, 200, 'a'})},
        {"five-byte size beyond the message", bytesOf({8, 255, 0xff, 0xff, 0xff, 0x7f, 1, 2})},
        {"list count beyond the message", bytesOf({12, 255, 0xff, 0xff, 0xff, 0xff, 0})},
        {"map count beyond the message", bytesOf({13, 254, 0xff, 0xff, 0, 0})},
        {"map without its last value", bytesOf({13, 1, 0})},
        {"trailing bytes", bytesOf({0, 0})},
        {"nested beyond any real message", deep},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_FALSE(StandardCodec::decode(row.bytes, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(MethodCodec, CallsAndRepliesRoundTripAndBrokenOnesAreErrors)
{
    const MethodCall call{"setFullScreen", EncodableValue(EncodableList{EncodableValue(2.5)})};
    const std::optional<MethodCall> back = MethodCodec::decodeCall(MethodCodec::encodeCall(call));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->method, "setFullScreen");
    EXPECT_TRUE(back->arguments == call.arguments);

    struct Row
    {
        const char* name;
        MethodReply reply;
    };
    const std::vector<Row> rows = {
        {"success with a value", MethodReply::success(EncodableValue(std::int32_t(5)))},
        {"success with null", MethodReply::success()},
        {"error", MethodReply::error("invalid_arguments", "Bad.", EncodableValue("why"))},
        {"not implemented", MethodReply::notImplemented()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EncodableBytes bytes = MethodCodec::encodeReply(row.reply);
        const MethodReply decoded = MethodCodec::decodeReply(bytes);
        EXPECT_EQ(decoded.kind, row.reply.kind);
        EXPECT_TRUE(decoded.value == row.reply.value);
        EXPECT_EQ(decoded.code, row.reply.code);
        EXPECT_EQ(decoded.message, row.reply.message);
        EXPECT_TRUE(decoded.details == row.reply.details);
        // decodeReply always returns a reply, so every truncated reply must come back as an Error
        // with code malformed_reply.
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            const MethodReply broken = MethodCodec::decodeReply(EncodableBytes(bytes.begin(), bytes.begin() + cut));
            EXPECT_EQ(broken.kind, MethodReply::Kind::Error) << "cut at " << cut;
            EXPECT_EQ(broken.code, "malformed_reply");
        }
    }
    // A call needs a string name followed by an argument value, so an int32 in the name's place or
    // a name with nothing after it is rejected; a reply made of a false and a null is malformed.
    EXPECT_FALSE(MethodCodec::decodeCall(bytesOf({3, 1, 0, 0, 0, 0})).has_value()) << "name that is not a string";
    EXPECT_FALSE(MethodCodec::decodeCall(bytesOf({7, 1, 'a'})).has_value()) << "no argument value";
    EXPECT_EQ(MethodCodec::decodeReply(bytesOf({2, 0})).code, "malformed_reply");
}

TEST(ChannelRegistry, EachSideOwnsItsCopyAndEveryCallGetsOneReply)
{
    ChannelRegistry registry;
    MethodChannel hostSide(registry.host(), "kelm/test");
    std::vector<std::string> seen;
    MethodResult kept;
    // echo answers at once, later keeps result to answer after the calls, twice answers two times,
    // dropped never answers, and any other method is reported as not implemented.
    hostSide.setMethodCallHandler([&](const MethodCall& call, MethodResult result) {
        seen.push_back(call.method);
        if (call.method == "echo") {
            result(MethodReply::success(call.arguments));
        } else if (call.method == "later") {
            kept = result;
        } else if (call.method == "twice") {
            result(MethodReply::success(EncodableValue(std::int32_t(1))));
            result(MethodReply::success(EncodableValue(std::int32_t(2))));
        } else if (call.method != "dropped") {
            result(MethodReply::notImplemented());
        }
    });

    MethodChannel appSide(registry.app(), "kelm/test");
    std::vector<MethodReply> replies;
    const auto collect = [&replies](const MethodReply& reply) { replies.push_back(reply); };
    EncodableList original{EncodableValue("a")};
    appSide.invokeMethod("echo", original, collect);
    appSide.invokeMethod("twice", {}, collect);
    appSide.invokeMethod("dropped", {}, collect);
    appSide.invokeMethod("unknown", {}, collect);
    MethodChannel(registry.app(), "kelm/nobody").invokeMethod("echo", {}, collect);
    appSide.invokeMethod("later", {}, collect);
    // Five replies are in before kept is used: the second answer to twice is dropped, dropped gets
    // the error no_reply, and a channel with no handler gets NotImplemented.
    ASSERT_EQ(replies.size(), 5u);
    // Answering through the kept result after the handler has returned still reaches the caller,
    // as the sixth reply.
    kept(MethodReply::success(EncodableValue("done")));
    ASSERT_EQ(replies.size(), 6u);

    EXPECT_TRUE(replies[0].value == EncodableValue(original));
    EXPECT_EQ(replies[1].kind, MethodReply::Kind::Success);
    EXPECT_TRUE(replies[1].value == EncodableValue(std::int32_t(1))) << "a second answer is dropped";
    EXPECT_EQ(replies[2].kind, MethodReply::Kind::Error);
    EXPECT_EQ(replies[2].code, "no_reply");
    EXPECT_EQ(replies[3].kind, MethodReply::Kind::NotImplemented);
    EXPECT_EQ(replies[4].kind, MethodReply::Kind::NotImplemented) << "a channel nobody handles";
    EXPECT_TRUE(replies[5].value == EncodableValue("done"));

    // A message that is not a method call is answered, not crashed on.
    EncodableBytes reply;
    // {7, 50} is a string that claims 50 bytes with none following, so the host side answers
    // malformed_call.
    registry.app().send("kelm/test", bytesOf({7, 50}), [&reply](const EncodableBytes& bytes) { reply = bytes; });
    EXPECT_EQ(MethodCodec::decodeReply(reply).code, "malformed_call");
}

TEST(EventChannel, DeliversEventsErrorsAndTheEnd)
{
    ChannelRegistry registry;
    std::optional<EventSink> sink;
    int cancels = 0;
    // The host's listen handler keeps the sink so it can send events later, and the cancel handler
    // counts how often the app side cancels.
    EventChannel(registry.host(), "kelm/test/events")
        .setStreamHandler(
            [&sink](const EncodableValue&, const EventSink& s) {
                sink = s;
                return MethodReply::success();
            },
            [&cancels](const EncodableValue&) {
                ++cancels;
                return MethodReply::success();
            });

    EventChannel listener(registry.app(), "kelm/test/events");
    std::vector<std::string> log;
    listener.listen(
        {}, [&log](const EncodableValue& event) { log.push_back("event " + *event.as<std::string>()); },
        [&log](const MethodReply& error) { log.push_back("error " + error.code); }, [&log] { log.push_back("done"); });
    ASSERT_TRUE(sink.has_value());
    sink->success(EncodableValue("a"));
    sink->error("call_media", "Broken.");
    sink->endOfStream();
    // Cancelling after the end still reaches the host's cancel handler once, and an event sent
    // afterwards is not delivered.
    listener.cancel();
    sink->success(EncodableValue("after cancel"));
    EXPECT_EQ(log, (std::vector<std::string>{"event a", "error call_media", "done"}));
    EXPECT_EQ(cancels, 1);

    std::vector<std::string> missing;
    // Listening on a channel with no stream handler reports not_listening through the error
    // callback.
    EventChannel(registry.app(), "kelm/none").listen({}, {}, [&missing](const MethodReply& e) { missing.push_back(e.code); });
    EXPECT_EQ(missing, std::vector<std::string>{"not_listening"});
}

TEST(HostChannels, AnswersThroughTheRegistryAndWithoutAHost)
{
    HostChannels channels;
    // With no attached registry a call finishes at once as NotImplemented.
    QFuture<MethodReply> alone = channels.call(QStringLiteral("kelm/app_info"), QStringLiteral("info"));
    ASSERT_TRUE(alone.isFinished());
    EXPECT_EQ(alone.result().kind, MethodReply::Kind::NotImplemented);

    ChannelRegistry registry;
    MethodChannel(registry.host(), "kelm/echo").setSyncHandler([](const MethodCall& call) {
        return MethodReply::success(call.arguments);
    });
    channels.attach(&registry);
    // The map holds a nested list, a non-ASCII string and bytes containing a NUL, and it must come
    // back equal after conversion to EncodableValue, the echo and the conversion back.
    const QVariantMap sent{{QStringLiteral("n"), 3}, {QStringLiteral("list"), QVariantList{true, 2.5, QStringLiteral("é")}},
                           {QStringLiteral("bytes"), QByteArray("\x00\x01", 2)}};
    QFuture<MethodReply> future =
        channels.call(QStringLiteral("kelm/echo"), QStringLiteral("x"), VariantConvert::fromVariant(sent));
    // The sync handler answers inside call, so the future is already finished when call returns.
    ASSERT_TRUE(future.isFinished());
    EXPECT_EQ(VariantConvert::toVariant(future.result().value), QVariant(sent));
}

namespace {
QCoro::Task<void> awaitSlowCall(HostChannels* channels, MethodReply* out, bool* done)
{
    *out = co_await channels->invoke(QStringLiteral("kelm/slow"), QStringLiteral("work"));
    *done = true;
}
} // namespace

TEST(HostChannels, AwaitsAReplyHandedBackFromAWorkerThread)
{
    ChannelRegistry registry;
    std::unique_ptr<QThread> worker;
    QThread* answeredOn = nullptr;
    // The handler returns without answering; a worker thread posts the answer back through
    // MainThreadDispatcher, and the test records which thread ran it.
    MethodChannel(registry.host(), "kelm/slow").setMethodCallHandler([&](const MethodCall&, MethodResult result) {
        worker.reset(QThread::create([result, &answeredOn] {
            MainThreadDispatcher::post([result, &answeredOn] {
                answeredOn = QThread::currentThread();
                result(MethodReply::success(EncodableValue("from worker")));
            });
        }));
        worker->start();
    });
    HostChannels channels;
    channels.attach(&registry);
    MethodReply reply;
    bool done = false;
    QCoro::Task<void> task = awaitSlowCall(&channels, &reply, &done);
    // The reply depends on the worker and the event loop, so the coroutine is still waiting right
    // after it starts.
    EXPECT_FALSE(done);
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
    // Joins the worker before the unique_ptr destroys its QThread.
    worker->wait();
    // The answer ran on the application's main thread, where the dispatcher posted it.
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    ASSERT_NE(reply.value.as<std::string>(), nullptr);
    EXPECT_EQ(*reply.value.as<std::string>(), "from worker");
}
