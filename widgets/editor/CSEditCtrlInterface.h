#pragma once
// The editors' text control behind one interface, whichever control is
// underneath; its users speak in character offsets, line and column numbers
// and plain strings. The owner constructs it, calls create once, then any
// operation in any order; destroying it destroys the control window.
#include "platform/mfc/core/CString.h"
#include "platform/mfc/windows/CWnd.h"

class CSEditCtrlInterface {
public:
    CSEditCtrlInterface() = default;
    virtual ~CSEditCtrlInterface() = default;
    CSEditCtrlInterface(const CSEditCtrlInterface&) = delete;
    CSEditCtrlInterface& operator=(const CSEditCtrlInterface&) = delete;

    // Makes the control window with the style, rectangle, parent and id.
    virtual BOOL create(DWORD style, const RECT& rect, CWnd* parent, UINT id) = 0;
    // The language that colours the text, with its keywords less the excluded ones.
    virtual BOOL setLanguage(LPCWSTR languageName, LPCWSTR keywords, LPCWSTR excludedKeywords) = 0;
    // The selection's start and end offsets, the lower first.
    virtual void getSel(int* start, int* end) = 0;
    // Selects from start to end, the caret at end; equal offsets place the caret.
    virtual void setSel(int start, int end) = 0;
    // The text in place of the selection; with canUndo FALSE nothing is left to undo.
    virtual void replaceSel(LPCWSTR text, BOOL canUndo) = 0;
    virtual void getText(CString& text) = 0;
    virtual void setText(LPCWSTR text) = 0;
    // The caret at the start, or after the last character of the last line; 0.
    virtual int moveToStart() = 0;
    virtual int moveToEnd() = 0;
    virtual BOOL isModified() = 0;
    virtual void setModified(BOOL modified) = 0;
    // Find, mark-all and the replaces; nonzero when something was found.
    virtual short findNext(CString text, short matchCase, short searchUp) = 0;
    virtual short markAll(CString text, short matchCase) = 0;
    virtual BOOL replace(CString findText, CString replaceText, short matchCase, short searchUp) = 0;
    virtual short replaceAll(CString findText, CString replaceText, short matchCase) = 0;
    // The caret at the line and column with nothing selected.
    virtual void setCaretPos(int line, int column) = 0;
    // The control window.
    virtual CWnd* getWnd() = 0;
    // Re-reads the language's colours, font and options; nothing here.
    virtual void refreshLanguage() {}

    void setFocus() { getWnd()->SetFocus(); }
    DWORD getExStyle() { return getWnd()->GetExStyle(); }
    void invalidate(BOOL erase) { getWnd()->Invalidate(erase); }
};
