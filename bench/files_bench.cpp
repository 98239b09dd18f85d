// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a sweep's table of 10,000,001 rows (about 178 MB) must take at most half a
// second; the command-line companion streams the same rows without a table.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>

#include "calc/commands.h"
#include "files/resultsfile.h"
#include "platform/parallelsweep.h"
#include "platform/workerpool.h"

namespace {

using namespace ionetta;

constexpr int tableRows = 10'000'001;
const char* const locales[] = {"C.UTF-8", "C"};

std::string ionicStrengthText(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "0.%07d", row % 10'000'000);
    return text;
}

std::string coefficientText(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "0.%04d", 6025 + row % 3975);
    return text;
}

// A real sweep from 0 to 0.9999999 in steps of 0.0000001: the header and ten
// million points.
const CalculatorState& sweptState() {
    static const CalculatorState state = [] {
        CalculatorState swept;
        swept.setText(Field::Imax, "0.9999999");
        swept.setText(Field::Iinterval, "0.0000001");
        sweep(swept, '.');
        return swept;
    }();
    if (state.table().rowCount() != tableRows) {
        std::fprintf(stderr, "the sweep gave %d rows\n", state.table().rowCount());
    }
    return state;
}

std::string outputPath() {
    return std::filesystem::temp_directory_path() /
           ("ionetta-files-bench-" + std::to_string(getpid()) + ".txt");
}

void useLocale(benchmark::State& state) {
    const char* locale = locales[state.range(0)];
    std::setlocale(LC_CTYPE, locale);
    state.SetLabel(locale);
}

// The whole save to disk: new file, flushed, renamed over the previous one.
void saveTable(benchmark::State& state) {
    const CalculatorState& swept = sweptState();
    useLocale(state);
    const std::string path = outputPath();
    for (auto _ : state) {
        writeResultsFile(swept, path);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(saveTable)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same save as the window makes it: the sweep's rows formed on a thread a
// processor while the file is written.
void saveTableOnAllThreads(benchmark::State& state) {
    const CalculatorState& swept = sweptState();
    useLocale(state);
    const std::string path = outputPath();
    WorkerPool pool(WorkerPool::processorCount());
    ParallelSweepEngine rows(pool);
    for (auto _ : state) {
        writeResultsFile(swept, path, rows);
    }
    std::filesystem::remove(path);
}
BENCHMARK(saveTableOnAllThreads)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes into /dev/null: the layer's own share of a save.
void saveTableToNowhere(benchmark::State& state) {
    const CalculatorState& swept = sweptState();
    useLocale(state);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state) {
        ResultsFileWriter writer(nowhere, "/dev/null");
        writer.writeParameters(swept);
        const ResultsTable& table = swept.table();
        table.readRows(0, table.rowCount(),
                       [&writer](std::string_view first, std::string_view second) {
                           writer.writeRow(first, second);
                       });
        writer.commit();
    }
    close(nowhere);
}
BENCHMARK(saveTableToNowhere)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on a thread a processor, as the window saves: the sweep's rows become
// bytes on the threads that form them and go to the file's writer thread whole.
void saveTableToNowhereOnAllThreads(benchmark::State& state) {
    const CalculatorState& swept = sweptState();
    useLocale(state);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    WorkerPool pool(WorkerPool::processorCount());
    ParallelSweepEngine rows(pool);
    for (auto _ : state) {
        ResultsFileWriter writer(nowhere, "/dev/null");
        writer.writeTable(swept, rows);
        writer.commit();
    }
    close(nowhere);
}
BENCHMARK(saveTableToNowhereOnAllThreads)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The command-line companion's road: rows handed over one by one, no table.
void streamRows(benchmark::State& state) {
    useLocale(state);
    std::array<std::string, 1000> strengths;
    std::array<std::string, 1000> coefficients;
    for (int i = 0; i < 1000; ++i) {
        strengths[i] = ionicStrengthText(i * 7919 + 1);
        coefficients[i] = coefficientText(i);
    }
    const CalculatorState parameters;
    const std::string path = outputPath();
    for (auto _ : state) {
        ResultsFileWriter writer(path);
        writer.writeParameters(parameters);
        writer.writeRow("Ionic Strength", "Activity Coeff");
        for (int row = 1; row < tableRows; ++row) {
            writer.writeRow(strengths[row % 1000], coefficients[row % 1000]);
        }
        writer.commit();
    }
    std::filesystem::remove(path);
}
BENCHMARK(streamRows)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
