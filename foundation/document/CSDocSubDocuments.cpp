// The storages of sub-documents: "Subdocument <number>" inside the parent's
// storage, created, opened, loaded and saved with the tree.
#include "foundation/document/CSDoc.h"

#include <algorithm>
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"
#include "platform/storage/StorageApi.h"

#include <new>
#include <string>

namespace {

// Both modes for a new or reopened storage ask for write access. Only openStorageIn falls back to
// the weaker mode below, so creating under a read-only parent is reported as a failure.
constexpr DWORD createSubStorage = 0x11012;
constexpr DWORD openSubStorage = 0x10012;
// A storage can give its elements no more access than it has itself.
constexpr DWORD openSubStorageReadOnly = 0x10010;

// Gives up one reference and clears the caller's pointer, so a second call on the same variable
// does nothing.
void releaseStorageInterface(IStorage*& storage)
{
    if (storage) {
        storage->Release();
        storage = nullptr;
    }
}

CString decimal(uint32_t number)
{
    return CString::FromUtf8(std::to_string(number));
}

} // namespace

// Number 3 gives "Subdocument 3", without padding. Creating, opening, saving and destroying a
// storage all take the name from here. A change of the format would leave the storages in existing
// documents unfound.
CString CSDoc::subDocumentStorageName(uint32_t number)
{
    return CString(u"Subdocument ") + decimal(number);
}

// Reports failure as a status code, unlike openSubDocumentStorage, which throws. A missing parent
// or a parent without a root storage counts as E_UNEXPECTED.
uint32_t CSDoc::createSubDocumentStorage()
{
    IStorage* parentStorage = m_parent ? m_parent->m_lpRootStg : nullptr;
    IStorage* storage = nullptr;
    const HRESULT result = parentStorage
        ? parentStorage->CreateStorage(subDocumentStorageName(m_number), createSubStorage, 0, 0, &storage)
        : E_UNEXPECTED;
    if (FAILED(result)) {
        const COleException failure(result);
        return ErrorCodeFromException(failure);
    }
    // The old storage is given up only now that the new one exists, so a failed creation leaves
    // the document with the storage it had.
    releaseRootStorage();
    m_lpRootStg = storage;
    return Status::Ok;
}

void CSDoc::openSubDocumentStorage()
{
    openStorageIn(m_parent ? m_parent->m_lpRootStg : nullptr);
}

// Throws a COleException on failure, with the document's present storage untouched. The code in
// the exception matters: openOrCreateSubDocumentStorage decides by it.
void CSDoc::openStorageIn(IStorage* parentStorage)
{
    IStorage* storage = nullptr;
    const CString name = subDocumentStorageName(m_number);
    // A null parent yields E_UNEXPECTED, which is not the access-denied code, so the second
    // attempt below runs only with a real parent.
    HRESULT result = parentStorage ? parentStorage->OpenStorage(name, nullptr, openSubStorage, nullptr, 0, &storage)
                                   : E_UNEXPECTED;
    // In a document opened read-only the sub-documents are read-only too.
    if (result == STG_E_ACCESSDENIED)
        result = parentStorage->OpenStorage(name, nullptr, openSubStorageReadOnly, nullptr, 0, &storage);
    if (FAILED(result))
        AfxThrowOleException(result);
    releaseRootStorage();
    m_lpRootStg = storage;
}

uint32_t CSDoc::openOrCreateSubDocumentStorage()
{
    try {
        openSubDocumentStorage();
    } catch (COleException& e) {
        // Only a storage that does not exist leads to creation. One that exists but cannot be
        // opened is reported instead, so its contents are not put at risk by a create call.
        if (e.m_sc != STG_E_FILENOTFOUND)
            return ErrorCodeFromException(e);
        return createSubDocumentStorage();
    } catch (CException& e) {
        return ErrorCodeFromException(e);
    }
    return Status::Ok;
}

// Takes the pointer out of the list and does nothing else to the child; false means it was not
// listed.
bool CSDoc::takeSubDocumentOut(CSDoc* child)
{
    const auto found = std::find(m_subDocuments.begin(), m_subDocuments.end(), child);
    if (found == m_subDocuments.end())
        return false;
    m_subDocuments.erase(found);
    return true;
}

// Appends at the end and ignores a child already listed. Taking b out of a, b, c and putting it
// back gives a, c, b.
void CSDoc::putSubDocumentBack(CSDoc* child)
{
    if (std::find(m_subDocuments.begin(), m_subDocuments.end(), child) == m_subDocuments.end())
        m_subDocuments.push_back(child);
}

uint32_t CSDoc::loadSubDocument(IStorage* parentStorage, uint32_t flags)
{
    try {
        // The document counts as modified until its contents have loaded completely; a failed load
        // leaves the flag set.
        SetModifiedFlag(TRUE);
        // A storage the document already holds is used as it is, and parentStorage is then
        // ignored.
        if (!m_lpRootStg)
            openStorageIn(parentStorage);
        if (const uint32_t status = loadContents(flags))
            return status;
        SetModifiedFlag(FALSE);
    } catch (CException& e) {
        return ErrorCodeFromException(e);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// With sameAsLoad the contents go into the storage already held. Otherwise a new storage is made
// under parentStorage, and remember decides whether the document moves to it or returns to the
// original, as when saving a copy.
uint32_t CSDoc::saveSubDocument(IStorage* parentStorage, BOOL sameAsLoad, BOOL remember, uint32_t flags)
{
    m_bSameAsLoad = sameAsLoad;
    m_bRemember = remember;
    IStorage* original = nullptr;
    try {
        if (!sameAsLoad) {
            original = m_lpRootStg;
            // The original is parked with its reference kept. The member must be null here, or the
            // clean-up in the handlers below would release the original before putting it back.
            m_lpRootStg = nullptr;
            IStorage* storage = nullptr;
            const HRESULT result = parentStorage
                ? parentStorage->CreateStorage(subDocumentStorageName(m_number), createSubStorage, 0, 0, &storage)
                : E_UNEXPECTED;
            if (FAILED(result))
                AfxThrowOleException(result);
            m_lpRootStg = storage;
        }
        saveContents(flags);
        // True only when the document is moving to the new storage; saving in place or saving a
        // copy passes false.
        CommitItems(remember && !sameAsLoad);
        if (remember)
            SetModifiedFlag(FALSE);
        if (!sameAsLoad) {
            if (remember) {
                releaseStorageInterface(original);
            } else {
                // A copy was written: the new storage is let go and the document continues on the
                // original, whose reference was held all along.
                releaseRootStorage();
                m_lpRootStg = original;
            }
        }
    } catch (CException& e) {
        // Undoes the switch, so that after a failure the document is on the storage it had before
        // the call.
        if (!sameAsLoad) {
            releaseRootStorage();
            m_lpRootStg = original;
        }
        return ErrorCodeFromException(e);
    } catch (const std::bad_alloc&) {
        if (!sameAsLoad) {
            releaseRootStorage();
            m_lpRootStg = original;
        }
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t CSDoc::loadSubDocuments(uint32_t flags)
{
    if (m_subDocuments.empty())
        return Status::Ok;
    WriteDiagnosticEvent(u"Loading subreport documents",
        {{u"Number of subreports", decimal(static_cast<uint32_t>(m_subDocuments.size()))}});
    // A loading child may not change the list under the walk.
    const std::vector<CSDoc*> children = m_subDocuments;
    // Stops at the first child that fails; the children loaded before it stay loaded.
    for (CSDoc* child : children) {
        if (const uint32_t status = child->loadSubDocument(m_lpRootStg, flags))
            return status;
    }
    return Status::Ok;
}

uint32_t CSDoc::saveSubDocuments(uint32_t flags)
{
    for (CSDoc* child : m_subDocuments) {
        // Children are saved under this document's current root storage and with its own two
        // flags, which saveSubDocument sets before writing. One save mode thus carries down the
        // tree.
        if (const uint32_t status = child->saveSubDocument(m_lpRootStg, m_bSameAsLoad, m_bRemember, flags))
            return status;
    }
    return Status::Ok;
}

BOOL CSDoc::removeSubDocumentAndStorage(CSDoc* subDocument)
{
    if (!subDocument)
        return FALSE;
    // The name is built before the removal, and the pointer is not used again after it.
    const CString name = subDocumentStorageName(subDocument->m_number);
    if (!removeSubDocument(subDocument))
        return FALSE;
    // A document without a storage has nothing to destroy; the result tells only that the
    // sub-document left the tree.
    if (m_lpRootStg)
        m_lpRootStg->DestroyElement(name);
    return TRUE;
}
