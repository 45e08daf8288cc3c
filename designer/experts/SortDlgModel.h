#pragma once
// What the record sort expert edits: the sort list, the report's groups
// first (their condition field in the group's direction, fixed), then the
// record sort fields, each ascending (0) or descending (1). A field is
// added once; a group's field only when it is a date, time or date-time
// field (its group is by period). Positions are indexes of the whole list;
// -1 is its end.
#include "fields/lists/SortFieldItem.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDFieldDefinitionInterface;
class RDReportDefinition;
class RDSortFieldList;

class SortDlgModel {
public:
    // Builds the items from the definition's groups and `fields` (copied).
    void fill(const RDReportDefinition& definition, const RDSortFieldList& fields);

    int32_t getCount() const { return static_cast<int32_t>(m_items.size()); }
    int32_t getGroupCount() const { return m_groupCount; }
    const SortFieldItem& getItem(int32_t index) const { return *m_items[static_cast<size_t>(index)]; }
    // A group's display name; "A - " or "D - " and the formula name of a sort field.
    CString getText(int32_t index) const;
    // The record flag of the item; false outside the list.
    bool isRecordSortAt(int32_t index) const;

    bool isFieldUsed(const RDFieldDefinitionInterface* field) const;
    bool isRecordSortField(const RDFieldDefinitionInterface* field) const;

    // The new entry's index, ascending; -1 for no field or a used one.
    int32_t addField(RDFieldDefinitionInterface* field, int32_t position);
    // A record sort field only; the index of the entry above it then (-1 for none).
    int32_t removeSortField(int32_t index);
    // The record sort field moved before the entry at `position` (-1 the
    // end, a group's the first sort field's); its new index (the same when
    // it stays), -1 for no record sort field.
    int32_t moveSortField(int32_t index, int32_t position);
    int32_t moveUp(int32_t index);
    int32_t moveDown(int32_t index);
    bool canMoveUp(int32_t index) const { return isRecordSortAt(index) && index > m_groupCount; }
    bool canMoveDown(int32_t index) const { return isRecordSortAt(index) && index + 1 < getCount(); }
    void setDirection(int32_t index, int32_t direction);

    // Where a drop on the entry `index` (-1: below the last) inserts: never
    // among the groups; -1 (the end) when there is no entry under it.
    int32_t dropPosition(int32_t index) const;

    // The caller's list becomes copies of the record sort fields, in order.
    [[nodiscard]] bool writeSortFields(RDSortFieldList& fields) const;

private:
    bool insertRecordItem(RDFieldDefinitionInterface* field, int32_t direction, int32_t position);

    std::vector<std::unique_ptr<SortFieldItem>> m_items;
    int32_t m_groupCount = 0;
};
