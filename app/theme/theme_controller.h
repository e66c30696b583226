#pragma once

#include "theme/app_monospace_font_choice.h"
#include "theme/display_flag.h"
#include "theme/display_modes.h"
#include "theme/emoji_font_choice.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>

class Preferences;
class QQmlEngine;
class QJSEngine;

// The one app-wide owner of appearance and display settings. Every setter stores the new value in
// the preferences store (the write completes later) and then notifies once: the property's own
// signal and `changed`. Enumerations reach QML as the names of their values.
class ThemeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // "system", "light" or "dark"
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY modeChanged)
    // the accent colour; always opaque
    Q_PROPERTY(QColor brandColor READ brandColor WRITE setBrandColor NOTIFY brandColorChanged)
    // name of an AppMonospaceFontChoice value
    Q_PROPERTY(QString monospaceFontChoice READ monospaceFontChoiceName WRITE setMonospaceFontChoiceName NOTIFY monospaceFontChoiceChanged)
    // family used by the "custom" monospace choice (plain or "google:" value)
    Q_PROPERTY(QString customMonospaceFontFamily READ customMonospaceFontFamily WRITE setCustomMonospaceFontFamily NOTIFY customMonospaceFontFamilyChanged)
    // key of the selected emoji font ("system" for the system fonts)
    Q_PROPERTY(QString emojiFontKey READ emojiFontKey NOTIFY emojiFontChanged)
    // label of the emoji font (a localization key for the system choice)
    Q_PROPERTY(QString emojiFontLabel READ emojiFontLabel NOTIFY emojiFontChanged)
    // licence text of the emoji font, empty when none
    Q_PROPERTY(QString emojiFontLicense READ emojiFontLicense NOTIFY emojiFontChanged)
    // the user's font families, first one draws
    Q_PROPERTY(QStringList fontFallbackChain READ fontFallbackChain WRITE setFontFallbackChain NOTIFY fontFallbackChainChanged)
    // text scale, 0.8 to 1.4 when set here
    Q_PROPERTY(double fontScale READ fontScale WRITE setFontScale NOTIFY fontScaleChanged)
    // scale of the whole interface, 0.66 to 1.5 when set here
    Q_PROPERTY(double interfaceScale READ interfaceScale WRITE setInterfaceScale NOTIFY interfaceScaleChanged)
    // group avatars as circles instead of rounded squares
    Q_PROPERTY(bool circularGroupAvatars READ circularGroupAvatars WRITE setCircularGroupAvatars NOTIFY circularGroupAvatarsChanged)
    // folder filter above the chat list
    Q_PROPERTY(bool showChatFolderFilter READ showChatFolderFilter WRITE setShowChatFolderFilter NOTIFY showChatFolderFilterChanged)
    // search field of the chat list
    Q_PROPERTY(bool showChatListSearch READ showChatListSearch WRITE setShowChatListSearch NOTIFY showChatListSearchChanged)
    // hide the own phone number in the profile banner
    Q_PROPERTY(bool hideSidebarPhone READ hideSidebarPhone WRITE setHideSidebarPhone NOTIFY hideSidebarPhoneChanged)
    // members' role tags beside names
    Q_PROPERTY(bool showMemberTags READ showMemberTags WRITE setShowMemberTags NOTIFY showMemberTagsChanged)
    // paid name colours in the chat list
    Q_PROPERTY(bool showPremiumNameColors READ showPremiumNameColors WRITE setShowPremiumNameColors NOTIFY showPremiumNameColorsChanged)
    // emoji statuses in the chat list
    Q_PROPERTY(bool showPremiumEmojiStatus READ showPremiumEmojiStatus WRITE setShowPremiumEmojiStatus NOTIFY showPremiumEmojiStatusChanged)
    // paid name colours inside conversations
    Q_PROPERTY(bool showChatPremiumNameColors READ showChatPremiumNameColors WRITE setShowChatPremiumNameColors NOTIFY showChatPremiumNameColorsChanged)
    // emoji statuses inside conversations
    Q_PROPERTY(bool showChatPremiumEmojiStatus READ showChatPremiumEmojiStatus WRITE setShowChatPremiumEmojiStatus NOTIFY showChatPremiumEmojiStatusChanged)
    // time and delivery marks on bubbles
    Q_PROPERTY(bool showMessageMetaIndicators READ showMessageMetaIndicators WRITE setShowMessageMetaIndicators NOTIFY showMessageMetaIndicatorsChanged)
    // open conversations at the latest message instead of the first unread
    Q_PROPERTY(bool openChatsAtLatest READ openChatsAtLatest WRITE setOpenChatsAtLatest NOTIFY openChatsAtLatestChanged)
    // consecutive images grouped into one gallery
    Q_PROPERTY(bool groupImageMessages READ groupImageMessages WRITE setGroupImageMessages NOTIFY groupImageMessagesChanged)
    // the Channels main tab
    Q_PROPERTY(bool showChannelsTab READ showChannelsTab WRITE setShowChannelsTab NOTIFY showChannelsTabChanged)
    // the Moments main tab
    Q_PROPERTY(bool showMomentsTab READ showMomentsTab WRITE setShowMomentsTab NOTIFY showMomentsTabChanged)
    // "top", "chronological" or "secondScreen"
    Q_PROPERTY(QString groupAssistantPlacement READ groupAssistantPlacementName WRITE setGroupAssistantPlacementName NOTIFY groupAssistantPlacementChanged)
    // "messages" or "chats"
    Q_PROPERTY(QString unreadBadgeMode READ unreadBadgeModeName WRITE setUnreadBadgeModeName NOTIFY unreadBadgeModeChanged)
    // "capped" or "exact"
    Q_PROPERTY(QString unreadBadgeOverflowMode READ unreadBadgeOverflowModeName WRITE setUnreadBadgeOverflowModeName NOTIFY unreadBadgeOverflowModeChanged)
    // large counts shown as "99+"
    Q_PROPERTY(bool capUnreadBadgeAt99 READ capUnreadBadgeAt99 WRITE setCapUnreadBadgeAt99 NOTIFY unreadBadgeOverflowModeChanged)
    // the badge counts chats rather than messages
    Q_PROPERTY(bool unreadBadgeShowsChatCount READ unreadBadgeShowsChatCount WRITE setUnreadBadgeShowsChatCount NOTIFY unreadBadgeModeChanged)
    // id of the wallpaper behind chats and lists
    Q_PROPERTY(QString chatWallpaperId READ chatWallpaperId WRITE setChatWallpaperId NOTIFY chatWallpaperIdChanged)
    // frosted surfaces and bubble fills drawn opaque
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY reduceTransparencyChanged)

public:
    // Reads every setting from the store and applies the brand colour; writes nothing.
    explicit ThemeController(Preferences& prefs, QObject* parent = nullptr);

    // The app-wide controller over the shared preferences store.
    static ThemeController& shared();
    static ThemeController* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    static constexpr double kMinFontScale = 0.8;
    static constexpr double kMaxFontScale = 1.4;
    static constexpr double kMinInterfaceScale = 0.66;
    static constexpr double kMaxInterfaceScale = 1.5;
    static constexpr QRgb kDefaultBrand = 0xFF007AFF;

    AppearanceMode mode() const { return _mode; }
    void setMode(AppearanceMode mode);
    QColor brandColor() const { return _brandColor; }
    void setBrandColor(const QColor& colour);
    AppMonospaceFontChoice monospaceFontChoice() const { return _monospaceFontChoice; }
    void setMonospaceFontChoice(AppMonospaceFontChoice choice);
    QString customMonospaceFontFamily() const { return _customMonospaceFontFamily; }
    void setCustomMonospaceFontFamily(const QString& family);
    const EmojiFontChoice& emojiFont() const { return _emojiFont; }
    QString emojiFontKey() const { return _emojiFont.key; }
    QString emojiFontLabel() const { return _emojiFont.label; }
    QString emojiFontLicense() const { return _emojiFont.license.value_or(QString()); }

    QStringList fontFallbackChain() const { return _fontFallbackChain; }
    void setFontFallbackChain(const QStringList& chain);
    Q_INVOKABLE void addFontToFallbackChain(const QString& family);
    Q_INVOKABLE void moveFontInFallbackChain(int from, int to);
    Q_INVOKABLE void removeFontFromFallbackChainAt(int index);
    // Trimmed, blanks dropped, the first of equal entries kept.
    static QStringList cleanFontChain(const QStringList& chain);

    double fontScale() const { return _fontScale; }
    void setFontScale(double scale);
    double interfaceScale() const { return _interfaceScale; }
    void setInterfaceScale(double scale);

    bool flag(DisplayFlag flag) const { return _flags[static_cast<std::size_t>(flag)]; }
    // Stores and notifies even when the value is unchanged.
    void setFlag(DisplayFlag flag, bool value);

    bool circularGroupAvatars() const { return flag(DisplayFlag::circularGroupAvatars); }
    void setCircularGroupAvatars(bool v) { setFlag(DisplayFlag::circularGroupAvatars, v); }
    bool showChatFolderFilter() const { return flag(DisplayFlag::showChatFolderFilter); }
    void setShowChatFolderFilter(bool v) { setFlag(DisplayFlag::showChatFolderFilter, v); }
    bool showChatListSearch() const { return flag(DisplayFlag::showChatListSearch); }
    void setShowChatListSearch(bool v) { setFlag(DisplayFlag::showChatListSearch, v); }
    bool hideSidebarPhone() const { return flag(DisplayFlag::hideSidebarPhone); }
    void setHideSidebarPhone(bool v) { setFlag(DisplayFlag::hideSidebarPhone, v); }
    bool showMemberTags() const { return flag(DisplayFlag::showMemberTags); }
    void setShowMemberTags(bool v) { setFlag(DisplayFlag::showMemberTags, v); }
    bool showPremiumNameColors() const { return flag(DisplayFlag::showPremiumNameColors); }
    void setShowPremiumNameColors(bool v) { setFlag(DisplayFlag::showPremiumNameColors, v); }
    bool showPremiumEmojiStatus() const { return flag(DisplayFlag::showPremiumEmojiStatus); }
    void setShowPremiumEmojiStatus(bool v) { setFlag(DisplayFlag::showPremiumEmojiStatus, v); }
    bool showChatPremiumNameColors() const { return flag(DisplayFlag::showChatPremiumNameColors); }
    void setShowChatPremiumNameColors(bool v) { setFlag(DisplayFlag::showChatPremiumNameColors, v); }
    bool showChatPremiumEmojiStatus() const { return flag(DisplayFlag::showChatPremiumEmojiStatus); }
    void setShowChatPremiumEmojiStatus(bool v) { setFlag(DisplayFlag::showChatPremiumEmojiStatus, v); }
    bool showMessageMetaIndicators() const { return flag(DisplayFlag::showMessageMetaIndicators); }
    void setShowMessageMetaIndicators(bool v) { setFlag(DisplayFlag::showMessageMetaIndicators, v); }
    bool openChatsAtLatest() const { return flag(DisplayFlag::openChatsAtLatest); }
    void setOpenChatsAtLatest(bool v) { setFlag(DisplayFlag::openChatsAtLatest, v); }
    bool groupImageMessages() const { return flag(DisplayFlag::groupImageMessages); }
    void setGroupImageMessages(bool v) { setFlag(DisplayFlag::groupImageMessages, v); }
    bool showChannelsTab() const { return flag(DisplayFlag::showChannelsTab); }
    void setShowChannelsTab(bool v) { setFlag(DisplayFlag::showChannelsTab, v); }
    bool showMomentsTab() const { return flag(DisplayFlag::showMomentsTab); }
    void setShowMomentsTab(bool v) { setFlag(DisplayFlag::showMomentsTab, v); }

    GroupAssistantPlacement groupAssistantPlacement() const { return _groupAssistantPlacement; }
    void setGroupAssistantPlacement(GroupAssistantPlacement placement);
    UnreadBadgeMode unreadBadgeMode() const { return _unreadBadgeMode; }
    void setUnreadBadgeMode(UnreadBadgeMode mode);
    UnreadBadgeOverflowMode unreadBadgeOverflowMode() const { return _unreadBadgeOverflowMode; }
    void setUnreadBadgeOverflowMode(UnreadBadgeOverflowMode mode);
    bool capUnreadBadgeAt99() const { return _unreadBadgeOverflowMode == UnreadBadgeOverflowMode::capped; }
    void setCapUnreadBadgeAt99(bool cap);
    bool unreadBadgeShowsChatCount() const { return _unreadBadgeMode == UnreadBadgeMode::chats; }
    void setUnreadBadgeShowsChatCount(bool chats);
    // The badge text of a count under the current overflow mode.
    Q_INVOKABLE QString formatUnreadCount(qint64 count) const { return format(_unreadBadgeOverflowMode, count); }

    QString chatWallpaperId() const { return _chatWallpaperId; }
    // Does nothing when the id is the current one.
    void setChatWallpaperId(const QString& id);
    bool reduceTransparency() const { return _reduceTransparency; }
    // Does nothing when the value is the current one.
    void setReduceTransparency(bool reduce);

    // Name-based forms for QML; an unknown name is ignored.
    QString modeName() const { return enumName(_mode); }
    void setModeName(const QString& name);
    QString monospaceFontChoiceName() const { return enumName(_monospaceFontChoice); }
    void setMonospaceFontChoiceName(const QString& name);
    QString groupAssistantPlacementName() const { return enumName(_groupAssistantPlacement); }
    void setGroupAssistantPlacementName(const QString& name);
    QString unreadBadgeModeName() const { return enumName(_unreadBadgeMode); }
    void setUnreadBadgeModeName(const QString& name);
    QString unreadBadgeOverflowModeName() const { return enumName(_unreadBadgeOverflowMode); }
    void setUnreadBadgeOverflowModeName(const QString& name);

    // A stored brand value as a colour: 32-bit ARGB (written unsigned, or signed by older writers);
    // alpha 0 is shown opaque; anything else gives nothing.
    static std::optional<QColor> brandFromStored(qint64 stored);

Q_SIGNALS:
    // Emitted once after every change, besides the property's own signal.
    void changed();
    void modeChanged();
    void brandColorChanged();
    void monospaceFontChoiceChanged();
    void customMonospaceFontFamilyChanged();
    void emojiFontChanged();
    void fontFallbackChainChanged();
    void fontScaleChanged();
    void interfaceScaleChanged();
    void circularGroupAvatarsChanged();
    void showChatFolderFilterChanged();
    void showChatListSearchChanged();
    void hideSidebarPhoneChanged();
    void showMemberTagsChanged();
    void showPremiumNameColorsChanged();
    void showPremiumEmojiStatusChanged();
    void showChatPremiumNameColorsChanged();
    void showChatPremiumEmojiStatusChanged();
    void showMessageMetaIndicatorsChanged();
    void openChatsAtLatestChanged();
    void groupImageMessagesChanged();
    void showChannelsTabChanged();
    void showMomentsTabChanged();
    void groupAssistantPlacementChanged();
    void unreadBadgeModeChanged();
    void unreadBadgeOverflowModeChanged();
    void chatWallpaperIdChanged();
    void reduceTransparencyChanged();

private:
    void load();
    void notify(void (ThemeController::*signal)());
    void storeChain(QStringList chain);
    template <typename E>
    E readEnum(const char* key, E fallback) const;

    Preferences& _prefs;
    AppearanceMode _mode = AppearanceMode::system;
    QColor _brandColor = QColor::fromRgba(kDefaultBrand);
    AppMonospaceFontChoice _monospaceFontChoice = AppMonospaceFontChoice::menlo;
    QString _customMonospaceFontFamily;
    EmojiFontChoice _emojiFont;
    QStringList _fontFallbackChain;
    double _fontScale = 1.0;
    double _interfaceScale = 1.0;
    std::array<bool, kDisplayFlagCount> _flags{};
    GroupAssistantPlacement _groupAssistantPlacement = GroupAssistantPlacement::secondScreen;
    UnreadBadgeMode _unreadBadgeMode = UnreadBadgeMode::messages;
    UnreadBadgeOverflowMode _unreadBadgeOverflowMode = UnreadBadgeOverflowMode::capped;
    QString _chatWallpaperId = QStringLiteral("aurora");
    bool _reduceTransparency = false;
};
