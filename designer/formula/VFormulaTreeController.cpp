/*
 * Creates, deletes and renames formulas from the workshop tree, each change to the report going
 * through a command. Where the shown editor could be affected, it is asked to close before the
 * change, and its refusal ends the operation. After a successful change the affected node groups
 * are refreshed, with a path to the new or renamed formula where there is one. The base class
 * resolves the items and runs the deletion, while this class narrows the fields to formulas and
 * checks new names.
 */
#include "designer/formula/VFormulaTreeController.h"

#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDFormulaFieldCommands.h"
#include "designer/formula/VFieldNameDialog.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/WorkshopContextMenu.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/strings/TextComparison.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <new>

VFormulaTreeController::VFormulaTreeController(VGeneralEditorController& frame)
    : VFormulaSQLTreeControllerBase(frame)
{
}

// The base's fieldOf also lets SQL expression fields through; they are filtered out here, so
// hasObject, Rename and Delete apply to formulas alone.
RDFieldDefinitionInterface* VFormulaTreeController::formulaOf(HTREEITEM item) const
{
    RDFieldDefinitionInterface* field = fieldOf(item);
    return field && field->getFieldKind() == RDFieldDefinitionInterface::FormulaKind ? field : nullptr;
}

bool VFormulaTreeController::hasObject(HTREEITEM item) const
{
    return formulaOf(item) != nullptr;
}

bool VFormulaTreeController::canDeleteSelection(const std::vector<HTREEITEM>& selected) const
{
    // An empty selection starts as false, and a single heading or other node among the items makes
    // the whole selection undeletable.
    bool all = !selected.empty();
    for (HTREEITEM item : selected)
        all = all && hasObject(item);
    return all;
}

bool VFormulaTreeController::buildContextMenu(CMenu& menu)
{
    AppendWorkshopContextMenu(menu, true, m_owner && m_owner->isPropertyDisplayOn());
    return true;
}

bool VFormulaTreeController::newFormula()
{
    RDReportDocument* document = m_frame.getDocument();
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    // The editor is asked before the name dialog opens, so a refusal does not cost the user a name
    // already typed.
    if (!manager || !m_frame.askEditorToClose())
        return false;
    VFieldNameWExpertDialog dialog(*manager, RDFieldDefinitionInterface::FormulaKind,
        VFieldNameDialogModel::NewFormulaWithExpertTemplate, &m_frame);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString name = dialog.getName();
    if (!runCommand(new (std::nothrow) RDNewFormulaCommand(document, name, CString(), 0)))
        return false;
    const HTREEITEM root = m_frame.getItemSource().findRootItem(m_frame.getTree(), WorkshopNodeKind::FormulaFields);
    WorkshopItemPath path = VGeneralEditItemSource::getItemPath(m_frame.getTree(), root);
    // The path of the group's heading plus the new name is the place where the new formula will
    // stand after the refresh.
    path.push_back(name);
    // The choice must be set before the refresh: opensInExpert reads it when a formula is about to
    // be shown and resets it, so it serves one showing only.
    m_frame.setEditorChoice(dialog.getUseExpert() ? VGeneralEditorController::FormulaExpertChoice
                                                  : VGeneralEditorController::FormulaEditorChoice);
    m_frame.refreshNodeKind(WorkshopNodeKind::FormulaFields, path);
    return true;
}

bool VFormulaTreeController::deleteFormulas(const std::vector<HTREEITEM>& selected)
{
    if (selected.empty() || !deleteSelectedFields(selected))
        return false;
    // More than the formula group is refreshed, as the nodes for formatting formulas and report
    // custom functions are brought up to date too, each keeping its selection.
    for (WorkshopNodeKind kind :
        {WorkshopNodeKind::FormulaFields, WorkshopNodeKind::FormattingFormulas, WorkshopNodeKind::ReportCustomFunctions})
        m_frame.refreshNodeKindKeepSelection(kind);
    m_frame.getDocument()->setModified(TRUE, FALSE);
    return true;
}

uint32_t VFormulaTreeController::checkNewName(const CString& oldName, const CString& newName,
    const RDFieldDefinitionInterface* existing)
{
    if (newName.IsEmpty())
        return EmptyNameMessage;
    // A change of case alone is allowed: from "Total" to "TOTAL" the comparison gives 0, so the
    // formula found under that name, which may be this one, is no clash. From "Total" to "Tax" an
    // existing "Tax" is refused.
    if (CompareStringsNoCase(oldName.GetString(), newName.GetString()) != 0 && existing)
        return NameExistsMessage;
    return 0;
}

void VFormulaTreeController::beginLabelEdit(HTREEITEM item, int32_t& result)
{
    // 0 lets the edit begin and -1 refuses it. Labels can be edited only in general mode and
    // outside the debugger.
    result = hasObject(item) && m_frame.getMode() == VGeneralEditorController::GeneralMode
            && !m_frame.isDebuggerMode()
        ? 0
        : -1;
}

void VFormulaTreeController::endLabelEdit(HTREEITEM item, const CString& text, int32_t& result)
{
    // Refusal is the starting value, so every early return below leaves the old label in place.
    result = -1;
    RDFieldDefinitionInterface* formula = formulaOf(item);
    CString name = text;
    name.TrimLeft();
    name.TrimRight();
    // Names are compared after trimming, so adding only blanks around the old name changes nothing
    // and brings no message.
    if (!formula || name == formula->getName())
        return;
    RDReportDefinition* definition = m_frame.getDocument()->getReportDefinition();
    const RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    if (const uint32_t refused = checkNewName(formula->getName(), name, manager ? manager->findFormulaField(name) : nullptr)) {
        CString message;
        (void)message.LoadString(refused);
        (void)showMessage(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only an editor showing this very formula has to close. It may ask whether to save, and if it
    // stays open the rename is dropped.
    if (m_frame.isEditorShowing(formula) && !m_frame.getEditorView().queryCloseEditor(false))
        return;
    if (!runCommand(new (std::nothrow) RDChangeFormulaNameCommand(m_frame.getDocument(), formula->getName(), name)))
        return;
    // The new label is accepted only after the command has succeeded.
    result = 0;
    WorkshopItemPath path = VGeneralEditItemSource::getItemPath(m_frame.getTree(), item);
    // The last path element is replaced by the trimmed new name, so the refresh looks for the
    // formula under the name it now has. The path is not empty, since formulaOf accepts only items
    // below a heading.
    path.back() = name;
    m_frame.refreshNodeKind(WorkshopNodeKind::FormulaFields, path);
}
