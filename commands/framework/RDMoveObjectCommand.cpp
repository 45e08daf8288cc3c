#include "commands/framework/RDMoveObjectCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDMoveObjectCommand, RDChangeObjectCommand)

namespace {
constexpr uint32_t MoveAppendIndex = 0xFFFF;
}

RDMoveObjectCommand::RDMoveObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* section,
    const RECT& target, bool keepSize, uint32_t index)
    : RDChangeObjectCommand(document, -1, object), m_sectionIndex(getSectionIndex(section)), m_target(target),
      m_keepSize(keepSize), m_index(index)
{
}

RDMoveObjectCommand* RDMoveObjectCommand::toPoint(RDReportDocument* document, RDReportObject* object,
    RDSection* section, int32_t x, int32_t y, uint32_t index)
{
    return new (std::nothrow) RDMoveObjectCommand(document, object, section, RECT{x, y, x, y}, true, index);
}

RDMoveObjectCommand* RDMoveObjectCommand::toBounds(RDReportDocument* document, RDReportObject* object,
    RDSection* section, const RECT& bounds)
{
    return new (std::nothrow) RDMoveObjectCommand(document, object, section, bounds, false, MoveAppendIndex);
}

uint32_t RDMoveObjectCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportObject* object = getTargetObject();
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!definition || !object || !section)
        return ReportError(Status::NotSupported);
    m_placement.take(*definition, *object, section);
    uint32_t status = m_keepSize
        ? definition->moveReportObject(object, section, m_target.left, m_target.top, m_index, 0)
        : definition->changeObjectBoundsAndSection(object, section, m_target, 0);
    (void)retarget(object);
    return status;
}

uint32_t RDMoveObjectCommand::undo()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    uint32_t status = m_placement.restore(*getReportDefinition(), *object);
    (void)retarget(object);
    return status;
}
