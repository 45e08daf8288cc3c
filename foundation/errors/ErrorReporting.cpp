/*
 * Carries failures between status codes, chained error records and framework exceptions. The
 * current chain lives in a slot that the host installs; without one nothing is remembered between
 * calls. MakeErrorInfo and ReportError put records on top of that chain, ThrowErrorRecord turns a
 * chain into an exception, and ErrorRecordFromException goes the other way. Records built at load
 * stand in when a new one cannot be allocated. The slot, the allocator and the observer are atomic
 * pointers, so they can be exchanged while other threads report errors.
 */
#include "foundation/errors/ErrorReporting.h"

#include "foundation/strings/CSString.h"
#include "foundation/errors/ErrorReportingHooks.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/user/MessageBox.h"

#include <atomic>
#include <iterator>
#include <new>

namespace {

constexpr UINT DetailsStringId = 4445;

// The records that must exist without allocation: reported when memory or
// resources run out, or for the framework exceptions that carry no detail.
constexpr uint32_t StaticCodes[] = {
    Status::NotImplemented, Status::MemoryFull, Status::NoSystemResources,
    Status::NotSupported, Status::UserCancelled, Status::ArchiveBadSchema,
};
constexpr size_t StaticCount = std::size(StaticCodes);

// Failures that are part of normal reading and would flood the log.
constexpr uint32_t RoutineCodes[] = {
    Status::EndOfFile, Status::NoMoreFiles, Status::InvalidTlvRecord,
    Status::TslvRecordNotFound, Status::Not4xReport,
};

// Both arrays run parallel to StaticCodes, so an index found there serves all three.
struct StaticRecords {
    StaticRecords()
    {
        for (size_t index = 0; index < StaticCount; ++index) {
            records[index] = new CSStaticErrorInfo(StaticCodes[index]);
            references[index] = records[index];
        }
    }

    CSStaticErrorInfo* records[StaticCount] = {};
    CSErrorInfoRef references[StaticCount];
};

// Never destroyed: a thread's current error may still hold a static record
// while the process's static objects are torn down.
StaticRecords& staticRecords()
{
    static StaticRecords* records = new StaticRecords;
    return *records;
}

// Builds the records during static initialisation, so that the first out-of-memory report does not
// have to allocate them. An earlier caller in another initialiser still works, because
// staticRecords() builds them on first use.
struct BuildStaticRecordsAtLoad {
    BuildStaticRecordsAtLoad() { staticRecords(); }
} const buildStaticRecordsAtLoad;

// Turns a failed allocation into null, which CreateErrorRecord answers with a record that already
// exists.
CSErrorInfo* allocateRecord(uint32_t code, CSErrorInfo* cause, const CString& text)
{
    try {
        return new CSErrorInfo(code, cause, text);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::atomic<ErrorRecordAllocator> recordAllocator{&allocateRecord};

bool isRoutineCode(uint32_t code)
{
    for (uint32_t routine : RoutineCodes) {
        if (code == routine)
            return true;
    }
    return false;
}

std::atomic<CurrentErrorSlot> currentErrorSlot{nullptr};
std::atomic<ErrorRecordObserver> recordObserver{nullptr};

void logNewRecord(uint32_t code, const CString& text)
{
    // Loaded once, so that removing the observer on another thread between the test and the call
    // cannot lead to a call through null.
    ErrorRecordObserver observer = recordObserver.load();
    if (observer && !isRoutineCode(code))
        observer(code, text);
}

CSErrorInfoRef* currentErrorOfThread()
{
    CurrentErrorSlot slot = currentErrorSlot.load();
    return slot ? slot() : nullptr;
}

CString applicationName()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszAppName : CString();
}

// The source of the automation's error objects: the component's own name.
constexpr UINT componentNameString = 21207;

CString errorSourceName()
{
    CSString name;
    if (name.loadStringSafe(componentNameString))
        return name;
    return applicationName();
}

// Returns null for an empty chain; otherwise the record without a cause.
const CSErrorInfo* rootOf(const CSErrorInfoRef& chain)
{
    const CSErrorInfo* record = chain.get();
    while (record && record->getCause())
        record = record->getCause();
    return record;
}

bool inRange(uint32_t code, uint32_t first, uint32_t last)
{
    return code >= first && code <= last;
}

} // namespace

// Searches only the codes built at load and returns null for any other. The pointer is not counted
// for the caller.
CSErrorInfo* StaticErrorRecord(uint32_t code)
{
    StaticRecords& statics = staticRecords();
    for (size_t index = 0; index < StaticCount; ++index) {
        if (StaticCodes[index] == code)
            return statics.records[index];
    }
    return nullptr;
}

ErrorRecordAllocator SetErrorRecordAllocator(ErrorRecordAllocator allocator)
{
    // Null puts the default back, so the stored pointer is never null and CreateErrorRecord can
    // call it untested.
    return recordAllocator.exchange(allocator ? allocator : &allocateRecord);
}

void InstallCurrentErrorSlot(CurrentErrorSlot slot)
{
    currentErrorSlot.store(slot);
}

void InstallErrorRecordObserver(ErrorRecordObserver observer)
{
    recordObserver.store(observer);
}

CSErrorInfoRef GetCurrentError()
{
    CSErrorInfoRef* current = currentErrorOfThread();
    // The copy holds its own reference, so the caller's chain survives a later change of the
    // current error.
    return current ? *current : CSErrorInfoRef();
}

uint32_t SetCurrentError(const CSErrorInfoRef& chain)
{
    CSErrorInfoRef* current = currentErrorOfThread();
    // Without a slot the chain is not kept, and the caller gets NotSupported instead of the
    // chain's code.
    if (!current)
        return Status::NotSupported;
    *current = chain;
    return chain.getCode();
}

uint32_t ClearCurrentError()
{
    (void)SetCurrentError(CSErrorInfoRef());
    return Status::Ok;
}

// Returns a bare pointer that the caller must put into a CSErrorInfoRef. A record from the default
// allocator starts with a count of zero, so nothing frees it until a reference has held it.
CSErrorInfo* CreateErrorRecord(uint32_t code, const CSErrorInfoRef& cause, const CString& text)
{
    // Done before the allocation, so the failure reaches the observer even when there is no memory
    // for its record.
    logNewRecord(code, text);
    if (code == Status::Ok)
        return nullptr;
    if (CSErrorInfo* record = recordAllocator.load()(code, cause.get(), text))
        return record;
    // When no record can be made, the existing chain is returned, so its head has the cause's code
    // and not the new one. Only without a cause does the MemoryFull record take its place.
    return cause ? cause.get() : StaticErrorRecord(Status::MemoryFull);
}

CSErrorInfoRef MakeErrorInfo(uint32_t code)
{
    CSErrorInfoRef chain = GetCurrentError();
    if (code == Status::Ok) {
        (void)ClearCurrentError();
        return CSErrorInfoRef();
    }
    // A head that already has the code is reused, so passing a failure up through several callers
    // does not lengthen the chain. With 5 current, a call with 7 gives the chain 7, 5; a second
    // call with 7 returns it as it stands.
    if (chain.getCode() != code) {
        chain = CreateErrorRecord(code, chain, CString());
        (void)SetCurrentError(chain);
    }
    return chain;
}

uint32_t ReportError(uint32_t code, uint32_t causeCode, const CString& text)
{
    // A causeCode of Ok clears the current error and leaves the cause empty, so the new record
    // starts a chain of its own. A causeCode equal to the current head keeps the whole existing
    // chain beneath the new record.
    CSErrorInfoRef cause = MakeErrorInfo(causeCode);
    CSErrorInfoRef record(CreateErrorRecord(code, cause, text));
    (void)SetCurrentError(record);
    return code;
}

uint32_t ReportComError(uint32_t code, uint32_t causeCode, const CString& text)
{
    CString description;
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands over the thread's error object and clears it, so the description can be
    // fetched only once. It returns S_FALSE when there is none, hence the test for S_OK itself.
    if (GetErrorInfo(0, info.out()) == S_OK && info) {
        BSTR described = nullptr;
        if (SUCCEEDED(info->GetDescription(&described)) && described)
            description = CString(described, static_cast<int>(SysStringLen(described)));
        // Accepts null, so it needs no test when no description was given.
        SysFreeString(described);
    }
    // A text of "Save" and a description of "Disk full" become "Save :Disk full".
    CString detail = text.IsEmpty() ? description : text + u" :" + description;
    return ReportError(code, causeCode, detail);
}

uint32_t ShowError(uint32_t code, HWND owner)
{
    // Adds the code to the current chain unless it is the head already, so the boxes run from the
    // latest failure to the root cause. With Ok the chain is empty and no box appears.
    CSErrorInfoRef chain = MakeErrorInfo(code);
    CString caption = applicationName();
    // Without an owner there is no window to own the box: it is task-modal.
    UINT style = MB_OK | MB_ICONEXCLAMATION | (owner ? 0 : MB_TASKMODAL);
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause()) {
        // Handled before getMessage(), which builds strings and so needs memory itself.
        if (record->getCode() == Status::MemoryFull) {
            ShowOutOfMemoryMessage();
            continue;
        }
        CString message = record->getMessage();
        if (!message.IsEmpty())
            MessageBoxW(owner, message, caption, style);
    }
    // Once shown, the chain is dropped so that it does not become the cause of a later failure.
    // The result is Ok, not the code shown.
    return ClearCurrentError();
}

void ThrowCurrentError()
{
    ThrowErrorRecord(GetCurrentError());
}

void ThrowErrorCode(uint32_t code)
{
    ThrowErrorRecord(MakeErrorInfo(code));
}

// The order of the tests decides the exception. The first three search the whole chain, so an OLE
// error caused by MemoryFull is thrown as a memory exception; the later ones look at the head
// alone. An empty chain returns normally, so ThrowCurrentError and ThrowErrorCode(Status::Ok) can
// return to their caller as well.
void ThrowErrorRecord(const CSErrorInfoRef& chain)
{
    const CSErrorInfo* head = chain.get();
    if (!head)
        return;
    if (head->hasCode(Status::MemoryFull))
        AfxThrowMemoryException();
    if (head->hasCode(Status::NoSystemResources))
        AfxThrowResourceException();
    if (head->hasCode(Status::NotImplemented))
        AfxThrowNotSupportedException();
    uint32_t code = head->getCode();
    // Archive and file codes are a base plus the framework's cause number. Subtracting the base
    // recovers the cause, and ErrorRecordFromException adds it again.
    if (inRange(code, Status::ArchiveExceptionBase, Status::ArchiveLastCause))
        AfxThrowArchiveException(static_cast<int>(code - Status::ArchiveExceptionBase));
    if (code == Status::OleError) {
        // A record made from the bare code carries no status of its own.
        const auto* ole = head->IsKindOf(RUNTIME_CLASS(CSOleErrorInfo)) ? static_cast<const CSOleErrorInfo*>(head) : nullptr;
        AfxThrowOleException(ole ? ole->getOleStatus() : E_FAIL);
    }
    if (inRange(code, Status::FileExceptionBase, Status::InvalidTlvRecord))
        AfxThrowFileException(static_cast<int>(code - Status::FileExceptionBase), -1);
    // The framework exceptions above carry just a cause or a status; this one keeps the whole
    // chain.
    throw CSReturnException(chain);
}

// Mirrors ThrowErrorRecord class by class. The memory, resource and not-supported cases use
// records built at load, so they allocate nothing. A null exception or an unlisted class gives an
// empty chain.
CSErrorInfoRef ErrorRecordFromException(const CException* exception)
{
    if (!exception)
        return CSErrorInfoRef();
    if (exception->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return CSErrorInfoRef(StaticErrorRecord(Status::MemoryFull));
    if (exception->IsKindOf(RUNTIME_CLASS(CResourceException)))
        return CSErrorInfoRef(StaticErrorRecord(Status::NoSystemResources));
    if (exception->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return CSErrorInfoRef(StaticErrorRecord(Status::NotImplemented));
    if (exception->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        (void)ClearCurrentError();
        uint32_t cause = static_cast<uint32_t>(static_cast<const CArchiveException*>(exception)->m_cause);
        return CSErrorInfoRef(CreateErrorRecord(Status::ArchiveExceptionBase + cause, CSErrorInfoRef(), CString()));
    }
    if (exception->IsKindOf(RUNTIME_CLASS(CFileException))) {
        (void)ClearCurrentError();
        uint32_t cause = static_cast<uint32_t>(static_cast<const CFileException*>(exception)->m_cause);
        return CSErrorInfoRef(CreateErrorRecord(Status::FileExceptionBase + cause, CSErrorInfoRef(), CString()));
    }
    if (exception->IsKindOf(RUNTIME_CLASS(COleException))) {
        HRESULT status = static_cast<const COleException*>(exception)->m_sc;
        try {
            // Held by a reference before it is used as a cause. If the record on top cannot be
            // allocated, CreateErrorRecord returns this one, and the returned reference counts it
            // before ole lets go.
            CSErrorInfoRef ole(new CSOleErrorInfo(status));
            // A file another process holds is one failure whichever layer
            // met it: the file manager's sharing violation, as an open
            // reports it, with the storage's result as its cause.
            if (status == STG_E_SHAREVIOLATION || status == STG_E_LOCKVIOLATION)
                return CSErrorInfoRef(CreateErrorRecord(Status::SharingViolation, ole, CString()));
            return ole;
        } catch (const std::bad_alloc&) {
            return CSErrorInfoRef(StaticErrorRecord(Status::MemoryFull));
        }
    }
    if (exception->IsKindOf(RUNTIME_CLASS(CSReturnException)))
        return static_cast<const CSReturnException*>(exception)->m_chain;
    return CSErrorInfoRef();
}

uint32_t ErrorCodeFromException(const CException& exception)
{
    return ErrorCodeFromException(&exception);
}

uint32_t ErrorCodeFromException(const CException* exception)
{
    // An exception that is not recognised gives an empty chain, which clears the current error and
    // returns 0.
    CSErrorInfoRef chain = ErrorRecordFromException(exception);
    (void)SetCurrentError(chain);
    return chain.getCode();
}

// Only S_OK counts as success: S_FALSE becomes NotSupported, like every failure other than the two
// memory results.
uint32_t StatusFromOleResult(HRESULT result)
{
    if (result == S_OK)
        return Status::Ok;
    if (result == STG_E_INSUFFICIENTMEMORY || result == E_OUTOFMEMORY)
        return Status::MemoryFull;
    return Status::NotSupported;
}

// Takes the first message found from the head down, with the code of the record it came from. When
// no record has one, text stays empty and the root's code is returned.
uint32_t GetErrorMessage(const CSErrorInfoRef& chain, CString& text)
{
    text.Empty();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause()) {
        CString message = record->getMessage();
        if (!message.IsEmpty()) {
            text = message;
            return record->getCode();
        }
    }
    return GetRootCauseCode(chain);
}

// Prefers the message nearest the root. For 7 without a message over 5 with "A" over 3 with "B",
// this gives "B" and 3, where GetErrorMessage gives "A" and 5. With no message at all the head's
// code is returned.
uint32_t GetErrorChainMessage(const CSErrorInfoRef& chain, CString& text)
{
    text.Empty();
    // Walked from the head, the last record with a message is the one
    // nearest the root; nothing is allocated for the walk.
    uint32_t code = chain.getCode();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause()) {
        CString message = record->getMessage();
        if (!message.IsEmpty()) {
            text = message;
            code = record->getCode();
        }
    }
    return code;
}

uint32_t GetRootCauseCode(const CSErrorInfoRef& chain)
{
    const CSErrorInfo* root = rootOf(chain);
    return root ? root->getCode() : Status::Ok;
}

void GetRootCauseMessage(const CSErrorInfoRef& chain, CString& text)
{
    const CSErrorInfo* root = rootOf(chain);
    text = root ? root->getMessage() : CString();
}

CString FormatErrorMessage(uint32_t code, const CString& detail)
{
    CSString text;
    // String ids have 16 bits, so only the low word of the code selects the string.
    text.formatResource(LOWORD(code), {detail});
    // The finished text is searched, so a string that took in the detail does not show it twice.
    // When the code has no string the text stays empty, even with a detail, and ShowError passes
    // over the record.
    if (!text.IsEmpty() && !detail.IsEmpty() && text.Find(detail.GetString()) < 0) {
        CSString details;
        if (details.formatResource(DetailsStringId, {detail})) {
            text += u"\n";
            text += details;
        }
    }
    return text;
}

HRESULT SetComErrorInfo(REFIID iid, uint32_t code, const CString& text)
{
    ComPtr<ICreateErrorInfo> created;
    HRESULT result = CreateErrorInfo(created.out());
    if (FAILED(result))
        return result;
    created->SetGUID(iid);
    created->SetDescription(text);
    created->SetHelpFile(nullptr);
    created->SetHelpContext(0);
    created->SetSource(errorSourceName());
    // SetErrorInfo takes its own reference, so both pointers can be released on return.
    if (const auto info = ComPtr<IErrorInfo>::query(created.get(), IID_IErrorInfo))
        SetErrorInfo(0, info.get());
    // Forms a failure of the interface facility, whose codes below 0x200 are reserved for COM:
    // code 5 gives 0x80040205. The code must not exceed 0xFDFF, or the sum would run into the
    // facility bits.
    return static_cast<HRESULT>(0x80040000u | (code + 0x200u));
}
