// Start-up list fill: the main window's function list filled from databases of 1,000 to
// 1,000,000 functions, beside the bare SQLite read of the same names in the same run.

#include "synthetic.h"

#include "main.h"
#include "statements.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void BM_BareRead(benchmark::State &state)
{
    const QString path = syntheticDatabase(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRead(path, Statements::allNames()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FillFunctionList(benchmark::State &state)
{
    useSyntheticDatabase(int(state.range(0)));
    TfrmMain window;
    for (auto _ : state)
        window.FillFunctionList({ Statements::allNames(), {} });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// From nothing to the main window on screen with the full list: create, show, paint.
void BM_StartupShown(benchmark::State &state)
{
    useSyntheticDatabase(int(state.range(0)));
    for (auto _ : state) {
        TfrmMain window;
        window.show();
        QApplication::processEvents();
        window.repaint();
        benchmark::DoNotOptimize(window.isVisible());
        state.counters["resident_MB"] = residentMegabytes();
    }
}

} // namespace

BENCHMARK(BM_BareRead)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFunctionList)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupShown)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
