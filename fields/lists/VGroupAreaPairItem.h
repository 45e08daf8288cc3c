#pragma once
// The entry of one group of the report in the group dialogs' field boxes:
// its text is the group's name, its field the group's condition field.
// The group must outlive the item.
#include "fields/lists/VFieldListItem.h"

class RDGroupAreaPair;

class VGroupAreaPairItem : public VFieldListItem {
    DECLARE_DYNAMIC(VGroupAreaPairItem)
public:
    explicit VGroupAreaPairItem(RDGroupAreaPair* groupAreaPair);

    RDFieldDefinition* getFieldDefinition(bool create) override;
    int32_t getValueType() const override;
    bool isGroupItem() const override { return true; }
    virtual RDGroupAreaPair* getGroupAreaPair() const { return m_groupAreaPair; }

private:
    RDGroupAreaPair* m_groupAreaPair;
};
