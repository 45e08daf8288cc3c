#include "commands/sections/RDGuidelineCommands.h"

#include "commands/sections/RDGuidelineObjectBoundsCommand.h"
#include "commands/sections/RDSectionAdjustLinesCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <iterator>
#include <new>

IMPLEMENT_DYNAMIC(RDGuidelineConnectionReference, CSObject)
IMPLEMENT_DYNAMIC(RDGuidelineConnectionReferenceList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDChangeGuidelineCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDChangeVertGuidelineCommand, RDChangeGuidelineCommand)
IMPLEMENT_DYNAMIC(RDChangeHorzGuidelineCommand, RDChangeGuidelineCommand)
IMPLEMENT_DYNAMIC(RDAddVertGuidelineCommand, RDChangeVertGuidelineCommand)
IMPLEMENT_DYNAMIC(RDMoveHorzGuidelineCommand, RDChangeHorzGuidelineCommand)

namespace {

constexpr int32_t GuidelineTopAnchor = 0;
constexpr int32_t GuidelineBottomAnchor = 1;

uint16_t toGuidelineIndex(int32_t index)
{
    return index < 0 ? RDChangeGuidelineCommand::NoGuidelineIndex : static_cast<uint16_t>(index);
}

// Whether the object's side `anchor` is held by a horizontal guideline
// other than `except`.
bool heldAtAnchor(const RDReportObject& object, int32_t anchor, const RDGuideline* except)
{
    const RDGuidelineConnectionList& connections = object.getConnections();
    for (int32_t i = 0; i < connections.getSize(); ++i) {
        RDGuidelineConnection* connection = connections.connection(i);
        RDGuideline* guideline = connection->getGuideline();
        if (guideline && guideline != except && guideline->isHorizontal()
            && connection->getVerticalAttachment() == anchor)
            return true;
    }
    return false;
}

// Connects each of the objects whose side lies on the guideline and that
// is not connected to it yet.
void attachAligned(const CSObArray& objects, RDGuideline& guideline)
{
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        auto* object = static_cast<RDReportObject*>(objects.getAt(i));
        if (!object->findGuidelineConnection(&guideline))
            (void)object->attachToGuideline(&guideline);
    }
}

} // namespace

RDGuidelineConnectionReference::RDGuidelineConnectionReference(const RDObjectIdentity& location,
    int32_t horizontalAnchor, int32_t verticalAnchor)
    : m_location(location), m_horizontalAnchor(horizontalAnchor), m_verticalAnchor(verticalAnchor)
{
}

RDGuidelineConnectionReference* RDGuidelineConnectionReferenceList::reference(int32_t index) const
{
    return static_cast<RDGuidelineConnectionReference*>(getAt(index));
}

RDChangeGuidelineCommand::RDChangeGuidelineCommand(RDReportDocument* document, int32_t nameId)
    : RDReportCommand(document, nameId)
{
}

uint16_t RDChangeGuidelineCommand::getGuidelineIndex(const RDGuideline*) const
{
    return NoGuidelineIndex;
}

RDGuideline* RDChangeGuidelineCommand::getGuidelineAt(uint16_t) const
{
    return nullptr;
}

RDGuideline* RDChangeGuidelineCommand::resolveGuideline(int32_t index) const
{
    uint16_t at = index < 0 ? m_guidelineIndex : toGuidelineIndex(index);
    return at == NoGuidelineIndex ? nullptr : getGuidelineAt(at);
}

uint32_t RDChangeGuidelineCommand::saveConnections(int32_t index)
{
    m_connections.deleteAll();
    RDGuideline* guideline = resolveGuideline(index);
    if (!guideline)
        return 0;
    for (int32_t i = 0; i < guideline->getConnectionCount(); ++i) {
        RDGuidelineConnection* connection = guideline->getConnections().connection(i);
        RDObjectIdentity location;
        if (!connection->getObject() || !getObjectLocation(connection->getObject(), location))
            continue;
        auto* reference = new (std::nothrow) RDGuidelineConnectionReference(location,
            connection->getHorizontalAttachment(), connection->getVerticalAttachment());
        if (reference && !m_connections.add(reference))
            delete reference;
    }
    return 0;
}

uint32_t RDChangeGuidelineCommand::restoreConnections(int32_t index)
{
    RDGuideline* guideline = resolveGuideline(index);
    if (!guideline)
        return 0;
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        const RDGuidelineConnectionReference* reference = m_connections.reference(i);
        RDReportObject* object = getObjectAtLocation(reference->getObjectLocation());
        if (!object || object->findGuidelineConnection(guideline))
            continue;
        // The connection joins the object's and the guideline's lists.
        (void)new (std::nothrow) RDGuidelineConnection(object, reference->getHorizontalAnchor(),
            reference->getVerticalAnchor(), guideline, 0, 0);
    }
    return 0;
}

RDChangeVertGuidelineCommand::RDChangeVertGuidelineCommand(RDReportDocument* document, int32_t nameId)
    : RDChangeGuidelineCommand(document, nameId)
{
}

uint16_t RDChangeVertGuidelineCommand::getGuidelineIndex(const RDGuideline* guideline) const
{
    RDReportDefinition* definition = getReportDefinition();
    return toGuidelineIndex(definition && guideline ? definition->getVerticalGuidelineIndex(guideline) : -1);
}

RDGuideline* RDChangeVertGuidelineCommand::getGuidelineAt(uint16_t index) const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->getVerticalGuidelineAt(index) : nullptr;
}

RDChangeHorzGuidelineCommand::RDChangeHorzGuidelineCommand(RDReportDocument* document, int32_t nameId,
    RDSection* section)
    : RDChangeGuidelineCommand(document, nameId), m_sectionIndex(getSectionIndex(section))
{
}

uint16_t RDChangeHorzGuidelineCommand::getGuidelineIndex(const RDGuideline* guideline) const
{
    RDSection* section = getSection();
    return toGuidelineIndex(section && guideline ? section->getGuidelineIndex(guideline) : -1);
}

RDGuideline* RDChangeHorzGuidelineCommand::getGuidelineAt(uint16_t index) const
{
    RDSection* section = getSection();
    return section ? section->getGuidelineAt(index) : nullptr;
}

RDAddVertGuidelineCommand::RDAddVertGuidelineCommand(RDReportDocument* document, int32_t position)
    : RDChangeVertGuidelineCommand(document, NameId), m_position(position)
{
}

uint32_t RDAddVertGuidelineCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    RDGuideline* guideline = definition->addVerticalGuideline(m_position);
    if (!guideline)
        return ReportError(Status::MemoryFull);
    setGuidelineIndex(getGuidelineIndex(guideline));
    CSObArray objects;
    guideline->collectObjects(objects);
    attachAligned(objects, *guideline);
    return 0;
}

uint32_t RDAddVertGuidelineCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    RDGuideline* guideline = getGuidelineAt(getRecordedGuidelineIndex());
    if (!definition || !definition->removeVerticalGuideline(guideline))
        return ReportError(Status::NotSupported);
    return 0;
}

RDMoveHorzGuidelineCommand::RDMoveHorzGuidelineCommand(RDReportDocument* document, RDSection* section,
    RDGuideline* guideline, int32_t newPosition, int32_t mode, uint16_t adjustLines)
    : RDChangeHorzGuidelineCommand(document, NameId, section), m_newPosition(newPosition), m_mode(mode),
      m_boundsCommands(0, 4), m_adjustLines(adjustLines)
{
    setGuidelineIndex(getGuidelineIndex(guideline));
}

RDMoveHorzGuidelineCommand::~RDMoveHorzGuidelineCommand()
{
    deleteBoundsCommands();
    delete m_adjustLinesCommand;
}

void RDMoveHorzGuidelineCommand::deleteBoundsCommands()
{
    m_boundsCommands.deleteAll();
}

uint32_t RDMoveHorzGuidelineCommand::setup()
{
    RDSection* section = getSection();
    RDGuideline* guideline = getGuidelineAt(getRecordedGuidelineIndex());
    if (!section || !guideline)
        return ReportError(Status::NotSupported);
    if (m_adjustLines) {
        delete m_adjustLinesCommand;
        m_adjustLinesCommand = new (std::nothrow) RDAdjustAllLinesHeightCommand(getDocument(), section);
        if (!m_adjustLinesCommand)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_adjustLinesCommand->setup())
            return status;
    }
    m_oldPosition = guideline->getPosition();
    (void)saveConnections(-1);
    if (m_mode != GuidelineAlone)
        return prepareBoundsCommands(*guideline);
    auto count = static_cast<uint16_t>(guideline->getConnectionCount());
    if (!m_objectLocations.allocate(count))
        return ReportError(Status::MemoryFull);
    for (uint16_t i = 0; i < count; ++i)
        (void)getObjectLocation(guideline->getConnections().connection(i)->getObject(), m_objectLocations.at(i));
    return 0;
}

uint32_t RDMoveHorzGuidelineCommand::prepareBoundsCommands(RDGuideline& guideline)
{
    deleteBoundsCommands();
    const int32_t distance = m_newPosition - m_oldPosition;
    for (int32_t i = 0; i < guideline.getConnectionCount(); ++i) {
        RDReportObject* object = guideline.getConnections().connection(i)->getObject();
        if (!object || object->isLineObject() || object->isBoxObject())
            continue;
        RECT bounds = object->getBounds();
        // A stretch that would take the edge onto or past the other one
        // would turn the object inside out: it is carried instead.
        if (m_mode == CarryOrStretch && bounds.top == m_oldPosition && m_newPosition < bounds.bottom
            && heldAtAnchor(*object, GuidelineBottomAnchor, &guideline)) {
            bounds.top = m_newPosition;
        } else if (m_mode == CarryOrStretch && bounds.bottom == m_oldPosition && m_newPosition > bounds.top
            && heldAtAnchor(*object, GuidelineTopAnchor, &guideline)) {
            bounds.bottom = m_newPosition;
        } else {
            bounds.top += distance;
            bounds.bottom += distance;
        }
        auto* command = new (std::nothrow) RDGuidelineObjectBoundsCommand(getDocument(), object, bounds);
        if (!command || !m_boundsCommands.add(command)) {
            delete command;
            deleteBoundsCommands();
            return ReportError(Status::MemoryFull);
        }
        if (uint32_t status = command->setup()) {
            deleteBoundsCommands();
            return status;
        }
    }
    return 0;
}

void RDMoveHorzGuidelineCommand::dropNewConnections(RDGuideline& guideline) const
{
    const RDGuidelineConnectionReferenceList& references = getConnectionReferences();
    for (int32_t i = guideline.getConnectionCount() - 1; i >= 0; --i) {
        RDReportObject* object = guideline.getConnections().connection(i)->getObject();
        RDObjectIdentity location;
        if (!object || !getObjectLocation(object, location))
            continue;
        bool recorded = false;
        for (int32_t j = 0; j < references.getSize() && !recorded; ++j)
            recorded = std::equal(std::begin(location.words), std::end(location.words),
                std::begin(references.reference(j)->getObjectLocation().words));
        if (!recorded)
            (void)object->detachFromGuideline(&guideline);
    }
}

uint32_t RDMoveHorzGuidelineCommand::perform()
{
    RDSection* section = getSection();
    RDGuideline* guideline = getGuidelineAt(getRecordedGuidelineIndex());
    if (!section || !guideline)
        return ReportError(Status::NotSupported);
    (void)section->moveGuideline(guideline, m_newPosition);
    if (m_mode == GuidelineAlone) {
        for (uint16_t i = 0; i < m_objectLocations.getCount(); ++i) {
            if (RDReportObject* object = getObjectAtLocation(m_objectLocations.at(i)))
                (void)object->detachFromGuideline(guideline);
        }
    } else {
        for (int32_t i = 0; i < m_boundsCommands.getSize(); ++i) {
            if (uint32_t status = static_cast<RDChangeObjectCommand*>(m_boundsCommands.getAt(i))->perform()) {
                deleteBoundsCommands();
                return status;
            }
        }
    }
    if (m_adjustLinesCommand) {
        if (uint32_t status = m_adjustLinesCommand->perform())
            return status;
    }
    CSObArray objects;
    guideline->collectObjects(objects);
    attachAligned(objects, *guideline);
    return 0;
}

uint32_t RDMoveHorzGuidelineCommand::undo()
{
    RDSection* section = getSection();
    RDGuideline* guideline = getGuidelineAt(getRecordedGuidelineIndex());
    if (!section || !guideline)
        return ReportError(Status::NotSupported);
    if (m_adjustLinesCommand) {
        if (uint32_t status = m_adjustLinesCommand->undo())
            return status;
    }
    (void)section->moveGuideline(guideline, m_oldPosition);
    if (m_mode == GuidelineAlone) {
        for (uint16_t i = 0; i < m_objectLocations.getCount(); ++i) {
            RDReportObject* object = getObjectAtLocation(m_objectLocations.at(i));
            if (object && !object->findGuidelineConnection(guideline))
                (void)object->attachToGuideline(guideline);
        }
    } else {
        for (int32_t i = 0; i < m_boundsCommands.getSize(); ++i) {
            if (uint32_t status = static_cast<RDChangeObjectCommand*>(m_boundsCommands.getAt(i))->undo()) {
                deleteBoundsCommands();
                return status;
            }
        }
    }
    dropNewConnections(*guideline);
    return restoreConnections(-1);
}
