/*
 * Answers the field queries of a cross-tab group entry from the condition field in its private
 * options, so a change made through getGroupOptions shows in the next answer.
 */
#include "fields/lists/VCrossTabGroupItem.h"

#include "fields/definitions/RDFieldDefinition.h"

IMPLEMENT_DYNAMIC(VCrossTabGroupItem, VFieldListItem)

VCrossTabGroupItem::VCrossTabGroupItem(const CString& text, const RDGroupOptions& groupOptions,
    uint32_t backgroundColour, const CString& alias, uint32_t extra)
    : VFieldListItem(text, 0, true), m_groupOptions(groupOptions), m_backgroundColour(backgroundColour),
      m_alias(alias), m_extra(extra)
{
}

RDFieldDefinition* VCrossTabGroupItem::getFieldDefinition(bool)
{
    RDFieldDefinitionInterface* field = m_groupOptions.getConditionField();
    return field ? field->asFieldDefinition() : nullptr;
}

int32_t VCrossTabGroupItem::getValueType() const
{
    const RDFieldDefinitionInterface* field = m_groupOptions.getConditionField();
    // Options without a condition field give 255, the same value type a plain item has.
    return field ? field->getValueType() : NoValueType;
}
