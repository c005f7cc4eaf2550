// What the console's number texts cost: reading an answer as a number, and
// writing a float the way the programs print it. Inputs run from a typed
// year to the longest line the editor takes.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "console/number_format.hpp"

namespace {

const std::array<std::string, 4> kAnswers = {
    "1950", "12.5", "1.7976931348623157e308", std::string(255, '7')};

void textToNumber(benchmark::State& state) {
    const std::string& text = kAnswers[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(console::textToNumber(text));
}
BENCHMARK(textToNumber)->DenseRange(0, 3);

constexpr std::array<float, 4> kValues = {3.3f, 0.7f, 1.0e-38f, 3.4e38f};

void numberText(benchmark::State& state) {
    const float value = kValues[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(console::numberText(value));
}
BENCHMARK(numberText)->DenseRange(0, 3);

}  // namespace
