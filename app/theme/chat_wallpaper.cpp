/*
 * Defines the four built-in chat wallpapers. Each one is a painter function that fills a linear
 * gradient and lays three translucent orbs over it, with separate light and dark colour sets.
 * all() builds the list once in a function-local static. byId searches that list linearly and
 * falls back to its second entry, so every lookup returns a reference into the same list. Each
 * entry also carries a swatch and a label key.
 */
#include "theme/chat_wallpaper.h"

#include "l10n/app_strings.h"
#include "theme/wallpaper_painting.h"

#include <QPainter>

namespace {

using WallpaperPainting::fillLinearGradient;
using WallpaperPainting::paintSoftOrbs;

// Diagonal gradient from top-left to bottom-right over four stops; the dark set starts and ends on
// the same colour.
void paintGradient(QPainter& p, const QSizeF& s, bool dark)
{
    static constexpr std::array<QRgb, 4> light{0xFFD6E6FF, 0xFFE8D5FF, 0xFFFFD6E8, 0xFFD6F5FF};
    static constexpr std::array<QRgb, 4> night{0xFF1A1A2E, 0xFF16213E, 0xFF0F3460, 0xFF1A1A2E};
    static constexpr std::array<qreal, 4> stops{0, 0.35, 0.7, 1.0};
    fillLinearGradient(p, s, {0, 0}, {s.width(), s.height()}, dark ? night : light, stops);
    paintSoftOrbs(p, s, dark ? std::array<QRgb, 3>{0x6640A0FF, 0x55A78BFA, 0x44FF8FAB}
                             : std::array<QRgb, 3>{0x6680B8FF, 0x55C4A8FF, 0x55FFB0D0});
}

// Diagonal from bottom-left to top-right, the opposite slant to gradient and mist.
void paintAurora(QPainter& p, const QSizeF& s, bool dark)
{
    static constexpr std::array<QRgb, 3> light{0xFFE8FFF5, 0xFFE0F0FF, 0xFFF3E8FF};
    static constexpr std::array<QRgb, 3> night{0xFF0B1F1A, 0xFF0D2137, 0xFF1A1030};
    static constexpr std::array<qreal, 3> stops{0, 0.5, 1.0};
    fillLinearGradient(p, s, {0, s.height()}, {s.width(), 0}, dark ? night : light, stops);
    paintSoftOrbs(p, s, dark ? std::array<QRgb, 3>{0x664ADE80, 0x553B82F6, 0x55A78BFA}
                             : std::array<QRgb, 3>{0x666EE7B7, 0x5560A5FA, 0x55C4B5FD});
}

// Vertical gradient, top to bottom.
void paintDusk(QPainter& p, const QSizeF& s, bool dark)
{
    static constexpr std::array<QRgb, 3> light{0xFFFFE0CC, 0xFFE8D0F0, 0xFFC5D0F0};
    static constexpr std::array<QRgb, 3> night{0xFF2D1B4E, 0xFF1A1035, 0xFF0D0B1A};
    static constexpr std::array<qreal, 3> stops{0, 0.5, 1.0};
    fillLinearGradient(p, s, {0, 0}, {0, s.height()}, dark ? night : light, stops);
    paintSoftOrbs(p, s, dark ? std::array<QRgb, 3>{0x66FF8A65, 0x557E57C2, 0x443F51B5}
                             : std::array<QRgb, 3>{0x66FFAB91, 0x55B39DDB, 0x559FA8DA});
}

// Top-left to bottom-right like gradient, but over three stops.
void paintMist(QPainter& p, const QSizeF& s, bool dark)
{
    static constexpr std::array<QRgb, 3> light{0xFFF0F4F8, 0xFFDCE6F0, 0xFFC8D6E4};
    static constexpr std::array<QRgb, 3> night{0xFF14181E, 0xFF1C222A, 0xFF101418};
    static constexpr std::array<qreal, 3> stops{0, 0.5, 1.0};
    fillLinearGradient(p, s, {0, 0}, {s.width(), s.height()}, dark ? night : light, stops);
    paintSoftOrbs(p, s, dark ? std::array<QRgb, 3>{0x4490A4AE, 0x33445566, 0x337890A0}
                             : std::array<QRgb, 3>{0x55FFFFFF, 0x449BB0C9, 0x33A8BDD0});
}

// Wraps the literal id and label key in QStrings and turns the three ARGB values into colours;
// every swatch given below is fully opaque.
ChatWallpaper make(const char* id, const char* labelKey, std::array<QRgb, 3> swatch, ChatWallpaperPainter painter)
{
    return {QString::fromLatin1(id), QString::fromLatin1(labelKey),
            {QColor::fromRgba(swatch[0]), QColor::fromRgba(swatch[1]), QColor::fromRgba(swatch[2])}, painter};
}

} // namespace

QString ChatWallpaper::label() const
{
    // The entry stores only the key and passes it to AppStrings::t on each call.
    return AppStrings::t(labelKey);
}

namespace ChatWallpapers {

const QList<ChatWallpaper>& all()
{
    static const QList<ChatWallpaper> list{
        make("gradient", "wallpaperGradient", {0xFFB8D4FF, 0xFFE8D5FF, 0xFFFFD6E8}, &paintGradient),
        make("aurora", "wallpaperAurora", {0xFF6EE7B7, 0xFF3B82F6, 0xFFA78BFA}, &paintAurora),
        make("dusk", "wallpaperDusk", {0xFFFF8A65, 0xFF7E57C2, 0xFF1A237E}, &paintDusk),
        make("mist", "wallpaperMist", {0xFFE8EEF5, 0xFFC5D5E8, 0xFF9BB0C9}, &paintMist),
    };
    return list;
}

const ChatWallpaper& byId(const QString& id)
{
    const QList<ChatWallpaper>& list = all();
    for (const ChatWallpaper& wallpaper : list) {
        if (wallpaper.id == id) {
            return wallpaper;
        }
    }
    // Index 1 depends on the order of the list in all(), so reordering that list changes the
    // fallback.
    return list.at(1); // aurora, the stored default as well
}

} // namespace ChatWallpapers
