#pragma once
// The controller of the workshop's "Formula Fields": New asks for a name
// and adds an empty formula, Rename edits the node's label, Delete takes
// the selected formulas away; each change is one undoable command, after
// which the group is rebuilt and the changed node selected.
#include "designer/experts/VTreeController.h"

class CSCommand;
class VGeneralEditorController;

class VFormulaTreeController : public VTreeController {
public:
    // The frame must outlive the controller.
    explicit VFormulaTreeController(VGeneralEditorController& frame);

    // New always; Rename for one formula node; Delete when every selected
    // node is a formula.
    bool updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>& selected) override;
    bool onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected) override;
    void queryValue(int32_t& value) const override { value = -1; }
    void queryValueFor(int32_t& value, HTREEITEM) const override { value = -1; }
    bool buildContextMenu(CMenu& menu) override;
    bool isSpecialNode(HTREEITEM) const override { return false; }
    // The delete command of the node's formula; none for the root.
    bool makeDeleteCommand(HTREEITEM node, CSCommand*& command) override;
    bool canCreate(const std::vector<HTREEITEM>&) const override { return true; }
    bool canRename() const override { return true; }
    // A formula node's label may be edited; the new name renames it.
    void beginLabelEdit(HTREEITEM item, int32_t& result) override;
    void endLabelEdit(HTREEITEM item, const CString& text, int32_t& result) override;
    bool hasObject(HTREEITEM item) const override;
    bool ownsSelection(HTREEITEM) const override { return true; }

    // A new formula named by the user; false when none was made.
    bool newFormula();
    // The formulas of the nodes deleted as one step.
    bool deleteFormulas(const std::vector<HTREEITEM>& selected);

private:
    RDFieldDefinitionInterface* formulaOf(HTREEITEM item) const;
    bool runCommand(CSCommand* command);

    VGeneralEditorController& m_frame;
};
