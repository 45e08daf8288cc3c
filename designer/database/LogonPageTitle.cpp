/*
 * Stores the texts in the page and points its PROPSHEETPAGE at them, with the flags that make
 * Windows use them.
 */
#include "designer/database/LogonPageTitle.h"

#include "platform/mfc/windows/CPropertyPage.h"

void SetLogonPageTitle(CPropertyPage& page, const CString& caption, const CString& headerTitle,
    const CString& headerSubtitle)
{
    page.m_strCaption = caption;
    page.m_strHeaderTitle = headerTitle;
    page.m_strHeaderSubTitle = headerSubtitle;
    page.m_psp.dwFlags &= ~PSP_HASHELP;
    page.m_psp.dwFlags |= PSP_USETITLE | PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE;
    // Points into the member's buffer; assigning the member later may leave it stale.
    page.m_psp.pszTitle = page.m_strCaption;
    page.m_psp.pszHeaderTitle = page.m_strHeaderTitle;
    page.m_psp.pszHeaderSubTitle = page.m_strHeaderSubTitle;
}
