#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// Starts the real program and checks that its first frame shows the root.
TEST(HostStart, ShowsTheRootAndSavesItsFirstFrame)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("kelm.png"));
    QProcess kelm;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KELM_DATA_DIR"), dir.path());
    kelm.setProcessEnvironment(env);
    kelm.start(TestPaths::binDir() + QStringLiteral("/kelm"),
               {QStringLiteral("--screenshot"), shot, QStringLiteral("--exit-after-screenshot")});
    ASSERT_TRUE(kelm.waitForFinished(60000)) << kelm.readAllStandardError().toStdString();
    EXPECT_EQ(kelm.exitCode(), 0) << kelm.readAllStandardError().toStdString();

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 720);
    EXPECT_GE(image.height(), 480);
    // Background in the corner, dark text of the product name in the middle.
    EXPECT_EQ(image.pixelColor(5, 5).name(), QStringLiteral("#f4f6fa"));
    int dark = 0;
    const QRect middle(image.width() / 2 - 100, image.height() / 2 - 40, 200, 80);
    for (int y = middle.top(); y < middle.bottom(); ++y) {
        for (int x = middle.left(); x < middle.right(); ++x) {
            dark += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 200);
}
