#include "designer/formula/VCustomFunxTreeController.h"

#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/WorkshopContextMenu.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Menus.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <array>

namespace {

RDFieldManager* customFunxManager(VGeneralEditorController& frame)
{
    RDReportDocument* document = frame.getDocument();
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// Edit, Undo and Redo are the workshop's own elsewhere.
bool customFunxMenuLeavesOut(UINT id)
{
    return id == 45521 || id == 57643 || id == 57644;
}

// Runs of separators become one; none leads or trails.
void customFunxCleanSeparators(HMENU menu)
{
    bool previousSeparator = true;
    for (int position = 0; position < ::GetMenuItemCount(menu);) {
        const bool separator = (::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        if (separator && previousSeparator) {
            ::DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
            continue;
        }
        previousSeparator = separator;
        ++position;
    }
    const int count = ::GetMenuItemCount(menu);
    if (count > 0 && (::GetMenuState(menu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR))
        ::DeleteMenu(menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
}

} // namespace

VCustomFunxTreeController::VCustomFunxTreeController(VGeneralEditorController& frame)
    : VTreeController(&frame, nullptr, &frame.getEditorView(), &frame), m_frame(frame),
      m_worker(&frame, frame.getDocument(), customFunxManager(frame),
          &frame.getItemSource().getCustomFunctionSource(), &frame.getTree(), &m_captureExpansion, &frame)
{
}

bool VCustomFunxTreeController::ownsSelection(HTREEITEM item) const
{
    return item
        && m_frame.getItemSource().getNodeKind(m_frame.getTree(), item) == WorkshopNodeKind::ReportCustomFunctions;
}

bool VCustomFunxTreeController::ownsAll(const std::vector<HTREEITEM>& selected) const
{
    if (selected.empty())
        return false;
    for (HTREEITEM item : selected) {
        if (!ownsSelection(item))
            return false;
    }
    return true;
}

bool VCustomFunxTreeController::hasObject(HTREEITEM item) const
{
    return item && m_frame.getTree().getItemData(item) != 0;
}

bool VCustomFunxTreeController::canDelete(const std::vector<HTREEITEM>& selected) const
{
    if (selected.empty())
        return false;
    for (HTREEITEM item : selected) {
        if (!hasObject(item))
            return false;
    }
    return true;
}

bool VCustomFunxTreeController::updateCommandUI(uint32_t commandId, CCmdUI& commandUI,
    const std::vector<HTREEITEM>& selected)
{
    switch (commandId) {
    case NewCommand:
    case VGeneralEditorController::NewCommand:
        commandUI.Enable(ownsAll(selected));
        return true;
    case RenameCommand:
    case VGeneralEditorController::RenameCommand: {
        const RDCustomFunctionFieldDefinition* function =
            selected.size() == 1 ? m_worker.reportFunctionOf(selected.front()) : nullptr;
        commandUI.Enable(function && !function->getProperties().fromRepository);
        return true;
    }
    case DeleteCommand:
    case VGeneralEditorController::DeleteCommand:
        commandUI.Enable(canDelete(selected));
        return true;
    case DisconnectCommand:
        commandUI.Enable(m_worker.allConnectedFunctions(selected));
        return true;
    case AddToRepositoryCommand:
        commandUI.Enable(m_worker.canAddToRepository(selected));
        return true;
    case AddToReportCommand:
        commandUI.Enable(m_worker.canAddToReport(selected));
        return true;
    default:
        return false;
    }
}

bool VCustomFunxTreeController::onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected)
{
    m_captureExpansion = 1;
    switch (commandId) {
    case NewCommand:
    case VGeneralEditorController::NewCommand:
        if (ownsAll(selected))
            (void)m_worker.newCustomFunction();
        return true;
    case RenameCommand:
    case VGeneralEditorController::RenameCommand:
        if (selected.size() == 1 && m_worker.reportFunctionOf(selected.front()))
            m_frame.editLabel(selected.front());
        return true;
    case DeleteCommand:
    case VGeneralEditorController::DeleteCommand:
        if (canDelete(selected))
            (void)m_worker.deleteFunctions(selected);
        return true;
    case DisconnectCommand:
        (void)m_worker.disconnectFunctions(selected);
        return true;
    case PropertiesCommand:
        m_worker.showProperties(selected);
        return true;
    case AddToRepositoryCommand:
        if (m_worker.canAddToRepository(selected))
            (void)m_worker.addToRepository(selected, CString());
        return true;
    case AddToReportCommand:
        if (m_worker.canAddToReport(selected))
            (void)m_worker.addToReport(selected);
        return true;
    default:
        return false;
    }
}

bool VCustomFunxTreeController::makeDeleteCommand(HTREEITEM node, CSCommand*& command)
{
    return m_worker.makeDeleteCommand(node, command);
}

void VCustomFunxTreeController::beginLabelEdit(HTREEITEM item, int32_t& result)
{
    const bool allowed = m_frame.getMode() == VGeneralEditorController::GeneralMode && !m_frame.isDebuggerMode();
    result = allowed && m_worker.beginRename(item) ? 0 : -1;
}

void VCustomFunxTreeController::endLabelEdit(HTREEITEM item, const CString& text, int32_t& result)
{
    result = m_worker.endRename(item, text) ? 0 : -1;
}

void VCustomFunxTreeController::activateItem(HTREEITEM item)
{
    m_captureExpansion = 1;
    m_worker.showProperties({item});
}

bool VCustomFunxTreeController::buildContextMenu(CMenu& menu)
{
    CMenu loaded;
    if (!loaded.LoadMenu(ContextMenuId))
        return false;
    const HMENU popup = loaded.GetSubMenu(0);
    const HMENU target = menu.GetSafeHmenu();
    ::AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
    const int count = popup ? ::GetMenuItemCount(popup) : 0;
    for (int position = 0; position < count; ++position) {
        const UINT id = ::GetMenuItemID(popup, position);
        if (::GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) {
            ::AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (customFunxMenuLeavesOut(id))
            continue;
        std::array<char16_t, 256> text{};
        ::GetMenuStringW(popup, static_cast<UINT>(position), text.data(), static_cast<int>(text.size()),
            MF_BYPOSITION);
        UINT flags = MF_STRING;
        if (id == WorkshopTogglePropertyCommand && m_owner && m_owner->isPropertyDisplayOn())
            flags |= MF_CHECKED;
        ::AppendMenuW(target, flags, id, text.data());
    }
    customFunxCleanSeparators(target);
    return true;
}
