/*
 * Swaps an object's adornment and adjusts what depends on its frame: the object's position, its
 * grid and the section height. The constructors build the new adornment and store both versions,
 * leaving the outcome in m_capture for setup to return, since a constructor gives no status.
 * perform sets the after image, moves the object through m_bounds and then lays out the grid. undo
 * and redo share again, which needs the m_bounds that a successful perform leaves behind.
 */
#include "commands/formats/RDChangeAdornmentCommand.h"

#include "analysis/gridobject/RDGridObject.h"
#include "commands/formats/FormatChangeRecords.h"
#include "commands/formats/FormatOptionMerges.h"
#include "commands/formats/FormatSnapshots.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(RDChangeAdornmentCommand, RDChangeObjectCommand)

namespace {

std::unique_ptr<RDAdornmentTypeInterface> adornmentWithAttributes(const RDAdornmentTypeInterface* current,
    const RDBorderAttributes& attributes)
{
    const auto* own = dynamic_cast<const RDAdornmentType*>(current);
    if (!own)
        return nullptr;
    std::unique_ptr<RDAdornmentType> changed(new (std::nothrow) RDAdornmentType(*own, false));
    if (changed)
        changed->fromBorderAttributes(attributes);
    return changed;
}

// The grid whose layout a border change of the object alters.
RDGridObject* gridLaidOutWith(const RDReportObject& object)
{
    // A field object counts only inside a cross-tab, while a text object counts in whatever
    // container holds it. A container that is not an RDGridObject gives null, which adjustGrid
    // takes as nothing to lay out.
    const bool inCrossTab = object.isFieldObjectInCrossTab() || object.isTextObjectInCrossTab();
    if (!inCrossTab && !(object.isTextObject() && object.getContainingGrid()))
        return nullptr;
    return dynamic_cast<RDGridObject*>(object.getContainingGrid());
}

} // namespace

RDChangeAdornmentCommand::RDChangeAdornmentCommand(RDReportDocument* document, RDReportObject* object,
    const RDAdornmentTypeInterface& adornment, int32_t nameId)
    : RDChangeObjectCommand(document, nameId == -1 ? DefaultNameId : nameId, object), m_formats(document)
{
    capture(object, object ? MergeAdornmentOptions(object->getAdornmentType(), adornment) : nullptr);
}

RDChangeAdornmentCommand::RDChangeAdornmentCommand(RDReportDocument* document, RDReportObject* object,
    const RDBorderAttributes& attributes, int32_t nameId)
    : RDChangeObjectCommand(document, nameId == -1 ? DefaultNameId : nameId, object), m_formats(document)
{
    capture(object, object ? adornmentWithAttributes(object->getAdornmentType(), attributes) : nullptr);
}

RDChangeAdornmentCommand::~RDChangeAdornmentCommand() = default;

void RDChangeAdornmentCommand::capture(RDReportObject* object, std::unique_ptr<RDAdornmentTypeInterface> after)
{
    const RDAdornmentTypeInterface* current = object ? object->getAdornmentType() : nullptr;
    std::unique_ptr<RDAdornmentTypeInterface> before(current ? current->clone() : nullptr);
    m_capture = captureFormatCopies(m_formats, before.get(), after.get());
    // Ok means neither copy was null, and a before copy exists only when object does, so both can
    // be dereferenced here.
    if (m_capture == Status::Ok)
        m_contentRect = after->getOuterBounds(object->getBounds());
}

uint32_t RDChangeAdornmentCommand::setup()
{
    if (m_capture != Status::Ok)
        return m_capture;
    return getTargetObject() ? Status::Ok : ReportError(Status::NotSupported);
}

uint32_t RDChangeAdornmentCommand::setAdornment(RDReportObject& object, bool after)
{
    auto adornment = recreatedFormat<RDAdornmentTypeInterface>(
        after ? m_formats.createAfterFormat() : m_formats.createBeforeFormat());
    if (!adornment)
        return ReportError(Status::MemoryFull);
    return object.setAdornmentType(*adornment);
}

uint32_t RDChangeAdornmentCommand::perform()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // Read before the adornment changes, because the change notice below needs the frame the
    // object had.
    const RECT oldOuter = object->getOuterBounds();
    const uint16_t blocked = isObjectChangeBlocked(*object);
    if (uint32_t status = setAdornment(*object, true))
        return status;
    // The frame must not start left of or above the section.
    RECT moved = object->getBounds();
    // A frame that starts at -30 gives max(0, 30) = 30, one that starts at 15 gives max(0, -15) =
    // 0. Adding the same shift to opposite edges keeps the object's size. m_contentRect dates from
    // construction, so the object must still have the bounds it had then.
    const int32_t right = std::max(0, -m_contentRect.left);
    const int32_t down = std::max(0, -m_contentRect.top);
    moved = RECT{moved.left + right, moved.top + down, moved.right + right, moved.bottom + down};
    // Made even when the shift is zero, since again refuses to run without it.
    m_bounds.reset(new (std::nothrow)
            RDChangeObjectBoundsCommand(getDocument(), object, moved, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    uint32_t status = m_bounds ? m_bounds->setup() : ReportError(Status::MemoryFull);
    if (status == Status::Ok)
        status = m_bounds->perform();
    if (status != Status::Ok) {
        // Without the child, a later undo or redo fails instead of reversing a move that was not
        // completed. The status of putting the before adornment back is ignored, so the caller
        // gets the first error.
        m_bounds.reset();
        (void)setAdornment(*object, false);
        return status;
    }
    fireObjectBoundsChange(getDocument(), object, oldOuter, blocked);
    adjustGrid(*object, GridMode::Perform);
    return Status::Ok;
}

uint32_t RDChangeAdornmentCommand::again(bool after)
{
    RDReportObject* object = getTargetObject();
    if (!object || !m_bounds)
        return ReportError(Status::NotSupported);
    const RECT oldOuter = object->getOuterBounds();
    const uint16_t blocked = isObjectChangeBlocked(*object);
    if (uint32_t status = setAdornment(*object, after))
        return status;
    // The adornment is already switched at this point, so a failed move sets the opposite image
    // again to keep frame and position in step.
    if (uint32_t status = after ? m_bounds->redo() : m_bounds->undo()) {
        (void)setAdornment(*object, !after);
        return status;
    }
    // The bounds child may have put a recreated object in its place.
    object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    fireObjectBoundsChange(getDocument(), object, oldOuter, blocked);
    adjustGrid(*object, after ? GridMode::Redo : GridMode::Undo);
    return Status::Ok;
}

uint32_t RDChangeAdornmentCommand::undo()
{
    return again(false);
}

uint32_t RDChangeAdornmentCommand::redo()
{
    return again(true);
}

void RDChangeAdornmentCommand::adjustGrid(RDReportObject& object, GridMode mode)
{
    RDGridObject* grid = gridLaidOutWith(object);
    RDSection* section = grid ? grid->getSection() : nullptr;
    RDReportDefinition* definition = getReportDefinition();
    // Without a grid, section is null too, so grid can be used past this point.
    if (!section || !definition)
        return;
    const RECT before = grid->getOuterBounds();
    grid->layout();
    const int32_t bottom = grid->getOuterBounds().bottom;
    // Only perform records heights. With a section 500 high and a grid bottom at 620,
    // m_gridOldHeight becomes 500 and m_gridBottom 620: undo then sets 500 and redo 620.
    if (mode == GridMode::Perform && bottom > section->getHeight()) {
        m_gridBottom = bottom;
        m_gridOldHeight = section->getHeight();
    }
    // -1 marks a grid that fitted, so the section keeps its height and only the grid's own change
    // is announced.
    if (m_gridBottom < 0) {
        fireObjectBoundsChange(getDocument(), grid, before, isObjectChangeBlocked(*grid));
        return;
    }
    // The definition fires the section's height record and marks the change.
    definition->changeSectionHeight(section, mode == GridMode::Undo ? m_gridOldHeight : m_gridBottom, true);
}
