/*
 * Stores a document and its embedded items in a compound file, whose root storage m_lpRootStg
 * stays open between loading and saving. LoadFromStorage and SaveToStorage run Serialize over the
 * "Contents" stream, which ContentsFile presents to the archive as a file; changes become
 * permanent when the root storage is committed. Saving to another path builds a second compound
 * file, swaps it into place and then either adopts it or returns to the old storage. Items follow
 * with a commit of their own, moving to their new storage or keeping the old one. A document with
 * neither m_bCompoundFile nor a root storage uses the plain file form of CDocument.
 */
#include "platform/mfc/documents/COleDocument.h"

#include "platform/kernel/TempFolders.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/AfxOwnedDescriptor.h"
#include "platform/mfc/files/AfxReplaceFile.h"
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/files/CFile.h"
#include "platform/storage/StorageApi.h"

#include <limits>
#include <new>
#include <string>
#include <unistd.h>

// Only COleClientItem is serializable, since ReadObject has to create it from the class recorded
// in the archive.
IMPLEMENT_DYNAMIC(CDocItem, CCmdTarget)
IMPLEMENT_SERIAL(COleClientItem, CDocItem, 1)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

namespace {

constexpr const char16_t* contentsStreamName = u"Contents";

// Storage modes of the document's files and streams.
constexpr DWORD openForUpdate = STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
// The fallback for a file that cannot be opened for update.
constexpr DWORD openReadOnly = STGM_TRANSACTED | STGM_SHARE_DENY_NONE | STGM_READ;
// STGM_CONVERT keeps the bytes of a plain file as a stream named "Contents", the very stream that
// LoadFromStorage reads.
constexpr DWORD convertPlainFile = STGM_CONVERT | openForUpdate;
constexpr DWORD createNewFile = openForUpdate | STGM_CREATE;
// The scratch file of a new document disappears when its storage is released.
constexpr DWORD createScratchFile =
    STGM_DELETEONRELEASE | STGM_READWRITE | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
// STGM_CREATE replaces the stream of the previous save, so no old bytes remain behind shorter new
// contents.
constexpr DWORD writeContents = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD readContents = STGM_SHARE_EXCLUSIVE | STGM_READ;
// STGM_CREATE makes ContentsFile::open call CreateStream, which gives an empty stream to read.
constexpr DWORD createMissingContents = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READ;

// Clearing the pointer lets error paths and destructors release the same member again without a
// double Release.
void release(IStorage*& storage)
{
    if (storage) {
        storage->Release();
        storage = nullptr;
    }
}

// Translates a storage result into a file cause, so that the report can choose a fitting prompt:
// STG_E_MEDIUMFULL becomes diskFull and then AFX_IDP_FAILED_DISK_FULL. A result not listed becomes
// genericException, which gets the caller's default prompt.
int fileCauseOf(HRESULT result)
{
    if (result == STG_E_FILENOTFOUND || result == STG_E_PATHNOTFOUND)
        return CFileException::fileNotFound;
    if (result == STG_E_ACCESSDENIED)
        return CFileException::accessDenied;
    if (result == STG_E_SHAREVIOLATION)
        return CFileException::sharingViolation;
    if (result == STG_E_LOCKVIOLATION)
        return CFileException::lockViolation;
    if (result == STG_E_MEDIUMFULL)
        return CFileException::diskFull;
    if (result == STG_E_TOOMANYOPENFILES)
        return CFileException::tooManyOpenFiles;
    return CFileException::genericException;
}

// The document's "Contents" stream as a framework file, for the archive.
// Stream failures throw the OLE exception of their result.
class ContentsFile final : public CFile {
public:
    // Releases the stream even when an exception leaves the function that holds the file.
    ~ContentsFile() override { Abort(); }

    // Opens or creates (with STGM_CREATE) the stream `name` of `storage`;
    // the file stays closed when that fails.
    HRESULT open(IStorage* storage, const char16_t* name, DWORD mode)
    {
        // The file must be closed when this is called, because m_stream is overwritten without
        // releasing an earlier stream. A failed call leaves m_stream null, so a second try with
        // another mode is allowed.
        IStream* stream = nullptr;
        const HRESULT result = (mode & STGM_CREATE) ? storage->CreateStream(name, mode, 0, 0, &stream)
                                                    : storage->OpenStream(name, nullptr, mode, 0, &stream);
        if (SUCCEEDED(result))
            m_stream = stream;
        return result;
    }

    // Opening by path is refused; a stream can only be attached through open().
    bool Open(const CString&, UINT, CFileException* error) override
    {
        if (error)
            error->m_cause = CFileException::genericException;
        return false;
    }

    UINT Read(void* buffer, UINT count) override
    {
        ULONG read = 0;
        check(stream()->Read(buffer, count, &read));
        // At the end of the stream this is less than `count`, and 0 when nothing is left.
        return read;
    }

    void Write(const void* buffer, UINT count) override
    {
        ULONG written = 0;
        check(stream()->Write(buffer, count, &written));
        // A stream may accept fewer bytes and still report success; that is treated as a full
        // disk, so that no truncated contents pass as saved.
        if (written != count)
            AfxThrowFileException(CFileException::diskFull, -1, contentsStreamName);
    }

    ULONGLONG Seek(LONGLONG offset, UINT from) override
    {
        LARGE_INTEGER move;
        move.QuadPart = offset;
        ULARGE_INTEGER position;
        // The origin is passed on unchanged, which relies on CFile's begin, current and end having
        // the values 0, 1 and 2 of STREAM_SEEK_SET, STREAM_SEEK_CUR and STREAM_SEEK_END.
        check(stream()->Seek(move, from, &position));
        return position.QuadPart;
    }

    ULONGLONG GetPosition() const override
    {
        ULARGE_INTEGER position;
        // A move of zero bytes from the current place returns the position without changing it.
        check(stream()->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position));
        return position.QuadPart;
    }

    ULONGLONG GetLength() const override
    {
        STATSTG status;
        // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
        check(stream()->Stat(&status, STATFLAG_NONAME));
        return status.cbSize.QuadPart;
    }

    void SetLength(ULONGLONG length) override
    {
        ULARGE_INTEGER size;
        size.QuadPart = length;
        check(stream()->SetSize(size));
    }

    void Flush() override { check(stream()->Commit(STGC_DEFAULT)); }
    // Closing only releases the stream; it is the commit of the root storage in SaveToStorage that
    // makes the data permanent.
    void Close() override { Abort(); }

    void Abort() override
    {
        if (m_stream) {
            m_stream->Release();
            m_stream = nullptr;
        }
    }

    bool IsOpen() const override { return m_stream != nullptr; }
    CString GetFileName() const override { return contentsStreamName; }
    CString GetFilePath() const override { return contentsStreamName; }

private:
    // The read, write, seek, size and flush methods reach the stream through here, so using a
    // closed file throws invalidFile instead of following a null pointer.
    IStream* stream() const
    {
        if (!m_stream)
            AfxThrowFileException(CFileException::invalidFile, -1, contentsStreamName);
        return m_stream;
    }

    static void check(HRESULT result)
    {
        if (FAILED(result))
            AfxThrowOleException(result);
    }

    // A counted reference owned by this object; null while the file is closed.
    IStream* m_stream = nullptr;
};

// A stream that could not be had: a missing one means the storage is not a
// document's, anything else is a file failure.
[[noreturn]] void throwStreamFailure(HRESULT result)
{
    // As badSchema, the failure is reported with the invalid format prompt rather than as a
    // missing file.
    if (result == STG_E_FILENOTFOUND)
        AfxThrowArchiveException(CArchiveException::badSchema);
    AfxThrowFileException(fileCauseOf(result), result, contentsStreamName);
}

// A new compound file beside `target`, to take its place once written; its
// path goes to `temporary` and the descriptor it was made with to
// `descriptor`. The file is reserved empty first, with the target's
// permissions, and the compound file is written into it through that
// descriptor, whatever is put at its name meanwhile.
IStorage* createCompoundFileBeside(const CString& target, CString& temporary, AfxOwnedDescriptor& descriptor)
{
    int error = 0;
    temporary = AfxCreateFileBeside(target, &error, &descriptor.value);
    if (temporary.IsEmpty())
        AfxThrowFileException(CFileException::OsErrorToException(error), error, target);
    IStorage* storage = nullptr;
    // If this fails, `temporary` already names the reserved file, which lets the caller delete it.
    const HRESULT result = StgCreateDocfile(AfxDescriptorPath(descriptor.value), createNewFile, 0, &storage);
    if (FAILED(result))
        AfxThrowOleException(result);
    return storage;
}

} // namespace

// Takes the item off its document's list, which the loops that delete items depend on.
CDocItem::~CDocItem()
{
    if (m_pDocument)
        m_pDocument->RemoveItem(this);
}

BOOL CDocItem::IsBlank() const
{
    return FALSE;
}

COleClientItem::COleClientItem(COleDocument* container)
{
    // An item built without a container gets its document in Serialize, from the archive.
    if (container) {
        container->AddItem(this);
        m_dwItemNumber = container->GetNewItemNumber();
    }
}

COleClientItem::~COleClientItem()
{
    release(m_lpNewStorage);
    release(m_lpStorage);
}

HRESULT COleClientItem::IsLinkUpToDate() const
{
    return S_OK;
}

// Ends a save for this item. On success the new storage replaces the old one; otherwise the new
// one is dropped and the item stays where it was. Without a pending commit nothing happens, so it
// can be called for items that took no part in the save.
void COleClientItem::CommitItem(BOOL success)
{
    if (!m_bNeedCommit)
        return;
    if (m_lpNewStorage && !success)
        release(m_lpNewStorage);
    if (m_lpNewStorage) {
        release(m_lpStorage);
        m_lpStorage = m_lpNewStorage;
        m_lpNewStorage = nullptr;
    }
    m_bNeedCommit = FALSE;
}

void COleClientItem::ReleaseStorage()
{
    release(m_lpStorage);
}

HRESULT COleClientItem::ReopenStorage(IStorage* parent)
{
    // A storage that is already open is kept, whatever `parent` is.
    if (m_lpStorage)
        return S_OK;
    if (!parent)
        return E_POINTER;
    // The item's storage can have no more access than its container's.
    DWORD access = STGM_READWRITE;
    STATSTG status;
    // For a root storage opened with openReadOnly this gives STGM_READ, as asking for write access
    // would make OpenStorage fail. Read and write is assumed only when Stat fails.
    if (SUCCEEDED(parent->Stat(&status, STATFLAG_NONAME)))
        access = status.grfMode & (STGM_READ | STGM_WRITE | STGM_READWRITE);
    return parent->OpenStorage(GetStorageName(), nullptr, STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | access, nullptr, 0,
        &m_lpStorage);
}

CString COleClientItem::GetStorageName() const
{
    // Item 3 lives in the storage "Embedding 3", so changing an item's number would cut it off
    // from its saved data.
    return CString(u"Embedding ") + CString::FromUtf8(std::to_string(m_dwItemNumber));
}

void COleClientItem::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        // The reading side below must take the same fields in the same order and widths: a DWORD
        // and two WORDs.
        archive << m_dwItemNumber << static_cast<WORD>(m_nItemType) << static_cast<WORD>(m_nLinkUpdateOptions);
        return;
    }
    DWORD number = 0;
    WORD type = 0;
    WORD updateOptions = 0;
    archive >> number >> type >> updateOptions;
    // The values are checked before they are cast to enums or stored in the item. The largest
    // DWORD is refused because `number + 1` below would wrap round to 0.
    if (type > OT_STATIC || (updateOptions != OLEUPDATE_ALWAYS && updateOptions != OLEUPDATE_ONCALL)
        || number == std::numeric_limits<DWORD>::max())
        AfxThrowArchiveException(CArchiveException::badSchema);
    if (!m_pDocument) {
        CDocument* document = archive.m_pDocument;
        // The document's class is tested first, since an archive may belong to a document that
        // holds no items.
        if (!document || !document->IsKindOf(RUNTIME_CLASS(COleDocument)))
            AfxThrowArchiveException(CArchiveException::badClass);
        static_cast<COleDocument*>(document)->AddItem(this);
    }
    // Reading item 7 while the next free number is 5 raises that to 8; reading item 2 leaves it at
    // 5.
    m_dwItemNumber = number;
    m_nItemType = static_cast<OLE_OBJTYPE>(type);
    m_nLinkUpdateOptions = static_cast<OLEUPDATE>(updateOptions);
    // Items read back keep their numbers; new ones must not take them.
    if (m_pDocument->m_dwNextItemNumber <= number)
        m_pDocument->m_dwNextItemNumber = number + 1;
}

COleDocument::COleDocument() = default;

COleDocument::~COleDocument()
{
    // The loop ends because each item's destructor takes it off the list. All kinds of items are
    // deleted here, and before the root storage that theirs lie in is released.
    while (!m_docItemList.IsEmpty())
        delete static_cast<CDocItem*>(m_docItemList.GetHead());
    release(m_lpRootStg);
}

void COleDocument::AddItem(CDocItem* item)
{
    if (!item || item->m_pDocument == this)
        return;
    // An item belongs to one document at a time, so it leaves the old list before it joins this
    // one.
    if (item->m_pDocument)
        item->m_pDocument->RemoveItem(item);
    m_docItemList.AddTail(item);
    item->m_pDocument = this;
}

void COleDocument::RemoveItem(CDocItem* item)
{
    const POSITION position = m_docItemList.Find(item);
    if (!position)
        return;
    m_docItemList.RemoveAt(position);
    // The item is only detached; deleting it is now up to the caller.
    item->m_pDocument = nullptr;
}

POSITION COleDocument::GetStartPosition() const
{
    return m_docItemList.GetHeadPosition();
}

CDocItem* COleDocument::GetNextItem(POSITION& position) const
{
    return static_cast<CDocItem*>(m_docItemList.GetNext(position));
}

// Skips items of other classes and returns null at the end of the list. After the last item is
// returned `position` is already null, so loops must test the item and not the position.
COleClientItem* COleDocument::GetNextClientItem(POSITION& position) const
{
    while (position) {
        CDocItem* item = GetNextItem(position);
        if (item->IsKindOf(RUNTIME_CLASS(COleClientItem)))
            return static_cast<COleClientItem*>(item);
    }
    return nullptr;
}

BOOL COleDocument::HasBlankItems() const
{
    POSITION position = GetStartPosition();
    while (position) {
        if (GetNextItem(position)->IsBlank())
            return TRUE;
    }
    return FALSE;
}

void COleDocument::CommitItems(BOOL success)
{
    POSITION position = GetStartPosition();
    while (COleClientItem* item = GetNextClientItem(position))
        item->CommitItem(success);
}

// Raises the document's flag for the first changed item that is not static. It never clears the
// flag, so changes to the document itself are kept.
void COleDocument::UpdateModifiedFlag()
{
    POSITION position = GetStartPosition();
    while (COleClientItem* item = GetNextClientItem(position)) {
        if (item->GetType() != OT_STATIC && item->IsModified()) {
            SetModifiedFlag(TRUE);
            return;
        }
    }
}

void COleDocument::OnShowViews(BOOL) {}

void COleDocument::LoadFromStorage()
{
    if (!m_lpRootStg)
        AfxThrowOleException(E_UNEXPECTED);
    ContentsFile file;
    // A storage without a readable stream gets an empty one, which then loads as an empty
    // document. If that cannot be created either, the second result is the one reported.
    if (FAILED(file.open(m_lpRootStg, contentsStreamName, readContents))) {
        const HRESULT created = file.open(m_lpRootStg, contentsStreamName, createMissingContents);
        if (FAILED(created))
            throwStreamFailure(created);
    }
    CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    archive.m_pDocument = this;
    try {
        if (file.GetLength() != 0)
            Serialize(archive);
        archive.Close();
        file.Close();
    } catch (...) {
        // The half-loaded items are deleted and the archive is aborted, so that it does not touch
        // the closed file. The caller decides whether to report the exception or pass it on.
        file.Abort();
        DeleteContents();
        archive.Abort();
        throw;
    }
}

// Writes `object`, or the whole document when it is null, into a fresh "Contents" stream and
// commits the root storage.
void COleDocument::SaveToStorage(CObject* object)
{
    if (!m_lpRootStg)
        AfxThrowOleException(E_UNEXPECTED);
    ContentsFile file;
    const HRESULT created = file.open(m_lpRootStg, contentsStreamName, writeContents);
    if (FAILED(created))
        throwStreamFailure(created);
    CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    archive.m_pDocument = this;
    try {
        if (object)
            object->Serialize(archive);
        else
            Serialize(archive);
        // The archive must hand over its buffered bytes before the commit, or the committed stream
        // would lack its end.
        archive.Close();
        file.Close();
        // STGC_ONLYIFCURRENT makes the commit fail, rather than overwrite, when someone else has
        // committed changes since the storage was opened.
        const HRESULT committed = m_lpRootStg->Commit(STGC_ONLYIFCURRENT);
        if (FAILED(committed))
            AfxThrowOleException(committed);
    } catch (...) {
        file.Abort();
        // The items keep the storages they had.
        CommitItems(FALSE);
        archive.Abort();
        throw;
    }
}

void COleDocument::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        // The count is written first, so blank items have to be left out in both passes: with
        // three client items, one of them blank, the stream gets 2 and then two items. Items of
        // other classes are not saved.
        DWORD count = 0;
        POSITION position = GetStartPosition();
        while (COleClientItem* item = GetNextClientItem(position)) {
            if (!item->IsBlank())
                ++count;
        }
        archive << count;
        position = GetStartPosition();
        while (COleClientItem* item = GetNextClientItem(position)) {
            if (!item->IsBlank())
                archive << item;
        }
        return;
    }
    DWORD count = 0;
    archive >> count;
    // Each item adds itself to the document while it loads; a damaged count
    // ends at the end of the data.
    for (DWORD i = 0; i < count; ++i) {
        // The result needs no storing, because the item's own Serialize has added it to the
        // document.
        CObject* object = archive.ReadObject(RUNTIME_CLASS(COleClientItem));
        if (!object)
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
}

void COleDocument::DeleteContents()
{
    POSITION position = GetStartPosition();
    // GetNextClientItem has moved `position` past the item before its destructor takes it off the
    // list. Items of other classes stay.
    while (COleClientItem* item = GetNextClientItem(position))
        delete item;
}

CString COleDocument::scratchFolder()
{
    std::string folder;
    TempFolderFailure failure;
    // When the temporary folder cannot be had, the result is the folder named in `failure`
    // instead.
    return CString::FromUtf8(EngineTempFolderPath(TempFileUse::Scratch, folder, failure) ? folder : failure.folder);
}

BOOL COleDocument::OnNewDocument()
{
    // Keeps the reason for a storage failure, as the return value is just FALSE.
    m_newStorageResult = S_OK;
    if (!CDocument::OnNewDocument())
        return FALSE;
    // An embedded document gets no scratch file. CMultiDocTemplate::OpenDocumentFile sets
    // m_bEmbedded before it calls OnNewDocument, so the flag is already valid here.
    if (m_bCompoundFile && !m_bEmbedded) {
        release(m_lpRootStg);
        IStorage* storage = nullptr;
        // With no path given, the system picks a temporary file name.
        m_newStorageResult = StgCreateDocfile(nullptr, createScratchFile, 0, &storage);
        if (FAILED(m_newStorageResult))
            return FALSE;
        m_lpRootStg = storage;
    }
    return TRUE;
}

// With a path, opens that file as the new root storage; without one, loads from the root storage
// already held. Failures are reported here only when there is a path, and otherwise thrown on to
// the caller.
BOOL COleDocument::OnOpenDocument(const char16_t* path)
{
    const bool hasPath = path && *path;
    if (!m_bCompoundFile && !m_lpRootStg)
        return CDocument::OnOpenDocument(path);
    if (hasPath) {
        // The items go before the root storage that theirs lie in. Unlike in CDocument, the old
        // contents are lost even if the new file cannot be opened.
        DeleteContents();
        release(m_lpRootStg);
    }
    SetModifiedFlag(TRUE);
    try {
        if (!m_lpRootStg) {
            if (!hasPath)
                AfxThrowOleException(E_UNEXPECTED); // neither a file nor a storage to read
            IStorage* storage = nullptr;
            HRESULT result = S_OK;
            // S_FALSE means the file exists but is not a compound file. Other results, such as a
            // missing file, go to StgOpenStorage, whose error is then reported.
            if (StgIsStorageFile(path) == S_FALSE) {
                result = StgCreateDocfile(path, convertPlainFile, 0, &storage);
            } else {
                result = StgOpenStorage(path, nullptr, openForUpdate, nullptr, 0, &storage);
                if (FAILED(result))
                    result = StgOpenStorage(path, nullptr, openReadOnly, nullptr, 0, &storage);
            }
            if (FAILED(result))
                AfxThrowOleException(result);
            m_lpRootStg = storage;
        }
        LoadFromStorage();
        SetModifiedFlag(FALSE);
    } catch (CException& e) {
        DeleteContents();
        release(m_lpRootStg);
        if (!hasPath)
            throw;
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    } catch (const std::bad_alloc&) {
        DeleteContents();
        release(m_lpRootStg);
        if (!hasPath)
            throw;
        CMemoryException e;
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    return TRUE;
}

// Commits to the current root storage when there is no path or the path is the document's own;
// otherwise writes a new compound file and puts it at `path`. m_bRemember decides whether the
// document then moves to the new file or has merely saved a copy.
BOOL COleDocument::OnSaveDocument(const char16_t* path)
{
    const bool hasPath = path && *path;
    if (!m_bCompoundFile && !m_lpRootStg)
        return CDocument::OnSaveDocument(path);
    if (hasPath)
        m_bSameAsLoad = AfxComparePath(m_strPathName, path);
    const bool newFile = hasPath && !m_bSameAsLoad;

    IStorage* original = nullptr;
    CString temporary;
    AfxOwnedDescriptor made;
    bool replaced = false;
    // A failed save into a new file leaves neither the new storage nor its
    // file behind, and the document on the storage it had.
    auto abandonNewFile = [&] {
        if (!newFile)
            return;
        release(m_lpRootStg);
        // After the replacement the file is no longer a temporary one, so it must not be deleted.
        if (!temporary.IsEmpty() && !replaced)
            ::unlink(temporary.ToUtf8().c_str());
        m_lpRootStg = original;
        original = nullptr;
    };
    // Both flags hold for a single save; each way out sets them back to TRUE.
    auto endSave = [&] {
        m_bSameAsLoad = TRUE;
        m_bRemember = TRUE;
    };

    try {
        if (newFile) {
            original = m_lpRootStg;
            // Cleared before the call that may throw. If it still pointed to the old storage,
            // abandonNewFile would release the very storage it is about to restore.
            m_lpRootStg = nullptr;
            m_lpRootStg = createCompoundFileBeside(path, temporary, made);
        }
        SaveToStorage();
        // Without a path the save ends with the commit; the modified flag and the items' pending
        // storages are left to the caller.
        if (hasPath) {
            if (newFile) {
                // The new file takes the target's place only after its storage has been committed,
                // so a failure up to here leaves the target alone.
                if (const int error = AfxReplaceFile(temporary, path, made.value))
                    AfxThrowFileException(CFileException::OsErrorToException(error), error, path);
                replaced = true;
            }
            // Items move to their new storages only when the document moves to a new file. Saving
            // over the loaded file, or saving a copy, passes FALSE and keeps them on the old ones.
            // This comes before `original` is released, since the items' old storages lie in it.
            CommitItems(m_bRemember && newFile);
            if (m_bRemember)
                SetModifiedFlag(FALSE);
            if (newFile) {
                if (m_bRemember) {
                    release(original);
                } else {
                    // A copy was saved: the document stays on its own storage.
                    release(m_lpRootStg);
                    m_lpRootStg = original;
                    original = nullptr;
                }
            }
        }
    } catch (CException& e) {
        // The old storage and flags are back in place before the message box is shown or the
        // exception passed on.
        abandonNewFile();
        endSave();
        if (!hasPath)
            throw;
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    } catch (const std::bad_alloc&) {
        abandonNewFile();
        endSave();
        if (!hasPath)
            throw;
        CMemoryException e;
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    endSave();
    return TRUE;
}

void COleDocument::OnCloseDocument()
{
    // The storage is released after the views and contents have gone, and
    // the document deleted only then.
    const BOOL autoDelete = m_bAutoDelete;
    // With the flag still set, the base would delete the document, and the release below would use
    // a destroyed object.
    m_bAutoDelete = FALSE;
    CDocument::OnCloseDocument();
    release(m_lpRootStg);
    m_bAutoDelete = autoDelete;
    if (m_bAutoDelete)
        deleteHeld();
}

BOOL COleDocument::SaveModified()
{
    // Changes inside items are not in the document's own flag until this call, and the base asks
    // the user only when that flag is set.
    UpdateModifiedFlag();
    return CDocument::SaveModified();
}
