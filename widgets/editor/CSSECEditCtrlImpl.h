#pragma once
// The code editor's window: it owns its text model and controller, paints
// the visible lines through the renderer's context in the colours of the
// model's language (every run shaped with its tabs), keeps the vertical
// scroll position in whole lines, and answers accessibility queries with
// its accessible name only (never the text).
#include "platform/mfc/windows/CWnd.h"
#include "widgets/editor/CSSECEdit.h"
#include "widgets/editor/CSSECEditController.h"

#include <memory>

class CSSECEditCtrlImpl : public CWnd {
    DECLARE_DYNAMIC(CSSECEditCtrlImpl)
public:
    CSSECEditCtrlImpl();
    ~CSSECEditCtrlImpl() override;

    // Makes the window (its own class, no text) and attaches the controller and a new model.
    BOOL create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Null before `create`.
    CSSECEditController* controller() const { return m_controller.get(); }
    CSSECEdit* model() const { return m_model.get(); }

    void setAccessibleName(const CString& name) { m_accessibleName = name; }
    const CString& accessibleName() const { return m_accessibleName; }

    // Geometry in client pixels.
    int lineHeight() const { return m_lineHeight; }
    int averageCharWidth() const { return m_averageWidth; }
    // Where column 0 starts: after the bookmark margin, less the horizontal scroll.
    int textOrigin() const;
    int firstVisibleLine() const { return m_firstLine; }
    int visibleLineCount() const;
    // The width of the first `columns` characters of the line, tabs expanded.
    int textWidth(int line, int columns) const;
    // The line's top as the first visible line is scrolled to.
    void scrollTo(int firstLine, int horizontal);
    void ensureVisible(SECEditPos position);
    // Ranges, positions and enabled state of both scroll bars.
    void updateScrollBars();
    // The font of the model's language (made again when that changes).
    void refreshFont();

    // The parent frame's translation (its accelerators) first, then the editor's.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The command routing of the window, for commands a frame hands back.
    BOOL routeCmdMsg(UINT id, int code) { return OnCmdMsg(id, code); }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void paint();
    void scrolled(int bar, int request);
    void modelChanged();

    std::unique_ptr<CSSECEdit> m_model;
    std::unique_ptr<CSSECEditController> m_controller;
    CString m_accessibleName;
    HFONT m_font = nullptr;
    int m_lineHeight = 16;
    int m_averageWidth = 8;
    int m_firstLine = 0;
    int m_horizontal = 0;
};
