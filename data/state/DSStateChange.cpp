/*
 * Answers two yes-or-no questions about a finished change check by scanning its words until a
 * nonzero one turns up.
 */
#include "data/state/DSStateChange.h"

IMPLEMENT_DYNAMIC(DSStateChange, CSObject)

bool DSStateChange::isAnyChange() const
{
    for (uint8_t word = 0; word < WordCount; ++word) {
        // Without skipping the unwritten word, a freshly made object would already report a
        // change.
        if (word == GroupingRequiresRefilter || word == GroupingRequiresRefresh || word == Unwritten)
            continue;
        if (m_words[word])
            return true;
    }
    return false;
}

bool DSStateChange::isTotalsChange() const
{
    for (const Word word : {SummaryFields, Grouping, CrossTabGrouping, GroupSorting, TopN, GroupNameFormula,
             FirstPassAnalysisObject, TotallerInfoChanged}) {
        if (m_words[word])
            return true;
    }
    return false;
}
