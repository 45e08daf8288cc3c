#include "widgets/fonts/CSToolbarCombo.h"

#include "foundation/drawing/CSGdiCache.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(CSToolbarCombo, CSComboBox)

void CSToolbarCombo::getText(CString& text) const
{
    const int selected = GetCurSel();
    if (selected == CB_ERR || GetLBText(selected, text) == CB_ERR)
        text = GetWindowText();
}

void CSToolbarCombo::selectString(LPCWSTR text, BOOL exact)
{
    const int found = exact ? FindStringExact(-1, text) : static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                                                                         reinterpret_cast<LPARAM>(text)));
    if (found == CB_ERR) {
        SetCurSel(-1);
        SetWindowText(text);
        return;
    }
    if (exact)
        SetCurSel(found);
}

BOOL CSToolbarCombo::setTextLimit(int limit)
{
    if (!LimitText(limit))
        return FALSE;
    m_nTextLimit = limit;
    return TRUE;
}

BOOL CSToolbarCombo::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_CREATE) {
        *result = Default();
        if (*result != -1)
            SetFont(&CSGdiCache::instance().getGuiFont(), FALSE);
        return TRUE;
    }
    if (message == WM_ENABLE && !wParam)
        SetCurSel(-1);
    return CSComboBox::OnWndMsg(message, wParam, lParam, result);
}
