#pragma once
// The editor the formula, custom-function and SQL-expression editors write
// in, seen only through character offsets, line and column numbers and
// plain strings, so that the colouring code editor and the plain edit serve
// the same callers. Lines and columns count from 0; an offset counts
// characters from the start of the text, a line break being "\r\n".
//
// Calling order: construct, `create` once (a child of the owner's frame),
// then `setReadOnly` where the implementation has it and `setLanguage`;
// every other operation may follow in any order. The destructor destroys
// the window.
#include "platform/mfc/core/CString.h"
#include "platform/mfc/windows/CWnd.h"

#include <memory>

struct AFX_CMDHANDLERINFO;

// Sent to the parent frame before the editor shows its context menu:
// WPARAM the controller, LPARAM the popup (a CMenu*); the frame may add,
// remove or disable items first.
constexpr UINT CSEditCtrlContextMenuMessage = 0x38FF;
// The context menu's resource and the command of its last item.
constexpr UINT CSEditCtrlContextMenuId = 4096;
constexpr UINT CSEditCtrlToggleBookmarkId = 40267;
// The pane id an owner gives the editor it hosts in its frame.
constexpr UINT CSEditCtrlPaneId = 0xE900;

class CSEditCtrlInterface {
public:
    virtual ~CSEditCtrlInterface();

    // Makes the control window as a child of `parent`; FALSE when it cannot.
    virtual BOOL create(DWORD style, const RECT& rect, CWnd* parent, UINT id) = 0;
    // The language registered under `languageName` colours the text; when
    // `keywords` is given, the language's keywords become its blank-separated
    // words less those of `excludedKeywords` (compared exactly).
    virtual BOOL setLanguage(LPCWSTR languageName, LPCWSTR keywords, LPCWSTR excludedKeywords) = 0;
    // The selection's start and end as offsets, the smaller first; both the
    // caret's offset with no selection; both 0 before `create`.
    virtual void getSel(int* start, int* end) = 0;
    // Equal offsets place the caret; different ones select from `start` to
    // `end`, leaving the caret at `end`.
    virtual void setSel(int start, int end) = 0;
    // `text` in place of the selection (or at the caret); with `canUndo`
    // FALSE the undo and redo histories are emptied afterwards.
    virtual void replaceSel(LPCWSTR text, BOOL canUndo) = 0;
    virtual void getText(CString& text) = 0;
    // Replaces the whole text; loading a text cannot be undone.
    virtual void setText(LPCWSTR text) = 0;
    // The caret to the start, or after the last character, scrolled into view; both return 0.
    virtual int moveToStart() = 0;
    virtual int moveToEnd() = 0;
    virtual BOOL isModified() = 0;
    virtual void setModified(BOOL modified) = 0;
    // Selects the next match from the caret; FALSE, after a message, when there is none.
    virtual short findNext(CString text, short matchCase, short searchUp) = 0;
    // Marks every match; FALSE, after a message, when there is none.
    virtual short markAll(CString text, short matchCase) = 0;
    // Replaces the match after the selection (before it searching up) and
    // selects the one after; FALSE, after a message, when it cannot.
    virtual BOOL replace(CString findText, CString replaceText, short matchCase, short searchUp) = 0;
    // Replaces every match of the whole text and says how many.
    virtual short replaceAll(CString findText, CString replaceText, short matchCase) = 0;
    // Negative values count as 0; no selection afterwards.
    virtual void setCaretPos(int line, int column) = 0;
    // The control window; null before `create`.
    virtual CWnd* getWnd() = 0;
    // The language re-reads its colours, font and options; nothing here.
    virtual void refreshLanguage();
    // A command the frame does not handle, routed unchanged into the control
    // window's own command handling; TRUE when that handled it.
    virtual BOOL routeCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    void setFocus();
    DWORD getExStyle();
    void invalidate(BOOL erase);

    // Whether the colouring editor can be made; it always can.
    static BOOL isSyntaxEditorAvailable();
    // The colouring editor when it can be made.
    static std::unique_ptr<CSEditCtrlInterface> createEditor();
};
