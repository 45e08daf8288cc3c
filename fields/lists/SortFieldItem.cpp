/*
 * Answers an entry's field and value type from its own copy of the sort field, asking it again on
 * each call.
 */
#include "fields/lists/SortFieldItem.h"

#include "fields/definitions/RDFieldDefinition.h"

IMPLEMENT_DYNAMIC(SortFieldItem, VFieldListItem)
IMPLEMENT_DYNAMIC(GroupSectionFieldItem, SortFieldItem)
IMPLEMENT_DYNAMIC(RecordSortItem, SortFieldItem)

SortFieldItem::SortFieldItem(const CString& text, const RDSortField& sortField, bool wantChoosable)
    : VFieldListItem(text, 0, wantChoosable), m_sortField(sortField)
{
}

RDFieldDefinition* SortFieldItem::getFieldDefinition(bool)
{
    // The create flag is ignored: a sort without a field answers null and none is made.
    RDFieldDefinitionInterface* field = m_sortField.getField();
    return field ? field->asFieldDefinition() : nullptr;
}

int32_t SortFieldItem::getValueType() const
{
    const RDFieldDefinitionInterface* field = m_sortField.getField();
    return field ? field->getValueType() : NoValueType;
}
