#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <array>

class QPainter;

// Paints a wallpaper across a canvas of the given size, in its light or dark version.
using ChatWallpaperPainter = void (*)(QPainter& painter, const QSizeF& size, bool dark);

// One built-in wallpaper, painted from code: a linear gradient with three soft orbs on top.
struct ChatWallpaper {
    QString id;
    QString labelKey;
    std::array<QColor, 3> swatch; // describes the wallpaper; not used for painting
    ChatWallpaperPainter painter = nullptr;

    // The localized name.
    QString label() const;
};

namespace ChatWallpapers {
// The four wallpapers in display order: gradient, aurora, dusk, mist.
const QList<ChatWallpaper>& all();
// The wallpaper with that id; "aurora" for any other id.
const ChatWallpaper& byId(const QString& id);
} // namespace ChatWallpapers
