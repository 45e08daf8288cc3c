/*
 * Keeps alignment lines and the objects attached to them in step, turning object bounds into line
 * spacing and edge matches. A guideline reaches its section, report and neighbours through its
 * ruler, so without one most queries give null or zero and most changes do nothing. Spacing runs
 * from object extents through the virtual ascent and descent to the distance from the previous
 * line, and a new distance moves this line and the content below it. The load and store methods
 * stop at the first non-zero status, and each reader must follow its writer field by field.
 */
#include "report/sections/RDGuideline.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDConnection.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDGuidelineConnectionOwnerList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDGuideline, CSObject)
IMPLEMENT_SERIAL(RDHorizontalGuideline, RDGuideline, 0)
IMPLEMENT_SERIAL(RDVerticalGuideline, RDGuideline, 0)

namespace {

// Both kinds of guideline nest this record inside their own, so the enclosing tag, not this one,
// tells which kind was stored.
constexpr uint16_t kBaseRecordTag = 268;

// The object's top border extent plus its line offset.
int32_t aboveLine(const RDReportObject& object)
{
    // With a bounds top of 500, an outer top of 480 and a line offset of 180, the result is 500 -
    // 480 + 180 = 200.
    return object.getBounds().top - object.getOuterBounds().top + object.getLineOffset();
}

// The part of the object below its line plus its bottom border extent. Bounds 500 to 740, outer
// bounds 480 to 760 and a line offset of 180 give 760 - 740 + 240 - 180 = 80. With the 200 above
// the line, that makes up the full outer height of 280.
int32_t belowLine(const RDReportObject& object)
{
    return object.getOuterBounds().bottom - object.getBounds().bottom + object.getHeight() - object.getLineOffset();
}

// Field and text objects that are not inside cross-tabs.
bool restsOnLine(const RDReportObject* object)
{
    // Null is rejected first, so callers can pass a connection's getObject() result without
    // checking it.
    if (!object || !(object->isFieldObject() || object->isTextObject()))
        return false;
    return !object->isFieldObjectInCrossTab() && !object->isTextObjectInCrossTab();
}

} // namespace

RDGuidelinePositions::Entry RDGuidelinePositions::horizontalEntry(int32_t attachment)
{
    switch (attachment) {
    case 0:
        return Left;
    case 1:
        return Right;
    case 3:
        return FourthX;
    // Side 2 lands here, as does any value outside 0 to 3, so an unexpected side is treated as the
    // centre.
    default:
        return Centre;
    }
}

RDGuidelinePositions::Entry RDGuidelinePositions::verticalEntry(int32_t attachment)
{
    switch (attachment) {
    case 0:
        return Top;
    case 1:
        return Bottom;
    case 3:
        return Baseline;
    // As with the horizontal sides, 2 and unknown values fall to the middle. Side 3 is the
    // baseline, the value alignBaselineObjects() looks for.
    default:
        return Middle;
    }
}

void RDGuidelinePositions::merge(const RDGuidelinePositions& other)
{
    for (size_t i = 0; i < values.size(); ++i) {
        // An unset entry in the other record never erases a value already held here.
        if (other.values[i] != NotSet)
            values[i] = other.values[i];
    }
}

// The result is cleared before the inputs are read, so neither `now` nor `before` may be this same
// record. If Left is 100 and Top is 50 in both records, an unforced diff is empty, while a forced
// one holds only Top = 50.
void RDGuidelinePositions::diff(const RDGuidelinePositions& now, const RDGuidelinePositions& before, bool force)
{
    reset();
    for (size_t i = 0; i < values.size(); ++i) {
        // Relies on the enum order, in which the x entries come before Top and the y entries start
        // there. A new entry must go on the correct side of Top.
        const bool isY = i >= Top;
        if (now.values[i] != NotSet && (now.values[i] != before.values[i] || (isY && force)))
            values[i] = now.values[i];
    }
}

// The cast is unchecked, so nothing but RDGuidelineConnection objects may be put in this list.
RDGuidelineConnection* RDGuidelineConnectionOwnerList::connection(int32_t index) const
{
    return static_cast<RDGuidelineConnection*>(getAt(index));
}

// The ruler receives `this` while only the base part exists. Virtual calls made during
// placeGuideline() reach the RDGuideline versions, so isHorizontal() and isVertical() both give 0
// at that point.
RDGuideline::RDGuideline(RDRulerDefinition* ruler, int32_t index) : m_ruler(ruler)
{
    if (ruler)
        ruler->placeGuideline(this, index);
}

// The derived part is already gone here, so virtual calls resolve to the base class. Connections
// are deleted in the body, while m_connections and the other base members are still alive.
RDGuideline::~RDGuideline()
{
    if (m_ruler)
        m_ruler->removeGuideline(this);
    deleteConnections();
}

// The loop removes nothing itself. It relies on a connection's destructor taking the connection
// out of this list, and would not end otherwise. Working from the end avoids shifting the
// remaining entries.
void RDGuideline::deleteConnections()
{
    while (!m_connections.isEmpty())
        delete m_connections.connection(m_connections.getSize() - 1);
}

void RDGuideline::addConnection(RDGuidelineConnection* connection)
{
    m_connections.add(connection);
}

void RDGuideline::removeConnection(RDGuidelineConnection* connection)
{
    m_connections.remove(connection, false);
}

// The index counts positions after the connection has been taken out. In A, B, C, moving A to 1
// gives B, A, C, and moving it to 2 gives B, C, A. A connection that is not in the list, or a
// negative index, changes nothing.
void RDGuideline::moveConnection(RDGuidelineConnection* connection, int32_t index)
{
    const int32_t at = m_connections.find(connection);
    if (at < 0 || at == index || index < 0)
        return;
    m_connections.removeAt(at);
    // A failed insert falls back to appending, since the connection has already left the list and
    // would otherwise lose its owner.
    if (index >= m_connections.getSize() || !m_connections.insertAt(connection, index))
        (void)m_connections.add(connection);
}

RDReportDefinition* RDGuideline::getReportDefinition() const
{
    return m_ruler ? m_ruler->getReportDefinition() : nullptr;
}

RDSection* RDGuideline::getSection() const
{
    return m_ruler ? m_ruler->getSection() : nullptr;
}

// The neighbour is looked up by position rather than by list index, so the answer follows
// m_position as soon as it changes.
RDGuideline* RDGuideline::getPreviousGuideline() const
{
    return m_ruler ? m_ruler->getPreviousGuideline(m_position) : nullptr;
}

RDGuideline* RDGuideline::getNextGuideline() const
{
    return m_ruler ? m_ruler->getNextGuideline(m_position) : nullptr;
}

// The largest extent above the line among the attached objects. The maximum starts at 0, so
// negative extents are ignored, and a result of 0, including the case of no objects, gives way to
// the default ascent.
int32_t RDGuideline::getAscent() const
{
    int32_t ascent = 0;
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        if (RDReportObject* object = m_connections.connection(i)->getObject())
            ascent = std::max(ascent, aboveLine(*object));
    }
    return ascent != 0 ? ascent : GetDefaultAscent(getReportDefinition());
}

// Works like getAscent() for the part below the line. This value adds to the height of the next
// line, not this one, because a line's distance is measured from the guideline before it.
int32_t RDGuideline::getDescent() const
{
    int32_t descent = 0;
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        if (RDReportObject* object = m_connections.connection(i)->getObject())
            descent = std::max(descent, belowLine(*object));
    }
    return descent != 0 ? descent : GetDefaultDescent(getReportDefinition());
}

int32_t RDGuideline::getDistanceFromPrevious() const
{
    if (!m_ruler)
        return 0;
    RDGuideline* previous = getPreviousGuideline();
    return previous ? m_position - previous->getPosition() : m_position;
}

// Moves this guideline and everything below it by the same amount, which keeps the spacing of
// later lines. With the previous line at 400 and this one at 600, a distance of 250 gives a delta
// of 50: this line goes to 650, one at 800 goes to 850, and the one at 400 stays.
void RDGuideline::setDistanceFromPrevious(int32_t distance, RDReportObject* referenceObject, int32_t referenceHeight)
{
    int32_t delta = distance - getDistanceFromPrevious();
    RDSection* section = getSection();
    if (delta == 0 || !section)
        return;
    // One less than the position, so that this guideline passes the `> from` test and moves too.
    // It is saved in a local because m_position changes during the loop.
    int32_t from = m_position - 1;
    // Read before the shift, so the reduction below starts from the original height and is applied
    // once.
    int32_t previousHeight = section->getHeight();
    section->shiftObjectsBelow(from, delta, true, section->getSectionOptions().freeFormPlacement != 0,
        referenceObject, referenceHeight);
    if (RDRulerDefinition* ruler = section->getVerticalRuler()) {
        for (int32_t i = 0; i < ruler->getGuidelineCount(); ++i) {
            RDGuideline* guideline = ruler->getGuidelineAt(i);
            if (guideline->getPosition() > from)
                guideline->setPosition(guideline->getPosition() + delta);
        }
    }
    // Only a shrinking distance sets the section height here. With a delta of -50, a section of
    // 1000 becomes 950.
    if (delta < 0) {
        if (RDReportDefinition* definition = section->getReportDefinition())
            definition->changeSectionHeight(section, previousHeight + delta, false);
    }
}

// The two extents belong to different lines: the ascent is this line's, the descent is that of the
// line before. An ascent of 200 and a previous descent of 80 want a distance of 280, so a current
// distance of 250 grows by 30. NotSet asks for the computed value, whereas 0 is taken as a real
// extent.
bool RDGuideline::setLineExtents(int32_t ascent, int32_t descent, RDReportObject* referenceObject,
    int32_t referenceHeight)
{
    int32_t current = getDistanceFromPrevious();
    int32_t minimum = GetDefaultLineHeight(getReportDefinition());
    if (ascent == RDGuidelinePositions::NotSet)
        ascent = getAscent();
    if (descent == RDGuidelinePositions::NotSet) {
        RDGuideline* previous = getPreviousGuideline();
        descent = previous ? previous->getDescent() : 0;
    }
    int32_t sum = ascent + descent;
    if (sum > 0 && sum != current) {
        setDistanceFromPrevious(sum, referenceObject, referenceHeight);
        return true;
    }
    // Two zero extents mean an empty line. It is opened up to the default line height but never
    // reduced to it, so a larger gap is kept.
    if (sum == 0 && current < minimum) {
        setDistanceFromPrevious(minimum, referenceObject, referenceHeight);
        return true;
    }
    return false;
}

// Both calls are virtual, so the overrides of a horizontal guideline count. The first line on a
// ruler has no descent to add.
int32_t RDGuideline::getLineHeight() const
{
    RDGuideline* previous = getPreviousGuideline();
    return getAscent() + (previous ? previous->getDescent() : 0);
}

// Leaves the record unset, so refreshConnections() on a plain guideline would only hand each
// object its own current positions again.
void RDGuideline::markEdge(const RDReportObject&, RDGuidelinePositions&) const {}

// Takes the objects of all sections, because a vertical line crosses the whole report. Objects are
// appended to whatever the array already holds.
void RDGuideline::collectObjects(CSObArray& objects) const
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return;
    const RDSectionList& sections = definition->getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j)
            objects.add(section->getObject(j));
    }
}

void RDGuideline::refreshConnections(const CSObArray& objects)
{
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        auto* object = dynamic_cast<RDReportObject*>(objects.getAt(i));
        if (!object)
            continue;
        RDGuidelinePositions current;
        object->getGuidelinePositions(current);
        RDGuidelinePositions fresh;
        markEdge(*object, fresh);
        // The freshly matched edge wins over the object's current value, and the other sides keep
        // theirs. Attaching with only the fresh entry would drop the positions held by other
        // guidelines.
        current.merge(fresh);
        object->attachToGuidelinesAt(current);
    }
}

uint32_t RDGuideline::store(CSRecordArchive& archive)
{
    return storeBaseRecord(archive);
}

uint32_t RDGuideline::readRecord(CSRecordArchive&)
{
    return 0;
}

// The connection count is stored here, ahead of the connections themselves, which follow only
// after the enclosing record has ended. The field is 16 bits wide.
uint32_t RDGuideline::storeBaseRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(kBaseRecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeLong(m_position))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_connections.getSize())))
        return status;
    return archive.endRecord();
}

// The position goes straight into the guideline, but the count is handed back, because the caller
// must finish the enclosing record before it can read the connections.
uint32_t RDGuideline::readBaseRecord(CSRecordArchive& archive, uint16_t& connectionCount)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(kBaseRecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.readLong(m_position))
        return status;
    if (uint32_t status = archive.readWord(connectionCount))
        return status;
    return archive.endRecordRead();
}

uint32_t RDGuideline::storeConnections(CSRecordArchive& archive)
{
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        if (uint32_t status = m_connections.connection(i)->store(archive))
            return status;
    }
    return 0;
}

// Replaces the current connections instead of adding to them. The pointer returned by
// readGuidelineConnection() is not used here, so that function is responsible for attaching the
// connection to this guideline. If a read fails, the connections read before it remain.
uint32_t RDGuideline::readConnections(CSRecordArchive& archive, uint16_t count, RDSection* section)
{
    deleteConnections();
    for (uint16_t i = 0; i < count; ++i) {
        RDGuidelineConnection* connection = nullptr;
        if (uint32_t status = readGuidelineConnection(archive, this, section, connection))
            return status;
    }
    return 0;
}

uint32_t RDGuideline::serialize(CSArchive& archive)
{
    return serializeBase(archive);
}

// Reads the older object stream in a fixed order: base object, ruler, position, connections. The
// ruler pointer is assigned directly without placeGuideline(), so the ruler's own list is not
// touched here.
uint32_t RDGuideline::serializeBase(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return CSObject::serialize(archive); }))
        return status;
    RDRulerDefinition* ruler = nullptr;
    if (uint32_t status = archive.readObjectOfKindSafe(ruler))
        return status;
    m_ruler = ruler;
    if (uint32_t status = archive.readLongSafe(m_position))
        return status;
    return m_connections.serialize(archive);
}

uint32_t RDGuideline::storeSnapshot(CSArchive& archive)
{
    return storeSnapshotBase(archive);
}

uint32_t RDGuideline::loadSnapshot(CSArchive& archive)
{
    return loadSnapshotBase(archive);
}

// Writes the position, the count and then one group of words per connection: five for a vertical
// guideline, four for a horizontal one. Objects are written as identities rather than pointers, so
// loading has to look them up again.
uint32_t RDGuideline::storeSnapshotBase(CSArchive& archive)
{
    if (uint32_t status = archive.writeLongSafe(m_position))
        return status;
    if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(m_connections.getSize())))
        return status;
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        RDObjectIdentity identity;
        if (connection->getObject())
            connection->getObject()->locate(identity);
        // A horizontal guideline leaves out the first identity word, since its objects are found
        // within its own section by the second word alone. The loader makes the same test, and the
        // two must agree or every later field is misread.
        if (!isHorizontal()) {
            if (uint32_t status = archive.writeWordSafe(identity.words[0]))
                return status;
        }
        if (uint32_t status = archive.writeWordSafe(identity.words[1]))
            return status;
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        if (uint32_t status = archive.writeWordSafe(connection->getHorizontalAttachment()))
            return status;
        if (uint32_t status = archive.writeWordSafe(connection->getVerticalAttachment()))
            return status;
    }
    return 0;
}

// The ruler must be set before this runs, because objects are found through its section or report.
// Existing connections are deleted once the count has been read, and a count of zero or less
// leaves none. A later failure keeps the new position and the connections rebuilt so far.
uint32_t RDGuideline::loadSnapshotBase(CSArchive& archive)
{
    int16_t count = 0;
    if (uint32_t status = archive.readLongSafe(m_position))
        return status;
    if (uint32_t status = archive.readShortSafe(count))
        return status;
    deleteConnections();
    for (int16_t i = 0; i < count; ++i) {
        RDObjectIdentity identity;
        if (!isHorizontal()) {
            if (uint32_t status = archive.readWordSafe(identity.words[0]))
                return status;
        }
        if (uint32_t status = archive.readWordSafe(identity.words[1]))
            return status;
        if (uint32_t status = RecordFormat::readLegacyVersion(archive))
            return status;
        uint16_t horizontal = 0;
        uint16_t vertical = 0;
        if (uint32_t status = archive.readWordSafe(horizontal))
            return status;
        if (uint32_t status = archive.readWordSafe(vertical))
            return status;
        RDReportObject* object = nullptr;
        if (isHorizontal()) {
            if (RDSection* section = getSection())
                object = section->getObject(identity.words[1]);
        } else if (RDReportDefinition* definition = getReportDefinition()) {
            object = definition->resolveObject(identity);
        }
        // An identity that no longer leads to an object stops the load, so no connection is
        // created without its object.
        if (!object)
            return ReportError(Status::NotSupported);
        // The non-throwing form lets a failed allocation come back as a status, like the other
        // errors here.
        auto* connection = new (std::nothrow) RDGuidelineConnection;
        if (!connection)
            return ReportError(Status::MemoryFull);
        // Nothing else here keeps the new pointer, so takeSnapshot() must add the connection to
        // this guideline's list, which then owns it.
        connection->takeSnapshot(object, horizontal, vertical, this);
    }
    return 0;
}

RDHorizontalGuideline::RDHorizontalGuideline(RDRulerDefinition* ruler, int32_t index) : RDGuideline(ruler, index) {}

// An override of 0 means none, so a line cannot be forced to an ascent of exactly 0. Any other
// value hides the extents of the attached objects.
int32_t RDHorizontalGuideline::getAscent() const
{
    return m_ascentOverride != 0 ? m_ascentOverride : RDGuideline::getAscent();
}

int32_t RDHorizontalGuideline::getDescent() const
{
    return m_descentOverride != 0 ? m_descentOverride : RDGuideline::getDescent();
}

// Stores the values without moving anything. The spacing changes only when something such as
// setLineExtents() applies them, and passing 0 returns to the computed extent.
void RDHorizontalGuideline::setOverrides(int32_t ascent, int32_t descent)
{
    m_ascentOverride = ascent;
    m_descentOverride = descent;
}

// Records at most one side, and the order decides ties. With a line offset of 0, an object whose
// top is on the line is marked as Baseline, not Top. The middle uses integer division, so bounds
// 500 to 741 match a line at 620.
void RDHorizontalGuideline::markEdge(const RDReportObject& object, RDGuidelinePositions& record) const
{
    RECT bounds = object.getBounds();
    int32_t y = getPosition();
    if (bounds.top + object.getLineOffset() == y)
        record.values[RDGuidelinePositions::Baseline] = y;
    else if (bounds.top == y)
        record.values[RDGuidelinePositions::Top] = y;
    else if (bounds.bottom == y)
        record.values[RDGuidelinePositions::Bottom] = y;
    else if ((bounds.top + bounds.bottom) / 2 == y)
        record.values[RDGuidelinePositions::Middle] = y;
}

// Limited to the guideline's own section, because its y is measured within that section and would
// mean nothing in another.
void RDHorizontalGuideline::collectObjects(CSObArray& objects) const
{
    RDSection* section = getSection();
    if (!section)
        return;
    for (int32_t i = 0; i < section->getObjectCount(); ++i)
        objects.add(section->getObject(i));
}

uint32_t RDHorizontalGuideline::snapObject(RDReportObject* object, bool growLine)
{
    if (!restsOnLine(object))
        return 0;
    int32_t above = aboveLine(*object);
    // Growing has to come before the object is placed, because it moves this guideline. With the
    // previous line at 450, this one at 600 and 200 needed above, the line moves to 650, and an
    // object with a line offset of 180 gets its top at 470.
    if (growLine && getDistanceFromPrevious() < above)
        setDistanceFromPrevious(above, nullptr, RDGuidelinePositions::NotSet);
    object->setTop(getPosition() - object->getLineOffset());
    // An existing connection to this guideline is kept, so snapping the same object twice does not
    // attach it twice.
    if (!object->findGuidelineConnection(this))
        object->attachToGuideline(this);
    return 0;
}

// Works in three steps: collect the objects, lower the line to the lowest baseline found, then
// move the objects that are still off it. The line never moves up. At 600 with baselines at 590
// and 630, it goes to 630.
uint32_t RDHorizontalGuideline::alignBaselineObjects()
{
    // The objects are gathered first so that the later steps, which change bounds and section
    // heights, do not depend on the connection list staying the same.
    CSObArray objects;
    const RDGuidelineConnectionOwnerList& connections = getConnections();
    for (int32_t i = 0; i < connections.getSize(); ++i) {
        RDGuidelineConnection* connection = connections.connection(i);
        if (connection->getVerticalAttachment() == 3 && restsOnLine(connection->getObject()))
            objects.add(connection->getObject());
    }
    int32_t need = getPosition();
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        auto* object = static_cast<RDReportObject*>(objects.getAt(i));
        need = std::max(need, object->getTopLeft().y + object->getLineOffset());
    }
    if (need > getPosition())
        setDistanceFromPrevious(getDistanceFromPrevious() + need - getPosition(), nullptr,
            RDGuidelinePositions::NotSet);
    uint32_t result = 0;
    RDSection* section = getSection();
    RDReportDefinition* definition = getReportDefinition();
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        auto* object = static_cast<RDReportObject*>(objects.getAt(i));
        // Tested against the position after the line has moved, so objects already on the line are
        // left untouched.
        if (object->getTopLeft().y + object->getLineOffset() == getPosition())
            continue;
        RECT bounds = object->getBounds();
        bounds.top = getPosition() - object->getLineOffset();
        bounds.bottom = bounds.top + object->getHeight();
        if (!section || !definition)
            continue;
        // The section is enlarged before the object is placed, so the new bounds fit. A height of
        // 700 with a new bottom at 710 becomes 710.
        if (section->getHeight() < bounds.bottom)
            definition->changeSectionHeight(section, bounds.bottom, true);
        result = definition->changeObjectBoundsAndSection(object, section, bounds, true);
    }
    return result;
}

// The first record holds the base record and both overrides and is closed before the connections
// are written. The connections therefore lie between it and an empty end record, not inside either
// one.
uint32_t RDHorizontalGuideline::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = storeBaseRecord(archive))
        return status;
    if (uint32_t status = archive.writeLong(m_ascentOverride))
        return status;
    if (uint32_t status = archive.writeLong(m_descentOverride))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = storeConnections(archive))
        return status;
    if (uint32_t status = archive.beginRecord(EndTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDHorizontalGuideline::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint16_t count = 0;
    if (uint32_t status = readBaseRecord(archive, count))
        return status;
    if (uint32_t status = archive.readLong(m_ascentOverride))
        return status;
    if (uint32_t status = archive.readLong(m_descentOverride))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The section is passed along because a horizontal guideline's objects belong to it. The
    // guideline must already be on its ruler, or this is null.
    if (uint32_t status = readConnections(archive, count, getSection()))
        return status;
    // Set again so that a version left by the first findRecord() call does not carry over into the
    // search for the end record.
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// A version field sits between the base data and the overrides in this stream. The snapshot format
// below has none there, so the two readers cannot be interchanged.
uint32_t RDHorizontalGuideline::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeBase(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readLongSafe(m_ascentOverride))
        return status;
    return archive.readLongSafe(m_descentOverride);
}

// The overrides follow the connections with no marker between them, so they can be found only if
// the base part was read to its exact end.
uint32_t RDHorizontalGuideline::storeSnapshot(CSArchive& archive)
{
    if (uint32_t status = storeSnapshotBase(archive))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_ascentOverride))
        return status;
    return archive.writeLongSafe(m_descentOverride);
}

uint32_t RDHorizontalGuideline::loadSnapshot(CSArchive& archive)
{
    if (uint32_t status = loadSnapshotBase(archive))
        return status;
    if (uint32_t status = archive.readLongSafe(m_ascentOverride))
        return status;
    return archive.readLongSafe(m_descentOverride);
}

RDVerticalGuideline::RDVerticalGuideline(RDRulerDefinition* ruler, int32_t index) : RDGuideline(ruler, index) {}

// The left side wins when several match, as with an object of zero width. FourthX is never set
// here. The centre is rounded by integer division, so bounds 300 to 901 match a line at 600.
void RDVerticalGuideline::markEdge(const RDReportObject& object, RDGuidelinePositions& record) const
{
    RECT bounds = object.getBounds();
    int32_t x = getPosition();
    if (bounds.left == x)
        record.values[RDGuidelinePositions::Left] = x;
    else if (bounds.right == x)
        record.values[RDGuidelinePositions::Right] = x;
    else if ((bounds.left + bounds.right) / 2 == x)
        record.values[RDGuidelinePositions::Centre] = x;
}

// Has the same layout as the horizontal kind but no overrides, so the outer record holds only the
// base record. Snapshots need no version of their own here, because the base methods already cover
// every field.
uint32_t RDVerticalGuideline::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = storeBaseRecord(archive))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = storeConnections(archive))
        return status;
    if (uint32_t status = archive.beginRecord(EndTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDVerticalGuideline::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint16_t count = 0;
    if (uint32_t status = readBaseRecord(archive, count))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // No section is passed, because the objects on a vertical line may lie in different sections.
    if (uint32_t status = readConnections(archive, count, nullptr))
        return status;
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// Even with no fields of its own, this kind has a version field after the base data. It must be
// consumed so the archive is left at the start of the next item.
uint32_t RDVerticalGuideline::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeBase(archive))
        return status;
    return RecordFormat::readLegacyVersion(archive);
}

// The fallback applies both without a report and when the report cannot supply font metrics.
int32_t GetDefaultAscent(const RDReportDefinition* definition)
{
    int32_t ascent = 0;
    int32_t descent = 0;
    if (definition && definition->getNewTextFontMetrics(ascent, descent))
        return ascent;
    return 220;
}

int32_t GetDefaultDescent(const RDReportDefinition* definition)
{
    int32_t ascent = 0;
    int32_t descent = 0;
    if (definition && definition->getNewTextFontMetrics(ascent, descent))
        return descent;
    return 0;
}

// The fallback must stay equal to the sum of the two above, 220 + 0 = 220. Otherwise an empty line
// opened by setLineExtents() would differ in height from one built from the default ascent and
// descent.
int32_t GetDefaultLineHeight(const RDReportDefinition* definition)
{
    int32_t ascent = 0;
    int32_t descent = 0;
    if (definition && definition->getNewTextFontMetrics(ascent, descent))
        return ascent + descent;
    return 220;
}
