/*
 * Gives commands their way from stored indexes and locations to the live sections and objects.
 * Each lookup asks the document for its definition again and keeps no model pointer between calls;
 * without a document or a definition it answers none, or an index or location that names nothing.
 */
#include "commands/framework/RDReportCommand.h"

#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

IMPLEMENT_DYNAMIC(RDReportCommand, CSCommand)

RDReportCommand::RDReportCommand(RDReportDocument* document, int32_t nameId)
    : CSCommand(document, nameId), m_reportDocument(document)
{
}

RDReportDefinition* RDReportCommand::getReportDefinition() const
{
    return m_reportDocument ? m_reportDocument->getReportDefinition() : nullptr;
}

uint16_t RDReportCommand::getSectionIndex(const RDSection* section) const
{
    RDReportDefinition* definition = getReportDefinition();
    int32_t index = definition && section ? definition->getSectionIndex(section) : -1;
    // A search result of -1 becomes 0xFFFF, which getSectionAt answers with none as long as the
    // list holds no more than 65,535 sections.
    return index < 0 ? NoSectionIndex : static_cast<uint16_t>(index);
}

RDSection* RDReportCommand::getSectionAt(uint16_t index) const
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || index >= definition->getSections().getSize())
        return nullptr;
    return definition->getSections().section(index);
}

int32_t RDReportCommand::getObjectLocation(const RDReportObject* object, RDObjectIdentity& location) const
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition) {
        // Both words are overwritten so that a location filled earlier does not go on naming its
        // old object.
        location.words[0] = NoSectionIndex;
        location.words[1] = 0xFFFF;
        return 0;
    }
    return definition->getObjectLocation(object, location);
}

RDReportObject* RDReportCommand::getObjectAtLocation(const RDObjectIdentity& location) const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->findObjectAtLocation(location) : nullptr;
}

void RDReportCommand::markModified() const
{
    if (m_reportDocument)
        m_reportDocument->setModified(TRUE, FALSE);
}
