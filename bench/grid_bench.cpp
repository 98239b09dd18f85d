// SPDX-License-Identifier: GPL-3.0-or-later
// How long the results grid takes to show a table a sweep has just filled, the
// part of Compute Multi-Values after the sweep itself, to go from end to end of the
// longest table and of a swept one with the keyboard, and to copy a whole table;
// the plot's reading of a table and the whole Plot…; the window's whole sweep with its progress
// dialog, and how long the event loop waits during it; Compute Multi-Values clicked in
// the main window, the grid's update included.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "calc/commands.h"
#include "calc/number/numberwriting.h"
#include "calc/sweep/resultstable.h"
#include "files/foldermemory.h"
#include "platform/parallelsweep.h"
#include "platform/workerpool.h"
#include "plotdata/plotseries.h"
#include "ui/Unit1.h"
#include "ui/plotwindow.h"
#include "ui/resultsgrid.h"
#include "ui/sweepprogress.h"

namespace {

// The calculator state of a sweep from 0 to `imax` in steps of `interval`.
void prepareSweep(ionetta::CalculatorState& calculator, const std::string& imax,
                  const std::string& interval) {
    calculator.setText(ionetta::Field::Imax, imax);
    calculator.setText(ionetta::Field::Iinterval, interval);
}

// A sweep of `points` points from 0 in steps of 0.0000001, ionic strengths as a
// chemist sweeps them.
void prepareSweepOfPoints(ionetta::CalculatorState& calculator, std::int64_t points) {
    prepareSweep(calculator, ionetta::writeNumberText(static_cast<double>(points - 1) / 1e7, '.'),
                 "0.0000001");
}

void BM_showSweptTable(benchmark::State& state) {
    const auto points = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        ionetta::CalculatorState calculator;
        prepareSweepOfPoints(calculator, points);
        ionetta::WorkerPool pool(1);
        ionetta::ui::ResultsGrid grid(calculator.table(), pool);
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

// A table shown, then gone through as a user goes: Ctrl+End, Page Up, Ctrl+Home,
// each painted.
void walkTable(benchmark::State& state, const ionetta::ResultsTable& table) {
    ionetta::WorkerPool pool(1);
    ionetta::ui::ResultsGrid grid(table, pool);
    grid.resize(266, 353);
    grid.show();
    QApplication::processEvents();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::NoModifier},
        {Qt::Key_Home, Qt::ControlModifier},
    };
    for (auto _ : state) {
        grid.showTable();
        grid.repaint();
        for (const auto& [key, modifiers] : keys) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(&grid, &press);
            grid.repaint();
        }
    }
}

// The table of the window's longest sweep: only the grid is measured, so the rows
// hold no texts.
void BM_walkLongTable(benchmark::State& state) {
    ionetta::ResultsTable table;
    table.setRowCount(static_cast<int>(state.range(0)));
    walkTable(state, table);
}
BENCHMARK(BM_walkLongTable)->Arg(100'000'002)->Unit(benchmark::kMillisecond);

// A swept table, whose rows in view are formed at every paint.
void BM_walkSweptTable(benchmark::State& state) {
    ionetta::CalculatorState calculator;
    prepareSweepOfPoints(calculator, state.range(0));
    ionetta::sweep(calculator, '.');
    walkTable(state, calculator.table());
}
BENCHMARK(BM_walkSweptTable)->Arg(10'000'001)->Unit(benchmark::kMillisecond);

// Select All and Copy: the table's text built and handed to the clipboard.
void BM_copyWholeTable(benchmark::State& state) {
    const auto points = state.range(0);
    ionetta::CalculatorState calculator;
    prepareSweepOfPoints(calculator, points);
    ionetta::sweep(calculator, '.');
    // The rows formed on a thread a processor, as the window's grid has them.
    ionetta::WorkerPool pool(ionetta::WorkerPool::processorCount());
    ionetta::ui::ResultsGrid grid(calculator.table(), pool);
    grid.showTable();
    QAction* copy = grid.findChild<QAction*>(QStringLiteral("copyAction"));
    QAction* selectAll = grid.findChild<QAction*>(QStringLiteral("selectAllAction"));
    for (auto _ : state) {
        selectAll->trigger();
        copy->trigger();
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

// The plot's curve from a swept table, decimated into the columns of a wide screen:
// on the calling thread alone (threads = 1) or on a pool of one thread a processor
// (threads = 0), as the window reads it.
void BM_readPlotSeries(benchmark::State& state) {
    const auto points = state.range(0);
    ionetta::WorkerPool pool(state.range(1) == 1 ? 1 : ionetta::WorkerPool::processorCount());
    ionetta::CalculatorState calculator;
    prepareSweepOfPoints(calculator, points);
    ionetta::sweep(calculator, '.');
    for (auto _ : state) {
        const auto series = ionetta::readPlotSeries(calculator.table(), '.', 3840, pool);
        benchmark::DoNotOptimize(series.points.data());
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_readPlotSeries)
    ->ArgNames({"points", "threads"})
    ->ArgsProduct({{1'000'000, 10'000'000}, {1, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Plot… on a swept table, end to end: the window made and shown in front with the
// table read, then its first paint (open = 1); or, with the window open, a later
// sweep's table followed and painted (open = 0). All of it on the GUI thread, so
// the time is also how long the event loop waits.
void BM_plotTable(benchmark::State& state) {
    const auto points = state.range(0);
    const bool open = state.range(1) == 1;
    ionetta::WorkerPool pool(ionetta::WorkerPool::processorCount());
    ionetta::CalculatorState calculator;
    prepareSweepOfPoints(calculator, points);
    ionetta::sweep(calculator, '.');
    const auto separator = [] { return '.'; };
    std::unique_ptr<ionetta::ui::PlotWindow> window;
    if (!open) {
        window = std::make_unique<ionetta::ui::PlotWindow>(nullptr, calculator, separator, pool);
        window->showInFront();
        QApplication::processEvents();
    }
    for (auto _ : state) {
        if (open) {
            window =
                std::make_unique<ionetta::ui::PlotWindow>(nullptr, calculator, separator, pool);
            window->showInFront();
        } else {
            window->tableChanged();
        }
        window->findChild<QChartView*>(QStringLiteral("chartView"))->viewport()->repaint();
        state.PauseTiming();
        if (open) {
            window.reset();
        }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_plotTable)
    ->ArgNames({"points", "open"})
    ->ArgsProduct({{10'000'001}, {1, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The window's sweeps: 10^7 points first and warm, 10^8 points first; one run each,
// as a second would be warm.
void windowSweeps(benchmark::internal::Benchmark* sweeps) {
    sweeps->ArgNames({"imax", "warm"})
        ->Args({1, 0})
        ->Args({1, 1})
        ->Args({10, 0})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

// The window's Compute Multi-Values: Imin 0, Imax range(0) (1 or 10), Iinterval
// 0.0000001, on every core with the progress dialog. With range(1) set the sweep is
// warm: the same table swept once before, so its memory is already in place, as in
// the window from its second sweep on. A timer due every 5 ms measures how long the
// event loop is kept from it: the longest gap and when it ended, as counters.
void BM_sweepWithProgress(benchmark::State& state) {
    ionetta::WorkerPool pool(ionetta::WorkerPool::processorCount());
    QWidget window;
    ionetta::CalculatorState calculator;
    prepareSweep(calculator, std::to_string(state.range(0)), "0.0000001");
    if (state.range(1) != 0) {
        ionetta::ui::sweepWithProgress(&window, calculator, '.', pool);
    }
    double longestGapMs = 0;
    double longestGapEndMs = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer clock;
        qint64 lastTick = 0;
        QTimer probe;
        probe.setInterval(5);
        const auto noteTick = [&] {
            const qint64 now = clock.elapsed();
            if (static_cast<double>(now - lastTick) > longestGapMs) {
                longestGapMs = static_cast<double>(now - lastTick);
                longestGapEndMs = static_cast<double>(now);
            }
            lastTick = now;
        };
        QObject::connect(&probe, &QTimer::timeout, noteTick);
        state.ResumeTiming();
        clock.start();
        probe.start();
        const std::clock_t cpuBefore = std::clock();
        ionetta::ui::sweepWithProgress(&window, calculator, '.', pool);
        cpuMs += 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
        probe.stop();
        noteTick();
    }
    // The time all the program's threads spent on the processors, which a loaded
    // machine does not stretch as it stretches the elapsed time.
    state.counters["process_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["longest_event_loop_gap_ms"] = longestGapMs;
    state.counters["gap_ended_at_ms"] = longestGapEndMs;
}
BENCHMARK(BM_sweepWithProgress)->Apply(windowSweeps);

// Compute Multi-Values in the program's main window as a click runs it: the sweep
// from 0 to range(0) in steps of 0.0000001 with its progress dialog, then the grid
// taking the new rows and painting them. With range(1) set the window swept the
// same range once before (warm): the grid has its rows already, only their texts
// change; a first sweep also pays for the grid's per-row layout in Qt. With
// range(0) = 0, the start-up texts' 1001 points.
void BM_computeMultiValues(benchmark::State& state) {
    // Nothing is saved: the folder memory is never loaded.
    ionetta::FolderMemory folderMemory;
    TForm1 form(folderMemory);
    form.show();
    const auto setText = [&](const char* name, const QString& text) {
        form.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    };
    if (state.range(0) != 0) {
        setText("Imin", QStringLiteral("0"));
        setText("Imax", QString::number(state.range(0)));
        setText("Iinterval", QStringLiteral("0.0000001"));
    }
    auto* button = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* grid = form.findChild<QWidget*>(QStringLiteral("StringGrid1"));
    if (state.range(1) != 0) {
        button->click();
    }
    for (auto _ : state) {
        button->click();
        grid->repaint();
    }
}
BENCHMARK(BM_computeMultiValues)->Apply(windowSweeps);
BENCHMARK(BM_computeMultiValues)
    ->ArgNames({"imax", "warm"})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// Cancel during the window's sweep of 10^8 points: the progress dialog's Cancel is
// pressed range(0) ms after the start, and the time until the sweep has returned
// to the window is the latency.
void BM_cancelLatency(benchmark::State& state) {
    ionetta::WorkerPool pool(ionetta::WorkerPool::processorCount());
    QWidget window;
    ionetta::CalculatorState calculator;
    prepareSweep(calculator, "10", "0.0000001");
    double latencyMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 cancelledAt = -1;
        QTimer canceller;
        canceller.setInterval(5);
        QObject::connect(&canceller, &QTimer::timeout, [&] {
            auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("SweepProgress"));
            auto* cancel = dialog != nullptr ? dialog->findChild<QPushButton*>() : nullptr;
            if (cancel != nullptr && cancelledAt < 0 && clock.elapsed() >= state.range(0)) {
                cancelledAt = clock.elapsed();
                cancel->click();
            }
        });
        clock.start();
        canceller.start();
        ionetta::ui::sweepWithProgress(&window, calculator, '.', pool);
        const auto latency = static_cast<double>(clock.elapsed() - cancelledAt);
        if (cancelledAt < 0) {
            state.SkipWithError("the sweep ended before Cancel");
            break;
        }
        latencyMs += latency;
        worstMs = std::max(worstMs, latency);
    }
    state.counters["cancel_latency_ms"] = latencyMs / static_cast<double>(state.iterations());
    state.counters["worst_cancel_latency_ms"] = worstMs;
}
BENCHMARK(BM_cancelLatency)->Arg(1000)->Arg(3000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
