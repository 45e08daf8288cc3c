#pragma once
// A list box whose horizontal extent is the width of its widest string, so
// that its horizontal scroll bar shows only when a string is wider than the
// list. A string's width is its extent in the list's font plus the font's
// average character width.
#include "widgets/lists/CSListBox.h"

#include <cstdint>

class CSHSLBox : public CSListBox {
    DECLARE_DYNAMIC(CSHSLBox)
public:
    CSHSLBox() = default;

    uint32_t m_widest = 0;
    // Set once the extent was raised while it was already non-zero; until
    // then a deletion never shrinks it.
    BOOL m_grown = FALSE;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The width of the string as the extent counts it.
    uint32_t stringWidth(const CString& text) const;

private:
    uint32_t itemWidth(int index) const;
};
