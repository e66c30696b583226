/*
 * Picks the support folder: KELM_DATA_DIR, else the platform's app-data location, else
 * ~/.local/share/Kelm, and creates it on every call.
 */
#include "platform/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString supportDir()
{
    QString dir = qEnvironmentVariable("KELM_DATA_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    if (dir.isEmpty()) {
        dir = QDir::homePath() + QStringLiteral("/.local/share/Kelm");
    }
    QDir().mkpath(dir);
    return dir;
}

} // namespace AppPaths
