#include "support/scene_renderer.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

QUrl scene()
{
    return QUrl::fromLocalFile(TestPaths::sourceDir() + QStringLiteral("/components/SurfacesScene.qml"));
}

// Variance of the luminance inside a rectangle: a busy backdrop is high, a blurred one low.
double variance(const QImage& image, const QRect& rect)
{
    double sum = 0;
    double sumSq = 0;
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const double l = qGray(image.pixel(x, y));
            sum += l;
            sumSq += l * l;
            ++n;
        }
    }
    const double mean = sum / n;
    return sumSq / n - mean * mean;
}

class SurfacesScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The scene switches the theme; keep that out of the user's preferences.
        static QTemporaryDir data;
        qputenv("KELM_DATA_DIR", data.path().toUtf8());
    }

    QImage render(const QString& mode, bool dark, bool reduce, const QString& name)
    {
        SceneRenderer::Options options;
        options.size = QSize(800, 600);
        options.settleMs = 450;
        options.initialProperties = {{QStringLiteral("mode"), mode},
                                     {QStringLiteral("dark"), dark},
                                     {QStringLiteral("reduce"), reduce}};
        QString error;
        QImage image = SceneRenderer::render(scene(), options, &error);
        EXPECT_FALSE(image.isNull()) << error.toStdString();
        if (!image.isNull()) {
            image.save(TestPaths::screenshotDir() + QStringLiteral("/components_") + name + QStringLiteral(".png"));
        }
        return image;
    }
};

// Inside the thick surface (below its label) and the same size of open background beside it.
const QRect kInsideSurface(60, 180, 180, 60);
const QRect kOutside(60, 400, 180, 60);

TEST_F(SurfacesScene, EverySurfaceInEveryLookBlursOnlyWhenTransparencyIsAllowed)
{
    struct Row {
        const char* name;
        bool dark;
        bool reduce;
    };
    const std::vector<Row> rows{{"surfaces_light", false, false}, {"surfaces_dark", true, false},
                                {"surfaces_reduced", false, true}, {"surfaces_dark_reduced", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage image = render(QStringLiteral("surfaces"), row.dark, row.reduce, QString::fromLatin1(row.name));
        ASSERT_FALSE(image.isNull());
        const double inside = variance(image, kInsideSurface);
        const double outside = variance(image, kOutside);
        EXPECT_GT(outside, 500.0);
        if (row.reduce) {
            // A solid colour: nothing of the checkerboard shows through.
            EXPECT_LT(inside, 1.0);
        } else {
            // Blurred, but the backdrop still colours it (it is not a solid fill).
            EXPECT_LT(inside, outside * 0.1);
            EXPECT_GT(inside, 0.5);
        }
    }
}

TEST_F(SurfacesScene, OverlayServicesRender)
{
    const std::vector<std::pair<QString, bool>> rows{{QStringLiteral("toasts"), false}, {QStringLiteral("toasts"), true},
                                                     {QStringLiteral("dialog1"), false}, {QStringLiteral("dialog2"), false},
                                                     {QStringLiteral("dialog2"), true}, {QStringLiteral("sheet"), false},
                                                     {QStringLiteral("sheet"), true}};
    for (const auto& [mode, dark] : rows) {
        SCOPED_TRACE(mode.toStdString());
        const QImage image = render(mode, dark, false, mode + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        ASSERT_FALSE(image.isNull());
        // Each of them is centred: the middle column differs from the bare checkerboard at the left edge.
        EXPECT_NE(image.pixel(400, mode == QStringLiteral("toasts") ? 470 : 300), image.pixel(5, 300));
    }
}

} // namespace
