#include "database/engine/QEFailures.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/IQEErrorCollection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComException.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"

#include <new>

namespace {

// A run of results [first, last] and the status each gives; a stepping run
// gives first status + (result - first).
struct ResultRange {
    uint32_t first;
    uint32_t last;
    uint32_t status;
    bool stepping;
};

// Failures between and after the runs (0x8004900A to 0x8004900F,
// 0x80049107 to 0x800491FF, 0x80049211 and above ...) are unknown: 31809.
constexpr ResultRange ResultTable[] = {
    {static_cast<uint32_t>(E_NOTIMPL), static_cast<uint32_t>(E_NOTIMPL), Status::NotImplemented, false},
    {static_cast<uint32_t>(E_OUTOFMEMORY), static_cast<uint32_t>(E_OUTOFMEMORY), Status::MemoryFull, false},
    {static_cast<uint32_t>(E_ACCESSDENIED), static_cast<uint32_t>(E_ACCESSDENIED), Status::DataObjectUnavailable, false},
    {static_cast<uint32_t>(E_INVALIDARG), static_cast<uint32_t>(E_INVALIDARG), Status::InvalidArgument, false},
    {static_cast<uint32_t>(REGDB_E_CLASSNOTREG), static_cast<uint32_t>(REGDB_E_CLASSNOTREG),
        Status::FailedToLoadDatabaseInformation, false},
    {static_cast<uint32_t>(DISP_E_BADINDEX), static_cast<uint32_t>(DISP_E_BADINDEX),
        Status::QueryEnginePropertyNotFound, false},
    {0x80049000u, 0x80049000u, Status::LogonFailed, false},
    {0x80049001u, 0x80049001u, Status::FailedToOpenConnection, false},
    {0x80049002u, 0x80049002u, Status::FailedToOpenRowset, false},
    {0x80049003u, 0x80049004u, Status::QueryEngineError, false},
    {0x80049005u, 0x80049005u, Status::FailedToLoadDatabaseInformation, false},
    {0x80049006u, 0x80049009u, Status::QueryEngineError, false},
    {0x80049010u, 0x80049023u, Status::QueryEngineError, false},
    {0x80049024u, 0x80049024u, Status::FailedToOpenRowset, false},
    {0x80049025u, 0x80049025u, Status::QueriesUndetermined, false},
    // The engine's own refusal of a file outside the data folders
    // (QE_E_FILE_NOT_ALLOWED), so that the user is told which rule held.
    {0x80049026u, 0x80049026u, Status::FileOutsideDataFolders, false},
    {0x80049100u, 0x80049100u, Status::DataObjectUnavailable, false},
    {0x80049101u, 0x80049106u, Status::QueryEngineError, false},
    {0x80049200u, 0x80049203u, Status::QueryEngineError, false},
    {0x80049204u, 0x80049206u, Status::DataObjectUnavailable, false},
    {0x80049207u, 0x80049208u, Status::QueryEngineError, false},
    {0x80049209u, 0x80049209u, Status::LensViewDisconnected, false},
    {0x80049210u, 0x80049210u, Status::QueryEngineError, false},
    {0x80049300u, 0x80049300u, Status::LensViewSdkError, false},
    {0x80049301u, 0x80049309u, Status::LensViewObjectNotLoaded, true},
    {0x800D3010u, 0x800D3011u, Status::LensViewFilterError, true},
    {0x800D3012u, 0x800D3012u, Status::DataConnectionRightNotGranted, false},
    {0x800D3013u, 0x800D3015u, Status::LensViewNoViewRight, true},
    {0x800D4000u, 0x800D4004u, Status::SingleSignOnError, true},
};

// The text of a BSTR the engine handed out, cut to the bound (never inside
// a surrogate pair), and the BSTR freed. Empty when the call failed.
class EngineText {
public:
    EngineText() = default;
    EngineText(const EngineText&) = delete;
    EngineText& operator=(const EngineText&) = delete;
    ~EngineText() { SysFreeString(m_text); }

    BSTR* out()
    {
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    CString take(HRESULT result)
    {
        if (FAILED(result) || !m_text)
            return CString();
        UINT length = SysStringLen(m_text);
        if (length > MaxEngineErrorTextLength) {
            length = MaxEngineErrorTextLength;
            if (m_text[length - 1] >= 0xD800 && m_text[length - 1] <= 0xDBFF)
                --length;
        }
        return CString(m_text, static_cast<int>(length));
    }

private:
    BSTR m_text = nullptr;
};

// A collected error without a text has nothing that the engine-error
// message could show, and an unknown one with a text has: the code follows
// the text. The code of the whole failure follows its records.
void adjustForText(uint32_t& itemCode, uint32_t& code, bool hasText)
{
    if (itemCode == Status::UnknownQueryEngineError && hasText) {
        itemCode = Status::QueryEngineError;
        if (code == Status::UnknownQueryEngineError)
            code = Status::QueryEngineError;
    } else if (itemCode == Status::QueryEngineError && !hasText) {
        itemCode = Status::UnknownQueryEngineError;
        if (code == Status::QueryEngineError)
            code = Status::UnknownQueryEngineError;
    }
}

// Reports the records of the engine's error collection, in its order, each
// with the previous one as its cause. False when none was reported: a
// record whose result cannot be read or is no failure is left out, and a
// record that cannot be had ends the walk.
bool reportCollectedErrors(IQEErrorCollection& collection, uint32_t& code)
{
    LONG count = 0;
    if (FAILED(collection.getCount(&count)) || count <= 0)
        return false;
    if (count > MaxEngineErrorRecords)
        count = MaxEngineErrorRecords;
    uint32_t cause = 0;
    bool reported = false;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IQEErrorRecord> record;
        if (FAILED(collection.getItem(index, record.out())) || !record)
            break;
        uint32_t itemCode = 0;
        LONG itemResult = 0;
        if (SUCCEEDED(record->getResult(&itemResult)))
            itemCode = StatusFromHResult(static_cast<HRESULT>(itemResult));
        EngineText description;
        const CString text = description.take(record->getDescription(description.out()));
        adjustForText(itemCode, code, !text.IsEmpty());
        if (itemCode == 0)
            continue;
        (void)ReportError(itemCode, cause, text);
        cause = itemCode;
        reported = true;
    }
    return reported;
}

uint32_t reportEngineFailure(HRESULT result)
{
    uint32_t code = StatusFromHResult(result);
    try {
        ComPtr<IErrorInfo> info;
        if (GetErrorInfo(0, info.out()) != S_OK || !info) {
            // No engine text: the engine-error message would show nothing.
            if (code == Status::QueryEngineError)
                code = Status::UnknownQueryEngineError;
            return ReportError(code);
        }
        if (auto collection = ComPtr<IQEErrorCollection>::query(info.get(), IID_IQEErrorCollection))
            if (reportCollectedErrors(*collection, code))
                return code;
        EngineText description;
        const CString described = description.take(info->GetDescription(description.out()));
        if (described.IsEmpty())
            return ReportError(code);
        EngineText source;
        const CString from = source.take(info->GetSource(source.out()));
        return ReportError(code, 0, from.IsEmpty() ? described : from + u": " + described);
    } catch (const std::bad_alloc&) {
        // The failure stands without the engine's words.
        return ReportError(code);
    }
}

} // namespace

uint32_t StatusFromHResult(HRESULT result)
{
    if (SUCCEEDED(result))
        return Status::Ok;
    const auto value = static_cast<uint32_t>(result);
    for (const ResultRange& range : ResultTable)
        if (value >= range.first && value <= range.last)
            return range.stepping ? range.status + (value - range.first) : range.status;
    return Status::UnknownQueryEngineError;
}

uint32_t GetErrorInfoText(HRESULT result)
{
    if (SUCCEEDED(result))
        return Status::Ok;
    return reportEngineFailure(result);
}

uint32_t ReportComException(const ComException& exception)
{
    // An exception is a failure whatever it carries.
    const HRESULT result = exception.error();
    return GetErrorInfoText(FAILED(result) ? result : E_UNEXPECTED);
}
