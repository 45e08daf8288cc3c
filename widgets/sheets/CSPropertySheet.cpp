/*
 * Runs a tabbed sheet whose pages share one font object owned by the sheet. AddPage gives each
 * page a pointer to that font while it is still empty; OnInitDialog creates it when substitution
 * is on, then applies it to the frame and the active page. Other pages take it when they are
 * activated and call back into repositionPage. Help requests, whether from the system menu command
 * or from ID_HELP, are turned into WM_COMMANDHELP.
 */
#include "widgets/sheets/CSPropertySheet.h"

#include "platform/controls/Notifications.h"
#include "platform/user/MessageBox.h"
#include "widgets/dialogs/CSDialogFontSettings.h"
#include "widgets/sheets/SheetFrame.h"

IMPLEMENT_DYNAMIC(CSPropertySheet, CPropertySheet)

namespace {

constexpr UINT csPropertySheetHelpString = 4390;
constexpr UINT csPropertySheetCancelString = 4444;

} // namespace

CSPropertySheet::CSPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage)
{
    // The flag has to be in m_psh before the sheet is created, since the system reads it then.
    setApplyButton(FALSE);
}

CSPropertySheet::CSPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage)
{
    setApplyButton(FALSE);
}

CSPropertySheet::~CSPropertySheet() = default;

void CSPropertySheet::setApplyButton(BOOL on)
{
    m_applyButton = on;
    if (on)
        m_psh.dwFlags &= ~PSH_NOAPPLYNOW;
    else
        m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

void CSPropertySheet::AddPage(CSPropertyPage* page)
{
    if (!page)
        return;
    // The page keeps a pointer and not a copy, so it sees the font as soon as OnInitDialog creates
    // it. The sheet must outlive the page's use of it.
    page->m_font = &m_sheetFont;
    CPropertySheet::AddPage(page);
}

void CSPropertySheet::updatePageRect()
{
    computeSheetPageRect(*this, m_pageRect);
}

void CSPropertySheet::repositionPage(CPropertyPage* page)
{
    if (!page || !m_hWnd)
        return;
    updatePageRect();
    movePageTo(*this, *page, m_pageRect);
}

void CSPropertySheet::createSheetFont(const CString& faceName, int pointSize)
{
    ::createSheetFont(*this, m_sheetFont, faceName, pointSize);
}

INT_PTR CSPropertySheet::DoModal()
{
    // A start id of 0 skips the search and keeps the page chosen in the constructor.
    if (m_startPageId) {
        int start = 0;
        for (int i = 0; i < GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CSPropertyPage*>(GetPage(i)); page && page->m_templateId == m_startPageId) {
                start = i;
                break;
            }
        SetActivePage(start);
    }
    return CPropertySheet::DoModal();
}

BOOL CSPropertySheet::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    if (CSDialogFontSettings::substitutionOn()) {
        createSheetFont(GetDialogFontName(), CSDialogFontSettings::pointSize());
        applyDialogFont(this, &m_sheetFont, TRUE);
        // This also reaches pages that were added through the base class and so never got the
        // pointer. Pages of other classes are skipped.
        for (int i = 0; i < GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CSPropertyPage*>(GetPage(i)))
                page->m_font = &m_sheetFont;
        // An activation before this point found a font without a handle and left the page
        // unchanged, so the page in front is treated here directly.
        if (auto* active = dynamic_cast<CSPropertyPage*>(GetActivePage()); active && active->m_hWnd) {
            active->applyFont();
            updatePageRect();
            movePageTo(*this, *active, m_pageRect);
        }
    }
    captionSheetButton(*this, IDHELP, csPropertySheetHelpString);
    captionSheetButton(*this, IDCANCEL, csPropertySheetCancelString);
    if (!IsWizard() && !(m_psh.dwFlags & PSH_MODELESS) && !m_applyButton)
        if (HWND apply = GetDlgItem(ID_APPLY_NOW))
            SetWindowTextW(apply, u"");
    moveSheetHelpToCaption(*this, false);
    return result;
}

BOOL CSPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_CONTEXTMENU) {
        auto window = reinterpret_cast<HWND>(wParam);
        // The sheet itself and a null window count as id 0, so they fall to the branch that
        // swallows the message.
        int id = window && window != m_hWnd ? ::GetDlgCtrlID(window) : 0;
        if (id == IDOK || id == IDCANCEL || id == IDHELP)
            return CPropertySheet::OnWndMsg(message, wParam, lParam, result);
        // The tab control and the pages offer no menu of their own here.
        *result = 0;
        return TRUE;
    }
    // Windows uses the low four bits of the system command internally, so they are masked off:
    // 0xF181 still compares equal to SC_CONTEXTHELP, 0xF180.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CONTEXTHELP) {
        SendMessage(WM_COMMANDHELP);
        *result = 0;
        return TRUE;
    }
    return CPropertySheet::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSPropertySheet::OnCmdMsg(UINT id, int code)
{
    if (id != static_cast<UINT>(ID_HELP))
        return CPropertySheet::OnCmdMsg(id, code);
    // The active page gets the request directly. Without a page window it is dropped, yet the
    // command still counts as handled and goes no further.
    if (CPropertyPage* active = GetActivePage(); active && active->m_hWnd)
        ::SendMessageW(active->m_hWnd, WM_COMMANDHELP, 0, 0);
    return TRUE;
}
