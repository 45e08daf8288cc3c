// The object's connections to guidelines (finding, making and deleting
// them, the guideline positions a command records and restores) and the
// words that name the object by position.
#include "report/objects/RDReportObject.h"

#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

#include <new>

void RDReportObject::addConnection(RDGuidelineConnection* connection)
{
    m_connections.add(connection);
}

void RDReportObject::removeConnection(RDGuidelineConnection* connection)
{
    m_connections.remove(connection, false);
}

// Guidelines are compared by address, and the first match in list order is returned.
// attachToGuidelinesAt() relies on this to avoid connecting the object twice to one guideline.
RDGuidelineConnection* RDReportObject::findGuidelineConnection(const RDGuideline* guideline) const
{
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        if (connection->getGuideline() == guideline)
            return connection;
    }
    return nullptr;
}

// Finds which part of the object lies exactly on the guideline and connects that part; there is no
// tolerance, so a guideline one unit off answers false. The codes are 0 for left or top, 1 for
// right or bottom, 2 for the middle and 3 for the baseline. With left 100 and right 301 the middle
// is 401 / 2 = 200, so a vertical guideline at 200 gives 2. Existing connections are not looked
// for; the caller has to do that.
bool RDReportObject::attachToGuideline(RDGuideline* guideline)
{
    if (!guideline)
        return false;
    RECT bounds = getBounds();
    // Only the axis that the guideline fixes is worked out below; the other one goes to the
    // connection as 2.
    int32_t horizontal = 2;
    int32_t vertical = 2;
    int32_t at = guideline->getPosition();
    if (guideline->isVertical()) {
        if (at == bounds.left)
            horizontal = 0;
        else if (at == bounds.right)
            horizontal = 1;
        else if (at == (bounds.left + bounds.right) / 2)
            horizontal = 2;
        else
            return false;
    } else if (guideline->isHorizontal()) {
        // Drawing objects can connect to vertical guidelines only, since those were handled in the
        // branch above.
        if (isDrawingObject())
            return false;
        int32_t baseline = 0;
        // The baseline is an offset from the top and is tried first, so it wins when it coincides
        // with an edge. With top 500, baseline 180 and bottom 680, a guideline at 680 gives 3, not
        // 1.
        if (getBaseline(baseline) && at == bounds.top + baseline)
            vertical = 3;
        else if (at == bounds.top)
            vertical = 0;
        else if (at == bounds.bottom)
            vertical = 1;
        else if (at == (bounds.top + bounds.bottom) / 2)
            vertical = 2;
        else
            return false;
    } else {
        return false;
    }
    (void)new (std::nothrow) RDGuidelineConnection(this, horizontal, vertical, guideline, 0, 0);
    return true;
}

bool RDReportObject::detachFromGuideline(const RDGuideline* guideline)
{
    RDGuidelineConnection* connection = findGuidelineConnection(guideline);
    if (!connection)
        return false;
    delete connection;
    return true;
}

void RDReportObject::detachFromVerticalGuidelines()
{
    // Runs from the last index down, so that a connection leaving the list as it is deleted does
    // not shift those still to be visited.
    for (int32_t i = m_connections.getSize() - 1; i >= 0; --i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        if (connection->getGuideline() && connection->getGuideline()->isVertical())
            delete connection;
    }
}

void RDReportObject::detachFromHorizontalGuidelines()
{
    for (int32_t i = m_connections.getSize() - 1; i >= 0; --i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        if (connection->getGuideline() && connection->getGuideline()->isHorizontal())
            delete connection;
    }
}

// Writes only the entries for which a connection exists and leaves the others as the caller passed
// them. The record must therefore arrive with its entries at NotSet, or old positions would be
// taken for recorded ones later.
void RDReportObject::getGuidelinePositions(RDGuidelinePositions& record) const
{
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        RDGuideline* guideline = connection->getGuideline();
        if (!guideline)
            continue;
        if (guideline->isVertical())
            record.values[RDGuidelinePositions::horizontalEntry(connection->getHorizontalAttachment())] =
                guideline->getPosition();
        else if (guideline->isHorizontal())
            record.values[RDGuidelinePositions::verticalEntry(connection->getVerticalAttachment())] =
                guideline->getPosition();
    }
}

// Reconnects by position alone: the recorded entry only selects the guideline, and
// attachToGuideline() works out the side again from the present bounds. The object must therefore
// already be in its final place. The answer is 0 without a definition or section and 1 otherwise,
// even when nothing was connected.
int32_t RDReportObject::attachToGuidelinesAt(const RDGuidelinePositions& record)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return 0;
    // Looks through the four entries of one axis, beginning at `first`. NotSet is excluded
    // explicitly so that an unused entry cannot match a guideline that happens to have that value
    // as its position.
    auto meets = [&record](int32_t position, int first) {
        for (int i = first; i < first + 4; ++i) {
            if (record.values[i] != RDGuidelinePositions::NotSet && record.values[i] == position)
                return true;
        }
        return false;
    };
    if (RDHorizontalRulerDefinition* ruler = definition->getHorizontalRuler()) {
        for (int32_t i = 0; i < ruler->getGuidelineCount(); ++i) {
            RDGuideline* guideline = ruler->getGuidelineAt(i);
            if (meets(guideline->getPosition(), RDGuidelinePositions::Left) && !findGuidelineConnection(guideline))
                attachToGuideline(guideline);
        }
    }
    RDSection* section = getSection();
    if (!section)
        return 0;
    // The horizontal ruler belongs to the whole report, but each section has its own vertical
    // ruler, so only the guidelines of the object's section are considered.
    RDVerticalRulerDefinition* ruler = section->getVerticalRuler();
    if (!ruler)
        return 1;
    for (int32_t i = 0; i < ruler->getGuidelineCount(); ++i) {
        RDGuideline* guideline = ruler->getGuidelineAt(i);
        if (meets(guideline->getPosition(), RDGuidelinePositions::Top) && !findGuidelineConnection(guideline))
            attachToGuideline(guideline);
    }
    return 1;
}

void RDReportObject::detachFromGuidelines(const RDGuidelinePositions& record)
{
    for (int32_t i = m_connections.getSize() - 1; i >= 0; --i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        RDGuideline* guideline = connection->getGuideline();
        if (!guideline || (!guideline->isVertical() && !guideline->isHorizontal()))
            continue;
        int first = guideline->isVertical() ? RDGuidelinePositions::Left : RDGuidelinePositions::Top;
        for (int entry = first; entry < first + 4; ++entry) {
            if (record.values[entry] != RDGuidelinePositions::NotSet
                && record.values[entry] == guideline->getPosition()) {
                delete connection;
                // The connection is gone now; going on could delete it a second time if another
                // entry held the same position.
                break;
            }
        }
    }
}

// The identity is the section's index in the report followed by the object's index in that
// section, so it holds only while neither order changes. On failure `identity` keeps its former
// value, because it is reset only after both indexes are found.
bool RDReportObject::locate(RDObjectIdentity& identity) const
{
    RDSection* section = getSection();
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition)
        return false;
    int32_t sectionIndex = definition->getSectionIndex(section);
    int32_t objectIndex = section->getReportObjectIndex(this);
    if (sectionIndex < 0 || objectIndex < 0)
        return false;
    identity = RDObjectIdentity();
    identity.words[0] = static_cast<uint16_t>(sectionIndex);
    identity.words[1] = static_cast<uint16_t>(objectIndex);
    return true;
}
