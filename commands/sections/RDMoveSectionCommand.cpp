/*
 * Reorders a section within its area. setup works out the order the sections will have and lists
 * the lines and boxes that this order would turn upside down. perform folds those first and then
 * relocates the section; undo relocates it back and then unfolds them. Both relocate through
 * place, which also renews the section index the command keeps.
 */
#include "commands/sections/RDMoveSectionCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDMoveSectionCommand, RDChangeSectionCommand)

namespace {

// The list index a section other than the moved one has after the move of
// the section from list index `from` to `to`.
int32_t listIndexAfterSectionMove(int32_t index, int32_t from, int32_t to)
{
    // A move down closes the gap it leaves: from 2 to 5, sections 3, 4 and 5 become 2, 3 and 4. A
    // move up, from 5 to 2, turns 2, 3 and 4 into 3, 4 and 5. Indexes outside that range stay.
    if (from < to && index > from && index <= to)
        return index - 1;
    if (to < from && index >= to && index < from)
        return index + 1;
    return index;
}

} // namespace

RDMoveSectionCommand::RDMoveSectionCommand(RDReportDocument* document, RDSection* section, uint16_t newIndexInArea)
    : RDChangeSectionCommand(document, NameId, section), m_targetIndex(newIndexInArea)
{
}

uint32_t RDMoveSectionCommand::setup()
{
    RDSection* section = getSection();
    RDArea* area = section ? section->getArea() : nullptr;
    // The moved section is itself counted, so in an area of three the targets are 0 to 2.
    if (!area || m_targetIndex >= area->getSectionCount())
        return ReportError(Status::NotSupported);
    m_previousIndex = static_cast<uint16_t>(area->findSectionIndex(section));
    const int32_t from = m_sectionIndex;
    // Turns the index in the area into one in the whole section list. A section at list index 7
    // that is at index 2 in its area has its area start at 5, so target 0 gives 5.
    const int32_t to = from - m_previousIndex + m_targetIndex;
    RDReportDocument* document = getDocument();

    // A line or box of the section whose end would lie above its start
    // ends in the section itself.
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        RDReportObject* object = section->getObject(i);
        RDSection* end = object->isDrawingObject() ? object->getEndSection() : nullptr;
        // Left alone when the end section still comes after the moved one. In a move from 2 to 4,
        // an end in section 3 lands at 2 and the line is folded, while an end in section 6 stays
        // below.
        if (!end || end == section || listIndexAfterSectionMove(getSectionIndex(end), from, to) > to)
            continue;
        const POINT topLeft = object->getTopLeft();
        if (uint32_t status = m_moves.add(document, object, section, topLeft.x, topLeft.y, section,
                object->getEndPoint().x, section->getHeight(), true)) {
            m_moves.clear();
            return status;
        }
    }
    // One that ends in the section and would start below it ends in its
    // start section.
    const RDReportObjectList& ending = section->getDrawingObjectRefs();
    // The mirror case, mostly met when moving up: from 4 to 2, a start in section 3 lands at 4,
    // below the end, and is folded. A start in section 1 stays above and is left alone.
    for (int32_t i = 0; i < ending.getSize(); ++i) {
        RDReportObject* object = ending.object(i);
        RDSection* start = object->getSection();
        if (!start || start == section || listIndexAfterSectionMove(getSectionIndex(start), from, to) < to)
            continue;
        const POINT topLeft = object->getTopLeft();
        if (uint32_t status = m_moves.add(document, object, start, topLeft.x, topLeft.y, start,
                object->getEndPoint().x, start->getHeight(), true)) {
            m_moves.clear();
            return status;
        }
    }
    return 0;
}

uint32_t RDMoveSectionCommand::place(RDSection* section, uint16_t index)
{
    RDReportDefinition* definition = getReportDefinition();
    RDArea* area = section->getArea();
    // Taking a section out of two moves page-control options to the area;
    // this is a move, so every section keeps its own.
    RDSectionOptions areaOptions(area->getAreaOptions());
    std::vector<std::pair<RDSection*, RDSectionOptions>> kept;
    try {
        for (int32_t i = 0; i < area->getSectionCount(); ++i)
            kept.emplace_back(area->getSection(i), area->getSection(i)->getDesignOptions());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Passed false because the same section object is inserted again below and has to outlive its
    // removal.
    if (uint32_t status = definition->removeSection(section, false))
        return status;
    // insertSection is given no position, so the area and number have to be on the section before
    // the call.
    section->setArea(area);
    section->setNumber(index);
    if (uint32_t status = definition->insertSection(section))
        return status;
    // Written back only after the insertion, so that nothing the removal did to the options
    // remains.
    area->setAreaOptions(areaOptions);
    for (auto& [each, options] : kept)
        each->getDesignOptions() = options;
    // The section now has another list index; without this, a later undo or redo would look it up
    // at the old one.
    m_sectionIndex = getSectionIndex(section);
    return 0;
}

uint32_t RDMoveSectionCommand::perform()
{
    RDSection* section = getSection();
    if (!section || !section->getArea())
        return ReportError(Status::NotSupported);
    // Folding is done in the old section order, the one setup measured the positions in.
    if (uint32_t status = m_moves.perform())
        return status;
    // If the section cannot be placed, the folded lines and boxes are unfolded again, last one
    // first.
    if (uint32_t status = place(section, m_targetIndex)) {
        (void)m_moves.undoLastFirst();
        return status;
    }
    return 0;
}

uint32_t RDMoveSectionCommand::undo()
{
    RDSection* section = getSection();
    if (!section || !section->getArea())
        return ReportError(Status::NotSupported);
    // The section goes back first, so that the ends are unfolded in the order they were folded in.
    if (uint32_t status = place(section, m_previousIndex))
        return status;
    return m_moves.undo();
}
