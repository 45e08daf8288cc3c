// The steps of the check for changes that belong to the report state
// itself: the linking test, the group sort copies and the record sort
// info.
#include "data/state/DSReportState.h"
#include "data/state/DSReportStateSupport.h"
#include "data/state/ReportStateStatus.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"

#include <algorithm>
#include <new>

namespace {

// collectSortKeys gives this value type and the width below to a key that holds a group's slot,
// where there is no field to ask for them.
constexpr uint32_t SlotValueType = 5;
constexpr uint16_t SlotWidth = 4;

// Works on a copy, so the names kept in the state stay exactly as they were stored.
CString trimmed(const CString& text)
{
    CString copy(text);
    copy.TrimLeft();
    copy.TrimRight();
    return copy;
}

} // namespace

// Gathers the distinct table names of the database fields in use and compares them with the stored
// ones as a set. Order does not matter: stored A, B against B, A is no change, while A, B against
// A, C raises the linking flag.
uint32_t DSReportState::compareTableNames()
{
    std::vector<CString> names;
    const RDFieldManagerInterface* manager = fieldManager();
    try {
        for (int32_t i = 0; manager && i < manager->getNFields(RDFieldDefinitionInterface::DatabaseKind); ++i) {
            const auto* field = dynamic_cast<const RDDatabaseFieldDefinition*>(
                manager->getField(RDFieldDefinitionInterface::DatabaseKind, i));
            if (!field || field->getUseCount() == 0)
                continue;
            if (std::find(names.begin(), names.end(), field->getTableName()) == names.end())
                names.push_back(field->getTableName());
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // With unequal counts the search below is skipped; with equal counts one stored name that has
    // no partner is enough.
    bool changed = names.size() != m_tableNames.size();
    for (size_t i = 0; !changed && i < m_tableNames.size(); ++i) {
        const CString stored = trimmed(m_tableNames[i]);
        changed = std::none_of(names.begin(), names.end(), [&stored](const CString& name) {
            return trimmed(name) == stored;
        });
    }
    if (changed) {
        m_changeFlags.linkingChanged = 1;
        // The stored names are replaced on a change alone, so a difference in outer blanks leaves
        // the older spelling in place.
        m_tableNames.swap(names);
    }
    return Status::Ok;
}

// Replaces the state's own copies of the group sort fields, against which checkGroupSorting
// compares at the next check. The list owns the copies; when memory runs out it keeps those added
// so far.
uint32_t DSReportState::copyGroupSortFields()
{
    m_groupSortFields.deleteAll();
    for (int32_t i = 0; m_definition && i < m_definition->getNGroupSortFields(); ++i) {
        const RDSortField* field = m_definition->getGroupSortField(i);
        if (!field)
            continue;
        auto* copy = new (std::nothrow) RDSortField(*field);
        if (!copy || !m_groupSortFields.add(copy)) {
            // A copy the list did not accept still belongs to this method; deleting null does
            // nothing.
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Adds the group keys first, in group order, then the record sort fields, so that records sort by
// group before anything else.
void DSReportState::collectSortKeys(SRRecordSortInfo& info) const
{
    // Without a field the key carries the direction and nothing more.
    const auto keyOf = [this](const RDFieldDefinitionInterface* field, int32_t direction) {
        auto key = std::make_unique<SRSortFieldInfo>();
        key->direction = direction == RDGroupOptions::Descending ? SRSortFieldInfo::Descending : SRSortFieldInfo::Ascending;
        if (!field)
            return key;
        key->kind = field->isFormulaField() ? SRSortFieldInfo::PlacedByItem : 0;
        key->valueType = static_cast<uint32_t>(field->getValueType());
        // The key's length has 16 bits, so a longer value is capped: 70000 becomes 65535.
        key->length = static_cast<uint16_t>(std::min<uint32_t>(field->getValueLength(), 0xFFFF));
        if (field->getValueType() == RDFieldDefinitionInterface::DateTimeType)
            key->first = SRSortFieldInfo::DateTimeFlag;
        // Offset and value index come from the item already placed for the field, so the record
        // layout has to be filled before the keys are collected.
        if (const DSFieldOffsetItem* item = findPlacedItem(field)) {
            key->offset = item->getRecordOffset();
            key->value = item->getValueIndex();
        }
        return key;
    };
    {
        for (int32_t i = 0; m_definition && i < m_definition->getNGroups(); ++i) {
            const RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
            if (!pair)
                continue;
            const RDGroupOptions& options = pair->getGroupOptions();
            const int32_t direction = options.getSortDirection();
            // Original order sorts by the group's slot in the record and not by the condition
            // field's value.
            if (direction == RDGroupOptions::OriginalOrder) {
                auto key = std::make_unique<SRSortFieldInfo>();
                key->kind = SRSortFieldInfo::PlacedByItem;
                key->valueType = SlotValueType;
                key->length = SlotWidth;
                uint16_t slot = 0;
                getGroupSlotOffset(pair, key->offset, slot);
                key->value = slot;
                info.fields.push_back(std::move(key));
            } else if (direction == RDGroupOptions::SpecifiedOrder) {
                // The order formula yields the place of a specified group, so it sorts ascending;
                // when the others stay separate, the condition field orders them among themselves.
                info.fields.push_back(keyOf(options.getOrderFormulaField(), RDGroupOptions::Ascending));
                if (options.isSpecifiedOthersSeparate())
                    info.fields.push_back(keyOf(options.getConditionField(), RDGroupOptions::Ascending));
            } else {
                info.fields.push_back(keyOf(options.getConditionField(), direction));
            }
        }
        for (int32_t i = 0; m_definition && i < m_definition->getNRecordSortFields(); ++i) {
            const RDSortField* sortField = m_definition->getRecordSortField(i);
            const RDFieldDefinitionInterface* field = sortField ? sortField->getField() : nullptr;
            if (field && field->getEvaluationTime() == WhileReading)
                info.fields.push_back(keyOf(field, sortField->getDirection()));
        }
    }
}

// Builds the new info aside and moves it over at the end, so running out of memory while
// collecting leaves the old keys in use. The value first is not carried over and returns to that
// of a new info; second is kept.
uint32_t DSReportState::buildSortInfo()
{
    SRRecordSortInfo info;
    info.compare = m_sortInfo.compare;
    info.compareContext = m_sortInfo.compareContext;
    info.second = m_sortInfo.second;
    if (m_definition)
        info.compare = m_definition->getStringCompareRoutine(info.compareContext);
    try {
        collectSortKeys(info);
    } catch (const std::bad_alloc&) {
        return ReportError(ReportStateStatus::SortInfoFailed, ReportError(Status::MemoryFull));
    }
    // Formula keys and the slot keys of original-order groups both have this kind, so either sort
    // raises the mark.
    m_formulaSortKey = std::any_of(info.fields.begin(), info.fields.end(),
                           [](const auto& key) { return key->kind == SRSortFieldInfo::PlacedByItem; })
        ? 1
        : 0;
    m_sortInfo.first = info.first;
    m_sortInfo.second = info.second;
    m_sortInfo.compare = info.compare;
    m_sortInfo.compareContext = info.compareContext;
    m_sortInfo.fields = std::move(info.fields);
    return Status::Ok;
}
