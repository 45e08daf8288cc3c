/*
 * Adjusts a property sheet whose window already exists: it derives a font, finds and fills the
 * page area, captions buttons and moves Help into the caption. The functions keep no state of
 * their own; they ask the sheet's window for its controls by id or message, and a missing control
 * ends or skips the step. Control rectangles are converted to client coordinates of the sheet,
 * since MoveWindow takes those for a child window.
 */
#include "widgets/sheets/SheetFrame.h"

#include "platform/gdi/Fonts.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/dialogs/CSDialogFontSettings.h"

#include <algorithm>
#include <climits>

namespace {

constexpr size_t sheetFrameFaceLimit = 31;
// The width each wizard button gains when Help leaves the row.
constexpr int sheetFrameWizardGrowth = 8;

RECT sheetFrameClientRect(HWND sheet, HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    // Two points are mapped, so both corners of the RECT are converted at once.
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void sheetFrameMove(HWND control, const RECT& rect)
{
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

} // namespace

void createSheetFont(CPropertySheet& sheet, CFont& font, const CString& faceName, int pointSize)
{
    font.DeleteObject();
    int height = pointSizeToHeight(pointSize);
    auto current = reinterpret_cast<HFONT>(sheet.SendMessage(WM_GETFONT));
    LOGFONTW logFont{};
    // A face the LOGFONT cannot hold keeps the system's font, as the template path does.
    if (!current || faceName.GetLength() > static_cast<int>(sheetFrameFaceLimit) ||
        !GetObjectW(current, sizeof logFont, &logFont))
        return;
    // Only height and face are replaced; weight, slant, character set and the rest stay those of
    // the sheet's current font.
    logFont.lfHeight = height;
    // The whole array is cleared first because copy_n brings no terminator. At most 31 units go
    // into the 32, so the last one stays zero.
    std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), u'\0');
    std::copy_n(faceName.GetString(), faceName.GetLength(), logFont.lfFaceName);
    font.CreateFontIndirect(&logFont);
}

bool computeSheetPageRect(CPropertySheet& sheet, RECT& rect)
{
    HWND window = sheet.m_hWnd;
    if (sheet.IsWizard()) {
        HWND top = GetDlgItem(window, PropertySheetTopDivider);
        HWND bottom = GetDlgItem(window, PropertySheetBottomDivider);
        if (!top || !bottom)
            return false;
        RECT upper = sheetFrameClientRect(window, top);
        RECT lower = sheetFrameClientRect(window, bottom);
        // With dividers at y 50 to 52 and 300 to 302, the page gets 52 to 300.
        rect = RECT{upper.left, upper.bottom, lower.right, lower.top};
        return true;
    }
    auto tab = reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL));
    if (!tab)
        return false;
    RECT area = sheetFrameClientRect(window, tab);
    // FALSE asks for the way from the tab's window rectangle to the area inside it, below the tabs
    // and within the borders.
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    rect = area;
    return true;
}

void movePageTo(CPropertySheet& sheet, CPropertyPage& page, const RECT& rect)
{
    if (!page.m_hWnd || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    sheetFrameMove(page.m_hWnd, rect);
    InvalidateRect(sheet.m_hWnd, nullptr, TRUE);
}

void captionSheetButton(CPropertySheet& sheet, int id, UINT stringId)
{
    HWND button = GetDlgItem(sheet.m_hWnd, id);
    const char16_t* caption = AfxFindStringResource(stringId);
    if (button && caption)
        SetWindowTextW(button, caption);
}

void moveSheetHelpToCaption(CPropertySheet& sheet, bool wizardRule)
{
    HWND window = sheet.m_hWnd;
    HWND help = GetDlgItem(window, IDHELP);
    if (!help)
        return;
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    ShowWindow(help, SW_HIDE);
    // A hidden window keeps its position, so the right edge of Help can still be measured here.
    RECT helpRect = sheetFrameClientRect(window, help);
    HWND cancel = GetDlgItem(window, IDCANCEL);
    if (!sheet.IsWizard()) {
        HWND ok = GetDlgItem(window, IDOK);
        // INT_MIN marks that neither button was found; the test below then avoids subtracting it,
        // which could overflow.
        LONG right = INT_MIN;
        for (HWND button : {ok, cancel})
            if (button)
                right = std::max(right, sheetFrameClientRect(window, button).right);
        // With OK ending at 200, Cancel at 280 and Help at 360, dx is 80: Cancel ends at 360 and
        // OK at 280, their gap unchanged.
        int dx = right == INT_MIN ? 0 : helpRect.right - right;
        if (dx <= 0)
            return;
        for (HWND button : {ok, cancel})
            if (button) {
                RECT rect = sheetFrameClientRect(window, button);
                sheetFrameMove(button, RECT{rect.left + dx, rect.top, rect.right + dx, rect.bottom});
            }
        return;
    }
    if (!wizardRule || !cancel)
        return;
    int dx = helpRect.right - sheetFrameClientRect(window, cancel).right;
    if (dx < 1)
        return;
    int shrink = 0;
    // The ids run from the right end of the row to the left, and `shrink` grows by 8 for each
    // button found. With dx 80, Cancel's right edge moves by 80 and its left by 72; the next
    // button's right edge then moves by 72 and its left by 64, so a button grows by 8 without
    // running into its neighbour. A missing button adds nothing.
    for (int id : {IDCANCEL, ID_WIZFINISH, ID_WIZNEXT, ID_WIZBACK}) {
        HWND button = GetDlgItem(window, id);
        if (!button)
            continue;
        shrink += sheetFrameWizardGrowth;
        RECT rect = sheetFrameClientRect(window, button);
        // Right edge: old right + dx - s + 8; left edge: old left + dx - s.
        sheetFrameMove(button, RECT{rect.left + dx - shrink, rect.top,
                                    rect.right + dx - shrink + sheetFrameWizardGrowth, rect.bottom});
    }
}
