// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of reading compositions: many distinct double salts, whose reading must grow
// with their count and not its square, and a refused formula, whose closest formulas
// are searched for.

#include <benchmark/benchmark.h>

#include <string>

#include "calc/chem/composition.h"
#include "calc/chem/solution.h"
#include "calc/chem/solutiontext.h"
#include "calc/number/errors.h"
#include "calc/solutioncommand.h"

namespace {

// "1e-9 NaCl·2KCl 1e-9 NaCl·3KCl ...": `count` terms, each a salt of its own.
std::string distinctDoubleSalts(long count) {
    std::string text;
    for (long i = 2; i < count + 2; ++i) {
        text += "1e-9 NaCl\u00B7" + std::to_string(i) + "KCl ";
    }
    return text;
}

void BM_readDistinctDoubleSalts(benchmark::State& state) {
    const std::string text = distinctDoubleSalts(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ionetta::readComposition(text, '.'));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_readDistinctDoubleSalts)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The whole solution and its text, as ionetta-cli solution forms them.
void BM_solutionOfDistinctDoubleSalts(benchmark::State& state) {
    ionetta::SolutionInput input;
    input.composition = distinctDoubleSalts(state.range(0));
    input.a = "0.5092";
    input.b = "0.3286";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ionetta::solutionText(ionetta::computeSolution(input)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_solutionOfDistinctDoubleSalts)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// A formula that is no ion and no salt, refused with the closest formulas: short, and
// as long as the comparison goes.
void BM_refusedFormula(benchmark::State& state) {
    const std::string text =
        "0.01 " + std::string(static_cast<std::size_t>(state.range(0)), 'Q') + "xz";
    for (auto _ : state) {
        try {
            ionetta::readComposition(text, '.');
        } catch (const ionetta::CompositionError& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
}
BENCHMARK(BM_refusedFormula)->Arg(1)->Arg(62)->Unit(benchmark::kMicrosecond);

}  // namespace
