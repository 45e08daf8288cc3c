// What a subreport object tells page formatting, the data-reading decision
// and the automation model: its formatted object, whether its data can be
// left unread, and its coclass.
#include "report/objects/RDSubreportObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

bool RDSubreportObject::getClassId(CLSID& classId) const
{
    classId = CLSID{0x2177EC55, 0xB44A, 0x484B, {0xB5, 0xE2, 0x6A, 0x24, 0x4F, 0x0F, 0x37, 0x1F}};
    return true;
}

bool RDSubreportObject::isHiddenForData(const PFFormattingContext* context) const
{
    const RDSection* section = getSection();
    const RDReportObjectFormatInterface* format = getDesignObjectFormat();
    if (!section || !format)
        return false;
    // A fixed suppression of the section or the object is enough to hide it. With conditional
    // suppression that test settles nothing, and the on-demand and link tests below decide.
    if ((!section->isShown() || !format->isObjectVisible()) && !isConditionallySuppressed())
        return true;
    // One return serves two cases: an on-demand subreport gives true, a missing context gives
    // false. Past this point the context is not null.
    if (m_onDemand || !context)
        return m_onDemand != 0;
    return context->answersSubreportTest() && hasRecordLevelLink();
}

uint32_t RDSubreportObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    PFFormattedSubreportObject* made = context.makeFormattedSubreportObject(*this);
    // Assigned before the check, so on failure the caller's pointer is null and not left over from
    // earlier.
    out = made;
    if (!made)
        return ReportError(Status::MemoryFull);
    if (context.asksForRecordLevelLinks() && hasRecordLevelLink())
        made->clearFirstFlag();
    return Status::Ok;
}
