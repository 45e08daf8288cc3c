#include "data/saved/SRSavedRecords.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(SRSavedRecords, CSObject)

bool SRSavedRecords::storesUnconverted(uint32_t) const
{
    return true;
}

uint32_t SRSavedRecords::convertRecord(uint8_t*, uint32_t, uint32_t)
{
    return Status::Ok;
}

uint32_t SRSavedRecords::queueBatchForCompression(uint32_t, uint32_t)
{
    return Status::Ok;
}

uint32_t SRSavedRecords::placeMemoBatchData(SRMemos&, uint32_t)
{
    return ReportError(Status::NotSupported);
}
