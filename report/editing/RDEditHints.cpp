/*
 * Decides from one constant table whether change listeners are handed the change record that goes
 * with a hint. findHint searches the rows by halving, and reachesListeners reads the flag of the
 * row it gets back, so the rows must stay in ascending order of hint. Nothing writes to the table,
 * and the span and row pointers given out refer to the static array itself, so they stay valid and
 * are not the caller's to free.
 */
#include "report/editing/RDEditHints.h"

#include <algorithm>
#include <iterator>

namespace RDEditHints {

namespace {

// hint, record class, fired, to listeners. The record class is the one the
// firing operations build (the first one where several do); the hints that
// no operation fires keep the answer the document gives them all the same.
const HintEntry hints[] = {
    {1000, "RDChangeSectionHeightData", true, true},
    {1001, "RDInsertObjectData", true, true},
    {1002, "RDClearObjectData", true, true},
    {1003, "RDChangeObjectBoundsData", true, true},
    {1004, "RDChangeObjectContentsData", true, true},
    {1005, nullptr, false, false},
    {1006, nullptr, false, false},
    {1007, nullptr, false, false},
    {1008, nullptr, true, true},
    {1009, nullptr, true, true},
    {1010, nullptr, true, true},
    {1011, nullptr, true, true},
    {1012, "RDChangeFormulaTextData", true, true},
    {1013, "RDChangeFormulaNameData", true, true},
    {1014, "RDChangePromptVarTextData", true, true},
    {1015, nullptr, true, true},
    {1016, nullptr, true, true},
    {1017, "RDChangePromptVarNameData", true, true},
    {1018, "RDChangeFieldFormatData", true, true},
    {1019, nullptr, true, false},
    {1020, "RDChangeObjectData", true, true},
    {1021, "RDChangeObjectFormatData", true, true},
    {1022, nullptr, true, true},
    {1023, nullptr, false, false},
    {1024, nullptr, false, false},
    {1025, nullptr, false, true},
    {1026, "RDChangeObjectData", true, true},
    {1027, nullptr, true, true},
    {1028, "RDRemoveSectionData", true, true},
    {1029, "RDRemoveSectionData", true, true},
    {1030, "RDRemoveGroupAreaData", true, true},
    {1031, "RDHideAreaData", true, true},
    {1032, nullptr, false, false},
    {1033, nullptr, true, true},
    {1034, nullptr, true, true},
    {1035, nullptr, true, true},
    {1036, nullptr, false, false},
    {1037, nullptr, true, true},
    {1038, "RDInvalidateDataSourcesData", true, true},
    {1039, nullptr, true, false},
    {1040, nullptr, true, true},
    {1041, "RDUpdateSelectionData", true, false},
    {1042, "RDChangeDeleteSubreportData", true, true},
    {1043, nullptr, true, true},
    {1044, nullptr, true, false},
    {1045, "RDChangeObjectData", true, true},
    {1046, nullptr, true, true},
    {1047, nullptr, true, false},
    {1048, "RDGroupingInvalidatedData", true, false},
    {1049, "RDRemoveSectionData", true, true},
    {1050, nullptr, false, false},
    {1051, nullptr, true, false},
    {1052, nullptr, true, false},
    {1053, nullptr, true, false},
    {1054, nullptr, true, true},
    {1055, nullptr, false, false},
    {1056, nullptr, true, true},
    {1057, nullptr, true, true},
    {1058, nullptr, true, true},
    {1059, "RDChangeRunningTotalNameData", true, true},
    {1060, nullptr, true, true},
    {1061, nullptr, true, true},
    {1062, "RDChangeSQLExpressionTextData", true, true},
    {1063, "RDChangeSQLExpressionNameData", true, true},
    {1064, nullptr, true, true},
    {1065, nullptr, true, true},
    {1066, nullptr, false, true},
    {1067, "RDInsertFieldData", true, true},
    {1068, "RDClearFieldData", true, true},
    {1069, nullptr, true, false},
    {1070, nullptr, true, false},
    {1071, nullptr, false, false},
    {1072, "RDInvalidatePagesControl", true, false},
    {1073, nullptr, true, false},
    {1074, nullptr, true, false},
    {1075, "RDChangeCustomFunctionTextData", true, false},
    {1076, "RDChangeCustomFunctionNameData", true, false},
    {1077, nullptr, false, false},
    {1078, nullptr, false, false},
    {1079, "RDChangeAlertNameData", true, false},
    {1080, "RDChangeAlertData", true, false},
    {1081, "RDParagraphElementChangedData", true, false},
    {2000, "RDChangeNameData", true, true},
    {2001, nullptr, false, true},
    {2002, "RDChangeNameData", true, true},
    {2003, nullptr, true, true},
    {2004, nullptr, true, true},
    {2005, "RDChangeSelectionObjects", true, true},
};

} // namespace

// The length is taken from the array, so an added row shows up here without a count to change.
std::span<const HintEntry> table()
{
    return hints;
}

const HintEntry* findHint(int32_t hint)
{
    // Gives the first row whose hint is not below the one asked for. This holds only for sorted
    // rows: one added out of order could hide itself or others from the search, with no error to
    // show it.
    const auto* found = std::lower_bound(std::begin(hints), std::end(hints), hint,
        [](const HintEntry& entry, int32_t value) { return entry.hint < value; });
    // A hint without a row still stops somewhere, so equality is checked as well: 1500 lands on
    // the row of 2000 and gives null. 2006 runs past the last row, which is why the end is tested
    // before the row is read.
    return found != std::end(hints) && found->hint == hint ? found : nullptr;
}

// The `fired` flag plays no part: 1025 is marked as not fired and still answers true, while 1041
// is fired with a record and answers false.
bool reachesListeners(int32_t hint)
{
    const HintEntry* entry = findHint(hint);
    // The null test comes first, so a hint without a row answers false.
    return entry && entry->toListeners;
}

} // namespace RDEditHints
