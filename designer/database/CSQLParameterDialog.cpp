/*
 * Connects the dialog's controls to a parameter model that holds the texts and makes the
 * decisions. OnInitDialog fills the controls from the model, OnCmdMsg carries each edit back to
 * it, and OnOK hands over all texts once more before the model accepts or refuses.
 */
#include "designer/database/CSQLParameterDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

CSQLParameterDialog::CSQLParameterDialog(CSQLParameter& model, CWnd* parent)
    : CDialog(static_cast<UINT>(CSQLParameter::TemplateId), parent), m_model(model)
{
}

CString CSQLParameterDialog::controlText(int control) const
{
    return CString(ControlText(::GetDlgItem(m_hWnd, control)).c_str());
}

BOOL CSQLParameterDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs before the controls are filled, because the texts, the selected type and the OK state
    // below are all read from the model.
    m_model.OnInitDialog();
    for (int control : {CSQLParameter::NameControl, CSQLParameter::PromptingTextControl,
             CSQLParameter::DefaultValueControl})
        ::SetWindowTextW(::GetDlgItem(m_hWnd, control), m_model.getControlText(control).GetString());
    HWND types = ::GetDlgItem(m_hWnd, CSQLParameter::ValueTypeControl);
    // Added in the model's index order, because a position in the box is used directly as the
    // value type index, both here and in OnCmdMsg.
    for (int32_t index = 0; index < CSQLParameter::ValueTypeCount; ++index)
        ::SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_model.getValueTypeText(index).GetString()));
    ::SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(m_model.getSelectedValueType()), 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_model.isOkEnabled() ? TRUE : FALSE);
    return TRUE;
}

BOOL CSQLParameterDialog::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (code == EN_CHANGE && (control == CSQLParameter::NameControl || control == CSQLParameter::PromptingTextControl
                                 || control == CSQLParameter::DefaultValueControl)) {
        // The model must have the new text before it is asked whether OK is enabled.
        m_model.setControlText(control, controlText(control));
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_model.isOkEnabled() ? TRUE : FALSE);
        return TRUE;
    }
    if (code == CBN_SELCHANGE && control == CSQLParameter::ValueTypeControl) {
        // With nothing selected the box answers CB_ERR (-1), and that is passed on as it is.
        const auto index = static_cast<int32_t>(::SendDlgItemMessageW(m_hWnd, control, CB_GETCURSEL, 0, 0));
        m_model.onValueTypeSelected(index);
        // The default value is read back from the model after the type is set, so the box shows
        // what the model now holds, ready for typing.
        HWND value = ::GetDlgItem(m_hWnd, CSQLParameter::DefaultValueControl);
        ::SetWindowTextW(value, m_model.getControlText(CSQLParameter::DefaultValueControl).GetString());
        ::SetFocus(value);
        return TRUE;
    }
    return CDialog::OnCmdMsg(id, code);
}

void CSQLParameterDialog::OnOK()
{
    for (int control : {CSQLParameter::NameControl, CSQLParameter::PromptingTextControl,
             CSQLParameter::DefaultValueControl})
        m_model.setControlText(control, controlText(control));
    // The dialog closes only when the model accepts; a refusal leaves it open with the texts in
    // place.
    if (m_model.OnOK())
        EndDialog(IDOK);
}
