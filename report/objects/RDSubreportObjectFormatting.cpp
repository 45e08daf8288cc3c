// What a subreport object tells page formatting and the data-reading
// decision: its formatted object, and whether its data can be left unread.
#include "report/objects/RDSubreportObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

bool RDSubreportObject::isHiddenForData(const PFFormattingContext* context) const
{
    const RDSection* section = getSection();
    const RDReportObjectFormatInterface* format = getDesignObjectFormat();
    if (!section || !format)
        return false;
    if ((!section->isShown() || !format->isObjectVisible()) && !isConditionallySuppressed())
        return true;
    if (m_onDemand || !context)
        return m_onDemand != 0;
    return context->answersSubreportTest() && hasRecordLevelLink();
}

uint32_t RDSubreportObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    PFFormattedSubreportObject* made = context.makeFormattedSubreportObject(*this);
    out = made;
    if (!made)
        return ReportError(Status::MemoryFull);
    if (context.asksForRecordLevelLinks() && hasRecordLevelLink())
        made->clearFirstFlag();
    return Status::Ok;
}
