/*
 * Handles New, Rename and Delete for the workshop nodes that stand for formulas and SQL
 * expressions. Tree items are resolved to fields by fieldOf, which yields null for headings and
 * other kinds. A delete goes through collectFieldsForDeletion, which splits the fields by use
 * count and, on Yes, tries to free the used ones. Only the free fields then get delete commands,
 * either run here after the editor is closed or handed to the caller by makeDeleteCommand.
 * Whatever stays in use is reported at the end. Derived classes supply the creation, the deletion
 * entry point and the test of the selection.
 */
#include "designer/formula/VFormulaSQLTreeControllerBase.h"

#include "commands/formulas/RDFormulaFieldCommands.h"
#include "commands/formulas/RDSQLExpressionCommands.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/objects/RDDeleteFieldIfPossibleCommand.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/WorkshopCommand.h"
#include "foundation/strings/MessageFormatter.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

namespace {

// With a field its formula name is put into the message; without one the text is loaded as it
// stands, which suits the messages about several fields.
CString formulaSQLMessage(uint32_t id, const RDFieldDefinitionInterface* field)
{
    if (!field) {
        CString text;
        (void)text.LoadString(id);
        return text;
    }
    const CString name = field->getFormulaName();
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, {name.GetString()});
    // When the message cannot be formatted, the bare name is shown instead.
    return text ? CString(text.get()) : name;
}

bool isFormulaOrSQLField(const RDFieldDefinitionInterface* field)
{
    return field
        && (field->getFieldKind() == RDFieldDefinitionInterface::FormulaKind
            || field->getFieldKind() == RDFieldDefinitionInterface::SQLExpressionKind);
}

} // namespace

VFormulaSQLTreeControllerBase::VFormulaSQLTreeControllerBase(VGeneralEditorController& frame)
    : VTreeController(&frame, nullptr, &frame.getEditorView(), &frame), m_frame(frame)
{
}

bool VFormulaSQLTreeControllerBase::updateCommandUI(uint32_t commandId, CCmdUI& commandUI,
    const std::vector<HTREEITEM>& selected)
{
    switch (commandId) {
    case VGeneralEditorController::NewCommand:
        commandUI.Enable(TRUE);
        return true;
    case VGeneralEditorController::RenameCommand:
        commandUI.Enable(selected.size() == 1 && hasObject(selected.front()));
        return true;
    case VGeneralEditorController::DeleteCommand:
        commandUI.Enable(canDeleteSelection(selected));
        return true;
    default:
        return false;
    }
}

// True means the command belongs to this group, not that something happened: a Rename without
// exactly one field node does nothing and still returns true.
bool VFormulaSQLTreeControllerBase::onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected)
{
    switch (commandId) {
    case VGeneralEditorController::NewCommand:
        (void)createField();
        return true;
    case VGeneralEditorController::RenameCommand:
        if (selected.size() == 1 && hasObject(selected.front()))
            m_frame.editLabel(selected.front());
        return true;
    case VGeneralEditorController::DeleteCommand:
        (void)deleteFields(selected);
        return true;
    default:
        return false;
    }
}

RDFieldDefinitionInterface* VFormulaSQLTreeControllerBase::fieldOf(HTREEITEM item) const
{
    // An item without a parent is a heading and has no field.
    if (!item || !m_frame.getTree().getParentItem(item))
        return nullptr;
    RDFieldDefinitionInterface* field = m_frame.getItemSource().getItemObject(m_frame.getTree(), item);
    return isFormulaOrSQLField(field) ? field : nullptr;
}

int VFormulaSQLTreeControllerBase::showMessage(const CString& text, UINT style)
{
    return MessageBoxW(m_frame.GetSafeHwnd(), text.GetString(), nullptr, style);
}

bool VFormulaSQLTreeControllerBase::runCommand(CSCommand* command)
{
    return RunWorkshopCommand(m_frame.getDocument(), &m_frame, command);
}

// The command is built from the field's name and text, and for a formula its syntax as well. On
// null the user has already been told, so callers need not report it again.
CSCommand* VFormulaSQLTreeControllerBase::makeFieldDeleteCommand(RDFieldDefinitionInterface* field)
{
    CSCommand* command = nullptr;
    if (field->getFieldKind() == RDFieldDefinitionInterface::SQLExpressionKind)
        command = new (std::nothrow)
            RDDeleteSQLExpressionCommand(m_frame.getDocument(), field->getName(), field->getFormulaText());
    else
        command = new (std::nothrow) RDDeleteFormulaCommand(m_frame.getDocument(), field->getName(),
            field->getFormulaText(), field->getSyntax());
    if (!command)
        m_frame.showError(14594);
    return command;
}

bool VFormulaSQLTreeControllerBase::collectFieldsForDeletion(const std::vector<HTREEITEM>& items,
    std::vector<RDFieldDefinitionInterface*>& used, std::vector<RDFieldDefinitionInterface*>& free, int& answer)
{
    for (HTREEITEM item : items) {
        RDFieldDefinitionInterface* field = fieldOf(item);
        // Headings and nodes of other kinds in the selection are passed over silently.
        if (!field)
            continue;
        (field->getUseCount() != 0 ? used : free).push_back(field);
    }
    answer = NotAsked;
    if (used.empty())
        return true;
    const CString question = used.size() == 1 ? formulaSQLMessage(UsedFieldQuestion, used.front())
                                              : formulaSQLMessage(UsedFieldsQuestion, nullptr);
    answer = showMessage(question, MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return true;
    // These commands run at once, one per used field, before any delete command exists. Their
    // effect therefore stays even if the later delete is not carried out.
    for (RDFieldDefinitionInterface* field : used) {
        auto* command = new (std::nothrow) RDDeleteFieldIfPossibleCommand(m_frame.getDocument(), field);
        if (!command) {
            m_frame.showError(14594);
            return false;
        }
        // A failure is shown and the loop goes on; that field simply keeps its use count.
        if (const uint32_t status = m_frame.getDocument()->executeCommand(command))
            m_frame.showError(status);
    }
    // Use counts are read again, since taking a field off the canvas may have freed it. Going
    // backwards keeps the indices still to visit valid after an erase: with A, B and C used and
    // only B still needed, C moves at index 2, B stays at 1 and A moves at 0, leaving `free` with
    // C, A and `used` with B.
    for (size_t index = used.size(); index-- > 0;) {
        if (used[index]->getUseCount() == 0) {
            free.push_back(used[index]);
            used.erase(used.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    return true;
}

void VFormulaSQLTreeControllerBase::reportFieldsLeft(int answer, const std::vector<RDFieldDefinitionInterface*>& used)
{
    // After No or without a question `used` may hold fields or be empty, but in neither case was a
    // removal tried, so there is nothing to report.
    if (answer != IDYES || used.empty())
        return;
    showMessage(used.size() == 1 ? formulaSQLMessage(FieldLeftMessage, used.front())
                                 : formulaSQLMessage(FieldsLeftMessage, nullptr),
        MB_OK);
}

bool VFormulaSQLTreeControllerBase::deleteSelectedFields(const std::vector<HTREEITEM>& selected)
{
    std::vector<RDFieldDefinitionInterface*> used;
    std::vector<RDFieldDefinitionInterface*> free;
    int answer = NotAsked;
    if (!collectFieldsForDeletion(selected, used, free, answer))
        return false;
    CSCommand* command = nullptr;
    // One field runs under its own command; several are wrapped in a composite so that they form a
    // single step. With none free, `command` stays null and only the report below is made.
    if (free.size() == 1) {
        if (!(command = makeFieldDeleteCommand(free.front())))
            return false;
    } else if (free.size() > 1) {
        auto* composite = new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_frame.getDocument(), DeleteName);
        if (!composite)
            return runCommand(nullptr);
        for (RDFieldDefinitionInterface* field : free) {
            CSCommand* child = makeFieldDeleteCommand(field);
            if (!child || !composite->addCommand(child)) {
                delete child;
                delete composite;
                // A null child was already reported by makeFieldDeleteCommand, so only a failed
                // addCommand goes on to runCommand.
                return child ? runCommand(nullptr) : false;
            }
        }
        command = composite;
    }
    if (command) {
        // The editor is closed before the command runs, because it may be showing one of the
        // fields to be deleted. Change notifications are off only for the closing and are back on
        // before the command.
        m_frame.setChangeNotifications(false);
        const bool closed = m_frame.discardEditor();
        m_frame.setChangeNotifications(true);
        // If the editor did not close, the command never reaches runCommand and has to be deleted
        // here.
        if (closed)
            (void)runCommand(command);
        else
            delete command;
    }
    reportFieldsLeft(answer, used);
    return answer == NotAsked || answer == IDNO || used.empty();
}

// Unlike deleteSelectedFields this neither runs the command nor closes the editor; both are left
// to the caller. True does not promise a command, so `command` must be checked for null.
bool VFormulaSQLTreeControllerBase::makeDeleteCommand(HTREEITEM node, CSCommand*& command)
{
    command = nullptr;
    std::vector<RDFieldDefinitionInterface*> used;
    std::vector<RDFieldDefinitionInterface*> free;
    int answer = NotAsked;
    if (!collectFieldsForDeletion({node}, used, free, answer))
        return false;
    // With a single node `free` holds at most one field. After No it is empty, and
    // reportFieldsLeft then stays silent; after Yes it is empty only if the field is still in use,
    // which is reported.
    if (answer != IDNO && free.size() == 1)
        command = makeFieldDeleteCommand(free.front());
    else
        reportFieldsLeft(answer, used);
    return true;
}
