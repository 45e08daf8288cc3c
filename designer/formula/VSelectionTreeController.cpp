/*
 * Hands the workshop's edit commands and the context menu to shared helpers, adding only whether
 * the property display is on.
 */
#include "designer/formula/VSelectionTreeController.h"

#include "designer/formula/WorkshopContextMenu.h"

bool VSelectionTreeController::updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>&)
{
    return DisableWorkshopEditCommands(commandId, commandUI);
}

bool VSelectionTreeController::buildContextMenu(CMenu& menu)
{
    // Without an owner the property display counts as off.
    AppendWorkshopContextMenu(menu, false, m_owner && m_owner->isPropertyDisplayOn());
    return true;
}
