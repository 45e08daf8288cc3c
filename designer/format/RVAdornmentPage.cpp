#include "designer/format/RVAdornmentPage.h"

#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RVAdornmentPage, VObjectFormatPage)

uint32_t RVAdornmentPage::applyToObject(RDReportDocument*, RDReportObject*)
{
    return Status::Ok;
}
