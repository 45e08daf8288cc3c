/*
 * Turns edits and picks in the size box into WM_FONTSIZE_CHANGED messages: OnChildNotify picks the
 * text, sizeMessageFor converts it and reportSize sends the result.
 */
#include "widgets/fonts/CSFontSizeCombo.h"

#include "foundation/strings/NumberText.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Messages.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(CSFontSizeCombo, CSFontSizeToolbarCombo)

BOOL CSFontSizeCombo::PreTranslateMessage(MSG* msg)
{
    // Calls CWnd directly, which passes over the key handling of the classes between.
    return CWnd::PreTranslateMessage(msg);
}

bool CSFontSizeCombo::sizeMessageFor(const CString& text, WPARAM& twips)
{
    CString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (trimmed.IsEmpty()) {
        twips = static_cast<WPARAM>(-1);
        return true;
    }
    int16_t valid = 0;
    const double points = StringToDoubleLocale(trimmed.GetString(), &valid);
    if (!valid || points <= 0)
        return false;
    // Rounds to the nearest twip, so 8.04 points (160.8) become 161. The cap comes before the cast
    // because a double beyond int's range has no defined conversion.
    twips = static_cast<WPARAM>(static_cast<int>(std::min(points * 20 + 0.5, static_cast<double>(INT_MAX))));
    return true;
}

void CSFontSizeCombo::reportSize(const CString& text)
{
    WPARAM twips = 0;
    if (!sizeMessageFor(text, twips))
        return;
    CWnd* owner = GetOwner();
    if (!owner)
        owner = GetParent();
    if (owner)
        owner->SendMessage(WM_FONTSIZE_CHANGED, twips);
}

BOOL CSFontSizeCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (code == CBN_EDITCHANGE) {
            reportSize(GetWindowText());
        } else if (code == CBN_SELCHANGE) {
            // At CBN_SELCHANGE the edit field still shows the old text, so the picked item's own
            // text is read.
            CString text;
            if (GetLBText(GetCurSel(), text) != CB_ERR)
                reportSize(text);
        }
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}
