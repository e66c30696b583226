/*
 * Checks the TdJson accessors against one sample object holding every kind of value. Table tests,
 * each row traced by key, show that each accessor returns a value when the stored kind or a
 * convertible text fits. Missing, null or unconvertible values give nullopt. str and type throw
 * TdJsonTypeError only when the value is present but not text. The object and list accessors keep
 * only elements of the right kind.
 */
#include "tdlib/td_json.h"

#include <gmock/gmock.h>

#include <QJsonDocument>

namespace {

// Text that is not valid JSON yields a null document, whose object() is empty.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// One object holding a value of every kind the accessors meet.
const QJsonObject kSample = parse(R"({
  "@type": "message",
  "text42": "42", "textHuge": "123456789012345678901234", "textLetters": "abc", "textReal": "0.25",
  "textTrue": "true", "textNeg": "-17",
  "int": 42, "big": 9007199254740993, "real": 3.9, "negReal": -3.9, "zero": 0, "zeroReal": 0.0, "one": 1,
  "flagT": true, "flagF": false, "nul": null,
  "object": {"@type": "x"}, "list": [{"a": 1}, 5, {"b": 2}], "ints": [1, "2", 2.7, null, "x"],
  "emptyList": []
})");

} // namespace

// integer and int64 must agree on every row. Reals truncate toward zero (3.9 to 3, -3.9 to -3).
// Integral text parses ("-17"), but the 24-digit text overflows 64 bits and gives nullopt.
// Booleans, null, objects and lists give nullopt.
TEST(TdJson, IntegerConversions)
{
    struct Row {
        const char* key;
        std::optional<qint64> expected;
    };
    const std::vector<Row> rows = {
        {"int", 42},
        {"big", 9007199254740993LL}, // beyond a double's exact range: kept exact
        {"text42", 42},
        {"textNeg", -17},
        {"textHuge", std::nullopt},
        {"textLetters", std::nullopt},
        {"real", 3},
        {"negReal", -3},
        {"flagT", std::nullopt},
        {"nul", std::nullopt},
        {"missing", std::nullopt},
        {"object", std::nullopt},
        {"list", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(TdJson::integer(kSample, row.key), row.expected);
        EXPECT_EQ(TdJson::int64(kSample, row.key), row.expected);
    }
}

// dbl reads numbers and numeric text ("0.25", "42") but not booleans or non-numeric text.
TEST(TdJson, DoubleConversions)
{
    struct Row {
        const char* key;
        std::optional<double> expected;
    };
    const std::vector<Row> rows = {
        {"int", 42.0}, {"real", 3.9}, {"textReal", 0.25}, {"text42", 42.0},
        {"textLetters", std::nullopt}, {"flagT", std::nullopt}, {"nul", std::nullopt}, {"missing", std::nullopt},
        {"object", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(TdJson::dbl(kSample, row.key), row.expected);
    }
}

TEST(TdJson, BooleanConversions)
{
    struct Row {
        const char* key;
        std::optional<bool> expected;
    };
    const std::vector<Row> rows = {
        {"flagT", true}, {"flagF", false}, {"one", true}, {"zero", false}, {"zeroReal", false}, {"real", true},
        {"textTrue", std::nullopt}, {"nul", std::nullopt}, {"missing", std::nullopt}, {"object", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(TdJson::boolean(kSample, row.key), row.expected);
    }
}

// A missing or null @type gives nullopt, while a numeric @type throws.
TEST(TdJson, TextAndTypeFailOnlyForPresentNonText)
{
    EXPECT_EQ(TdJson::type(kSample), QStringLiteral("message"));
    EXPECT_EQ(TdJson::type(parse(R"({"a":1})")), std::nullopt);
    EXPECT_EQ(TdJson::type(parse(R"({"@type":null})")), std::nullopt);
    EXPECT_THROW(TdJson::type(parse(R"({"@type":5})")), TdJsonTypeError);

    EXPECT_EQ(TdJson::str(kSample, "text42"), QStringLiteral("42"));
    EXPECT_EQ(TdJson::str(kSample, "missing"), std::nullopt);
    EXPECT_EQ(TdJson::str(kSample, "nul"), std::nullopt);
    for (const char* key : {"int", "flagT", "object", "list"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(TdJson::str(kSample, key), TdJsonTypeError);
    }
}

TEST(TdJson, ObjectsAndLists)
{
    ASSERT_TRUE(TdJson::obj(kSample, "object"));
    EXPECT_EQ(TdJson::obj(kSample, "object")->value(QLatin1String("@type")).toString(), QStringLiteral("x"));
    EXPECT_EQ(TdJson::obj(kSample, "list"), std::nullopt);
    EXPECT_EQ(TdJson::obj(kSample, "int"), std::nullopt);

    // The non-object 5 in the list is skipped, leaving two objects. An empty array gives an empty
    // list rather than nullopt.
    const auto objects = TdJson::objects(kSample, "list");
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->size(), 2);
    EXPECT_TRUE(objects->at(0).contains(QLatin1String("a")));
    EXPECT_TRUE(objects->at(1).contains(QLatin1String("b")));
    EXPECT_EQ(TdJson::objects(kSample, "object"), std::nullopt);
    EXPECT_EQ(TdJson::objects(kSample, "emptyList"), QList<QJsonObject>());

    // Each element is converted like integer, and failures are skipped: [1, "2", 2.7, null, "x"]
    // gives 1, 2, 2.
    EXPECT_EQ(TdJson::int64Array(kSample, "ints"), (QList<qint64>{1, 2, 2}));
    EXPECT_EQ(TdJson::int64Array(kSample, "int"), std::nullopt);
    EXPECT_EQ(TdJson::int64Array(kSample, "missing"), std::nullopt);
}
