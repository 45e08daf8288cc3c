#pragma once
// The rich edit control of the in-place text editor as a model: its text,
// selection, paragraph and selection character formats, zoom and undo and
// redo, on a buffer of its own. The window layer shows it in an edit
// window; everything here works without one.
#include "platform/base/WinTypes.h"
#include "widgets/themes/RichEditFormats.h"

#include <string>
#include <vector>

class RVRichEditCtrl {
public:
    RVRichEditCtrl() = default;
    RVRichEditCtrl(const RVRichEditCtrl&) = delete;
    RVRichEditCtrl& operator=(const RVRichEditCtrl&) = delete;

    // Keeps where the control goes: `style` plus WS_CHILD, under `parent`,
    // with an empty text. FALSE without a parent.
    BOOL createRichEdit(HWND parent, const RECT& rect, DWORD style, UINT id);
    HWND getParent() const { return m_parent; }
    DWORD getStyle() const { return m_style; }
    UINT getId() const { return m_id; }
    const RECT& getRect() const { return m_rect; }

    const std::u16string& getText() const { return m_text; }
    // Replaces the text and forgets undo and redo.
    void setText(const std::u16string& text);
    // Clamped to the text; `start` may follow `end`.
    void setSel(int32_t start, int32_t end);
    void getSel(int32_t& start, int32_t& end) const;
    // The selection replaced by `text` (named `action` for undo), and the
    // caret after it; clears redo.
    void replaceSel(const std::u16string& text, UNDONAMEID action = UID_TYPING);

    // `format.cbSize` becomes 188 and it takes the paragraph format.
    void getParaFormat(PARAFORMAT2& format) const;
    // The fields `format.dwMask` names.
    void setParaFormat(const PARAFORMAT2& format);
    // `format.cbSize` becomes 116 and it takes the selection's format.
    void getSelectionCharFormat(CHARFORMAT2& format) const;
    // The fields and effects `format.dwMask` names.
    void setSelectionCharFormat(const CHARFORMAT2& format);

    // The ratio on a base of 64: (numerator × 64 ÷ denominator, 64) when
    // numerator ≤ denominator, else (64, denominator × 64 ÷ numerator).
    // FALSE, nothing changed, unless both are greater than 0.
    BOOL setZoom(WORD numerator, WORD denominator);
    void getZoom(WORD& numerator, WORD& denominator) const;

    BOOL canUndo() const { return m_undo.empty() ? FALSE : TRUE; }
    BOOL canRedo() const { return m_redo.empty() ? FALSE : TRUE; }
    BOOL undo();
    BOOL redo();
    // UID_UNKNOWN when there is nothing to undo or redo.
    UNDONAMEID getUndoName() const;
    UNDONAMEID getRedoName() const;

private:
    struct EditState {
        std::u16string text;
        int32_t start = 0;
        int32_t end = 0;
        UNDONAMEID action = UID_UNKNOWN;
    };
    EditState currentState(UNDONAMEID action) const;
    void restore(const EditState& state);

    HWND m_parent = nullptr;
    RECT m_rect{};
    DWORD m_style = 0;
    UINT m_id = 0;
    std::u16string m_text;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    PARAFORMAT2 m_paraFormat;
    CHARFORMAT2 m_charFormat;
    WORD m_zoomNumerator = 0;
    WORD m_zoomDenominator = 0;
    std::vector<EditState> m_undo;
    std::vector<EditState> m_redo;
};
