/*
 * Shows one default value beside its editable description and takes both texts back on OK. The
 * caller fills m_valueTexts, m_valueText and m_description before the dialog opens and reads the
 * results from the same members afterwards. OnOK lets matchValueText compare the value with the
 * list and closes at once on a match; otherwise the user decides.
 */
#include "designer/database/RVDefineDescriptionDlg.h"

#include "designer/database/PromptValueText.h"
#include "formatting/values/ValueTextParsing.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RVDefineDescriptionDlg, CSDialog)

RVDefineDescriptionDlg::RVDefineDescriptionDlg(CWnd* parent, uint32_t valueType)
    : CSDialog(TemplateId, parent), m_valueType(valueType)
{
}

BOOL RVDefineDescriptionDlg::OnInitDialog()
{
    CSDialog::OnInitDialog();
    ::SetWindowTextW(GetDlgItem(ValueEdit), m_valueText.GetString());
    ::EnableWindow(GetDlgItem(ValueEdit), FALSE);
    ::SetWindowTextW(GetDlgItem(DescriptionEdit), m_description.GetString());
    return TRUE;
}

bool RVDefineDescriptionDlg::matchValueText(uint32_t valueType, const std::vector<CString>& valueTexts,
    CString& text)
{
    if (valueType == static_cast<uint32_t>(RDFieldDefinitionInterface::BooleanType)) {
        CString trueText;
        CString falseText;
        GetBooleanTexts(trueText, falseText);
        // Booleans are compared without regard to case and never looked up in valueTexts; a match
        // takes over the format's own spelling.
        for (const CString* known : {&trueText, &falseText})
            if (text.CompareNoCase(known->GetString()) == 0) {
                text = *known;
                return true;
            }
        return false;
    }
    (void)NormaliseValueText(static_cast<int32_t>(valueType), text);
    // This comparison is exact, so valueTexts must hold texts in the same normalised form.
    return std::find(valueTexts.begin(), valueTexts.end(), text) != valueTexts.end();
}

void RVDefineDescriptionDlg::OnOK()
{
    m_valueText = CString(ControlText(GetDlgItem(ValueEdit)));
    m_description = CString(ControlText(GetDlgItem(DescriptionEdit)));
    if (!matchValueText(m_valueType, m_valueTexts, m_valueText)) {
        CString question;
        (void)question.LoadString(NoMatchQuestion);
        const CString caption = GetWindowText();
        // Any answer but OK keeps the dialog open, with the members already holding the texts just
        // read.
        if (MessageBoxW(m_hWnd, question.GetString(), caption.GetString(), MB_OKCANCEL | MB_ICONEXCLAMATION)
            != IDOK) {
            ::SetFocus(GetDlgItem(ValueEdit));
            return;
        }
    }
    CSDialog::OnOK();
}
