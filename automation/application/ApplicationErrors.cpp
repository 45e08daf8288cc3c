#include "automation/application/ApplicationErrors.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

namespace {

// The codes a load keeps: the file errors, and the three that already tell
// of a damaged record.
constexpr uint32_t lastFileError = 14543;
constexpr uint32_t firstRecordError = 14561;

} // namespace

HRESULT SetApplicationErrorFromStatus(REFIID iid, uint32_t status)
{
    if (status == Status::MemoryFull)
        return E_OUTOFMEMORY;
    if (status == Status::NotImplemented)
        return E_NOTIMPL;
    const CSErrorInfoRef chain = MakeErrorInfo(status);
    CString text;
    GetRootCauseMessage(chain, text);
    return SetComErrorInfo(iid, GetRootCauseCode(chain), text);
}

uint32_t ApplyLoadFailureRule(uint32_t status)
{
    const uint32_t innermost = GetRootCauseCode(MakeErrorInfo(status));
    const bool kept =
        innermost <= lastFileError || (innermost >= firstRecordError && innermost <= Status::InvalidTlvRecord);
    if (kept)
        return status;
    return ReportError(Status::InvalidTlvRecord);
}
