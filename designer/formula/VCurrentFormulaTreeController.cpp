/*
 * Leaves command states and the context menu to the shared workshop helpers, passing the property
 * display as off when there is no owner.
 */
#include "designer/formula/VCurrentFormulaTreeController.h"

#include "designer/formula/WorkshopContextMenu.h"

bool VCurrentFormulaTreeController::updateCommandUI(uint32_t commandId, CCmdUI& commandUI,
    const std::vector<HTREEITEM>&)
{
    return DisableWorkshopEditCommands(commandId, commandUI);
}

bool VCurrentFormulaTreeController::buildContextMenu(CMenu& menu)
{
    AppendWorkshopContextMenu(menu, true, m_owner && m_owner->isPropertyDisplayOn());
    return true;
}
