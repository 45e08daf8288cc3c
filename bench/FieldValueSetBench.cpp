// Collecting the distinct values of a browse: the ordered set the value
// browsers keep (FieldValueSet) against a search through the ordered list
// for a repeat and an insertion at the value's place (each value compared
// with those held one by one), side by side (SideBySide.h), over texts read
// in a shuffled order with every value twice. Both sides make the same
// items and end with the same ordered list; the table gives the time per
// value read. `field_value_set_bench [ROUNDS [DISTINCT]]`: 3 rounds and
// 1 000, 10 000 and 100 000 distinct values by default; the list's search
// takes minutes a round at 100 000, which has no untimed first round.
#include "data/values/CompareDataValues.h"
#include "designer/experts/FieldValueSet.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "foundation/containers/CSObArray.h"

#include "SideBySide.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t benchStringType = RDFieldDefinition::StringType;

struct OwnedValues : CSObArray {
    ~OwnedValues() override { deleteAll(); }
};

// What a side collected: the count and the first, middle and last texts.
struct Collected {
    int32_t count = 0;
    std::u16string first;
    std::u16string middle;
    std::u16string last;
    bool operator==(const Collected&) const = default;
};

Collected collectedOf(const CSObArray& values)
{
    Collected collected;
    collected.count = values.getSize();
    if (collected.count == 0)
        return collected;
    const auto text = [&](int32_t index) {
        return std::u16string(static_cast<const DataValueItem*>(values.getAt(index))->getText().GetString());
    };
    collected.first = text(0);
    collected.middle = text(collected.count / 2);
    collected.last = text(collected.count - 1);
    return collected;
}

std::unique_ptr<DataValueItem> benchItem(const std::u16string& text)
{
    return std::make_unique<DataValueItem>(CString(text.c_str()), benchStringType, text.c_str(),
        (text.size() + 1) * sizeof(char16_t));
}

int benchCompare(const DataValueItem& a, const DataValueItem& b)
{
    return CompareDataValues(a.getDataValue(), b.getDataValue(), benchStringType, 0, 0, CompareStringValues, 0);
}

[[gnu::noinline]] Collected collectInSet(const std::vector<std::u16string>& read)
{
    FieldValueSet set(benchStringType, CompareStringValues, 0);
    for (const std::u16string& text : read) {
        std::unique_ptr<DataValueItem> item = benchItem(text);
        (void)set.insert(item);
    }
    OwnedValues values;
    if (!set.moveTo(values))
        std::exit(1);
    return collectedOf(values);
}

// A repeat looked for value by value, then the place found by halving.
[[gnu::noinline]] Collected collectInList(const std::vector<std::u16string>& read)
{
    OwnedValues values;
    for (const std::u16string& text : read) {
        std::unique_ptr<DataValueItem> item = benchItem(text);
        bool repeat = false;
        for (int32_t i = 0; i < values.getSize() && !repeat; ++i)
            repeat = benchCompare(*static_cast<const DataValueItem*>(values.getAt(i)), *item) == 0;
        if (repeat)
            continue;
        int32_t low = 0;
        int32_t high = values.getSize();
        while (low < high) {
            const int32_t middle = (low + high) / 2;
            if (benchCompare(*static_cast<const DataValueItem*>(values.getAt(middle)), *item) <= 0)
                low = middle + 1;
            else
                high = middle;
        }
        if (!values.insertAt(item.get(), low))
            std::exit(1);
        item.release();
    }
    return collectedOf(values);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    sidebyside::Comparison comparison("Collecting distinct values", "FieldValueSet", "search through a list");
    for (int distinct = 1000; distinct <= 100000; distinct *= 10) {
        if (only != 0 && distinct != only)
            continue;
        std::vector<std::u16string> read;
        for (int i = 0; i < distinct; ++i) {
            const std::string number = std::to_string(i);
            const std::u16string text = u"value " + std::u16string(number.begin(), number.end());
            read.push_back(text);
            read.push_back(text);
        }
        std::shuffle(read.begin(), read.end(), std::mt19937(20260103));
        comparison.run({std::to_string(distinct) + " distinct values", rounds, static_cast<double>(read.size()),
                           distinct < 100000},
            [&read](sidebyside::Stopwatch&) { return collectInSet(read); },
            [&read](sidebyside::Stopwatch&) { return collectInList(read); });
    }
    comparison.print();
}
