#pragma once
// What the custom function nodes of the workshop tree do, apart from the
// tree's protocol: a new function named by the user (written in the editor
// or extracted from a formula), a rename, a delete of the functions no
// formula calls, a disconnect from the repository and the properties. Each
// change to the report is one undoable command. Without a workshop frame
// (the formula expert) the tree is refreshed through the item source.
#include "platform/controls/TreeView.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSCommand;
class CSTreeCtrl;
class CWnd;
class RDCustomFunctionFieldDefinition;
class RDFieldManager;
class RDReportDocument;
class VCustomFunctionItemSource;
class VGeneralEditorController;

class VCustomFunctionDialogWorker {
public:
    // "The function '%1s' could not be deleted ...", "Some functions could
    // not be deleted ...", the extractor's "cannot be used ..." note, the
    // disconnect's and the delete's composite names, "Memory full.".
    static constexpr uint32_t FunctionLeftMessage = 24447;
    static constexpr uint32_t FunctionsLeftMessage = 24448;
    static constexpr uint32_t NoFormulasToExtractMessage = 46634;
    static constexpr int32_t DisconnectName = 46636;
    static constexpr int32_t DeleteName = 17600;
    static constexpr uint32_t MemoryFull = 14594;
    // "'%1s' is an existing formula language variable name ...".
    static constexpr uint32_t VariableNameTaken = 18104;
    static constexpr int NameLimit = 255;

    // None of them is the worker's; they must outlive it.
    VCustomFunctionDialogWorker(CWnd* owner, RDReportDocument* document, RDFieldManager* manager,
        VCustomFunctionItemSource* source, CSTreeCtrl* tree, uint16_t* captureExpansion,
        VGeneralEditorController* frame);
    virtual ~VCustomFunctionDialogWorker() = default;
    VCustomFunctionDialogWorker(const VCustomFunctionDialogWorker&) = delete;
    VCustomFunctionDialogWorker& operator=(const VCustomFunctionDialogWorker&) = delete;

    // The report's function of a node; none for a root, a folder or a repository function.
    RDCustomFunctionFieldDefinition* reportFunctionOf(HTREEITEM item) const;
    bool isRepositoryFunction(HTREEITEM item) const;
    bool allReportFunctions(const std::vector<HTREEITEM>& items) const;
    bool allConnectedFunctions(const std::vector<HTREEITEM>& items) const;

    // The name asked for; the new function shown in the editor (or made by
    // the extractor). False when nothing was made.
    bool newCustomFunction();
    // Whether the node's label may be edited, remembering its name.
    bool beginRename(HTREEITEM item);
    // The label edited to `text`; false (the label reverts) when refused.
    bool endRename(HTREEITEM item, const CString& text);
    // The selected repository functions deleted from the repository, then
    // the selected report functions that no formula calls deleted as one
    // step, the user told of the others; true when any was deleted.
    bool deleteFunctions(const std::vector<HTREEITEM>& items);
    // The delete of one node's function, none when it is in use (the user
    // told) or has none; false when a command could not be made. A
    // repository function is deleted from its folder at once, no command.
    bool makeDeleteCommand(HTREEITEM item, CSCommand*& command);
    // The selected connected functions become the report's own, as one step.
    bool disconnectFunctions(const std::vector<HTREEITEM>& items);
    // The properties dialog of the single selected report function.
    void showProperties(const std::vector<HTREEITEM>& items);

    // The repository's questions and error notes.
    static constexpr uint32_t AddCalledToRepositoryQuestion = 18154;
    static constexpr uint32_t RepositoryErrorsMessage = 18130;
    static constexpr uint32_t AddUsedToReportQuestion = 18150;
    static constexpr uint32_t ReplaceInReportQuestion = 18132;
    static constexpr uint32_t ReportErrorsMessage = 18129;
    static constexpr uint32_t UpdateCaption = 18161;
    static constexpr uint32_t UpdateQuestion = 18136;
    static constexpr uint32_t DeleteCaption = 18162;
    static constexpr uint32_t DeleteQuestion = 18152;
    static constexpr uint32_t DeleteFailedMessage = 18138;

    // Whether a repository is there to take or give functions.
    bool repositoryConnected();
    // Add to Repository is offered for report functions, Add to Report for
    // repository functions of one folder.
    bool canAddToRepository(const std::vector<HTREEITEM>& items);
    bool canAddToReport(const std::vector<HTREEITEM>& items) const;
    // The folder the functions go to: the only one without asking, else
    // the one chosen; empty when there is none or the user cancels.
    CString chooseRepositoryFolder(const std::vector<HTREEITEM>& items);
    // The selected report functions, and the ones they call when the user
    // agrees, written into `folder` (chosen when empty); true when all were.
    bool addToRepository(const std::vector<HTREEITEM>& items, CString folder);
    // The selected repository functions, and the ones they use when the
    // user agrees, loaded into the report; true when any was added.
    bool addToReport(const std::vector<HTREEITEM>& items);
    // The selected repository functions deleted from their folders, each
    // asked about first (Yes to All asks no more, Cancel stops); the folders
    // shown again. True when any was deleted and none failed.
    bool deleteRepositoryFunctions(const std::vector<HTREEITEM>& items);
    // One repository node's function deleted after the one-item question;
    // its folder is left for the caller to show again.
    bool deleteRepositoryFunction(HTREEITEM item);

private:
    RDCustomFunctionFieldDefinition* findFunction(const CString& name) const;
    bool runCommand(CSCommand* command);
    void refreshReportFunctions(const CString& selectName);
    void captureExpansion();
    int showText(const CString& text, unsigned style);
    CSCommand* makeFunctionDeleteCommand(RDCustomFunctionFieldDefinition& function);
    // Whether the compiled function refers to a variable `name` (case aside).
    static bool usesVariableNamed(RDCustomFunctionFieldDefinition& function, const CString& name);
    // Runs the extraction dialog for `name`; true when a function was made.
    bool extractNewFunction(const CString& name);
    // Report functions `function` calls, callees first, each once.
    void collectCalledFunctions(RDCustomFunctionFieldDefinition& function,
        std::vector<RDCustomFunctionFieldDefinition*>& called) const;
    // MultipleYesNoDialog's answer on updating `name`.
    int askUpdate(const CString& name, bool several);
    int askDelete(const CString& name, bool several);
    // Deletes one repository node's function from its folder and from the
    // folder's cached contents; false when the repository refused.
    bool deleteFromRepository(HTREEITEM item, CString& folder);
    // "Error deleting "NAMES" from repository."
    void showDeleteFailure(const CString& names);
    bool endHistory();

    CWnd* m_owner;
    RDReportDocument* m_document;
    RDFieldManager* m_manager;
    VCustomFunctionItemSource* m_source;
    CSTreeCtrl* m_tree;
    uint16_t* m_captureExpansion;
    VGeneralEditorController* m_frame;
    CString m_oldName;
};
