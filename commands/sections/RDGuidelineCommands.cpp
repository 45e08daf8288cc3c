#include "commands/sections/RDGuidelineCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDAddVertGuidelineCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDRemoveVerticalGuidelineCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDMoveHorzGuidelineCommand, RDReportCommand)

RDAddVertGuidelineCommand::RDAddVertGuidelineCommand(RDReportDocument* document, int32_t position)
    : RDReportCommand(document), m_position(position)
{
}

uint32_t RDAddVertGuidelineCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    RDGuideline* guideline = definition->addVerticalGuideline(m_position);
    if (!guideline)
        return ReportError(Status::MemoryFull);
    m_index = definition->getVerticalGuidelineIndex(guideline);
    return 0;
}

uint32_t RDAddVertGuidelineCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition->removeVerticalGuideline(definition->getVerticalGuidelineAt(m_index)))
        return ReportError(Status::NotSupported);
    return 0;
}

RDRemoveVerticalGuidelineCommand::RDRemoveVerticalGuidelineCommand(RDReportDocument* document, int32_t index)
    : RDReportCommand(document), m_index(index)
{
}

uint32_t RDRemoveVerticalGuidelineCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDGuideline* guideline = definition ? definition->getVerticalGuidelineAt(m_index) : nullptr;
    if (!guideline)
        return ReportError(Status::NotSupported);
    m_position = guideline->getPosition();
    m_attached.clear();
    for (int32_t i = 0; i < guideline->getConnectionCount(); ++i) {
        if (RDReportObject* object = guideline->getConnections().connection(i)->getObject())
            m_attached.push_back(object);
    }
    for (RDReportObject* object : m_attached)
        (void)object->detachFromGuideline(guideline);
    (void)definition->removeVerticalGuideline(guideline);
    return 0;
}

uint32_t RDRemoveVerticalGuidelineCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    RDGuideline* guideline = definition->addVerticalGuideline(m_position);
    if (!guideline)
        return ReportError(Status::MemoryFull);
    RDHorizontalRulerDefinition* ruler = definition->getHorizontalRuler();
    if (ruler->getGuidelineIndex(guideline) != m_index) {
        ruler->removeGuideline(guideline);
        ruler->placeGuideline(guideline, m_index);
    }
    for (RDReportObject* object : m_attached)
        (void)object->attachToGuideline(guideline);
    return 0;
}

RDMoveHorzGuidelineCommand::RDMoveHorzGuidelineCommand(RDReportDocument* document, RDSection* section,
    int32_t index, int32_t position)
    : RDReportCommand(document), m_section(section), m_index(index), m_position(position)
{
}

uint32_t RDMoveHorzGuidelineCommand::moveTo(int32_t position)
{
    RDReportDefinition* definition = getReportDefinition();
    RDGuideline* guideline = m_section ? m_section->getGuidelineAt(m_index) : nullptr;
    if (!definition || !guideline)
        return ReportError(Status::NotSupported);
    return definition->moveHorizontalGuideline(guideline, position);
}

uint32_t RDMoveHorzGuidelineCommand::perform()
{
    RDGuideline* guideline = m_section ? m_section->getGuidelineAt(m_index) : nullptr;
    if (!guideline)
        return ReportError(Status::NotSupported);
    m_oldPosition = guideline->getPosition();
    m_oldHeight = m_section->getHeight();
    return moveTo(m_position);
}

uint32_t RDMoveHorzGuidelineCommand::undo()
{
    if (uint32_t status = moveTo(m_oldPosition))
        return status;
    // The move grew the section to hold what it shifted down.
    getReportDefinition()->changeSectionHeight(m_section, m_oldHeight, true);
    return 0;
}
