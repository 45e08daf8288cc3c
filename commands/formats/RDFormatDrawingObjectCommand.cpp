/*
 * Changes the format, border and two flags of a line or box, and makes room for the new border
 * width. The constructor merges the options with the object's current ones, setup checks the
 * result and records the old flags, and perform sets the look, then runs up to three child
 * commands: start section height, end section height, end position. Children are kept in members,
 * null when not needed. Undo reverses them in the opposite order before restoring the look; redo
 * runs the kept children again instead of working them out anew.
 */
#include "commands/formats/RDFormatDrawingObjectCommand.h"

#include "commands/formats/FormatChangeRecords.h"
#include "commands/formats/FormatOptionMerges.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "commands/sections/MakeSectionGrowCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDFormatDrawingObjectCommand, RDChangeObjectCommand)

RDFormatDrawingObjectCommand::RDFormatDrawingObjectCommand(RDReportDocument* document, RDReportObject* object,
    const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
    uint16_t extendToBottom, uint16_t closeAtPageBreak)
    : RDChangeObjectCommand(document, NameId, object)
{
    // There is nothing to merge with, so the four pointers stay null and setup turns that into
    // NotSupported.
    if (!object || !object->getObjectFormat() || !object->getAdornmentType())
        return;
    m_newFormat = MergeObjectFormatOptions(object->getObjectFormat(), formatOptions);
    m_oldFormat.reset(object->getObjectFormat()->clone());
    m_newAdornment = MergeAdornmentOptions(object->getAdornmentType(), adornmentOptions);
    m_oldAdornment.reset(object->getAdornmentType()->clone());
    const uint16_t extends = object->extendsToBottomOfSection() ? 1 : 0;
    // With KeepWord the object's current state becomes the new one as well, so setting the look
    // leaves the flag as it was.
    m_newExtend = extendToBottom == KeepWord ? extends : extendToBottom;
    if (const auto* box = dynamic_cast<const RDBoxObject*>(object)) {
        const uint16_t closes = box->closesAtPageBreak() ? 1 : 0;
        m_newClose = closeAtPageBreak == KeepWord ? closes : closeAtPageBreak;
    }
}

RDFormatDrawingObjectCommand::~RDFormatDrawingObjectCommand() = default;

uint32_t RDFormatDrawingObjectCommand::setup()
{
    RDReportObject* object = getTargetObject();
    if (!object || !object->isDrawingObject() || !m_newFormat || !m_oldFormat || !m_newAdornment || !m_oldAdornment)
        return ReportError(Status::NotSupported);
    m_oldExtend = object->extendsToBottomOfSection() ? 1 : 0;
    if (const auto* line = dynamic_cast<const RDLineObject*>(object)) {
        // A line is drawn as one side of its frame.
        m_newAdornment->setLineStyle(RDAdornmentTypeInterface::Bottom, RDAdornmentTypeInterface::NoLine);
        m_newAdornment->setLineStyle(RDAdornmentTypeInterface::Right, RDAdornmentTypeInterface::NoLine);
        // With Bottom and Right cleared as well, a horizontal line is left with Top and a vertical
        // one with Left.
        m_newAdornment->setLineStyle(line->isHorizontal() ? RDAdornmentTypeInterface::Left
                                                          : RDAdornmentTypeInterface::Top,
            RDAdornmentTypeInterface::NoLine);
    } else if (const auto* box = dynamic_cast<const RDBoxObject*>(object)) {
        m_oldClose = box->closesAtPageBreak() ? 1 : 0;
    }
    return Status::Ok;
}

// Sets the new look or the old one. The flags go first, then the two calls that return a status. A
// failure part way leaves the earlier settings in place, which is why perform calls this again
// with false to go back.
uint32_t RDFormatDrawingObjectCommand::setLook(RDReportObject& object, bool after)
{
    object.setExtendToBottomOfSection((after ? m_newExtend : m_oldExtend) != 0);
    if (auto* box = dynamic_cast<RDBoxObject*>(&object))
        box->setCloseAtPageBreak((after ? m_newClose : m_oldClose) != 0);
    if (uint32_t status = object.setAdornmentType(after ? *m_newAdornment : *m_oldAdornment))
        return status;
    return object.setObjectFormat(after ? *m_newFormat : *m_oldFormat);
}

namespace {

// Grows `section` to `height` when it is lower, through a height command
// kept in `slot` once it has performed; a command that fails is dropped.
uint32_t growSectionInto(RDReportDocument* document, RDSection* section, int32_t height,
    std::unique_ptr<RDChangeSectionHeightCommand>& slot)
{
    RDChangeSectionHeightCommand* made = nullptr;
    // `made` stays null when the section is already high enough; that counts as success and leaves
    // the slot empty.
    uint32_t status = makeSectionGrowCommand(document, section, height, made);
    std::unique_ptr<RDChangeSectionHeightCommand> grow(made);
    if (status == Status::Ok && grow)
        status = grow->perform();
    if (status == Status::Ok)
        slot = std::move(grow);
    return status;
}

} // namespace

// Runs after the look is set, because it reads m_newOuter and the merged border width. Each child
// is stored only once it has performed, so undoChildren finds just those it has to reverse.
uint32_t RDFormatDrawingObjectCommand::performChildren(RDReportObject& object)
{
    RDSection* section = object.getSection();
    if (const auto* line = dynamic_cast<const RDLineObject*>(&object)) {
        // A vertical line runs down through the sections it spans.
        return line->isHorizontal() ? growSectionInto(getDocument(), section, m_newOuter.bottom, m_startHeight)
                                    : Status::Ok;
    }
    // The width decides the heights below. With width 20, top 100 and bottom 500, the height 400
    // is more than 40, so the section needs 120; with bottom 130 the height is only 30, and the
    // section must reach the outer bottom.
    const int32_t thickness = m_newAdornment->getBorderLineWidth();
    const RECT bounds = object.getBounds();
    // Of a tall box only the top edge must fit in its own section.
    const int32_t required = bounds.bottom - bounds.top > 2 * thickness ? bounds.top + thickness : m_newOuter.bottom;
    if (uint32_t status = growSectionInto(getDocument(), section, required, m_startHeight))
        return status;
    RDSection* endSection = object.getEndSection();
    const POINT end = object.getEndPoint();
    // The end edge needs the border's width above it in the end section. With width 20, an end at
    // y 5 has the section grown to 20 if it is lower, and is then moved to y 20; an end at 20 or
    // more stays.
    if (!endSection || end.y >= thickness)
        return Status::Ok;
    if (uint32_t status = growSectionInto(getDocument(), endSection, thickness, m_endHeight))
        return status;
    std::unique_ptr<RDChangeObjectBoundsCommand> moveEnd(new (std::nothrow) RDChangeObjectBoundsCommand(getDocument(),
        &object, bounds, endSection, end.x, thickness, 0, 0, 0, 0, 0, 0, 0));
    if (!moveEnd)
        return ReportError(Status::MemoryFull);
    uint32_t status = moveEnd->setup();
    if (status == Status::Ok)
        status = moveEnd->perform();
    if (status == Status::Ok)
        m_bounds = std::move(moveEnd);
    return status;
}

uint32_t RDFormatDrawingObjectCommand::undoChildren()
{
    // The opposite of the order in perform: the end moves back before the sections lose the height
    // it needed. The first failure stops the loop.
    for (RDReportCommand* child : {static_cast<RDReportCommand*>(m_bounds.get()),
             static_cast<RDReportCommand*>(m_endHeight.get()), static_cast<RDReportCommand*>(m_startHeight.get())}) {
        if (!child)
            continue;
        if (uint32_t status = child->undo())
            return status;
    }
    return Status::Ok;
}

uint32_t RDFormatDrawingObjectCommand::perform()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // Taken before the look changes, for the report below and for the one redo makes.
    m_oldOuter = object->getOuterBounds();
    m_oldBlocked = isObjectChangeBlocked(*object);
    uint32_t status = setLook(*object, true);
    if (status == Status::Ok) {
        // Has to be read between the two steps: the look may change the outer bounds, and
        // performChildren uses them.
        m_newOuter = object->getOuterBounds();
        m_newBlocked = isObjectChangeBlocked(*object);
        status = performChildren(*object);
    }
    if (status != Status::Ok) {
        // The children that ran, then the look, go back as they were; a
        // child that failed changed nothing and was not kept.
        (void)undoChildren();
        // Dropped so that a later undo or redo does not run children that no longer apply.
        m_bounds.reset();
        m_endHeight.reset();
        m_startHeight.reset();
        if (RDReportObject* target = getTargetObject())
            (void)setLook(*target, false);
        return status;
    }
    fireObjectBoundsChange(getDocument(), object, m_oldOuter, m_oldBlocked);
    return Status::Ok;
}

uint32_t RDFormatDrawingObjectCommand::undo()
{
    // A failure here does not stop the look from being restored; its status is returned at the
    // end, and the bounds change is then not reported.
    const uint32_t children = undoChildren();
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    if (uint32_t status = setLook(*object, false))
        return status;
    if (children == Status::Ok)
        fireObjectBoundsChange(getDocument(), object, m_newOuter, m_newBlocked);
    return children;
}

uint32_t RDFormatDrawingObjectCommand::redo()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    if (uint32_t status = setLook(*object, true))
        return status;
    // Sections first, then the end position that needs their room, as in perform.
    for (RDReportCommand* child : {static_cast<RDReportCommand*>(m_startHeight.get()),
             static_cast<RDReportCommand*>(m_endHeight.get()), static_cast<RDReportCommand*>(m_bounds.get())}) {
        if (!child)
            continue;
        if (uint32_t status = child->redo())
            return status;
    }
    fireObjectBoundsChange(getDocument(), object, m_oldOuter, m_oldBlocked);
    return Status::Ok;
}
