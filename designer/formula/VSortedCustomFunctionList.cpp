/*
 * Takes a sorted snapshot of a report's custom functions and serves it by index, cursor or name.
 * The constructor does all the collecting, so later changes in the field manager are not seen. The
 * pointers are borrowed: the functions must outlive the list.
 */
#include "designer/formula/VSortedCustomFunctionList.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "foundation/strings/TextComparison.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <algorithm>

namespace {

// Works on a copy, so the function's own name or category keeps its case.
CString sortedCustomFunctionFolded(const CString& text)
{
    CString folded = text;
    folded.MakeUpper();
    return folded;
}

} // namespace

VSortedCustomFunctionList::VSortedCustomFunctionList(RDFieldManagerInterface* manager)
{
    const int32_t count = manager ? manager->getNFields(RDFieldDefinitionInterface::CustomFunctionKind) : 0;
    for (int32_t i = 0; i < count; ++i) {
        // A field that is not a custom function definition is left out, so the count may be lower
        // than the manager's.
        if (auto* function = dynamic_cast<RDCustomFunctionFieldDefinition*>(
                manager->getField(RDFieldDefinitionInterface::CustomFunctionKind, i)))
            m_functions.push_back(function);
    }
    std::stable_sort(m_functions.begin(), m_functions.end(),
                     [](RDCustomFunctionFieldDefinition* left, RDCustomFunctionFieldDefinition* right) {
                         const int32_t category =
                             CollateCString(sortedCustomFunctionFolded(left->getProperties().category),
                                            sortedCustomFunctionFolded(right->getProperties().category));
                         // Names decide only within a category: "Date" and "DATE" fold to one
                         // category and their functions are sorted together. Full ties keep the
                         // manager's order.
                         if (category != 0)
                             return category < 0;
                         return CollateCString(sortedCustomFunctionFolded(left->getName()),
                                               sortedCustomFunctionFolded(right->getName())) < 0;
                     });
}

RDCustomFunctionFieldDefinition* VSortedCustomFunctionList::next()
{
    // The cursor stops at the end, so further calls keep giving null until reset.
    return m_cursor < m_functions.size() ? m_functions[m_cursor++] : nullptr;
}

RDCustomFunctionFieldDefinition* VSortedCustomFunctionList::find(const CString& name) const
{
    for (RDCustomFunctionFieldDefinition* function : m_functions) {
        // The search runs in sorted order, so of two equal names the one in the earlier category
        // wins.
        if (function->getName().CompareNoCase(name) == 0)
            return function;
    }
    return nullptr;
}
