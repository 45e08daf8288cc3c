#pragma once
// "Find Field Name" (template 16715): the text a field list is searched
// for, starting with the caller's.
#include "platform/mfc/core/CString.h"
#include "widgets/dialogs/CSDialog.h"

class VSearchNameDialog : public CSDialog {
    DECLARE_DYNAMIC(VSearchNameDialog)
public:
    static constexpr UINT TemplateId = 16715;
    static constexpr int TextEdit = 17291;

    VSearchNameDialog(const CString& text, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    const CString& getText() const { return m_text; }

private:
    CString m_text;
};
