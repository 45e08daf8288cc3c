#pragma once
// The colouring code editor behind the editor interface: it owns its
// window, and every operation goes to that window, its controller or its
// model. Operations that need the controller do nothing, or give 0, before
// `create`.
#include "widgets/editor/CSEditCtrlInterface.h"
#include "widgets/editor/CSSECEditCtrlImpl.h"

class CSSECEditCtrl : public CSEditCtrlInterface {
public:
    CSSECEditCtrl();
    ~CSSECEditCtrl() override;
    CSSECEditCtrl(const CSSECEditCtrl&) = delete;
    CSSECEditCtrl& operator=(const CSSECEditCtrl&) = delete;

    BOOL create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    BOOL setLanguage(LPCWSTR languageName, LPCWSTR keywords, LPCWSTR excludedKeywords) override;
    void getSel(int* start, int* end) override;
    void setSel(int start, int end) override;
    void replaceSel(LPCWSTR text, BOOL canUndo) override;
    void getText(CString& text) override;
    void setText(LPCWSTR text) override;
    int moveToStart() override;
    int moveToEnd() override;
    BOOL isModified() override;
    void setModified(BOOL modified) override;
    short findNext(CString text, short matchCase, short searchUp) override;
    short markAll(CString text, short matchCase) override;
    // Reported with 10603 (read-only), 10602 (no match) or 10604 (the line
    // would pass the maximum length; the match stays selected).
    BOOL replace(CString findText, CString replaceText, short matchCase, short searchUp) override;
    short replaceAll(CString findText, CString replaceText, short matchCase) override;
    void setCaretPos(int line, int column) override;
    CWnd* getWnd() override;
    void refreshLanguage() override;

    // The alphanumeric word around the caret (the underscore is no word
    // character) and the offset of its start; the caret's line.
    virtual int getWordAtCaret(CString& word, int* offset);
    // The client point of the offset's position.
    virtual void pointFromChar(POINT* point, int offset);
    virtual void setReadOnly(BOOL readOnly);
    virtual void setAccessibleName(const CString& name);
    virtual void putAccessibleName(CString name);

    // Line-wise work: the offset of a position (line −1: the caret's line), a line's text, an insert at a position
    // (length −1: all of `text`), and a selection from `start` to `end` even when they are equal.
    int charOffset(int line, int column);
    void getLineText(int line, CString& text);
    void insertAt(int line, int column, LPCWSTR text, int length);
    void selectOffsets(int start, int end);

    // The window's model and controller, for a caller that needs them directly; null before `create`.
    CSSECEdit* model() { return m_window.model(); }
    CSSECEditController* controller() { return m_window.controller(); }

private:
    CSSECEditCtrlImpl m_window;
};
