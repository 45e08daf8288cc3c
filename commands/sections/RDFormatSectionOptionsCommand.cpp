#include "commands/sections/RDFormatSectionOptionsCommand.h"

#include "commands/sections/RDSectionGuidelinesCommands.h"
#include "commands/sections/SectionOptionsImage.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatSectionOptionsCommand, RDChangeSectionCommand)

RDFormatSectionOptionsCommand::RDFormatSectionOptionsCommand(RDReportDocument* document, RDSection* section,
    const RDSectionOptions& newOptions, bool sectionNotArea)
    : RDChangeSectionCommand(document, NameId, section),
      m_newOptions(new (std::nothrow) RDSectionOptions(newOptions)), m_sectionNotArea(sectionNotArea ? 1 : 0)
{
}

RDFormatSectionOptionsCommand::~RDFormatSectionOptionsCommand() = default;

uint32_t RDFormatSectionOptionsCommand::setup()
{
    RDSection* section = getSection();
    if (!section || !section->getArea())
        return ReportError(Status::NotSupported);
    if (!m_newOptions)
        return ReportError(Status::MemoryFull);
    const RDSectionOptions& target
        = m_sectionNotArea ? section->getSectionOptions() : section->getArea()->getAreaOptions();
    if (uint32_t status = storeSectionOptionsImage(target, m_oldImage))
        return status;
    if (uint32_t status = storeSectionOptionsImage(*m_newOptions, m_newImage))
        return status;
    m_newOptions.reset();
    return 0;
}

uint32_t RDFormatSectionOptionsCommand::perform()
{
    return apply(m_newImage, true);
}

uint32_t RDFormatSectionOptionsCommand::undo()
{
    return apply(m_oldImage, false);
}

uint32_t RDFormatSectionOptionsCommand::apply(const RDStoredImage& image, bool performing)
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = getSection();
    RDArea* area = section ? section->getArea() : nullptr;
    if (!definition || !area)
        return ReportError(Status::NotSupported);
    RDReportDocument* document = getDocument();
    std::unique_ptr<RDSectionOptions> options;
    const RDSectionOptions& current = m_sectionNotArea ? section->getSectionOptions() : area->getAreaOptions();
    if (loadSectionOptionsImageOver(image, definition->getFieldManager(), current, options))
        return ReportError(Status::MemoryFull);

    if (!m_sectionNotArea) {
        const bool visibleChanged = options->visible != current.visible;
        const bool drillDownChanged = options->showArea != current.showArea;
        area->setAreaOptions(*options);
        for (int32_t i = 0; visibleChanged && i < area->getSectionCount(); ++i) {
            RDRemoveSectionData record(area->getSection(i), 1);
            document->fireChange(nullptr, RDEditHints::SectionShownOrHidden, &record);
        }
        if (drillDownChanged) {
            RDHideAreaData record(area);
            document->fireChange(nullptr, RDEditHints::AreaShownOrHidden, &record);
        }
        // The area word travels with the area's options to each section.
        for (int32_t i = 0; i < area->getSectionCount(); ++i) {
            RDSection* each = area->getSection(i);
            RDSectionOptions copy(each->getSectionOptions());
            copy.setAreaWord(options->getAreaWord());
            if (uint32_t status = each->setSectionOptions(copy))
                return status;
        }
        markModified();
        return 0;
    }

    const bool visibleChanged = options->visible != current.visible;
    if (!performing && m_initGuidelines) {
        if (uint32_t status = m_initGuidelines->undo())
            return status;
    }
    if (performing && current.freeFormPlacement != 0 && options->freeFormPlacement == 0) {
        if (!m_initGuidelines) {
            m_initGuidelines.reset(new (std::nothrow) RDInitSectionGuidelinesCommand(document, section));
            if (!m_initGuidelines)
                return ReportError(Status::MemoryFull);
        }
        if (uint32_t status = m_initGuidelines->setup())
            return status;
        if (uint32_t status = m_initGuidelines->perform())
            return status;
    }
    if (uint32_t status = section->setSectionOptions(*options))
        return status;
    if (visibleChanged) {
        RDRemoveSectionData record(section, 1);
        document->fireChange(nullptr, RDEditHints::SectionShownOrHidden, &record);
    }
    markModified();
    return 0;
}
