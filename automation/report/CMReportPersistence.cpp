/*
 * Lets a COM container create, load and save a report through a storage, a stream or a file. The
 * three interface parts hold no state of their own: identity, reference count, class identifier
 * and dirty state all come from the one report document. Storage and file loads first refuse a
 * document that already has a definition, then make sure it has an application, and then hand over
 * to the document. Streams take a detour through a file on disk, because the document loads from a
 * storage and saves to files. Document statuses and exceptions are turned into HRESULTs before
 * they reach the container.
 */
#include "automation/report/CMReportPersistence.h"

#include "automation/report/StorageStatusToHResult.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/TemporaryFiles.h"
#include "foundation/module/CreatableObjects.h"
#include "platform/com/TaskMemory.h"
#include "platform/mfc/core/CException.h"
#include "platform/storage/StorageApi.h"
#include "report/document/RDReportDocument.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace {

// Transacted, deny write, read-write: as the report opens its file for
// update, so that the file can still be read to give its bytes to a stream.
constexpr DWORD openOwnStreamFile = 0x10022;
// What GetCurFile offers a report without a file of its own.
constexpr char16_t persistDefaultFileName[] = u"*.rpt";

// The automation mutex, held for the scope where `taken`: the storage part
// takes it for its IUnknown members and GetClassID, the others do not.
class PersistPartLock {
public:
    // AutomationLock takes the mutex when constructed, so it sits in an optional that stays empty
    // for the parts that must not take it.
    explicit PersistPartLock(bool taken)
    {
        if (taken)
            m_lock.emplace();
    }

private:
    std::optional<AutomationLock> m_lock;
};

// Whether a file opened with `mode` may be written.
bool persistModeWrites(DWORD mode)
{
    // STGM_READ is zero and cannot be tested as a bit, so the write bits are tested instead. Mode
    // 0x12 (read-write, exclusive) gives 2 and may write; 0x20 (read, deny write) gives 0 and may
    // not.
    return (mode & (STGM_WRITE | STGM_READWRITE)) != 0;
}

} // namespace

// ---- shared by the parts ----

HRESULT CMReportPersistence::queryDocument(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Asking the document, not the part, keeps COM identity: a query through any part gives the
    // same answer.
    return m_document.queryInterfaceAndActivate(iid, object);
}

ULONG CMReportPersistence::addRefDocument()
{
    // A reference on a part is a reference on the document, so a held part keeps the whole report
    // alive.
    return m_document.lock();
}

ULONG CMReportPersistence::releaseDocument()
{
    return m_document.unlock();
}

HRESULT CMReportPersistence::writeClassId(CLSID* classId) const
{
    if (!classId)
        return E_POINTER;
    *classId = CreatableClsid::Report;
    return S_OK;
}

HRESULT CMReportPersistence::isDirty() const
{
    const AutomationLock lock;
    // S_FALSE is also a success code, so callers must compare with S_OK; SUCCEEDED is true for
    // both answers.
    return m_document.IsModified() ? S_OK : S_FALSE;
}

HRESULT CMReportPersistence::attachApplication()
{
    // A report opened by an application already has one, and a second must not replace it.
    if (m_document.getApplication())
        return S_OK;
    RDReportApplication* application = RDReportApplication::create();
    if (!application)
        return E_OUTOFMEMORY;
    application->addOpenReport(&m_document);
    // The creation reference is the document's from now on; it drops it
    // when it goes.
    m_document.setApplication(application);
    return S_OK;
}

HRESULT CMReportPersistence::startFromStorage(IStorage* storage)
{
    // A document takes its content once; an existing definition means that it was already loaded
    // or made new.
    if (m_document.getReportDefinition())
        return CO_E_ALREADYINITIALIZED;
    if (!storage)
        return E_POINTER;
    return attachApplication();
}

// On failure the stream keeps the blocks already written; nothing is taken back.
bool CMReportPersistence::copyFileToStream(const CString& path, IStream* stream)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, nullptr))
        return false;
    const std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[StreamBlockSize]);
    if (!block)
        return false;
    try {
        for (;;) {
            const UINT got = file.Read(block.get(), StreamBlockSize);
            // Zero bytes mark the end of the file, so an empty file writes nothing and counts as a
            // success.
            if (got == 0)
                return true;
            ULONG written = 0;
            // A stream may accept fewer bytes than offered and still report success, so the count
            // is compared as well.
            if (FAILED(stream->Write(block.get(), got, &written)) || written != got)
                return false;
        }
    } catch (const CException&) {
        return false;
    }
}

HRESULT CMReportPersistence::copyStreamToFile(IStream* stream, CSFile& file)
{
    const std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[StreamBlockSize]);
    if (!block)
        return E_OUTOFMEMORY;
    uint64_t total = 0;
    for (;;) {
        ULONG got = 0;
        // The count comes from a foreign stream. It is checked against the block size before it is
        // used as the length of a write from the block.
        if (FAILED(stream->Read(block.get(), StreamBlockSize, &got)) || got > StreamBlockSize)
            return E_FAIL;
        total += got;
        // The limit is tested before the block is written, so the file never grows past it; a
        // stream of exactly the maximum size is still taken.
        if (total > MaximumStreamReportSize)
            return E_FAIL;
        // The last block is written before the copy ends on it.
        if (got > 0 && file.write(block.get(), got) != 0)
            return E_FAIL;
        // A block that is not full ends the copy. A stream of exactly two full blocks therefore
        // needs a third read, which gets 0 bytes.
        if (got < StreamBlockSize)
            return S_OK;
    }
}

// ---- The members all parts share ----

template <class Interface, bool Locked>
HRESULT CMReportPersistence::XPersistPart<Interface, Locked>::QueryInterface(REFIID iid, void** object)
{
    const PersistPartLock lock(Locked);
    return outer()->queryDocument(iid, object);
}

template <class Interface, bool Locked> ULONG CMReportPersistence::XPersistPart<Interface, Locked>::AddRef()
{
    const PersistPartLock lock(Locked);
    return outer()->addRefDocument();
}

template <class Interface, bool Locked> ULONG CMReportPersistence::XPersistPart<Interface, Locked>::Release()
{
    // The lock is a local, not a member of the part, so it can still be let go if this release
    // destroys the document.
    const PersistPartLock lock(Locked);
    return outer()->releaseDocument();
}

template <class Interface, bool Locked>
HRESULT CMReportPersistence::XPersistPart<Interface, Locked>::GetClassID(CLSID* classId)
{
    const PersistPartLock lock(Locked);
    return outer()->writeClassId(classId);
}

template <class Interface, bool Locked> HRESULT CMReportPersistence::XPersistPart<Interface, Locked>::IsDirty()
{
    // No part lock is needed here, because the shared method takes the mutex itself for all three
    // parts.
    return outer()->isDirty();
}

// The template bodies exist in this source alone, so each combination in use must be instantiated
// here; a further part without its line would fail to link.
template struct CMReportPersistence::XPersistPart<IPersistStorage, true>;
template struct CMReportPersistence::XPersistPart<IPersistStreamInit, false>;
template struct CMReportPersistence::XPersistPart<IPersistFile, false>;

// ---- XPersistStorage ----

HRESULT CMReportPersistence::XPersistStorage::InitNew(IStorage* storage)
{
    const AutomationLock lock;
    if (const HRESULT started = outer()->startFromStorage(storage); FAILED(started))
        return started;
    return StorageStatusToHResult(outer()->m_document.initNewFromStorage(storage));
}

HRESULT CMReportPersistence::XPersistStorage::Load(IStorage* storage)
{
    const AutomationLock lock;
    if (const HRESULT started = outer()->startFromStorage(storage); FAILED(started))
        return started;
    RDReportDocument& document = outer()->m_document;
    // The result is kept before the path is made up, so trouble with the path does not change what
    // the container hears about the load.
    const HRESULT result = StorageStatusToHResult(document.loadFromStorage(storage));
    // The report needs a path for what reads files beside it; the one it
    // gets is a private file, never a name in the current folder.
    if (document.GetPathName().IsEmpty() && document.makeUpPathName() != 0)
        (void)ClearCurrentError();
    return result;
}

HRESULT CMReportPersistence::XPersistStorage::Save(IStorage* storage, BOOL sameAsLoad)
{
    const AutomationLock lock;
    RDReportDocument& document = outer()->m_document;
    if (!document.getReportDefinition())
        return E_POINTER;
    // With sameAsLoad the storage already holds this content, so an unmodified report has nothing
    // to write. Any other storage gets a full save even without changes.
    if (sameAsLoad && !document.IsModified())
        return S_OK;
    if (!document.isPreSaveDone()) {
        bool cancel = false;
        document.preSaveCheck(cancel);
        if (cancel)
            return S_OK;
    }
    uint32_t status = Status::Ok;
    // A C++ exception must not cross the COM boundary, so both kinds become a status here.
    try {
        status = document.saveToContainerStorage(storage, sameAsLoad);
    } catch (CException& e) {
        status = ErrorCodeFromException(e);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    return StorageStatusToHResult(status);
}

HRESULT CMReportPersistence::XPersistStorage::SaveCompleted(IStorage* newStorage)
{
    const AutomationLock lock;
    if (outer()->m_document.saveCompleted(newStorage) != 0)
        (void)ClearCurrentError();
    return S_OK;
}

HRESULT CMReportPersistence::XPersistStorage::HandsOffStorage()
{
    const AutomationLock lock;
    // The container may now move or replace the storage; SaveCompleted brings the one to go on
    // with.
    outer()->m_document.releaseStorage();
    return S_OK;
}

// ---- XPersistStreamInit ----

HRESULT CMReportPersistence::XPersistStreamInit::Load(IStream* stream)
{
    const AutomationLock lock;
    if (!stream)
        return E_POINTER;
    RDReportDocument& document = outer()->m_document;
    CSFile file;
    if (CSFile::createTempFile(file, nullptr, CFile::modeReadWrite | CFile::shareDenyNone, u"lum") != 0) {
        (void)ClearCurrentError();
        return E_FAIL;
    }
    // The path is taken while the file is open, since the failure branches below need it to remove
    // the file after closing.
    const CString path = file.getPath();
    const HRESULT copied = copyStreamToFile(stream, file);
    // The close stands first in the test so that it runs even after a failed copy. The file has to
    // be closed before it is removed or opened as a storage.
    if (file.close() != 0 || FAILED(copied)) {
        (void)ClearCurrentError();
        RemoveFileWithoutAllocating(path);
        return FAILED(copied) ? copied : E_FAIL;
    }
    IStorage* storage = nullptr;
    const HRESULT opened = StgOpenStorage(path, nullptr, openOwnStreamFile, nullptr, 0, &storage);
    if (FAILED(opened)) {
        RemoveFileWithoutAllocating(path);
        return opened;
    }
    // The file is the report's own from here on, loaded or not, and goes
    // with the document.
    document.adoptMadeUpPathName(path);
    const uint32_t status = document.loadFromStorage(storage);
    // This gives back the reference that StgOpenStorage handed out, whether or not the load
    // succeeded.
    storage->Release();
    if (status == Status::Ok)
        return S_OK;
    return SetAutomationErrorFromStatus(document.getDispatchIID(), status);
}

HRESULT CMReportPersistence::XPersistStreamInit::Save(IStream* stream, BOOL)
{
    const AutomationLock lock;
    RDReportDocument& document = outer()->m_document;
    if (!document.getReportDefinition())
        return E_POINTER;
    if (!stream)
        return E_POINTER;
    // Saving through a subreport writes the main report, whose file holds the whole tree.
    RDReportDocument* top = document.getTopLevelReportDocument();
    if (top->hasOwnReportFile()) {
        // The report's own file is brought up to date first and then copied byte for byte, so
        // saving to a stream also updates that file.
        if (top->saveToOwnFile() != 0) {
            (void)ClearCurrentError();
            return E_FAIL;
        }
        return copyFileToStream(top->GetPathName(), stream) ? S_OK : E_FAIL;
    }
    // A report without a file of its own (made new, or kept in a
    // container's storage) is written to a scratch copy first.
    CString copy;
    {
        CSFile file;
        if (CSFile::createTempFile(file, nullptr, CFile::modeReadWrite, u"lum") != 0) {
            (void)ClearCurrentError();
            return E_FAIL;
        }
        copy = file.getPath();
        (void)file.close();
    }
    const bool written = top->saveCopyToFile(copy) == 0 && copyFileToStream(copy, stream);
    // The scratch copy goes on success and on failure alike, so the result is kept in a variable
    // until it is removed.
    RemoveFileWithoutAllocating(copy);
    if (!written) {
        (void)ClearCurrentError();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CMReportPersistence::XPersistStreamInit::GetSizeMax(ULARGE_INTEGER* size)
{
    const AutomationLock lock;
    if (!size)
        return E_POINTER;
    size->QuadPart = 0;
    RDReportDocument* top = outer()->m_document.getTopLevelReportDocument();
    // The file's length is an answer only while the file matches the report. With no own file, or
    // with unsaved changes anywhere in the tree, the size stays 0, as it does when the file cannot
    // be opened.
    if (!top->hasOwnReportFile() || top->isModifiedTree())
        return S_OK;
    CFile file;
    if (file.Open(top->GetPathName(), CFile::modeRead | CFile::shareDenyNone, nullptr))
        size->QuadPart = file.GetLength();
    return S_OK;
}

HRESULT CMReportPersistence::XPersistStreamInit::InitNew()
{
    const AutomationLock lock;
    return outer()->m_document.initNewReport();
}

// ---- XPersistFile ----

HRESULT CMReportPersistence::XPersistFile::Load(const OLECHAR* path, DWORD mode)
{
    const AutomationLock lock;
    RDReportDocument& document = outer()->m_document;
    if (!path)
        return E_POINTER;
    if (document.getReportDefinition())
        return CO_E_ALREADYINITIALIZED;
    if (const HRESULT attached = outer()->attachApplication(); FAILED(attached))
        return attached;
    // A caller that does not ask to write gets a read-only open that still keeps others from
    // writing.
    const uint32_t openMode = persistModeWrites(mode) ? CSDoc::OpenReadWrite : CSDoc::OpenReadOnlyDenyWrite;
    const uint32_t status = document.openDocument(path, openMode, FALSE);
    if (status == Status::Ok)
        return S_OK;
    return SetAutomationErrorFromStatus(document.getDispatchIID(), status);
}

HRESULT CMReportPersistence::XPersistFile::Save(const OLECHAR* path, BOOL remember)
{
    const AutomationLock lock;
    RDReportDocument& document = outer()->m_document;
    if (!document.getReportDefinition())
        return E_POINTER;
    uint32_t status = Status::Ok;
    // A null path means the current file, which a report with a made-up path does not really have.
    // With a path, remember set makes a "save as", while remember clear writes a copy and leaves
    // the report with its present file.
    if (!path) {
        if (!document.hasOwnReportFile() || document.hasMadeUpPathName())
            return E_INVALIDARG;
        status = document.saveToOwnFile();
    } else if (remember) {
        status = document.saveToFile(CString(path), RDReportDocument::DefaultSaveFormat);
    } else {
        status = document.saveCopyToFile(CString(path));
    }
    if (status == Status::Ok)
        return S_OK;
    return SetAutomationErrorFromStatus(document.getDispatchIID(), status);
}

HRESULT CMReportPersistence::XPersistFile::SaveCompleted(const OLECHAR*)
{
    return S_OK;
}

HRESULT CMReportPersistence::XPersistFile::GetCurFile(OLECHAR** path)
{
    const AutomationLock lock;
    if (!path)
        return E_POINTER;
    *path = nullptr;
    RDReportDocument& document = outer()->m_document;
    // A made-up path is private to the report, so it is not shown to the caller; such a report
    // gets the default pattern and S_FALSE instead.
    const bool ownFile = !document.GetPathName().IsEmpty() && !document.hasMadeUpPathName();
    const CString name = ownFile ? document.GetPathName() : CString(persistDefaultFileName);
    // The added unit is the terminating null: "*.rpt" has 5 units, so 6 units or 12 bytes are
    // copied.
    const size_t bytes = (static_cast<size_t>(name.GetLength()) + 1) * sizeof(OLECHAR);
    // Ownership passes to the caller, who frees the text with CoTaskMemFree, so it must come from
    // the COM task allocator.
    auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, name.GetString(), bytes);
    *path = copy;
    return ownFile ? S_OK : S_FALSE;
}
