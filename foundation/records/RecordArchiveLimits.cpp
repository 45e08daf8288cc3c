#include "foundation/records/RecordArchiveLimits.h"

namespace {
// Set by a host or a test before it reads; read by every archive after.
RecordArchiveLimits limitsInForce;
} // namespace

const RecordArchiveLimits& GetRecordArchiveLimits()
{
    return limitsInForce;
}

RecordArchiveLimits SetRecordArchiveLimits(const RecordArchiveLimits& limits)
{
    const RecordArchiveLimits previous = limitsInForce;
    limitsInForce = limits;
    return previous;
}
