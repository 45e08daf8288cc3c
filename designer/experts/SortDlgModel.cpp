/*
 * Keeps the whole sort list in one vector, group entries in front and record sort fields behind,
 * with m_groupCount as the border. fill sets that border, so it has to run before any edit; later
 * insertions, removals and moves work behind it and leave it as it is. The caller's list is read
 * in fill and changed in writeSortFields, so dropping the model drops the edits.
 */
#include "designer/experts/SortDlgModel.h"

#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <new>

namespace {

constexpr UINT sortAscendingText = 16943;
constexpr UINT sortDescendingText = 16944;

// A group by period, a month for instance, leaves the records inside it unordered, so the same
// field is still useful as a record sort.
bool sortIsPeriodType(int32_t valueType)
{
    return valueType == RDFieldDefinitionInterface::DateType || valueType == RDFieldDefinitionInterface::TimeType
        || valueType == RDFieldDefinitionInterface::DateTimeType;
}

} // namespace

void SortDlgModel::fill(const RDReportDefinition& definition, const RDSortFieldList& fields)
{
    m_items.clear();
    for (int32_t i = 0; i < definition.getNGroups(); ++i) {
        RDGroupAreaPair* pair = definition.getGroupAreaPair(i);
        const RDGroupOptions& options = pair->getGroupOptions();
        if (!options.getConditionField())
            continue;
        const RDSortField sort(options.getConditionField(), options.getSortDirection());
        auto item =
            std::unique_ptr<SortFieldItem>(new (std::nothrow) GroupSectionFieldItem(pair->getName(), sort, pair));
        if (item)
            m_items.push_back(std::move(item));
    }
    // Set between the two loops so that record items are not counted. It can be less than
    // getNGroups(): three groups, one without a condition field, give 2.
    m_groupCount = getCount();
    for (int32_t i = 0; i < fields.getSize(); ++i) {
        const RDSortField* field = fields.field(i);
        if (field && field->getField())
            (void)insertRecordItem(field->getField(), field->getDirection(), -1);
    }
}

CString SortDlgModel::getText(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return CString();
    const SortFieldItem& item = getItem(index);
    if (!isRecordSortAt(index))
        return item.getText();
    CSString text;
    (void)text.formatResource(item.getDirection() > 0 ? sortDescendingText : sortAscendingText,
        {item.getSortField().getField()->getFormulaName()});
    return text;
}

bool SortDlgModel::isRecordSortAt(int32_t index) const
{
    return index >= m_groupCount && index < getCount();
}

bool SortDlgModel::isRecordSortField(const RDFieldDefinitionInterface* field) const
{
    for (int32_t i = m_groupCount; i < getCount(); ++i)
        if (getItem(i).getSortField().getField() == field)
            return true;
    return false;
}

bool SortDlgModel::isFieldUsed(const RDFieldDefinitionInterface* field) const
{
    // Null counts as used, so addField turns it down with this one test and the loop below may
    // dereference the field.
    if (!field || isRecordSortField(field))
        return true;
    for (int32_t i = 0; i < m_groupCount; ++i)
        if (getItem(i).getSortField().getField() == field && !sortIsPeriodType(field->getValueType()))
            return true;
    return false;
}

// The position is taken as given, even among the groups, so callers raise it to m_groupCount
// first.
bool SortDlgModel::insertRecordItem(RDFieldDefinitionInterface* field, int32_t direction, int32_t position)
{
    const RDSortField sort(field, direction);
    auto item = std::unique_ptr<SortFieldItem>(new (std::nothrow) RecordSortItem(field->getFormulaName(), sort));
    if (!item)
        return false;
    const bool atEnd = position < 0 || position >= getCount();
    m_items.insert(atEnd ? m_items.end() : m_items.begin() + position, std::move(item));
    return true;
}

int32_t SortDlgModel::addField(RDFieldDefinitionInterface* field, int32_t position)
{
    if (isFieldUsed(field))
        return -1;
    if (position >= 0 && position < m_groupCount)
        position = m_groupCount;
    if (!insertRecordItem(field, RDSortField::Ascending, position))
        return -1;
    // The count has grown by one here. With 5 entries before, position 5 or -1 gives 5, and
    // position 3 gives 3.
    return position < 0 || position >= getCount() - 1 ? getCount() - 1 : position;
}

int32_t SortDlgModel::removeSortField(int32_t index)
{
    if (!isRecordSortAt(index))
        return -1;
    m_items.erase(m_items.begin() + index);
    return index - 1 < getCount() ? index - 1 : getCount() - 1;
}

int32_t SortDlgModel::moveSortField(int32_t index, int32_t position)
{
    if (!isRecordSortAt(index))
        return -1;
    if (position < 0 || position > getCount())
        position = getCount();
    if (position < m_groupCount)
        position = m_groupCount;
    // A position is the gap before an entry, so these two are the entry's own edges and nothing
    // would move.
    if (position == index || position == index + 1)
        return index;
    const SortFieldItem& moved = getItem(index);
    if (!insertRecordItem(moved.getSortField().getField(), moved.getDirection(), position))
        return -1;
    // Inserting before erasing leaves the list unchanged when the insertion fails. Moving 4 to 2
    // pushes the old entry to 5 and returns 2; moving 2 to 5 erases 2, and the new entry slides
    // from 5 to 4.
    const int32_t old = position < index ? index + 1 : index;
    m_items.erase(m_items.begin() + old);
    return position < index ? position : position - 1;
}

int32_t SortDlgModel::moveUp(int32_t index)
{
    return canMoveUp(index) ? moveSortField(index, index - 1) : -1;
}

int32_t SortDlgModel::moveDown(int32_t index)
{
    // Two further, since index + 1 is the entry's own lower edge and would leave it in place.
    return canMoveDown(index) ? moveSortField(index, index + 2) : -1;
}

void SortDlgModel::setDirection(int32_t index, int32_t direction)
{
    if (isRecordSortAt(index))
        m_items[static_cast<size_t>(index)]->setDirection(direction > 0 ? RDSortField::Descending
                                                                         : RDSortField::Ascending);
}

int32_t SortDlgModel::dropPosition(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return -1;
    if (index < m_groupCount)
        return m_groupCount < getCount() ? m_groupCount : -1;
    return index;
}

// The list is emptied first, so after false it holds just the fields copied until then.
bool SortDlgModel::writeSortFields(RDSortFieldList& fields) const
{
    fields.deleteAll();
    for (int32_t i = m_groupCount; i < getCount(); ++i) {
        auto* copy = new (std::nothrow) RDSortField(getItem(i).getSortField());
        if (!copy || !fields.add(copy)) {
            delete copy;
            return false;
        }
    }
    return true;
}
