/*
 * Creates, renames and deletes SQL expression fields from their branch of the workshop tree. New
 * and renamed fields go through runCommand, and the branch is then refreshed with a path of names
 * that leads to the field. A label edit has two halves that share m_editedName: beginLabelEdit
 * stores the old name, and endLabelEdit compares with it and hands it to the command.
 */
#include "designer/formula/VSQLExprTreeController.h"

#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDSQLExpressionCommands.h"
#include "database/interface/DBDataInterface.h"
#include "designer/formula/VFieldNameDialog.h"
#include "designer/formula/VFormulaTreeController.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/WorkshopContextMenu.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

namespace {

constexpr int32_t sqlExpressionNameLimit = 255;
constexpr uint32_t userCancelled = 14597;

} // namespace

// Gives null for a node without a field as well as for a field of another kind, so one test is
// enough for hasObject and both label edit steps.
RDFieldDefinitionInterface* VSQLExprTreeController::expressionOf(HTREEITEM item) const
{
    RDFieldDefinitionInterface* field = fieldOf(item);
    return field && field->getFieldKind() == RDFieldDefinitionInterface::SQLExpressionKind ? field : nullptr;
}

bool VSQLExprTreeController::buildContextMenu(CMenu& menu)
{
    AppendWorkshopContextMenu(menu, false, m_owner && m_owner->isPropertyDisplayOn());
    return true;
}

bool VSQLExprTreeController::newExpression()
{
    RDReportDocument* document = m_frame.getDocument();
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager)
        return false;
    VFieldNameDialog dialog(*manager, RDFieldDefinitionInterface::SQLExpressionKind, &m_frame);
    // Cancelling the dialog or keeping the open editor ends the call before the report is touched.
    if (dialog.DoModal() != IDOK || !m_frame.askEditorToClose())
        return false;
    // With a data interface of another type the cast gives null and the connection step is
    // skipped.
    if (auto* data = dynamic_cast<DBDataInterface*>(definition->getDataInterface())) {
        uint16_t prompted = 0;
        if (const uint32_t status = data->openDatabaseConnections(false, prompted, false, false)) {
            // The code has to be read before the error is cleared. A user who cancelled gets no
            // message, but the expression is still not made.
            const bool cancelled = GetCurrentError() && GetCurrentError()->hasCode(userCancelled);
            ClearCurrentError();
            if (!cancelled)
                m_frame.showError(status);
            return false;
        }
    }
    const CString name = dialog.getName();
    RDSQLExpressionFieldDefinition* made = nullptr;
    if (const uint32_t status = manager->createSQLExpressionField(name, made)) {
        m_frame.showError(status);
        return false;
    }
    // The text is copied out first, because the field must not be used once it has been deleted.
    const CString text = made->getText();
    // The command makes the field again as its undo would.
    (void)manager->deleteField(made);
    if (!runCommand(new (std::nothrow) RDNewSQLExpressionCommand(document, name, text)))
        return false;
    const HTREEITEM root =
        m_frame.getItemSource().findRootItem(m_frame.getTree(), WorkshopNodeKind::SQLExpressionFields);
    // Names are used since item handles may not survive a refresh: the path is that of the branch
    // root with the new name added.
    WorkshopItemPath path = VGeneralEditItemSource::getItemPath(m_frame.getTree(), root);
    path.push_back(name);
    m_frame.refreshNodeKind(WorkshopNodeKind::SQLExpressionFields, path);
    return true;
}

bool VSQLExprTreeController::deleteExpressions(const std::vector<HTREEITEM>& selected)
{
    if (selected.empty() || !deleteSelectedFields(selected))
        return false;
    m_frame.refreshNodeKindKeepSelection(WorkshopNodeKind::SQLExpressionFields);
    m_frame.refreshNodeKindKeepSelection(WorkshopNodeKind::FormattingFormulas);
    m_frame.getDocument()->setModified(TRUE, FALSE);
    return true;
}

void VSQLExprTreeController::beginLabelEdit(HTREEITEM item, int32_t& result)
{
    RDFieldDefinitionInterface* expression = expressionOf(item);
    // 0 lets the edit start and -1 refuses it. Only an SQL expression in general mode, outside the
    // debugger, can be renamed.
    result = expression && m_frame.getMode() == VGeneralEditorController::GeneralMode && !m_frame.isDebuggerMode()
        ? 0
        : -1;
    if (result != 0)
        return;
    m_editedName = expression->getName();
    // The limit applies to what the user types; it does not shorten a longer name already in the
    // box.
    if (HWND edit = m_frame.getTree().GetEditControl())
        ::SendMessageW(edit, EM_LIMITTEXT, sqlExpressionNameLimit, 0);
}

void VSQLExprTreeController::endLabelEdit(HTREEITEM item, const CString& text, int32_t& result)
{
    // Refusal is the starting value, so each early return below leaves the old label in place.
    result = -1;
    RDFieldDefinitionInterface* expression = expressionOf(item);
    if (!expression || text == m_editedName)
        return;
    RDReportDefinition* definition = m_frame.getDocument()->getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    RDSQLExpressionFieldDefinition* existing = nullptr;
    if (manager)
        existing = manager->findSQLExpressionField(text);
    // The result is 0 for an acceptable name, otherwise the string identifier of the message to
    // show.
    if (const uint32_t refused = VFormulaTreeController::checkNewName(m_editedName, text, existing)) {
        CString message;
        (void)message.LoadString(refused);
        (void)showMessage(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!runCommand(new (std::nothrow) RDChangeSQLExpressionNameCommand(m_frame.getDocument(), m_editedName, text)))
        return;
    result = 0;
    m_editedName = text;
    m_frame.updateTitle();
    WorkshopItemPath path = VGeneralEditItemSource::getItemPath(m_frame.getTree(), item);
    // The node still carries its old label here, so only the last name is replaced: a path ending
    // in "a" ends in "b" after renaming a to b.
    path.back() = text;
    m_frame.refreshNodeKind(WorkshopNodeKind::SQLExpressionFields, path);
}
