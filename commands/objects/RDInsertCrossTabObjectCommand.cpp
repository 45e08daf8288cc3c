/*
 * Builds a cross-tab from a description and hands it to the base command for placing. setup turns
 * the description into a snapshot and has to succeed before perform, because createObject reads
 * only the snapshot. createObject then gives the placement rectangle the size of the cross-tab,
 * before the base fits that rectangle to the section.
 */
#include "commands/objects/RDInsertCrossTabObjectCommand.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDInsertCrossTabObjectCommand, RDInsertObjectCommand)

RDInsertCrossTabObjectCommand::RDInsertCrossTabObjectCommand(RDReportDocument* document, RDSection* section,
    const RECT& rectangle, std::unique_ptr<CrossTabDescription> description)
    : RDInsertObjectCommand(document, NameId, section, rectangle), m_description(std::move(description))
{
}

// Defined here because the header only forward-declares CrossTabDescription, and the unique_ptr
// needs the complete type to delete it.
RDInsertCrossTabObjectCommand::~RDInsertCrossTabObjectCommand() = default;

uint32_t RDInsertCrossTabObjectCommand::setup()
{
    // The description is released further down, so a second setup ends here too.
    if (!m_description)
        return ReportError(Status::MemoryFull);
    const uint32_t status = m_snapshot.fromDescription(*m_description);
    // No live field is kept past setup.
    m_description.reset();
    return status;
}

uint32_t RDInsertCrossTabObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDSection* section = getTargetSection();
    RDReportDefinition* definition = getReportDefinition();
    if (!section || !definition)
        return ReportError(Status::NotSupported);
    // Held by a unique_ptr so that a failure in either step below destroys the half-built
    // cross-tab; release passes it to the caller.
    std::unique_ptr<RDCrossTabObject> made(RDCrossTabObject::createCrossTab(section));
    if (!made)
        return ReportError(Status::MemoryFull);
    CrossTabLoadedDescription loaded;
    if (uint32_t status = m_snapshot.load(dynamic_cast<RDFieldManager*>(definition->getFieldManager()), loaded))
        return status;
    if (uint32_t status = made->applyDescription(loaded.description))
        return status;
    const RECT& placed = getRectangle();
    SIZE size = made->getSize();
    setRectangle(RECT{placed.left, placed.top, placed.left + size.cx, placed.top + size.cy});
    object = made.release();
    return 0;
}
