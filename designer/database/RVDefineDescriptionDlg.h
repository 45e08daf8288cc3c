#pragma once
// "Define Description" (template 16766): the description of one default
// value. The value is shown and cannot be changed; OK checks that it is
// still one of the default values (a boolean against the boolean texts,
// others after normalising) and asks before a description that would
// reach no value is given up.
#include "widgets/dialogs/CSDialog.h"

#include <vector>

class RVDefineDescriptionDlg : public CSDialog {
    DECLARE_DYNAMIC(RVDefineDescriptionDlg)
public:
    static constexpr UINT TemplateId = 16766;
    static constexpr int ValueEdit = 17402;
    static constexpr int DescriptionEdit = 17400;
    static constexpr UINT NoMatchQuestion = 17566;

    RVDefineDescriptionDlg(CWnd* parent, uint32_t valueType);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Whether `text` names one of the value texts; a boolean's text becomes
    // the boolean format's own, another's its normalised form.
    static bool matchValueText(uint32_t valueType, const std::vector<CString>& valueTexts, CString& text);

    std::vector<CString> m_valueTexts;
    CString m_valueText;
    CString m_description;

private:
    uint32_t m_valueType;
};
