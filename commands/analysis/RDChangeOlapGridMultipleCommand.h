#pragma once
// "Format OLAP Grid" as one step: child 0 gives the grid its new state
// (RDChangeOlapGridObjectCommand), and once that has run the grid style's
// follow-ups bring the grid's cells, row headings and column headings into
// line with the style lists of the new layout (each list used when it
// holds entries).
//
// The new state is kept as a stored image with the option record; setup
// reads it back and makes child 0 from what it read, so the child is made
// only once the cube is reached.
#include "analysis/olap/style/VGridObjectLayoutDesc.h"
#include "commands/analysis/OlapGridStateImage.h"
#include "commands/framework/RDChangeGridMultipleCommand.h"
#include "platform/com/ComPtr.h"
#include "report/objects/RDReportObject.h"

class RDOlapGridObject;
class RDOlapGridQualifyDimConditionList;
class RDOlapGridRowColumnParameterList;
struct IOlapCommand;

class RDChangeOlapGridMultipleCommand : public RDChangeGridMultipleCommand {
    DECLARE_DYNAMIC(RDChangeOlapGridMultipleCommand)
public:
    static constexpr int32_t NameId = 17077;
    static constexpr uint32_t ConnectionFailedStatus = 31794;

    // As RDChangeOlapGridObjectCommand's; `newLayout` and `options` (or
    // none) are copied.
    RDChangeOlapGridMultipleCommand(RDReportDocument* document, RDOlapGridObject* grid, IUnknown* cubeObject,
        const RDOlapGridRowColumnParameterList& parameters, const RDOlapGridQualifyDimConditionList& conditions,
        const VGridObjectLayoutDesc* newLayout, IOlapCommand* olapCommand, const OlapGridOptionRecord* options,
        uint16_t keepHeadings);
    ~RDChangeOlapGridMultipleCommand() override;

    // The cube connected (31794 when it cannot be), the new state read
    // with its option record (1, 100, 100, 0 and no conditions when it has
    // none), then child 0 made and set up; it joins only when that
    // succeeds.
    [[nodiscard]] uint32_t setup() override;
    RDGridObject* getGridObject() override;
    [[nodiscard]] uint32_t addFollowUpCommands() override;

private:
    uint32_t m_constructionStatus = 0;
    RDObjectIdentity m_gridLocation;
    OlapGridStateImage m_newState;
    VGridObjectLayoutDesc m_newLayout;
    ComPtr<IOlapCommand> m_olapCommand;
    uint16_t m_keepHeadings;
};
