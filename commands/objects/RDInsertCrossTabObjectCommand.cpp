#include "commands/objects/RDInsertCrossTabObjectCommand.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDInsertCrossTabObjectCommand, RDInsertObjectCommand)

RDInsertCrossTabObjectCommand::RDInsertCrossTabObjectCommand(RDReportDocument* document, RDSection* section,
    const RECT& rectangle, std::unique_ptr<CrossTabDescription> description)
    : RDInsertObjectCommand(document, NameId, section, rectangle), m_description(std::move(description))
{
}

RDInsertCrossTabObjectCommand::~RDInsertCrossTabObjectCommand() = default;

uint32_t RDInsertCrossTabObjectCommand::setup()
{
    return m_description ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDInsertCrossTabObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDSection* section = getTargetSection();
    if (!section || !m_description)
        return ReportError(Status::NotSupported);
    std::unique_ptr<RDCrossTabObject> made(RDCrossTabObject::createCrossTab(section));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->applyDescription(*m_description))
        return status;
    const RECT& placed = getRectangle();
    SIZE size = made->getSize();
    setRectangle(RECT{placed.left, placed.top, placed.left + size.cx, placed.top + size.cy});
    object = made.release();
    return 0;
}
