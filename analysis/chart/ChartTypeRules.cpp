// The rules that tie a chart's family and subtype to its data: how many
// groups ("On change of") and summaries each kind of chart takes, how the
// chart expert moves a type to fit new data and which settings a newly
// chosen family starts with, and the graph codes of old files.
#include "analysis/chart/RDChartStyle.h"

#include "foundation/errors/StatusCodes.h"

// Checks and adjusts a chart type against the counts of groups and summaries, presets the settings
// of a family, and translates old type codes. checkSummaryCountForType leaves the style alone and
// reports the counts the type wants, while adjustTypeToData rewrites graphType and graphSubtype
// and may lower the caller's summary count. applyTypeDefaults works from the family and subtype as
// they stand, so they must be set before it is called. mapLegacyGraphType touches no style itself;
// the loader of version-0x500 charts passes it the style's type fields to fill.
bool RDChartStyle::checkSummaryCountForType(int32_t conditionCount, int32_t summaryCount, int32_t mode,
    int32_t& neededConditions, int32_t& neededSummaries, int32_t& axisFlag) const
{
    // These two are accepted without a check, and the three outputs are then left unset.
    if (graphType == KeepEngineGraph || graphType == NoFamily)
        return true;
    // Mode 1 counts as one group whatever conditionCount says.
    const int32_t g = mode == 1 ? 1 : conditionCount;
    const int32_t s = summaryCount;
    neededConditions = g;
    neededSummaries = s;
    axisFlag = 0;
    bool answer = true;
    // Two groups and two summaries never go together. A family's own rule below may still replace
    // the counts given here: type 7 with 2 and 2 ends up asking for 1 and 2.
    if (g >= 2 && s >= 2) {
        answer = false;
        neededSummaries = 1;
    }
    const auto refuse = [&](int32_t conditions, int32_t summaries, int32_t axis) {
        answer = false;
        neededConditions = conditions;
        neededSummaries = summaries;
        axisFlag = axis;
    };
    const uint32_t subtype = graphSubtype;
    switch (graphType) {
    case 0: case 1: case 2: case 8: case 11: case 12:
        axisFlag = 1;
        break;
    case 3: case 4: case 14:
        if ((graphType == 3 && (subtype == 30 || subtype == 31)) || (graphType == 4 && subtype == 40)
            || graphType == 14) {
            // These subtypes show one series: one group with two summaries is refused and 1 and 1
            // is asked for, while no group with several summaries passes.
            if (g >= 2 || (g == 1 && s >= 2))
                refuse(1, 1, 0);
        } else if ((graphType == 3 && (subtype == 32 || subtype == 33))
            || (graphType == 4 && (subtype == 41 || subtype == 42))) {
            // These subtypes need several series. One group with one summary is refused and a
            // second group asked for; one group with two summaries passes.
            if (g == 0 || (g == 1 && s == 1))
                refuse(2, 1, 1);
        }
        break;
    case 5: case 6:
        if (g == 1 && s == 1) {
            answer = false;
            neededConditions = 2;
            axisFlag = 1;
        }
        break;
    case 7:
        if (!(g <= 1 && s == 2))
            refuse(1, 2, axisFlag);
        break;
    case 9:
        if (!(g <= 1 && s == 3))
            refuse(1, 3, axisFlag);
        break;
    case 10:
        if (subtype == 100 && !(g <= 1 && s == 2))
            refuse(1, 2, axisFlag);
        else if (subtype == 101 && !(g <= 1 && s == 4))
            refuse(1, 4, axisFlag);
        break;
    case 13:
        // Unlike in the other families, the needed counts are set here even when the data is
        // accepted.
        neededConditions = 0;
        neededSummaries = 2;
        if (!(mode == 1 && s == 2))
            answer = false;
        break;
    default:
        break;
    }
    return answer;
}

void RDChartStyle::adjustTypeToData(int32_t conditionCount, int32_t& summaryCount)
{
    const int32_t g = conditionCount;
    // The caller's count is lowered too, so 2 groups with 3 summaries go on as 2 and 1, and the
    // tests below see the lowered number.
    if (g >= 2 && summaryCount >= 2)
        summaryCount = 1;
    const int32_t s = summaryCount;
    const auto becomes = [this](uint32_t type, uint32_t subtype) {
        graphType = type;
        graphSubtype = subtype;
    };
    switch (graphType) {
    case 3:
        // The subtype follows the number of series: 30 with 2 groups and 1 summary becomes 32, and
        // 32 with 1 and 1 goes back to 30.
        if ((graphSubtype == 30 || graphSubtype == 31) && !(g < 2 && s < 2))
            graphSubtype = 32;
        else if ((graphSubtype == 32 || graphSubtype == 33) && g == 1 && s == 1)
            graphSubtype = 30;
        break;
    case 4:
        if (graphSubtype == 40 && !(g < 2 && s < 2))
            graphSubtype = 41;
        else if ((graphSubtype == 41 || graphSubtype == 42) && g == 1 && s == 1)
            graphSubtype = 40;
        break;
    case 5: case 6:
        if (g == 1 && s == 1)
            becomes(0, 0);
        break;
    case 7:
        if (g < 2 && s == 2)
            break;
        // Types 7 and 9 turn into each other when only the summary count differs: 1 group with 3
        // summaries moves type 7 to 9 with subtype 90. Other misfits become a bar.
        if (g == 1 && s == 3)
            becomes(9, 90);
        else
            becomes(0, 0);
        break;
    case 9:
        if (g < 2 && s == 3)
            break;
        if (g == 1 && s == 2)
            becomes(7, 70);
        else
            becomes(0, 0);
        break;
    case 10:
        if (graphSubtype == 100) {
            if (g < 2 && s == 2)
                break;
            if (g == 1 && s == 4)
                graphSubtype = 101;
            else
                becomes(0, 0);
        } else if (graphSubtype == 101) {
            if (g < 2 && s == 4)
                break;
            // Going from four summaries to two keeps the family and changes only the subtype, from
            // 101 to 100.
            if (g == 1 && s == 2)
                graphSubtype = 100;
            else
                becomes(0, 0);
        }
        break;
    default:
        // Bar, line, area and radar fit any data; the families from the
        // numeric axis on, and codes outside the families, fall back to a bar.
        if (graphType >= 11)
            becomes(0, 0);
        break;
    }
}

void RDChartStyle::applyTypeDefaults()
{
    const uint32_t family = graphType;
    if (family == KeepEngineGraph)
        return;
    // For the other families the axes go back to automatic ranges and to division method 0; types
    // 3, 4 and 14 keep their axis settings.
    if (family != 3 && family != 4 && family != 14) {
        enableAutoScaleDataAxis = enableAutoScaleData2Axis = enableAutoScaleSeriesAxis = 0;
        autoRangeDataAxis = autoRangeData2Axis = autoRangeSeriesAxis = 1;
        dataAxisDivisionMethod = data2AxisDivisionMethod = seriesAxisDivisionMethod = 0;
    }
    const auto axisChart = [this](uint16_t legend) {
        enableShowLegend = legend;
        groupAxisGridline = 0;
        dataAxisGridline = 2;
        dataPoint = 0;
    };
    switch (family) {
    case 0: case 2: case 7: case 9:
        axisChart(1);
        break;
    case 1:
        axisChart(graphSubtype == 10 || graphSubtype == 13 ? 0 : 1);
        break;
    case 3: case 4: case 14:
        groupAxisGridline = 0;
        dataAxisGridline = 0;
        dataPoint = 1;
        enableShowLegend = 1;
        break;
    case 5: case 6:
        seriesAxisGridline = 0;
        axisChart(0);
        break;
    case 8:
        dataAxisGridline = 2;
        dataPoint = 0;
        enableShowLegend = graphSubtype == 80 ? 0 : 1;
        break;
    case 10:
        axisChart(0);
        break;
    case 11:
        setBarSize(0);
        groupAxisGridline = 0;
        dataAxisGridline = 2;
        enableShowLegend = 0;
        break;
    case 12:
        groupAxisGridline = 0;
        dataAxisGridline = 0;
        enableShowLegend = 1;
        dataPoint = 0;
        break;
    case 13:
        dataPoint = 0;
        enableShowLegend = 0;
        break;
    default:
        enableShowLegend = 0;
        break;
    }
}

uint32_t RDChartStyle::mapLegacyGraphType(int32_t code, uint32_t& type, uint32_t& subtype)
{
    struct Row {
        int32_t code;
        uint32_t type;
        uint32_t subtype;
    };
    static constexpr Row Rows[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 4}, {6, 0, 5},
        {40, 3, 31}, {41, 4, 40}, {42, 3, 32}, {43, 3, 33}, {80, 1, 13}, {120, 2, 20},
        {160, 5, 50}, {161, 6, 60}, {500, 50, 1000}, {1000, 100, 1000},
    };
    // Old codes 0 and 1 both give type 0 with subtype 0, and 41 gives type 4 with subtype 40. A
    // code not listed leaves both outputs as they were and is returned as NotSupported without
    // being reported.
    for (const Row& row : Rows) {
        if (row.code == code) {
            type = row.type;
            subtype = row.subtype;
            return 0;
        }
    }
    return Status::NotSupported;
}
