#pragma once
// The advanced logon page's editor of one property: its name (read-only
// unless a property is being added) and its value, typed behind "*" for a
// secret and read-only for a read-only property.
#include "platform/mfc/windows/CDialog.h"

class DbLogonAdvancePageEditValueDialog : public CDialog {
public:
    static constexpr UINT TemplateId = 107;
    static constexpr int NameEdit = 1005;
    static constexpr int ValueEdit = 1006;

    DbLogonAdvancePageEditValueDialog(const CString& name, const CString& value, LONG options, bool nameReadOnly,
        CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CString m_name;
    CString m_value;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    LONG m_options;
    bool m_nameReadOnly;
};
