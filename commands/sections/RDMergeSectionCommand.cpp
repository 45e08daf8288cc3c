/*
 * Folds the section that follows the target into it. setup only reads the two sections and keeps
 * their options, the lower height and a list of object moves. perform grows the upper section,
 * hands over guidelines and objects and removes the lower section; undo builds a new lower section
 * and splits everything again. The lower section is looked up or made each time and is not held as
 * a pointer, because it does not outlive perform. setup has to succeed first, since both other
 * steps calculate with the height it stores.
 */
#include "commands/sections/RDMergeSectionCommand.h"

#include "commands/sections/RDSectionAdjustLinesCommand.h"
#include "commands/sections/SectionOptionsImage.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDDrawingObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(RDMergeSectionCommand, RDChangeSectionCommand)

namespace {

// Hands the guideline, with its connections, to the ruler of `to` (made
// when missing) at `position`; 14594 when the ruler cannot be made.
uint32_t moveGuidelineToSection(RDGuideline* guideline, RDSection* to, int32_t position)
{
    // Asked for before the guideline leaves its old ruler, so that a failure here leaves it where
    // it was.
    RDVerticalRulerDefinition* ruler = to->ensureVerticalRuler();
    if (!ruler)
        return ReportError(Status::MemoryFull);
    // Taken off the old ruler first, so that two rulers do not list the same guideline.
    if (RDRulerDefinition* from = guideline->getRuler())
        from->removeGuideline(guideline);
    ruler->placeGuideline(guideline, -1);
    guideline->setRuler(ruler);
    guideline->setPosition(position);
    return 0;
}

} // namespace

RDMergeSectionCommand::RDMergeSectionCommand(RDReportDocument* document, RDSection* upperSection,
    bool takeLowerFormat, bool keepGuidelines)
    : RDChangeSectionCommand(document, NameId, upperSection), m_takeLowerFormat(takeLowerFormat ? 1 : 0),
      m_keepGuidelines(keepGuidelines ? 1 : 0)
{
}

RDMergeSectionCommand::~RDMergeSectionCommand() = default;

uint32_t RDMergeSectionCommand::setup()
{
    RDSection* upper = getSection();
    RDArea* area = upper ? upper->getArea() : nullptr;
    // The neighbour below is the next index in the same area. Without one there is nothing to
    // merge and the command refuses.
    RDSection* lower = area ? area->getSection(area->findSectionIndex(upper) + 1) : nullptr;
    if (!lower)
        return ReportError(Status::NotSupported);
    if (uint32_t status = storeSectionOptionsImage(upper->getDesignOptions(), m_upperOptions))
        return status;
    m_lowerHeight = lower->getHeight();
    if (uint32_t status = storeSectionOptionsImage(lower->getDesignOptions(), m_lowerOptions))
        return status;

    // Objects that start in the lower section come first, then lines and boxes that end there. A
    // box with both ends in it is in both lists, so the search below keeps it from being moved
    // twice.
    std::vector<RDReportObject*> moved;
    for (int32_t i = 0; i < lower->getObjectCount(); ++i)
        moved.push_back(lower->getObject(i));
    const RDReportObjectList& ending = lower->getDrawingObjectRefs();
    for (int32_t i = 0; i < ending.getSize(); ++i) {
        if (std::find(moved.begin(), moved.end(), ending.object(i)) == moved.end())
            moved.push_back(ending.object(i));
    }
    // Lower positions become upper ones by adding the upper section's old height. With a height of
    // 500, a top at 120 becomes 620 and an end at 300 becomes 800. Start and end are shifted
    // separately: a line that starts in another section and ends in the lower one keeps its top
    // and only its end moves.
    const int32_t shift = upper->getHeight();
    for (RDReportObject* object : moved) {
        const POINT topLeft = object->getTopLeft();
        RDSection* start = object->getSection();
        int32_t top = topLeft.y;
        if (start == lower) {
            start = upper;
            top += shift;
        }
        // Objects that are not drawings have no end to carry over, so the upper section and a zero
        // point fill those arguments.
        RDSection* end = upper;
        POINT endPoint{0, 0};
        if (object->isDrawingObject()) {
            end = object->getEndSection();
            endPoint = object->getEndPoint();
            if (end == lower) {
                end = upper;
                endPoint.y += shift;
            }
        }
        // Set up in perform, once the upper section has grown.
        if (uint32_t status
            = m_moves.add(getDocument(), object, start, topLeft.x, top, end, endPoint.x, endPoint.y, false)) {
            // A list filled only in part must not stay behind for perform to run.
            m_moves.clear();
            return status;
        }
    }
    if (m_keepGuidelines) {
        // Set up now, before anything moves, so that its snapshot holds the tops, guideline
        // positions and height of the upper section as they were before the merge. undo runs it
        // last to bring exactly those back.
        m_adjustLines.reset(new (std::nothrow) RDAdjustAllLinesHeightCommand(getDocument(), upper));
        if (!m_adjustLines) {
            m_moves.clear();
            return ReportError(Status::MemoryFull);
        }
        if (uint32_t status = m_adjustLines->setup()) {
            m_moves.clear();
            m_adjustLines.reset();
            return status;
        }
    }
    return 0;
}

uint32_t RDMergeSectionCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* upper = getSection();
    RDArea* area = upper ? upper->getArea() : nullptr;
    RDSection* lower = area ? area->getSection(area->findSectionIndex(upper) + 1) : nullptr;
    if (!lower)
        return ReportError(Status::NotSupported);
    if (m_takeLowerFormat) {
        std::unique_ptr<RDSectionOptions> options;
        if (uint32_t status = loadSectionOptionsImageOver(m_lowerOptions, definition->getFieldManager(),
                upper->getDesignOptions(), options))
            return status;
        if (uint32_t status = upper->setSectionOptions(*options))
            return status;
    }
    // Read before the section grows, because the guidelines below are shifted by the old height.
    // Heights of 500 and 300 give a merged section of 800.
    const int32_t upperHeight = upper->getHeight();
    definition->changeSectionHeight(upper, upperHeight + m_lowerHeight, true);
    if (uint32_t status = m_moves.setupLastFirst())
        return status;
    // Runs from the last guideline to the first, since each hand-over takes one out of the lower
    // ruler and a rising index would skip the one that slides into its place. A guideline at 100
    // goes to 600 when the upper height was 500.
    for (int32_t i = lower->getGuidelineCount() - 1; i >= 0; --i) {
        RDGuideline* guideline = lower->getGuidelineAt(i);
        if (uint32_t status = moveGuidelineToSection(guideline, upper, guideline->getPosition() + upperHeight))
            return status;
    }
    if (uint32_t status = m_moves.perform(true))
        return status;
    // The lower section goes only after its guidelines and objects have been moved out of it.
    if (uint32_t status = definition->removeSection(lower, true))
        return status;
    // Lines are laid last, when the upper section holds the guidelines and objects of both.
    return m_adjustLines ? m_adjustLines->perform() : 0;
}

uint32_t RDMergeSectionCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* upper = getSection();
    RDArea* area = upper ? upper->getArea() : nullptr;
    if (!area)
        return ReportError(Status::NotSupported);
    RDFieldManagerInterface* fields = definition->getFieldManager();
    if (m_takeLowerFormat) {
        std::unique_ptr<RDSectionOptions> options;
        if (uint32_t status = loadSectionOptionsImageOver(m_upperOptions, fields, upper->getDesignOptions(), options))
            return status;
        if (uint32_t status = upper->setSectionOptions(*options))
            return status;
    }
    const uint16_t lowerIndex = static_cast<uint16_t>(area->findSectionIndex(upper) + 1);
    // Owned here until insertSection succeeds, so each early return before that frees the new
    // section. After the release below only the plain pointer is used.
    std::unique_ptr<RDSection> lower(area->getOwner()->createSection(area->isHeader(), lowerIndex));
    if (!lower)
        return ReportError(Status::MemoryFull);
    std::unique_ptr<RDSectionOptions> options;
    if (uint32_t status = loadSectionOptionsImageOver(m_lowerOptions, fields, lower->getDesignOptions(), options))
        return status;
    lower->getDesignOptions() = *options;
    // The split line is the merged height less the stored lower height: 800 less 300 puts it at
    // 500.
    const int32_t upperHeight = upper->getHeight() - m_lowerHeight;
    definition->changeSectionHeight(upper, upperHeight, true);
    lower->setHeight(m_lowerHeight);
    if (uint32_t status = definition->insertSection(lower.get()))
        return status;
    RDSection* made = lower.release();
    // Guidelines at or below the split line go to the new section, again from last to first
    // because the list shrinks. With the line at 500, one at 600 goes back to 100, one at exactly
    // 500 goes to 0 and one at 499 stays.
    for (int32_t i = upper->getGuidelineCount() - 1; i >= 0; --i) {
        RDGuideline* guideline = upper->getGuidelineAt(i);
        if (guideline->getPosition() < upperHeight)
            continue;
        if (uint32_t status = moveGuidelineToSection(guideline, made, guideline->getPosition() - upperHeight))
            return status;
    }
    if (upper->getGuidelineCount() == 0)
        (void)upper->clearGuidelines(true);
    // Needs the lower section back in the report, so that objects have a section to return to.
    if (uint32_t status = m_moves.undo())
        return status;
    // A move undone gives the sections it touched the heights they had
    // when it was made, the merged height among them: the split holds.
    definition->changeSectionHeight(upper, upperHeight, true);
    definition->changeSectionHeight(made, m_lowerHeight, true);
    // Lines and boxes that end in the two reach down over the split heights.
    for (RDSection* ended : {upper, made}) {
        const RDReportObjectList& ending = ended->getDrawingObjectRefs();
        for (int32_t i = 0; i < ending.getSize(); ++i) {
            // The end lists hold general report objects; one that is not a drawing is passed over.
            if (auto* drawing = dynamic_cast<RDDrawingObject*>(ending.object(i))) {
                const POINT topLeft = drawing->getTopLeft();
                drawing->updateExtent(drawing->getSection(), topLeft.x, topLeft.y);
            }
        }
    }
    // Comes last, so that the snapshot of the upper section has the final word on tops, guideline
    // positions and height.
    return m_adjustLines ? m_adjustLines->undo() : 0;
}
