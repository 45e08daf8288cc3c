#pragma once
// What the workshop's formula-field and SQL-expression nodes share: their
// delete. A field the report still uses is first taken off the report
// canvas, once the user agreed (that cannot be undone); the fields nothing
// uses any more are then deleted as one undoable step, and the user is
// told of those that other formulas still refer to.
#include "designer/experts/VTreeController.h"

#include <cstdint>
#include <vector>

class CSCommand;
class VGeneralEditorController;

class VFormulaSQLTreeControllerBase : public VTreeController {
public:
    // "The field '%1s' is being used ...", "Some fields are being used ...",
    // "The field '%1s' could not be deleted ...", "Some fields could not be
    // deleted ...", and the composite's "Delete".
    static constexpr uint32_t UsedFieldQuestion = 24306;
    static constexpr uint32_t UsedFieldsQuestion = 24307;
    static constexpr uint32_t FieldLeftMessage = 24309;
    static constexpr uint32_t FieldsLeftMessage = 24310;
    static constexpr int32_t DeleteName = 17600;
    // No question was asked: no selected field was in use.
    static constexpr int NotAsked = -1;

    // New always; Rename for one node with a field; Delete as the group
    // allows it for the selection.
    bool updateCommandUI(uint32_t commandId, CCmdUI& commandUI, const std::vector<HTREEITEM>& selected) override;
    bool onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected) override;
    void queryValue(int32_t& value) const override { value = -1; }
    void queryValueFor(int32_t& value, HTREEITEM) const override { value = -1; }
    bool isSpecialNode(HTREEITEM) const override { return false; }
    bool canCreate(const std::vector<HTREEITEM>&) const override { return true; }
    bool canRename() const override { return true; }

    // The group's New and Delete.
    virtual bool createField() = 0;
    virtual bool deleteFields(const std::vector<HTREEITEM>& selected) = 0;
    // Whether Delete applies to the selection.
    virtual bool canDeleteSelection(const std::vector<HTREEITEM>& selected) const = 0;

    // The delete of the node's field when it is not in use (or was taken off
    // the canvas); none, after telling the user, when it stays.
    bool makeDeleteCommand(HTREEITEM node, CSCommand*& command) override;
    bool ownsSelection(HTREEITEM) const override { return true; }

    // The selected fields deleted; true when the answer was No, or nothing
    // was in use, or Yes and no field stayed in use.
    bool deleteSelectedFields(const std::vector<HTREEITEM>& selected);

protected:
    explicit VFormulaSQLTreeControllerBase(VGeneralEditorController& frame);

    // The formula or SQL expression field of the item; none.
    RDFieldDefinitionInterface* fieldOf(HTREEITEM item) const;
    // The field's own delete command; none after showing 14594.
    CSCommand* makeFieldDeleteCommand(RDFieldDefinitionInterface* field);
    // Sorts the items' fields into used and free ones, asks about the used
    // ones and takes them off the canvas on Yes; false when a command could
    // not be made.
    bool collectFieldsForDeletion(const std::vector<HTREEITEM>& items, std::vector<RDFieldDefinitionInterface*>& used,
        std::vector<RDFieldDefinitionInterface*>& free, int& answer);
    // After Yes: the fields still in use named to the user.
    void reportFieldsLeft(int answer, const std::vector<RDFieldDefinitionInterface*>& used);
    bool runCommand(CSCommand* command);
    // A message box over the workshop; the button pressed.
    int showMessage(const CString& text, UINT style);

    VGeneralEditorController& m_frame;
};
