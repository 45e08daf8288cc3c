#pragma once
// The formula workshop: a modal frame with the workshop tree docked at its
// left, four toolbars along its top and the editor area in the rest. The
// selected node's controller decides what its commands do; every change
// to the report is an undoable command through the document's history,
// and closing commits nothing the user did not save.
#include "designer/experts/VTreeController.h"
#include "designer/formula/VCallStackTreeController.h"
#include "designer/formula/VCurrentFormulaTreeController.h"
#include "designer/formula/VCustomFunxTreeController.h"
#include "designer/formula/VFormatFormulaTreeController.h"
#include "designer/formula/VFormulaEditorView.h"
#include "designer/formula/VFormulaTreeController.h"
#include "designer/formula/VGeneralEditItemSource.h"
#include "designer/formula/VItemTree.h"
#include "designer/formula/VSQLExprTreeController.h"
#include "designer/formula/VSelectionTreeController.h"
#include "designer/formula/VWorkshopAlertGroup.h"
#include "widgets/combos/CSComboBox.h"
#include "widgets/frames/CSECDialogFrame.h"
#include "widgets/frames/CSECTreeControlBar.h"
#include "widgets/menus/CCoolMenuManager.h"
#include "widgets/toolbars/CSToolBar.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class RDReportDocument;
struct FormulaWorkshopRequest;

class VGeneralEditorController : public CSECDialogFrame, public VTreeControllerOwner, public VTreeControllerTree {
    DECLARE_DYNAMIC(VGeneralEditorController)
public:
    // Modes: general, and restricted to the request's target.
    static constexpr uint32_t GeneralMode = 2;
    static constexpr uint32_t RestrictedMode = 3;
    // Editor choices: decide from the formula, formula editor, formula expert.
    static constexpr uint32_t ChooseFromFormula = 0;
    static constexpr uint32_t FormulaEditorChoice = 1;
    static constexpr uint32_t FormulaExpertChoice = 2;

    static constexpr UINT TreeId = 1014;
    static constexpr UINT SaveToolBarId = 1041;
    static constexpr UINT GeneralToolBarId = 1038;
    static constexpr UINT TreeToolBarId = 1039;
    static constexpr UINT ExpressionToolBarId = 1040;
    // The syntax drop-down list, over the place of the hidden Syntax button.
    static constexpr UINT SyntaxListId = 46626;
    static constexpr UINT AcceleratorTable = 16918;
    static constexpr UINT HelpContext = 16897;
    static constexpr UINT CloseCommand = 1019;

    static constexpr UINT NewCommand = 40002;
    static constexpr UINT RenameCommand = 40003;
    static constexpr UINT DeleteCommand = 40004;
    static constexpr UINT TogglePropertiesCommand = 43101;
    static constexpr UINT FormattingFilterCommand = 26506;
    static constexpr UINT ExpandCommand = 26507;
    static constexpr UINT ToggleTreeCommand = 26508;
    static constexpr UINT SaveAndCloseCommand = 46624;
    static constexpr UINT SaveCommand = 46625;
    static constexpr UINT ToggleExpertCommand = 46631;
    static constexpr UINT FocusEditorCommand = 46637;
    static constexpr UINT UndoCommand = 57643;
    static constexpr UINT RedoCommand = 57644;
    static constexpr UINT HelpCommand = 57670;

    // To itself: select the target (at the first idle time), show the
    // error, refresh the marked kinds (posted).
    static constexpr UINT SelectTargetMessage = WM_USER + 0x234;
    static constexpr UINT ShowErrorMessage = WM_USER + 0x235;
    static constexpr UINT RefreshMessage = WM_USER + 0x236;

    static constexpr SIZE DefaultSize{800, 600};
    static constexpr SIZE MinimumTrackSize{300, 200};

    // The request must outlive the frame; the frame becomes the open workshop.
    VGeneralEditorController(FormulaWorkshopRequest& request, RDReportDocument* document);
    ~VGeneralEditorController() override;

    // The workshop open now; none when none is.
    static VGeneralEditorController* getOpenWorkshop();

    void setup(uint32_t mode, RDFieldDefinitionInterface* target, CSObject* debuggerState, uint32_t editorChoice);

    // ---- what the controllers and the editors ask of the frame ----
    void refreshNodeKind(WorkshopNodeKind kind, const WorkshopItemPath& path);
    void refreshNodeKindKeepSelection(WorkshopNodeKind kind);
    void refreshFormulaNodes();
    void rememberSelectionPath();
    void setTitleText(const CString& text);
    // The editor the next refresh opens takes the keyboard focus.
    void setFocusEditorAfterRefresh() { m_focusEditorAfterRefresh = 1; }
    void updateTitle();
    void focusTree();
    VTreeController* getController(HTREEITEM item);
    VTreeController* getCommonController(const std::vector<HTREEITEM>& items);
    void selectObject(RDFieldDefinitionInterface* field);
    // The command's state as the frame sets it (Label edit, mode, controllers).
    void updateCommandUI(UINT id, CCmdUI& commandUI);
    // One composite "Delete" over the selected items of several controllers.
    void deleteSelectedItems();
    int getSelectedItems(std::vector<HTREEITEM>& items) const;
    bool hasSingleController();
    void showEditorForItem(HTREEITEM item);
    void saveAndClose();
    void onClose();
    void closeWorkshop();
    // Begins editing the item's label.
    void editLabel(HTREEITEM item);

    RDReportDocument* getDocument() const { return m_document; }
    uint32_t getMode() const { return m_mode; }
    bool isDebuggerMode() const { return m_debuggerMode != 0; }
    uint32_t getEditorChoice() const { return m_editorChoice; }
    void setEditorChoice(uint32_t choice) { m_editorChoice = choice; }
    const WorkshopItemPath& getShownPath() const { return m_shownPath; }
    VGeneralEditItemSource& getItemSource() { return m_itemSource; }
    CSTreeCtrl& getTree() { return m_tree; }
    VFormulaEditorView& getEditorView() { return m_editorView; }
    // The syntax drop-down list of the Expression Editor toolbar (items 0 and 1 the two syntaxes).
    CSAutoCompleteCombo& getSyntaxList() { return m_syntaxList; }
    CSECTreeControlBar* getTreeBar() const { return m_treeBar.get(); }
    const CString& getTitle() const { return m_title; }
    RDFieldDefinitionInterface* getTarget() const { return m_target; }

    // ---- VTreeControllerOwner ----
    void showError(uint32_t status) override;
    void markTreeChanged() override;
    void rebuildNodeGroup(int32_t group, const CString& selectPath) override;
    bool isPropertyDisplayOn() const override { return m_propertyDisplay != 0; }
    bool isEditorShowing(const RDFieldDefinitionInterface* formula) const override;
    bool askEditorToClose() override;
    bool discardEditor() override;
    // ---- VTreeControllerTree ----
    bool getItemRecord(HTREEITEM node, CObject*& object, int32_t& kind) const override;
    HTREEITEM getParentNode(HTREEITEM node) const override;
    CString getNodePath(HTREEITEM node) const override;
    void setChangeNotifications(bool on) override;

    BOOL onUpdateCmdUI(CCmdUI* cmdUI) override;
    void onCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL onCreateClient() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    LRESULT onKickIdle(WPARAM wParam, LPARAM idleCount) override;

private:
    // The tree hands its label edits to the frame.
    class WorkshopTree : public VItemTree {
    public:
        WorkshopTree(VItemSource& source, VGeneralEditorController& frame) : VItemTree(source), m_frame(frame) {}

    protected:
        BOOL onBeginLabelEdit(HTREEITEM item) override;
        BOOL onEndLabelEdit(HTREEITEM item, CString text) override;

    private:
        VGeneralEditorController& m_frame;
    };

    bool createTreeBar();
    bool createToolBars();
    bool createSyntaxCombo(CSToolBar& toolBar);
    void installMenuImages();
    // The editor shown with its window, the target of the editor commands; null for none.
    VExpressionEditorBase* shownEditor() const;
    // The rectangle the "Formula Workshop" options keep, else 800 x 600
    // centred; kept again whenever the workshop closes.
    void loadWindowPlacement();
    void saveWindowPlacement();
    void layoutEditor();
    void onTreeSelectionChanged(HTREEITEM item);
    void reselectShownPath();
    void showAlternateEditor(HTREEITEM item);
    bool isTreeFocused() const;
    void onSelectTarget();
    void onRefresh();
    void expandSelectedItems();
    // The frame's own commands; false for the others.
    bool runOwnCommand(UINT id);
    bool updateOwnCommand(UINT id, CCmdUI& commandUI);
    bool isLabelEditing() const;
    // ---- drag and drop inside the tree (WorkshopTreeDrag.cpp) ----
    // A drag of the selection (the dragged item selected first when it is
    // not) when one controller holds it and lets it go.
    void beginTreeDrag(HTREEITEM item);
    void dragOverTree(POINT point);
    void dropOnTree(POINT point);
    void endTreeDrag();
    // The item under the point (frame client coordinates) that the dragging
    // controller owns and takes the drop on; none elsewhere.
    HTREEITEM dropTargetAt(POINT point);

    RDReportDocument* m_document;
    RDFieldDefinitionInterface* m_target = nullptr;
    uint32_t m_mode = GeneralMode;
    uint32_t m_editorChoice = ChooseFromFormula;
    CSObject* m_debuggerState = nullptr;
    uint16_t m_debuggerMode = 0;
    VFormulaEditorView m_editorView;
    VGeneralEditItemSource m_itemSource;
    WorkshopTree m_tree;
    std::unique_ptr<CSECTreeControlBar> m_treeBar;
    std::array<CSToolBar, 4> m_toolBars;
    CSAutoCompleteCombo m_syntaxList;
    // The images of the tree bar's context menu; after the bar, so that it lets go of it first.
    CCoolMenuManager m_menuImages;
    VFormulaTreeController m_formulaController;
    VSelectionTreeController m_selectionController;
    VCurrentFormulaTreeController m_currentController;
    VSQLExprTreeController m_sqlController;
    VFormatFormulaTreeController m_formattingController;
    VCallStackTreeController m_callStackController;
    VCustomFunxTreeController m_customFunctionController;
    VWorkshopAlertGroup m_alertGroup;
    WorkshopItemPath m_shownPath;
    WorkshopItemPath m_selectPath;
    uint16_t m_hideEmptyFormatting = 0;
    uint16_t m_propertyDisplay = 0;
    HTREEITEM m_lastSelected = nullptr;
    int m_lastCount = 0;
    uint16_t m_focusEditorAfterRefresh = 0;
    uint16_t m_menuUpdate = 0;
    uint16_t m_targetSelected = 0;
    // The controller whose items are being dragged; none when no drag runs.
    VTreeController* m_dragController = nullptr;
    CString m_editorTitle;
    CString m_title;
};
