/*
 * Carries out the user's actions on custom function nodes: each method turns tree items into
 * functions through their item data, checks or asks, builds a command and hands it to runCommand,
 * then has the tree shown again. With a frame the refresh goes through its node kinds; without one
 * it goes through the item source and the expansion state kept for the process. A rename takes two
 * calls, beginRename and then endRename, which share m_oldName. Functions of the repository take a
 * separate path, without a command.
 */
#include "designer/formula/VCustomFunctionDialogWorker.h"

#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDCustomFunctionCommands.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "designer/formula/CustomFunctionPropertiesEditor.h"
#include "designer/formula/ExpressionEditorBase.h"
#include "designer/formula/ExtractCustomFunctionDialog.h"
#include "designer/formula/ExtractCustomFunctionModel.h"
#include "designer/formula/VCustomFunctionItemSource.h"
#include "designer/formula/VFieldNameDialog.h"
#include "designer/formula/VFieldNameDialogModel.h"
#include "designer/formula/VGeneralEditorController.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <memory>
#include <new>

namespace {

constexpr int32_t customFunctionKind = 11;

CString customFunctionMessage(uint32_t id, const CString& name)
{
    // When the message cannot be loaded the bare name is shown, so the user still sees which
    // function is meant.
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, {name.GetString()});
    return text ? CString(text.get()) : name;
}

// The expanded items of the custom function tree, kept across its rebuilds for the process.
CSStringArray& customFunctionExpansion()
{
    static CSStringArray expanded;
    return expanded;
}

} // namespace

VCustomFunctionDialogWorker::VCustomFunctionDialogWorker(CWnd* owner, RDReportDocument* document,
    RDFieldManager* manager, VCustomFunctionItemSource* source, CSTreeCtrl* tree, uint16_t* captureExpansion,
    VGeneralEditorController* frame)
    : m_owner(owner), m_document(document), m_manager(manager), m_source(source), m_tree(tree),
      m_captureExpansion(captureExpansion), m_frame(frame)
{
}

RDCustomFunctionFieldDefinition* VCustomFunctionDialogWorker::reportFunctionOf(HTREEITEM item) const
{
    if (!item || !m_tree)
        return nullptr;
    // Item data has three forms: 0 for a node without a function, the RepositoryFunctionData
    // marker, or a pointer to a report function. The marker must be ruled out before the cast,
    // because it is not an address.
    const LPARAM data = m_tree->getItemData(item);
    if (data == 0 || data == VCustomFunctionItemSource::RepositoryFunctionData)
        return nullptr;
    return reinterpret_cast<RDCustomFunctionFieldDefinition*>(data);
}

bool VCustomFunctionDialogWorker::isRepositoryFunction(HTREEITEM item) const
{
    return item && m_tree && m_tree->getItemData(item) == VCustomFunctionItemSource::RepositoryFunctionData;
}

bool VCustomFunctionDialogWorker::allReportFunctions(const std::vector<HTREEITEM>& items) const
{
    // An empty selection answers false, so a command that needs functions is not offered or run
    // for nothing.
    if (items.empty())
        return false;
    for (HTREEITEM item : items) {
        if (!reportFunctionOf(item))
            return false;
    }
    return true;
}

bool VCustomFunctionDialogWorker::allConnectedFunctions(const std::vector<HTREEITEM>& items) const
{
    if (!allReportFunctions(items))
        return false;
    // The check above has shown that each item yields a function, so the result is used here
    // without a null test.
    for (HTREEITEM item : items) {
        if (!reportFunctionOf(item)->getProperties().fromRepository)
            return false;
    }
    return true;
}

RDCustomFunctionFieldDefinition* VCustomFunctionDialogWorker::findFunction(const CString& name) const
{
    return m_manager ? m_manager->findCustomFunctionField(name) : nullptr;
}

int VCustomFunctionDialogWorker::showText(const CString& text, unsigned style)
{
    CString caption;
    (void)caption.LoadString(26505);
    return MessageBoxW(m_owner ? m_owner->m_hWnd : nullptr, text.GetString(), caption.GetString(), style);
}

bool VCustomFunctionDialogWorker::runCommand(CSCommand* command)
{
    // Callers pass the result of a nothrow new straight in, so a null command means that memory
    // ran out and is reported as such. Without a document the command can't be handed on and is
    // deleted here; after executeCommand this class doesn't touch it again.
    if (!command || !m_document) {
        delete command;
        ShowError(MemoryFull, m_owner ? m_owner->m_hWnd : nullptr);
        return false;
    }
    if (const uint32_t status = m_document->executeCommand(command)) {
        ShowError(status, m_owner ? m_owner->m_hWnd : nullptr);
        return false;
    }
    return true;
}

void VCustomFunctionDialogWorker::captureExpansion()
{
    // The flag works once: it is cleared after the save, so a second call before it is set again
    // does not overwrite the stored state with that of a tree already rebuilt.
    if (m_captureExpansion && *m_captureExpansion && m_tree) {
        m_tree->saveExpandedState(customFunctionExpansion());
        *m_captureExpansion = 0;
    }
}

void VCustomFunctionDialogWorker::refreshReportFunctions(const CString& selectName)
{
    if (m_frame) {
        // With no name to select, the frame keeps its present selection; otherwise the full path
        // to the node is built from the root caption, the category folders and the name.
        if (selectName.IsEmpty()) {
            m_frame->refreshNodeKindKeepSelection(WorkshopNodeKind::ReportCustomFunctions);
            return;
        }
        CString root;
        (void)root.LoadString(VCustomFunctionItemSource::ReportRootCaption);
        WorkshopItemPath path{root};
        if (const RDCustomFunctionFieldDefinition* function = findFunction(selectName)) {
            CString category = function->getProperties().category;
            // Splits the category at its slashes, one folder to each part. For "A/B" the first
            // pass adds "A" and leaves "B"; the second finds no slash, adds "B" and empties the
            // string, which ends the loop. An empty category adds no folder, so the function sits
            // directly under the root.
            for (int slash = category.Find(u'/'); !category.IsEmpty(); slash = category.Find(u'/')) {
                path.push_back(slash < 0 ? category : category.Left(slash));
                category = slash < 0 ? CString() : category.Mid(slash + 1);
            }
        }
        path.push_back(selectName);
        m_frame->refreshNodeKind(WorkshopNodeKind::ReportCustomFunctions, path);
        return;
    }
    if (m_source) {
        m_source->refresh();
        if (m_tree)
            m_tree->restoreExpandedState(customFunctionExpansion());
        if (!selectName.IsEmpty())
            m_source->selectByName(selectName, CString());
    }
}

bool VCustomFunctionDialogWorker::extractNewFunction(const CString& name)
{
    // The manager and the document are dereferenced unchecked; newCustomFunction has tested both
    // before it calls this.
    ExtractCustomFunctionModel model(*m_manager, *m_document, name, CString());
    ExtractCustomFunctionDialog dialog(model, *m_manager, m_owner);
    // Closing the dialog with OK is not enough: the function must also be found in the manager
    // under the model's name.
    return dialog.DoModal() == IDOK && findFunction(model.name);
}

bool VCustomFunctionDialogWorker::newCustomFunction()
{
    if (!m_manager || !m_document)
        return false;
    VFieldNameWExpertDialog dialog(*m_manager, customFunctionKind,
        VFieldNameDialogModel::NewCustomFunctionWithExtractorTemplate, m_owner);
    if (dialog.DoModal() != IDOK)
        return false;
    // Asked only after the name is accepted, so cancelling the name dialog leaves the open editor
    // alone. If the editor refuses to close, nothing has been made yet.
    if (m_frame && !m_frame->getEditorView().queryCloseEditor(false))
        return false;
    WaitCursorScope wait;
    const CString name = dialog.getName();
    // The extractor needs a formula to work on. If there is none, the user is told and an ordinary
    // new function is made under the same name; if there is one but the extraction is cancelled,
    // nothing is made.
    if (dialog.getUseExpert()) {
        bool hasFormulas = false;
        const int32_t count = m_manager->getNFormulaFields(true);
        // One formula of use kind 0 or 6 is enough, so the loop stops at the first.
        for (int32_t index = 0; index < count && !hasFormulas; ++index) {
            const RDFieldDefinitionInterface* formula = m_manager->getFormulaField(index, true);
            hasFormulas = formula && (formula->getUseKind() == 0 || formula->getUseKind() == 6);
        }
        if (hasFormulas) {
            if (!extractNewFunction(name))
                return false;
            if (m_frame)
                m_frame->setFocusEditorAfterRefresh();
            refreshReportFunctions(name);
            return true;
        }
        CString note;
        (void)note.LoadString(NoFormulasToExtractMessage);
        (void)showText(note, MB_OK | MB_ICONASTERISK);
    }
    // A new function is one undoable step; its author is left empty, never the account's name.
    if (!runCommand(new (std::nothrow) RDNewCustomFunctionCommand(m_document, name, CString(), 0)))
        return false;
    if (m_frame)
        m_frame->setFocusEditorAfterRefresh();
    refreshReportFunctions(name);
    return true;
}

bool VCustomFunctionDialogWorker::beginRename(HTREEITEM item)
{
    RDCustomFunctionFieldDefinition* function = reportFunctionOf(item);
    // A function connected to the repository can't be renamed here; disconnectFunctions has to
    // make it the report's own first.
    if (!function || function->getProperties().fromRepository)
        return false;
    // endRename compares with this name and passes it to the rename command as the old one, so it
    // must be taken before the label changes.
    m_oldName = function->getName();
    if (HWND edit = m_tree ? m_tree->GetEditControl() : nullptr)
        ::SendMessageW(edit, EM_LIMITTEXT, NameLimit, 0);
    return true;
}

bool VCustomFunctionDialogWorker::endRename(HTREEITEM item, const CString& text)
{
    RDCustomFunctionFieldDefinition* function = reportFunctionOf(item);
    if (!function || text.IsEmpty() || !m_manager)
        return false;
    // A Basic text holds the name, so an unsaved one is saved first.
    if (m_frame) {
        VFormulaEditorView& view = m_frame->getEditorView();
        if (view.getField() == function && view.getEditorKind() == VFormulaEditorView::CustomFunctionEditorKind
            && view.getEditor() && view.getEditor()->getCurrentSyntax() != 0 && view.isModified()
            && !view.saveEditor())
            return false;
    }
    // An unchanged label returns false like a refusal, but without a message and without an empty
    // undo step.
    if (text == m_oldName)
        return false;
    // The rules are given the old name as well as the kind. A refusal may come without a text, in
    // which case the label reverts silently.
    VFieldNameDialogModel rules(*m_manager, customFunctionKind, m_oldName);
    if (rules.check(text) != VFieldNameDialogModel::Answer::Accept) {
        if (!rules.getRefusal().IsEmpty())
            (void)showText(rules.getRefusal(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Tested only for a function whose syntax is not 0. A change of case alone, such as "tax" to
    // "Tax", skips the test, because the function's own name is not new to its text.
    if (text.CompareNoCase(m_oldName) != 0 && function->getSyntax() != 0 && usesVariableNamed(*function, text)) {
        (void)showText(customFunctionMessage(VariableNameTaken, text), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!runCommand(new (std::nothrow) RDChangeCustomFunctionNameCommand(m_document, m_oldName, text)))
        return false;
    m_oldName = text;
    // The function is looked up again under its new name and the node's data set from the result,
    // so the node does not depend on the pointer held before the command ran.
    if (RDCustomFunctionFieldDefinition* renamed = findFunction(text)) {
        m_tree->setItemText(item, renamed->getName().GetString());
        m_tree->setItemData(item, reinterpret_cast<LPARAM>(renamed));
    }
    if (m_frame) {
        m_frame->updateTitle();
        m_frame->getEditorView().notifyRename();
    }
    return true;
}

bool VCustomFunctionDialogWorker::usesVariableNamed(RDCustomFunctionFieldDefinition& function, const CString& name)
{
    // Compiled while in use, as a function on the report would be.
    function.addUse();
    // Only the variable names are wanted, so a failed compile must not stay behind as the current
    // error.
    if (function.compile() != 0)
        ClearCurrentError();
    bool found = false;
    for (const CString& variable : function.getReferencedVariableNames())
        found = found || variable.CompareNoCase(name) == 0;
    // Balances addUse, and comes after the names are read. The loop has no early exit, so the use
    // is given back whether or not the name was found; a count left raised would make the function
    // look used to deleteFunctions.
    function.releaseUse();
    return found;
}

CSCommand* VCustomFunctionDialogWorker::makeFunctionDeleteCommand(RDCustomFunctionFieldDefinition& function)
{
    // The command is given the name, text, syntax and properties rather than the function itself.
    // The result may be null, which runCommand and makeDeleteCommand report.
    return new (std::nothrow) RDDeleteCustomFunctionCommand(m_document, function.getName(),
        function.getFormulaText(), function.getSyntax(), function.getProperties());
}

bool VCustomFunctionDialogWorker::makeDeleteCommand(HTREEITEM item, CSCommand*& command)
{
    // Cleared first, so that a true result with a null command tells the caller there is nothing
    // to execute for this node.
    command = nullptr;
    // The repository delete happens at once and its result is dropped, so a caller can't tell from
    // here whether it succeeded.
    if (isRepositoryFunction(item)) {
        (void)deleteRepositoryFunction(item);
        return true;
    }
    RDCustomFunctionFieldDefinition* function = reportFunctionOf(item);
    if (!function)
        return true;
    if (function->getUseCount() != 0) {
        (void)showText(customFunctionMessage(FunctionLeftMessage, function->getFormulaName()),
            MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    command = makeFunctionDeleteCommand(*function);
    if (!command)
        ShowError(MemoryFull, m_owner ? m_owner->m_hWnd : nullptr);
    return command != nullptr;
}

bool VCustomFunctionDialogWorker::deleteFunctions(const std::vector<HTREEITEM>& items)
{
    // Must come before any node is removed, since the branches below may restore the tree from
    // this state.
    captureExpansion();
    std::vector<RDCustomFunctionFieldDefinition*> selected;
    for (HTREEITEM item : items) {
        if (RDCustomFunctionFieldDefinition* function = reportFunctionOf(item))
            selected.push_back(function);
    }
    // The report's functions are gathered first: the repository's delete
    // rebuilds its folders' nodes.
    const bool fromRepository = deleteRepositoryFunctions(items);
    if (selected.empty()) {
        if (m_tree)
            m_tree->restoreExpandedState(customFunctionExpansion());
        return fromRepository;
    }
    // The editor lets go of its function before the uses are counted.
    if (m_frame && !m_frame->getEditorView().queryCloseEditor(false))
        return fromRepository;
    // Functions still in use are set apart and do not block the rest: of three selected with one
    // in use, two are deleted as one step and the third is named in a message.
    std::vector<RDCustomFunctionFieldDefinition*> free;
    std::vector<RDCustomFunctionFieldDefinition*> used;
    for (RDCustomFunctionFieldDefinition* function : selected)
        (function->getUseCount() == 0 ? free : used).push_back(function);
    bool deleted = false;
    if (free.size() == 1) {
        deleted = runCommand(makeFunctionDeleteCommand(*free.front()));
    } else if (free.size() > 1) {
        // Several deletes share one composite, so a single undo brings them all back; a lone
        // function goes without that wrapper.
        auto* composite = new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_document, DeleteName);
        bool made = composite != nullptr;
        for (size_t index = 0; made && index < free.size(); ++index) {
            CSCommand* command = makeFunctionDeleteCommand(*free[index]);
            // A command the composite did not accept still belongs to this loop and is deleted
            // here; an accepted one is left to the composite.
            made = command && composite->addCommand(command);
            if (!made)
                delete command;
        }
        // Nothing is deleted if one part could not be made: the null composite makes runCommand
        // report the lack of memory and return false.
        if (!made) {
            delete composite;
            composite = nullptr;
        }
        deleted = runCommand(composite);
    }
    if (used.size() == 1)
        (void)showText(customFunctionMessage(FunctionLeftMessage, used.front()->getFormulaName()),
            MB_OK | MB_ICONEXCLAMATION);
    else if (used.size() > 1)
        (void)showText(customFunctionMessage(FunctionsLeftMessage, CString()), MB_OK | MB_ICONEXCLAMATION);
    if (deleted)
        refreshReportFunctions(CString());
    else if (m_tree)
        m_tree->restoreExpandedState(customFunctionExpansion());
    return deleted || fromRepository;
}

bool VCustomFunctionDialogWorker::disconnectFunctions(const std::vector<HTREEITEM>& items)
{
    // One unsuitable item refuses the whole selection, so the calls to reportFunctionOf below give
    // no null.
    if (!allConnectedFunctions(items))
        return false;
    CSCommand* command = nullptr;
    if (items.size() == 1) {
        command = new (std::nothrow) RDDisconnectCustomFunctionCommand(m_document, reportFunctionOf(items.front()));
    } else {
        auto* composite = new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_document, DisconnectName);
        bool made = composite != nullptr;
        for (size_t index = 0; made && index < items.size(); ++index) {
            CSCommand* each = new (std::nothrow) RDDisconnectCustomFunctionCommand(m_document,
                reportFunctionOf(items[index]));
            made = each && composite->addCommand(each);
            if (!made)
                delete each;
        }
        if (made)
            command = composite;
        else
            delete composite;
    }
    // A command that could not be built is still null here, and runCommand reports it.
    if (!runCommand(command))
        return false;
    if (m_frame && m_frame->getEditorView().getEditor())
        (void)m_frame->getEditorView().getEditor()->setReadOnly(false);
    refreshReportFunctions(CString());
    return true;
}

void VCustomFunctionDialogWorker::showProperties(const std::vector<HTREEITEM>& items)
{
    if (items.size() != 1)
        return;
    RDCustomFunctionFieldDefinition* function = reportFunctionOf(items.front());
    if (!function)
        return;
    // Copied before the dialog, which may change the properties. Only a new category moves the
    // node to another folder, so other changes need no refresh.
    const CString category = function->getProperties().category;
    // A function of the repository is shown, not edited.
    if (ShowCustomFunctionProperties(*function, m_owner, !function->getProperties().fromRepository)
        && function->getProperties().category != category)
        refreshReportFunctions(function->getName());
}
