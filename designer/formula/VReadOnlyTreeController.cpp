/*
 * Passes command states and the context menu to the workshop helpers; the check mark needs the
 * group's flag and an owner whose property display is on.
 */
#include "designer/formula/VReadOnlyTreeController.h"

#include "designer/formula/WorkshopContextMenu.h"

bool VReadOnlyTreeController::updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>&)
{
    return DisableWorkshopEditCommands(commandId, commandUI);
}

bool VReadOnlyTreeController::buildContextMenu(CMenu& menu)
{
    AppendWorkshopContextMenu(menu, m_withBrowseData,
        m_checksPropertyDisplay && m_owner && m_owner->isPropertyDisplayOn());
    return true;
}
