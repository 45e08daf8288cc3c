#pragma once
// What a change of the report's groups (a group deleted, the groups
// reordered, a group's field or specified order changed) does to the charts
// and maps that draw their data from the groups: setup keeps the definition
// and instance data of each, in report order, and sets up a colour command
// for each chart that has colour highlighting; perform, after the group
// change, gives every chart's settings to the chart engine and runs the
// colour commands; undo puts back the kept definitions and instance data
// and the charts' colours. It runs only inside the group commands, which
// perform and undo it themselves: it reports that it cannot be undone.
#include "commands/analysis/AnalysisObjectState.h"
#include "commands/analysis/RDUpdateChartFormatColorCommand.h"
#include "commands/framework/RDReportCommand.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>
#include <vector>

class RDUpdateAnalysisObjectsCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDUpdateAnalysisObjectsCommand)
public:
    // "Reorder Group".
    static constexpr int32_t NameId = 16877;

    explicit RDUpdateAnalysisObjectsCommand(RDReportDocument* document);
    // Destroys the colour commands.
    ~RDUpdateAnalysisObjectsCommand() override;

    // Keeps every affected object; 14594 when a colour command cannot be
    // made; a failure to keep an object or to set up a colour command is
    // returned.
    [[nodiscard]] uint32_t setup() override;
    // Every chart's settings, then the colour commands in order (the first
    // failure is returned).
    [[nodiscard]] uint32_t perform() override;
    // The kept objects in order (14596 when one is no longer where it was;
    // a failure to read one back is returned), then the colour commands'
    // undo in order. Nothing without a kept block.
    [[nodiscard]] uint32_t undo() override;

    int32_t getKeptObjectCount() const { return static_cast<int32_t>(m_kept.size()); }
    int32_t getColourCommandCount() const { return m_colourCommands.getSize(); }

private:
    template <typename Visit> void forEachObject(Visit&& visit) const;

    AnalysisStateImage m_image;
    bool m_imageKept = false;
    // Where each kept object was, in the order of the image.
    std::vector<RDObjectIdentity> m_kept;
    RDUpdateChartFormatColorCommandList m_colourCommands;
};
