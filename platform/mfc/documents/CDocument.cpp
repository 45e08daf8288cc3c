/*
 * Keeps a document's views, title, path and modified flag in step, and loads and saves it by
 * running Serialize over an archive. Loading opens the file before it drops the old contents;
 * saving writes a temporary file and puts it in the target's place at the end. Both turn
 * exceptions into a message box and FALSE, so callers such as DoSave just test the result. Closing
 * is driven by the view list: when the last view goes and m_bAutoDelete is set, OnChangedViewList
 * calls OnCloseDocument, which deletes the document.
 */
#include "platform/mfc/documents/CDocument.h"

#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/documents/CDocTemplate.h"
#include "platform/mfc/documents/CView.h"
#include "platform/mfc/files/AfxOwnedDescriptor.h"
#include "platform/mfc/files/AfxReplaceFile.h"
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/files/CFile.h"
#include "platform/user/MessageBox.h"

#include <new>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

// One row of the tables below: an exception cause and the prompt for it, with separate ids for
// loading and saving.
struct CausePrompt {
    int cause;
    UINT loading;
    UINT saving;
};

// The prompts that name a file failure better than the caller's default.
constexpr CausePrompt fileCausePrompts[] = {
    {CFileException::fileNotFound, AFX_IDP_FAILED_INVALID_PATH, AFX_IDP_FAILED_INVALID_PATH},
    {CFileException::badPath, AFX_IDP_FAILED_INVALID_PATH, AFX_IDP_FAILED_INVALID_PATH},
    {CFileException::diskFull, AFX_IDP_FAILED_DISK_FULL, AFX_IDP_FAILED_DISK_FULL},
    {CFileException::accessDenied, AFX_IDP_FAILED_ACCESS_READ, AFX_IDP_FAILED_ACCESS_WRITE},
    {CFileException::sharingViolation, AFX_IDP_FAILED_ACCESS_READ, AFX_IDP_FAILED_ACCESS_WRITE},
    {CFileException::lockViolation, AFX_IDP_FAILED_ACCESS_READ, AFX_IDP_FAILED_ACCESS_WRITE},
    {CFileException::hardIO, AFX_IDP_FAILED_IO_ERROR_READ, AFX_IDP_FAILED_IO_ERROR_WRITE},
};

// Archive failures that mean the data is not of the document's form.
constexpr CausePrompt archiveCausePrompts[] = {
    {CArchiveException::endOfFile, AFX_IDP_FAILED_INVALID_FORMAT, AFX_IDP_FAILED_INVALID_FORMAT},
    {CArchiveException::badIndex, AFX_IDP_FAILED_INVALID_FORMAT, AFX_IDP_FAILED_INVALID_FORMAT},
    {CArchiveException::badClass, AFX_IDP_FAILED_INVALID_FORMAT, AFX_IDP_FAILED_INVALID_FORMAT},
    {CArchiveException::badSchema, AFX_IDP_FAILED_INVALID_FORMAT, AFX_IDP_FAILED_INVALID_FORMAT},
};

// Returns 0 for a cause that is not in the table, which callers take as "no better prompt".
template <size_t N>
UINT promptForCause(const CausePrompt (&table)[N], int cause, BOOL saving)
{
    for (const CausePrompt& entry : table) {
        if (entry.cause == cause)
            return saving ? entry.saving : entry.loading;
    }
    return 0;
}

// Picks the table by the exception's class. A file exception with accessDenied gives
// AFX_IDP_FAILED_ACCESS_WRITE when saving and AFX_IDP_FAILED_ACCESS_READ when loading; null and
// other classes, such as a memory exception, give 0.
UINT promptForException(const CException* e, BOOL saving)
{
    if (!e)
        return 0;
    if (e->IsKindOf(RUNTIME_CLASS(CFileException)))
        return promptForCause(fileCausePrompts, static_cast<const CFileException*>(e)->m_cause, saving);
    if (e->IsKindOf(RUNTIME_CLASS(CArchiveException)))
        return promptForCause(archiveCausePrompts, static_cast<const CArchiveException*>(e)->m_cause, saving);
    return 0;
}

CString messageCaption()
{
    const CWinApp* app = AfxGetApp();
    return app ? app->m_pszAppName : CString();
}

} // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // The views are detached by hand, not through RemoveView, whose OnChangedViewList could start
    // closing a document that is already being destroyed.
    POSITION position = m_viewList.GetHeadPosition();
    while (position)
        static_cast<CView*>(m_viewList.GetNext(position))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char16_t* title)
{
    m_strTitle = title;
}

void CDocument::SetPathName(const char16_t* path, BOOL addToMRU)
{
    m_strPathName = path;
    m_bEmbedded = FALSE;
    const CString name = AfxGetFileName(path);
    // A path that yields no file name leaves the title as it was.
    if (!name.IsEmpty())
        SetTitle(name);
    if (addToMRU) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL modified)
{
    m_bModified = modified;
}

void CDocument::AddView(CView* view)
{
    if (!view || view->m_pDocument == this)
        return;
    // The view has to leave its old document first, because RemoveView clears the m_pDocument that
    // is set below. If it was that document's last view, the old document may close and delete
    // itself here.
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_viewList.AddTail(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    const POSITION position = m_viewList.Find(view);
    if (!position)
        return;
    m_viewList.RemoveAt(position);
    view->m_pDocument = nullptr;
    // This call may delete the document, so nothing may use a member after it.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& position) const
{
    return static_cast<CView*>(m_viewList.GetNext(position));
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    POSITION position = GetFirstViewPosition();
    while (position) {
        // The position moves on before the view is called, so a view may remove itself from the
        // list during OnUpdate.
        CView* view = GetNextView(position);
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char16_t* path)
{
    CFile file;
    CFileException error;
    // Opening comes before DeleteContents, so a file that cannot be opened leaves the current
    // contents and modified flag alone.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Modified while it loads, so that a failure half-way is not taken for
    // a clean document.
    SetModifiedFlag(TRUE);
    try {
        // With bNoFlushOnDelete the archive's destructor does not flush while an exception from
        // Serialize is passing through.
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = this;
        // An empty file counts as an empty document; Serialize would run into the end of the data.
        if (file.GetLength() != 0)
            Serialize(archive);
        archive.Close();
        file.Close();
    } catch (CException& e) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        // The modified flag stays TRUE on this way out.
        return FALSE;
    } catch (const std::bad_alloc&) {
        file.Abort();
        DeleteContents();
        // std::bad_alloc is not a CException, so it is wrapped for the report, where it ends up
        // with the default prompt.
        CMemoryException e;
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char16_t* path)
{
    const CString target(path);
    int createError = 0;
    AfxOwnedDescriptor made;
    const CString temporary = AfxCreateFileBeside(target, &createError, &made.value);
    if (temporary.IsEmpty()) {
        CFileException e(CFileException::OsErrorToException(createError), createError, target);
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }

    // Declared outside the try block so that `abandon` can still close it from the catch blocks.
    CFile file;
    auto abandon = [&] {
        file.Abort();
        ::unlink(temporary.ToUtf8().c_str());
    };
    try {
        // Through the file made, whatever has been put at its name since.
        CFileException openError;
        if (!file.Open(AfxDescriptorPath(made.value), CFile::modeReadWrite | CFile::shareExclusive, &openError))
            throw openError;
        CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = this;
        Serialize(archive);
        // The order matters: the archive hands over its buffered bytes, the file is closed, and
        // only then is the target replaced. An error in either close therefore still leaves the
        // target as it was.
        archive.Close();
        file.Close();
        if (const int error = AfxReplaceFile(temporary, target, made.value))
            AfxThrowFileException(CFileException::OsErrorToException(error), error, target);
    } catch (CException& e) {
        abandon();
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    } catch (const std::bad_alloc&) {
        abandon();
        CMemoryException e;
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // Reached only once the target holds the new data, so a failed save keeps the document
    // modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Removing the last view must not close the document again while it closes.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // The head is fetched afresh on each turn, because RemoveView changes the list and would make
    // a kept position stale.
    while (!m_viewList.IsEmpty()) {
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        PreCloseFrame(nullptr);
        // The view is detached before it is destroyed, so it no longer refers to the document by
        // then.
        RemoveView(view);
        view->DestroyView();
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // The flag is restored before this test, so a document created with it FALSE survives its own
    // closing. Deletion has to be the last step.
    if (m_bAutoDelete)
        deleteHeld();
}

// Looks for a text in three steps: the prompt for the cause, the caller's default, then the bare
// path. A diskFull file exception gives AFX_IDP_FAILED_DISK_FULL, while a genericException is in
// no table and falls to `defaultPrompt`. An empty text after a lookup means that the string table
// had nothing for that id.
void CDocument::ReportSaveLoadException(const char16_t* path, CException* e, BOOL saving, UINT defaultPrompt)
{
    if (e && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return;
    const CString title = AfxGetFileTitle(path);
    CString text;
    if (const UINT prompt = promptForException(e, saving))
        AfxFormatString1(text, prompt, title);
    if (text.IsEmpty())
        AfxFormatString1(text, defaultPrompt, title);
    if (text.IsEmpty())
        text = path; // without a string table the path still says what failed
    MessageBoxW(nullptr, text, messageCaption(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strTitle;
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (MessageBoxW(nullptr, prompt, messageCaption(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    // The answer is the save's own result, so a failed save also stops the document from closing.
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoSave(const char16_t* path, BOOL replace)
{
    // The path is copied first, because DoFileSave passes the document's own m_strPathName, which
    // SetPathName overwrites.
    const CString newName(path);
    // Save As would ask for the name in a file dialog; there is none.
    if (newName.IsEmpty())
        return FALSE;
    if (!OnSaveDocument(newName))
        return FALSE;
    // Without `replace` the file is just a copy, and the document keeps its path and title.
    if (replace)
        SetPathName(newName);
    return TRUE;
}

// Unless DoSave is overridden to supply a name, a document with no writable path gets FALSE here
// and stays unsaved.
BOOL CDocument::DoFileSave()
{
    // A file that is gone or may not be written is saved under a new name.
    if (m_strPathName.IsEmpty() || ::access(m_strPathName.ToUtf8().c_str(), W_OK) != 0)
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}
