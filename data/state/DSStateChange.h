#pragma once
// The outcome of a check for changes as the data source receives it: one
// word per kind of difference, in the order the data source reads them.
// The unwritten word starts at 1 and no check writes it.
#include "foundation/object/CSObject.h"

#include <array>
#include <cstdint>

class DSStateChange : public CSObject {
    DECLARE_DYNAMIC(DSStateChange)
public:
    enum Word : uint8_t {
        DatabaseFields,
        ConstantDatabaseFields,
        SummaryFields,
        RunningTotalFields,
        RecordSelection,
        GroupSelection,
        Grouping,
        GroupingRequiresRefilter,
        GroupingRequiresRefresh,
        CrossTabGrouping,
        ConstantFormulas,
        RecurringFormulas,
        PrintTimeFormulas,
        PrintTimeFormulaOrder,
        Linking,
        Sorting,
        GroupSorting,
        TopN,
        Unwritten,
        DictViewRestriction,
        GroupNameFormula,
        FirstPassAnalysisObject,
        ViewTimeRecordSelection,
        TotallerInfoChanged,
        WordCount
    };

    DSStateChange() { m_words[Unwritten] = 1; }
    DSStateChange(const DSStateChange& other) : CSObject(), m_words(other.m_words) {}
    DSStateChange& operator=(const DSStateChange& other)
    {
        m_words = other.m_words;
        return *this;
    }

    uint16_t get(Word word) const { return m_words[word]; }
    void set(Word word, uint16_t value) { m_words[word] = value; }

    // Any word set but the two asking how to regroup and the unwritten one.
    bool isAnyChange() const;
    // A word set that invalidates the saved totals: summaries, grouping,
    // cross-tab grouping, group sorting, top N, group name formula,
    // first-pass analysis object or totaller info.
    bool isTotalsChange() const;

private:
    std::array<uint16_t, WordCount> m_words{};
};
