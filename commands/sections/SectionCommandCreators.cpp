#include "commands/sections/SectionCommandCreators.h"

#include "commands/sections/RDDeleteSectionCommand.h"
#include "commands/sections/RDMergeSectionCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

namespace {

bool documentHoldsSection(RDReportDocument& document, const RDSection* section)
{
    RDReportDefinition* definition = document.getReportDefinition();
    return section && definition && definition->getSectionIndex(section) >= 0;
}

uint32_t executeSectionCommand(RDReportDocument& document, CSCommand* command)
{
    if (!command)
        return ReportError(Status::MemoryFull);
    bool executed = false;
    return document.executeCommandWithConfirmation(command, executed);
}

bool sectionKeepsGuidelines(const RDSection& section)
{
    return section.getSectionOptions().freeFormPlacement == 0;
}

} // namespace

uint32_t changeSectionHeight(RDReportDocument& document, RDSection* section, int32_t height)
{
    if (!documentHoldsSection(document, section))
        return ReportError(Status::NotSupported);
    const int32_t raised = std::max(height, section->getMinimumHeight(true));
    auto* command = new (std::nothrow)
        RDChangeSectionHeightCommand(&document, section, raised, sectionKeepsGuidelines(*section));
    if (!command)
        return ReportError(Status::MemoryFull);
    return document.executeCommand(command);
}

uint32_t insertSectionBelow(RDReportDocument& document, RDSection* section)
{
    if (!documentHoldsSection(document, section))
        return ReportError(Status::NotSupported);
    RDArea* area = section->getArea();
    const auto below = static_cast<uint16_t>(area->findSectionIndex(section) + 1);
    return executeSectionCommand(document, new (std::nothrow) RDInsertSectionCommand(&document, area, below));
}

uint32_t mergeSectionBelow(RDReportDocument& document, RDSection* section)
{
    if (!documentHoldsSection(document, section))
        return ReportError(Status::NotSupported);
    return executeSectionCommand(document,
        new (std::nothrow) RDMergeSectionCommand(&document, section, false, sectionKeepsGuidelines(*section)));
}

uint32_t deleteSection(RDReportDocument& document, RDSection* section)
{
    if (!documentHoldsSection(document, section))
        return ReportError(Status::NotSupported);
    return executeSectionCommand(document, new (std::nothrow) RDDeleteSectionCommand(&document, section));
}

uint32_t showHideSection(RDReportDocument& document, RDSection* section)
{
    if (!documentHoldsSection(document, section))
        return ReportError(Status::NotSupported);
    return executeSectionCommand(document, new (std::nothrow) RDShowHideSectionCommand(&document, section));
}

uint32_t showHideArea(RDReportDocument& document, RDArea* area)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!area || !definition || definition->getAreaPairIndex(area->getOwner()) < 0)
        return ReportError(Status::NotSupported);
    if (!area->getAreaOptions().canSetShowArea())
        return 0;
    return executeSectionCommand(document,
        new (std::nothrow) RDChangeShowAreaCommand(&document, RDChangeShowAreaCommand::nameIdFor(area), area));
}

uint32_t formatSections(RDReportDocument& document, const std::vector<RDSectionOptionChange>& optionChanges,
    const std::vector<RDSectionStructureEdit>& structuralEdits, bool multipleColumns,
    const RDMultiColumnInfo& multiColumnInfo)
{
    if (!document.getReportDefinition())
        return ReportError(Status::NotSupported);
    return executeSectionCommand(document, new (std::nothrow) RDFormatSectionCommand(&document,
        RDFormatSectionCommand::FormatSectionNameId, &optionChanges, &structuralEdits, multipleColumns,
        multiColumnInfo));
}
