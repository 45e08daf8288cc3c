#pragma once
// What a grid object does to the highlighting items of its field objects
// when its groups change: an updater is asked about every item of every
// field object, keeps or drops it and may change it. The grid object walks
// the summaries of every cell (role 0), the column headings (role 2) and
// the row headings (role 1), each with the index of its grouping.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDGridObjectDefinition;
class HighlightingItem;

class UpdateAllHighlightingItems {
public:
    // Roles of the field objects walked.
    static constexpr int32_t SummaryRole = 0;
    static constexpr int32_t RowHeadingRole = 1;
    static constexpr int32_t ColumnHeadingRole = 2;

    virtual ~UpdateAllHighlightingItems() = default;
    // Whether the item stays; `valueType` is that of the field object's
    // field, `index` the grouping index of a heading.
    virtual bool updateItem(HighlightingItem& item, int32_t valueType, int32_t role, int32_t index) = 0;
};

// Group-name items take the value type of the group they name; items
// whose values cannot take it are dropped.
class UpdateGroupTypesInAllHighlightingItems : public UpdateAllHighlightingItems {
public:
    explicit UpdateGroupTypesInAllHighlightingItems(const RDGridObjectDefinition& definition)
        : m_definition(definition)
    {
    }
    bool updateItem(HighlightingItem& item, int32_t valueType, int32_t role, int32_t index) override;

private:
    const RDGridObjectDefinition& m_definition;
};

// Group-name items of the old alias take the new one, except on the
// headings of the outer groupings of the renamed grouping's axis, which
// cannot compare an inner group's name and drop them.
class UpdateGroupAliasInAllHighlightingItems : public UpdateAllHighlightingItems {
public:
    // Finds the grouping that carries `newAlias` already.
    UpdateGroupAliasInAllHighlightingItems(const RDGridObjectDefinition& definition, const CString& oldAlias,
        const CString& newAlias);
    bool updateItem(HighlightingItem& item, int32_t valueType, int32_t role, int32_t index) override;

private:
    CString m_oldAlias;
    CString m_newAlias;
    // The renamed grouping: its index and whether it is a row; -1 when no
    // grouping carries the new alias.
    int16_t m_groupIndex = -1;
    int16_t m_isRow = 0;
};
