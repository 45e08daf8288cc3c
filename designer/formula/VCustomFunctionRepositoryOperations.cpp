// The worker's traffic with the repository: report functions written into
// a repository folder, repository functions loaded into the report. A
// repository failure never stops the loop; the names gather in one note.
#include "database/lists/RDNotUndoableCommand.h"
#include "designer/formula/ExportCustomFunctionDialog.h"
#include "designer/formula/ExportCustomFunctionModel.h"
#include "designer/formula/MultipleYesNoDialog.h"
#include "designer/formula/VCustomFunctionDialogWorker.h"
#include "designer/formula/VCustomFunctionItemSource.h"
#include "designer/formula/VFormulaEditorView.h"
#include "designer/formula/VGeneralEditorController.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The loaded buffer is freed on return, after its text was copied. A message that can't be loaded
// gives an empty string, so callers need no null check.
CString formatted(uint32_t id, std::initializer_list<MessageArgument> arguments)
{
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, arguments);
    return text ? CString(text.get()) : CString();
}

// Joins names as "A, B, C". The callers also use the list's emptiness as their flag for "no such
// names", so nothing else may be written into it.
void appendName(CString& list, const CString& name)
{
    if (!list.IsEmpty())
        list += u", ";
    list += name;
}

// Ignores case, as do all name comparisons here: "Tax" and "tax" are one function.
bool holdsName(const CSStringArray& names, const CString& name)
{
    for (int32_t index = 0; index < names.getSize(); ++index)
        if (names.getAt(index).CompareNoCase(name) == 0)
            return true;
    return false;
}

// Returns a pointer into the array, not a copy, so addToRepository can update a cache entry
// through it. Use it before the array is next changed.
RepositoryCustomFunctionInfo* findInfo(const RepositoryCustomFunctionInfoArray& functions, const CString& name)
{
    for (int32_t index = 0; index < functions.getSize(); ++index)
        if (functions.entry(index)->name.CompareNoCase(name) == 0)
            return functions.entry(index);
    return nullptr;
}

} // namespace

// Lists the folders anew on each call and keeps nothing. A connection that answers but has no
// folder counts as not connected, since there would be nowhere to write.
bool VCustomFunctionDialogWorker::repositoryConnected()
{
    CSStringArray folders;
    return m_source && m_source->getConnection().listRepositoryKeys(folders) == 0 && folders.getSize() > 0;
}

bool VCustomFunctionDialogWorker::canAddToRepository(const std::vector<HTREEITEM>& items)
{
    // The repository is asked last, so an empty or unsuitable selection is turned down without
    // contacting it.
    return !items.empty() && allReportFunctions(items) && repositoryConnected();
}

// Accepts only repository functions that share one folder, because addToReport loads its whole
// list from a single folder. Functions from two repositories are refused even if each could be
// loaded alone.
bool VCustomFunctionDialogWorker::canAddToReport(const std::vector<HTREEITEM>& items) const
{
    if (items.empty() || !m_source || !m_manager)
        return false;
    CString first;
    for (HTREEITEM item : items) {
        if (!isRepositoryFunction(item))
            return false;
        CString folder;
        CString category;
        m_source->locateRepositoryFunction(item, folder, category);
        // The front item sets the folder the others are compared with.
        if (item == items.front())
            first = folder;
        else if (folder.CompareNoCase(first) != 0)
            return false;
    }
    return true;
}

// An empty result covers no source, a failed listing, no folders and a cancelled dialog alike;
// addToRepository stops on it.
CString VCustomFunctionDialogWorker::chooseRepositoryFolder(const std::vector<HTREEITEM>& items)
{
    CSStringArray folders;
    if (!m_source || m_source->getConnection().listRepositoryKeys(folders) != 0 || folders.getSize() == 0)
        return CString();
    // With one folder there is nothing to choose, so no dialog appears.
    if (folders.getSize() == 1)
        return folders.getAt(0);
    // Several folders: the user chooses, the one the first function came from shown first.
    const RDCustomFunctionFieldDefinition* function = items.empty() ? nullptr : reportFunctionOf(items.front());
    ExportCustomFunctionModel model(folders, function ? function->getProperties().repositoryIndex : CString());
    ExportCustomFunctionDialog dialog(model, m_owner);
    return dialog.DoModal() == IDOK ? model.choice : CString();
}

// Goes down through the references and adds a function only after those it calls. If A calls B and
// B calls C, the list for A becomes C, B. It is shared between calls, so a function reached from
// two selected ones is entered once, and the starting function is not added for calling itself.
void VCustomFunctionDialogWorker::collectCalledFunctions(RDCustomFunctionFieldDefinition& function,
    std::vector<RDCustomFunctionFieldDefinition*>& called) const
{
    for (int32_t index = 0; index < function.getNReferencedFields(); ++index) {
        auto* callee = dynamic_cast<RDCustomFunctionFieldDefinition*>(function.getReferencedField(index));
        if (!callee || callee == &function || std::find(called.begin(), called.end(), callee) != called.end())
            continue;
        collectCalledFunctions(*callee, called);
        if (std::find(called.begin(), called.end(), callee) == called.end())
            called.push_back(callee);
    }
}

// Returns one of MultipleYesNoDialog's answers. The caller must handle YesToAll itself by
// remembering it, since each call shows a new question.
int VCustomFunctionDialogWorker::askUpdate(const CString& name, bool several)
{
    MultipleYesNoDialog question(formatted(UpdateCaption, {name.GetString()}),
        formatted(UpdateQuestion, {name.GetString()}), several ? 1 : 0, m_owner);
    return static_cast<int>(question.DoModal());
}

int VCustomFunctionDialogWorker::askDelete(const CString& name, bool several)
{
    MultipleYesNoDialog question(formatted(DeleteCaption, {name.GetString()}),
        formatted(DeleteQuestion, {name.GetString()}), several ? 1 : 0, m_owner);
    return static_cast<int>(question.DoModal());
}

// A null caption makes Windows use its own default title for the box.
void VCustomFunctionDialogWorker::showDeleteFailure(const CString& names)
{
    (void)MessageBoxW(m_owner ? m_owner->m_hWnd : nullptr,
        formatted(DeleteFailedMessage, {names.GetString()}).GetString(), nullptr, MB_OK);
}

// Deletes in the repository first and in the cache only on success, so a failed delete leaves the
// cached list as it was. The tree isn't touched: the caller must have the folder rebuilt, at a
// time when no one holds its nodes. `folder` is filled in either case.
bool VCustomFunctionDialogWorker::deleteFromRepository(HTREEITEM item, CString& folder)
{
    CString category;
    m_source->locateRepositoryFunction(item, folder, category);
    const CString name = m_tree->getItemText(item);
    if (m_source->getConnection().deleteCustomFunction(folder, name) != 0) {
        // The caller reports the failure by the function's name, so the pending error must not
        // surface a second time.
        ClearCurrentError();
        return false;
    }
    if (RepositoryInfo* cached = m_source->getFolderCache().find(folder))
        for (int32_t index = 0; index < cached->functions.getSize(); ++index)
            if (cached->functions.entry(index)->name.CompareNoCase(name) == 0) {
                cached->functions.deleteAt(index);
                // Stops at once, because the deletion shifts the entries behind it.
                break;
            }
    return true;
}

bool VCustomFunctionDialogWorker::deleteRepositoryFunctions(const std::vector<HTREEITEM>& items)
{
    if (!m_source || !m_tree)
        return false;
    // Counts repository functions only. A selection of one of them and three report functions is
    // asked about as a single delete.
    const bool several = std::count_if(items.begin(), items.end(),
                             [this](HTREEITEM item) { return isRepositoryFunction(item); })
        >= 2;
    bool yesToAll = false;
    bool deleted = false;
    CString errors;
    std::vector<CString> folders;
    for (HTREEITEM item : items) {
        if (!isRepositoryFunction(item))
            continue;
        if (!yesToAll) {
            const int answer = askDelete(m_tree->getItemText(item), several);
            // Ends the loop, not the method: functions deleted before the cancel stay deleted, and
            // their folders are still rebuilt below.
            if (answer == MultipleYesNoDialog::Cancel)
                break;
            if (answer == MultipleYesNoDialog::No)
                continue;
            yesToAll = answer == MultipleYesNoDialog::YesToAll;
        }
        // Deleting the function open in the editor first needs the editor's consent to close. A
        // refusal spares this function and goes on with the next.
        if (m_frame && item == m_tree->getSelectedItem() && !m_frame->getEditorView().queryCloseEditor(false))
            continue;
        CString folder;
        if (!deleteFromRepository(item, folder)) {
            appendName(errors, m_tree->getItemText(item));
            continue;
        }
        deleted = true;
        if (std::none_of(folders.begin(), folders.end(),
                [&folder](const CString& known) { return known.CompareNoCase(folder) == 0; }))
            folders.push_back(folder);
    }
    // The folders' nodes are rebuilt only now: the selected nodes die with them.
    for (const CString& folder : folders)
        m_source->refreshRepositoryFolder(folder);
    if (!errors.IsEmpty())
        showDeleteFailure(errors);
    // True only when something was deleted and nothing failed. With three functions of which one
    // fails, two are gone and their folders rebuilt, yet the result is false.
    return deleted && errors.IsEmpty();
}

bool VCustomFunctionDialogWorker::deleteRepositoryFunction(HTREEITEM item)
{
    if (!m_source || !m_tree || !isRepositoryFunction(item))
        return false;
    // Only a plain Yes goes on; every other answer leaves the function in place.
    if (askDelete(m_tree->getItemText(item), false) != MultipleYesNoDialog::Yes)
        return false;
    // The folder's nodes are rebuilt at the tree's refresh, once the caller
    // has been through every node.
    CString folder;
    if (deleteFromRepository(item, folder)) {
        m_source->refreshRepositoryFolderLater(folder);
        return true;
    }
    showDeleteFailure(m_tree->getItemText(item));
    return false;
}

// Closes both directions of traffic: marks the document changed and runs an RDNotUndoableCommand
// on it. addToRepository and addToReport call it after their work and don't depend on its result.
bool VCustomFunctionDialogWorker::endHistory()
{
    if (!m_document)
        return false;
    m_document->SetModifiedFlag(TRUE);
    return runCommand(new (std::nothrow) RDNotUndoableCommand(m_document));
}

bool VCustomFunctionDialogWorker::addToRepository(const std::vector<HTREEITEM>& items, CString folder)
{
    if (!m_source || !m_manager)
        return false;
    // Comes before the folder choice and the reading of the functions, so that an unsaved edit is
    // settled first; a refusal ends the export with nothing written.
    if (m_frame && !m_frame->getEditorView().saveBeforeExport())
        return false;
    if (folder.IsEmpty())
        folder = chooseRepositoryFolder(items);
    if (folder.IsEmpty())
        return false;
    std::vector<RDCustomFunctionFieldDefinition*> selected;
    for (HTREEITEM item : items)
        if (RDCustomFunctionFieldDefinition* function = reportFunctionOf(item))
            if (std::find(selected.begin(), selected.end(), function) == selected.end())
                selected.push_back(function);
    std::vector<RDCustomFunctionFieldDefinition*> called;
    for (RDCustomFunctionFieldDefinition* function : selected) {
        // Only a function in use, compiled, holds the fields it refers to.
        function->addUse();
        // A function that doesn't compile is still exported. Its error is dropped and the
        // references it holds are collected as far as they go, before releaseUse lets them go.
        if (function->compile() != 0)
            ClearCurrentError();
        collectCalledFunctions(*function, called);
        function->releaseUse();
    }
    CString selectedNames;
    CString calledNames;
    for (RDCustomFunctionFieldDefinition* function : selected)
        appendName(selectedNames, function->getFormulaName());
    std::vector<RDCustomFunctionFieldDefinition*> list = selected;
    // Called functions that were selected themselves are left out of the question. With A and B
    // selected, A calling B and B calling C, only C is named and the list becomes A, B, C.
    for (RDCustomFunctionFieldDefinition* function : called)
        if (std::find(selected.begin(), selected.end(), function) == selected.end()) {
            appendName(calledNames, function->getFormulaName());
            list.push_back(function);
        }
    // Any answer but Yes falls back to the selected functions; it doesn't cancel the export.
    if (!calledNames.IsEmpty()
        && showText(formatted(AddCalledToRepositoryQuestion, {selectedNames.GetString(), calledNames.GetString()}),
               MB_YESNO | MB_ICONASTERISK) != IDYES)
        list = selected;

    FLRepositoryConnection& connection = m_source->getConnection();
    RepositoryCustomFunctionInfoArray held;
    RepositoryInfo* cached = m_source->getFolderCache().find(folder);
    if (!cached)
        (void)connection.listCustomFunctions(folder, held);
    // Both operands are existing arrays, so this binds to one of them without a copy. With a
    // cached folder, entries added in the loop below are therefore visible to the name check as
    // well.
    const RepositoryCustomFunctionInfoArray& contents = cached ? cached->functions : held;
    bool yesToAll = false;
    bool written = false;
    bool refreshFolder = false;
    CString errors;
    for (RDCustomFunctionFieldDefinition* function : list) {
        const CString name = function->getFormulaName();
        if (!yesToAll && findInfo(contents, name)) {
            const int answer = askUpdate(name, list.size() > 1);
            // As with deleting, a cancel keeps what was already written and still runs the closing
            // steps.
            if (answer == MultipleYesNoDialog::Cancel)
                break;
            if (answer == MultipleYesNoDialog::No)
                continue;
            yesToAll = answer == MultipleYesNoDialog::YesToAll;
        }
        if (connection.addCustomFunction(folder, *function) != 0) {
            appendName(errors, name);
            continue;
        }
        written = true;
        m_document->SetModifiedFlag(TRUE);
        // A folder never read has no cache entry or function nodes to bring up to date; expanding
        // it reads the new state.
        if (!cached)
            continue;
        const CustomFunctionProperties& properties = function->getProperties();
        if (RepositoryCustomFunctionInfo* info = findInfo(cached->functions, name)) {
            // Must be worked out before the entry is overwritten. Name and category decide a
            // node's label and place: writing "Tax" over a stored "tax" matches the entry but
            // needs a rebuild, while a new return type alone doesn't set the flag.
            refreshFolder = refreshFolder || info->name != name || info->category != properties.category;
            info->name = name;
            info->category = properties.category;
            info->exposedInExperts = static_cast<uint16_t>(properties.exposedInExperts);
            info->returnType = static_cast<FLValueType>(function->getValueType());
        } else {
            // The append stands first in the condition on purpose. With refreshFolder in front,
            // the short circuit would skip the append for every new function after the first, and
            // the cache would miss them.
            refreshFolder = cached->functions.append(name, properties.category,
                                static_cast<uint16_t>(properties.exposedInExperts), static_cast<FLValueType>(function->getValueType()))
                || refreshFolder;
        }
    }
    if (!errors.IsEmpty()) {
        (void)showText(formatted(RepositoryErrorsMessage, {errors.GetString()}), MB_OK | MB_ICONASTERISK);
        return false;
    }
    // Reached when every function was declined or the first question cancelled; the history is
    // then left alone.
    if (!written)
        return false;
    (void)endHistory();
    // The expansion has to be noted while the old nodes still exist, so this stays ahead of both
    // refreshes.
    captureExpansion();
    refreshReportFunctions(CString());
    if (refreshFolder)
        m_source->refreshRepositoryFolder(folder);
    return true;
}

// Loads the chosen repository functions and, if wanted, those they use. The items must have passed
// canAddToReport: `folder` is overwritten for each item, and its last value serves for the whole
// list.
bool VCustomFunctionDialogWorker::addToReport(const std::vector<HTREEITEM>& items)
{
    if (!m_source || !m_manager || !m_tree || items.empty())
        return false;
    FLRepositoryConnection& connection = m_source->getConnection();
    CString folder;
    CSStringArray selected;
    CSStringArray used;
    for (HTREEITEM item : items) {
        if (!isRepositoryFunction(item))
            continue;
        CString category;
        m_source->locateRepositoryFunction(item, folder, category);
        const CString name = m_tree->getItemText(item);
        // A function already found as a dependee isn't looked up again, which relies on
        // collectDependees having gone through its dependees too.
        if (!holdsName(used, name))
            (void)connection.collectDependees(folder, name, used);
        if (!holdsName(selected, name))
            (void)selected.add(name);
    }
    if (selected.getSize() == 0)
        return false;
    CString selectedNames;
    CString usedNames;
    for (int32_t index = 0; index < selected.getSize(); ++index)
        appendName(selectedNames, selected.getAt(index));
    // Works on a copy, so `selected` stays as the record of what the user picked while the list
    // grows.
    CSStringArray list;
    list.copy(selected);
    for (int32_t index = 0; index < used.getSize(); ++index)
        if (!holdsName(selected, used.getAt(index)))
            appendName(usedNames, used.getAt(index));
    // Answering No loads the selected functions alone. With A selected and A and B in `used`, the
    // question names only B, and Yes makes the list A, B.
    if (!usedNames.IsEmpty()
        && showText(formatted(AddUsedToReportQuestion, {selectedNames.GetString(), usedNames.GetString()}),
               MB_YESNO | MB_ICONASTERISK) == IDYES)
        for (int32_t index = 0; index < used.getSize(); ++index)
            if (!holdsName(list, used.getAt(index)))
                (void)list.add(used.getAt(index));
    CString existing;
    for (int32_t index = 0; index < list.getSize(); ++index)
        if (findFunction(list.getAt(index)))
            appendName(existing, list.getAt(index));
    // Here anything but Yes stops everything, before the first function is loaded, so the report
    // is still unchanged.
    if (!existing.IsEmpty()
        && showText(formatted(ReplaceInReportQuestion, {existing.GetString()}), MB_YESNO | MB_ICONASTERISK) != IDYES)
        return false;

    CString errors;
    CString firstAdded;
    for (int32_t index = 0; index < list.getSize(); ++index) {
        RDCustomFunctionFieldDefinition* loaded = nullptr;
        // The false enters the function in the report through the manager, so `loaded` isn't owned
        // here. A zero result without a definition counts as a failure too.
        if (connection.loadCustomFunction(*m_manager, folder, list.getAt(index), loaded, false) != 0 || !loaded) {
            appendName(errors, list.getAt(index));
            continue;
        }
        // Keeps the first function that did load, which may not be the first one picked; it is
        // handed to the refresh at the end and also shows that something was added.
        if (firstAdded.IsEmpty())
            firstAdded = loaded->getFormulaName();
    }
    if (!errors.IsEmpty())
        (void)showText(formatted(ReportErrorsMessage, {errors.GetString()}), MB_OK | MB_ICONEXCLAMATION);
    // Failures alone don't make the result false: if one of three functions loads, the errors are
    // shown, and the history and tree are still brought up to date.
    if (firstAdded.IsEmpty())
        return false;
    (void)endHistory();
    captureExpansion();
    refreshReportFunctions(firstAdded);
    return true;
}
