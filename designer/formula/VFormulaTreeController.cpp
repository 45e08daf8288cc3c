#include "designer/formula/VFormulaTreeController.h"

#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDFormulaFieldCommands.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "designer/formula/VFieldNameDialog.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/WorkshopContextMenu.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

namespace {

constexpr int32_t formulaTreeDeleteName = 17600;

} // namespace

VFormulaTreeController::VFormulaTreeController(VGeneralEditorController& frame)
    : VTreeController(&frame, nullptr, &frame.getEditorView(), &frame), m_frame(frame)
{
}

RDFieldDefinitionInterface* VFormulaTreeController::formulaOf(HTREEITEM item) const
{
    if (!item || !m_frame.getTree().getParentItem(item))
        return nullptr;
    return m_frame.getItemSource().getItemObject(m_frame.getTree(), item);
}

bool VFormulaTreeController::hasObject(HTREEITEM item) const
{
    return formulaOf(item) != nullptr;
}

bool VFormulaTreeController::updateCommandUI(uint32_t commandId, CCmdUI& commandUI,
    const std::vector<HTREEITEM>& selected)
{
    switch (commandId) {
    case VGeneralEditorController::NewCommand:
        commandUI.Enable(TRUE);
        return true;
    case VGeneralEditorController::RenameCommand:
        commandUI.Enable(selected.size() == 1 && hasObject(selected.front()));
        return true;
    case VGeneralEditorController::DeleteCommand: {
        bool all = !selected.empty();
        for (HTREEITEM item : selected)
            all = all && hasObject(item);
        commandUI.Enable(all);
        return true;
    }
    default:
        return false;
    }
}

bool VFormulaTreeController::onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected)
{
    switch (commandId) {
    case VGeneralEditorController::NewCommand:
        (void)newFormula();
        return true;
    case VGeneralEditorController::RenameCommand:
        if (selected.size() == 1 && hasObject(selected.front()))
            m_frame.editLabel(selected.front());
        return true;
    case VGeneralEditorController::DeleteCommand:
        (void)deleteFormulas(selected);
        return true;
    default:
        return false;
    }
}

bool VFormulaTreeController::buildContextMenu(CMenu& menu)
{
    AppendWorkshopContextMenu(menu, true, m_owner && m_owner->isPropertyDisplayOn());
    return true;
}

bool VFormulaTreeController::runCommand(CSCommand* command)
{
    if (!command) {
        m_frame.showError(14594);
        return false;
    }
    if (const uint32_t status = m_frame.getDocument()->executeCommand(command)) {
        m_frame.showError(status);
        return false;
    }
    return true;
}

bool VFormulaTreeController::newFormula()
{
    RDReportDocument* document = m_frame.getDocument();
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager || !m_frame.askEditorToClose())
        return false;
    VFieldNameDialog dialog(*manager, RDFieldDefinitionInterface::FormulaKind, &m_frame);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString name = dialog.getName();
    if (!runCommand(new (std::nothrow) RDNewFormulaCommand(document, name, CString(), 0)))
        return false;
    const HTREEITEM root = m_frame.getItemSource().findRootItem(m_frame.getTree(), WorkshopNodeKind::FormulaFields);
    WorkshopItemPath path = VGeneralEditItemSource::getItemPath(m_frame.getTree(), root);
    path.push_back(name);
    m_frame.setEditorChoice(VGeneralEditorController::FormulaEditorChoice);
    m_frame.refreshNodeKind(WorkshopNodeKind::FormulaFields, path);
    return true;
}

bool VFormulaTreeController::makeDeleteCommand(HTREEITEM node, CSCommand*& command)
{
    command = nullptr;
    RDFieldDefinitionInterface* formula = formulaOf(node);
    if (!formula)
        return false;
    command = new (std::nothrow) RDDeleteFormulaCommand(m_frame.getDocument(), formula->getName(),
        formula->getFormulaText(), formula->getSyntax());
    return command != nullptr;
}

bool VFormulaTreeController::deleteFormulas(const std::vector<HTREEITEM>& selected)
{
    if (selected.empty() || !m_frame.askEditorToClose())
        return false;
    CSCommand* command = nullptr;
    if (selected.size() == 1) {
        if (!makeDeleteCommand(selected.front(), command))
            return false;
    } else {
        auto* composite = new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_frame.getDocument(),
            formulaTreeDeleteName);
        if (!composite)
            return runCommand(nullptr);
        for (HTREEITEM item : selected) {
            CSCommand* child = nullptr;
            if (!makeDeleteCommand(item, child) || !composite->addCommand(child)) {
                delete composite;
                return runCommand(nullptr);
            }
        }
        command = composite;
    }
    const bool done = runCommand(command);
    const HTREEITEM root = m_frame.getItemSource().findRootItem(m_frame.getTree(), WorkshopNodeKind::FormulaFields);
    m_frame.refreshNodeKind(WorkshopNodeKind::FormulaFields, VGeneralEditItemSource::getItemPath(m_frame.getTree(), root));
    return done;
}

void VFormulaTreeController::beginLabelEdit(HTREEITEM item, int32_t& result)
{
    result = hasObject(item) && m_frame.getMode() == VGeneralEditorController::GeneralMode
            && !m_frame.isDebuggerMode()
        ? 0
        : -1;
}

void VFormulaTreeController::endLabelEdit(HTREEITEM item, const CString& text, int32_t& result)
{
    result = -1;
    RDFieldDefinitionInterface* formula = formulaOf(item);
    CString name = text;
    name.TrimLeft();
    name.TrimRight();
    if (!formula || name.IsEmpty() || name == formula->getName())
        return;
    if (m_frame.isEditorShowing(formula) && !m_frame.getEditorView().queryCloseEditor(false))
        return;
    if (!runCommand(new (std::nothrow) RDChangeFormulaNameCommand(m_frame.getDocument(), formula->getName(), name)))
        return;
    result = 0;
    WorkshopItemPath path = VGeneralEditItemSource::getItemPath(m_frame.getTree(), item);
    path.back() = name;
    m_frame.refreshNodeKind(WorkshopNodeKind::FormulaFields, path);
}
