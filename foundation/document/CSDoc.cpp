/*
 * Keeps a tree of compound-file documents in which path names spread down to the children,
 * modified marks spread up to the parents, and the top document holds the one command history. The
 * base child constructor enters the child in its parent's list; a child that clients still hold
 * when it is removed moves to a list of detached children until it is deleted. Lifetime rests on
 * the framework's reference count together with m_bAutoDelete, m_closePending and
 * m_contentsReleased, so these must change in step. lock and unlock run up the whole parent chain.
 */
#include "foundation/document/CSDoc.h"

#include "foundation/containers/CSStringArray.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/errors/StorageResultStatus.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/mfc/documents/CDocTemplate.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/documents/CView.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

IMPLEMENT_DYNCREATE(CSDoc, COleDocument)

CSDoc::CSDoc()
{
    // A failed allocation leaves this null; getCommandHistory makes the history later on demand.
    m_commandHistory.reset(new (std::nothrow) CSCommandHistory);
    m_archiveState.encipheredWord = 0;
    m_archiveState.secondHeaderWord = 1;
    m_archiveState.formatWord = 0x100;
    m_archiveState.hasDocumentKey = true;
    m_archiveState.documentKey = GetDocumentKey();
    EnableCompoundFile(TRUE);
    stampModified();
}

// Makes a child that takes its archive settings, path and open state from the parent. Number 0
// asks addSubDocument to choose one. No command history is made, since the top document's is used.
CSDoc::CSDoc(CSDoc* parent, uint32_t number) : m_parent(parent), m_number(number)
{
    // Closing the last view must not delete a child; the parent's list decides when it goes.
    m_bAutoDelete = FALSE;
    stampModified();
    EnableCompoundFile(TRUE);
    if (!parent)
        return;
    const CSRecordArchiveDocument& state = parent->m_archiveState;
    m_archiveState.encipheredWord = 0;
    m_archiveState.secondHeaderWord = state.secondHeaderWord;
    m_archiveState.formatWord = state.formatWord;
    m_archiveState.hasDocumentKey = state.hasDocumentKey;
    m_archiveState.documentKey = state.documentKey;
    parent->addSubDocument(this);
    if (!parent->m_strPathName.IsEmpty())
        SetPathName(parent->m_strPathName, FALSE);
    m_openState = parent->m_openState;
}

CSDoc::~CSDoc()
{
    // After releaseContents these parts are already gone.
    if (!m_contentsReleased) {
        m_commandHistory.reset();
        m_summaryInfo.reset();
        deleteSubDocuments();
    }
    leaveParent();
    // Children that left the list while clients still held them outlive us.
    for (CSDoc* child : m_detachedChildren) {
        // Without a parent, unlock deletes a document only when its close is pending, so both
        // fields change together. The null pointer also keeps the child from reaching into this
        // document later.
        child->m_parent = nullptr;
        child->m_closePending = 1;
    }
    m_detachedChildren.clear();
    if (!m_temporaryCopyPath.IsEmpty()) {
        // The storage is let go before the file under it is deleted.
        releaseStorage();
        deleteTemporaryCopy();
    }
}

void CSDoc::stampModified()
{
    m_modifiedDate = GetCurrentDateNumber();
    m_modifiedTime = GetCurrentTimeSeconds();
}

void CSDoc::deleteSubDocuments()
{
    // Each pass must shorten the list or the loop would not end: releaseContents moves the child
    // out of it, and the child's destructor erases it through leaveParent.
    while (!m_subDocuments.empty()) {
        CSDoc* child = m_subDocuments.back();
        // One reference is the document's own, so 2 or more means that a client holds it.
        if (child->m_dwRef >= 2) {
            // An automation client still holds it: it lives on without its
            // tree and deletes itself at its last unlock.
            child->releaseContents();
            continue;
        }
        delete child;
    }
}

// Looks in both lists, because a child whose contents were released sits among the detached ones.
// m_parent itself is left as it is.
void CSDoc::leaveParent()
{
    if (!m_parent)
        return;
    auto& list = m_parent->m_subDocuments;
    const auto found = std::find(list.begin(), list.end(), this);
    if (found != list.end())
        list.erase(found);
    auto& detached = m_parent->m_detachedChildren;
    const auto loose = std::find(detached.begin(), detached.end(), this);
    if (loose != detached.end())
        detached.erase(loose);
}

BOOL CSDoc::setSavePreviewPicture(BOOL flag)
{
    m_savePreviewPicture = flag ? 1 : 0;
    return TRUE;
}

void CSDoc::setModified(BOOL flag, BOOL keepStamp)
{
    SetModifiedFlag(flag);
    // The flag climbs to the top document. Parents are called with keepStamp FALSE, so they take a
    // new date and time even when this document keeps its own.
    if (m_parent)
        m_parent->setModified(flag, FALSE);
    if (flag && !keepStamp)
        stampModified();
}

BOOL CSDoc::isSupportedVersion(uint16_t version) const
{
    return version == 0x101 ? TRUE : FALSE;
}

BOOL CSDoc::handleError(uint32_t status, uint16_t& handled)
{
    // The question climbs to the top document, where this version answers that the error was not
    // handled.
    if (m_parent)
        return m_parent->handleError(status, handled);
    handled = 0;
    return FALSE;
}

BOOL CSDoc::reportError(uint32_t status)
{
    return m_parent ? m_parent->reportError(status) : FALSE;
}

void CSDoc::clearCommandHistory()
{
    getCommandHistory().clearCommandHistory();
}

void CSDoc::truncateRedoTail()
{
    getCommandHistory().truncateRedoTail();
}

void CSDoc::documentHook13() {}

void CSDoc::documentHook14() {}

BOOL CSDoc::documentHook15()
{
    return TRUE;
}

BOOL CSDoc::openByPath(LPCWSTR path, uint32_t flag)
{
    return openDocument(path, flag, FALSE) == 0 ? TRUE : FALSE;
}

BOOL CSDoc::documentHook18()
{
    return TRUE;
}

uint32_t CSDoc::documentHook19()
{
    return 0;
}

void CSDoc::documentHook20(uintptr_t) {}

// Gives the path when there is one or when the name is not for saving. Otherwise it builds a name
// from the title, cut at the first character a file name cannot hold, plus the template's
// extension: "Q1: Sales" with ".txt" becomes "Q1.txt".
void CSDoc::makeValidFileName(CString& name, BOOL forSaving)
{
    if (!m_strPathName.IsEmpty() || !forSaving) {
        name = m_strPathName;
        return;
    }
    std::u16string_view title = m_strTitle.view();
    const size_t cut = title.find_first_of(u"*?\"<>|:/\\");
    if (cut != std::u16string_view::npos)
        title = title.substr(0, cut);
    std::u16string result(title);
    CString extension;
    if (m_pDocTemplate && m_pDocTemplate->GetDocString(extension, CDocTemplate::filterExt) && !extension.IsEmpty()) {
        const std::u16string_view ending = extension.view();
        // The extension is added only when the name does not already end with it.
        if (result.size() < ending.size() || result.compare(result.size() - ending.size(), ending.size(), ending) != 0)
            result += ending;
    }
    name = CString(std::move(result));
}

BOOL CSDoc::querySaveChanges()
{
    // With this answer canCloseItems refuses to close a modified document.
    return FALSE;
}

BOOL CSDoc::doSaveAs(LPCWSTR, BOOL, uint32_t)
{
    return FALSE;
}

// Strips a document that clients still hold down to a shell and hands its deletion to unlock.
// m_parent stays set, so that later unlocks still reach the ancestors.
void CSDoc::releaseContents()
{
    m_commandHistory.reset();
    m_summaryInfo.reset();
    deleteSubDocuments();
    if (m_parent) {
        auto& list = m_parent->m_subDocuments;
        const auto found = std::find(list.begin(), list.end(), this);
        if (found != list.end()) {
            list.erase(found);
            // The parent still hears of our end so that it can forget us.
            m_parent->m_detachedChildren.push_back(this);
        }
    }
    // unlock deletes only with this flag on, and the destructor reads m_contentsReleased to skip
    // what was dropped here.
    m_bAutoDelete = TRUE;
    m_contentsReleased = 1;
}

uint32_t CSDoc::loadContents(uint32_t)
{
    return 0;
}

CSDoc* CSDoc::createSubDocument(uint32_t number)
{
    return new (std::nothrow) CSDoc(this, number);
}

BOOL CSDoc::initNew()
{
    return TRUE;
}

BOOL CSDoc::canCloseItems()
{
    // The session-end question applies to calls that arrive inside a sent
    // message; this platform delivers none, so only the usual check runs.
    UpdateModifiedFlag();
    if (!IsModified())
        return TRUE;
    return querySaveChanges();
}

void CSDoc::getFileFilter(CString& filter, CSStringArray& list)
{
    filter = u"All Files|*.*|";
    list.removeAll();
}

void CSDoc::SetPathName(LPCWSTR path, BOOL addToMRU)
{
    // Only a top document may enter the list of recent files; children take the same path but are
    // never added.
    COleDocument::SetPathName(path, m_parent ? FALSE : addToMRU);
    for (CSDoc* child : m_subDocuments)
        child->SetPathName(path, FALSE);
}

BOOL CSDoc::OnNewDocument()
{
    if (!newSummaryInfo())
        return FALSE;
    if (!COleDocument::OnNewDocument()) {
        const HRESULT result = getNewStorageResult();
        // Memory failures, and a success code, do not point to the temporary file, so they are
        // reported without the folder's name.
        if (result == STG_E_INSUFFICIENTMEMORY || result == E_OUTOFMEMORY || SUCCEEDED(result)) {
            // A result that maps to zero is reported as NotSupported, so the failure never passes
            // as success.
            const uint32_t status = StatusFromOleResult(result);
            (void)ReportError(status ? status : Status::NotSupported);
            return FALSE;
        }
        (void)ReportError(StatusFromStorageResult(result), 0,
            CString(u"cannot make a temporary file in the folder ") + scratchFolder());
        return FALSE;
    }
    return initNew();
}

BOOL CSDoc::OnOpenDocument(LPCWSTR path)
{
    return openByPath(path, OpenReadWrite);
}

BOOL CSDoc::OnSaveDocument(LPCWSTR path)
{
    return saveByPath(path, 0);
}

void CSDoc::OnCloseDocument()
{
    // A child does not close by this route; removeSubDocument calls the framework's version
    // directly.
    if (m_parent)
        return;
    if (m_bAutoDelete && m_dwRef > 1) {
        // Automation clients still hold the tree: close it now, delete it
        // at their last unlock.
        m_bAutoDelete = FALSE;
        COleDocument::OnCloseDocument();
        // A top document has no parent, so unlock needs both this flag and the pending close to
        // delete it.
        m_bAutoDelete = TRUE;
        m_closePending = 1;
        return;
    }
    COleDocument::OnCloseDocument();
}

BOOL CSDoc::SaveModified()
{
    // Children always agree; the top document alone asks, and only while prompting is on.
    if (m_savePrompt && !m_parent)
        return canCloseItems();
    return TRUE;
}

void CSDoc::PreCloseFrame(CFrameWnd* frame)
{
    COleDocument::PreCloseFrame(frame);
    for (CSDoc* child : m_subDocuments)
        child->PreCloseFrame(frame);
}

BOOL CSDoc::DoSave(LPCWSTR path, BOOL replace)
{
    return doSaveAs(path, replace, 0);
}

BOOL CSDoc::DoFileSave()
{
    // A document not opened for reading and writing is not saved in place but goes through DoSave
    // without a path.
    if (m_openState != OpenReadWrite)
        return DoSave(nullptr, TRUE);
    return COleDocument::DoFileSave();
}

void CSDoc::UpdateModifiedFlag()
{
    POSITION position = GetStartPosition();
    while (COleClientItem* item = GetNextClientItem(position)) {
        // Static items are passed over. The first modified item settles the matter, and keepStamp
        // TRUE leaves this document's own date and time alone.
        if (item->GetType() != OT_STATIC && item->IsModified()) {
            setModified(TRUE, TRUE);
            return;
        }
    }
}

void CSDoc::OnShowViews(BOOL visible)
{
    COleDocument::OnShowViews(visible);
    if (visible)
        offerLinkUpdate();
}

void CSDoc::onFileSave()
{
    getTopLevelDocument()->DoFileSave();
}

void CSDoc::onFileClose()
{
    CSDoc* top = getTopLevelDocument();
    // SaveModified looks at the top document's own flag, so a change found in any child is first
    // copied into it.
    top->SetModifiedFlag(top->isModifiedTree() ? TRUE : FALSE);
    if (top->SaveModified())
        top->OnCloseDocument();
}

bool CSDoc::isCommandEnabled(UINT command) const
{
    return command == ID_FILE_SAVE || command == ID_FILE_CLOSE || command == ID_FILE_SAVE_AS;
}

CSDoc* CSDoc::getTopLevelDocument()
{
    CSDoc* document = this;
    while (document->m_parent)
        document = document->m_parent;
    return document;
}

const CSDoc* CSDoc::getTopLevelDocument() const
{
    const CSDoc* document = this;
    while (document->m_parent)
        document = document->m_parent;
    return document;
}

CSDoc* CSDoc::getSubDocument(int32_t index) const
{
    if (index < 0 || index >= getSubDocumentCount())
        return nullptr;
    return m_subDocuments[static_cast<size_t>(index)];
}

void CSDoc::addSubDocument(CSDoc* child)
{
    if (!child)
        return;
    // Keeps the counter above the numbers in use: if it stands at 3, a child that brings 7 moves
    // it to 8, and the next child with number 0 gets 8.
    if (child->m_number == 0)
        child->m_number = m_nextSubDocumentNumber++;
    else if (m_nextSubDocumentNumber <= child->m_number)
        m_nextSubDocumentNumber = child->m_number + 1;
    child->m_parent = this;
    m_subDocuments.push_back(child);
}

CSDoc* CSDoc::findSubDocument(uint32_t number) const
{
    for (CSDoc* child : m_subDocuments) {
        if (child->m_number == number)
            return child;
    }
    return nullptr;
}

// Closes the child's views and the child itself. It may be deleted here, so the caller must not
// use the pointer after TRUE.
BOOL CSDoc::removeSubDocument(CSDoc* child)
{
    if (!child || std::find(m_subDocuments.begin(), m_subDocuments.end(), child) == m_subDocuments.end())
        return FALSE;
    // Closing must not delete the child: whether it goes depends on its
    // automation references.
    child->m_bAutoDelete = FALSE;
    POSITION position = child->GetFirstViewPosition();
    while (position) {
        CView* view = child->GetNextView(position);
        child->RemoveView(view);
        view->DestroyView();
        // Removing a view changes the list, so the walk starts again from its head.
        position = child->GetFirstViewPosition();
    }
    // The qualified call passes by CSDoc::OnCloseDocument, which returns at once for a child.
    child->COleDocument::OnCloseDocument();
    if (child->m_dwRef < 2)
        delete child;
    else
        child->releaseContents();
    return TRUE;
}

// The base createSubDocument already puts the child into the list, so a later failure must take it
// out with removeSubDocument. On success the parent's list owns the child that is returned.
CSDoc* CSDoc::newSubDocument()
{
    CSDoc* child = createSubDocument(0);
    if (!child) {
        reportError(ReportError(Status::MemoryFull));
        return nullptr;
    }
    uint32_t status = child->createSubDocumentStorage();
    if (status == 0 && !child->initNew())
        status = ReportError(Status::NotSupported);
    if (status != 0) {
        reportError(status);
        removeSubDocument(child);
        return nullptr;
    }
    return child;
}

bool CSDoc::isModifiedTree()
{
    if (IsModified())
        return true;
    return std::any_of(m_subDocuments.begin(), m_subDocuments.end(), [](CSDoc* child) { return child->isModifiedTree(); });
}

uint32_t CSDoc::normalizedObjectCounter()
{
    // The check runs before a number is given out, so MaximumObjectNumber itself is still used and
    // the next call starts again at 1. The flag records that numbers may repeat from then on.
    if (m_nextObjectNumber > MaximumObjectNumber) {
        m_nextObjectNumber = 1;
        m_objectCounterWrapped = 1;
    }
    return m_nextObjectNumber;
}

uint32_t CSDoc::nextObjectNumber()
{
    const uint32_t number = normalizedObjectCounter();
    ++m_nextObjectNumber;
    return number;
}

bool CSDoc::newSummaryInfo()
{
    // The old information goes first, so after a failure the document has none.
    m_summaryInfo.reset();
    try {
        auto made = std::make_unique<CSSummaryInfo>();
        // The constructor cannot say whether its defaults were all made, so
        // they are made again here, where a failure can be reported.
        if (made->resetDefaults() && made->startNewDocument()) {
            // Taken over only when both steps succeeded, so a half-made object is never kept.
            m_summaryInfo = std::move(made);
            return true;
        }
    } catch (const CMemoryException&) {
    } catch (const std::bad_alloc&) {
    }
    (void)ReportError(Status::MemoryFull);
    return false;
}

CSCommandHistory& CSDoc::getCommandHistory()
{
    CSDoc* top = getTopLevelDocument();
    // Covers a top document whose history could not be made at construction or was released.
    if (!top->m_commandHistory)
        top->m_commandHistory = std::make_unique<CSCommandHistory>();
    return *top->m_commandHistory;
}

uint32_t CSDoc::executeCommand(CSCommand* command)
{
    return getCommandHistory().executeCommand(command);
}

uint32_t CSDoc::undoCommand()
{
    return getCommandHistory().undoCommand();
}

uint32_t CSDoc::redoCommand()
{
    return getCommandHistory().redoCommand();
}

bool CSDoc::getUndoCommandName(CString& name)
{
    return getCommandHistory().getUndoCommandName(name);
}

bool CSDoc::getRedoCommandName(CString& name)
{
    return getCommandHistory().getRedoCommandName(name);
}

int32_t CSDoc::getUndoNames(CSStringArray& names)
{
    return getCommandHistory().getUndoNames(names);
}

int32_t CSDoc::getRedoNames(CSStringArray& names)
{
    return getCommandHistory().getRedoNames(names);
}

void CSDoc::hold()
{
    // Only the first hold saves the flag; a second one would save the FALSE set below, and the
    // last release would restore the wrong value.
    if (m_holdCount++ == 0)
        m_autoDeleteBeforeHold = m_bAutoDelete;
    m_bAutoDelete = FALSE;
}

void CSDoc::release()
{
    // A release without a hold is ignored.
    if (m_holdCount <= 0)
        return;
    if (--m_holdCount != 0)
        return;
    // Restored before the framework is told, since it acts on this flag. The document may be gone
    // after that call, so nothing may follow it.
    m_bAutoDelete = m_autoDeleteBeforeHold;
    // The framework closes (and deletes) an auto-delete document without views.
    OnChangedViewList();
}

// Locks the ancestors too, so a held child keeps its whole chain alive. The result is this
// document's own count.
DWORD CSDoc::lock()
{
    if (m_parent)
        m_parent->lock();
    return InternalAddRef();
}

DWORD CSDoc::unlock()
{
    // Saved now because the document may be deleted before the parent is unlocked.
    CSDoc* parent = m_parent;
    // The final release deletes the document: nothing of it is read after.
    DWORD left = InternalRelease();
    // A count of 1 is the document's own reference: no client is left. An open top document has
    // neither a parent nor a pending close and stays, as does a child still in its tree with
    // auto-delete off.
    if (left == 1 && m_bAutoDelete && (parent || m_closePending)) {
        deleteHeld();
        left = 0;
    }
    // Comes last, because the child's destructor still edits the parent's lists.
    if (parent)
        (void)parent->unlock();
    return left;
}

HRESULT CSDoc::queryInterfaceAndActivate(REFIID iid, void** object)
{
    const HRESULT result = ExternalQueryInterface(iid, object);
    // The query has already added a reference to this document, so only the chain above it is
    // locked, to match what unlock takes back.
    if (SUCCEEDED(result) && m_parent)
        m_parent->lock();
    return result;
}

void* CSDoc::getInterfaceAndLock(REFIID iid, BOOL addRef)
{
    // GetInterface adds no reference, so here lock counts this document as well as its ancestors.
    void* part = GetInterface(iid);
    if (part && addRef)
        lock();
    return part;
}

void CSDoc::initConnectionPoints(const CSConnectionMap* map)
{
    m_connectionMap = map;
    m_connectionPoints.init(this, map);
}

void* CSDoc::GetInterfaceHook(REFIID iid)
{
    // The container is offered only after initConnectionPoints has set a map; before that the
    // request goes to the base.
    if (m_connectionMap && iid == IID_IConnectionPointContainer)
        return static_cast<IConnectionPointContainer*>(&m_connectionPoints);
    return COleDocument::GetInterfaceHook(iid);
}

BOOL CSDoc::closeViews()
{
    // A view that agrees is closed at once; the document itself stays
    // open whatever its auto-delete flag says, its caller decides.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    BOOL closed = TRUE;
    POSITION position = GetFirstViewPosition();
    while (position) {
        CView* view = GetNextView(position);
        // A refusal ends the walk, but views closed before it stay closed.
        if (!view->OnCloseRequest()) {
            closed = FALSE;
            break;
        }
        RemoveView(view);
        view->DestroyView();
        position = GetFirstViewPosition();
    }
    m_bAutoDelete = autoDelete;
    return closed;
}

void CSDoc::reserveItemNumber(uint32_t number)
{
    // Moves the counter past a number already in use: with 3 next, reserving 5 makes it 6; with 9
    // next, nothing changes.
    if (m_dwNextItemNumber <= number)
        m_dwNextItemNumber = number + 1;
}

bool CSDoc::getTitleProperty(CString& title) const
{
    if (!m_summaryInfo) {
        // Emptied so that the caller is not left with an earlier text.
        title.Empty();
        return false;
    }
    return m_summaryInfo->getTitle(title);
}

bool CSDoc::getCommentsProperty(CString& comments) const
{
    if (!m_summaryInfo) {
        comments.Empty();
        return false;
    }
    return m_summaryInfo->getComments(comments);
}
