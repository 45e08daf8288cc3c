#pragma once
// Gives one object a new border and background (its adornment), kept
// before and after as stored images. A border that would reach left of
// or above the section moves the object right or down by as much, through
// a bounds command the command owns. A field or text object in a
// cross-tab cell, or a text object in another grid, has its grid laid out
// again: the grid's section grows when the grid no longer fits.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/VFormatOptionsCmdHelper.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>

class RDAdornmentTypeInterface;
class RDChangeObjectBoundsCommand;

// The fourteen border values in the order of the adornment's setters: the
// left, right, top and bottom line styles, tight horizontal, drop shadow,
// border colour, background colour, line width, fill style, gap, border
// mode and the two corner extents.
using RDBorderAttributes = BorderAttributes;

class RDChangeAdornmentCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeAdornmentCommand)
public:
    static constexpr int32_t DefaultNameId = 17563;

    // The object's adornment with the options `adornment` carries taken
    // over; a name id of -1 gives "Change Object Adornment".
    RDChangeAdornmentCommand(RDReportDocument* document, RDReportObject* object,
        const RDAdornmentTypeInterface& adornment, int32_t nameId = -1);
    // The object's adornment with all fourteen values of the record set.
    RDChangeAdornmentCommand(RDReportDocument* document, RDReportObject* object,
        const RDBorderAttributes& attributes, int32_t nameId = -1);
    ~RDChangeAdornmentCommand() override;

    // The status of taking the images; 14596 when the object is gone.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    // The frame the new adornment gives the object's bounds when built.
    const RECT& getContentRect() const { return m_contentRect; }

private:
    enum class GridMode { Perform, Undo, Redo };

    void capture(RDReportObject* object, std::unique_ptr<RDAdornmentTypeInterface> after);
    // Sets the stored adornment (the after image or the before one).
    [[nodiscard]] uint32_t setAdornment(RDReportObject& object, bool after);
    [[nodiscard]] uint32_t again(bool after);
    void adjustGrid(RDReportObject& object, GridMode mode);

    VFormatOptionsCmdHelper m_formats;
    RECT m_contentRect{0, 0, 0, 0};
    std::unique_ptr<RDChangeObjectBoundsCommand> m_bounds;
    int32_t m_gridBottom = -1;
    int32_t m_gridOldHeight = -1;
    uint32_t m_capture = 0;
};
