/*
 * Changes an object's place in its section's order and remembers the index before and after.
 * perform asks the report definition for the move and records where the object landed. undo and
 * redo do not repeat that search: they take the object out of one recorded index and insert it at
 * the other. This relies on the section's order being the same as when the command last ran.
 */
#include "commands/objects/RDMoveObjectOrderCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDMoveObjectOrderCommand, RDReportCommand)

namespace {

// The section's order modes.
constexpr int32_t OrderStepForward = 0;
constexpr int32_t OrderToFront = 1;
constexpr int32_t OrderStepBackward = 2;
constexpr int32_t OrderToBack = 3;

// The name identifiers and the section's modes are numbered independently, hence the mapping; -1
// marks a name that is not a move, which perform refuses.
int32_t orderModeOf(int32_t nameId)
{
    switch (nameId) {
    case RDMoveObjectOrderCommand::MoveForwardNameId:
        return OrderStepForward;
    case RDMoveObjectOrderCommand::MoveToFrontNameId:
        return OrderToFront;
    case RDMoveObjectOrderCommand::MoveBackwardNameId:
        return OrderStepBackward;
    case RDMoveObjectOrderCommand::MoveToBackNameId:
        return OrderToBack;
    default:
        return -1;
    }
}

} // namespace

RDMoveObjectOrderCommand::RDMoveObjectOrderCommand(RDReportDocument* document, RDReportObject* object,
    int32_t nameId)
    : RDReportCommand(document, nameId)
{
    // With no object or no section the indices keep 0xFFFF, and perform then finds no object and
    // reports the failure that a constructor cannot return.
    RDSection* section = object ? object->getSection() : nullptr;
    if (!section)
        return;
    m_sectionIndex = getSectionIndex(section);
    const int32_t index = section->getReportObjectIndex(object);
    m_oldIndex = index < 0 ? 0xFFFF : static_cast<uint16_t>(index);
}

uint32_t RDMoveObjectOrderCommand::perform()
{
    const int32_t mode = orderModeOf(static_cast<int32_t>(getNameId()));
    RDSection* section = getSectionAt(m_sectionIndex);
    RDReportObject* object = section && m_oldIndex < section->getObjectCount() ? section->getObject(m_oldIndex)
                                                                               : nullptr;
    if (mode < 0 || !object)
        return ReportError(Status::NotSupported);
    // Only the single steps need a neighbour of the same type. Moves to the front or back skip
    // this test.
    if ((mode == OrderStepForward && section->getNextIndexOfSameType(object) < 0)
        || (mode == OrderStepBackward && section->getPreviousIndexOfSameType(object) < 0))
        return ReportError(Status::NotSupported);
    const int32_t moved = getReportDefinition()->moveObjectOrder(object, mode);
    if (moved < 0)
        return ReportError(Status::NotSupported);
    m_newIndex = static_cast<uint16_t>(moved);
    return 0;
}

// The target index counts places after the removal. With A, B, C, moving A to the front gives old
// index 0 and new index 2. Undo removes A at 2, leaving B, C, and inserts at 0. Redo removes it at
// 0 and inserts at 2, giving B, C, A.
uint32_t RDMoveObjectOrderCommand::reinsert(uint16_t from, uint16_t to)
{
    RDSection* section = getSectionAt(m_sectionIndex);
    RDReportObject* object = section && from < section->getObjectCount() ? section->getObject(from) : nullptr;
    if (!object)
        return ReportError(Status::NotSupported);
    // Copied before the removal, since the insertion needs the bounds and the object should return
    // to the same position.
    const RECT bounds = object->getBounds();
    (void)section->removeObject(object);
    return getReportDefinition()->insertReportObject(object, section, bounds, to);
}

uint32_t RDMoveObjectOrderCommand::undo()
{
    return reinsert(m_newIndex, m_oldIndex);
}

uint32_t RDMoveObjectOrderCommand::redo()
{
    return reinsert(m_oldIndex, m_newIndex);
}
