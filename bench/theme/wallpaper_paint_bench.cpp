// What one paint of a wallpaper costs, and so what the layer saves by keeping its painting.
#include "theme/chat_wallpaper.h"
#include "theme/date_text.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

static void BM_PaintWallpaper(benchmark::State& state)
{
    // Argument 0 indexes ChatWallpapers::all(); arguments 1 and 2 are the image's width and
    // height.
    const ChatWallpaper& wallpaper = ChatWallpapers::all().at(static_cast<qsizetype>(state.range(0)));
    const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A painter is begun and ended on every iteration, so that cost is timed as well. The
        // image is painted over without being cleared.
        QPainter painter(&image);
        wallpaper.painter(painter, QSizeF(size), false);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(wallpaper.id.toStdString());
}
BENCHMARK(BM_PaintWallpaper)->Args({0, 1000, 600})->Args({1, 1000, 600})->Args({1, 2560, 1440})->Args({3, 72, 96});

static void BM_ListLabel(benchmark::State& state)
{
    const DateText::Clock clock = DateText::Clock::system();
    // Starts 400 days in the past and moves one second per iteration, so every call gets a new
    // time.
    qint64 t = clock.now.toSecsSinceEpoch() - 400 * 86400;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DateText::listLabel(t++, clock));
    }
}
BENCHMARK(BM_ListLabel);

int main(int argc, char** argv)
{
    // The variable is set before QGuiApplication is created, so the benchmark runs without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
