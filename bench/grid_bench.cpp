// How long the results grid takes to show a table a sweep has just filled, the
// part of Compute Multi-Values after the sweep itself, and to copy a whole table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>

#include "calc/commands.h"
#include "platform/rowmemory.h"
#include "ui/plotseries.h"
#include "ui/resultsgrid.h"

namespace {

void BM_showSweptTable(benchmark::State& state) {
    const auto points = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        ionetta::CalculatorState calculator;
        calculator.table().setRowMemory(ionetta::largePageRowMemory());
        calculator.setText(ionetta::Field::Imax, std::to_string(points - 1));
        calculator.setText(ionetta::Field::Iinterval, "1");
        ionetta::ui::ResultsGrid grid(calculator.table());
        grid.resize(266, 353);
        grid.show();
        QApplication::processEvents();
        ionetta::sweep(calculator, '.');
        state.ResumeTiming();
        grid.showTable();
        grid.repaint();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_showSweptTable)
    ->Arg(1'000'001)
    ->Arg(10'000'001)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Select All and Copy: the table's text built and handed to the clipboard.
void BM_copyWholeTable(benchmark::State& state) {
    const auto points = state.range(0);
    ionetta::CalculatorState calculator;
    calculator.table().setRowMemory(ionetta::largePageRowMemory());
    calculator.setText(ionetta::Field::Imax, std::to_string(points - 1));
    calculator.setText(ionetta::Field::Iinterval, "1");
    ionetta::sweep(calculator, '.');
    ionetta::ui::ResultsGrid grid(calculator.table());
    grid.showTable();
    for (auto _ : state) {
        grid.selectAll();
        grid.copySelection();
        state.PauseTiming();
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_copyWholeTable)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The plot's curve from a swept table: read twice and decimated into the columns
// of a wide screen.
void BM_readPlotSeries(benchmark::State& state) {
    const auto points = state.range(0);
    ionetta::CalculatorState calculator;
    calculator.table().setRowMemory(ionetta::largePageRowMemory());
    calculator.setText(ionetta::Field::Imax, std::to_string(points - 1));
    calculator.setText(ionetta::Field::Iinterval, "1");
    ionetta::sweep(calculator, '.');
    for (auto _ : state) {
        const auto series = ionetta::ui::readPlotSeries(calculator.table(), '.', 3840);
        benchmark::DoNotOptimize(series.points.data());
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_readPlotSeries)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
