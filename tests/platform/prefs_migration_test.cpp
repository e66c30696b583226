/*
 * Tests PrefsMigration, which maps new keys to legacy ones and reads through them. A read of a
 * missing new key copies a legacy value of the same kind forward and leaves the legacy entry in
 * place. migratePrefixedKeys copies a whole group at once without overwriting values already
 * present. The fixture store lives in a fresh temporary directory per test.
 */
#include "platform/prefs_migration.h"
#include "platform/preferences.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace {

class PrefsMigrationTest : public ::testing::Test
{
protected:
    QTemporaryDir _dir;
    // Declared after _dir, so the directory exists before this member is built from its path;
    // members are built in declaration order.
    Preferences _prefs{_dir.filePath(QStringLiteral("p.json"))};
};

} // namespace

TEST(PrefsMigrationKeys, LegacyKey)
{
    struct Row {
        const char* key;
        const char* legacy;
    };
    // "kelm." is replaced by "dravit.", a key already under "dravit." stays as it is, and any
    // other key gets "dravit." in front. "kelmish" has no dot after kelm, so it counts as
    // unprefixed.
    const std::vector<Row> rows = {
        {"kelm.ghost.enabled", "dravit.ghost.enabled"},
        {"dravit.x", "dravit.x"},
        {"summary.cache.v2", "dravit.summary.cache.v2"},
        {"kelmish", "dravit.kelmish"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(PrefsMigration::legacyKey(QString::fromLatin1(row.key)), QString::fromLatin1(row.legacy));
    }
}

TEST_F(PrefsMigrationTest, LegacyValueIsCopiedForwardOnce)
{
    _prefs.setBool(QStringLiteral("dravit.appLock.enabled"), true);
    EXPECT_EQ(PrefsMigration::getBool(_prefs, QStringLiteral("kelm.appLock.enabled")), true);
    EXPECT_EQ(_prefs.getBool(QStringLiteral("kelm.appLock.enabled")), true);
    EXPECT_TRUE(_prefs.contains(QStringLiteral("dravit.appLock.enabled")));
    // The second read finds the new key, even after the old one changed.
    _prefs.setBool(QStringLiteral("dravit.appLock.enabled"), false);
    EXPECT_EQ(PrefsMigration::getBool(_prefs, QStringLiteral("kelm.appLock.enabled")), true);
}

TEST_F(PrefsMigrationTest, UnprefixedKeyFallsBackToDravitPlusWholeKey)
{
    _prefs.setInt(QStringLiteral("dravit.desktopSidebarWidth"), 340);
    _prefs.setString(QStringLiteral("dravit.name"), QStringLiteral("x"));
    EXPECT_EQ(PrefsMigration::getInt(_prefs, QStringLiteral("desktopSidebarWidth")), 340);
    EXPECT_EQ(PrefsMigration::getString(_prefs, QStringLiteral("name")), QStringLiteral("x"));
    EXPECT_TRUE(PrefsMigration::containsKey(_prefs, QStringLiteral("name")));
    EXPECT_FALSE(PrefsMigration::containsKey(_prefs, QStringLiteral("other")));
    EXPECT_EQ(PrefsMigration::getInt(_prefs, QStringLiteral("absent")), std::nullopt);
}

TEST_F(PrefsMigrationTest, LegacyValueOfAnotherKindIsNotCopied)
{
    _prefs.setString(QStringLiteral("dravit.count"), QStringLiteral("7"));
    // A legacy string "7" is not turned into an int, and nothing is written under the new key.
    EXPECT_EQ(PrefsMigration::getInt(_prefs, QStringLiteral("kelm.count")), std::nullopt);
    EXPECT_FALSE(_prefs.contains(QStringLiteral("kelm.count")));
}

TEST_F(PrefsMigrationTest, PrefixMigrationKeepsExistingNewValues)
{
    _prefs.setInt(QStringLiteral("dravit.video.resume.a"), 10);
    _prefs.setInt(QStringLiteral("dravit.video.resume.b"), 20);
    _prefs.setStringList(QStringLiteral("dravit.video.resume.c"), {QStringLiteral("x")});
    _prefs.setInt(QStringLiteral("kelm.video.resume.b"), 99);
    _prefs.setInt(QStringLiteral("dravit.other"), 1);
    // Copies only the dravit.video.resume. group, of any kind. kelm.video.resume.b keeps 99 rather
    // than taking 20, dravit.other is left alone, and the legacy entries stay.
    PrefsMigration::migratePrefixedKeys(_prefs);
    EXPECT_EQ(_prefs.getInt(QStringLiteral("kelm.video.resume.a")), 10);
    EXPECT_EQ(_prefs.getInt(QStringLiteral("kelm.video.resume.b")), 99);
    EXPECT_EQ(_prefs.getStringList(QStringLiteral("kelm.video.resume.c")), QStringList{QStringLiteral("x")});
    EXPECT_FALSE(_prefs.contains(QStringLiteral("kelm.other")));
    EXPECT_TRUE(_prefs.contains(QStringLiteral("dravit.video.resume.a")));
}
