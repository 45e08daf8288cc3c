// Storages that an OLE container or an automation client hands to the
// document: saving into them, starting a new document in one and loading
// from one.
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/documents/CView.h"
#include "platform/storage/interfaces/IStorage.h"

#include <new>

namespace {

// The status of the exception being handled.
uint32_t caughtStatus()
{
    // Rethrows the exception in flight, so this may be called only from inside a catch handler;
    // types other than the two below pass on to the caller.
    try {
        throw;
    } catch (CException& e) {
        const uint32_t status = ErrorCodeFromException(e);
        // A zero code would read as success to callers testing the status, so it is replaced by
        // DosError.
        return status ? status : ReportError(Status::DosError);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

} // namespace

void CSDoc::initialUpdateViews()
{
    POSITION position = GetFirstViewPosition();
    while (position)
        GetNextView(position)->OnInitialUpdate();
}

// Children and OLE items let go of their storages before the root they were opened under is
// replaced. Afterwards they hold none, which is why the callers go on to reopenStorage.
void CSDoc::moveTreeTo(IStorage* storage)
{
    for (CSDoc* child : m_subDocuments)
        child->releaseStorage();
    POSITION position = GetStartPosition();
    while (COleClientItem* item = GetNextClientItem(position))
        item->ReleaseStorage();
    // Referenced before the old root is released, so that passing the current root again cannot
    // drop its last reference.
    storage->AddRef();
    releaseRootStorage();
    m_lpRootStg = storage;
}

uint32_t CSDoc::saveToContainerStorage(IStorage* storage, BOOL sameAsLoad)
{
    // A null storage is accepted only with sameAsLoad, where the save goes to the current root.
    if (!storage && !sameAsLoad)
        return ReportError(Status::NotSupported);
    m_bSameAsLoad = sameAsLoad;
    m_bRemember = FALSE;
    // The root is swapped without reference counting, for the length of the save; it is put back
    // below on success and failure alike.
    IStorage* own = m_lpRootStg;
    if (!sameAsLoad)
        m_lpRootStg = storage;
    uint32_t status = Status::Ok;
    try {
        SaveToStorage();
        CommitItems(FALSE);
    } catch (...) {
        status = caughtStatus();
    }
    m_bSameAsLoad = TRUE;
    m_bRemember = TRUE;
    m_lpRootStg = own;
    // After a save into another storage the flag stays set until saveCompleted or saveToStorage
    // adopts that storage.
    if (status == Status::Ok && sameAsLoad)
        SetModifiedFlag(FALSE);
    return status;
}

uint32_t CSDoc::saveCompleted(IStorage* newStorage)
{
    CommitItems(newStorage ? TRUE : FALSE);
    if (!newStorage)
        return Status::Ok;
    moveTreeTo(newStorage);
    m_strPathName.Empty();
    m_bEmbedded = TRUE;
    SetModifiedFlag(FALSE);
    return reopenStorage();
}

uint32_t CSDoc::saveToStorage(IStorage* storage)
{
    if (!storage)
        return ReportError(Status::NotSupported);
    // On failure the document keeps its old root and its modified flag.
    if (const uint32_t status = saveToContainerStorage(storage, FALSE))
        return status;
    // The document lives in the client's storage from now on, and so does
    // its tree.
    moveTreeTo(storage);
    SetModifiedFlag(FALSE);
    return reopenStorage();
}

uint32_t CSDoc::initNewFromStorage(IStorage* storage)
{
    if (!storage)
        return ReportError(Status::NotSupported);
    uint32_t status = Status::Ok;
    try {
        DeleteContents();
        storage->AddRef();
        releaseRootStorage();
        m_lpRootStg = storage;
        m_strPathName.Empty();
        m_bEmbedded = TRUE;
        // A refusal becomes an exception, so it reaches the same handler as other failures.
        if (!OnNewDocument())
            AfxThrowMemoryException();
        SetModifiedFlag(TRUE);
        initialUpdateViews();
    } catch (...) {
        status = caughtStatus();
    }
    return status;
}

uint32_t CSDoc::loadFromStorage(IStorage* storage)
{
    if (!storage)
        return ReportError(Status::NotSupported);
    uint32_t status = Status::Ok;
    try {
        DeleteContents();
        storage->AddRef();
        releaseRootStorage();
        m_lpRootStg = storage;
        // With a null path openDocument reads the root storage already held, so the root must be
        // set first.
        status = openDocument(nullptr, OpenReadWrite, FALSE);
        if (status == Status::Ok)
            offerLinkUpdate();
    } catch (...) {
        status = caughtStatus();
    }
    SetModifiedFlag(FALSE);
    initialUpdateViews();
    return status;
}
