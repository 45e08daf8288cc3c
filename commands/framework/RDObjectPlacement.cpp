/*
 * Records where an object stands and puts it back there. The take step notes the section's index,
 * the drawing position, the bounds and the heights of the sections concerned; restore finds the
 * section again by its index, moves the object, then corrects its drawing position and the
 * heights.
 */
#include "commands/framework/RDObjectPlacement.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

void RDObjectPlacement::take(const RDReportDefinition& definition, const RDReportObject& object,
    const RDSection* target)
{
    auto indexOf = [&definition](const RDSection* section) {
        int32_t found = section ? definition.getSectionIndex(section) : -1;
        return found < 0 ? uint16_t{0xFFFF} : static_cast<uint16_t>(found);
    };
    const RDSection* section = object.getSection();
    sectionIndex = indexOf(section);
    index = section ? section->getReportObjectIndex(&object) : -1;
    bounds = object.getBounds();
    heights.clear();
    for (const RDSection* touched : {section, target}) {
        uint16_t touchedIndex = indexOf(touched);
        // One height is enough when source and target are the same section: a move within section
        // 2 records one entry, a move from 2 to 5 records two.
        if (touchedIndex != 0xFFFF && (heights.empty() || heights.front().first != touchedIndex))
            heights.emplace_back(touchedIndex, touched->getHeight());
    }
}

RDSection* RDObjectPlacement::getSection(const RDReportDefinition& definition) const
{
    const RDSectionList& sections = definition.getSections();
    return sectionIndex < sections.getSize() ? sections.section(sectionIndex) : nullptr;
}

uint32_t RDObjectPlacement::restore(RDReportDefinition& definition, RDReportObject& object) const
{
    RDSection* section = getSection(definition);
    if (!section)
        return ReportError(Status::NotSupported);
    if (uint32_t status = definition.changeObjectBoundsAndSection(&object, section, bounds, 0))
        return status;
    // The move may leave the object at another place in the drawing order, so it is taken out and
    // inserted again at the recorded one.
    if (section->getReportObjectIndex(&object) != index) {
        (void)section->removeObject(&object);
        if (section->insertObjectAt(&object, index) == 0)
            return ReportError(Status::MemoryFull);
    }
    const RDSectionList& sections = definition.getSections();
    for (const auto& [touched, height] : heights) {
        // A recorded index now past the end of the list is skipped and does not fail the restore.
        if (touched < sections.getSize())
            definition.changeSectionHeight(sections.section(touched), height, true);
    }
    return 0;
}
