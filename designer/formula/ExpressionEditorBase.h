#pragma once
// The common frame of the workshop's text editors (formulas, custom
// functions, SQL expressions): a colouring code editor filling the frame,
// the field, function and operator trees docked at its left, inserting a
// picked item at the caret, the comment toggle, the syntax switch with its
// templates, find and replace, the save question on close and the error
// shown once the window exists.
//
// A subclass supplies what differs by the kind of expression: its language
// (`applyLanguage`), its text (`getDefinitionText`) and its save (`save`);
// and, where it has them, its trees (`createTrees` giving item sources,
// `getItemInsertText`), its check (`checkText`), `revertTo`, templates and
// title. The rest it calls as it is. The editor is made by the workshop's editor host as a
// child frame (`createFrame(TRUE)`); the owner frame must outlive it.
#include "designer/formula/ExpressionEditorText.h"
#include "designer/formula/FormulaWordList.h"
#include "designer/formula/VItemTree.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/CSErrorInfo.h"
#include "platform/mfc/core/CString.h"
#include "widgets/editor/CSSECEditCtrl.h"
#include "widgets/frames/CSECDialogFrame.h"
#include "widgets/frames/CSECTreeControlBar.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CMenu;
class CSCommand;
class RDFieldDefinition;
class RDFieldDefinitionInterface;
class RDFieldManager;
class RDReportDocument;
class ReportFieldListTables;
class VFieldItemSource;
class VFindDlg;
class VGeneralEditorController;
class VItemSource;
class WordOptionsDialog;

class VExpressionEditorBase : public CSECDialogFrame {
    DECLARE_DYNAMIC(VExpressionEditorBase)
public:
    // Help contexts of the editor windows.
    static constexpr uint16_t FormulaHelpId = 16404;
    static constexpr uint16_t SQLExpressionHelpId = 16734;
    // Field kinds of the edited object.
    static constexpr int32_t FormulaFieldKind = 1;
    static constexpr int32_t SQLExpressionFieldKind = 10;
    static constexpr int32_t CustomFunctionFieldKind = 11;

    // The trees' bars, in pane order.
    static constexpr UINT FieldBarId = 16407;
    static constexpr UINT FunctionBarId = 16408;
    static constexpr UINT OperatorBarId = 16409;
    static constexpr UINT CodeEditorId = 59648;
    static constexpr UINT AcceleratorTable = 16628;

    // Commands.
    static constexpr UINT CheckCommand = 46616;
    static constexpr UINT BrowseDataCommand = 46615;
    static constexpr UINT FindCommand = 46617;
    static constexpr UINT FindAlternateCommand = 57636;
    static constexpr UINT FindNextCommand = 46629;
    static constexpr UINT CommentCommand = 45056;
    static constexpr UINT SortTreesCommand = 46622;
    static constexpr UINT FieldTreeCommand = 46618;
    static constexpr UINT FunctionTreeCommand = 46628;
    static constexpr UINT OperatorTreeCommand = 46623;
    static constexpr UINT SyntaxCommand = 46626;
    static constexpr UINT NextPaneCommand = 57680;
    static constexpr UINT PreviousPaneCommand = 57681;
    // F1 in the editor's table: the help of what the focus is on.
    static constexpr UINT HelpKeyCommand = 46632;

    // Messages: show the pending errors (WPARAM an optional new chain),
    // insert a picked item (WPARAM the bar id, LPARAM the item), a find
    // dialog's request.
    static constexpr UINT ShowErrorsMessage = 0x612;
    static constexpr UINT InsertItemMessage = 0x624;
    static constexpr UINT FindRequestMessage = 0x630;

    // Answers of the save question, and of a save refused under an owner frame.
    static constexpr int32_t PromptYes = 6;
    static constexpr int32_t PromptNo = 7;
    static constexpr int32_t PromptCancel = 2;
    static constexpr int32_t SaveRefused = -1;

    // Where a find looks.
    static constexpr int16_t SearchFieldTree = 0;
    static constexpr int16_t SearchFunctionTree = 1;
    static constexpr int16_t SearchOperatorTree = 2;
    static constexpr int16_t SearchEditText = 3;

    // Strings: "Do you want to save your changes?", "The string '%1s' was not
    // found.", and the trees' bar titles.
    static constexpr uint32_t SaveQuestion = 18043;
    static constexpr uint32_t NotFoundMessage = 17439;
    static constexpr uint32_t FieldTreeTitle = 17509;
    static constexpr uint32_t FunctionTreeTitle = 17510;
    static constexpr uint32_t OperatorTreeTitle = 17511;

    ~VExpressionEditorBase() override;
    VExpressionEditorBase(const VExpressionEditorBase&) = delete;
    VExpressionEditorBase& operator=(const VExpressionEditorBase&) = delete;

    // ---- what each editor supplies (the host view calls these) ----
    // 6, 7, 2 as the user answered the save question (7 also when nothing
    // was asked); with `restore` the unsaved changes are dropped unasked.
    virtual int32_t queryClose(bool restore);
    // True when saved (or nothing to save); false keeps the editor modified.
    virtual bool save(bool askOnError) = 0;
    virtual bool isModified();
    // A name changed: the trees that show names are filled again.
    virtual void refreshFromDefinition() {}
    // The editor's title handed to the owner frame.
    virtual void updateTitle();
    // The title the workshop shows for the editor ("Formula Editor" ...); none in the base.
    virtual CString getTitleText() const { return CString(); }
    // The function and operator trees and the language for `syntax`.
    virtual void setSyntax(uint32_t syntax, bool keepState);
    // The text a new expression of the syntax starts with.
    virtual CString getTemplateText(uint32_t syntax) const;
    virtual void resetToTemplate(uint32_t syntax);
    // Asks whether to save when modified and writable; sets promptResult.
    virtual void promptSave();
    // The definition is given `text` (the saved one) back; nothing in the base.
    virtual void revertTo(const CString&) {}
    virtual CString getDefinitionText() const = 0;
    // Chooses the code editor's language and keywords.
    virtual void applyLanguage() = 0;
    // Checks the editor's text and says what it found (command 46616); nothing in the base.
    virtual void checkText() {}
    // Gives the item sources of the trees (`setSource`); 0 or a status. The base has no trees.
    virtual uint32_t createTrees() { return 0; }
    virtual void destroyTrees();
    virtual bool hasFieldTree() const { return true; }
    // The text a picked item inserts; false when it inserts none.
    virtual bool getItemInsertText(UINT, HTREEITEM, CString&, bool&) { return false; }
    // Loads the options of the find (search type, match case, direction).
    virtual void loadFindOptions();
    // A browsed value as the editor's text; the empty text inserts nothing.
    virtual CString getValueText(int32_t, const void*) const { return CString(); }

    // ---- closing ----
    // 1 (OK) saves first when modified; a failed save keeps the editor open
    // with promptResult -1.
    virtual void endDialog(int result);
    void onCancel() override;

    // ---- what the editors and the host call ----
    // Inserts at the caret as one undoable edit (Algorithms of the caret
    // mark and of long literals in ExpressionEditorText.h); the focus returns
    // to the code editor.
    void insertText(const CString& text, bool hasCaretMark);
    bool setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly != 0; }
    // The state the window is made in; before `createFrame`.
    void setReadOnlyAtCreation(bool readOnly) { m_readOnly = readOnly ? 1 : 0; }
    // Comments or uncomments the lines the selection touches.
    void toggleComment();
    // The user picked an entry of the syntax list: 0 the first syntax, any
    // other the Basic syntax. A text that is only the old template becomes
    // the new template; any other text is kept as it is.
    void applySyntaxChoice(int32_t selection);
    // The owner frame's syntax list shows the editor's syntax.
    void showSyntaxInList();
    void refreshFieldTree(bool keepState);
    void refreshFunctionTree(bool keepState);
    void refreshOperatorTree(bool keepState);
    void refreshTrees(bool keepState);
    void selectErrorRange(int32_t start, int32_t end);
    // The keyboard focus is in a tree, the code editor, the syntax list or the owner frame's toolbars.
    bool isEditorActive() const;
    void focusCodeEditor();

    // ---- what the trees' items do besides a pick ----
    // The menu item Browse Data adds to the field tree's menu: "Browse Data\tAlt+B".
    static constexpr uint32_t BrowseDataMenuText = 17503;
    // Help contexts: a function's (its help number above), an operator's,
    // and the editor's own above its help id.
    static constexpr DWORD FunctionHelpBase = 0xF800;
    static constexpr DWORD OperatorHelpBase = 0xFC00;
    static constexpr DWORD EditorHelpBase = 0x20000;
    // Browse Data (46615): the values of the field selected in the field
    // tree; a chosen value is inserted as the editor's text for it.
    void browseData();
    // The field tree's selected item stands for a database field.
    bool isDatabaseFieldSelected() const;
    // A drag of a tree item's insert text begins; dropped on the code
    // editor the text goes in at the drop point, the caret where its mark
    // was. False when the item inserts nothing.
    bool beginItemDrag(UINT barId, HTREEITEM item);
    // The dragged text dropped at the screen point; false when nothing took it.
    bool dropItemAt(POINT screenPoint);
    void cancelItemDrag() { m_dragText.Empty(); }
    bool isDraggingItem() const { return !m_dragText.IsEmpty(); }
    // Whether the code editor would take the dragged text at the screen point.
    bool canDropItemAt(POINT screenPoint);
    // The help context of a help request (WM_COMMANDHELP with `requested`
    // as its first parameter): the word at the caret or the selected tree
    // item's function or operator, else the request's, else the editor's.
    DWORD getHelpContext(DWORD requested);
    // Where help requests go: the application's help by default.
    using HelpHandler = void (*)(DWORD context);
    static HelpHandler setHelpHandler(HelpHandler handler);
    static void requestHelp(DWORD context);

    // ---- find and replace ----
    void showFindDialog();
    void onFindRequest();
    // Repeats the last search (F3).
    void findNext();
    // Searches the tree from the item after the selected one, wrapping to
    // the first; selects what it found or says 17439; false when not found.
    bool findInTree(CSTreeCtrl& tree, const CString& text);
    VFindDlg* getFindDialog() const { return m_findDialog.get(); }

    CSSECEditCtrl& getCodeEditor() { return m_codeEditor; }
    CString getCodeEditorText();
    VItemTree* getTree(UINT barId) const;
    // What an item of a tree stands for, as the editors insert it: the field
    // of a field item (none for a heading or a table), and the example text
    // of a choosable operator or function item (false for one without).
    RDFieldDefinition* getItemField(UINT barId, HTREEITEM item) const;
    bool getItemExampleText(UINT barId, HTREEITEM item, CString& text) const;
    CSECTreeControlBar* getBar(UINT barId) const;
    uint32_t getCurrentSyntax() const { return m_currentSyntax; }
    uint32_t getSavedSyntax() const { return m_savedSyntax; }
    int32_t getPromptResult() const { return m_promptResult; }
    const CString& getSavedText() const { return m_savedText; }
    int32_t getFieldKind() const { return m_fieldKind; }
    RDFieldManager* getFieldManager() const { return m_fieldManager; }
    VGeneralEditorController* getOwnerFrame() const { return m_ownerFrame; }
    int16_t getSearchType() const { return m_searchType; }
    const CString& getFindText() const { return m_findText; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- the completion word list (Ctrl+Space) ----
    static constexpr UINT ShowWordListCommand = 46630;
    // Posted to the editor: the list follows the typing; the list closes.
    static constexpr UINT UpdateWordListMessage = 0x631;
    static constexpr UINT CloseWordListMessage = 0x637;
    // The words of the function and operator trees; a subclass may add its own.
    virtual void buildWordList();
    // Completes the word before the caret: one fitting word at once, several in the popup.
    void showWordList();
    // The popup follows the word at the caret, or closes when the caret left it.
    void updateWordList(bool force);
    // The popup's selected word replaces the typed one.
    void acceptWord();
    void closeWordList();
    // `word` replaces the typed text at `start` unless a selection or a
    // delimiter ends it, as one undoable edit.
    void insertWord(int start, const CString& typed, const CString& word);
    const FormulaWordList& getWordList() const { return m_wordList; }
    WordOptionsDialog* getWordPopup() const { return m_wordPopup.get(); }

    // The expanded nodes of the three trees, kept for the life of the
    // process and shared by every editor.
    static CSStringArray& treeExpansionMemory(UINT barId);

protected:
    // Stores the arguments, takes a reference on the chain; the window is
    // made later by `createFrame(TRUE)`.
    VExpressionEditorBase(uint16_t helpId, RDFieldManager* fieldManager, CWnd* parent, int32_t fieldKind,
        CSErrorInfo* errorChain, VGeneralEditorController* ownerFrame);

    // After a save: the editor's text and syntax are the saved ones, the
    // owner frame's formula nodes are refreshed and the editor is unmodified.
    void markSaved();
    // The completion words, for a subclass that adds its own.
    FormulaWordList& wordList() { return m_wordList; }

    // ---- what the formula-language editors (formulas, custom functions) share ----
    // "No errors found.", "Memory full." and the hint that tells dependants of a save.
    static constexpr uint32_t NoErrorsFound = 17052;
    static constexpr uint32_t FormulaMemoryFull = 14594;
    static constexpr uint32_t SaveDependentsHint = 65535;
    // The function and operator trees' sources, for a custom function's
    // text or a formula's, in the current syntax; 0 or 14594 with every
    // tree destroyed.
    uint32_t setFormulaSources(bool forCustomFunction);
    // The function and operator sources take the syntax, both trees are
    // filled again and the language follows.
    void setTreesSyntax(uint32_t syntax, bool keepState);
    // The syntax's keywords, the function tree's user names and `extra`.
    void applyFormulaLanguage(const CString& extra);
    // The owner frame's document, else the field's report's.
    RDReportDocument* documentOf(const RDFieldDefinitionInterface* field) const;
    // Compiles `text` on the field as a check and says what was found; the
    // field keeps what it held.
    void checkFormulaText(RDFieldDefinitionInterface* field, const CString& text);
    // Saves the editor's text in the current syntax through the command
    // `makeCommand` gives for the document; a text that does not compile is
    // saved only when the user says so to `question` (asked with
    // `askOnError`). False, with the failure shown, when nothing was saved.
    bool saveFormulaText(RDFieldDefinitionInterface* field, bool askOnError, uint32_t question,
        const std::function<CSCommand*(RDReportDocument*)>& makeCommand);
    // The item source of a tree, made by a subclass in `createTrees`; the
    // base makes the tree and its bar, docks them and destroys all three.
    void setSource(UINT barId, std::unique_ptr<VItemSource> source);
    VItemSource* getSource(UINT barId) const;
    // Makes `fields` list the report's own tables, collected into `tables`
    // (which must outlive it), as the roots: they have no connection items,
    // and a tree showing those would skip every table. Their fields load on
    // the first expansion.
    void showReportTables(VFieldItemSource& fields, ReportFieldListTables& tables);

    BOOL onCreateClient() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL onUpdateCmdUI(CCmdUI* cmdUI) override;
    // The field tree's menu (0x535) takes Browse Data when its field is a database field.
    void addBrowseDataItem(UINT barId, CMenu& menu);
    // The syntax list's notification (CBN_SELENDOK, CBN_SELENDCANCEL) or Ctrl+T (0, 1).
    void onSyntaxListCommand(int code);
    // After the frame's creation: the trees, the find options, the title and
    // the definition's text; -1 when the trees cannot be made.
    virtual int onCreateEditor();
    // A picked item (0x624); the base inserts what `getItemInsertText` gives.
    virtual void onInsertItem(UINT barId, HTREEITEM item);
    // The pending errors (0x612); nothing in the base.
    virtual void onShowErrors(CSErrorInfo*) {}
    // Stores the toolbar state, the sort option and the expansion memory.
    void storeState();
    bool showMessage(uint32_t textId, UINT style, int* answer, const CString& argument = CString());

    uint16_t m_treesReady = 0;
    VGeneralEditorController* m_ownerFrame;
    RDFieldManager* m_fieldManager;
    int32_t m_promptResult = 0;
    uint16_t m_helpId;
    CSErrorInfoRef m_pendingErrors;
    CString m_editorText;
    CString m_savedText;
    uint16_t m_expansionChanged = 0;
    uint16_t m_readOnly = 0;
    CSSECEditCtrl m_codeEditor;
    std::unique_ptr<VFindDlg> m_findDialog;
    CString m_findText;
    int16_t m_searchType = SearchEditText;
    int16_t m_matchCase = 0;
    int16_t m_searchDown = 1;
    int32_t m_fieldKind;
    uint16_t m_sortTrees = 0;
    uint16_t m_fieldTreeExpanded = 0;
    uint32_t m_currentSyntax = ExpressionFirstSyntax;
    uint32_t m_savedSyntax = ExpressionFirstSyntax;
    uint16_t m_syntaxSwitchAllowed = 1;

private:
    // A tree that tells the editor of picks and expansions.
    class EditorTree;
    // The column at the frame's left edge that holds the visible bars one
    // above the other.
    class TreeColumn;
    struct TreePane {
        std::unique_ptr<VItemSource> source;
        std::unique_ptr<VItemTree> tree;
        std::unique_ptr<CSECTreeControlBar> bar;
    };
    TreePane& pane(UINT barId);
    const TreePane& pane(UINT barId) const;
    bool createBars();
    // The visible bars share the column's height; with none the column has no width.
    void layoutColumn();
    void refreshTree(UINT barId, bool keepState);
    void switchPane(bool forward);
    // The keys the open popup takes before the code editor; true when consumed.
    bool handleWordListKey(const MSG& msg);
    void openWordPopup(const CString& word);
    void toggleBar(UINT barId);
    bool runEditorCommand(UINT id);

    std::array<TreePane, 3> m_panes;
    std::unique_ptr<TreeColumn> m_column;
    int m_wordLine = -1;
    int m_wordStart = -1;
    CString m_typedPrefix;
    std::vector<CString> m_candidates;
    FormulaWordList m_wordList;
    std::unique_ptr<WordOptionsDialog> m_wordPopup;
    int m_columnWidth = 0;
    // The text of an item being dragged (none: no drag) and the caret's place in it (-1: none).
    CString m_dragText;
    int m_dragCaret = -1;
};
