#pragma once
// The editor interface over the plain edit (CSMFCEditCtrl): text,
// selection, caret, the modified flag and one-step undo, without colouring.
// A language is accepted and ignored; find, mark-all and the replaces do
// nothing and report that nothing was found. Offsets count UTF-16 units,
// a line break ("\r\n") as two.
#include "widgets/editor/CSEditCtrlInterface.h"
#include "widgets/editor/CSMFCEditCtrl.h"

// The styles every plain edit is made with, beside the caller's: both
// scroll bars, several lines, scrolling as the caret moves, the selection
// kept when the focus leaves, and Enter breaking the line.
constexpr DWORD CSMFCEditCtrlStyle = 0x003011C4;

class CSMFCEditCtrlInterface : public CSEditCtrlInterface {
public:
    CSMFCEditCtrlInterface() = default;
    // Destroys the edit window.
    ~CSMFCEditCtrlInterface() override;

    BOOL create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    BOOL setLanguage(LPCWSTR languageName, LPCWSTR keywords, LPCWSTR excludedKeywords) override;
    void getSel(int* start, int* end) override;
    void setSel(int start, int end) override;
    void replaceSel(LPCWSTR text, BOOL canUndo) override;
    void getText(CString& text) override;
    void setText(LPCWSTR text) override;
    int moveToStart() override;
    // The caret after the last character of the last line.
    int moveToEnd() override;
    BOOL isModified() override;
    void setModified(BOOL modified) override;
    short findNext(CString text, short matchCase, short searchUp) override;
    short markAll(CString text, short matchCase) override;
    BOOL replace(CString findText, CString replaceText, short matchCase, short searchUp) override;
    short replaceAll(CString findText, CString replaceText, short matchCase) override;
    // The caret at the column of the line with nothing selected; neither is
    // limited, the edit keeps the offset within its text.
    void setCaretPos(int line, int column) override;
    CWnd* getWnd() override;

private:
    CSMFCEditCtrl m_edit;
};
