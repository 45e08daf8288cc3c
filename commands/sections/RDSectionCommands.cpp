#include "commands/sections/RDSectionCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDChangeSectionHeightCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDInsertSectionCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDDeleteSectionCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDShowHideSectionCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDChangeShowAreaCommand, RDReportCommand)

void RDAreaOptionsSnapshot::take(const RDArea* area)
{
    m_sectionOptions.clear();
    if (!area)
        return;
    m_areaOptions = area->getAreaOptions();
    for (int32_t i = 0; i < area->getSectionCount(); ++i)
        m_sectionOptions.emplace_back(area->getSection(i), area->getSection(i)->getDesignOptions());
}

uint32_t RDAreaOptionsSnapshot::restore(RDArea* area) const
{
    if (!area)
        return 0;
    area->setAreaOptions(m_areaOptions);
    for (const auto& [section, options] : m_sectionOptions) {
        if (area->findSectionIndex(section) >= 0)
            section->getDesignOptions() = options;
    }
    return 0;
}

RDChangeSectionHeightCommand::RDChangeSectionHeightCommand(RDReportDocument* document, RDSection* section,
    int32_t height, bool force)
    : RDReportCommand(document), m_section(section), m_height(height), m_force(force)
{
}

uint32_t RDChangeSectionHeightCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_section)
        return ReportError(Status::NotSupported);
    m_oldHeight = m_section->getHeight();
    definition->changeSectionHeight(m_section, m_height, m_force);
    return 0;
}

uint32_t RDChangeSectionHeightCommand::undo()
{
    getReportDefinition()->changeSectionHeight(m_section, m_oldHeight, true);
    return 0;
}

RDInsertSectionCommand::RDInsertSectionCommand(RDReportDocument* document, RDSection* section)
    : RDReportCommand(document), m_section(section)
{
}

RDInsertSectionCommand::~RDInsertSectionCommand()
{
    if (!m_inReport)
        delete m_section;
}

uint32_t RDInsertSectionCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_section)
        return ReportError(Status::NotSupported);
    if (uint32_t status = definition->insertSection(m_section))
        return status;
    m_inReport = true;
    return 0;
}

uint32_t RDInsertSectionCommand::undo()
{
    RDArea* area = m_section->getArea();
    m_options.take(area);
    if (uint32_t status = getReportDefinition()->removeSection(m_section, false))
        return status;
    m_inReport = false;
    return m_options.restore(area);
}

RDDeleteSectionCommand::RDDeleteSectionCommand(RDReportDocument* document, RDSection* section)
    : RDReportCommand(document), m_section(section), m_area(section ? section->getArea() : nullptr)
{
}

RDDeleteSectionCommand::~RDDeleteSectionCommand()
{
    if (!m_inReport)
        delete m_section;
}

uint32_t RDDeleteSectionCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_area)
        return ReportError(Status::NotSupported);
    // The objects stay in the section, so that undo brings them back with it.
    m_options.take(m_area);
    if (uint32_t status = definition->removeSection(m_section, false))
        return status;
    m_inReport = false;
    return 0;
}

uint32_t RDDeleteSectionCommand::undo()
{
    // The section kept its number, which is its place in the area.
    m_section->setArea(m_area);
    if (uint32_t status = getReportDefinition()->insertSection(m_section))
        return status;
    m_inReport = true;
    return m_options.restore(m_area);
}

RDShowHideSectionCommand::RDShowHideSectionCommand(RDReportDocument* document, RDSection* section)
    : RDReportCommand(document), m_section(section)
{
}

uint32_t RDShowHideSectionCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->showHideSection(m_section) : ReportError(Status::NotSupported);
}

uint32_t RDShowHideSectionCommand::undo()
{
    return perform();
}

RDChangeShowAreaCommand::RDChangeShowAreaCommand(RDReportDocument* document, RDArea* area)
    : RDReportCommand(document), m_area(area)
{
}

uint32_t RDChangeShowAreaCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->showHideArea(m_area) : ReportError(Status::NotSupported);
}

uint32_t RDChangeShowAreaCommand::undo()
{
    return perform();
}
