#pragma once
// "Format OLAP Grid": an OLAP grid takes a new state (its view, row and
// column parameters and qualify-dimension conditions), its bounds and its
// section's height following. The OLAP component's command that changed
// the view is tied to this command: it is handed to the cube's command list
// when this command is built, undone and redone through the cube with it,
// and released with it. Without such a command the change cannot be undone
// (the cube's list is told a change was made without one).
//
// Both states are kept as stored images (OlapGridStateImage) and read
// again by every perform and undo; the old state holds the grid's section
// heading (unless the headings are kept), and the headings' formats are
// kept aside (OlapGridFormatImage) for undo to give back.
#include "analysis/olap/style/VGridObjectLayoutDesc.h"
#include "commands/analysis/OlapGridFormatImage.h"
#include "commands/analysis/OlapGridStateImage.h"
#include "commands/framework/RDChangeObjectCommand.h"
#include "platform/com/ComPtr.h"

#include <optional>

class RDOlapGridObject;
class RDOlapGridQualifyDimConditionList;
class RDOlapGridRowColumnParameterList;
class RDOlapGridSectionHeadingObject;
struct IOlapCommand;
struct IOlapCommandList;

class RDChangeOlapGridObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeOlapGridObjectCommand)
public:
    static constexpr int32_t NameId = 17077;
    static constexpr uint32_t UndoRedoFailedStatus = 31781;
    static constexpr uint32_t ConnectionFailedStatus = 31794;
    static constexpr int32_t RereadHint = 1071;

    // `cubeObject` is the view the new lists belong to; `olapCommand` (or
    // none) has run already. The lists, the layout and the option record
    // (or none: the heading is left as it is) are copied; a condition
    // reference of the record past the conditions is 14596 on setup.
    RDChangeOlapGridObjectCommand(RDReportDocument* document, RDOlapGridObject* grid, IUnknown* cubeObject,
        const RDOlapGridRowColumnParameterList& parameters, const RDOlapGridQualifyDimConditionList& conditions,
        const VGridObjectLayoutDesc& newLayout, IOlapCommand* olapCommand, const OlapGridOptionRecord* options,
        uint16_t keepHeadings);
    ~RDChangeOlapGridObjectCommand() override;

    // The pivot of the grid's toolbar: the grid's view bound to its cube,
    // its rows and columns swapped by the OLAP component's command, and the
    // command that gives the grid that state; the caller executes it.
    [[nodiscard]] static uint32_t makePivot(RDReportDocument* document, RDOlapGridObject& grid,
        RDChangeOlapGridObjectCommand*& command);

    // A failure of the construction; the grid's state, layout and heading
    // formats as they are; the new layout's keys read from the new view's
    // row and column axes (31776 when it gives no axes, 31779 when one
    // cannot be read).
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return m_olapCommand ? TRUE : FALSE; }
    BOOL isNotUndoable() const override { return FALSE; }
    [[nodiscard]] uint32_t perform() override;
    // The OLAP command undone through the cube (31781 when it refuses),
    // then the old state, bounds and section height.
    [[nodiscard]] uint32_t undo() override;
    // The OLAP command redone through the cube, then perform.
    [[nodiscard]] uint32_t redo() override;

private:
    RDOlapGridObject* getGrid() const;
    // The grid takes the state of `image` (the heading, when given, loads
    // itself from it); its saved data go when the change empties its
    // parameters or gives an empty grid some.
    [[nodiscard]] uint32_t applyState(RDOlapGridObject& grid, const OlapGridStateImage& image,
        std::optional<OlapGridOptionRecord>* options, RDOlapGridSectionHeadingObject* heading);
    // The new layout's keys from the new view's row and column axes.
    [[nodiscard]] uint32_t readLayoutKeys();
    // The heading made again as `options` asks, the grid's own when none.
    [[nodiscard]] uint32_t rebuildHeading(RDOlapGridObject& grid, const OlapGridOptionRecord* options);
    // The layout's style and keys given to the grid, which is laid out.
    [[nodiscard]] uint32_t applyLayout(RDOlapGridObject& grid, const VGridObjectLayoutDesc& layout);
    // With the headings kept the grid is read from its cube again.
    [[nodiscard]] uint32_t reread(RDOlapGridObject& grid);
    void reportBounds(RDOlapGridObject& grid, const RECT& previous);

    uint32_t m_constructionStatus = 0;
    OlapGridStateImage m_oldState;
    VGridObjectLayoutDesc m_oldLayout;
    OlapGridFormatImage m_oldFormats;
    OlapGridStateImage m_newState;
    VGridObjectLayoutDesc m_newLayout;
    RECT m_oldOuterBounds{};
    RECT m_newOuterBounds{};
    int32_t m_oldSectionHeight = 0;
    int32_t m_newSectionHeight = 0;
    uint16_t m_keepHeadings;
    ComPtr<IOlapCommandList> m_cube;
    ComPtr<IOlapCommand> m_olapCommand;
};
