#pragma once
// The workshop's editor of every formula that is a formula field definition
// (report, selection, search, formatting, running-total, group name and
// alert formulas): the fields its kind may use, the two formula syntaxes
// with "formula = " as the Basic syntax's template, a check that leaves the
// definition as it was, and a save that is one undoable command whose
// failure keeps the editor modified.
#include "designer/formula/ExpressionEditorBase.h"
#include "fields/lists/ReportFieldListTables.h"

class RDFieldDefinitionInterface;
class RDReportDocument;

class VFormulaEditor : public VExpressionEditorBase {
    DECLARE_DYNAMIC(VFormulaEditor)
public:
    // "No errors found.", "There is an error in this formula. Do you want to
    // save it anyway?", "Memory full.".
    static constexpr uint32_t NoErrorsMessage = 17052;
    static constexpr uint32_t SaveWithErrorQuestion = 17149;
    static constexpr uint32_t MemoryFull = 14594;
    static constexpr uint32_t DependentsHint = 65535;

    // The formula and the owner frame must outlive the editor; the chain,
    // when given, is shown once the window exists.
    VFormulaEditor(RDFieldDefinitionInterface* formula, RDFieldManager* fieldManager, CWnd* parent,
        CSErrorInfo* errorChain, VGeneralEditorController* ownerFrame);

    // The title of a use kind ("Formula Editor" ...); 0 for one without.
    static uint32_t TitleId(uint32_t useKind);

    // Formulas that must stay in the first syntax clear this before the window is made.
    void setAllowSyntaxSwitch(bool allow) { m_allowSyntaxSwitch = allow ? 1 : 0; }

    bool save(bool askOnError) override;
    void refreshFromDefinition() override;
    void setSyntax(uint32_t syntax, bool keepState) override;
    CString getTemplateText(uint32_t syntax) const override;
    void resetToTemplate(uint32_t syntax) override;
    void revertTo(const CString& text) override;
    CString getDefinitionText() const override;
    void applyLanguage() override;
    void checkText() override;
    uint32_t createTrees() override;
    bool getItemInsertText(UINT barId, HTREEITEM item, CString& text, bool& hasCaretMark) override;
    // A browsed value as formula text in the current syntax; a string value
    // in double quotes, its own quotes doubled.
    CString getValueText(int32_t valueType, const void* value) const override;

    RDFieldDefinitionInterface* getFormula() const { return m_formula; }
    CString getTitleText() const override;

protected:
    int onCreateEditor() override;
    void onShowErrors(CSErrorInfo* chain) override;

private:
    // The editor's text, the empty text when it is only the current template.
    CString readEditorText();
    // Selects the chain's range in this formula and shows its message.
    void showChainError(CSErrorInfoRef chain);

    RDFieldDefinitionInterface* m_formula;
    uint32_t m_useKind;
    uint16_t m_allowSyntaxSwitch = 1;
    // The report's tables, for the database part of the field tree.
    ReportFieldListTables m_tables;
};
