#pragma once
// The workshop's editor of a custom function's text: the function and
// operator trees without report fields, the two formula syntaxes with the
// function's own name among the keywords and the completion words, a
// template per syntax for a function that has no text yet, a check that
// leaves the function as it was, and a save that is one undoable command.
#include "designer/formula/ExpressionEditorBase.h"

#include <memory>

class RDFieldDefinitionInterface;
class RDReportDocument;
class VFormulaEditorView;

class VCustomFunctionEditor : public VExpressionEditorBase {
    DECLARE_DYNAMIC(VCustomFunctionEditor)
public:
    // "Custom Function Editor", "There is an error in this custom
    // function. Do you want to save it anyway?".
    static constexpr uint32_t TitleId = 18107;
    static constexpr uint32_t SaveWithErrorQuestion = 18115;

    // The function and the owner frame must outlive the editor; the chain,
    // when given, is shown once the window exists.
    VCustomFunctionEditor(RDFieldDefinitionInterface* function, RDFieldManager* fieldManager, CWnd* parent,
        CSErrorInfo* errorChain, VGeneralEditorController* ownerFrame);

    // The editor host's maker for custom functions; none for another field.
    static std::unique_ptr<VExpressionEditorBase> make(RDFieldDefinitionInterface* field, RDFieldManager* fieldManager,
        VFormulaEditorView* view, VGeneralEditorController* frame, bool readOnly);

    bool save(bool askOnError) override;
    void refreshFromDefinition() override;
    CString getTitleText() const override;
    void setSyntax(uint32_t syntax, bool keepState) override;
    CString getTemplateText(uint32_t syntax) const override;
    void resetToTemplate(uint32_t syntax) override;
    void revertTo(const CString& text) override;
    CString getDefinitionText() const override;
    void applyLanguage() override;
    void buildWordList() override;
    void checkText() override;
    uint32_t createTrees() override;
    bool hasFieldTree() const override { return false; }
    bool getItemInsertText(UINT barId, HTREEITEM item, CString& text, bool& hasCaretMark) override;
    // The editor has no field tree, so no browsed value has a text.
    CString getValueText(int32_t, const void*) const override { return CString(); }
    // The host locks the editor while the function is the repository's.
    void makeReadOnly() { (void)setReadOnly(true); }
    void makeWritable() { (void)setReadOnly(false); }

    RDFieldDefinitionInterface* getFunction() const { return m_function; }

protected:
    int onCreateEditor() override;
    void onShowErrors(CSErrorInfo* chain) override;

private:
    RDFieldDefinitionInterface* m_function;
};
