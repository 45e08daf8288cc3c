#pragma once
// The workshop's editor of an SQL expression field: the colouring editor
// in the SQL language, the report's database fields inserted as the
// database names them and the SQL operators beside it; Check and Save go
// through the SQL expression editor's checks and its one undoable command.
#include "designer/formula/ExpressionEditorBase.h"
#include "designer/formula/VSQLExpressionEditor.h"
#include "fields/lists/ReportFieldListTables.h"

#include <memory>

class RDFieldDefinitionInterface;
class RDSQLExpressionFieldDefinition;
class VFormulaEditorView;

class VSQLExpressionEditorWindow : public VExpressionEditorBase {
    DECLARE_DYNAMIC(VSQLExpressionEditorWindow)
public:
    // The field, the document and the owner frame must outlive the editor.
    VSQLExpressionEditorWindow(RDSQLExpressionFieldDefinition& field, RDReportDocument* document,
        RDFieldManager* fieldManager, CWnd* parent, VGeneralEditorController* ownerFrame);

    // The editor host's maker for SQL expression fields; none for another field.
    static std::unique_ptr<VExpressionEditorBase> make(RDFieldDefinitionInterface* field, RDFieldManager* fieldManager,
        VFormulaEditorView* view, VGeneralEditorController* frame, bool readOnly);

    bool save(bool askOnError) override;
    CString getDefinitionText() const override;
    void applyLanguage() override;
    void checkText() override;
    void revertTo(const CString& text) override;
    uint32_t createTrees() override;
    bool getItemInsertText(UINT barId, HTREEITEM item, CString& text, bool& hasCaretMark) override;
    CString getTitleText() const override { return VSQLExpressionEditor::getTitle(); }
    // A browsed value as the SQL text of it.
    CString getValueText(int32_t valueType, const void* value) const override;

protected:
    // The trees show the nodes that were open in the last SQL editor.
    int onCreateEditor() override;

private:
    CString identifierQuote() const;

    RDSQLExpressionFieldDefinition& m_field;
    VSQLExpressionEditor m_model;
    ReportFieldListTables m_tables;
};
