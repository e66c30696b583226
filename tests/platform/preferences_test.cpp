/*
 * Tests Preferences, a key-value store kept in one JSON file. Values of each kind round-trip
 * through the file, and reads of the wrong kind give nothing. Writes wait for the event loop
 * unless flushed, and a failed write keeps the old file. An unreadable file is set aside, while a
 * single bad entry is dropped alone.
 */
#include "platform/preferences.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QStringList>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    // The directory starts empty, so a file at this path exists only once a Preferences has
    // written it.
    QString path() const { return _dir.filePath(QStringLiteral("prefs.json")); }
    QTemporaryDir _dir;
};

// Empty when the file can't be opened, so a missing file reads like an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(PreferencesTest, EveryKindRoundTripsAcrossReopen)
{
    {
        // Scoped so this instance is gone before the reopen below, which then reads only what
        // reached the disk.
        Preferences prefs(path());
        prefs.setString(QStringLiteral("s"), QStringLiteral("héllo ✓"));
        // Both integers lie beyond 2^53 (9007199254740992), the largest range a double holds
        // exactly, so they come back equal only if integers aren't stored through a double. The
        // null QString in the list must survive as well.
        prefs.setInt(QStringLiteral("i"), std::numeric_limits<qint64>::max());
        prefs.setInt(QStringLiteral("neg"), -9007199254740993LL);
        prefs.setDouble(QStringLiteral("d"), 0.1);
        prefs.setBool(QStringLiteral("b"), false);
        prefs.setStringList(QStringLiteral("l"), {QStringLiteral("a"), QString(), QStringLiteral("c")});
        prefs.setString(QStringLiteral("json"), QStringLiteral(R"({"x":[1,2]})"));
        ASSERT_TRUE(prefs.flush());
    }
    Preferences prefs(path());
    EXPECT_EQ(prefs.getString(QStringLiteral("s")), QStringLiteral("héllo ✓"));
    EXPECT_EQ(prefs.getInt(QStringLiteral("i")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(prefs.getInt(QStringLiteral("neg")), -9007199254740993LL);
    EXPECT_EQ(prefs.getDouble(QStringLiteral("d")), 0.1);
    EXPECT_EQ(prefs.getBool(QStringLiteral("b")), false);
    EXPECT_EQ(prefs.getStringList(QStringLiteral("l")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));
    EXPECT_EQ(prefs.getString(QStringLiteral("json")), QStringLiteral(R"({"x":[1,2]})"));
    // Empty here, since loading a file this store wrote itself sets nothing aside.
    EXPECT_TRUE(prefs.setAsidePath().isEmpty());
}

TEST_F(PreferencesTest, ReadersOfAnotherKindGiveNothing)
{
    Preferences prefs(path());
    prefs.setInt(QStringLiteral("n"), 3);
    // An Int of 3 is not offered as the text "3", as true or as 3.0.
    EXPECT_EQ(prefs.getString(QStringLiteral("n")), std::nullopt);
    EXPECT_EQ(prefs.getBool(QStringLiteral("n")), std::nullopt);
    EXPECT_EQ(prefs.getDouble(QStringLiteral("n")), std::nullopt);
    EXPECT_EQ(prefs.getInt(QStringLiteral("absent")), std::nullopt);
    EXPECT_EQ(prefs.kindOf(QStringLiteral("n")), Preferences::Kind::Int);
}

TEST_F(PreferencesTest, WritesAreCoalescedOntoTheEventLoop)
{
    Preferences prefs(path());
    prefs.setString(QStringLiteral("a"), QStringLiteral("1"));
    // setString alone writes nothing; the file appears once the event loop runs.
    EXPECT_FALSE(QFile::exists(path()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(path()));
    Preferences reopened(path());
    EXPECT_EQ(reopened.getString(QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(PreferencesTest, InterruptedWriteLeavesThePreviousContent)
{
    Preferences prefs(path());
    prefs.setString(QStringLiteral("k"), QStringLiteral("old"));
    ASSERT_TRUE(prefs.flush());
    const QByteArray before = readAll(path());

    // The switch is static, so it is reset right after the failed flush and later writes behave
    // normally.
    Preferences::setInterruptWritesForTesting(true);
    prefs.setString(QStringLiteral("k"), QStringLiteral("new"));
    EXPECT_FALSE(prefs.flush());
    Preferences::setInterruptWritesForTesting(false);

    EXPECT_EQ(readAll(path()), before);
    Preferences reopened(path());
    EXPECT_EQ(reopened.getString(QStringLiteral("k")), QStringLiteral("old"));
    const QStringList leftovers = QDir(_dir.path()).entryList(QDir::Files);
    // Only prefs.json is left, so the interrupted write leaves no partial file behind.
    EXPECT_EQ(leftovers, QStringList{QStringLiteral("prefs.json")});
}

TEST_F(PreferencesTest, GarbageFileGivesEmptyStoreAndIsKeptAside)
{
    struct Row {
        const char* name;
        QByteArray content;
    };
    // Bytes that aren't JSON, valid JSON that isn't an object, and an object cut off mid-entry.
    const std::vector<Row> rows = {
        {"not json", QByteArrayLiteral("\x01\x02garbage{")},
        {"json of another shape", QByteArrayLiteral("[1,2,3]")},
        {"truncated", QByteArrayLiteral(R"({"kelmPreferences":1,"values":{"a":{"s":"x")")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("prefs.json"));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.content);
        }
        Preferences prefs(file);
        EXPECT_TRUE(prefs.keys().isEmpty());
        ASSERT_FALSE(prefs.setAsidePath().isEmpty());
        // The set-aside file holds the original bytes unchanged, and the store still accepts and
        // flushes new values.
        EXPECT_EQ(readAll(prefs.setAsidePath()), row.content);
        prefs.setBool(QStringLiteral("works"), true);
        EXPECT_TRUE(prefs.flush());
    }
}

TEST_F(PreferencesTest, BadEntryLosesOnlyItself)
{
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"kelmPreferences":1,"values":{"good":{"s":"x"},"bad":{"i":"12z"},"odd":{"q":1}}})");
    }
    Preferences prefs(path());
    // The int stored as text "12z" and the entry tagged "q" are dropped. Since the file as a whole
    // parsed, nothing is set aside.
    EXPECT_EQ(prefs.keys(), QStringList{QStringLiteral("good")});
    EXPECT_TRUE(prefs.setAsidePath().isEmpty());
}

TEST_F(PreferencesTest, ChangedIsSignalledOnlyOnRealChange)
{
    Preferences prefs(path());
    int count = 0;
    QObject::connect(&prefs, &Preferences::changed, [&count](const QString&) { ++count; });
    prefs.setInt(QStringLiteral("a"), 1);
    prefs.setInt(QStringLiteral("a"), 1);
    prefs.remove(QStringLiteral("missing"));
    prefs.remove(QStringLiteral("a"));
    // Two signals, one for the first setInt and one for removing "a"; the repeated value and the
    // missing key change nothing.
    EXPECT_EQ(count, 2);
}
