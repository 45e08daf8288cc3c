#pragma once
// The controller of the workshop's "SQL Expression Fields": New names an
// expression and adds it (the report's connections opened first), Rename
// edits the node's label, Delete takes the selected expressions away
// (those in use off the canvas first); each change is one undoable step.
#include "designer/formula/VFormulaSQLTreeControllerBase.h"

class VSQLExprTreeController : public VFormulaSQLTreeControllerBase {
public:
    explicit VSQLExprTreeController(VGeneralEditorController& frame) : VFormulaSQLTreeControllerBase(frame) {}

    bool buildContextMenu(CMenu& menu) override;
    bool createField() override { return newExpression(); }
    bool deleteFields(const std::vector<HTREEITEM>& selected) override { return deleteExpressions(selected); }
    // Delete as the first selected node allows it.
    bool canDeleteSelection(const std::vector<HTREEITEM>& selected) const override
    {
        return !selected.empty() && hasObject(selected.front());
    }
    // Up to 255 characters, for an SQL expression's node only.
    void beginLabelEdit(HTREEITEM item, int32_t& result) override;
    void endLabelEdit(HTREEITEM item, const CString& text, int32_t& result) override;
    bool hasObject(HTREEITEM item) const override { return expressionOf(item) != nullptr; }

    // A new expression named by the user; false when none was made.
    bool newExpression();
    bool deleteExpressions(const std::vector<HTREEITEM>& selected);

private:
    RDFieldDefinitionInterface* expressionOf(HTREEITEM item) const;

    CString m_editedName;
};
