// The formatted objects an OLAP grid and its section heading make for a
// page, through the formatting context that formats the page.
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/PFFormattingInterfaces.h"

uint32_t RDOlapGridObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    out = context.makeFormattedGridObject(*this);
    return 0;
}

uint32_t RDOlapGridSectionHeadingObject::createFormattedObject(PFFormattedReportObject*& out,
    PFFormattingContext& context)
{
    out = context.makeFormattedOlapSectionHeading(*this);
    return out ? 0 : ReportError(Status::MemoryFull);
}
