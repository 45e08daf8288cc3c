#pragma once
// The window of the "Command Parameter" dialog (template 16915) over its
// model `CSQLParameter`: the controls show the model and hand it what the
// user types and chooses; OK closes only when the model takes the name.
#include "database/dialogs/CSQLParameter.h"
#include "platform/mfc/windows/CDialog.h"

class CSQLParameterDialog : public CDialog {
public:
    CSQLParameterDialog(CSQLParameter& model, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    CString controlText(int control) const;

    CSQLParameter& m_model;
};
