// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the numeric core: one coefficient, one number text, and whole sweeps
// into the results table (time per point and stored bytes per row), on one thread
// and on every core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "calc/chem/actcoeff.h"
#include "calc/commands.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"
#include "calc/solutioncommand.h"
#include "platform/parallelsweep.h"
#include "platform/workerpool.h"

namespace {

void BM_actcoeff(benchmark::State& state) {
    double i = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ionetta::actcoeff(1, 0.5092, 0.3286, 4.0, i));
        i += 1e-7;
    }
}
BENCHMARK(BM_actcoeff);

// One solution of ten ions by Pitzer's equations, from the text to the texts, as the
// window, the page and ionetta-cli compute it: seawater's ions and a few more.
void BM_pitzerSolution(benchmark::State& state) {
    ionetta::SolutionInput input;
    input.composition =
        "0.5 NaCl 0.05 MgCl2 0.01 CaCl2 0.03 Na2SO4 0.01 KBr 0.002 NaHCO3 0.0001 SrCl2 "
        "0.001 Na2CO3 0.001 LiCl 0.0001 BaCl2";
    input.equation = ionetta::ActivityEquation::pitzer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ionetta::computeSolution(input));
    }
}
BENCHMARK(BM_pitzerSolution)->Unit(benchmark::kMicrosecond);

void BM_writeNumberText(benchmark::State& state) {
    ionetta::NumberText text;
    double value = 0.1234567;
    for (auto _ : state) {
        ionetta::writeNumberText(value, '.', text);
        benchmark::DoNotOptimize(text);
        value += 1e-8;
    }
}
BENCHMARK(BM_writeNumberText);

// Reading back the texts a sweep writes: ionic strengths with eight decimals and
// coefficients with four, by the full reader and by the quick one.
std::vector<ionetta::NumberText> sweepTexts() {
    std::vector<ionetta::NumberText> texts(2048);
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        const auto units = static_cast<std::int64_t>(i);
        ionetta::writeNumberText(ionetta::RoundedValue{units * 48'828 + 1, 8}, '.', texts[i]);
        ionetta::writeNumberText(ionetta::RoundedValue{9'999 - units * 4, 4}, '.', texts[i + 1]);
    }
    return texts;
}

template <std::optional<double> (*read)(std::string_view, char) noexcept>
void BM_readSweepTexts(benchmark::State& state) {
    const std::vector<ionetta::NumberText> texts = sweepTexts();
    for (auto _ : state) {
        for (const ionetta::NumberText& text : texts) {
            benchmark::DoNotOptimize(read(text.view(), '.'));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_readSweepTexts<ionetta::readNumberTextIfAny>)->Name("BM_readNumberTextIfAny");
BENCHMARK(BM_readSweepTexts<ionetta::readNumberTextIfAnyFast>)->Name("BM_readNumberTextIfAnyFast");

// Points = range(0), ionic strengths 0 to 1.
void BM_sweepIntoTable(benchmark::State& state) {
    const auto points = state.range(0);
    const std::string interval =
        ionetta::writeNumberText(1.0 / static_cast<double>(points - 1), '.');
    for (auto _ : state) {
        state.PauseTiming();
        ionetta::CalculatorState calculator;
        calculator.setText(ionetta::Field::Iinterval, interval);
        state.ResumeTiming();
        ionetta::sweep(calculator, '.');
        benchmark::DoNotOptimize(calculator.table().cell(1, calculator.table().rowCount() - 1));
        state.PauseTiming();
        calculator = ionetta::CalculatorState();  // the release is not the sweep's cost
        state.ResumeTiming();
    }
    state.counters["ns_per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_sweepIntoTable)->Arg(1'000'001)->Arg(10'000'001)->Unit(benchmark::kMillisecond);

// A sweep of range(0) points into a table that already holds as many rows, as in
// the window from its second sweep on, on range(1) threads with the parallel
// engine. The time of every thread on the processors is counted too: on a busy
// machine it says more than the elapsed time.
void BM_sweepIntoSweptTable(benchmark::State& state) {
    const auto points = state.range(0);
    const std::string interval =
        ionetta::writeNumberText(1.0 / static_cast<double>(points - 1), '.');
    ionetta::CalculatorState calculator;
    calculator.setText(ionetta::Field::Iinterval, interval);
    ionetta::sweep(calculator, '.');
    ionetta::WorkerPool pool(static_cast<unsigned>(state.range(1)));
    ionetta::ParallelSweepEngine engine(pool);
    double cpuMs = 0;
    for (auto _ : state) {
        const std::clock_t cpuBefore = std::clock();
        ionetta::sweep(calculator, '.', engine);
        cpuMs += 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    }
    benchmark::DoNotOptimize(calculator.table().cell(1, calculator.table().rowCount() - 1));
    state.counters["process_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_sweepIntoSweptTable)
    ->ArgNames({"points", "threads"})
    ->Args({10'000'001, 1})
    ->Args({10'000'001, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Sweeps of one thread's points, each formed and written as texts by the double
// path where it holds (range(0) = 0) or by the extended steps alone (1): the start-up
// sweep (range(1) = 0), 10^6 points from 0 to 1 (1), and 1000 seeded sweeps of 1000
// points of ordinary ions over random ranges (2). The counter exact_share is the
// share of points that took the extended steps.
std::vector<ionetta::SweepPlan> benchmarkSweeps(int kind, ionetta::PointPath path) {
    const ionetta::ActivityCoefficient startupIon(1, 0.5092, 0.3286, 4.0);
    if (kind == 0) {
        return {{{0, 0.001, 1001}, startupIon, '.', path}};
    }
    if (kind == 1) {
        return {{{0, 0.000001, 1'000'001}, startupIon, '.', path}};
    }
    std::mt19937_64 random(20261215);
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::vector<ionetta::SweepPlan> plans;
    for (int sweep = 0; sweep < 1000; ++sweep) {
        const double charge = static_cast<double>(std::uniform_int_distribution(1, 4)(random));
        const ionetta::ActivityCoefficient ion(random() % 2 ? charge : -charge, between(0.49, 0.55),
                                               between(0.32, 0.34), between(2, 11));
        plans.push_back({{between(0, 1), std::pow(10.0, between(-7, -2)), 1000}, ion, '.', path});
    }
    return plans;
}

void BM_formSweepRows(benchmark::State& state) {
    const auto path =
        state.range(0) == 0 ? ionetta::PointPath::fastWhereProven : ionetta::PointPath::exactOnly;
    const std::vector<ionetta::SweepPlan> plans =
        benchmarkSweeps(static_cast<int>(state.range(1)), path);
    std::vector<ionetta::SweepRow> rows(ionetta::ParallelSweepEngine::chunkPoints);
    std::int64_t points = 0;
    std::int64_t exactPoints = 0;
    for (auto _ : state) {
        for (const ionetta::SweepPlan& plan : plans) {
            for (std::int32_t first = 1; first <= plan.range.points;
                 first += static_cast<std::int32_t>(rows.size())) {
                const std::int32_t last =
                    std::min(first + static_cast<std::int32_t>(rows.size()), plan.range.points + 1);
                const ionetta::PointsOutcome formed =
                    ionetta::formSweepRows(plan, first, last, rows);
                benchmark::DoNotOptimize(rows.data());
                points += static_cast<std::int64_t>(formed.count);
                exactPoints += static_cast<std::int64_t>(formed.exactPoints);
            }
        }
    }
    state.counters["ns_per_point"] = benchmark::Counter(
        static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["exact_share"] = static_cast<double>(exactPoints) / static_cast<double>(points);
}
BENCHMARK(BM_formSweepRows)
    ->ArgNames({"exact_only", "sweeps"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
