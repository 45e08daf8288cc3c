#pragma once
// The framework's document: the data that views show, with its path, title
// and modified flag, the list of its views, and the plain file form of
// opening and saving (the document serialized through an archive).
#include "platform/mfc/collections/AfxPosition.h"
#include "platform/mfc/collections/CObList.h"
#include "platform/mfc/com/CCmdTarget.h"
#include "platform/mfc/core/CString.h"

class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

// Prompt ids of the framework's string table.
constexpr UINT AFX_IDS_UNTITLED = 61443;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61714;
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 61728;
constexpr UINT AFX_IDP_FAILED_INVALID_PATH = 61729;
constexpr UINT AFX_IDP_FAILED_DISK_FULL = 61730;
constexpr UINT AFX_IDP_FAILED_ACCESS_READ = 61731;
constexpr UINT AFX_IDP_FAILED_ACCESS_WRITE = 61732;
constexpr UINT AFX_IDP_FAILED_IO_ERROR_READ = 61733;
constexpr UINT AFX_IDP_FAILED_IO_ERROR_WRITE = 61734;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
    friend class CDocTemplate;
    friend class CMultiDocTemplate;

public:
    CDocument();
    // Leaves the template's list; views still attached lose their document.
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char16_t* title);
    const CString& GetPathName() const { return m_strPathName; }
    // Takes the path as given (no normalising), ends the embedded state and
    // makes the file name (after the last '/' or '\\') the title. With
    // `addToMRU` the application's recent-file list gets the path.
    virtual void SetPathName(const char16_t* path, BOOL addToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    // The view list, in the order the views were added. Adding sets the
    // view's document, removing clears it; both call OnChangedViewList.
    void AddView(CView* view);
    void RemoveView(CView* view);
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& position) const;
    // Every view except `sender` gets OnUpdate with the hints, in list order.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    // When the last view has gone and the document deletes itself
    // automatically, the document closes.
    virtual void OnChangedViewList();

    // Empties the document's data; the base has none.
    virtual void DeleteContents();
    // DeleteContents, no path, not modified; TRUE.
    virtual BOOL OnNewDocument();
    // Reads the file through an archive and Serialize; on failure the
    // contents are deleted, the failure reported and FALSE returned.
    virtual BOOL OnOpenDocument(const char16_t* path);
    // Writes a new file beside `path` and moves it over `path` only once it
    // is written, flushed and closed; on any failure `path` is untouched,
    // the failure is reported and FALSE returned.
    virtual BOOL OnSaveDocument(const char16_t* path);
    // Destroys the views, deletes the contents and, when the document
    // deletes itself automatically, the document.
    virtual void OnCloseDocument();
    // Tells the user that loading or saving `path` failed: the prompt that
    // the exception's cause names, else `defaultPrompt`, with the file's
    // title, in a message box. A user exception was reported already.
    virtual void ReportSaveLoadException(const char16_t* path, CException* e, BOOL saving, UINT defaultPrompt);
    // TRUE when the document may be closed: unmodified, or the user chose
    // not to save, or the save asked for worked.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Called before a frame of the document closes; the base does nothing.
    virtual void PreCloseFrame(CFrameWnd* frame);
    // Saves under `path`; an empty or null path is Save As, which without a
    // file dialog has no name and fails. With `replace` the document takes
    // the path as its own.
    virtual BOOL DoSave(const char16_t* path, BOOL replace = TRUE);
    // Save: under the document's path when it can be written, else Save As.
    virtual BOOL DoFileSave();

    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CObList m_viewList;
    BOOL m_bModified = FALSE;
};
