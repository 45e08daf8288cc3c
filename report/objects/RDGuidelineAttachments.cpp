/*
 * Remembers an object's guideline connections by ruler index and position instead of by pointer,
 * and builds them anew later. record has to run while the object is still in its section, since
 * the rulers are reached through it, and reattach once it is back there. Both go through rulerOf,
 * so an index is looked up on the same kind of ruler that it came from.
 */
#include "report/objects/RDGuidelineAttachments.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

// Vertical guidelines stand on the report's ruler, horizontal ones on their section's.
RDRulerDefinition* rulerOf(const RDReportObject& object, bool vertical)
{
    RDSection* section = object.getSection();
    RDReportDefinition* definition = object.getReportDefinition();
    if (!section || !definition)
        return nullptr;
    // The names cross over: a vertical guideline marks a horizontal position and so belongs to the
    // horizontal ruler.
    if (vertical)
        return definition->getHorizontalRuler();
    return section->getVerticalRuler();
}

// A connection that is not in the list gets the place after the last one: 3 for a list of three.
int32_t placeIn(const RDGuidelineConnectionOwnerList& connections, const RDGuidelineConnection* connection)
{
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        if (connections.connection(index) == connection)
            return index;
    }
    return connections.getSize();
}

} // namespace

void RDGuidelineAttachments::record(const RDReportObject& object)
{
    m_attachments.clear();
    const RDGuidelineConnectionList& connections = object.getConnections();
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        const RDGuidelineConnection* connection = connections.connection(index);
        const RDGuideline* guideline = connection ? connection->getGuideline() : nullptr;
        if (!guideline || (!guideline->isVertical() && !guideline->isHorizontal()))
            continue;
        Attachment attachment;
        attachment.vertical = guideline->isVertical() != 0;
        const RDRulerDefinition* ruler = rulerOf(object, attachment.vertical);
        // Having no ruler is turned into -1, so the check below drops that case together with any
        // other negative index.
        attachment.guideline = ruler ? ruler->getGuidelineIndex(guideline) : -1;
        if (attachment.guideline < 0)
            continue;
        attachment.position = guideline->getPosition();
        attachment.place = placeIn(guideline->getConnections(), connection);
        attachment.horizontal = connection->getHorizontalAttachment();
        attachment.verticalSide = connection->getVerticalAttachment();
        attachment.first = connection->getFirstValue();
        attachment.second = connection->getSecondValue();
        m_attachments.push_back(attachment);
    }
}

uint32_t RDGuidelineAttachments::reattach(RDReportObject& object) const
{
    for (const Attachment& attachment : m_attachments) {
        const RDRulerDefinition* ruler = rulerOf(object, attachment.vertical);
        // The ruler may have fewer guidelines now than when the index was recorded, so the range
        // is checked before the lookup. An object already connected to the guideline is passed
        // over below, which keeps a repeated call from connecting it twice.
        RDGuideline* guideline = ruler && attachment.guideline < ruler->getGuidelineCount()
            ? ruler->getGuidelineAt(attachment.guideline)
            : nullptr;
        // A guideline moved or gone meanwhile no longer meets the object's side.
        if (!guideline || guideline->getPosition() != attachment.position || object.findGuidelineConnection(guideline))
            continue;
        auto* connection = new (std::nothrow) RDGuidelineConnection(&object, attachment.horizontal,
            attachment.verticalSide, guideline, attachment.first, attachment.second);
        // Connections made in earlier rounds stay when a later one fails.
        if (!connection)
            return ReportError(Status::MemoryFull);
        // Puts the new connection at its recorded place, so that the list keeps its earlier order.
        guideline->moveConnection(connection, attachment.place);
    }
    return 0;
}
