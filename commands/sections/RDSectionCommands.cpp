/*
 * Changes section heights, inserts sections and shows or hides sections and areas, each step with
 * its undo. Places are kept as indexes and looked up in the definition whenever a command runs, so
 * a command does not depend on a section pointer staying valid. A height change may carry a
 * guideline command that runs after it and is undone before it. An insertion saves the options of
 * the whole area first, and the show and hide commands undo themselves by running again.
 */
#include "commands/sections/RDSectionCommands.h"

#include "commands/sections/RDSectionGuidelinesCommands.h"
#include "commands/sections/SectionOptionsImage.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeSectionCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDChangeSectionHeightCommand, RDChangeSectionCommand)
IMPLEMENT_DYNAMIC(RDInsertSectionCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDShowHideSectionCommand, RDChangeSectionCommand)
IMPLEMENT_DYNAMIC(RDChangeShowAreaCommand, RDReportCommand)

RDSectionPlace RDSectionPlace::of(const RDReportDefinition* definition, const RDSection* section)
{
    RDArea* area = section ? section->getArea() : nullptr;
    int32_t index = area ? area->findSectionIndex(section) : -1;
    // A section without an area, or one its area does not list, gives the default place.
    if (index < 0)
        return RDSectionPlace{};
    return inArea(definition, area, static_cast<uint16_t>(index));
}

RDSectionPlace RDSectionPlace::inArea(const RDReportDefinition* definition, const RDArea* area,
    uint16_t indexInArea)
{
    RDSectionPlace place;
    // Null arguments and a pair unknown to the definition both end as -1 and give the default
    // place.
    int32_t pairIndex = definition && area ? definition->getAreaPairIndex(area->getOwner()) : -1;
    if (pairIndex < 0)
        return place;
    place.areaPairIndex = static_cast<uint16_t>(pairIndex);
    place.header = area->isHeader() ? 1 : 0;
    // Taken over unchecked, because an insertion may name the index just past the last section.
    place.indexInArea = indexInArea;
    return place;
}

RDArea* RDSectionPlace::getArea(const RDReportDefinition* definition) const
{
    // 0xFFFF marks a place without an area pair, and the lookup then gives null.
    RDAreaPair* pair = definition && areaPairIndex != 0xFFFF ? definition->getAreaPair(areaPairIndex) : nullptr;
    return pair ? pair->getArea(header != 0) : nullptr;
}

RDSection* RDSectionPlace::getSection(const RDReportDefinition* definition) const
{
    RDArea* area = getArea(definition);
    // In an area of three sections, index 3 gives null here, although an insertion accepts it as
    // the place for a new last section.
    return area && indexInArea < area->getSectionCount() ? area->getSection(indexInArea) : nullptr;
}

uint32_t RDAreaOptionsSnapshot::take(const RDArea* area)
{
    // Emptied first, so that a failure further down leaves no section images from an earlier run.
    m_sectionOptions.clear();
    if (!area)
        return ReportError(Status::NotSupported);
    if (uint32_t status = storeSectionOptionsImage(area->getAreaOptions(), m_areaOptions))
        return status;
    try {
        m_sectionOptions.resize(static_cast<size_t>(area->getSectionCount()));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Image i belongs to the section at index i; restore depends on that order.
    for (int32_t i = 0; i < area->getSectionCount(); ++i) {
        if (uint32_t status
            = storeSectionOptionsImage(area->getSection(i)->getDesignOptions(), m_sectionOptions[static_cast<size_t>(i)]))
            return status;
    }
    return 0;
}

uint32_t RDAreaOptionsSnapshot::restore(RDArea* area, RDFieldManagerInterface* manager) const
{
    if (!area)
        return ReportError(Status::NotSupported);
    std::unique_ptr<RDSectionOptions> options;
    if (uint32_t status = loadSectionOptionsImageOver(m_areaOptions, manager, area->getAreaOptions(), options))
        return status;
    area->setAreaOptions(*options);
    // Stops at the shorter of the two: four images on an area of three sections restore the first
    // three. A failed load ends the loop with the earlier sections already restored.
    for (size_t i = 0; i < m_sectionOptions.size() && static_cast<int32_t>(i) < area->getSectionCount(); ++i) {
        RDSection* section = area->getSection(static_cast<int32_t>(i));
        if (uint32_t status
            = loadSectionOptionsImageOver(m_sectionOptions[i], manager, section->getDesignOptions(), options))
            return status;
        section->getDesignOptions() = *options;
    }
    return 0;
}

RDChangeSectionCommand::RDChangeSectionCommand(RDReportDocument* document, int32_t nameId,
    const RDSection* section)
    : RDReportCommand(document, nameId), m_sectionIndex(getSectionIndex(section))
{
}

RDChangeSectionHeightCommand::RDChangeSectionHeightCommand(RDReportDocument* document, RDSection* section,
    int32_t newHeight, bool keepGuidelines)
    : RDChangeSectionCommand(document, NameId, section), m_newHeight(newHeight),
      m_keepGuidelines(keepGuidelines ? 1 : 0)
{
}

RDChangeSectionHeightCommand::~RDChangeSectionHeightCommand() = default;

uint32_t RDChangeSectionHeightCommand::setup()
{
    RDSection* section = getSection();
    if (!section)
        return ReportError(Status::NotSupported);
    // Kept for undo even when no guideline command is needed, so it is read before the early
    // return.
    m_oldHeight = section->getHeight();
    if (!m_keepGuidelines || m_newHeight == m_oldHeight)
        return 0;
    RDReportDocument* document = getDocument();
    // Only one of the two guideline commands is made here: going from 500 to 800 makes the adding
    // one, from 500 to 300 the removing one. The adding one is given the position of the lowest
    // guideline, or 0 when the section has none.
    if (m_newHeight > m_oldHeight) {
        RDGuideline* lowest = section->getMaxGuideline();
        m_addGuidelines.reset(new (std::nothrow)
                RDAddSectionGuidelinesCommand(document, section, lowest ? lowest->getPosition() : 0));
        if (!m_addGuidelines)
            return ReportError(Status::MemoryFull);
        // The guidelines are a courtesy: the height changes without them.
        (void)m_addGuidelines->setup();
    } else {
        m_removeGuidelines.reset(new (std::nothrow) RDRemoveSectionGuidelinesCommand(document, section, m_newHeight));
        if (!m_removeGuidelines)
            return ReportError(Status::MemoryFull);
        (void)m_removeGuidelines->setup();
    }
    return 0;
}

uint32_t RDChangeSectionHeightCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = getSection();
    if (!definition || !section)
        return ReportError(Status::NotSupported);
    // The height changes first, so that the guideline commands work on the section at its new
    // size.
    definition->changeSectionHeight(section, m_newHeight, true);
    if (m_addGuidelines) {
        if (uint32_t status = m_addGuidelines->perform())
            return status;
    }
    if (m_removeGuidelines)
        return m_removeGuidelines->perform();
    return 0;
}

uint32_t RDChangeSectionHeightCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = getSection();
    if (!definition || !section)
        return ReportError(Status::NotSupported);
    // Runs perform backwards: the guidelines are undone while the section still has its new
    // height, and the old height follows.
    if (m_addGuidelines) {
        if (uint32_t status = m_addGuidelines->undo())
            return status;
    }
    if (m_removeGuidelines) {
        if (uint32_t status = m_removeGuidelines->undo())
            return status;
    }
    definition->changeSectionHeight(section, m_oldHeight, true);
    return 0;
}

RDInsertSectionCommand::RDInsertSectionCommand(RDReportDocument* document, const RDArea* area, uint16_t indexInArea)
    : RDReportCommand(document, NameId)
{
    // No check is made here; an area that cannot be found gives a place that perform refuses.
    m_place = RDSectionPlace::inArea(getReportDefinition(), area, indexInArea);
}

uint32_t RDInsertSectionCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDArea* area = m_place.getArea(definition);
    // An index equal to the count is allowed and appends: with three sections, 0 to 3 are accepted
    // and 4 is refused.
    if (!area || m_place.indexInArea > area->getSectionCount())
        return ReportError(Status::NotSupported);
    // Taking the section out again moves page-control options from the
    // area's last section to the area; undo puts them back from here.
    if (uint32_t status = m_options.take(area))
        return status;
    RDSection* section = area->getOwner()->createSection(m_place.header != 0, m_place.indexInArea);
    if (!section)
        return ReportError(Status::MemoryFull);
    // The section still belongs to this method when the insertion fails, so it is deleted here;
    // after a success it must not be.
    if (uint32_t status = definition->insertSection(section)) {
        delete section;
        return status;
    }
    return 0;
}

uint32_t RDInsertSectionCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    // Found again by its place, so the area has to be in the order perform left it in.
    RDSection* section = m_place.getSection(definition);
    if (!section)
        return ReportError(Status::NotSupported);
    // Read before the removal, because the section cannot be asked for its area afterwards.
    RDArea* area = section->getArea();
    if (uint32_t status = definition->removeSection(section, true))
        return status;
    // The snapshot dates from before the insertion, so its images match the section indexes again
    // only now that the new section is out.
    return m_options.restore(area, definition->getFieldManager());
}

RDShowHideSectionCommand::RDShowHideSectionCommand(RDReportDocument* document, RDSection* section)
    : RDChangeSectionCommand(document, NameId, section)
{
}

uint32_t RDShowHideSectionCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = getSection();
    if (!definition || !section)
        return ReportError(Status::NotSupported);
    // Works as a switch on the present state, which is why undo can simply call perform again.
    return definition->showHideSection(section);
}

uint32_t RDShowHideSectionCommand::undo()
{
    return perform();
}

RDChangeShowAreaCommand::RDChangeShowAreaCommand(RDReportDocument* document, int32_t nameId, const RDArea* area)
    : RDReportCommand(document, nameId)
{
    // Index 0 is only a filler: the area pair and the header flag are all that is kept.
    RDSectionPlace place = RDSectionPlace::inArea(getReportDefinition(), area, 0);
    m_areaPairIndex = place.areaPairIndex;
    m_header = place.header;
}

RDChangeShowAreaCommand::RDChangeShowAreaCommand(RDReportDocument* document, const RDArea* area)
    : RDChangeShowAreaCommand(document, nameIdFor(area), area)
{
}

int32_t RDChangeShowAreaCommand::nameIdFor(const RDArea* area)
{
    // Has to be asked before perform switches the state: a hidden area gets the show name, a shown
    // one or a null area the hide name.
    return area && area->getAreaOptions().showArea == 0 ? ShowNameId : HideNameId;
}

uint32_t RDChangeShowAreaCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    // getArea does not look at the last value, so 0 serves for it.
    RDSectionPlace place{m_areaPairIndex, m_header, 0};
    RDArea* area = place.getArea(definition);
    if (!area)
        return ReportError(Status::NotSupported);
    return definition->showHideArea(area);
}

uint32_t RDChangeShowAreaCommand::undo()
{
    // A second switch cancels the first, provided the area is still in the state perform left.
    return perform();
}
