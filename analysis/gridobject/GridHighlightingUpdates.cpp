/*
 * Two updaters that decide, item by item, whether a highlighting item survives a change to the
 * grid's groups: one converts values to a new type, the other renames groups. Returning false
 * drops the item.
 */
#include "analysis/gridobject/GridHighlightingUpdates.h"

#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "fields/objects/HighlightingItemList.h"

bool UpdateGroupTypesInAllHighlightingItems::updateItem(HighlightingItem& item, int32_t valueType, int32_t,
    int32_t)
{
    // The returned group is not needed; the conversion below uses valueType as it stands after the
    // lookup.
    if (auto* group = dynamic_cast<GroupNameHighlightingItem*>(&item))
        static_cast<void>(m_definition.findGroupByName(group->getGroupName(), valueType));
    else if (!item.isCurrentFieldItem())
        return true;
    return item.convertToValueType(valueType);
}

UpdateGroupAliasInAllHighlightingItems::UpdateGroupAliasInAllHighlightingItems(
    const RDGridObjectDefinition& definition, const CString& oldAlias, const CString& newAlias)
    : m_oldAlias(oldAlias), m_newAlias(newAlias)
{
    // Searches for the new alias, so the grouping must be renamed before this is built. Rows are
    // searched first and win over a column of the same name.
    for (int32_t i = 0; i < definition.getRowGroupingCount(); ++i) {
        if (definition.getRowGrouping(i)->getAlias().CompareNoCase(newAlias) == 0) {
            m_groupIndex = static_cast<int16_t>(i);
            m_isRow = 1;
            return;
        }
    }
    for (int32_t i = 0; i < definition.getColumnGroupingCount(); ++i) {
        if (definition.getColumnGrouping(i)->getAlias().CompareNoCase(newAlias) == 0) {
            m_groupIndex = static_cast<int16_t>(i);
            return;
        }
    }
}

bool UpdateGroupAliasInAllHighlightingItems::updateItem(HighlightingItem& item, int32_t, int32_t role,
    int32_t index)
{
    auto* group = dynamic_cast<GroupNameHighlightingItem*>(&item);
    if (!group || group->getGroupName().CompareNoCase(m_oldAlias) != 0)
        return true;
    const int32_t sameAxisRole = m_isRow ? RowHeadingRole : ColumnHeadingRole;
    // With row grouping 2 renamed, row headings 0 and 1 drop the item; row heading 2, column
    // headings and summaries rename it.
    if (m_groupIndex >= 0 && role == sameAxisRole && index < m_groupIndex)
        return false;
    group->setGroupName(m_newAlias);
    return true;
}
