#pragma once
// The entries of the record sort expert's sort list: each stands for one
// sort field, a field and a direction, of which it keeps its own copy (the
// copy holds a use of the field). A group's sort comes first in the list
// and cannot be taken out there; a record sort field can.
#include "fields/lists/VFieldListItem.h"
#include "report/fields/RDSortField.h"

class RDGroupAreaPair;

class SortFieldItem : public VFieldListItem {
    DECLARE_DYNAMIC(SortFieldItem)
public:
    SortFieldItem(const CString& text, const RDSortField& sortField, bool wantChoosable);

    const RDSortField& getSortField() const { return m_sortField; }
    int32_t getDirection() const { return m_sortField.getDirection(); }
    void setDirection(int32_t direction) { m_sortField.setDirection(direction); }

    RDFieldDefinition* getFieldDefinition(bool create) override;
    int32_t getValueType() const override;

private:
    RDSortField m_sortField;
};

// The sort of one group: its condition field in the group's direction.
class GroupSectionFieldItem : public SortFieldItem {
    DECLARE_DYNAMIC(GroupSectionFieldItem)
public:
    GroupSectionFieldItem(const CString& text, const RDSortField& sortField, RDGroupAreaPair* groupAreaPair)
        : SortFieldItem(text, sortField, false), m_groupAreaPair(groupAreaPair)
    {
    }

    RDGroupAreaPair* getGroupAreaPair() const { return m_groupAreaPair; }

private:
    RDGroupAreaPair* m_groupAreaPair;
};

// One record sort field of the report.
class RecordSortItem : public SortFieldItem {
    DECLARE_DYNAMIC(RecordSortItem)
public:
    RecordSortItem(const CString& text, const RDSortField& sortField) : SortFieldItem(text, sortField, true) {}
};
