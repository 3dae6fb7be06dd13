// Cost of formatting one on-screen amount. Counters call it every frame while amounts count up, so it
// should cost well under a microsecond; compare against a plain snprintf of the same number.
//
//   build/bench/wakeflip-bench --benchmark_filter=Format

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "util/Math.h"

namespace {

// Amounts across the suffix table, from plain coins to the two-letter groups.
constexpr double kAmounts[] = {55.5, 999, 1500, 12345, 2.5e6, 7.25e13, 3.3e40, 1.2e200};

void BM_FormatWithSizeTag(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        std::string s = Brindle::Math::Math::GetNumberWithSuffix(kAmounts[i++ % std::size(kAmounts)], 2,
                                                                 false, 50.0f, false);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatWithSizeTag);

void BM_FormatPlain(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        std::string s = Brindle::Math::Math::GetNumberWithSuffix(kAmounts[i++ % std::size(kAmounts)], 1,
                                                                 false, -1.0f, false);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatPlain);

// Reference: the cheapest way to put a number into a string at all.
void BM_SnprintfReference(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%.3g", kAmounts[i++ % std::size(kAmounts)]);
        std::string s(buf, static_cast<size_t>(n > 0 ? n : 0));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SnprintfReference);

}  // namespace
