#pragma once
// What the Choose Field dialog decides apart from its window: which field
// tree the caller's switches ask for, what the selected tree item allows
// (OK for a field item, Browse for an item whose values can be listed) and
// the field it hands back, with one use taken for the caller.
#include <cstdint>

class RDFieldDefinition;
class VFieldListItem;

class VChooseFieldDialogModel {
public:
    // The field item source's kind: the used fields, else the recurring
    // formulas, else every report field.
    static int32_t sourceKind(bool usedFields, bool recurringFormulas);

    // The item now selected in the tree (none: no selection).
    void select(VFieldListItem* item);
    bool canChoose() const;
    bool canBrowse() const;
    // The selected item's field for the values browse; none when it has none.
    RDFieldDefinition* browsedField() const;
    // The selected item's field with one use more (the caller gives it
    // back); none when nothing choosable is selected.
    RDFieldDefinition* choose();

private:
    VFieldListItem* m_selected = nullptr;
};
