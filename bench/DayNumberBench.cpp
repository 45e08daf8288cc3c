// Day-number conversions against the standard civil-day conversions on the
// same dates, side by side in one run. The inputs are Gregorian dates (1583
// to 9999), where both calendars agree; the ratio of the per-date times is
// printed when the run ends.
#include "foundation/calendar/DayNumbers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t inputCount = 4096;

struct Inputs {
    std::vector<int32_t> dayNumbers;
    std::vector<DateParts> dates;
    std::vector<std::chrono::sys_days> civilDays;
    std::vector<std::chrono::year_month_day> civilDates;
};

const Inputs& inputs()
{
    static const Inputs prepared = [] {
        Inputs result;
        std::mt19937 random(20240229);
        std::uniform_int_distribution<int32_t> days(DateToDayNumber(1583, 1, 1), DateToDayNumber(9999, 12, 31));
        // 1 January 1970, the civil epoch, is day number 2440587.
        const int32_t civilEpoch = DateToDayNumber(1970, 1, 1);
        for (size_t i = 0; i < inputCount; ++i) {
            int32_t dayNumber = days(random);
            DateParts date = DatePartsOf(dayNumber);
            result.dayNumbers.push_back(dayNumber);
            result.dates.push_back(date);
            result.civilDays.push_back(std::chrono::sys_days{std::chrono::days{dayNumber - civilEpoch}});
            result.civilDates.push_back(std::chrono::year{date.year} / std::chrono::month{date.month} /
                                        std::chrono::day{date.day});
        }
        return result;
    }();
    return prepared;
}

// Nanoseconds per date of each benchmark's last (longest) run, for the
// ratios printed at exit.
struct Timings {
    double dateToDayNumber = 0;
    double civilDateToDays = 0;
    double dayNumberToDate = 0;
    double civilDaysToDate = 0;

    ~Timings()
    {
        report("DateToDayNumber", dateToDayNumber, civilDateToDays);
        report("DayNumberToDate", dayNumberToDate, civilDaysToDate);
    }

    static void report(const char* name, double ours, double civil)
    {
        if (ours > 0 && civil > 0)
            std::printf("%s: %.2f ns per date, civil days %.2f ns, ratio %.2f\n", name, ours, civil, ours / civil);
    }
};

Timings timings;

template <typename Body>
void run(benchmark::State& state, double& nanosecondsPerDate, Body body)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t i = 0; i < inputCount; ++i)
            body(i);
    }
    auto elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start);
    int64_t dates = state.iterations() * static_cast<int64_t>(inputCount);
    state.SetItemsProcessed(dates);
    nanosecondsPerDate = elapsed.count() / static_cast<double>(dates);
}

void DateToDayNumberBench(benchmark::State& state)
{
    const Inputs& in = inputs();
    run(state, timings.dateToDayNumber, [&](size_t i) {
        const DateParts& date = in.dates[i];
        benchmark::DoNotOptimize(DateToDayNumber(date.year, date.month, date.day));
    });
}

void CivilDateToDaysBench(benchmark::State& state)
{
    const Inputs& in = inputs();
    run(state, timings.civilDateToDays, [&](size_t i) {
        benchmark::DoNotOptimize(std::chrono::sys_days{in.civilDates[i]}.time_since_epoch().count());
    });
}

void DayNumberToDateBench(benchmark::State& state)
{
    const Inputs& in = inputs();
    run(state, timings.dayNumberToDate, [&](size_t i) {
        DateParts date;
        DayNumberToDate(in.dayNumbers[i], date.year, date.month, date.day);
        benchmark::DoNotOptimize(date);
    });
}

void CivilDaysToDateBench(benchmark::State& state)
{
    const Inputs& in = inputs();
    run(state, timings.civilDaysToDate, [&](size_t i) {
        std::chrono::year_month_day date{in.civilDays[i]};
        benchmark::DoNotOptimize(date);
    });
}

} // namespace

BENCHMARK(DateToDayNumberBench);
BENCHMARK(CivilDateToDaysBench);
BENCHMARK(DayNumberToDateBench);
BENCHMARK(CivilDaysToDateBench);
