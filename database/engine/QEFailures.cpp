#include "database/engine/QEFailures.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// A run of results [first, last] and the status each gives; a status run
// ("stepping") gives first status + (result - first).
struct ResultRange {
    uint32_t first;
    uint32_t last;
    uint32_t status;
    bool stepping;
};

constexpr ResultRange ResultTable[] = {
    {0x80004001u, 0x80004001u, Status::NotImplemented, false},
    {0x8007000Eu, 0x8007000Eu, Status::MemoryFull, false},
    {0x80070005u, 0x80070005u, Status::DataObjectUnavailable, false},
    {0x80070057u, 0x80070057u, Status::InvalidArgument, false},
    {0x80040154u, 0x80040154u, Status::FailedToLoadDatabaseInformation, false},
    {0x8002000Bu, 0x8002000Bu, Status::QueryEnginePropertyNotFound, false},
    {0x80049000u, 0x80049000u, Status::LogonFailed, false},
    {0x80049001u, 0x80049001u, Status::FailedToOpenConnection, false},
    {0x80049002u, 0x80049002u, Status::FailedToOpenRowset, false},
    {0x80049003u, 0x80049004u, Status::QueryEngineError, false},
    {0x80049005u, 0x80049005u, Status::FailedToLoadDatabaseInformation, false},
    {0x80049006u, 0x80049009u, Status::QueryEngineError, false},
    {0x80049010u, 0x80049023u, Status::QueryEngineError, false},
    {0x80049024u, 0x80049024u, Status::FailedToOpenRowset, false},
    {0x80049025u, 0x80049025u, 31854, false},
    {0x80049026u, 0x80049026u, Status::FileOutsideDataFolders, false},
    {0x80049100u, 0x80049100u, Status::DataObjectUnavailable, false},
    {0x80049101u, 0x80049106u, Status::QueryEngineError, false},
    {0x80049200u, 0x80049203u, Status::QueryEngineError, false},
    {0x80049204u, 0x80049206u, Status::DataObjectUnavailable, false},
    {0x80049207u, 0x80049208u, Status::QueryEngineError, false},
    {0x80049209u, 0x80049209u, 31857, false},
    {0x80049210u, 0x80049210u, Status::QueryEngineError, false},
    {0x80049300u, 0x80049300u, 31838, false},
    {0x80049301u, 0x80049309u, 31842, true},
    {0x800D3010u, 0x800D3011u, 31851, true},
    {0x800D3012u, 0x800D3012u, 31855, false},
    {0x800D3013u, 0x800D3015u, 31858, true},
    {0x800D4000u, 0x800D4004u, 31862, true},
};

} // namespace

uint32_t QEResultToStatus(HRESULT result)
{
    if (SUCCEEDED(result))
        return Status::Ok;
    const auto value = static_cast<uint32_t>(result);
    for (const ResultRange& range : ResultTable)
        if (value >= range.first && value <= range.last)
            return range.stepping ? range.status + (value - range.first) : range.status;
    return Status::UnknownQueryEngineError;
}

uint32_t ReportQEFailure(HRESULT result)
{
    if (SUCCEEDED(result))
        return Status::Ok;
    return ReportComError(QEResultToStatus(result));
}
