/*
 * Builds a list entry from a group area pair and answers its field and value type by asking the
 * group's options at each call, with nothing cached in the item.
 */
#include "fields/lists/VGroupAreaPairItem.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "report/sections/RDAreaPair.h"

IMPLEMENT_DYNAMIC(VGroupAreaPairItem, VFieldListItem)

VGroupAreaPairItem::VGroupAreaPairItem(RDGroupAreaPair* groupAreaPair)
    : VFieldListItem(groupAreaPair ? groupAreaPair->getName() : CString(), 0, groupAreaPair != nullptr),
      m_groupAreaPair(groupAreaPair)
{
}

RDFieldDefinition* VGroupAreaPairItem::getFieldDefinition(bool)
{
    RDFieldDefinitionInterface* field = m_groupAreaPair ? m_groupAreaPair->getGroupOptions().getConditionField()
                                                        : nullptr;
    // Null for an entry without a group or a group without a condition field.
    return field ? field->asFieldDefinition() : nullptr;
}

int32_t VGroupAreaPairItem::getValueType() const
{
    const RDFieldDefinitionInterface* field =
        m_groupAreaPair ? m_groupAreaPair->getGroupOptions().getConditionField() : nullptr;
    return field ? field->getValueType() : NoValueType;
}
