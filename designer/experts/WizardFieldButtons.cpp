/*
 * Turns a click on one of the shared buttons into the page's action and tells whether one ran.
 */
#include "designer/experts/WizardFieldButtons.h"

#include "platform/user/Dialogs.h"

bool WizardFieldButtons::handle(UINT id, int code) const
{
    if (code != BN_CLICKED)
        return false;
    switch (static_cast<int>(id)) {
    case UpButton:
    case DownButton:
        // Calling an empty std::function throws, so a missing action leaves the command to the
        // page.
        if (!m_actions.move)
            return false;
        m_actions.move(static_cast<int>(id) == UpButton ? -1 : 1);
        return true;
    case BrowseButton:
        if (!m_actions.browse)
            return false;
        m_actions.browse();
        return true;
    case FindButton:
        if (!m_actions.find)
            return false;
        m_actions.find();
        return true;
    default:
        return false;
    }
}
