// Appending object pointers to the in-house object array against
// std::vector::push_back, from ten to a million elements. Every round first
// fills a vector and then our array, so that both meet the same load of the
// machine; when the run ends the best time of each side is printed with the
// ratio of their times.
#include "foundation/containers/CSObArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class BenchObject : public CSObject {};

double nanoseconds(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::nano>(elapsed).count();
}

// The best time of each side per element count, printed at exit.
struct AppendTimes {
    struct Best {
        double ours = 0;
        double vector = 0;
    };
    std::map<int64_t, Best> best;

    void record(int64_t count, Clock::duration ours, Clock::duration vector)
    {
        auto [slot, fresh] = best.try_emplace(count, Best{nanoseconds(ours), nanoseconds(vector)});
        if (!fresh) {
            slot->second.ours = std::min(slot->second.ours, nanoseconds(ours));
            slot->second.vector = std::min(slot->second.vector, nanoseconds(vector));
        }
    }

    ~AppendTimes()
    {
        std::printf("\nAppending pointers, best time per append:\n");
        std::printf("  %10s %16s %16s %s\n", "elements", "CSObArray::add", "vector push_back", "time ratio ours / vector");
        for (const auto& [count, slot] : best) {
            const double elements = static_cast<double>(count);
            std::printf("  %10lld %13.2f ns %13.2f ns %.2fx\n", static_cast<long long>(count), slot.ours / elements,
                slot.vector / elements, slot.vector > 0 ? slot.ours / slot.vector : 0.0);
        }
    }
};

AppendTimes appendTimes;

Clock::duration vectorAppend(CSObject* object, int64_t count)
{
    const auto start = Clock::now();
    std::vector<CSObject*> vector;
    for (int64_t i = 0; i < count; ++i)
        vector.push_back(object);
    benchmark::DoNotOptimize(vector.back());
    return Clock::now() - start;
}

void BM_CSObArrayAdd(benchmark::State& state)
{
    BenchObject object;
    const int64_t count = state.range(0);
    for (auto _ : state) {
        const Clock::duration peer = vectorAppend(&object, count);
        const auto start = Clock::now();
        {
            CSObArray array;
            int64_t added = 0;
            while (added < count && array.add(&object))
                ++added;
            if (added < count) {
                state.SkipWithError("out of memory");
                break;
            }
            benchmark::DoNotOptimize(array.getAt(static_cast<int32_t>(count - 1)));
        }
        const Clock::duration ours = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        appendTimes.record(count, ours, peer);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_CSObArrayAdd)->UseManualTime()->RangeMultiplier(10)->Range(10, 1000000);
