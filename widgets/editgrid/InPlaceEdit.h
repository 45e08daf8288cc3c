#pragma once
// The single-line editor a grid's owner places over a cell. Enter and F2
// end the edit, Esc cancels it; either way the focus goes to the parent,
// and losing the focus tells the parent the result (GridNotification
// EndEdit): the text as edited, or the initial text when cancelled.
#include "platform/mfc/controls/CEdit.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class InPlaceEdit : public CEdit {
    DECLARE_DYNAMIC(InPlaceEdit)
public:
    InPlaceEdit() = default;

    // Shows `shown` for the cell at `row`, `column`, whose text is
    // `initial`; when the two differ (a typed character) the caret goes
    // after the shown text. The owner places, shows and focuses the edit.
    void beginEdit(const CString& initial, const CString& shown, int32_t row, int32_t column);

    uint16_t getRow() const { return m_row; }
    uint16_t getColumn() const { return m_column; }
    bool isCancelled() const { return m_cancelled; }
    const CString& getInitialText() const { return m_initialText; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void endEdit();
    void notifyEnd();

    uint16_t m_row = 0;
    uint16_t m_column = 0;
    bool m_cancelled = false;
    // Between beginEdit and the end's notification, which goes once even
    // when hiding the editor takes the focus from it again.
    bool m_editing = false;
    CString m_initialText;
};
