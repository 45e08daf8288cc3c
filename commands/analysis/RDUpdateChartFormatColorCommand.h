#pragma once
// Keeps a chart's colour highlighting in step with its data: after the chart
// moved into another area pair, or the groups it charts changed, items that
// no longer fit the chart's data go (all of them, as the chart's check
// drops them); undo gives back the items the chart had. It runs as a
// sub-command of the move of its chart and of the analysis-object update.
#include "analysis/chart/ChartHighlightingItemList.h"
#include "commands/framework/RDChangeObjectCommand.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class RDChartDefinition;

class RDUpdateChartFormatColorCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDUpdateChartFormatColorCommand)
public:
    // "Move Object".
    static constexpr int32_t NameId = 16853;

    RDUpdateChartFormatColorCommand(RDReportDocument* document, RDReportObject* chart);
    ~RDUpdateChartFormatColorCommand() override;

    // Copies of the chart's items; 14594 when a copy cannot be made. A
    // target that is no chart keeps nothing.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    // The chart checks its items against its data; never fails.
    [[nodiscard]] uint32_t perform() override;
    // The kept items replace the chart's (none kept: the chart has none);
    // never fails.
    [[nodiscard]] uint32_t undo() override;

    const ChartHighlightingItemList& getSavedItems() const { return m_savedItems; }

private:
    RDChartDefinition* getChartDefinition() const;

    ChartHighlightingItemList m_savedItems;
};

// A list of chart colour commands; it owns nothing.
class RDUpdateChartFormatColorCommandList : public CSObjectArray {
    DECLARE_DYNAMIC(RDUpdateChartFormatColorCommandList)
public:
    RDUpdateChartFormatColorCommandList() = default;
    RDUpdateChartFormatColorCommand* command(int32_t index) const
    {
        return static_cast<RDUpdateChartFormatColorCommand*>(getAt(index));
    }
};
