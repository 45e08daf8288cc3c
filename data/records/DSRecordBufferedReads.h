#pragma once
// The read of a buffered value, for the records' own sources only: the
// base record's reads and the recurring record's, which take it in line
// (every value a report reads comes here, most of them once a record).
#include "data/items/DSFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "data/records/DSRecord.h"
#include "data/records/RecordSlots.h"
#include "data/records/RecordStatus.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>

namespace DSRecordReads {

inline bool isMemoOrBlobType(int32_t type)
{
    return type == DSValueType::TransientMemo || type == DSValueType::PersistentMemo || type == DSValueType::Blob;
}

// HoldsTextInSlot for a field of `type` that is a group name or not.
inline bool holdsTextOfType(int32_t type, bool groupName)
{
    return type == DSValueType::String || groupName;
}

// Formulas live in the formula buffer, every other field in the row.
inline bool livesInFormulaBuffer(const RDFieldDefinition* field)
{
    return field->isFormulaField();
}

// The value index of `item` among the record's values: a summary read with
// the records takes its secondary index.
inline uint16_t recordValueIndex(bool summaryField, const DSFieldOffsetItem& item)
{
    if (summaryField) {
        if (const auto* summary = dynamic_cast<const DSSummaryFieldOffsetItem*>(&item))
            return summary->getSecondaryIndex();
    }
    return item.getValueIndex();
}

} // namespace DSRecordReads

inline DSRecord::FieldKinds DSRecord::kindsOf(const RDFieldDefinition* field)
{
    return {field->isSummaryField(), field->isFormulaField(), field->isGroupNameField()};
}

[[gnu::always_inline]] inline uint32_t DSRecord::locateValue(const DSFieldOffsetItem& item,
    const RDFieldDefinition* known, int32_t knownType, FieldKinds knownKinds, uint8_t*& pointer, uint32_t& size,
    bool& isNull)
{
    pointer = nullptr;
    size = 0;
    isNull = true;
    RDFieldDefinition* field = item.getFieldDefinition();
    if (!field)
        return Status::Ok;
    const bool isKnown = field == known;
    const bool formula = isKnown ? knownKinds.formula : DSRecordReads::livesInFormulaBuffer(field);
    uint8_t* buffer = formula ? m_formulaBuffer : m_rowBuffer;
    const uint32_t bufferSize = formula ? m_formulaSize : m_rowSize;
    const uint32_t offset = item.getRecordOffset();
    const bool knownText = DSRecordReads::holdsTextOfType(knownType, knownKinds.groupName);
    const uint32_t width = isKnown ? SlotWidthOfType(knownType, knownText, field->getValueLength(), m_capStrings)
                                   : slotWidth(field);
    if (!buffer || width == 0 || offset >= bufferSize)
        return Status::Ok;
    const uint32_t readable = std::min(width, bufferSize - offset);
    // A text may be cut at the buffer's end; any other value must be whole.
    if ((readable < width || readable < 2)
        && readable < ((isKnown ? knownText : HoldsTextInSlot(field)) ? 2u : width))
        return Status::Ok;
    const uint16_t bit = item.getFieldNumber();
    if (!TestPresenceBit(buffer, bufferSize, bit)) {
        if (!convertsNullToDefault(field))
            return Status::Ok;
        uint32_t defaultSize = 0;
        const void* defaultBytes = DefaultValueBytes(field->getValueType(), defaultSize);
        if (!defaultBytes || defaultSize > readable)
            return Status::Ok;
        std::memcpy(buffer + offset, defaultBytes, defaultSize);
        (void)SetPresenceBit(buffer, bufferSize, bit, true);
    }
    pointer = buffer + offset;
    size = readable;
    isNull = false;
    return Status::Ok;
}

template <bool RecurringRead>
[[gnu::always_inline]] inline uint32_t DSRecord::bufferedValueOf(RDFieldDefinition* field,
    const DSFieldOffsetItem& item, DSFieldDataValue*& value, bool copy, int32_t type, FieldKinds kinds)
{
    value = nullptr;
    if (DSRecordReads::isMemoOrBlobType(type))
        return memoFieldValue(field, item, value, copy);
    if (m_valueStates.empty() || m_valuesToCheck) {
        if (const uint32_t status = sizeValuesForLayout())
            return ReportError(DSRecordStatus::FieldValueFailed, status);
    }
    const uint16_t index = RecurringRead ? item.getValueIndex() : DSRecordReads::recordValueIndex(kinds.summary, item);
    if (index >= m_valueCount)
        return Status::Ok;
    if (m_valueStates[index] == AskedNull)
        return Status::Ok;
    if (m_valueStates[index] == AskedPresent) {
        DSFieldDataValue* kept = index < m_longValues.size() && m_longValues[index] ? m_longValues[index] : m_values[index];
        if (kept)
            return answerValue(kept, copy, value);
    }

    // The states are looked up again after each call that may reach the
    // data source.
    uint8_t* place = nullptr;
    uint32_t size = 0;
    bool isNull = true;
    const bool text = DSRecordReads::holdsTextOfType(type, kinds.groupName);
    if constexpr (RecurringRead) {
        if (const uint32_t status = locateValue(item, field, type, kinds, place, size, isNull))
            return status;
    } else {
        if (const uint32_t status = getValueLocation(item, place, size, isNull))
            return status;
    }
    if (index >= m_valueStates.size())
        return Status::Ok;
    if (isNull) {
        m_valueStates[index] = AskedNull;
        return Status::Ok;
    }
    DSFieldDataValue* kept = nullptr;
    if (text) {
        // The marker's bytes are looked at before the slot's width is worked
        // out: most texts do not begin with them.
        if (SlotHoldsMarker(place, size) && IsBlockMarker(slotWidth(field), place)) {
            if (const uint32_t status = longBufferValue(field, item, index, kept))
                return status;
            if (index >= m_valueStates.size())
                return Status::Ok;
            if (!kept) {
                m_valueStates[index] = AskedNull;
                return Status::Ok;
            }
        } else if (!TerminateTextWithin(place, size)) {
            m_valueStates[index] = AskedNull;
            return Status::Ok;
        }
    }
    if (!kept) {
        DSFieldDataValue*& slot = m_values[index];
        if (!slot && !m_spareValues.empty()) {
            slot = m_spareValues.back();
            m_spareValues.pop_back();
        }
        const bool stringForm = text && type != DSValueType::String;
        if (slot) {
            slot->setFieldDefinition(field);
            slot->setValuePointer(place);
            slot->setStringForm(stringForm ? 1 : 0);
        } else if (const uint32_t status = keepValueOver(slot, field, place, stringForm)) {
            return status;
        }
        kept = slot;
    }
    m_valueStates[index] = AskedPresent;
    if (!copy) {
        value = kept;
        return Status::Ok;
    }
    return answerValue(kept, copy, value);
}
