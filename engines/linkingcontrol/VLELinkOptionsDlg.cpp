/*
 * Shows the model's two choices as radios and writes them back on OK, both through DoDataExchange.
 * The model is held by reference and must outlive the dialog.
 */
#include "engines/linkingcontrol/VLELinkOptionsDlg.h"

#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/Windows.h"

#include <utility>

VLELinkOptionsDlg::VLELinkOptionsDlg(VLELinkOptions& options, std::u16string linkText, CWnd* parent)
    : CDialog(TemplateId, parent), m_options(options), m_linkText(std::move(linkText))
{
}

BOOL VLELinkOptionsDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    (void)::SetWindowTextW(GetDlgItem(LinkText), m_linkText.c_str());
    return result;
}

void VLELinkOptionsDlg::DoDataExchange(CDataExchange* exchange)
{
    int join = m_options.joinChoice();
    int comparison = m_options.comparisonChoice();
    DDX_Radio(exchange, FirstJoinRadio, join);
    DDX_Radio(exchange, FirstComparisonRadio, comparison);
    // A group with no radio set comes back as -1, which the model ignores, so a number without a
    // radio survives OK.
    if (exchange->m_bSaveAndValidate) {
        m_options.chooseJoin(join);
        m_options.chooseComparison(comparison);
    }
}
