/*
 * Hands out the installed database-layer services or, while there are none, a default object that
 * reports each request as not supported, so that callers need no null test.
 */
#include "report/olap/RDOlapConnectionServices.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

class Unsupported final : public RDOlapConnectionServices {
public:
    uint32_t decipherVersion10(const CString&, CString&) override { return ReportError(Status::NotSupported); }
    uint32_t createViewpoint(IUnknown*, IUnknown*) override { return ReportError(Status::NotSupported); }
    uint32_t resolveReportFile(const CString&, const CString&, CString&) override
    {
        return ReportError(Status::NotSupported);
    }
    uint32_t prepareSapConnection(IUnknown*) override { return ReportError(Status::NotSupported); }
};

Unsupported unsupported;
// Not owned and not deleted here. A reference taken from current before an install still points to
// the earlier services.
RDOlapConnectionServices* installed = nullptr;

} // namespace

RDOlapConnectionServices& RDOlapConnectionServices::current()
{
    return installed ? *installed : unsupported;
}

void RDOlapConnectionServices::install(RDOlapConnectionServices* services) { installed = services; }
