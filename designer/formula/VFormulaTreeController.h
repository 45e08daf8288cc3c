#pragma once
// The controller of the workshop's "Formula Fields": New asks for a name
// and adds an empty formula, Rename edits the node's label, Delete takes
// the selected formulas away (those in use off the canvas first); each
// change is one undoable command, after which the group is rebuilt and the
// changed node selected.
#include "designer/formula/VFormulaSQLTreeControllerBase.h"

class VFormulaTreeController : public VFormulaSQLTreeControllerBase {
public:
    // "Empty formula name!", "Formula name already exists!"
    static constexpr uint32_t EmptyNameMessage = 17087;
    static constexpr uint32_t NameExistsMessage = 17090;

    // The frame must outlive the controller.
    explicit VFormulaTreeController(VGeneralEditorController& frame);

    bool buildContextMenu(CMenu& menu) override;
    bool createField() override { return newFormula(); }
    bool deleteFields(const std::vector<HTREEITEM>& selected) override { return deleteFormulas(selected); }
    // Delete when every selected node is a formula.
    bool canDeleteSelection(const std::vector<HTREEITEM>& selected) const override;
    // A formula node's label may be edited; the new name renames it.
    void beginLabelEdit(HTREEITEM item, int32_t& result) override;
    void endLabelEdit(HTREEITEM item, const CString& text, int32_t& result) override;
    bool hasObject(HTREEITEM item) const override;

    // A new formula named by the user; false when none was made.
    bool newFormula();
    // The formulas of the nodes deleted as one step; the groups showing
    // formulas rebuilt when it went through.
    bool deleteFormulas(const std::vector<HTREEITEM>& selected);
    // The new name's message when it is refused: empty, or another
    // formula's (a change of letter case alone always goes).
    static uint32_t checkNewName(const CString& oldName, const CString& newName,
        const RDFieldDefinitionInterface* existing);

private:
    RDFieldDefinitionInterface* formulaOf(HTREEITEM item) const;
};
