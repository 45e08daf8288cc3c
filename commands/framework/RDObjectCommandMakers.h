#pragma once
// The sub-commands that the object commands make for work that lives in
// later command folders (section, line and object heights, analysis
// objects) or is not built yet (indents, chart colours, percentage
// summaries, group charts). Each maker answers none until the
// folder that owns the command installs it (InstallObjectCommandMakers in
// commands/installation); a command whose maker answers none goes without
// that follow-up.
#include "commands/framework/RDChangeObjectCommand.h"
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDReportDocument;
class RDReportObject;
class RDSection;

// A sub-command whose own children are chosen only right before it runs,
// once the commands before it have changed the report.
class RDPreparedObjectCommand : public RDChangeObjectCommand {
public:
    using RDChangeObjectCommand::RDChangeObjectCommand;
    [[nodiscard]] virtual uint32_t prepare() = 0;
};

struct RDObjectCommandMakers {
    // A section-height command raising `section` to `height`; none when
    // the section is tall enough already. `made` is 0 or the failure that
    // kept one from being made.
    RDReportCommand* (*sectionHeight)(RDReportDocument* document, RDSection* section, int32_t height,
        uint16_t extraFlag, uint32_t& made) = nullptr;
    // Keeps the section's line heights in step with its objects.
    RDReportCommand* (*adjustAllLinesHeight)(RDReportDocument* document, RDSection* section) = nullptr;
    // Keeps an object of `section` on its line when its bounds change:
    // `bounds` are the new bounds, `frame` the same with the object's
    // border; the three guideline values are the new baseline offset, the
    // old one and the old height, and the extra flag goes to the line
    // operations. None when the section is placed freely or the object
    // needs none.
    RDReportCommand* (*adjustObjectHeight)(RDReportDocument* document, RDSection* section, RDReportObject* object,
        const RECT& bounds, const RECT& frame, int32_t newBaseline, int32_t oldBaseline, int32_t oldHeight,
        uint16_t extraFlag) = nullptr;
    // Sets a field object's first-line, left and right indents to 0 when
    // `newSize` is below the least size they leave it; none otherwise.
    RDReportCommand* (*changeIndents)(RDReportDocument* document, RDReportObject* object,
        const SIZE& newSize) = nullptr;
    // A chart or map moving into `target`: its saved data and the target's
    // visibility.
    RDChangeObjectCommand* (*moveAnalysisObject)(RDReportDocument* document, RDReportObject* object,
        RDSection* target) = nullptr;
    // A grid moving from `old` into `target` of another area pair takes its
    // charts and maps along.
    RDPreparedObjectCommand* (*repositionAnalysisObjects)(RDReportDocument* document, RDReportObject* grid,
        RDSection* target, RDSection* old) = nullptr;
    // A percentage summary moved to the group level `level`.
    RDReportCommand* (*movePercentageSummary)(RDReportDocument* document, RDReportObject* object,
        int32_t level) = nullptr;
    // A chart's colours after it changed area pair.
    RDChangeObjectCommand* (*chartFormatColour)(RDReportDocument* document, RDReportObject* chart) = nullptr;
    // A detail chart or map moved to another group.
    RDChangeObjectCommand* (*groupChartMapUpdate)(RDReportDocument* document, RDReportObject* object) = nullptr;
};

// The makers installed now.
const RDObjectCommandMakers& GetObjectCommandMakers();
// Installs `makers` and answers the ones installed before.
RDObjectCommandMakers SetObjectCommandMakers(const RDObjectCommandMakers& makers);
