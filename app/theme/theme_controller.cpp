/*
 * Owns the appearance settings. The constructor reads every setting from the preferences store
 * through load, where each value falls back to its default when it is absent or unreadable. It
 * then applies the brand colour to AppTheme. Static helpers turn a stored brand number into a
 * colour and tidy a font chain. notify emits a property's own signal and then changed.
 */
#include "theme/theme_controller.h"

#include "platform/preferences.h"
#include "theme/app_theme.h"
#include "theme/theme_pref_keys.h"

#include <QJSEngine>
#include <QSet>

#include <limits>

ThemeController::ThemeController(Preferences& prefs, QObject* parent)
    : QObject(parent)
    , _prefs(prefs)
{
    // load runs before applyBrand so the brand that is applied is the stored one, not the default.
    load();
    AppTheme::applyBrand(_brandColor);
}

ThemeController& ThemeController::shared()
{
    // Created once on first call and never deleted, so the reference stays valid for the whole
    // run.
    static ThemeController* instance = new ThemeController(Preferences::shared());
    return *instance;
}

ThemeController* ThemeController::create(QQmlEngine*, QJSEngine*)
{
    ThemeController* controller = &shared();
    // C++ ownership stops the QML engine from deleting the shared instance when it collects its
    // wrapper.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

// An absent key and an unknown name both give the fallback.
template <typename E>
E ThemeController::readEnum(const char* key, E fallback) const
{
    const std::optional<QString> stored = _prefs.getString(QString::fromLatin1(key));
    if (!stored) {
        return fallback;
    }
    return enumFromName<E>(*stored).value_or(fallback);
}

void ThemeController::load()
{
    namespace K = ThemePrefKeys;
    // A value of the wrong kind reads as absent, so it falls back to the default as well.
    _mode = enumFromName<AppearanceMode>(_prefs.getString(K::appearanceMode).value_or(QString()))
                .value_or(AppearanceMode::system);
    // An absent key keeps the default set at declaration; a stored value outside the 32-bit range
    // also becomes the default.
    if (const auto stored = _prefs.getInt(K::brandColor)) {
        _brandColor = brandFromStored(*stored).value_or(QColor::fromRgba(kDefaultBrand));
    }
    _monospaceFontChoice = enumFromName<AppMonospaceFontChoice>(
                               _prefs.getString(K::monospaceFontChoice).value_or(QString()))
                               .value_or(AppMonospaceFontChoice::menlo);
    // The family is trimmed, so a stored "  Fira Code " is used as "Fira Code".
    _customMonospaceFontFamily = _prefs.getString(K::customMonospaceFontFamily).value_or(QString()).trimmed();

    _emojiFont = EmojiFontChoice::system();
    _emojiFont.key = EmojiFontChoice::migrateStoredKey(_prefs.getString(K::emojiFontChoice));
    // The system choice keeps its localization key label and no licence; other fonts use the key
    // as label if none is stored.
    if (!_emojiFont.isSystem()) {
        _emojiFont.label = _prefs.getString(K::emojiFontLabel).value_or(_emojiFont.key);
        _emojiFont.license = _prefs.getString(K::emojiFontLicense);
    }

    // Cleaned on load, so a stored chain with blanks or repeats is used without them.
    _fontFallbackChain = cleanFontChain(_prefs.getStringList(K::fontFallbackChain).value_or(QStringList()));
    // Scales are used as stored: another version may allow a wider range.
    _fontScale = _prefs.getDouble(K::fontScale).value_or(1.0);
    _interfaceScale = _prefs.getDouble(K::interfaceScale).value_or(1.0);

    // Each toggle is read under its enum name; for example, an absent "hideSidebarPhone" reads
    // false.
    for (int i = 0; i < kDisplayFlagCount; ++i) {
        const auto f = static_cast<DisplayFlag>(i);
        _flags[static_cast<std::size_t>(i)] = _prefs.getBool(enumName(f)).value_or(displayFlagDefault(f));
    }

    _groupAssistantPlacement = enumFromName<GroupAssistantPlacement>(
                                   _prefs.getString(K::groupAssistantPlacement).value_or(QString()))
                                   .value_or(GroupAssistantPlacement::secondScreen);
    _unreadBadgeMode = enumFromName<UnreadBadgeMode>(_prefs.getString(K::unreadBadgeMode).value_or(QString()))
                           .value_or(UnreadBadgeMode::messages);
    _unreadBadgeOverflowMode = enumFromName<UnreadBadgeOverflowMode>(
                                   _prefs.getString(K::unreadBadgeOverflowMode).value_or(QString()))
                                   .value_or(UnreadBadgeOverflowMode::capped);
    _chatWallpaperId = _prefs.getString(K::chatWallpaperId).value_or(QStringLiteral("aurora"));
    _reduceTransparency = _prefs.getBool(K::reduceTransparency).value_or(false);
}

std::optional<QColor> ThemeController::brandFromStored(qint64 stored)
{
    // Older writers stored the colour as a signed 32-bit number; both spellings name one colour.
    if (stored < std::numeric_limits<qint32>::min() || stored > std::numeric_limits<quint32>::max()) {
        return std::nullopt;
    }
    // Masking folds both spellings together: a signed -16776961 and an unsigned 4278190335 both
    // give 0xFF0000FF.
    QRgb argb = static_cast<QRgb>(static_cast<quint32>(stored & 0xFFFFFFFF));
    if (qAlpha(argb) == 0) {
        // An accent of alpha 0 would make every button and outgoing bubble invisible.
        argb |= 0xFF000000u;
    }
    return QColor::fromRgba(argb);
}

// The first occurrence keeps its place; for example, [" A", "", "B", "A"] gives ["A", "B"].
QStringList ThemeController::cleanFontChain(const QStringList& chain)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& entry : chain) {
        const QString family = entry.trimmed();
        if (family.isEmpty() || seen.contains(family)) {
            continue;
        }
        seen.insert(family);
        out.append(family);
    }
    return out;
}

void ThemeController::notify(void (ThemeController::*signal)())
{
    // The property's own signal goes first, so a listener that only watches changed sees it after
    // every specific listener has run.
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}
