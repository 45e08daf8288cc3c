#pragma once
// The chart of a report wizard run: its definition and style (both null
// while no chart is chosen), where it goes, and for a group chart which
// group it is "on change of" and which summary of which group it shows.
#include <cstdint>

class RDChartStyle;
class RDReportObject;
class RDValueGridDefinitionBase;

struct ChartWizardInfo {
    // The chart's data (group, cross-tab, OLAP or advanced) is the
    // wizard's, deleted when the chart is dropped; the style is not counted.
    RDValueGridDefinitionBase* chartDefinition = nullptr;
    RDChartStyle* chartStyle = nullptr;
    // 0 the report area pair, n the area pair of group n.
    int16_t placementGroup = 0;
    // 1 the header area, 0 the footer area.
    int16_t inHeader = 1;
    // The chart a previous build placed (taking a report up again).
    RDReportObject* existingChart = nullptr;
    int16_t onChangeOfGroup = 0;
    int16_t secondGroup = 0;
    int16_t summaryIndex = 0;
    // Whether the chart is wanted.
    int16_t include = 1;
    // The style a page of the run made; the record deletes it at its end
    // when no chart took it up.
    RDChartStyle* madeStyle = nullptr;

    // A chart is placed when both its definition and its style are set.
    bool willBePlaced() const { return chartDefinition && chartStyle; }
};
