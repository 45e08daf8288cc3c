/*
 * Resizes an object so that its baseline stays on the guideline it hangs on, then fits the space
 * around that guideline. The factory turns away objects this does not apply to; the constructor
 * measures the line together with the other objects on the guideline and makes one or two line
 * commands. setup notes the section height before anything moves, perform changes the object first
 * and the lines after it, and undo goes back in the opposite order. Section and guideline are kept
 * as indexes and looked up again for each run.
 */
#include "commands/sections/RDAdjustObjectHeightCommand.h"

#include "commands/sections/RDSectionAdjustLinesCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(RDAdjustObjectHeightCommand, RDChangeObjectCommand)

namespace {

constexpr int32_t ObjectHeightNotSet = static_cast<int32_t>(0x80000000);
constexpr uint16_t ObjectHeightNoGuideline = 0xFFFF;

// The parts of the other objects on the guideline above and below it,
// borders included.
void otherObjectsExtents(const RDGuideline& guideline, const RDReportObject* except, int32_t& above,
    int32_t& below)
{
    // Starting at 0 means the results are never negative, and both stay 0 when no other object
    // hangs on the guideline; the constructor then has only its own object to measure.
    above = 0;
    below = 0;
    for (int32_t i = 0; i < guideline.getConnectionCount(); ++i) {
        const RDReportObject* object = guideline.getConnections().connection(i)->getObject();
        if (!object || object == except)
            continue;
        // An object with its top at 100 and a line offset of 180 has its line at 280. With outer
        // bounds from 90 to 330 it needs 190 above the line and 50 below.
        int32_t line = object->getTopLeft().y + object->getLineOffset();
        RECT outer = object->getOuterBounds();
        above = std::max(above, line - static_cast<int32_t>(outer.top));
        below = std::max(below, static_cast<int32_t>(outer.bottom) - line);
    }
}

// The one horizontal guideline the object is connected to; none when it
// has none or several.
RDGuideline* soleHorizontalGuideline(const RDReportObject& object)
{
    RDGuideline* found = nullptr;
    const RDGuidelineConnectionList& connections = object.getConnections();
    for (int32_t i = 0; i < connections.getSize(); ++i) {
        RDGuideline* guideline = connections.connection(i)->getGuideline();
        // Vertical guidelines do not count, so an object on two vertical guidelines and one
        // horizontal still qualifies.
        if (!guideline || !guideline->isHorizontal())
            continue;
        // Connections are counted, not distinct guidelines: a second connection to the same
        // horizontal guideline also gives null.
        if (found)
            return nullptr;
        found = guideline;
    }
    return found;
}

} // namespace

RDAdjustObjectHeightCommand::RDAdjustObjectHeightCommand(RDReportDocument* document, int32_t nameId,
    RDSection* section, RDReportObject* object, RDGuideline* guideline, const RECT& newRect, const RECT& outerRect,
    int32_t newBaseline, int32_t oldBaseline, uint16_t flag)
    : RDChangeObjectCommand(document, nameId, object), m_sectionIndex(getSectionIndex(section)),
      m_guidelineIndex(ObjectHeightNoGuideline), m_newRect(newRect), m_outerRect(outerRect),
      m_newBaseline(newBaseline), m_oldBaseline(oldBaseline), m_flag(flag)
{
    // Taken now, before perform can change the object, because undo puts exactly these bounds
    // back.
    if (object)
        m_oldBounds = object->getBounds();
    // Without a guideline of this section the constructor stops here with no line command, and
    // setup and perform then answer NotSupported.
    int32_t index = section && guideline ? section->getGuidelineIndex(guideline) : -1;
    if (index < 0)
        return;
    m_guidelineIndex = static_cast<uint16_t>(index);
    RDReportDefinition* definition = getReportDefinition();
    int32_t othersAbove = 0;
    int32_t othersBelow = 0;
    otherObjectsExtents(*guideline, object, othersAbove, othersBelow);
    // The first part is the border above the object. A new top of 100, an outer top of 90 and a
    // baseline of 180 give 190; the larger of this and the other objects' need wins. A result of 0
    // would leave a line without height, so the default ascent is used.
    int32_t above = std::max(othersAbove, static_cast<int32_t>(newRect.top - outerRect.top) + newBaseline);
    if (above == 0)
        above = GetDefaultAscent(definition);
    m_heightBelow = std::max(othersBelow, static_cast<int32_t>(outerRect.bottom - newRect.top) - newBaseline);
    if (m_heightBelow == 0)
        m_heightBelow = GetDefaultDescent(definition);
    // The two heights go to two commands: the height above to this guideline's line, the height
    // below to the line of the next guideline. ObjectHeightNotSet fills the place of the height a
    // command is not given.
    m_lineAbove = new (std::nothrow) RDAdjustLineHeightCommand(document, 0xFFFF, section, guideline, above,
        ObjectHeightNotSet, object, newBaseline, flag);
    // A constructor cannot return a status, so the failure is kept in m_status for setup to
    // report.
    if (!m_lineAbove) {
        m_status = Status::MemoryFull;
        return;
    }
    if (RDGuideline* next = guideline->getNextGuideline()) {
        m_lineBelow = new (std::nothrow) RDAdjustLineHeightCommand(document, 0xFFFF, section, next,
            ObjectHeightNotSet, m_heightBelow, object, newBaseline, flag);
        if (!m_lineBelow)
            m_status = Status::MemoryFull;
    }
}

RDAdjustObjectHeightCommand::~RDAdjustObjectHeightCommand()
{
    delete m_lineAbove;
    delete m_lineBelow;
}

uint32_t RDAdjustObjectHeightCommand::setup()
{
    if (m_status)
        return ReportError(m_status);
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section || !m_lineAbove)
        return ReportError(Status::NotSupported);
    // perform must not run before this: undo sets the section to this height, which is 0 until
    // setup has read it.
    m_sectionHeight = section->getHeight();
    if (uint32_t status = m_lineAbove->setup())
        return status;
    return m_lineBelow ? m_lineBelow->setup() : 0;
}

uint32_t RDAdjustObjectHeightCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = getSectionAt(m_sectionIndex);
    RDReportObject* object = getTargetObject();
    RDGuideline* guideline = section ? section->getGuidelineAt(m_guidelineIndex) : nullptr;
    if (!definition || !object || !guideline || !m_lineAbove)
        return ReportError(Status::NotSupported);
    // The baseline stays on the guideline: a deeper baseline lifts the
    // object. A newly inserted object had none and is placed as it is.
    const int32_t lift = m_oldBaseline == RDReportObject::NoPosition ? 0 : m_newBaseline - m_oldBaseline;
    // When the baseline goes from 180 to 200, the lift is 20: a new top of 100 becomes 80, and 80
    // + 200 is the same line at 280 as 100 + 180 was.
    RECT bounds{m_newRect.left, m_newRect.top - lift, m_newRect.right, m_newRect.bottom - lift};
    // A section the object outgrows is told so by the model (hint 1000).
    if (uint32_t status = definition->changeObjectBounds(object, bounds, m_flag))
        return status;
    if (uint32_t status = m_lineAbove->perform())
        return status;
    if (m_lineBelow)
        return m_lineBelow->perform();
    // On the last guideline no line follows, so the section's bottom is fitted instead. The
    // position is read after the line above has been performed, so that a shift of the guideline
    // counts. With the guideline at 280 and 50 below it, the section needs at least 330.
    int32_t height = guideline->getPosition() + m_heightBelow;
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        const RDReportObject* other = section->getObject(i);
        if (other == object)
            continue;
        // The other objects can only raise the height: a field ending at 400 turns 330 into 400. A
        // line or box counts only when it ends in this section, since its end point is otherwise
        // measured in another one.
        if (!other->isLineObject() && !other->isBoxObject())
            height = std::max(height, static_cast<int32_t>(other->getOuterBounds().bottom));
        else if (other->getEndSection() == section)
            height = std::max(height, static_cast<int32_t>(other->getEndPoint().y));
    }
    // The test is for any difference, so a section can shrink here as well as grow.
    if (height != section->getHeight())
        definition->changeSectionHeight(section, height, false);
    return 0;
}

uint32_t RDAdjustObjectHeightCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = getSectionAt(m_sectionIndex);
    RDReportObject* object = getTargetObject();
    if (!definition || !section || !object || !m_lineAbove)
        return ReportError(Status::NotSupported);
    if (m_lineBelow) {
        if (uint32_t status = m_lineBelow->undo())
            return status;
    }
    if (uint32_t status = m_lineAbove->undo())
        return status;
    if (uint32_t status = definition->changeObjectBounds(object, m_oldBounds, m_flag))
        return status;
    // Set whichever way perform went, with a line below or without one.
    definition->changeSectionHeight(section, m_sectionHeight, false);
    return 0;
}

RDAdjustObjectHeightCommand* makeAdjustObjectHeightCommand(RDReportDocument* document, int32_t nameId,
    RDSection* section, const RECT& newRect, const RECT& outerRect, RDReportObject* object, int32_t newBaseline,
    int32_t oldBaseline, int32_t oldHeight, uint16_t flag)
{
    if (!object || !section || object->getSection() != section)
        return nullptr;
    // Fields, text objects and field headings qualify, but not those inside a cross-tab.
    bool onLines = (object->isFieldObject() && !object->isFieldObjectInCrossTab())
        || ((object->isTextObject() || object->isFieldHeadingObject()) && !object->isTextObjectInCrossTab());
    if (!onLines)
        return nullptr;
    RDGuideline* guideline = soleHorizontalGuideline(*object);
    if (!guideline)
        return nullptr;
    // A field that only moves sideways, with its baseline at 180 and its outer height at 240 as
    // before, leaves the lines as they are and needs no command.
    if (newBaseline == oldBaseline && outerRect.bottom - outerRect.top == oldHeight)
        return nullptr;
    return new (std::nothrow) RDAdjustObjectHeightCommand(document, nameId, section, object, guideline, newRect,
        outerRect, newBaseline, oldBaseline, flag);
}
