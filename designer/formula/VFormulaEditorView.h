#pragma once
// The editor area of the formula workshop: at most one editor at a time for
// the object of the selected node, chosen by the object's kind; the view
// asks the editor whether it may close (the editor asks whether to save,
// and the user may refuse), holds the edited object while its editor is
// shown, and hands save, focus, error and rename requests to it. With no
// editor the area stays empty.
#include "platform/mfc/core/CString.h"
#include "platform/mfc/windows/CWnd.h"

#include <cstdint>
#include <memory>

class CSErrorInfo;
class FormulaExpertDialog;
class FormulaExpertModel;
class RDFormulaFieldDefinition;
class RDFieldDefinitionInterface;
class RDFieldManager;
class RDReportDocument;
class VExpressionEditorBase;
class VFormulaEditor;
class VGeneralEditorController;

class VFormulaEditorView : public CWnd {
    DECLARE_DYNAMIC(VFormulaEditorView)
public:
    // The kinds of the shown editor.
    static constexpr uint32_t FormulaEditorKind = 0;
    static constexpr uint32_t CustomFunctionEditorKind = 1;
    static constexpr uint32_t FormulaExpertKind = 2;
    static constexpr uint32_t CustomFunctionPropertiesKind = 3;
    static constexpr uint32_t SQLExpressionEditorKind = 4;
    static constexpr uint32_t NoEditorKind = 0xFFFFFFFF;
    // "User cancelled.": an editor refused to close.
    static constexpr uint32_t UserCancelled = 14597;
    // "The current formula can not be used with the formula expert. ..."
    static constexpr uint32_t ExpertCannotShowQuestion = 25897;

    // Makes the editor of a kind the view does not make itself (custom
    // functions, SQL expressions) for the field, as a child of the view
    // with the workshop frame as its owner, its window not yet made; none
    // when it cannot. Its file installs it with `setEditorMaker`.
    using EditorMaker = std::unique_ptr<VExpressionEditorBase> (*)(RDFieldDefinitionInterface* field,
        RDFieldManager* fieldManager, VFormulaEditorView* view, VGeneralEditorController* frame, bool readOnly);
    // The maker for SQL expression fields (kind 4) or custom functions
    // (kind 1); returns the previous one.
    static EditorMaker setEditorMaker(uint32_t kind, EditorMaker maker);

    // The document must outlive the view.
    explicit VFormulaEditorView(RDReportDocument* document);
    ~VFormulaEditorView() override;
    VFormulaEditorView(const VFormulaEditorView&) = delete;
    VFormulaEditorView& operator=(const VFormulaEditorView&) = delete;

    // The view's window, as the frame's pane with `id`; FALSE when it cannot be made.
    BOOL create(CWnd* frame, const RECT& rect, UINT id);
    // The editor for the field, after the shown one is closed unasked; true
    // when an editor was opened. A null field only closes the shown one.
    bool showEditorFor(RDFieldDefinitionInterface* field, bool readOnly);
    // 0, or 14597 when the consulted editor refused. `discard`: the editor
    // drops its unsaved changes unasked; otherwise it asks whether to save.
    uint32_t closeEditor(bool discard, bool withoutConsulting);
    // True when no editor is left.
    bool queryCloseEditor(bool discard);
    // True when saved (also with no editor shown).
    bool saveEditor();
    // A custom function about to go to the repository: a modified custom
    // function editor or properties page is saved when the user agrees.
    // True when nothing needs saving or it was saved.
    bool saveBeforeExport();
    void focusEditor();
    // The shown editor selects the range of its text.
    void setErrorSelection(int32_t start, int32_t end);
    // In debugger mode: the error of the formula that failed while the
    // report ran, the thread's current error chain as the call stack reads
    // it. A formula error selects its range in the shown editor and shows
    // its message, an SQL expression error shows its messages.
    void showError();
    // Alt+X on a report formula: the formula editor gives way to the formula
    // expert's pane (a text the expert cannot show, or an unsaved one, is
    // asked about first, 25897), the pane to the editor, which takes the
    // pane's unsaved call as its modified text. False when nothing switched.
    bool toggleExpert();
    // The formula expert's pane on `formula` in place of the shown editor,
    // closed unasked; false when it cannot be made.
    bool showExpertFor(RDFormulaFieldDefinition* formula);
    // Whether a formula about to be shown goes to the expert pane, by the
    // frame's editor choice, which this resets to choosing from the formula.
    bool opensInExpert(RDFieldDefinitionInterface* field, bool readOnly);
    bool isExpertShown() const { return m_expert != nullptr; }
    FormulaExpertDialog* getExpert() const { return m_expert.get(); }
    // A name changed: the shown editor fills its trees again.
    void notifyRename();
    // A command of the editor (undo, redo) carried out by it; false when it has none.
    bool routeCommand(UINT id);

    bool hasNoEditor() const { return !m_editor && !m_expert; }
    // True also when no editor is shown.
    bool isReadOnly() const;
    bool isModified();
    uint32_t getEditorKind() const { return m_kind; }
    RDReportDocument* getDocument() const { return m_document; }
    RDFieldDefinitionInterface* getField() const { return m_field; }
    VExpressionEditorBase* getEditor() const { return m_editor.get(); }
    // The title the shown editor gives the frame ("Formula Editor" ...);
    // empty with no editor shown.
    CString getTitleText() const;
    // The shown editor's text; empty with none.
    CString getText();
    CWnd* getWnd() { return this; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void layout();
    // The expert pane's share of closeEditor: 0, or 14597 when it refused.
    uint32_t closeExpert(bool discard, bool withoutConsulting);
    bool switchExpertToEditor();

    RDReportDocument* m_document;
    VGeneralEditorController* m_frame = nullptr;
    std::unique_ptr<VExpressionEditorBase> m_editor;
    uint32_t m_kind = NoEditorKind;
    RDFieldDefinitionInterface* m_field = nullptr;
    bool m_readOnly = false;
    // The formula expert's pane (kind 2) over its model, which outlives it.
    std::unique_ptr<FormulaExpertModel> m_expertModel;
    std::unique_ptr<FormulaExpertDialog> m_expert;
};
