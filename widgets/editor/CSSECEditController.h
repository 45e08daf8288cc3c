#pragma once
// The code editor's controller: the caret and selection, keys, mouse,
// clipboard, drops and the context menu of one editor window, and the
// geometry of its text for proportional fonts (a point to a position and
// back, measured with the text's own shaping). It works on the window's
// model and repaints the window after each change.
#include "platform/mfc/core/CString.h"
#include "widgets/editor/CSSECEdit.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CSSECEditCtrlImpl;

// Text offered to a drop: each format with its bytes.
using CSEditDropData = std::vector<std::pair<UINT, std::vector<uint8_t>>>;

class CSSECEditController {
public:
    explicit CSSECEditController(CSSECEditCtrlImpl* window);
    CSSECEditController(const CSSECEditController&) = delete;
    CSSECEditController& operator=(const CSSECEditController&) = delete;

    SECEditPos caret() const { return m_caret; }
    bool hasSelection() const { return m_anchor != m_caret; }
    // The selection's ends, the earlier first; both the caret without one.
    void selection(SECEditPos* from, SECEditPos* to) const;
    // The caret to `position` (brought into the text), the selection
    // extended to it or cleared; scrolled into view, scroll bars updated.
    void setCaret(SECEditPos position, bool extend = false);
    // Selects from `from` to `to`, the caret at `to`.
    void select(SECEditPos from, SECEditPos to);
    // `text` in place of the selection; a refused edit beeps. False when refused.
    bool insert(std::u16string_view text, bool typed = false);

    // Find requests: select the next match from the caret (reported with
    // 10601 or 10602 when there is none), mark every match, replace every
    // match from the start of the text (reported with 10606). Matches are
    // on one line.
    bool findNext(const CString& text, bool matchCase, bool searchUp);
    bool markAll(const CString& text, bool matchCase);
    int replaceAll(const CString& findText, const CString& replaceText, bool matchCase);
    const std::vector<std::pair<SECEditPos, int>>& marks() const { return m_marks; }

    // The word ending at the caret with its start column, and the one beginning there.
    CString wordLeft(int* startColumn) const;
    CString wordRight() const;

    // The editor's commands (undo, redo, cut, copy, paste, select all, the
    // bookmark commands); TRUE when the id is one and it ran.
    BOOL command(UINT id);
    // Whether the command can run now; FALSE for an id that is none of them.
    BOOL commandEnabled(UINT id) const;

    // The window's messages: TRUE when the controller handled it.
    BOOL onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Where the context menu opens for a WM_CONTEXTMENU at `screen`:
    // (−1, −1) from the keyboard opens it at client (5, 5).
    POINT contextMenuPoint(POINT screen);
    // Shows the context menu (resource 4096) at the screen point, after the parent frame has seen it.
    void showContextMenu(POINT screen);

    // A drop is taken only when it offers Unicode text and the text is not
    // read-only; the text is inserted as it is, never run or fetched.
    bool canAcceptDrop(const CSEditDropData& data) const;
    bool drop(POINT client, const CSEditDropData& data);

    // Geometry, client coordinates: the position under a point, the point of a position.
    SECEditPos positionFromPoint(POINT point) const;
    POINT pointFromPosition(SECEditPos position) const;
    // The column nearest `x` (pixels from the text origin) on the line;
    // with `tabFlag` a tab is passed only within 4 pixels of its end.
    int columnFromX(int line, int x, bool tabFlag) const;
    // Whether the caret may be put past the end of a line; it may not.
    bool caretBeyondEnd() const { return false; }
    // Whether the caret is drawn (hidden while the context menu is open),
    // and where: at the drop point while a selection is dragged.
    bool caretShown() const { return m_caretShown; }
    SECEditPos shownCaret() const { return m_dragging ? m_dropAt : m_caret; }

private:
    void keyDown(int key);
    void moveCaret(int key, bool extend, bool control);
    void copySelection();
    void paste();
    void deleteSelection();
    void repaint();
    // The selection's text as the clipboard takes it.
    bool putOnClipboard(const std::u16string& text) const;

    CSSECEditCtrlImpl* m_window;
    SECEditPos m_caret;
    SECEditPos m_anchor;
    std::vector<std::pair<SECEditPos, int>> m_marks;
    bool m_selecting = false;
    // A press inside the selection may become a drag of it.
    bool m_dragPending = false;
    bool m_dragging = false;
    SECEditPos m_dropAt;
    bool m_caretShown = true;
};
