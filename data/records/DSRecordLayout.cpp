/*
 * Starts a layout with all counts zero and one zero pair per level, so that a level nobody has
 * filled reads as holding no values. getLevel and setLevel then move the pairs between the caller
 * and the array.
 */
#include "data/records/DSRecordLayout.h"

#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(DSRecordLayout, CSObject)

DSRecordLayout::DSRecordLayout(const RDReportDefinition& definition)
{
    (void)reset(definition);
}

bool DSRecordLayout::reset(const RDReportDefinition& definition)
{
    constantCount = 0;
    recurringCount = 0;
    printCount = 0;
    printFormulaCount = 0;
    printByteSize = 0;
    memoCount = 0;
    earlyPrintCount = 0;
    // Two groups give three levels: 0 for the report, 1 and 2 for the groups.
    const int32_t levelCount = definition.getNGroups() + 1;
    if (!levels.setSize(0) || !levels.setSize(levelCount)) {
        return false;
    }
    for (int32_t level = 0; level < levelCount; ++level) {
        levels.setPairAt(level, 0, 0);
    }
    return true;
}

void DSRecordLayout::getLevel(int32_t level, uint32_t& firstValue, uint32_t& valueCount) const
{
    DWORD first = 0;
    DWORD count = 0;
    levels.getAt(level, first, count);
    firstValue = first;
    valueCount = count;
}

void DSRecordLayout::setLevel(int32_t level, uint32_t firstValue, uint32_t valueCount)
{
    levels.setPairAt(level, firstValue, valueCount);
}
