/*
 * Records the vertical layout of one section and plays it back on undo. The base setup fills
 * parallel lists of object locations, tops and end positions, plus the guideline positions and the
 * section height. The two derived commands replace only perform, one setting a single line and the
 * other all of them, so the inherited setup has to run before perform for undo to have anything to
 * restore. Section and objects are found again by index and location, not by pointer.
 */
#include "commands/sections/RDSectionAdjustLinesCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDDrawingObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDSectionAdjustLinesCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDAdjustLineHeightCommand, RDSectionAdjustLinesCommand)
IMPLEMENT_DYNAMIC(RDAdjustAllLinesHeightCommand, RDSectionAdjustLinesCommand)

namespace {

constexpr int32_t AdjustLinesNoName = 0xFFFF;
// The lowest 32-bit value, so that zero and ordinary negative numbers stay usable as real entries.
constexpr int32_t AdjustLinesNotSet = static_cast<int32_t>(0x80000000);

// A line or box that ends in `section`, else none.
RDDrawingObject* drawingEndingIn(RDReportObject* object, const RDSection* section)
{
    if (!object->isDrawingObject() || object->getEndSection() != section)
        return nullptr;
    return dynamic_cast<RDDrawingObject*>(object);
}

// One matching connection to a horizontal guideline is enough; connections without a guideline are
// passed over. undo asks this to decide which objects not to attach again.
bool hangsByBaseline(const RDReportObject& object)
{
    const RDGuidelineConnectionList& connections = object.getConnections();
    for (int32_t i = 0; i < connections.getSize(); ++i) {
        RDGuidelineConnection* connection = connections.connection(i);
        RDGuideline* guideline = connection->getGuideline();
        if (guideline && guideline->isHorizontal() && connection->getVerticalAttachment() == 3)
            return true;
    }
    return false;
}

} // namespace

RDSectionAdjustLinesCommand::RDSectionAdjustLinesCommand(RDReportDocument* document, int32_t nameId,
    RDSection* section, uint16_t flag)
    : RDReportCommand(document, nameId), m_sectionIndex(getSectionIndex(section)), m_flag(flag)
{
}

uint32_t RDSectionAdjustLinesCommand::setup()
{
    RDSection* section = getSection();
    if (!section)
        return ReportError(Status::NotSupported);
    m_sectionHeight = section->getHeight();
    auto count = static_cast<uint16_t>(section->getObjectCount());
    if (!m_objectLocations.allocate(count))
        return ReportError(Status::MemoryFull);
    // Sized to the object count up front, so that entry i of each list belongs to location i. Ends
    // start as not set, and only lines and boxes ending in this section get a value.
    m_objectTops.assign(count, 0);
    m_endYs.assign(count, AdjustLinesNotSet);
    for (uint16_t i = 0; i < count; ++i) {
        RDReportObject* object = section->getObject(i);
        (void)getObjectLocation(object, m_objectLocations.at(i));
        m_objectTops[i] = object->getTopLeft().y;
        if (drawingEndingIn(object, section))
            m_endYs[i] = object->getEndPoint().y;
    }
    // Emptied first, because the loop appends and a second setup would otherwise add to the old
    // positions.
    m_guidelinePositions.clear();
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i)
        m_guidelinePositions.push_back(section->getGuidelineAt(i)->getPosition());
    return 0;
}

uint32_t RDSectionAdjustLinesCommand::perform()
{
    return 0;
}

uint32_t RDSectionAdjustLinesCommand::undo()
{
    RDSection* section = getSection();
    RDReportDefinition* definition = getReportDefinition();
    if (!section || !definition)
        return ReportError(Status::NotSupported);
    for (uint16_t i = 0; i < m_objectLocations.getCount(); ++i) {
        // An object that can no longer be found is passed over, and the rest are still restored.
        RDReportObject* object = getObjectAtLocation(m_objectLocations.at(i));
        if (!object)
            continue;
        object->setTop(m_objectTops[i]);
        // The end follows the top, so the recorded end y holds whatever setTop did to it. The x is
        // kept as it is now, since only heights are recorded.
        if (RDDrawingObject* drawing = m_endYs[i] != AdjustLinesNotSet ? drawingEndingIn(object, section) : nullptr)
            drawing->setEndPoint(POINT{drawing->getEndPoint().x, m_endYs[i]});
    }
    // Positions are matched by index, so the guidelines have to stand in the order they had at
    // setup.
    for (size_t i = 0; i < m_guidelinePositions.size(); ++i) {
        if (RDGuideline* guideline = section->getGuidelineAt(static_cast<int32_t>(i)))
            guideline->setPosition(m_guidelinePositions[i]);
    }
    // Runs once tops and guidelines are back, so that attaching works from the restored positions.
    // Objects hanging by their baseline keep the connections they have; the others are offered
    // each guideline they are not yet connected to.
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        RDReportObject* object = section->getObject(i);
        if (hangsByBaseline(*object))
            continue;
        for (int32_t j = 0; j < section->getGuidelineCount(); ++j) {
            RDGuideline* guideline = section->getGuidelineAt(j);
            if (!object->findGuidelineConnection(guideline))
                (void)object->attachToGuideline(guideline);
        }
    }
    // With the height unchanged there is no height change to make, so the restored guidelines are
    // announced directly.
    if (section->getHeight() == m_sectionHeight)
        getDocument()->fireChange(nullptr, RDReportDefinition::GuidelinesHint, nullptr);
    else
        definition->changeSectionHeight(section, m_sectionHeight, false);
    return 0;
}

RDAdjustLineHeightCommand::RDAdjustLineHeightCommand(RDReportDocument* document, int32_t nameId,
    RDSection* section, RDGuideline* guideline, int32_t heightAbove, int32_t heightBelow, RDReportObject* object,
    int32_t baselineOffset, uint16_t flag)
    : RDSectionAdjustLinesCommand(document, nameId, section, flag), m_guidelineIndex(0xFFFF),
      m_heightAbove(heightAbove), m_heightBelow(heightBelow), m_baselineOffset(baselineOffset)
{
    // A missing section or a guideline that is not in it leaves the index at 0xFFFF, and perform
    // then does nothing and returns 0.
    int32_t index = section ? section->getGuidelineIndex(guideline) : -1;
    if (index >= 0)
        m_guidelineIndex = static_cast<uint16_t>(index);
    if (object)
        (void)getObjectLocation(object, m_objectLocation);
}

uint32_t RDAdjustLineHeightCommand::perform()
{
    RDSection* section = getSection();
    RDGuideline* guideline = section && m_guidelineIndex != 0xFFFF ? section->getGuidelineAt(m_guidelineIndex)
                                                                    : nullptr;
    if (!guideline)
        return 0;
    RDReportObject* object = nullptr;
    // The object is looked up only when a baseline offset was given; otherwise the line is set
    // with no object.
    if (m_baselineOffset != AdjustLinesNotSet && !m_objectLocation.isEmpty())
        object = getObjectAtLocation(m_objectLocation);
    int32_t position = guideline->getPosition();
    (void)guideline->setLineExtents(m_heightAbove, m_heightBelow, object, m_baselineOffset);
    // Compared with the position before the call, so a guideline that stayed in place neither
    // fires a change nor marks the report modified.
    if (guideline->getPosition() != position) {
        getDocument()->fireChange(nullptr, RDReportDefinition::GuidelinesHint, nullptr);
        markModified();
    }
    return 0;
}

RDAdjustAllLinesHeightCommand::RDAdjustAllLinesHeightCommand(RDReportDocument* document, RDSection* section)
    : RDSectionAdjustLinesCommand(document, AdjustLinesNoName, section, 0)
{
}

uint32_t RDAdjustAllLinesHeightCommand::perform()
{
    RDSection* section = getSection();
    if (!section)
        return ReportError(Status::NotSupported);
    // Both heights and the baseline offset are passed as not set. The section is fitted only after
    // the last line is laid, since its height depends on where the lines end up.
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i)
        (void)section->getGuidelineAt(i)->setLineExtents(AdjustLinesNotSet, AdjustLinesNotSet, nullptr,
            AdjustLinesNotSet);
    section->fitHeightToLines();
    return 0;
}
