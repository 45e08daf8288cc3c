// Opening and saving a document's compound file: the open modes, the
// temporary copy, the save as a new file and the save in place, and the
// document's own "Contents" stream.
#include "foundation/document/CSDoc.h"
#include "foundation/document/DocumentSaveEnvironment.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/COleStreamFile.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/CSFileBuffer.h"
#include "foundation/files/CSFileInfo.h"
#include "foundation/files/CTempFile.h"
#include "foundation/files/OpenStorageWithRetry.h"
#include "foundation/files/TemporaryFiles.h"
#include "foundation/object/CSArchive.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "foundation/text/PathNames.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/AfxOwnedDescriptor.h"
#include "platform/mfc/files/AfxReplaceFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/lockbytes/FileLockBytes.h"
#include "platform/user/MessageBox.h"

#include <array>
#include <cerrno>
#include <new>
#include <string_view>
#include <thread>

namespace {

// Name of the stream that saveContents writes and LoadFromStorage reads; changing it would hide
// the contents of existing files.
constexpr const char16_t* contentsStreamName = u"Contents";

// Modes for the storage calls below. openForUpdate serves both the first opening and
// reopenStorage, so a document that was saved comes back with the same access as one freshly
// opened.
constexpr DWORD openForUpdate = 0x10022;
constexpr DWORD openReadOnly = 0x10040;
constexpr DWORD openReadOnlyDenyWrite = 0x10020;
constexpr DWORD convertPlainFile = 0x30022;
constexpr DWORD createNewFile = 0x11022;
constexpr DWORD createReplacement = 0x1012;
constexpr DWORD openCopy = 0x12;
constexpr DWORD readContents = 0x10;
constexpr DWORD createMissingContents = 0x1010;

constexpr UINT fileSaveFailedCaption = 4384;
constexpr UINT fileSaveFailedText = 4385;

// Clears the caller's pointer along with the release, so a second call on the same pointer does
// nothing.
void releaseInterface(IStorage*& storage)
{
    if (storage) {
        storage->Release();
        storage = nullptr;
    }
}

// The names a file of this title would open a device by instead.
bool isReservedDeviceName(std::u16string_view title)
{
    static constexpr std::array<std::u16string_view, 10> reserved = {u"con.rpt", u"aux.rpt", u"prn.rpt",
        u"clock$.rpt", u"nul.rpt", u"con", u"aux", u"prn", u"clock$", u"nul"};
    for (std::u16string_view name : reserved) {
        if (title == name)
            return true;
    }
    // The numbered devices have four characters, or eight with the extension: "lpt1" and
    // "com9.rpt" match, "com10" with its five does not. The length test also guarantees that
    // title[3] exists below.
    if (title.size() != 4 && !(title.size() == 8 && title.substr(4) == u".rpt"))
        return false;
    const std::u16string_view prefix = title.substr(0, 3);
    return (prefix == u"lpt" || prefix == u"com") && title[3] >= u'0' && title[3] <= u'9';
}

// Copies `source` into the existing, empty `destination` through two
// file buffers; a status.
uint32_t copyFile(const CString& source, const CString& destination)
{
    CSFile input;
    CSFile output;
    if (const uint32_t status = input.open(source, CFile::modeRead | CFile::shareDenyNone))
        return status;
    if (const uint32_t status = output.open(destination, CFile::modeWrite | CFile::shareDenyNone))
        return status;
    CSFileBuffer reader(&input);
    CSFileBuffer writer(&output);
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[CSFileBuffer::DefaultSize]);
    if (!chunk)
        return ReportError(Status::MemoryFull);
    for (;;) {
        uint32_t got = 0;
        if (const uint32_t status = reader.read(chunk.get(), CSFileBuffer::DefaultSize, got))
            return status;
        // A successful read of zero bytes marks the end of the source.
        if (got == 0)
            break;
        if (const uint32_t status = writer.write(chunk.get(), got))
            return status;
    }
    // The last part may still sit in the buffer. Flushing and closing one after the other, with
    // each status checked, lets a write that fails late fail the whole copy.
    if (const uint32_t status = writer.flush())
        return status;
    if (const uint32_t status = writer.close())
        return status;
    return output.close();
}

// Also called while handling an exhausted memory, so this path must not allocate.
void removeFile(const CString& path)
{
    RemoveFileWithoutAllocating(path);
}

} // namespace

// A missing stream means that the file is not a document of this kind, which is reported as a bad
// schema. Other failures are thrown on as a copy of the file exception.
void CSDoc::throwContentsFailure(const CFileException& error)
{
    if (error.m_lOsError == STG_E_FILENOTFOUND)
        AfxThrowArchiveException(CArchiveException::badSchema);
    throw CFileException(error);
}

void CSDoc::releaseRootStorage()
{
    releaseInterface(m_lpRootStg);
}

// The root storage may be open on this copy, so it has to be released first, as openStorageAndLoad
// does.
void CSDoc::deleteTemporaryCopy()
{
    removeFile(m_temporaryCopyPath);
    m_temporaryCopyPath.Empty();
}

// The path is set before loading because the check for device names looks at the title that
// SetPathName derives from it. FALSE keeps the name out of the recent file list until the open has
// succeeded.
uint32_t CSDoc::openDocument(LPCWSTR path, uint32_t openMode, BOOL makeCopy)
{
    if (!newSummaryInfo())
        return Status::MemoryFull;
    if (path && *path)
        SetPathName(path, FALSE);
    return openStorageAndLoad(path, openMode, makeCopy);
}

uint32_t CSDoc::openAndOfferLinks(LPCWSTR path, uint32_t openMode, BOOL makeCopy)
{
    // Only a successful open enters the path in the recent file list and offers the links. What
    // the user answers there does not change the returned status.
    const uint32_t status = openDocument(path, openMode, makeCopy);
    if (status == 0) {
        if (path && *path)
            SetPathName(path, TRUE);
        offerLinkUpdate();
    }
    return status;
}

// Works with a path, or without one on a root storage that is already there. With a path, failures
// are reported here and returned as a status; without one, a failed load is thrown on to the
// caller. Either way the contents and the root storage are dropped first.
uint32_t CSDoc::openStorageAndLoad(LPCWSTR path, uint32_t openMode, BOOL makeCopy)
{
    const bool hasPath = path && *path;
    if (isReservedDeviceName(m_strTitle.view())) {
        ReportSaveLoadException(path, nullptr, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return ReportError(Status::BadVersion);
    }
    // Holds the requested mode for now; openRootStorage changes it when the file is opened in
    // another way.
    m_openState = openMode;
    if (!m_bCompoundFile && !m_lpRootStg)
        return CDocument::OnOpenDocument(path) ? Status::Ok : ReportError(Status::DosError);

    try {
        if (hasPath) {
            // Contents first, then the storage they may still refer to, then the temporary copy
            // that the storage may have been open on.
            DeleteContents();
            releaseRootStorage();
            deleteTemporaryCopy();
        }
        SetModifiedFlag(TRUE);
        if (!m_lpRootStg)
            openRootStorage(path, openMode, makeCopy);
        // A failing status is thrown so that it takes the same cleanup as an exception from the
        // opening.
        if (const uint32_t status = loadContents(openMode == OpenReadOnly ? 1 : 0))
            ThrowErrorCode(status);
        UpdateModifiedFlag();
        SetModifiedFlag(FALSE);
    } catch (CException& e) {
        DeleteContents();
        releaseRootStorage();
        if (!hasPath)
            throw;
        // Taken from the exception before the report is shown. A code of 0 is replaced below,
        // since returning it would look like success.
        const uint32_t status = ErrorCodeFromException(e);
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return status ? status : ReportError(Status::DosError);
    } catch (const std::bad_alloc&) {
        DeleteContents();
        releaseRootStorage();
        if (!hasPath)
            throw CMemoryException();
        // An allocation failure has no framework exception of its own, so one is made for the
        // report, as it is for the throw above.
        CMemoryException e;
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Leaves an open storage in m_lpRootStg or throws with the member unchanged. On the way it may
// correct m_openState, which saveInPlace later consults to decide whether it may write.
void CSDoc::openRootStorage(LPCWSTR path, uint32_t openMode, BOOL makeCopy)
{
    IStorage* storage = nullptr;
    HRESULT result = S_OK;
    // S_FALSE means that the file exists but is no compound file. Other answers, such as an error
    // for a missing file, go on to the open calls, whose result then names the cause.
    if (StgIsStorageFile(path) == S_FALSE) {
        // A plain file can be converted only with write access, so the other modes are refused.
        result = openMode == OpenReadWrite ? StgCreateDocfile(path, convertPlainFile, 0, &storage) : STG_E_ACCESSDENIED;
    } else if (openMode == OpenReadWrite) {
        result = StgOpenStorage(path, nullptr, openForUpdate, nullptr, 0, &storage);
        if (FAILED(result)) {
            // The file may be write-protected or in use, so a second attempt asks for reading
            // alone. The changed open state then makes saveInPlace refuse to save.
            result = StgOpenStorage(path, nullptr, openReadOnly, nullptr, 0, &storage);
            if (SUCCEEDED(result))
                m_openState = OpenReadOnlyRefused;
        }
    } else if (makeCopy) {
        // The copy belongs to this document, so it is open for reading and writing although the
        // caller asked for less. If copying fails, the original is opened read-only instead,
        // except in the mode that denies writing: there the failure stands.
        result = openTemporaryCopy(path, storage);
        if (SUCCEEDED(result))
            m_openState = OpenReadWrite;
        else if (openMode != OpenReadOnlyDenyWrite)
            result = OpenStorageWithRetry(path, nullptr, openReadOnly, nullptr, 0, &storage);
    } else if (openMode == OpenReadOnlyDenyWrite) {
        // Denied access and a lock violation are tried again, up to StorageOpenAttempts times. Any
        // other result, success included, ends the loop at once.
        for (int attempt = 0; attempt < StorageOpenAttempts; ++attempt) {
            result = OpenStorageWithRetry(path, nullptr, openReadOnlyDenyWrite, nullptr, 0, &storage);
            if (result != STG_E_ACCESSDENIED && result != STG_E_LOCKVIOLATION)
                break;
            std::this_thread::yield();
        }
    } else {
        result = OpenStorageWithRetry(path, nullptr, openReadOnly, nullptr, 0, &storage);
    }
    if (FAILED(result))
        AfxThrowOleException(result);
    m_lpRootStg = storage;
}

HRESULT CSDoc::openTemporaryCopy(LPCWSTR path, IStorage*& storage)
{
    // Created exclusively, so nobody else's file can stand in for the copy.
    CString copyPath;
    {
        // The temporary file is closed but stays on disk, because copyFile opens an existing
        // destination and does not create one.
        CTempFile file(0);
        if (!file.create(u"lum"))
            return STG_E_ACCESSDENIED;
        copyPath = file.getTempName();
        file.Close();
    }
    if (copyPath.IsEmpty())
        return STG_E_ACCESSDENIED;
    if (copyFile(path, copyPath) != 0) {
        removeFile(copyPath);
        return STG_E_ACCESSDENIED;
    }
    const HRESULT result = StgOpenStorage(copyPath, nullptr, openCopy, nullptr, 0, &storage);
    if (FAILED(result)) {
        removeFile(copyPath);
        return result;
    }
    // Remembered only once the storage is open; the failures above remove the file themselves.
    // From here on deleteTemporaryCopy is responsible for it.
    m_temporaryCopyPath = copyPath;
    return S_OK;
}

void CSDoc::stampSummaryForSave()
{
    // While saveByPath is running the set has already been stamped, so a nested call changes
    // nothing.
    if (m_summaryInfo && !m_savingByPath)
        m_summaryInfo->stampForSave();
}

BOOL CSDoc::saveByPath(LPCWSTR path, uint32_t flags)
{
    stampSummaryForSave();
    // The contents written during this save are stamped already.
    const bool outer = !m_savingByPath;
    m_savingByPath = true;
    // The destructor resets the flag on each way out, exceptions included. Otherwise later saves
    // would go unstamped.
    struct SavingByPath {
        bool& flag;
        bool outer;
        ~SavingByPath()
        {
            if (outer)
                flag = false;
        }
    } saving{m_savingByPath, outer};
    // Saving over the document's own file goes through a replacement file and reports its own
    // failures. The other branch returns a status, which is reported below.
    if (path && *path && !m_strPathName.IsEmpty() && SamePath(path, m_strPathName))
        return saveInPlace(path, flags);
    if (const uint32_t status = saveAsNewFile(path, flags)) {
        reportError(status);
        return FALSE;
    }
    return TRUE;
}

uint32_t CSDoc::saveAs(LPCWSTR path, uint32_t flags)
{
    uint32_t status = Status::Ok;
    try {
        const BOOL ownFile = path && *path && !m_strPathName.IsEmpty() && SamePath(path, m_strPathName);
        // doSaveAs returning false without an exception is passed on as a sharing violation.
        if (!doSaveAs(path, ownFile, flags))
            status = ReportError(Status::SharingViolation);
    } catch (CException& e) {
        status = ErrorCodeFromException(e);
    }
    // Reached after a success and after a caught exception alike, so a save that did not remember
    // its file does not affect the next one.
    m_bRemember = TRUE;
    return status;
}

// With another path, the document is written to a new file that takes the target's name when
// complete. With its own path, the contents go into the storage already open. m_bRemember decides
// whether the document then moves to the new file or stays with the old one.
uint32_t CSDoc::saveAsNewFile(LPCWSTR path, uint32_t flags)
{
    if (!m_bCompoundFile && !m_lpRootStg)
        return CDocument::OnSaveDocument(path) ? Status::Ok : ReportError(Status::MemoryFull);
    m_bSameAsLoad = AfxComparePath(path, m_strPathName);
    const bool otherFile = !m_bSameAsLoad;
    IStorage* original = nullptr;
    CString temporary;
    AfxOwnedDescriptor made;
    uint32_t status = Status::Ok;
    // The document's own storage back in place of the new one; allocates
    // nothing, so that it comes first when memory has run out.
    const auto takeBackOriginal = [&] {
        // The children's storages live inside the root, so they are released before it. The
        // original returns without being reopened; the handlers do that afterwards where they can.
        for (CSDoc* child : m_subDocuments)
            child->releaseStorage();
        releaseRootStorage();
        m_lpRootStg = original;
        original = nullptr;
    };
    try {
        if (otherFile) {
            // The new file is written beside its target and takes the
            // target's name only once it is complete.
            original = m_lpRootStg;
            m_lpRootStg = nullptr;
            int error = 0;
            temporary = AfxCreateFileBeside(path, &error, &made.value);
            if (temporary.IsEmpty())
                AfxThrowFileException(CFileException::OsErrorToException(error), error, path);
            IStorage* storage = nullptr;
            // The storage is created through the descriptor of the file just made, and
            // AfxReplaceFile gets the same descriptor, so both work on that one file.
            const HRESULT result = StgCreateDocfile(AfxDescriptorPath(made.value), createNewFile, 0, &storage);
            if (FAILED(result))
                AfxThrowOleException(result);
            m_lpRootStg = storage;
        }
        saveContents(flags);
        if (otherFile) {
            // Still before anything of the original is given up: a failing replacement ends in the
            // handler below, which takes the original back.
            if (const int error = AfxReplaceFile(temporary, path, made.value))
                AfxThrowFileException(CFileException::OsErrorToException(error), error, path);
            // The file now carries the target's name. Emptying the variable keeps the handlers
            // from removing a finished file by its former name.
            temporary.Empty();
        }
        CommitItems(m_bRemember && otherFile);
        // Saving a copy leaves the document as modified as it was, because its own file has not
        // received the changes.
        if (m_bRemember)
            SetModifiedFlag(FALSE);
        if (otherFile) {
            if (m_bRemember) {
                releaseInterface(original);
                // The new file is open for update, whatever the old one was.
                m_openState = OpenReadWrite;
            } else {
                // A copy was saved: the document stays in its own storage,
                // and so do its sub-documents.
                for (CSDoc* child : m_subDocuments)
                    child->releaseStorage();
                releaseRootStorage();
                m_lpRootStg = original;
                original = nullptr;
                // The children and items lost their storages above, so they are given new ones
                // from the original. A failure here is returned although the copy itself was
                // written.
                if (const uint32_t reopened = reopenStorage())
                    status = reopened;
            }
        }
    } catch (CException& e) {
        if (otherFile) {
            takeBackOriginal();
            removeFile(temporary);
        }
        status = ErrorCodeFromException(e);
        // The function reports failure through the status alone, so an exception without a code
        // must not come out as 0.
        if (!status)
            status = ReportError(Status::DosError);
        // The result is dropped: the status of the failure that led here is what the caller needs.
        if (otherFile)
            (void)reopenStorage();
    } catch (const std::bad_alloc&) {
        // Once the original is released or back in place, the root is the
        // document's own.
        if (otherFile && original)
            takeBackOriginal();
        removeFile(temporary);
        // Both flags go back to their resting values before the exception leaves, just as on the
        // normal way out.
        m_bSameAsLoad = TRUE;
        m_bRemember = TRUE;
        throw;
    }
    m_bSameAsLoad = TRUE;
    m_bRemember = TRUE;
    return status;
}

// Creates an empty file beside the target or, failing that, in the temporary folder. "beside"
// tells which, and saveInPlace depends on it when the rename fails. The descriptor starts at -1
// for none. An empty result means that neither place worked.
CString CSDoc::createReplacementFile(const CString& target, bool& beside, int& descriptor)
{
    DocumentSaveEnvironment& environment = GetDocumentSaveEnvironment();
    beside = true;
    descriptor = -1;
    // The environment can refuse a step before it is tried; that counts the same as the step
    // failing.
    if (SUCCEEDED(environment.beforeStep(SaveInPlaceStep::CreateBeside))) {
        int error = 0;
        CString path = AfxCreateFileBeside(target, &error, &descriptor);
        if (!path.IsEmpty())
            return path;
    }
    beside = false;
    if (FAILED(environment.beforeStep(SaveInPlaceStep::CreateInTemporaryFolder)))
        return CString();
    CTempFile file(0);
    if (!file.create(u"lum"))
        return CString();
    CString path = file.getTempName();
    file.Close();
    return path;
}

// Expects m_lpRootStg to be null, with the original held by the caller. On success the new file is
// complete and closed. On an exception the half-written storage may remain in the member, and
// restoreOriginal in saveInPlace clears it away.
void CSDoc::writeReplacement(const CString& temporary, uint32_t flags)
{
    DocumentSaveEnvironment& environment = GetDocumentSaveEnvironment();
    ComPtr<cfb::FileLockBytes> file;
    HRESULT result = cfb::FileLockBytes::open(temporary.str(), openCopy, cfb::FileLockBytes::Disposition::OpenExisting,
        file.out());
    if (FAILED(result))
        AfxThrowOleException(result);
    const auto bytes = ComPtr<ILockBytes>::adopt(environment.wrapLockBytes(file.get()));
    file.reset();
    IStorage* storage = nullptr;
    result = StgCreateDocfileOnILockBytes(bytes.get(), createReplacement, 0, &storage);
    if (FAILED(result))
        AfxThrowOleException(result);
    m_lpRootStg = storage;
    saveContents(flags);
    // The compound file is complete once its storages are closed; the
    // sub-documents' go first, they live inside it.
    for (CSDoc* child : m_subDocuments)
        child->releaseStorage();
    releaseRootStorage();
    // Flushing comes after the storages are closed, since closing may still write. A failure is
    // thrown before the rename, while the old file is still in place.
    result = environment.beforeStep(SaveInPlaceStep::Flush);
    if (SUCCEEDED(result))
        result = bytes->Flush();
    if (FAILED(result))
        AfxThrowOleException(result);
}

// Writes a full replacement, renames it over the target and reopens the document on it. Failures
// are reported to the user here, so callers get just TRUE or FALSE.
BOOL CSDoc::saveInPlace(LPCWSTR path, uint32_t flags)
{
    // Covers files opened read-only by request as well as those where write access was refused.
    if (m_openState != OpenReadWrite) {
        COleException refused(STG_E_LOCKVIOLATION);
        ReportSaveLoadException(path, &refused, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    const CString target(path);
    // The contents go into a new storage, so the save must not count as one into the storage they
    // were loaded from.
    m_bSameAsLoad = FALSE;
    // The pointer moves to this variable without a release; the member has to be free for the
    // replacement's storage.
    IStorage* original = m_lpRootStg;
    m_lpRootStg = nullptr;
    bool beside = true;
    AfxOwnedDescriptor made;
    const CString temporary = createReplacementFile(target, beside, made.value);
    if (temporary.IsEmpty()) {
        // Nothing has been written or released yet, so putting the pointer and the flags back is
        // enough.
        m_lpRootStg = original;
        m_bSameAsLoad = TRUE;
        m_bRemember = TRUE;
        CFileException failure(CFileException::accessDenied, EACCES, target);
        ReportSaveLoadException(path, &failure, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }

    // Until the rename the old file is untouched and the old storage open
    // on it; every failure up to there goes back to it.
    auto restoreOriginal = [&] {
        // The order matters: the replacement's storages are closed before its file is removed, and
        // the original is back before reopenStorage runs, which then keeps it and gives children
        // and items their storages from it.
        for (CSDoc* child : m_subDocuments)
            child->releaseStorage();
        releaseRootStorage();
        removeFile(temporary);
        m_lpRootStg = original;
        CommitItems(FALSE);
        (void)reopenStorage();
        m_bSameAsLoad = TRUE;
        m_bRemember = TRUE;
    };
    try {
        // A file made beside the target is reached through its descriptor, one in the temporary
        // folder by its name.
        writeReplacement(beside ? AfxDescriptorPath(made.value) : temporary, flags);
    } catch (CException& e) {
        // The old state is restored before the message box appears, so the document is usable
        // while the user reads it.
        restoreOriginal();
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    } catch (const std::bad_alloc&) {
        restoreOriginal();
        CMemoryException e;
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }

    // Read before the rename, because afterwards the target's name leads to the new file.
    CSFileInfo information;
    const bool captured = information.read(target) == Status::Ok;
    // A refused step is treated like a rename across file systems, which fails with EXDEV.
    int error = FAILED(GetDocumentSaveEnvironment().beforeStep(SaveInPlaceStep::Rename)) ? EXDEV : 0;
    if (error == 0)
        error = AfxReplaceFile(temporary, target, made.value);
    bool replaced = error == 0;
    // A replacement beside the target can be thrown away, as the old file is intact. One in the
    // temporary folder is kept instead and handled further down.
    if (!replaced && beside) {
        restoreOriginal();
        CFileException failure(CFileException::OsErrorToException(error), error, target);
        ReportSaveLoadException(path, &failure, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }

    // No return to the old storage from here on. The items and children are released as well, so
    // that reopenStorage can attach them to the new file.
    releaseInterface(original);
    releaseStorage();
    if (replaced) {
        // Gives the new file what was recorded of the old one. A failure is ignored, since the
        // data is already saved.
        if (captured)
            (void)information.write(target);
    } else {
        // The copy in the temporary folder cannot take the old file's place
        // (another file system), and the old file must not be written in
        // place: the saved data stays where it is and becomes the document.
        SetPathName(temporary, TRUE);
        MessageBoxFromResources(fileSaveFailedCaption, fileSaveFailedText, MB_OK | MB_ICONEXCLAMATION,
            {MessageArgument(target), MessageArgument(temporary)});
    }
    CommitItems(TRUE);
    const uint32_t reopened = reopenStorage();
    SetModifiedFlag(FALSE);
    m_bSameAsLoad = TRUE;
    m_bRemember = TRUE;
    // FALSE also when the data ended up in the temporary folder: it is saved, but not in the file
    // the caller named. The modified flag has been cleared in that case too.
    return replaced && reopened == 0 ? TRUE : FALSE;
}

// Goes from the inside out: children with their own trees, then the items, and the root that
// contains them last. reopenStorage attaches them again in the opposite direction.
void CSDoc::releaseStorage()
{
    for (CSDoc* child : m_subDocuments)
        child->releaseStorage();
    POSITION position = GetStartPosition();
    while (COleClientItem* item = GetNextClientItem(position))
        item->ReleaseStorage();
    releaseRootStorage();
}

uint32_t CSDoc::reopenStorage()
{
    try {
        // A root that is still open is kept, so after a restored original just the children and
        // items are attached again.
        if (!m_lpRootStg) {
            // The top-level document opens its file by path; a sub-document gets its storage from
            // its parent, which is therefore opened first.
            if (!m_parent) {
                IStorage* storage = nullptr;
                const HRESULT result = OpenStorageWithRetry(m_strPathName, nullptr, openForUpdate, nullptr, 0, &storage);
                if (FAILED(result))
                    AfxThrowOleException(result);
                m_lpRootStg = storage;
            } else {
                openSubDocumentStorage();
            }
        }
        // Sub-documents of sub-documents live in their parent's storage,
        // so the reopening goes down the whole tree.
        for (CSDoc* child : m_subDocuments) {
            if (const uint32_t status = child->reopenStorage())
                return status;
        }
        POSITION position = GetStartPosition();
        while (COleClientItem* item = GetNextClientItem(position)) {
            // The items need the root that was opened above, so they cannot be moved ahead of it.
            const HRESULT result = item->ReopenStorage(m_lpRootStg);
            if (FAILED(result))
                AfxThrowOleException(result);
        }
    } catch (CException& e) {
        // Framework exceptions become a status here, which lets the saving code call this after a
        // failure without throwing a second time.
        return ErrorCodeFromException(e);
    }
    return Status::Ok;
}

// Writes the "Contents" stream into the current root storage and commits that. The caller chooses
// the target by setting m_lpRootStg beforehand. The flags are not used here.
void CSDoc::saveContents(uint32_t)
{
    if (!m_lpRootStg)
        AfxThrowOleException(E_UNEXPECTED);
    COleStreamFile file;
    CFileException error;
    if (!file.CreateStream(m_lpRootStg, contentsStreamName, createReplacement, &error))
        throwContentsFailure(error);
    try {
        // With bNoFlushOnDelete the archive's destructor writes nothing, so the explicit Close is
        // what brings the buffered data into the stream. If Close were left out, the end of the
        // contents would be lost.
        CSArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        archive.m_pDocument = this;
        try {
            Serialize(archive);
            archive.Close();
        } catch (...) {
            // Abort drops the archive's connection to the file without writing, so the outer
            // handler can abort the file itself.
            archive.Abort();
            throw;
        }
        // Archive, stream, storage: each has to be finished before the next, or the commit would
        // miss data still held above it.
        file.Close();
        const HRESULT committed = m_lpRootStg->Commit(STGC_ONLYIFCURRENT);
        if (FAILED(committed))
            AfxThrowOleException(committed);
    } catch (...) {
        file.Abort();
        // Tells the items that the save failed, so that they do not take the unfinished storage
        // for theirs.
        CommitItems(FALSE);
        throw;
    }
}

void CSDoc::LoadFromStorage()
{
    if (!m_lpRootStg)
        AfxThrowOleException(E_UNEXPECTED);
    COleStreamFile file;
    CFileException error;
    // A storage without readable contents gets a new, empty stream. If that cannot be created
    // either, the second error is the one thrown.
    if (!file.OpenStream(m_lpRootStg, contentsStreamName, readContents, &error)) {
        CFileException created;
        if (!file.CreateStream(m_lpRootStg, contentsStreamName, createMissingContents, &created))
            throwContentsFailure(created);
    }
    try {
        CSArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        archive.m_pDocument = this;
        try {
            // An empty stream, such as one just created, has no version word to read. Serialize
            // would fail on it, so the document stays without loaded contents.
            if (file.GetLength() != 0)
                Serialize(archive);
            archive.Close();
        } catch (...) {
            archive.Abort();
            throw;
        }
        file.Close();
    } catch (...) {
        file.Abort();
        // Whatever was read before the failure is discarded, so no half-loaded document remains
        // when the exception reaches the caller.
        DeleteContents();
        throw;
    }
}

void CSDoc::SaveToStorage(CObject*)
{
    saveContents(0);
}
