// Reading ThemeController's state back from the store: defaults, bad values, migration.
#include "platform/preferences.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace {

// No controller in the fixture: each test seeds the store first and then builds a controller that
// reads it.
class ThemeControllerReadTest : public ::testing::Test
{
protected:
    QString path() const { return _dir.filePath(QStringLiteral("prefs.json")); }
    QTemporaryDir _dir;
    Preferences _prefs{path()};
};

} // namespace

TEST_F(ThemeControllerReadTest, EmptyStoreGivesTheDefaults)
{
    ThemeController theme(_prefs);
    EXPECT_EQ(theme.mode(), AppearanceMode::system);
    EXPECT_EQ(theme.brandColor().rgba(), 0xFF007AFFu);
    EXPECT_EQ(theme.chatWallpaperId(), QStringLiteral("aurora"));
    EXPECT_EQ(theme.fontScale(), 1.0);
    // By default the badge counts messages and caps at 99+, and assistant placement is the second
    // screen.
    EXPECT_EQ(theme.interfaceScale(), 1.0);
    EXPECT_EQ(theme.monospaceFontChoice(), AppMonospaceFontChoice::menlo);
    EXPECT_EQ(theme.customMonospaceFontFamily(), QString());
    EXPECT_EQ(theme.emojiFontKey(), QStringLiteral("system"));
    // The system emoji font uses this fixed label and carries neither a licence nor a family.
    EXPECT_EQ(theme.emojiFontLabel(), QStringLiteral("emojiFontCatalogSystemDefault"));
    EXPECT_EQ(theme.emojiFont().license, std::nullopt);
    EXPECT_EQ(theme.emojiFont().family, std::nullopt);
    EXPECT_TRUE(theme.fontFallbackChain().isEmpty());
    EXPECT_EQ(theme.unreadBadgeMode(), UnreadBadgeMode::messages);
    EXPECT_EQ(theme.unreadBadgeOverflowMode(), UnreadBadgeOverflowMode::capped);
    EXPECT_EQ(theme.groupAssistantPlacement(), GroupAssistantPlacement::secondScreen);
    EXPECT_FALSE(theme.reduceTransparency());

    struct Row {
        DisplayFlag flag;
        bool expected;
    };
    // One row per flag with its default. The size check makes the test fail as soon as a flag is
    // added without a row here.
    const std::vector<Row> flags{
        {DisplayFlag::circularGroupAvatars, true},       {DisplayFlag::showChatFolderFilter, true},
        {DisplayFlag::showChatListSearch, true},         {DisplayFlag::hideSidebarPhone, false},
        {DisplayFlag::showMemberTags, false},            {DisplayFlag::showPremiumNameColors, true},
        {DisplayFlag::showPremiumEmojiStatus, true},     {DisplayFlag::showChatPremiumNameColors, true},
        {DisplayFlag::showChatPremiumEmojiStatus, true}, {DisplayFlag::showMessageMetaIndicators, true},
        {DisplayFlag::openChatsAtLatest, false},         {DisplayFlag::groupImageMessages, true},
        {DisplayFlag::showChannelsTab, false},           {DisplayFlag::showMomentsTab, true},
    };
    ASSERT_EQ(static_cast<int>(flags.size()), kDisplayFlagCount);
    for (const Row& row : flags) {
        SCOPED_TRACE(enumName(row.flag).toStdString());
        EXPECT_EQ(theme.flag(row.flag), row.expected);
    }
    // Defaults are worked out on read and never written back.
    EXPECT_TRUE(_prefs.keys().isEmpty()) << "construction writes nothing";
}

TEST_F(ThemeControllerReadTest, BadStoredValuesFallBackToTheDefault)
{
    struct Row {
        const char* what;
        QString key;
        QVariant stored;
        std::function<bool(const ThemeController&)> check;
    };
    // Each row stores one raw value and builds a fresh controller. Enum names must match exactly,
    // case included, and a value of the wrong type gives the default. Brand must be an integer
    // that fits in 32 bits. Alpha 0 becomes opaque, but any other alpha is kept. A signed form is
    // read by its bits: qint32(0xFFFF2D55) is -53931 and still gives 0xFFFF2D55. Scales are
    // clamped only by the setters, so a stored 2.0 or 0.5 is used as is. Flags must be stored as
    // booleans.
    const std::vector<Row> rows{
        {"unknown mode name", QStringLiteral("appearanceMode"), QStringLiteral("purple"),
         [](const ThemeController& t) { return t.mode() == AppearanceMode::system; }},
        {"mode names are exact", QStringLiteral("appearanceMode"), QStringLiteral("Dark"),
         [](const ThemeController& t) { return t.mode() == AppearanceMode::system; }},
        {"mode of the wrong kind", QStringLiteral("appearanceMode"), 2,
         [](const ThemeController& t) { return t.mode() == AppearanceMode::system; }},
        {"brand as text", QStringLiteral("brandColor"), QStringLiteral("#ff0000"),
         [](const ThemeController& t) { return t.brandColor().rgba() == 0xFF007AFF; }},
        {"brand as a real", QStringLiteral("brandColor"), 4278190335.0,
         [](const ThemeController& t) { return t.brandColor().rgba() == 0xFF007AFF; }},
        {"brand beyond 32 bits", QStringLiteral("brandColor"), qint64(1) << 40,
         [](const ThemeController& t) { return t.brandColor().rgba() == 0xFF007AFF; }},
        {"brand of alpha 0 is shown opaque", QStringLiteral("brandColor"), qint64(0x00FF2D55),
         [](const ThemeController& t) { return t.brandColor().rgba() == 0xFFFF2D55; }},
        {"brand written as a signed 32-bit number", QStringLiteral("brandColor"), qint64(qint32(0xFFFF2D55)),
         [](const ThemeController& t) { return t.brandColor().rgba() == 0xFFFF2D55; }},
        {"half-transparent brand stays as stored", QStringLiteral("brandColor"), qint64(0x80FF2D55),
         [](const ThemeController& t) { return t.brandColor().rgba() == 0x80FF2D55; }},
        {"font scale as text", QStringLiteral("fontScale"), QStringLiteral("1.2"),
         [](const ThemeController& t) { return t.fontScale() == 1.0; }},
        {"font scale of another version is used unclamped", QStringLiteral("fontScale"), 2.0,
         [](const ThemeController& t) { return t.fontScale() == 2.0; }},
        {"interface scale below the range is used as stored", QStringLiteral("interfaceScale"), 0.5,
         [](const ThemeController& t) { return t.interfaceScale() == 0.5; }},
        {"flag as text", QStringLiteral("showMemberTags"), QStringLiteral("true"),
         [](const ThemeController& t) { return !t.showMemberTags(); }},
        {"flag as a number", QStringLiteral("showMomentsTab"), 0,
         [](const ThemeController& t) { return t.showMomentsTab(); }},
        {"unknown placement", QStringLiteral("groupAssistantPlacement"), QStringLiteral("bottom"),
         [](const ThemeController& t) { return t.groupAssistantPlacement() == GroupAssistantPlacement::secondScreen; }},
        {"unknown badge mode", QStringLiteral("unreadBadgeMode"), QStringLiteral("Chats"),
         [](const ThemeController& t) { return t.unreadBadgeMode() == UnreadBadgeMode::messages; }},
        {"unknown overflow mode", QStringLiteral("unreadBadgeOverflowMode"), QStringLiteral("none"),
         [](const ThemeController& t) { return t.unreadBadgeOverflowMode() == UnreadBadgeOverflowMode::capped; }},
        {"unknown monospace choice", QStringLiteral("monospaceFontChoice"), QStringLiteral("comicMono"),
         [](const ThemeController& t) { return t.monospaceFontChoice() == AppMonospaceFontChoice::menlo; }},
        {"wallpaper id of the wrong kind", QStringLiteral("chatWallpaperId"), 3,
         [](const ThemeController& t) { return t.chatWallpaperId() == QLatin1String("aurora"); }},
        {"unknown wallpaper id is kept (drawn as the default)", QStringLiteral("chatWallpaperId"), QStringLiteral("space"),
         [](const ThemeController& t) { return t.chatWallpaperId() == QLatin1String("space"); }},
        {"font chain of the wrong kind", QStringLiteral("fontFallbackChain"), QStringLiteral("Inter"),
         [](const ThemeController& t) { return t.fontFallbackChain().isEmpty(); }},
        {"stored font chain is cleaned", QStringLiteral("fontFallbackChain"),
         QStringList{QStringLiteral(" Inter "), QString(), QStringLiteral("Inter"), QStringLiteral("Lato")},
         [](const ThemeController& t) { return t.fontFallbackChain() == QStringList{"Inter", "Lato"}; }},
        {"custom monospace family is trimmed", QStringLiteral("customMonospaceFontFamily"), QStringLiteral("  Fira Code "),
         [](const ThemeController& t) { return t.customMonospaceFontFamily() == QLatin1String("Fira Code"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clearing the store for each row keeps an earlier row's key from affecting the next.
        _prefs.clear();
        ASSERT_TRUE(_prefs.setValue(row.key, row.stored));
        ThemeController theme(_prefs);
        EXPECT_TRUE(row.check(theme));
    }
}

TEST_F(ThemeControllerReadTest, ConstructionAppliesTheStoredBrand)
{
    // Reading the store also applies the brand to AppTheme, so the outgoing bubble follows without
    // any setter call.
    _prefs.setInt(QStringLiteral("brandColor"), 0xFF34C759);
    ThemeController theme(_prefs);
    EXPECT_EQ(AppTheme::brand().rgba(), 0xFF34C759u);
    EXPECT_EQ(AppTheme::bubbleOutgoing().rgba(), 0xFF34C759u);
    // Puts the default back, because AppTheme state outlives this controller.
    AppTheme::applyBrand(QColor::fromRgba(0xFF007AFF));
}

TEST_F(ThemeControllerReadTest, StoredEmojiKeysOfEarlierVersionsAreMigrated)
{
    struct Row {
        std::optional<QString> stored;
        QString key;
    };
    // A stored key is trimmed, then an earlier name maps to the current one, and an absent or
    // blank key gives system. Note the shift: an old "notoColor" becomes "noto", while an old
    // "noto" becomes "noto-mono". A current key or an unknown key is kept, and mapping runs once,
    // so " noto-mono " stays noto-mono.
    const std::vector<Row> rows{
        {std::nullopt, QStringLiteral("system")},
        {QStringLiteral("   "), QStringLiteral("system")},
        {QStringLiteral("system"), QStringLiteral("system")},
        {QStringLiteral("notoColor"), QStringLiteral("noto")},
        {QStringLiteral("noto"), QStringLiteral("noto-mono")},
        {QStringLiteral("blobmoji"), QStringLiteral("blobmoji")},
        {QStringLiteral("fluent"), QStringLiteral("fluent")},
        {QStringLiteral("fluentMono"), QStringLiteral("fluent-mono")},
        {QStringLiteral("fluentFlat"), QStringLiteral("fluent-flat")},
        {QStringLiteral(" twemoji "), QStringLiteral("twemoji")},
        {QStringLiteral("openMoji"), QStringLiteral("openmoji")},
        {QStringLiteral("emojiTwo"), QStringLiteral("emojitwo")},
        {QStringLiteral("tossFace"), QStringLiteral("tossface")},
        {QStringLiteral(" noto-mono "), QStringLiteral("noto-mono")}, // today's keys are not mapped twice
        {QStringLiteral("someNewFont"), QStringLiteral("someNewFont")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored.value_or(QStringLiteral("<absent>")).toStdString());
        _prefs.clear();
        // An absent key is modelled by not writing it at all, which is a different case from
        // writing a blank.
        if (row.stored) {
            _prefs.setString(QStringLiteral("emojiFontChoice"), *row.stored);
        }
        ThemeController theme(_prefs);
        EXPECT_EQ(theme.emojiFontKey(), row.key);
        EXPECT_EQ(theme.emojiFont().family, std::nullopt) << "no family until the font file is loaded";
    }
}

TEST_F(ThemeControllerReadTest, EmojiLabelAndLicence)
{
    struct Row {
        const char* what;
        std::optional<QString> key;
        std::optional<QString> label;
        std::optional<QString> license;
        QString expectedLabel;
        std::optional<QString> expectedLicense;
    };
    // The label is the stored label, or else the key. For system, both the stored label and the
    // stored licence are ignored and the fixed system label is shown.
    const std::vector<Row> rows{
        {"stored label and licence", QStringLiteral("twemoji"), QStringLiteral("Twemoji"), QStringLiteral("CC-BY 4.0"),
         QStringLiteral("Twemoji"), QStringLiteral("CC-BY 4.0")},
        {"no label: the key", QStringLiteral("twemoji"), std::nullopt, std::nullopt, QStringLiteral("twemoji"), std::nullopt},
        {"the system font ignores a stale label", QStringLiteral("system"), QStringLiteral("Twemoji"),
         QStringLiteral("MIT"), QStringLiteral("emojiFontCatalogSystemDefault"), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        _prefs.clear();
        // Each key is written only when the row gives it, so an absent value differs from an empty
        // one.
        if (row.key) {
            _prefs.setString(QStringLiteral("emojiFontChoice"), *row.key);
        }
        if (row.label) {
            _prefs.setString(QStringLiteral("emojiFontLabel"), *row.label);
        }
        if (row.license) {
            _prefs.setString(QStringLiteral("emojiFontLicense"), *row.license);
        }
        ThemeController theme(_prefs);
        EXPECT_EQ(theme.emojiFontLabel(), row.expectedLabel);
        EXPECT_EQ(theme.emojiFont().license, row.expectedLicense);
    }
}

// Badge text for each overflow mode, computed without any controller.
TEST(UnreadBadgeOverflowModeTest, Format)
{
    struct Row {
        UnreadBadgeOverflowMode mode;
        qint64 count;
        const char* text;
    };
    // Capped shows 99+ for any count of 100 or more and the number itself below that. Exact prints
    // the full 64-bit count.
    const std::vector<Row> rows{
        {UnreadBadgeOverflowMode::capped, 150, "99+"}, {UnreadBadgeOverflowMode::exact, 150, "150"},
        {UnreadBadgeOverflowMode::capped, 99, "99"},   {UnreadBadgeOverflowMode::exact, 99, "99"},
        {UnreadBadgeOverflowMode::capped, 100, "99+"}, {UnreadBadgeOverflowMode::capped, 0, "0"},
        {UnreadBadgeOverflowMode::exact, 123456789012, "123456789012"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(format(row.mode, row.count), QString::fromLatin1(row.text));
    }
}
