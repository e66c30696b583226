/*
 * Locates libapp.so, loads it with QLibrary, resolves its kelm_app_start entry point and calls it
 * with the view and the channel registry. Each stage that fails returns false and puts its own
 * message in error.
 */
#include "app_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {
using StartFn = bool (*)(QQuickView*, ChannelRegistry*);
}

QString AppLoader::libraryDir()
{
    const QString override = qEnvironmentVariable("KELM_APP_DIR");
    if (!override.isEmpty()) {
        return override;
    }
    // With no override, a program in /opt/kelm/bin looks in /opt/kelm/lib, since absolutePath
    // resolves the "..".
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib")).absolutePath();
}

bool AppLoader::start(QQuickView* view, ChannelRegistry* channels, QString* error)
{
    // Kept loaded for the whole run; the application is never unloaded.
    static QLibrary library;
    library.setFileName(libraryDir() + QStringLiteral("/libapp.so"));
    if (!library.isLoaded() && !library.load()) {
        *error = library.errorString();
        return false;
    }
    // The entry point must take the view and the registry and return false when it cannot build
    // the root.
    auto start = reinterpret_cast<StartFn>(library.resolve("kelm_app_start"));
    if (start == nullptr) {
        *error = QStringLiteral("libapp.so has no kelm_app_start");
        return false;
    }
    if (!start(view, channels)) {
        *error = QStringLiteral("the application root could not be built");
        return false;
    }
    return true;
}
