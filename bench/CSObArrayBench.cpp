// Appending to the in-house object array against the standard vector, side
// by side in one run: the array's growth step is capped at 1024 slots where
// the vector doubles, so the ratio shows what the cap costs at each size.
#include "foundation/containers/CSObArray.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class BenchObject : public CSObject {};

void CSObArrayAdd(benchmark::State& state)
{
    BenchObject object;
    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        CSObArray array;
        int32_t added = 0;
        while (added < count && array.add(&object))
            ++added;
        if (added < count) {
            state.SkipWithError("out of memory");
            break;
        }
        benchmark::DoNotOptimize(array.getAt(count - 1));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void VectorPushBack(benchmark::State& state)
{
    BenchObject object;
    const auto count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<CSObject*> vector;
        for (size_t i = 0; i < count; ++i)
            vector.push_back(&object);
        benchmark::DoNotOptimize(vector.back());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

} // namespace

BENCHMARK(CSObArrayAdd)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(VectorPushBack)->RangeMultiplier(10)->Range(10, 100000);
