/*
 * Connects a dialog object to a page window that a property sheet creates. Construct fills m_psp
 * with the template, the texts and the object's address; when the sheet makes the window,
 * pageProcedure takes that address back and subclasses the window. From then on the sheet's
 * notifications arrive in OnWndMsg, which calls the matching virtual handler and turns its answer
 * into the code the sheet expects.
 */
#include "platform/mfc/windows/CPropertyPage.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/kernel/BinaryResources.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

namespace {

// The string `id` into `text`; false (and `text` left) when it is 0 or does not load.
bool loadPageString(UINT id, CString& text)
{
    const char16_t* found = id ? AfxFindStringResource(id) : nullptr;
    if (!found)
        return false;
    text = CString(found);
    return true;
}

} // namespace

CPropertyPage::CPropertyPage()
    : CDialog(static_cast<UINT>(0))
{
    Construct(0);
}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId)
{
    Construct(templateId, captionId);
}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
    : CDialog(templateId)
{
    Construct(templateId, captionId, headerTitleId, headerSubTitleId);
}

void CPropertyPage::Construct(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
{
    m_nTemplateId = templateId;
    // A fresh structure drops the flags and text pointers of an earlier Construct, while a caption
    // or header string whose new id does not load keeps its old text.
    m_psp = PROPSHEETPAGEW();
    m_psp.dwSize = PROPSHEETPAGEW_V3_SIZE;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = MAKEINTRESOURCEW(static_cast<WORD>(templateId));
    m_psp.pfnDlgProc = &CPropertyPage::pageProcedure;
    // pageProcedure finds the object through this address, so the page must not move while a sheet
    // can still create its window.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (loadPageString(captionId, m_strCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        // The structure borrows the string's buffer; after a change to m_strCaption, pszTitle has
        // to be set again. The header texts below follow the same rule.
        m_psp.pszTitle = m_strCaption;
    }
    if (loadPageString(headerTitleId, m_strHeaderTitle)) {
        m_psp.dwFlags |= PSP_USEHEADERTITLE;
        m_psp.pszHeaderTitle = m_strHeaderTitle;
    }
    if (loadPageString(headerSubTitleId, m_strHeaderSubTitle)) {
        m_psp.dwFlags |= PSP_USEHEADERSUBTITLE;
        m_psp.pszHeaderSubTitle = m_strHeaderSubTitle;
    }
}

void CPropertyPage::SetModified(BOOL changed)
{
    // Without a window there is no sheet to tell, and the change is not remembered for later.
    if (HWND sheet = m_hWnd ? ::GetParent(m_hWnd) : nullptr)
        ::SendMessageW(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation uses up the flag; pageProcedure sets it again for each new window.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // When validation fails the FALSE becomes a TRUE answer in OnWndMsg, which holds the page in
    // front.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

BOOL CPropertyPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* notification = reinterpret_cast<const PSHNOTIFY*>(lParam);
    // The notification is read only once the message is known to be WM_NOTIFY, and only a sender
    // that is the page's parent counts; notifications from the page's own controls go on to the
    // dialog.
    if (message != WM_NOTIFY || !notification || notification->hdr.hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    switch (notification->hdr.code) {
    case PSN_SETACTIVE:
        *result = OnSetActive() ? 0 : -1;
        return TRUE;
    // The sheet's sense is the reverse of the handler's: TRUE from OnKillActive allows the change
    // and is answered as FALSE. Query cancel and finish are turned round likewise.
    case PSN_KILLACTIVE:
        *result = OnKillActive() ? FALSE : TRUE;
        return TRUE;
    case PSN_APPLY:
        *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        return TRUE;
    case PSN_RESET:
        OnReset();
        *result = 0;
        return TRUE;
    case PSN_QUERYCANCEL:
        *result = OnQueryCancel() ? FALSE : TRUE;
        return TRUE;
    case PSN_WIZBACK:
        *result = OnWizardBack();
        return TRUE;
    case PSN_WIZNEXT:
        *result = OnWizardNext();
        return TRUE;
    case PSN_WIZFINISH:
        *result = OnWizardFinish() ? FALSE : TRUE;
        return TRUE;
    default:
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

// Acts on WM_INITDIALOG alone; once the window is subclassed, other messages reach the object
// through OnWndMsg.
INT_PTR CPropertyPage::pageProcedure(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG || !lParam)
        return FALSE;
    // The sheet hands over its copy of the page structure, whose lParam is the object.
    auto* object = reinterpret_cast<CPropertyPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
    if (!object || !object->SubclassWindow(page))
        return TRUE;
    // The window is attached by now, so OnInitDialog can reach the controls.
    object->m_bFirstSetActive = true;
    return object->OnInitDialog();
}
