// Day-number conversions against the standard civil-day conversions
// (std::chrono), side by side (SideBySide.h), both ways over the same 65,536
// random dates from 1583 to 9999, where both calendars are the Gregorian
// one. Each side converts every date and returns all its results, which
// must be the same: day numbers (the civil days plus the day number of
// 1 January 1970) and years, months and days. A date is checked before it
// is converted on both sides (ours always checks; the civil side asks ok()),
// so that both do the same work. What the civil conversions cannot do
// (the Julian calendar before 15 October 1582, the ten days that 1582
// skipped) is not timed. `day_number_bench [ROUNDS]`, 40 rounds by default.
#include "foundation/calendar/DayNumbers.h"

#include "SideBySide.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr size_t dateCount = 65536;
// 1 January 1970, the civil epoch, is day number 2440587.
constexpr int32_t civilEpoch = 2440587;

struct Date {
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;

    bool operator==(const Date&) const = default;
};

struct Inputs {
    std::vector<Date> dates;
    std::vector<std::chrono::year_month_day> civilDates;
    std::vector<int32_t> dayNumbers;
    std::vector<std::chrono::sys_days> civilDays;
};

Inputs makeInputs()
{
    Inputs inputs;
    std::mt19937 random(20240229);
    std::uniform_int_distribution<int32_t> days(DateToDayNumber(1583, 1, 1), DateToDayNumber(9999, 12, 31));
    for (size_t i = 0; i < dateCount; ++i) {
        const int32_t dayNumber = days(random);
        const DateParts date = DatePartsOf(dayNumber);
        inputs.dates.push_back({date.year, date.month, date.day});
        inputs.civilDates.push_back(
            std::chrono::year{date.year} / std::chrono::month{date.month} / std::chrono::day{date.day});
        inputs.dayNumbers.push_back(dayNumber);
        inputs.civilDays.push_back(std::chrono::sys_days{std::chrono::days{dayNumber - civilEpoch}});
    }
    return inputs;
}

// Each side's loop is kept out of line, so that callgrind counts the two
// apart, and runs over plain pointers, so that nothing is read again after
// each of our calls.
[[gnu::noinline]] void toDayNumbers(const Date* dates, size_t count, int32_t* numbers)
{
    for (size_t i = 0; i < count; ++i)
        numbers[i] = DateToDayNumber(dates[i].year, dates[i].month, dates[i].day);
}

[[gnu::noinline]] void civilToDayNumbers(const std::chrono::year_month_day* dates, size_t count, int32_t* numbers)
{
    for (size_t i = 0; i < count; ++i)
        numbers[i] = dates[i].ok()
            ? static_cast<int32_t>(std::chrono::sys_days{dates[i]}.time_since_epoch().count()) + civilEpoch
            : -1;
}

[[gnu::noinline]] void toDates(const int32_t* numbers, size_t count, Date* dates)
{
    for (size_t i = 0; i < count; ++i)
        DayNumberToDate(numbers[i], dates[i].year, dates[i].month, dates[i].day);
}

Date civilDate(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date{day};
    return {static_cast<int16_t>(static_cast<int>(date.year())), static_cast<uint16_t>(unsigned{date.month()}),
        static_cast<uint16_t>(unsigned{date.day()})};
}

// One date at a time, as the engine converts them: the empty statement
// with a memory clobber keeps the compiler from converting many dates at
// once in vector registers, which it does here since the civil conversion
// is all inline and has no branch.
[[gnu::noinline]] void civilToDates(const std::chrono::sys_days* days, size_t count, Date* dates)
{
    for (size_t i = 0; i < count; ++i) {
        dates[i] = civilDate(days[i]);
        asm volatile("" : : : "memory");
    }
}

[[gnu::noinline]] void civilToDatesVectorised(const std::chrono::sys_days* days, size_t count, Date* dates)
{
    for (size_t i = 0; i < count; ++i)
        dates[i] = civilDate(days[i]);
}

// One side: the results' vector is made before the timing starts.
template <class Result, class Input, void (*convert)(const Input*, size_t, Result*)>
auto side(const std::vector<Input>& inputs)
{
    return [&inputs](sidebyside::Stopwatch& watch) {
        std::vector<Result> results(inputs.size());
        watch.restart();
        convert(inputs.data(), inputs.size(), results.data());
        return results;
    };
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const Inputs inputs = makeInputs();
    sidebyside::Comparison comparison("Day numbers, 1583 to 9999", "DayNumbers", "std::chrono");
    comparison.run({"date to day number", rounds, dateCount},
        side<int32_t, Date, toDayNumbers>(inputs.dates),
        side<int32_t, std::chrono::year_month_day, civilToDayNumbers>(inputs.civilDates));
    comparison.run({"day number to date", rounds, dateCount},
        side<Date, int32_t, toDates>(inputs.dayNumbers),
        side<Date, std::chrono::sys_days, civilToDates>(inputs.civilDays));
    comparison.run({"day number to date, civil vectorised", rounds, dateCount},
        side<Date, int32_t, toDates>(inputs.dayNumbers),
        side<Date, std::chrono::sys_days, civilToDatesVectorised>(inputs.civilDays));
    comparison.print();
}
