/*
 * Returns build locations compiled in as macros, so tests need no runtime configuration.
 * screenshotDir creates the screenshots directory beside bin on every call and returns its
 * absolute path.
 */
#include "support/test_paths.h"

#include <QDir>

namespace TestPaths {

QString sourceDir() { return QStringLiteral(KELM_TEST_SOURCE_DIR); }
QString binDir() { return QStringLiteral(KELM_BIN_DIR); }
QString libDir() { return QStringLiteral(KELM_LIB_DIR); }
QString realTdjson() { return QStringLiteral(KELM_TDJSON_REAL); }
QString tdlibTypes() { return QStringLiteral(KELM_TDLIB_TYPES); }

QString screenshotDir()
{
    const QString dir = binDir() + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

} // namespace TestPaths
