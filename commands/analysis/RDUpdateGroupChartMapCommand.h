#pragma once
// What follows a chart or map into another group: when the object draws its
// data from the report's groups, its definition and instance data are kept
// when the command is made, before the change; perform gives a chart's
// settings to the chart engine after it; undo puts the kept state back. It
// runs only inside the command that owns it, which performs and undoes it
// itself: it reports that it cannot be undone.
#include "commands/analysis/AnalysisObjectState.h"
#include "commands/framework/RDChangeObjectCommand.h"

#include <cstdint>

class RDUpdateGroupChartMapCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDUpdateGroupChartMapCommand)
public:
    // "Reorder Group".
    static constexpr int32_t NameId = 16877;

    // Keeps the object's state at once when group changes affect it.
    RDUpdateGroupChartMapCommand(RDReportDocument* document, RDReportObject* analysisObject);
    ~RDUpdateGroupChartMapCommand() override;

    // 0 or the failure of keeping the state when the command was made.
    uint32_t getKeepStatus() const { return m_keepStatus; }
    bool hasKeptState() const { return !m_image.isEmpty(); }

    // A chart's settings; 0.
    [[nodiscard]] uint32_t perform() override;
    // The kept definition and instance data (a failure to read them is
    // returned; 14596 when the object is gone), then a chart's settings.
    [[nodiscard]] uint32_t undo() override;

private:
    AnalysisStateImage m_image;
    uint32_t m_keepStatus = 0;
};
