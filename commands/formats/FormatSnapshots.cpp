/*
 * Narrows two formats to the storable base class and hands them to the helper for capture.
 */
#include "commands/formats/FormatSnapshots.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

uint32_t captureFormatCopies(VFormatOptionsCmdHelper& helper, RDUseCountedFormat* before, RDUseCountedFormat* after)
{
    auto* storedBefore = dynamic_cast<RDFormatOptionsBase*>(before);
    auto* storedAfter = dynamic_cast<RDFormatOptionsBase*>(after);
    // A copy that failed for lack of memory arrives as null and is reported as NotSupported too.
    if (!storedBefore || !storedAfter)
        return ReportError(Status::NotSupported);
    return helper.captureFormats(*storedBefore, *storedAfter);
}
