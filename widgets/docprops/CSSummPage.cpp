/*
 * Moves the inherited summary fields to and from the page's controls by dialog data exchange, and
 * locks those controls at initialisation when the fields are marked read-only.
 */
#include "widgets/docprops/CSSummPage.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(CSSummPage, CSPropertyPage)

CSSummPage::CSSummPage() : CSPropertyPage(TemplateId) {}

BOOL CSSummPage::OnInitDialog()
{
    // The base call comes first: in MFC it runs the exchange that loads the controls, and its
    // result is passed on to settle the initial focus.
    const BOOL focus = CSPropertyPage::OnInitDialog();
    if (m_readOnly == 0) {
        for (int id : {AuthorId, KeywordsId, SubjectId, CommentsId, TitleId, TemplateNameId, ApplicationId}) {
            if (HWND control = ::GetDlgItem(m_hWnd, id))
                ::SendMessageW(control, EM_SETREADONLY, TRUE, 0);
        }
        // A check box has no read-only state, so it is disabled instead.
        if (HWND check = ::GetDlgItem(m_hWnd, SavePreviewId))
            ::EnableWindow(check, FALSE);
    }
    return focus;
}

void CSSummPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    DDX_Text(exchange, ApplicationId, m_application);
    DDX_Text(exchange, AuthorId, m_author);
    DDX_Text(exchange, KeywordsId, m_keywords);
    DDX_Text(exchange, SubjectId, m_subject);
    DDX_Text(exchange, CommentsId, m_comments);
    DDX_Text(exchange, TemplateNameId, m_template);
    DDX_Text(exchange, TitleId, m_title);
    DDX_Check(exchange, SavePreviewId, m_savePreview);
}
