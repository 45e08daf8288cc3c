#pragma once
// The size chooser of dialogs: the font-size combo box without the format
// bar's keys, telling its owner each size the user types or picks.
#include "widgets/fonts/CSFontSizeToolbarCombo.h"

// Sent to the owner (or the parent): wParam the size in twips, -1 for an empty text; lParam 0.
constexpr UINT WM_FONTSIZE_CHANGED = 0x42A;

class CSFontSizeCombo : public CSFontSizeToolbarCombo {
    DECLARE_DYNAMIC(CSFontSizeCombo)
public:
    CSFontSizeCombo() = default;

    BOOL PreTranslateMessage(MSG* msg) override;

    // The wParam of WM_FONTSIZE_CHANGED for a size text; false when none is sent
    // (not a number, or not above 0).
    static bool sizeMessageFor(const CString& text, WPARAM& twips);

protected:
    // A reflected CBN_EDITCHANGE reports the window text, CBN_SELCHANGE the selected item's.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void reportSize(const CString& text);
};
