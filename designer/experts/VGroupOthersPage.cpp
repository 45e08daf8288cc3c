/*
 * Shows the model's choice and name in three radio buttons and an edit field, and writes each
 * change straight back to the model. applyTo therefore needs nothing from the controls.
 */
#include "designer/experts/VGroupOthersPage.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VGroupOthersPage, CSPropertyPage)

VGroupOthersPage::VGroupOthersPage() : CSPropertyPage(TemplateId) {}

BOOL VGroupOthersPage::OnInitDialog()
{
    const BOOL focus = CSPropertyPage::OnInitDialog();
    // SetWindowTextW makes the edit field send EN_CHANGE at once; the flag stops OnCmdMsg from
    // taking that as typing.
    m_showing = true;
    ::SetWindowTextW(GetDlgItem(NameEdit), m_model.name.GetString());
    m_showing = false;
    showChoice();
    return focus;
}

void VGroupOthersPage::showChoice()
{
    // The order must match the choice numbers 0, 1 and 2, because the loop index is compared with
    // the choice. The name can be edited only for TogetherChoice.
    const int radios[] = {DiscardRadio, TogetherRadio, OwnGroupsRadio};
    for (int32_t i = 0; i < 3; ++i)
        ::SendMessageW(GetDlgItem(radios[i]), BM_SETCHECK, m_model.choice == i ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(GetDlgItem(NameEdit), m_model.choice == VGroupOthersPageModel::TogetherChoice);
}

BOOL VGroupOthersPage::OnCmdMsg(UINT id, int code)
{
    if (id == NameEdit && code == EN_CHANGE) {
        if (!m_showing)
            m_model.name = CString(ControlText(GetDlgItem(NameEdit)));
        return TRUE;
    }
    if (code == BN_CLICKED && (id == DiscardRadio || id == TogetherRadio || id == OwnGroupsRadio)) {
        m_model.choice = id == DiscardRadio ? VGroupOthersPageModel::DiscardChoice
            : id == TogetherRadio           ? VGroupOthersPageModel::TogetherChoice
                                            : VGroupOthersPageModel::OwnGroupsChoice;
        showChoice();
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
