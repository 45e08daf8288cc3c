/*
 * Holds the choices of a group page (field, sort order, condition, printed value) without touching
 * a window, and keeps them consistent. Choices are list positions; they are translated to
 * directions and string ids, and back, when a record is read or written. A new field or sort order
 * runs the rules that may reset the condition, and a condition may in turn change the sort order.
 * The listener is told the direction each time the direction rules run. Nothing reaches a record
 * until applyTo.
 */
#include "designer/experts/RVGroupCommonPageModel.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDGroupOptions.h"

namespace {

// The three blocks of string ids are contiguous: 20500 to 20507 for dates, 20508 to 20511 for
// times, 20512 to 20518 for booleans. A count must change together with its block.
constexpr UINT groupCommonFirstDateCondition = 20500;
constexpr UINT groupCommonFirstTimeCondition = 20508;
constexpr UINT groupCommonFirstBooleanCondition = 20512;
constexpr int32_t groupCommonDateCount = 8;
constexpr int32_t groupCommonTimeCount = 4;
constexpr int32_t groupCommonBooleanCount = 7;

} // namespace

int32_t RVGroupCommonPageModel::directionAt(int32_t position)
{
    switch (position) {
    case DescendingPosition:
        return RDGroupOptions::Descending;
    case SpecifiedPosition:
        return RDGroupOptions::SpecifiedOrder;
    case OriginalPosition:
        return RDGroupOptions::OriginalOrder;
    // Any other position, -1 included, counts as ascending.
    default:
        return RDGroupOptions::Ascending;
    }
}

int32_t RVGroupCommonPageModel::positionOf(int32_t direction) const
{
    // Ascending and descending are used as positions directly, which relies on their values being
    // equal to those positions; only the other two need a translation.
    int32_t position = direction;
    if (direction == RDGroupOptions::OriginalOrder)
        position = OriginalPosition;
    else if (direction == RDGroupOptions::SpecifiedOrder)
        position = SpecifiedPosition;
    // The upper limit depends on the sort order count, so a direction valid for a report group can
    // give -1 in a cross-tab.
    return position >= 0 && position < m_sortOrderCount ? position : -1;
}

CString RVGroupCommonPageModel::sortOrderText(int32_t position)
{
    CString text;
    text.LoadString(FirstSortOrderText + static_cast<UINT>(position));
    return text;
}

bool RVGroupCommonPageModel::hasConditions(int32_t valueType)
{
    return conditionCount(valueType) > 0;
}

int32_t RVGroupCommonPageModel::conditionCount(int32_t valueType)
{
    switch (valueType) {
    case RDFieldDefinitionInterface::BooleanType:
        return groupCommonBooleanCount;
    case RDFieldDefinitionInterface::DateType:
        return groupCommonDateCount;
    case RDFieldDefinitionInterface::TimeType:
        return groupCommonTimeCount;
    case RDFieldDefinitionInterface::DateTimeType:
        // The date conditions come first and the time conditions follow, 8 + 4 = 12. Position 7 is
        // thus string 20507, and position 9 is 20508 + (9 - 8) = 20509.
        return groupCommonDateCount + groupCommonTimeCount;
    default:
        return 0;
    }
}

CString RVGroupCommonPageModel::conditionText(int32_t valueType, int32_t position)
{
    CString text;
    if (position < 0 || position >= conditionCount(valueType))
        return text;
    UINT id = 0;
    if (valueType == RDFieldDefinitionInterface::BooleanType)
        id = groupCommonFirstBooleanCondition + static_cast<UINT>(position);
    else if (valueType == RDFieldDefinitionInterface::TimeType)
        id = groupCommonFirstTimeCondition + static_cast<UINT>(position);
    else if (position < groupCommonDateCount)
        id = groupCommonFirstDateCondition + static_cast<UINT>(position);
    else
        id = groupCommonFirstTimeCondition + static_cast<UINT>(position - groupCommonDateCount);
    text.LoadString(id);
    return text;
}

int32_t RVGroupCommonPageModel::preselectedCondition(int32_t valueType)
{
    return valueType == RDFieldDefinitionInterface::DateType || valueType == RDFieldDefinitionInterface::DateTimeType
        ? 1
        : 0;
}

int32_t RVGroupCommonPageModel::getValueType() const
{
    // -1 stands for no field; it matches no type with conditions, so conditionCount gives 0.
    return m_field ? m_field->getValueType() : -1;
}

bool RVGroupCommonPageModel::isBoolean() const
{
    return getValueType() == RDFieldDefinitionInterface::BooleanType;
}

void RVGroupCommonPageModel::initialise(const RDGroupOptions& record, VFieldListItem* item)
{
    // A record the form cannot show (original order in a cross-tab) opens
    // on ascending, which is what it is then given.
    const int32_t position = positionOf(record.getSortDirection());
    m_sortPosition = position < 0 ? AscendingPosition : position;
    // The sort position is set before this call, because choosing the field reports the direction
    // to the listener.
    chooseField(item);
    // Replaces the condition that chooseField preselected; a record's condition outside the type's
    // range leaves the preselected one.
    if (fieldHasConditions() && record.getCondition() >= 0 && record.getCondition() < conditionCount(getValueType()))
        m_conditionPosition = record.getCondition();
    // Needed after the record's condition is loaded: a boolean field stored as ascending with
    // condition 3 opens on condition 0.
    runBooleanRule();
    m_modified = false;
}

void RVGroupCommonPageModel::chooseField(VFieldListItem* item)
{
    // A null item, as from an entry that is no field, keeps the previous field and its condition.
    if (!item)
        return;
    m_field = item;
    m_conditionPosition = fieldHasConditions() ? preselectedCondition(getValueType()) : 0;
    // Comes after the preselection, which it may overrule: a date field starts at condition 1 but
    // drops to 0 under specified order.
    runDirectionRules();
}

void RVGroupCommonPageModel::chooseSortOrder(int32_t position)
{
    if (position < 0 || position >= m_sortOrderCount)
        return;
    m_sortPosition = position;
    m_modified = true;
    // Both rules read the new position, so it is stored first. A boolean field on original order
    // with condition 3 goes to condition 0 when ascending is chosen.
    runDirectionRules();
    runBooleanRule();
}

void RVGroupCommonPageModel::chooseCondition(int32_t position)
{
    if (position < 0 || position >= conditionCount(getValueType()))
        return;
    m_conditionPosition = position;
    m_modified = true;
    // The sheet hears of the original order that such a boolean change
    // brings, so that pages of a specified order go with it.
    if (isBoolean() && position >= 1 && OriginalPosition < m_sortOrderCount
        && m_sortPosition != OriginalPosition) {
        m_sortPosition = OriginalPosition;
        runDirectionRules();
    }
}

void RVGroupCommonPageModel::loadValueChoice(const RDGroupOptions& record)
{
    // Any nonzero word reads as position 1, and applyTo writes it back as 1.
    m_valuePosition = record.getFourthOptionWord() != 0 ? 1 : 0;
}

void RVGroupCommonPageModel::runDirectionRules()
{
    const int32_t type = getValueType();
    const bool period = type == RDFieldDefinitionInterface::DateType || type == RDFieldDefinitionInterface::TimeType
        || type == RDFieldDefinitionInterface::DateTimeType;
    // A specified order on a date, time or date-time field goes with the first condition only.
    if (getSortDirection() == RDGroupOptions::SpecifiedOrder && period)
        m_conditionPosition = 0;
    if (m_listener)
        m_listener(getSortDirection());
}

// For a boolean field, conditions from position 1 up are kept only under original order. The rule
// changes the condition but not the direction, so the listener need not be called.
void RVGroupCommonPageModel::runBooleanRule()
{
    if (isBoolean() && getSortDirection() != RDGroupOptions::OriginalOrder && m_conditionPosition >= 1)
        m_conditionPosition = 0;
}

bool RVGroupCommonPageModel::applyTo(RDGroupOptions& record, bool crossTab) const
{
    // Both tests come before the first write, so a false result leaves the record as it was.
    if (!m_field)
        return false;
    RDFieldDefinition* field = m_field->getFieldDefinition(true);
    if (!field)
        return false;
    record.setConditionField(field);
    record.setSortDirection(getSortDirection());
    record.setCondition(fieldHasConditions() ? m_conditionPosition : 0);
    // Written for a cross-tab only; for other groups the record's word keeps its value.
    if (crossTab)
        record.setFourthOptionWord(m_valuePosition == 1 ? 1 : 0);
    return true;
}
