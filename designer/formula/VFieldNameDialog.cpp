/*
 * Carries the typed name between the edit box and the model, which supplies the caption, the help
 * id and the verdict on the name. Each change of the edit sets the buttons anew, and OnOK asks the
 * model for its answer, then either ends the dialog or gives the focus back to the edit. The
 * expert variant sends its extra button through the same OnOK and extends updateButtons so that
 * the button follows the state of OK.
 */
#include "designer/formula/VFieldNameDialog.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VFieldNameDialog, CSDialog)
IMPLEMENT_DYNAMIC(VFieldNameWExpertDialog, VFieldNameDialog)

VFieldNameDialog::VFieldNameDialog(RDFieldManager& manager, int32_t kind, CWnd* parent)
    : CSDialog(VFieldNameDialogModel::FieldNameTemplate, parent), m_model(manager, kind)
{
    m_nIDHelp = m_model.getHelpId(VFieldNameDialogModel::FieldNameTemplate, false);
}

VFieldNameDialog::VFieldNameDialog(RDFieldManager& manager, int32_t kind, const CString& oldName, CWnd* parent)
    : CSDialog(VFieldNameDialogModel::FieldNameTemplate, parent), m_name(oldName), m_model(manager, kind, oldName)
{
    m_nIDHelp = m_model.getHelpId(VFieldNameDialogModel::FieldNameTemplate, false);
}

VFieldNameDialog::VFieldNameDialog(RDFieldManager& manager, int32_t kind, UINT templateId, CWnd* parent)
    : CSDialog(templateId, parent), m_model(manager, kind)
{
    m_nIDHelp = m_model.getHelpId(templateId, false);
}

BOOL VFieldNameDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    CSString caption;
    if (const uint32_t captionId = m_model.getCaptionId(); captionId && caption.loadStringSafe(captionId)
        && !caption.IsEmpty())
        SetWindowText(caption.GetString());
    // EM_LIMITTEXT restrains typing, not text set by the program, which is why getInitialName cuts
    // a long old name to the same 255 characters.
    const HWND edit = GetDlgItem(NameEdit);
    ::SendMessageW(edit, EM_LIMITTEXT, VFieldNameDialogModel::MaxNameLength, 0);
    ::SetWindowTextW(edit, m_model.getInitialName().GetString());
    updateButtons();
    return TRUE;
}

void VFieldNameDialog::updateButtons()
{
    const CString name(ControlText(GetDlgItem(NameEdit)));
    ::EnableWindow(GetDlgItem(IDOK), VFieldNameDialogModel::canAccept(name) ? TRUE : FALSE);
}

void VFieldNameDialog::OnOK()
{
    const HWND edit = GetDlgItem(NameEdit);
    const CString name(ControlText(edit));
    switch (m_model.check(name)) {
    case VFieldNameDialogModel::Answer::Unchanged:
        // Ending as a cancel leaves m_name as it was and gives a caller that acts on OK no rename
        // to carry out.
        OnCancel();
        return;
    case VFieldNameDialogModel::Answer::Accept:
        m_name = name;
        CSDialog::OnOK();
        return;
    case VFieldNameDialogModel::Answer::Refused:
        // A kind without texts is refused silently; the dialog stays open and the edit gets the
        // focus either way.
        if (!m_model.getRefusal().IsEmpty()) {
            const CString title(ControlText(m_hWnd));
            MessageBoxW(m_hWnd, m_model.getRefusal().GetString(), title.GetString(), MB_OK | MB_ICONEXCLAMATION);
        }
        ::SetFocus(edit);
        return;
    }
}

BOOL VFieldNameDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(NameEdit) && code == EN_CHANGE) {
        updateButtons();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

VFieldNameWExpertDialog::VFieldNameWExpertDialog(RDFieldManager& manager, int32_t kind, UINT templateId,
    CWnd* parent)
    : VFieldNameDialog(manager, kind, templateId, parent)
{
    // Replaces the id the base constructor set: for a parameter on template 16888 that was 16888 +
    // 20001 = 36889, and here it becomes 16888 again.
    m_nIDHelp = model().getHelpId(templateId, true);
}

void VFieldNameWExpertDialog::updateButtons()
{
    // The base must run first, because the expert button copies the state that OK has just been
    // given.
    VFieldNameDialog::updateButtons();
    ::EnableWindow(GetDlgItem(ExpertButton), ::IsWindowEnabled(GetDlgItem(IDOK)));
}

BOOL VFieldNameWExpertDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(ExpertButton) && code == BN_CLICKED) {
        // Set before OnOK because the dialog may end in there. This variant has no old name, so
        // check cannot answer Unchanged, and a window that is gone or hidden afterwards means the
        // name was accepted.
        m_useExpert = 1;
        OnOK();
        if (!m_hWnd || !::IsWindowVisible(m_hWnd))
            return TRUE;
        // Refused: the choice waits for the next press.
        m_useExpert = 0;
        return TRUE;
    }
    return VFieldNameDialog::OnCmdMsg(id, code);
}
