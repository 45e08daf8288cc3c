#pragma once
// What the chart expert knows of a chart's data before any definition is
// built (its show values, its 'On change of' fields, the layout and mode,
// where it is placed), and the automatic titles worked out from it by the
// rules of ChartDefaultTitles.cpp.
#include "analysis/chart/RDChartStyle.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldDefinitionInterface;
class RDReportDefinition;

struct ChartTitleFacts {
    uint32_t graphType = 0;
    uint32_t graphSubtype = 0;
    // The show values: their count, the name of each, and what they are
    // together.
    int32_t valueCount = 0;
    std::vector<CString> valueNames;
    CString valuesDescription;
    int32_t onChangeCount = 0;
    std::vector<CString> onChangeNames;
    // 0 on change of, 1 for each record, 2 for all records.
    int32_t mode = 0;
    // 0 once per report, n the n-th group.
    int32_t placementLevel = 0;
    bool olapLayout = false;
    // The expert's OK is enabled.
    bool okAllowed = false;
    // Where the placement group's condition field is looked up: the
    // wizard's groups when given, else the report's group area pairs.
    const RDReportDefinition* report = nullptr;
    const std::vector<const RDFieldDefinitionInterface*>* wizardGroupFields = nullptr;
};

// The automatic text of title `which`. False when a name it needs is
// empty: the title is then empty and what the user sees stays.
bool ComputeChartAutoTitle(const ChartTitleFacts& facts, RDChartStyle::Title which, CString& text);
