// ThemeController's setters: clamps, persistence, and exactly one notification per change.
#include "platform/preferences.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <gmock/gmock.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

namespace {

class ThemeControllerSetTest : public ::testing::Test
{
protected:
    // The controller pushes its brand into AppTheme's process-wide state, so the default is
    // restored after each test.
    void TearDown() override { AppTheme::applyBrand(QColor::fromRgba(0xFF007AFF)); }
    // One path for the store, so a test can reopen the same file.
    QString path() const { return _dir.filePath(QStringLiteral("prefs.json")); }
    QTemporaryDir _dir;
    // Declared after _dir and before _theme, so the directory and the store exist when the next
    // member is built.
    Preferences _prefs{path()};
    ThemeController _theme{_prefs};
};

} // namespace

TEST_F(ThemeControllerSetTest, ScalesAreClampedBeforeTheyAreStored)
{
    struct Row {
        bool font;
        double set;
        double expected;
    };
    // Font scale is held to 0.8–1.4 and interface scale to 0.66–1.5. The stored value is the
    // clamped one, so 2.0 is saved as 1.4 and 0.5 as 0.66. All rows run in order on one
    // controller.
    const std::vector<Row> rows{
        {true, 2.0, 1.4},  {true, 0.5, 0.8},   {true, 1.2, 1.2},  {true, 1.4, 1.4},  {true, 0.8, 0.8},
        {false, 0.5, 0.66}, {false, 3.0, 1.5}, {false, 1.0, 1.0}, {false, 1.25, 1.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.font ? "font " : "interface ") + std::to_string(row.set));
        if (row.font) {
            _theme.setFontScale(row.set);
            EXPECT_EQ(_theme.fontScale(), row.expected);
            EXPECT_EQ(_prefs.getDouble(QStringLiteral("fontScale")), row.expected);
        } else {
            _theme.setInterfaceScale(row.set);
            EXPECT_EQ(_theme.interfaceScale(), row.expected);
            EXPECT_EQ(_prefs.getDouble(QStringLiteral("interfaceScale")), row.expected);
        }
    }
}

TEST_F(ThemeControllerSetTest, NonFiniteScaleIsRefused)
{
    QSignalSpy changed(&_theme, &ThemeController::changed);
    // NaN and infinity are dropped outright: the scale stays at 1.0, nothing is written and no
    // changed signal goes out.
    _theme.setFontScale(std::nan(""));
    _theme.setInterfaceScale(INFINITY);
    EXPECT_EQ(_theme.fontScale(), 1.0);
    EXPECT_EQ(_theme.interfaceScale(), 1.0);
    EXPECT_FALSE(_prefs.contains(QStringLiteral("fontScale")));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ThemeControllerSetTest, EverySettingSurvivesAReopen)
{
    _theme.setMode(AppearanceMode::dark);
    _theme.setBrandColor(QColor::fromRgba(0xFFAF52DE));
    _theme.setMonospaceFontChoice(AppMonospaceFontChoice::googleJetBrainsMono);
    // The family is trimmed before it is kept.
    _theme.setCustomMonospaceFontFamily(QStringLiteral("  google:JetBrains Mono "));
    // The chain is trimmed and blanks are dropped. A name that repeats after trimming keeps only
    // its first place, leaving Inter, Lato.
    _theme.setFontFallbackChain({QStringLiteral("Inter"), QStringLiteral(" Inter "), QString(), QStringLiteral("Lato")});
    _theme.setFontScale(1.2);
    _theme.setInterfaceScale(0.9);
    // Every display flag is set away from its default, so a missing load or save of any one shows
    // up on reopen.
    for (int i = 0; i < kDisplayFlagCount; ++i) {
        const auto f = static_cast<DisplayFlag>(i);
        _theme.setFlag(f, !displayFlagDefault(f));
    }
    _theme.setGroupAssistantPlacement(GroupAssistantPlacement::chronological);
    _theme.setUnreadBadgeShowsChatCount(true);
    _theme.setCapUnreadBadgeAt99(false);
    _theme.setChatWallpaperId(QStringLiteral("dusk"));
    _theme.setReduceTransparency(true);
    // Values must be on disk before a second Preferences reads the same file.
    ASSERT_TRUE(_prefs.flush());

    Preferences reopened(path());
    ThemeController theme(reopened);
    EXPECT_EQ(theme.mode(), AppearanceMode::dark);
    EXPECT_EQ(theme.brandColor().rgba(), 0xFFAF52DEu);
    // 0xFFAF52DE is read back as a positive 64-bit number, not as a negative 32-bit one.
    EXPECT_EQ(reopened.getInt(QStringLiteral("brandColor")), qint64(0xFFAF52DE)) << "stored as unsigned 32-bit ARGB";
    EXPECT_EQ(theme.monospaceFontChoice(), AppMonospaceFontChoice::googleJetBrainsMono);
    EXPECT_EQ(reopened.getString(QStringLiteral("monospaceFontChoice")), QStringLiteral("googleJetBrainsMono"));
    EXPECT_EQ(theme.customMonospaceFontFamily(), QStringLiteral("google:JetBrains Mono"));
    EXPECT_EQ(theme.fontFallbackChain(), (QStringList{QStringLiteral("Inter"), QStringLiteral("Lato")}));
    EXPECT_EQ(theme.fontScale(), 1.2);
    EXPECT_EQ(theme.interfaceScale(), 0.9);
    for (int i = 0; i < kDisplayFlagCount; ++i) {
        const auto f = static_cast<DisplayFlag>(i);
        SCOPED_TRACE(enumName(f).toStdString());
        EXPECT_EQ(theme.flag(f), !displayFlagDefault(f));
        EXPECT_EQ(reopened.getBool(enumName(f)), !displayFlagDefault(f));
    }
    EXPECT_EQ(reopened.getString(QStringLiteral("groupAssistantPlacement")), QStringLiteral("chronological"));
    // The two badge booleans are stored as mode names: counting chats is "chats", and the cap
    // turned off is "exact".
    EXPECT_EQ(reopened.getString(QStringLiteral("unreadBadgeMode")), QStringLiteral("chats"));
    EXPECT_EQ(reopened.getString(QStringLiteral("unreadBadgeOverflowMode")), QStringLiteral("exact"));
    EXPECT_TRUE(theme.unreadBadgeShowsChatCount());
    EXPECT_FALSE(theme.capUnreadBadgeAt99());
    // With the cap off, 150 is shown in full rather than as 99+.
    EXPECT_EQ(theme.formatUnreadCount(150), QStringLiteral("150"));
    EXPECT_EQ(theme.chatWallpaperId(), QStringLiteral("dusk"));
    EXPECT_TRUE(theme.reduceTransparency());
}

TEST_F(ThemeControllerSetTest, UnchangedWallpaperAndTransparencyWriteNothingAndStaySilent)
{
    QSignalSpy changed(&_theme, &ThemeController::changed);
    QSignalSpy wallpaper(&_theme, &ThemeController::chatWallpaperIdChanged);
    // Both values equal the defaults ("aurora" and off), so the setters write nothing and emit
    // nothing.
    _theme.setChatWallpaperId(QStringLiteral("aurora"));
    _theme.setReduceTransparency(false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(_prefs.contains(QStringLiteral("chatWallpaperId")));
    EXPECT_FALSE(_prefs.contains(QStringLiteral("reduceTransparency")));

    // A real change writes the key and emits the general signal and the property's own signal once
    // each.
    _theme.setChatWallpaperId(QStringLiteral("mist"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(wallpaper.count(), 1);
    EXPECT_EQ(_prefs.getString(QStringLiteral("chatWallpaperId")), QStringLiteral("mist"));
}

TEST_F(ThemeControllerSetTest, OtherSettersStoreAndNotifyOnceEvenWhenUnchanged)
{
    struct Row {
        const char* what;
        std::function<void(ThemeController&)> set;
        const char* signal; // the property's own signal
        QString key;
    };
    // Unlike the wallpaper and transparency setters, these write and emit even when the value is
    // unchanged; mode system and showMemberTags false are already the defaults. Mode is stored
    // under appearanceMode and the badge cap under unreadBadgeOverflowMode.
    const std::vector<Row> rows{
        {"a toggle at its current value", [](ThemeController& t) { t.setShowMemberTags(false); },
         SIGNAL(showMemberTagsChanged()), QStringLiteral("showMemberTags")},
        {"mode at its current value", [](ThemeController& t) { t.setMode(AppearanceMode::system); },
         SIGNAL(modeChanged()), QStringLiteral("appearanceMode")},
        {"brand", [](ThemeController& t) { t.setBrandColor(QColor::fromRgba(0xFF007AFF)); }, SIGNAL(brandColorChanged()),
         QStringLiteral("brandColor")},
        {"font scale", [](ThemeController& t) { t.setFontScale(1.0); }, SIGNAL(fontScaleChanged()),
         QStringLiteral("fontScale")},
        {"badge cap", [](ThemeController& t) { t.setCapUnreadBadgeAt99(true); },
         SIGNAL(unreadBadgeOverflowModeChanged()), QStringLiteral("unreadBadgeOverflowMode")},
        {"badge counts chats", [](ThemeController& t) { t.setUnreadBadgeShowsChatCount(false); },
         SIGNAL(unreadBadgeModeChanged()), QStringLiteral("unreadBadgeMode")},
        {"placement", [](ThemeController& t) { t.setGroupAssistantPlacement(GroupAssistantPlacement::top); },
         SIGNAL(groupAssistantPlacementChanged()), QStringLiteral("groupAssistantPlacement")},
        {"moments tab", [](ThemeController& t) { t.setShowMomentsTab(false); }, SIGNAL(showMomentsTabChanged()),
         QStringLiteral("showMomentsTab")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Fresh spies for each row, so each count belongs to that row's setter alone.
        QSignalSpy changed(&_theme, &ThemeController::changed);
        QSignalSpy own(&_theme, row.signal);
        row.set(_theme);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(own.count(), 1);
        EXPECT_TRUE(_prefs.contains(row.key));
    }
}

TEST_F(ThemeControllerSetTest, BrandIsAppliedBeforeListenersHear)
{
    QColor seen;
    // The listener reads AppTheme inside the handler, which proves the brand is applied before
    // brandColorChanged is emitted.
    QObject::connect(&_theme, &ThemeController::brandColorChanged, [&seen] { seen = AppTheme::brand(); });
    _theme.setBrandColor(QColor::fromRgba(0xFFFF2D55));
    EXPECT_EQ(seen.rgba(), 0xFFFF2D55u);
    EXPECT_EQ(AppTheme::brandGradient().top.rgba(), 0xFFFF2D55u);
    EXPECT_EQ(AppTheme::brandGradient().bottom.rgba(), 0xFFFF2D55u);

    // Alpha 0 is raised to opaque, both in the controller and in the store.
    _theme.setBrandColor(QColor::fromRgba(0x0034C759)); // a picker that lost the alpha
    EXPECT_EQ(_theme.brandColor().rgba(), 0xFF34C759u);
    EXPECT_EQ(_prefs.getInt(QStringLiteral("brandColor")), qint64(0xFF34C759));
}

TEST_F(ThemeControllerSetTest, FontChainEditing)
{
    _theme.setFontFallbackChain({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // A target past the end means the last place, so A moves from index 0 to behind C.
    _theme.moveFontInFallbackChain(0, 7);
    EXPECT_EQ(_theme.fontFallbackChain(), (QStringList{"B", "C", "A"}));

    QSignalSpy changed(&_theme, &ThemeController::changed);
    // A source outside 0..size−1 and a removal past the end change nothing and emit nothing.
    _theme.moveFontInFallbackChain(3, 0);
    _theme.moveFontInFallbackChain(-1, 0);
    _theme.removeFontFromFallbackChainAt(3);
    EXPECT_EQ(changed.count(), 0) << "invalid indexes are ignored";

    // A negative target means the front, so A moves from index 2 to 0.
    _theme.moveFontInFallbackChain(2, -4);
    EXPECT_EQ(_theme.fontFallbackChain(), (QStringList{"A", "B", "C"}));
    // The name is trimmed first, and a name already in the chain is neither added nor moved.
    _theme.addFontToFallbackChain(QStringLiteral(" B "));
    EXPECT_EQ(_theme.fontFallbackChain(), (QStringList{"A", "B", "C"})) << "a present entry stays where it was";
    _theme.addFontToFallbackChain(QStringLiteral("D"));
    _theme.removeFontFromFallbackChainAt(0);
    EXPECT_EQ(_theme.fontFallbackChain(), (QStringList{"B", "C", "D"}));
    EXPECT_EQ(_prefs.getStringList(QStringLiteral("fontFallbackChain")), (QStringList{"B", "C", "D"}));
}

TEST_F(ThemeControllerSetTest, NameSettersForQmlIgnoreUnknownNames)
{
    QSignalSpy changed(&_theme, &ThemeController::changed);
    // Names that match no value are dropped without a signal; neither "sepia" nor "all" is
    // accepted here.
    _theme.setModeName(QStringLiteral("sepia"));
    _theme.setUnreadBadgeModeName(QStringLiteral("all"));
    EXPECT_EQ(changed.count(), 0);
    _theme.setModeName(QStringLiteral("dark"));
    _theme.setMonospaceFontChoiceName(QStringLiteral("courierNew"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(_theme.mode(), AppearanceMode::dark);
    // The mode property reads back as its name, not its number.
    EXPECT_EQ(_theme.property("mode").toString(), QStringLiteral("dark"));
    EXPECT_EQ(_theme.monospaceFontChoice(), AppMonospaceFontChoice::courierNew);
}
