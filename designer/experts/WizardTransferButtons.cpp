/*
 * Ties the four transfer controls of a page to its callbacks: clicks are matched by control id,
 * and the same ids serve to enable or disable the controls.
 */
#include "designer/experts/WizardTransferButtons.h"

#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <utility>

bool WizardTransferButtons::handle(UINT id, int code) const
{
    // Other notifications of these controls, such as a focus change, stay unhandled here.
    if (code != BN_CLICKED)
        return false;
    const std::pair<int, const std::function<void()>*> buttons[] = {
        {m_ids.add, &m_actions.add},
        {m_ids.addAll, &m_actions.addAll},
        {m_ids.remove, &m_actions.remove},
        {m_ids.removeAll, &m_actions.removeAll},
    };
    for (const auto& [button, action] : buttons) {
        if (static_cast<int>(id) != button)
            continue;
        // A missing action still counts as handled, because calling an empty std::function would
        // throw.
        if (*action)
            (*action)();
        return true;
    }
    return false;
}

void WizardTransferButtons::enable(HWND dialog, const WizardTransferState& state) const
{
    ::EnableWindow(::GetDlgItem(dialog, m_ids.add), state.canAdd);
    ::EnableWindow(::GetDlgItem(dialog, m_ids.addAll), state.canAddAll);
    ::EnableWindow(::GetDlgItem(dialog, m_ids.remove), state.canRemove);
    ::EnableWindow(::GetDlgItem(dialog, m_ids.removeAll), state.canRemoveAll);
}
