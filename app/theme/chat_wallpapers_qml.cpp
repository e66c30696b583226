/*
 * Exposes the wallpaper list to QML; each per-id call goes through byId, so an unknown id answers
 * for the default wallpaper.
 */
#include "theme/chat_wallpapers_qml.h"

#include "theme/chat_wallpaper.h"

QStringList ChatWallpapersQml::ids() const
{
    QStringList out;
    for (const ChatWallpaper& wallpaper : ChatWallpapers::all()) {
        out.append(wallpaper.id);
    }
    return out;
}

QString ChatWallpapersQml::label(const QString& id) const
{
    return ChatWallpapers::byId(id).label();
}

QString ChatWallpapersQml::resolve(const QString& id) const
{
    return ChatWallpapers::byId(id).id;
}

QList<QColor> ChatWallpapersQml::swatch(const QString& id) const
{
    const auto& swatch = ChatWallpapers::byId(id).swatch;
    // Copies the fixed three-colour array into a list that QML can read.
    return {swatch.begin(), swatch.end()};
}
