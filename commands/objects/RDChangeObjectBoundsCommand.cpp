/*
 * Changes the bounds of a report object as one undoable step, along with what depends on them: its
 * field heading, indents, guideline attachments, the heights of its sections and the end point of
 * a line or box. The constructor takes the wanted geometry, setup records the old one and builds
 * the sub-commands, and perform and redo then run the same apply routine. Setup must therefore run
 * before perform, while the object still stands at its old place. Undo works from the recorded
 * values and takes the sub-commands back. A derived command for multiple selection sets its target
 * anew at setup and goes without the line adjustments.
 */
#include "commands/objects/RDChangeObjectBoundsCommand.h"

#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/framework/RDObjectCommandMakers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDDrawingObject.h"
#include "objects/drawing/RDLineObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeObjectBoundsCommand, RDChangeObjectCommand)
IMPLEMENT_DYNAMIC(RDMoveObjectInSectionForMultiSelectionCommand, RDChangeObjectBoundsCommand)
IMPLEMENT_DYNAMIC(RDChangeObjectBoundsCommandList, CSObjectArray)

namespace {

bool boundsSameSize(const RDReportObject* object, const RECT& bounds)
{
    // The constructor asks this before it has checked the object, so a null one must be answered
    // too; it counts as a resize.
    if (!object)
        return false;
    const SIZE size = object->getSize();
    return size.cx == bounds.right - bounds.left && size.cy == bounds.bottom - bounds.top;
}

// Objects whose geometry is their grid's.
bool boundsIsInsideGrid(const RDReportObject& object)
{
    return object.isFieldObjectInCrossTab() || object.isTextObjectInCrossTab()
        || object.isOlapGridSectionHeadingObject() || object.getContainingGrid() != nullptr;
}

bool boundsIsLineOrBox(const RDReportObject& object)
{
    return object.isLineObject() || object.isBoxObject();
}

} // namespace

// The name shown for the command depends on the size alone: a 100 by 20 object taken from left 0
// to left 50 is a move, and one that also becomes 120 wide is a resize.
RDChangeObjectBoundsCommand::RDChangeObjectBoundsCommand(RDReportDocument* document, RDReportObject* object,
    const RECT& newBounds, RDSection* endSection, int32_t endX, int32_t endY, uint16_t attach, uint16_t boundsFlag,
    uint16_t adjust, int32_t firstValue, int32_t secondValue, int32_t thirdValue, uint16_t extraFlag)
    : RDChangeObjectCommand(document,
          boundsSameSize(object, newBounds) ? RDMoveObjectCommand::MoveObjectNameId : ResizeObjectNameId, object),
      m_endSectionIndex(endSection ? getSectionIndex(endSection) : NoSection), m_end{endX, endY},
      m_newBounds(newBounds), m_attach(attach), m_boundsFlag(boundsFlag), m_adjust(adjust), m_firstValue(firstValue),
      m_secondValue(secondValue), m_thirdValue(thirdValue), m_extraFlag(extraFlag)
{
    // A line or box given no end section keeps its present end. Apply sets the end section and
    // point of a drawing object each time, so without this a plain move would clear them.
    if (object && !endSection && boundsIsLineOrBox(*object) && object->getEndSection()) {
        m_endSectionIndex = getSectionIndex(object->getEndSection());
        m_end = object->getEndPoint();
    }
    RDReportDefinition* definition = getReportDefinition();
    // The nested command made below for a heading stops here, which keeps the nesting one level
    // deep.
    if (!object || !definition || object->isFieldHeadingObject())
        return;
    RDReportObject* heading = definition->findFieldHeadingFor(CString(object->getName()));
    if (!heading)
        return;
    const RECT own = object->getBounds();
    const RECT headed = heading->getBounds();
    // A heading follows only while both its edges match the object's exactly; one that was moved
    // or sized on its own stays where it is.
    if (headed.left != own.left || headed.right != own.right)
        return;
    // The heading takes the new left and right but keeps its own top and bottom: for a field going
    // from 100..300 to 150..400, a heading at 100..300 goes to 150..400 at the same height.
    const RECT follows{newBounds.left, headed.top, newBounds.right, headed.bottom};
    m_headingCommand.reset(new (std::nothrow) RDChangeObjectBoundsCommand(document, heading, follows, nullptr, 0, 0,
        attach, 0, 0, 0, 0, 0, 0));
}

RDChangeObjectBoundsCommand::~RDChangeObjectBoundsCommand() = default;

uint32_t RDChangeObjectBoundsCommand::makeSectionHeight(RDSection* section, int32_t height,
    std::unique_ptr<RDReportCommand>& made)
{
    return MakeSectionHeightCommand(getDocument(), section, height, m_extraFlag, made);
}

uint32_t RDChangeObjectBoundsCommand::setup()
{
    if (m_headingCommand) {
        if (uint32_t status = m_headingCommand->setup())
            return status;
    }
    RDReportDefinition* definition = getReportDefinition();
    RDReportObject* object = getTargetObject();
    RDSection* section = object ? object->getSection() : nullptr;
    if (!definition || !section)
        return ReportError(Status::NotSupported);
    const RDObjectCommandMakers& makers = GetObjectCommandMakers();
    const SIZE newSize{m_newBounds.right - m_newBounds.left, m_newBounds.bottom - m_newBounds.top};
    if (object->isFieldObject() && !boundsSameSize(object, m_newBounds) && makers.changeIndents) {
        m_indents.reset(makers.changeIndents(getDocument(), object, newSize));
        if (m_indents) {
            if (uint32_t status = m_indents->setup())
                return status;
        }
    }
    // These old attachments are later compared with the new ones in both directions, so they must
    // be read before anything moves the object.
    m_oldAttachments.reset();
    object->getGuidelinePositions(m_oldAttachments);
    m_oldBounds = object->getBounds();
    // An object as high as its line that changes its top moves with its
    // guideline.
    const bool withGuideline = object->getHeight() == m_thirdValue && m_oldBounds.top != m_newBounds.top;
    if (boundsIsLineOrBox(*object)) {
        m_oldEndSectionIndex = object->getEndSection() ? getSectionIndex(object->getEndSection()) : NoSection;
        m_oldEnd = object->getEndPoint();
    }

    // Objects inside a grid skip the column wrap and the section growth, since their place is not
    // their own.
    if (!boundsIsInsideGrid(*object)) {
        const auto* line = dynamic_cast<const RDLineObject*>(object);
        if (!boundsIsLineOrBox(*object)) {
            const int32_t wrapped = WrapIntoFirstColumn(*section, m_newBounds.left);
            // The right edge moves by the same distance as the left, which keeps the width, and
            // has to be worked out before the left is overwritten: 1200..1500 wrapped to 200 loses
            // 1000 and becomes 200..500.
            m_newBounds.right -= m_newBounds.left - wrapped;
            m_newBounds.left = wrapped;
            if (m_adjust && !withGuideline && makers.adjustObjectHeight) {
                const RDAdornmentTypeInterface* border = object->getAdornmentType();
                const RECT frame = border ? border->getOuterBounds(m_newBounds) : m_newBounds;
                m_objectHeight.reset(makers.adjustObjectHeight(getDocument(), section, object, m_newBounds, frame,
                    m_firstValue, m_secondValue, m_thirdValue, m_extraFlag));
                if (m_objectHeight) {
                    if (uint32_t status = m_objectHeight->setup())
                        return status;
                }
            }
            // Without a command that keeps the object on its line, the section only has to reach
            // the new bottom.
            if (!m_objectHeight) {
                if (uint32_t status = makeSectionHeight(section, m_newBounds.bottom, m_sectionHeight))
                    return status;
            }
        } else if (object->isBoxObject()) {
            const auto* box = dynamic_cast<const RDDrawingObject*>(object);
            const int32_t w = box ? box->getLineThickness() : 0;
            // A box higher than two line thicknesses needs room in its first section for its top
            // edge only. With thickness 20 and top 100, a bottom of 300 asks for 120; a bottom of
            // 130 is too close and asks for the full 130.
            const int32_t required =
                2 * w < m_newBounds.bottom - m_newBounds.top ? m_newBounds.top + w : m_newBounds.bottom;
            if (uint32_t status = makeSectionHeight(section, required, m_sectionHeight))
                return status;
            // The bottom edge needs one line thickness in the end section: an end at 5 with
            // thickness 20 is moved down to 20, and that section is grown to match.
            if (m_end.y < w) {
                m_end.y = w;
                if (uint32_t status = makeSectionHeight(getSectionAt(m_endSectionIndex), w, m_endSectionHeight))
                    return status;
            }
        } else if (line && line->isHorizontal()) {
            if (uint32_t status = makeSectionHeight(section, m_newBounds.bottom, m_sectionHeight))
                return status;
        }
    }
    if (!m_objectHeight) {
        int32_t baseline = RDGuidelinePositions::NotSet;
        // A baseline given by the caller wins over the object's own; 0 means none was given. The
        // snap points are taken from the bounds as wrapped above, so this has to follow the wrap.
        if (m_firstValue != 0)
            baseline = m_firstValue;
        else if (!object->getBaseline(baseline))
            baseline = RDGuidelinePositions::NotSet;
        m_newAttachments.values = definition->getSnapPoints(m_newBounds, baseline, section);
    }
    if (withGuideline && m_adjust && makers.adjustAllLinesHeight) {
        m_linesHeight.reset(makers.adjustAllLinesHeight(getDocument(), section));
        if (m_linesHeight)
            (void)m_linesHeight->setup();
    }
    return 0;
}

// Shared by perform and redo, which differ only in how the heading and the indents are run. A
// present m_objectHeight replaces the guideline steps here, and setup then made no section height
// command for the object's own section.
uint32_t RDChangeObjectBoundsCommand::apply(bool again)
{
    if (m_headingCommand)
        (void)(again ? m_headingCommand->redo() : m_headingCommand->perform());
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    if (m_indents) {
        // The indents command redoes nothing itself: its perform sets the
        // indents again.
        if (again) {
            if (uint32_t status = m_indents->redo())
                return status;
        }
        if (uint32_t status = m_indents->perform())
            return status;
    }
    // The argument order of GuidelineSlotsLeaving gives the direction: old against new picks the
    // slots to detach here, new against old the slots to attach after the change. Undo uses the
    // same pairs the other way round.
    if (!m_objectHeight)
        DetachFromGuidelinesAt(*object, GuidelineSlotsLeaving(m_oldAttachments, m_newAttachments));
    uint32_t status = 0;
    // The sections grow before the bounds change, so that the new bottom finds room.
    for (auto* height : {m_sectionHeight.get(), m_endSectionHeight.get()}) {
        if (height)
            status = height->perform();
    }
    if (status == 0)
        status = getReportDefinition()->changeObjectBounds(object, m_newBounds, m_boundsFlag);
    if (m_attach && !m_objectHeight)
        (void)object->attachToGuidelinesAt(GuidelineSlotsLeaving(m_newAttachments, m_oldAttachments));
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        // Sections are kept as indexes and looked up on each run, so the command holds no section
        // pointer between perform and undo.
        drawing->setEndSection(m_endSectionIndex == NoSection ? nullptr : getSectionAt(m_endSectionIndex));
        drawing->setEndPoint(m_end);
    }
    if (m_objectHeight)
        status = m_objectHeight->perform();
    if (m_linesHeight)
        (void)m_linesHeight->perform();
    return status;
}

uint32_t RDChangeObjectBoundsCommand::perform()
{
    return apply(false);
}

uint32_t RDChangeObjectBoundsCommand::redo()
{
    return apply(true);
}

uint32_t RDChangeObjectBoundsCommand::undo()
{
    if (m_headingCommand)
        (void)m_headingCommand->undo();
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    if (m_indents) {
        if (uint32_t status = m_indents->undo())
            return status;
    }
    if (m_linesHeight)
        (void)m_linesHeight->undo();
    uint32_t status = m_objectHeight ? m_objectHeight->undo() : 0;
    // The reverse of the order in apply: the end section goes back first.
    for (auto* height : {m_endSectionHeight.get(), m_sectionHeight.get()}) {
        if (height)
            (void)height->undo();
    }
    // Apply attached the new slots only with m_attach set, so only then are they detached. The old
    // slots were detached whatever m_attach says, which is why attaching them again below does not
    // test it.
    if (m_attach && !m_objectHeight)
        DetachFromGuidelinesAt(*object, GuidelineSlotsLeaving(m_newAttachments, m_oldAttachments));
    if (status == 0) {
        status = getReportDefinition()->changeObjectBounds(object, m_oldBounds, m_boundsFlag);
        // Putting the old bounds back may have grown the section again.
        if (status == 0 && m_sectionHeight)
            status = m_sectionHeight->undo();
    }
    if (!m_objectHeight)
        (void)object->attachToGuidelinesAt(GuidelineSlotsLeaving(m_oldAttachments, m_newAttachments));
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        drawing->setEndSection(m_oldEndSectionIndex == NoSection ? nullptr : getSectionAt(m_oldEndSectionIndex));
        drawing->setEndPoint(m_oldEnd);
    }
    return status;
}

// The bounds flag, the adjust flag and the extra flag are passed as 0. With adjust off, setup
// builds neither the object height nor the line height command, so the object's section is only
// grown where needed.
RDMoveObjectInSectionForMultiSelectionCommand::RDMoveObjectInSectionForMultiSelectionCommand(
    RDReportDocument* document, RDReportObject* object, const RECT& newBounds, RDSection* endSection, int32_t endX,
    int32_t endY, uint16_t attach, int32_t firstValue, int32_t secondValue, int32_t thirdValue)
    : RDChangeObjectBoundsCommand(document, object, newBounds, endSection, endX, endY, attach, 0, 0, firstValue,
          secondValue, thirdValue, 0),
      m_object(object)
{
}

// The target has to be set before the base setup, which reads it at once. The stored pointer
// serves a single call: it is cleared afterwards, so setup is to be run once.
uint32_t RDMoveObjectInSectionForMultiSelectionCommand::setup()
{
    (void)retarget(m_object);
    m_object = nullptr;
    return RDChangeObjectBoundsCommand::setup();
}
