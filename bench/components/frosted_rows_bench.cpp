// Frame time of a list of 50 frosted rows (backdrop blur on every row) against the same rows drawn
// solid (reduce transparency), the baseline for long frosted lists. Needs a GL platform: run under
// xvfb-run with QT_QPA_PLATFORM=xcb.
#include "app_entry.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

namespace {

// Moves the list by a few units and waits until that frame is on screen.
bool renderOneFrame(QQuickView& view, QQuickItem* list, int step)
{
    QEventLoop loop;
    bool swapped = false;
    const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    }, Qt::QueuedConnection);
    list->setProperty("contentY", (step % 60) * 3);
    view.update();
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return swapped;
}

void frostedRows(benchmark::State& state)
{
    const bool reduce = state.range(0) != 0;
    kelm_app_register_qml();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setInitialProperties({{QStringLiteral("reduce"), reduce}});
    view.setSource(QUrl::fromLocalFile(QStringLiteral(KELM_BENCH_SOURCE_DIR "/FrostedRows.qml")));
    if (view.status() != QQuickView::Ready) {
        state.SkipWithError("the scene did not load");
        return;
    }
    view.resize(480, 900);
    view.show();
    auto* list = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("list"));
    for (int i = 0; i < 10; ++i) {
        renderOneFrame(view, list, i); // warm-up: shaders, textures
    }
    int step = 0;
    for (auto _ : state) {
        if (!renderOneFrame(view, list, ++step)) {
            state.SkipWithError("no frame was drawn");
            return;
        }
    }
    state.SetLabel(reduce ? "solid rows" : "frosted rows");
}

} // namespace

BENCHMARK(frostedRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
