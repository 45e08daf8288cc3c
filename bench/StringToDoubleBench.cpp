// StringToDouble against the C library's strtod on the same number texts,
// side by side in one run: signed decimals of 1 to 15 significant digits
// with up to six decimals, as report fields and parameters hold them. The
// ratio of the per-text times is printed when the run ends.
#include "foundation/strings/NumberText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t inputCount = 4096;

struct Inputs {
    std::vector<std::u16string> wide;
    std::vector<std::string> narrow;
};

const Inputs& inputs()
{
    static const Inputs prepared = [] {
        Inputs result;
        std::mt19937_64 random(1129);
        std::uniform_int_distribution<int> digits(1, 15);
        std::uniform_int_distribution<int> decimals(0, 6);
        std::uniform_int_distribution<int> digit(0, 9);
        for (size_t i = 0; i < inputCount; ++i) {
            std::string text = (random() & 1) ? "-" : "";
            int count = digits(random);
            int places = std::min(decimals(random), count - 1);
            for (int d = 0; d < count; ++d) {
                if (d == count - places)
                    text += '.';
                text += static_cast<char>('0' + digit(random));
            }
            result.narrow.push_back(text);
            result.wide.emplace_back(text.begin(), text.end());
        }
        return result;
    }();
    return prepared;
}

// Nanoseconds per text of each benchmark's last (longest) run.
struct Timings {
    double ours = 0;
    double strtod = 0;

    ~Timings()
    {
        if (ours > 0 && strtod > 0)
            std::printf("StringToDouble: %.2f ns per text, strtod %.2f ns, ratio %.2f\n", ours, strtod, ours / strtod);
    }
};

Timings timings;

template <typename Body>
void run(benchmark::State& state, double& nanosecondsPerText, Body body)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t i = 0; i < inputCount; ++i)
            body(i);
    }
    auto elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start);
    int64_t texts = state.iterations() * static_cast<int64_t>(inputCount);
    state.SetItemsProcessed(texts);
    nanosecondsPerText = elapsed.count() / static_cast<double>(texts);
}

void StringToDoubleBench(benchmark::State& state)
{
    const Inputs& in = inputs();
    run(state, timings.ours, [&](size_t i) {
        int16_t valid = 0;
        benchmark::DoNotOptimize(StringToDouble(in.wide[i].c_str(), u'.', &valid));
        benchmark::DoNotOptimize(valid);
    });
}

void StrtodBench(benchmark::State& state)
{
    const Inputs& in = inputs();
    run(state, timings.strtod, [&](size_t i) {
        char* end = nullptr;
        benchmark::DoNotOptimize(std::strtod(in.narrow[i].c_str(), &end));
        benchmark::DoNotOptimize(end);
    });
}

} // namespace

BENCHMARK(StringToDoubleBench);
BENCHMARK(StrtodBench);
