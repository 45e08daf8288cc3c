#pragma once
// The view-update hints of the definition's editing operations: the number
// a view receives with the change record of each kind of change, and the
// one table of every hint a report document tells its change listeners.
#include <cstdint>
#include <span>

namespace RDEditHints {

struct HintEntry {
    int32_t hint;
    // The class of the record the firing operations build; null for none.
    const char* record;
    // Whether any operation fires the hint.
    bool fired;
    // Whether the document hands the record's IUnknown to its listeners
    // with the hint; otherwise they get the hint with a null pointer.
    bool toListeners;
};

// Every hint from 1000 to 1081 and from 2000 to 2005, in order.
std::span<const HintEntry> table();
// The row of `hint`; null for a hint outside the table.
const HintEntry* findHint(int32_t hint);
// Whether listeners receive the record with `hint` (false outside the table).
bool reachesListeners(int32_t hint);

constexpr int32_t SectionHeight = 1000;
constexpr int32_t ObjectInserted = 1001;
constexpr int32_t ObjectRemoved = 1002;
constexpr int32_t ObjectBounds = 1003;
constexpr int32_t PictureFormat = 1004;
// The same hint for any change of an object's contents.
constexpr int32_t ObjectContents = 1004;
constexpr int32_t FormulaText = 1012;
constexpr int32_t FormulaName = 1013;
constexpr int32_t ParameterFieldName = 1017;
constexpr int32_t FieldFormat = 1018;
constexpr int32_t VerticalGuidelines = 1019;
constexpr int32_t FieldFontColour = 1020;
constexpr int32_t ObjectFormat = 1021;
constexpr int32_t TextAlignment = 1026;
constexpr int32_t GroupAreaPairs = 1027;
constexpr int32_t SectionInserted = 1028;
constexpr int32_t SectionRemoved = 1029;
constexpr int32_t GroupAreaPairRemoved = 1030;
constexpr int32_t AreaShownOrHidden = 1031;
constexpr int32_t SubreportLink = 1033;
constexpr int32_t ReportStyle = 1040;
constexpr int32_t SectionShownOrHidden = 1049;
constexpr int32_t SubreportResized = 1052;
constexpr int32_t RunningTotalName = 1059;
constexpr int32_t SQLExpressionText = 1062;
constexpr int32_t SQLExpressionName = 1063;
constexpr int32_t CustomFunctionText = 1075;
constexpr int32_t CustomFunctionName = 1076;
constexpr int32_t ObjectName = 2000;

} // namespace RDEditHints
