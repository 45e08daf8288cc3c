/*
 * Moves one report object to a position in a target section, together with the side effects of the
 * move. setup must run first: it records the old place, the end point and the guideline slots, and
 * builds a helper command for each side effect that applies. A helper that stays null is skipped
 * later. perform frees the object from guidelines, makes room, moves it and attaches it again;
 * undo moves it back and then undoes the helpers. Both find the object by location, so the stored
 * section indices are read again after steps that can shift them.
 */
#include "commands/framework/RDMoveObjectCommand.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/object/RDAnalysisObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDDrawingObject.h"
#include "objects/drawing/RDLineObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDMoveObjectCommand, RDChangeObjectCommand)
IMPLEMENT_DYNAMIC(RDMoveObjectForMultiSelectionCommand, RDMoveObjectCommand)
IMPLEMENT_DYNAMIC(RDMoveObjectCommandList, CSObjectArray)

namespace {

// Slots below this one hold positions of vertical guidelines, slots from here on those of
// horizontal ones.
constexpr int MoveFirstHorizontalSlot = RDGuidelinePositions::Top;

bool moveIsVerticalLine(const RDReportObject& object)
{
    const auto* line = dynamic_cast<const RDLineObject*>(&object);
    return line && !line->isHorizontal();
}

// An object without a baseline answers NotSet, which getSnapPoints receives in place of an offset.
int32_t moveBaselineOf(const RDReportObject& object)
{
    int32_t offset = RDGuidelinePositions::NotSet;
    return object.getBaseline(offset) ? offset : RDGuidelinePositions::NotSet;
}

// 0 for the report and page pairs and the detail, the group's index + 1 for
// a group's sections; -1 without a pair.
int32_t moveGroupLevelOf(const RDSection& section)
{
    const RDAreaPair* pair = section.getAreaPair();
    if (!pair)
        return -1;
    return pair->getKind() == RDAreaPairCode::GroupKind ? pair->getAreaPairCode().getGroupIndex() + 1 : -1;
}

// A chart whose definition keeps colour highlighting, which its data must
// still fit after a move into another area pair.
bool chartCarriesColours(const RDReportObject& object)
{
    const auto* chart = dynamic_cast<const RDChartObject*>(&object);
    const RDChartDefinition* definition = chart ? chart->getChartDefinition() : nullptr;
    return definition && definition->needsColourUpdate();
}

void applyChartSettingsOf(RDReportObject& object)
{
    if (auto* chart = dynamic_cast<RDChartObject*>(&object))
        chart->applyChartSettings();
}

} // namespace

// Picks the set slots of `from` that the move affects. A vertical slot with the same value on both
// sides is left out, a horizontal one is kept even then. With Left 500 and Top 300 in both
// records, only Top 300 is returned. Callers swap the arguments to get the slots to attach instead
// of those to detach.
RDGuidelinePositions GuidelineSlotsLeaving(const RDGuidelinePositions& from, const RDGuidelinePositions& to)
{
    RDGuidelinePositions slots;
    for (int i = 0; i < RDGuidelinePositions::Count; ++i) {
        const int32_t value = from.values[i];
        if (value != RDGuidelinePositions::NotSet && (i >= MoveFirstHorizontalSlot || value != to.values[i]))
            slots.values[i] = value;
    }
    return slots;
}

void DetachFromGuidelinesAt(RDReportObject& object, const RDGuidelinePositions& record)
{
    auto fills = [&record](int32_t position, int first) {
        for (int i = first; i < first + 4; ++i) {
            if (record.values[i] != RDGuidelinePositions::NotSet && record.values[i] == position)
                return true;
        }
        return false;
    };
    // Runs backwards because detaching can shorten the connection list; counting up would then
    // skip entries.
    for (int32_t i = object.getConnections().getSize() - 1; i >= 0; --i) {
        RDGuideline* guideline = object.getConnections().connection(i)->getGuideline();
        if (!guideline)
            continue;
        // A guideline is compared only with the four slots of its own direction, so a horizontal
        // one at 500 is not detached because Left happens to be 500.
        const int first = guideline->isVertical() ? RDGuidelinePositions::Left : MoveFirstHorizontalSlot;
        if (fills(guideline->getPosition(), first))
            (void)object.detachFromGuideline(guideline);
    }
}

int32_t WrapIntoFirstColumn(const RDSection& section, int32_t left)
{
    RDReportDefinition* definition = section.getReportDefinition();
    if (!definition || !section.isInMultipleColumns())
        return left;
    const int32_t width = section.getWidth();
    const int32_t pitch = definition->getMultiColumnInfo().horizontalGap + width;
    // A pitch of zero or less would keep the loop below from ever ending.
    if (width <= 0 || pitch <= 0)
        return left;
    // With a width of 3000 and a gap of 200 the pitch is 3200: 3500 becomes 300, while 3100 lies
    // in the gap, becomes -100 and is raised to 0.
    int32_t x = left;
    while (x >= width)
        x -= pitch;
    return x < 0 ? 0 : x;
}

// Success with `made` null is a normal result: there is no maker, no section, or the maker saw
// nothing to do. A command handed back has already been set up, so the caller only performs it.
// Failures of the maker and of that setup are both reported as SectionHeightFailed, with the inner
// status as detail.
uint32_t MakeSectionHeightCommand(RDReportDocument* document, RDSection* section, int32_t height,
    uint16_t extraFlag, std::unique_ptr<RDReportCommand>& made)
{
    made.reset();
    auto maker = GetObjectCommandMakers().sectionHeight;
    if (!maker || !section)
        return 0;
    uint32_t failure = 0;
    made.reset(maker(document, section, height, extraFlag, failure));
    if (failure)
        return ReportError(RDMoveObjectCommand::SectionHeightFailed, failure);
    if (made) {
        if (uint32_t status = made->setup()) {
            made.reset();
            return ReportError(RDMoveObjectCommand::SectionHeightFailed, status);
        }
    }
    return 0;
}

RDMoveObjectCommand::RDMoveObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* target,
    int32_t newX, int32_t newY, RDSection* endSection, int32_t endX, int32_t endY, uint16_t adjustOldSection,
    uint16_t adjustNewSection, uint16_t moveFlag)
    : RDChangeObjectCommand(document, MoveObjectNameId, object),
      m_endSectionIndex(endSection ? getSectionIndex(endSection) : NoSection), m_newEnd{endX, endY},
      m_newPosition{newX, newY}, m_adjustOldSection(adjustOldSection), m_adjustNewSection(adjustNewSection),
      m_moveFlag(moveFlag)
{
    // Only the section index is known before the move; perform replaces this with the full
    // location once the object is there.
    m_newLocation.words[0] = getSectionIndex(target);
    // A line or box moved without a given end section keeps its present end, which perform would
    // otherwise clear.
    if (object && !endSection && isLineOrBox(*object) && object->getEndSection()) {
        m_endSectionIndex = getSectionIndex(object->getEndSection());
        m_newEnd = object->getEndPoint();
    }
}

RDMoveObjectCommand::~RDMoveObjectCommand() = default;

bool RDMoveObjectCommand::isLineOrBox(const RDReportObject& object) const
{
    return object.isLineObject() || object.isBoxObject();
}

uint32_t RDMoveObjectCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportObject* object = getTargetObject();
    RDSection* target = getSectionAt(m_newLocation.words[0]);
    RDSection* section = object ? object->getSection() : nullptr;
    if (!definition || !object || !target || !section)
        return ReportError(Status::NotSupported);
    const SIZE size = object->getSize();
    RECT rectangle{m_newPosition.x, m_newPosition.y, m_newPosition.x + size.cx, m_newPosition.y + size.cy};
    const RECT bounds = object->getBounds();
    // Kept for undo, which moves the object back to exactly this corner.
    m_oldPosition = POINT{bounds.left, bounds.top};
    m_oldAttachments.reset();
    object->getGuidelinePositions(m_oldAttachments);
    m_newAttachments.values = definition->getSnapPoints(rectangle, moveBaselineOf(*object), target);

    const RDObjectCommandMakers& makers = GetObjectCommandMakers();
    // The line-height helpers are optional: the result of their setup is dropped, so they cannot
    // stop the move.
    if (m_adjustOldSection && makers.adjustAllLinesHeight) {
        m_oldLinesHeight.reset(makers.adjustAllLinesHeight(getDocument(), section));
        if (m_oldLinesHeight)
            (void)m_oldLinesHeight->setup();
    }
    if (m_adjustNewSection && makers.adjustAllLinesHeight) {
        m_newLinesHeight.reset(makers.adjustAllLinesHeight(getDocument(), target));
        if (m_newLinesHeight)
            (void)m_newLinesHeight->setup();
    }
    // Stored apart from the new end because perform overwrites the end section and end point in
    // the object itself.
    if (isLineOrBox(*object)) {
        m_oldEndSectionIndex = object->getEndSection() ? getSectionIndex(object->getEndSection()) : NoSection;
        m_oldEnd = object->getEndPoint();
    }

    // The frame is the object's rectangle: its border lies inside it.
    if (!isLineOrBox(*object)) {
        const int32_t wrapped = WrapIntoFirstColumn(*target, m_newPosition.x);
        // Shifts the right edge by as much as the left, so the width stays. Wrapping 3500 to 300
        // turns a right edge of 5500 into 2300. m_newPosition changes too, so perform uses the
        // wrapped place.
        rectangle.right -= m_newPosition.x - wrapped;
        rectangle.left = m_newPosition.x = wrapped;
        if (uint32_t status =
                MakeSectionHeightCommand(getDocument(), target, rectangle.bottom, 0, m_sectionHeight))
            return status;
    } else if (object->isBoxObject()) {
        const auto* box = dynamic_cast<const RDDrawingObject*>(object);
        const int32_t w = box ? box->getLineThickness() : 0;
        // The target section need only hold the box's top border. With thickness 20, top 100 and
        // bottom 500, 40 is less than 400 and 120 is enough; with bottom 130 the borders fill the
        // box and the full 130 is required.
        const int32_t required = 2 * w < rectangle.bottom - rectangle.top ? rectangle.top + w : rectangle.bottom;
        if (uint32_t status = MakeSectionHeightCommand(getDocument(), target, required, 0, m_sectionHeight))
            return status;
        // The bottom border lies above the end point, so an end at 5 with thickness 20 is lowered
        // to 20 and the end section is made high enough for it.
        if (m_newEnd.y < w) {
            m_newEnd.y = w;
            if (uint32_t status = MakeSectionHeightCommand(getDocument(), getSectionAt(m_endSectionIndex), w, 0,
                    m_endSectionHeight))
                return status;
        }
    } else if (!moveIsVerticalLine(*object)) {
        // This branch serves horizontal lines; a vertical line gets no section-height command.
        if (uint32_t status =
                MakeSectionHeightCommand(getDocument(), target, rectangle.bottom, 0, m_sectionHeight))
            return status;
    }

    // A helper that was not made counts as set up, so the checks below need no null test of their
    // own.
    auto setUp = [](auto& command) { return command ? command->setup() : 0u; };
    const bool otherPair = section->getAreaPair() != target->getAreaPair();
    // Any change of section needs the analysis move, while the reposition and chart colour helpers
    // below apply only when the area pair changes as well.
    if (object->isAnalysisObject() && target != section) {
        if (makers.moveAnalysisObject)
            m_moveAnalysis.reset(makers.moveAnalysisObject(getDocument(), object, target));
        if (uint32_t status = setUp(m_moveAnalysis))
            return status;
        const auto* analysis = dynamic_cast<const RDAnalysisObject*>(object);
        if (analysis && analysis->isDetailKind() && makers.groupChartMapUpdate) {
            m_groupChartMap.reset(makers.groupChartMapUpdate(getDocument(), object));
            if (uint32_t status = setUp(m_groupChartMap))
                return status;
        }
    }
    if ((object->isCrossTabObject() || object->isOlapGridObject()) && otherPair && makers.repositionAnalysisObjects) {
        m_reposition.reset(makers.repositionAnalysisObjects(getDocument(), object, target, section));
        if (uint32_t status = setUp(m_reposition))
            return status;
    }
    if (chartCarriesColours(*object) && otherPair && makers.chartFormatColour) {
        m_chartColour.reset(makers.chartFormatColour(getDocument(), object));
        if (uint32_t status = setUp(m_chartColour))
            return status;
    }
    // Only a field object moved into a pair other than the detail gets this helper. Its setup
    // status is ignored, but a failure of its perform does stop the move.
    const RDAreaPair* targetPair = target->getAreaPair();
    if (object->isFieldObject() && targetPair && targetPair->getKind() != RDAreaPairCode::DetailKind
        && makers.movePercentageSummary) {
        m_percentageSummary.reset(makers.movePercentageSummary(getDocument(), object, moveGroupLevelOf(*target)));
        (void)setUp(m_percentageSummary);
    }
    return 0;
}

uint32_t RDMoveObjectCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportObject* object = getTargetObject();
    RDSection* target = getSectionAt(m_newLocation.words[0]);
    if (!definition || !object || !target)
        return ReportError(Status::NotSupported);
    // Detaching comes first, while the connections still describe the old place. The slots were
    // worked out in setup, so nothing is measured again here.
    DetachFromGuidelinesAt(*object, GuidelineSlotsLeaving(m_oldAttachments, m_newAttachments));
    // The new end is in place before moveReportObject runs, so the move sees the line or box with
    // both its ends.
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        drawing->setEndSection(m_endSectionIndex == NoSection ? nullptr : getSectionAt(m_endSectionIndex));
        drawing->setEndPoint(m_newEnd);
    }
    // Both sections grow before the object arrives, so that it fits when it is placed.
    if (m_sectionHeight) {
        if (uint32_t status = m_sectionHeight->perform())
            return status;
    }
    if (m_endSectionHeight) {
        if (uint32_t status = m_endSectionHeight->perform())
            return status;
    }
    if (m_moveAnalysis) {
        if (uint32_t status = m_moveAnalysis->perform())
            return status;
    }
    // prepare may insert sections, so both the object's location and the target's index are read
    // again before the helper performs. Without that, undo would look in the wrong sections.
    if (m_reposition) {
        if (uint32_t status = m_reposition->prepare())
            return status;
        // The sections the preparation inserted shift the indices.
        (void)retarget(object);
        m_newLocation.words[0] = getSectionIndex(target);
        if (uint32_t status = m_reposition->perform())
            return status;
    }
    if (m_percentageSummary) {
        if (uint32_t status = m_percentageSummary->perform())
            return status;
    }
    // The object goes to the end of the target's list; undo uses the stored index to return it to
    // its old place in the order.
    uint32_t status = definition->moveReportObject(object, target, m_newPosition.x, m_newPosition.y,
        RDReportDefinition::AppendObjectIndex, m_moveFlag);
    // undo finds the object through this location, so it is taken only after a successful move.
    if (status == 0) {
        m_newLocation = RDObjectIdentity();
        (void)getObjectLocation(object, m_newLocation);
    }
    (void)object->attachToGuidelinesAt(GuidelineSlotsLeaving(m_newAttachments, m_oldAttachments));
    // Line heights are adjusted after the move, when both sections hold their final objects.
    for (auto* lines : {m_oldLinesHeight.get(), m_newLinesHeight.get()}) {
        if (lines)
            (void)lines->perform();
    }
    applyChartSettingsOf(*object);
    if (m_groupChartMap) {
        (void)m_groupChartMap->retarget(object);
        (void)m_groupChartMap->perform();
    }
    // The object now sits elsewhere, so the helper is pointed at it before it runs, as with the
    // group chart map above.
    if (m_chartColour) {
        (void)m_chartColour->retarget(object);
        return m_chartColour->perform();
    }
    return status;
}

uint32_t RDMoveObjectCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    // After perform the object is at m_newLocation, while the inherited target location still
    // names the place it came from.
    RDReportObject* object = getObjectAtLocation(m_newLocation);
    RDSection* oldSection = getSectionAt(getTargetLocation().words[0]);
    RDSection* target = getSectionAt(m_newLocation.words[0]);
    if (!definition || !object || !oldSection || !target)
        return ReportError(Status::NotSupported);
    // Undone before the object leaves, the mirror of perform, which adjusts these lines after it
    // has arrived.
    if (m_newLinesHeight)
        (void)m_newLinesHeight->undo();
    DetachFromGuidelinesAt(*object, GuidelineSlotsLeaving(m_newAttachments, m_oldAttachments));
    // Word 1 of the location is the object's index within its section, word 0 the section's index.
    const auto oldIndex = static_cast<uint16_t>(getTargetLocation().words[1]);
    if (uint32_t status =
            definition->moveReportObject(object, oldSection, m_oldPosition.x, m_oldPosition.y, oldIndex, m_moveFlag))
        return status;
    uint32_t status = 0;
    // These run in the same order as in perform, and the first failure skips the rest as well as
    // the height and colour undos below.
    for (CSCommand* command : {static_cast<CSCommand*>(m_moveAnalysis.get()),
             static_cast<CSCommand*>(m_reposition.get()), static_cast<CSCommand*>(m_percentageSummary.get())}) {
        if (command && status == 0)
            status = command->undo();
    }
    if (m_oldLinesHeight)
        (void)m_oldLinesHeight->undo();
    // Sections get their old heights back only after the object has left them, the end section
    // first because perform changed it last.
    if (status == 0 && m_endSectionHeight)
        status = m_endSectionHeight->undo();
    if (status == 0 && m_sectionHeight)
        status = m_sectionHeight->undo();
    if (m_groupChartMap) {
        (void)m_groupChartMap->retarget(object);
        (void)m_groupChartMap->undo();
    }
    if (m_chartColour && status == 0) {
        (void)m_chartColour->retarget(object);
        status = m_chartColour->undo();
    }
    (void)object->attachToGuidelinesAt(GuidelineSlotsLeaving(m_oldAttachments, m_newAttachments));
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        // The old end is restored after the move back, when the section indices are again those
        // seen in setup.
        drawing->setEndSection(m_oldEndSectionIndex == NoSection ? nullptr : getSectionAt(m_oldEndSectionIndex));
        drawing->setEndPoint(m_oldEnd);
    }
    applyChartSettingsOf(*object);
    (void)retarget(object);
    // Undoing the helpers can remove sections and shift the indices. The target's index is read
    // again so that the next perform finds the same section.
    m_newLocation.words[0] = getSectionIndex(target);
    return status;
}

// The analysis helper keeps a location of its own and has to follow. The chart helpers are left
// out because perform and undo retarget them right before use.
int32_t RDMoveObjectCommand::retarget(RDReportObject* object)
{
    const int32_t found = RDChangeObjectCommand::retarget(object);
    if (m_moveAnalysis)
        (void)m_moveAnalysis->retarget(object);
    return found;
}

// The three zeros switch off both line-height adjustments and the move flag. The raw pointer is
// held only until setup.
RDMoveObjectForMultiSelectionCommand::RDMoveObjectForMultiSelectionCommand(RDReportDocument* document,
    RDReportObject* object, RDSection* target, int32_t newX, int32_t newY, RDSection* endSection, int32_t endX,
    int32_t endY)
    : RDMoveObjectCommand(document, object, target, newX, newY, endSection, endX, endY, 0, 0, 0), m_object(object)
{
}

// Children that ran earlier may have shifted this object's index, so the location taken at
// construction is replaced by one read from the pointer. The object must therefore still exist
// when setup runs.
uint32_t RDMoveObjectForMultiSelectionCommand::setup()
{
    (void)retarget(m_object);
    // Cleared after its single use; from here on the object is found by location.
    m_object = nullptr;
    return RDMoveObjectCommand::setup();
}
