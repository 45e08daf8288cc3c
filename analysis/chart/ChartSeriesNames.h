#pragma once
// The texts the chart legend is built from: the summary key under which a
// summary's legend aliases are stored, the summary name of a grid row, and
// the legend text of a label after the style's aliases.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDChartStyle;
class RDFieldDefinition;
class RDValueGridDefinitionBase;

// "|" operation "|" field "|" extra "|": the field's formula name without
// braces; the extra part is the second field (operations 10 to 12) or the
// operation's parameter (14 to 16 and 18). No summary gives "||||".
CString ChartSummaryKey(const RDFieldDefinition* summary);

// The summary key of grid row `row` when the chart's rows are its
// summaries (a group or detail grid with one grouping, or a cross-tab grid
// without a second one, row 0 only); empty otherwise.
CString ChartSeriesSummaryName(const RDValueGridDefinitionBase* grid, int32_t row);

// The text the legend shows for `label`: the summary name's alias, when it
// has one, is looked up in its place; the alias of what is looked up, else
// the summary's alias, else the label.
CString ChartLegendText(const RDChartStyle& style, const CString& summaryName, const CString& label);
