#pragma once
// What the Common page of the group options sheets edits: the field the
// records are grouped on, the order of the groups, and, for boolean, date,
// time and date-time fields, the change or period that starts a new group;
// in the cross-tab form also which date of a period is printed. Every
// change that may move the sort direction is told to the sheet.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>

class RDGroupOptions;
class VFieldListItem;

class RVGroupCommonPageModel {
public:
    static constexpr UINT FirstSortOrderText = 20964;
    static constexpr int32_t SortOrderCount = 4;
    static constexpr int32_t CrossTabSortOrderCount = 3;
    // Sort-order positions.
    static constexpr int32_t AscendingPosition = 0;
    static constexpr int32_t DescendingPosition = 1;
    static constexpr int32_t SpecifiedPosition = 2;
    static constexpr int32_t OriginalPosition = 3;
    // The value printed for a period in a cross-tab.
    static constexpr UINT FirstDateText = 20532;
    static constexpr UINT LastDateText = 20533;

    using DirectionListener = std::function<void(int32_t direction)>;

    explicit RVGroupCommonPageModel(int32_t sortOrderCount = SortOrderCount) : m_sortOrderCount(sortOrderCount) {}

    void setSortOrderCount(int32_t count) { m_sortOrderCount = count; }
    int32_t getSortOrderCount() const { return m_sortOrderCount; }
    // The sheet hears every sort direction that may have changed.
    void setDirectionListener(DirectionListener listener) { m_listener = std::move(listener); }

    // The sort direction a position writes and the position showing a
    // direction (-1 when the form offers none).
    static int32_t directionAt(int32_t position);
    int32_t positionOf(int32_t direction) const;
    // The sort order's text at a position.
    static CString sortOrderText(int32_t position);

    // Whether a value type has conditions, how many, their texts, and the
    // one preselected when a field of the type is chosen.
    static bool hasConditions(int32_t valueType);
    static int32_t conditionCount(int32_t valueType);
    static CString conditionText(int32_t valueType, int32_t position);
    static int32_t preselectedCondition(int32_t valueType);

    // The page's first showing: `item` is the entry the field combo box
    // chose for the record; the sort order, conditions and rules follow.
    void initialise(const RDGroupOptions& record, VFieldListItem* item);
    // A new field chosen (none: nothing changes).
    void chooseField(VFieldListItem* item);
    void chooseSortOrder(int32_t position);
    void chooseCondition(int32_t position);
    // Cross-tab: 0 the first date of a period, 1 the last.
    void chooseValue(int32_t position) { m_valuePosition = position == 1 ? 1 : 0; }
    void loadValueChoice(const RDGroupOptions& record);

    VFieldListItem* getField() const { return m_field; }
    // The chosen field's value type; -1 without a field.
    int32_t getValueType() const;
    bool fieldHasConditions() const { return hasConditions(getValueType()); }
    int32_t getSortPosition() const { return m_sortPosition; }
    int32_t getSortDirection() const { return directionAt(m_sortPosition); }
    int32_t getConditionPosition() const { return m_conditionPosition; }
    int32_t getValuePosition() const { return m_valuePosition; }
    bool isModified() const { return m_modified; }

    // Writes field, sort direction and condition (and, with `crossTab`,
    // the last-date flag); false when no field is chosen.
    bool applyTo(RDGroupOptions& record, bool crossTab) const;

private:
    // A specified order restarts a period field's condition, then the sheet
    // hears the direction.
    void runDirectionRules();
    // Conditions of a boolean field other than "on any change." are kept
    // only with the original order.
    void runBooleanRule();
    bool isBoolean() const;

    int32_t m_sortOrderCount;
    DirectionListener m_listener;
    VFieldListItem* m_field = nullptr;
    int32_t m_sortPosition = AscendingPosition;
    int32_t m_conditionPosition = 0;
    int32_t m_valuePosition = 0;
    bool m_modified = false;
};
