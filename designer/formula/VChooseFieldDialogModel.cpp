/*
 * Keeps a borrowed pointer to the selected item and answers from it; with no selection nothing can
 * be chosen or browsed.
 */
#include "designer/formula/VChooseFieldDialogModel.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"

// Used fields take precedence: with both switches set the kind is 3, not 8.
int32_t VChooseFieldDialogModel::sourceKind(bool usedFields, bool recurringFormulas)
{
    if (usedFields)
        return 3;
    return recurringFormulas ? 8 : 2;
}

void VChooseFieldDialogModel::select(VFieldListItem* item)
{
    m_selected = item;
}

bool VChooseFieldDialogModel::canChoose() const
{
    return m_selected && m_selected->isChoosable();
}

bool VChooseFieldDialogModel::canBrowse() const
{
    return m_selected && m_selected->canBrowseData();
}

RDFieldDefinition* VChooseFieldDialogModel::browsedField() const
{
    return canBrowse() ? m_selected->getFieldDefinition(true) : nullptr;
}

// Each successful call takes another use, so call it once per accepted choice.
RDFieldDefinition* VChooseFieldDialogModel::choose()
{
    RDFieldDefinition* field = canChoose() ? m_selected->getFieldDefinition(true) : nullptr;
    if (field)
        field->addUse();
    return field;
}
