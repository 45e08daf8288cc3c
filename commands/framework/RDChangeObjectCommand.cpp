/*
 * Holds a location and a bookmark copy between operations and looks the object up afresh each
 * time. The lookup can find nothing, so each caller has to check the result, as
 * restoreReportPartBookmark does.
 */
#include "commands/framework/RDChangeObjectCommand.h"

#include "report/objects/RDReportPartBookmark.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeObjectCommand, RDReportCommand)

RDChangeObjectCommand::RDChangeObjectCommand(RDReportDocument* document, int32_t nameId, RDReportObject* target)
    : RDReportCommand(document, nameId)
{
    (void)getObjectLocation(target, m_targetLocation);
    // The copy is owned here and freed in the destructor. A failed allocation leaves null, the
    // same as an object without a bookmark.
    if (const RDReportPartBookmark* bookmark = target ? target->getReportPartBookmark() : nullptr)
        m_savedBookmark = new (std::nothrow) RDReportPartBookmark(*bookmark);
}

RDChangeObjectCommand::~RDChangeObjectCommand()
{
    delete m_savedBookmark;
}

RDReportObject* RDChangeObjectCommand::getTargetObject() const
{
    return getObjectAtLocation(m_targetLocation);
}

int32_t RDChangeObjectCommand::retarget(RDReportObject* object)
{
    // Reset first, so no part of the old place remains if the object cannot be located.
    m_targetLocation = RDObjectIdentity();
    return getObjectLocation(object, m_targetLocation);
}

void RDChangeObjectCommand::restoreReportPartBookmark(const RDReportPartBookmark* bookmark)
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return;
    if (!bookmark) {
        // Drill-down and report-object links keep their bookmark even when none was saved.
        const uint32_t kind = object->getEffectiveHyperlinkKind();
        if (kind != RDHyperlinkDrilldown && kind != RDHyperlinkReportObject)
            object->setReportPartBookmark(nullptr);
        return;
    }
    if (bookmark == object->getReportPartBookmark())
        return;
    // The copy belongs to the object there now, which may have replaced the
    // one the bookmark was taken from.
    if (auto* copy = new (std::nothrow) RDReportPartBookmark(*bookmark, object))
        object->setReportPartBookmark(copy);
}
