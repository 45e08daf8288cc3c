/*
 * Answers the field values of one row and keeps beside it a print buffer for the values computed
 * while printing. getFieldValue sends evaluation time 0 to the constant record, time 1 to the row
 * and formula buffers once they are filled, and time 2 and summaries to printTimeValue, except a
 * summary asked for its secondary value. printTimeValue has a value computed on first use, and
 * storePrintValue puts it into its slot, or puts a marker there and the text into one of two
 * lists. One state per index tells whether the slot's bytes count, so values are dropped by
 * setting states back to NotAsked. A reset parks the print buffer for the next use and either
 * returns the row and formula buffers to their source or keeps them for takeKeptBuffer.
 */
#include "data/records/DSRecurringRecord.h"

#include "data/items/DSFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "data/records/DSConstantRecord.h"
#include "data/records/DSPrintValueSnapshot.h"
#include "data/records/DSRecordBufferedReads.h"
#include "data/records/DSRecordDataSource.h"
#include "data/records/DSRecordLayout.h"
#include "data/records/DSTextDataValue.h"
#include "data/records/GroupNameText.h"
#include "data/records/RecordSlots.h"
#include "data/records/RecordStatus.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(DSRecurringRecord, DSRecord)

namespace {

// The group level a summary totals: 0 the report (and a summary of no
// group), then the groups from the outermost.
int32_t summaryGroupLevel(const RDFieldDefinition* summary)
{
    // A negative group number, such as -1, becomes level 0, so the cast to uint16_t in
    // computePrintValue and the level comparisons never meet a negative level.
    return std::max(summary->getGroupNumberOfSummary(), 0);
}

// Memo and BLOB values come with the memos, not with the row.
bool isMemoOrBlobField(const RDFieldDefinition* field)
{
    return DSRecordReads::isMemoOrBlobType(field->getValueType());
}

uint32_t printMemoryFull()
{
    return ReportError(DSRecordStatus::FieldValueFailed, Status::MemoryFull);
}

} // namespace

DSRecurringRecord::DSRecurringRecord(DSRecordDataSource* dataSource) : DSRecord(dataSource, true) {}

DSRecurringRecord::~DSRecurringRecord()
{
    // freePrintValues parks the print buffer as the spare, so the spare is freed after it; in the
    // other order the buffer just parked would stay allocated.
    freePrintValues();
    FreeRecordBuffer(m_sparePrintBuffer);
    giveBuffersBack();
}

void DSRecurringRecord::giveBuffersBack()
{
    // A record reset again right after its reset holds none.
    if (!getRowBuffer() && !getFormulaBuffer() && !m_keptRow.bytes && !m_keptFormulas.bytes)
        return;
    if (DSRecordDataSource* source = getDataSource()) {
        if (uint8_t* row = getRowBuffer())
            source->releaseRowBuffer(row);
        if (uint8_t* formulas = getFormulaBuffer())
            source->releaseFormulaBuffer(formulas);
    }
    // The pointers are dropped once the source has the buffers back, so that a later call does not
    // return the same buffers twice.
    setBuffers(nullptr, 0, nullptr, 0);
    giveKeptBuffersBack();
}

// Moves the buffers, with their source and size, into the kept pair. An earlier kept pair goes
// back first, since overwriting it would lose buffers still owed to their source. The buffers are
// dropped without forgetting the values read from them, so this is right only once DSRecord::reset
// has forgotten those, as in reset.
void DSRecurringRecord::keepBuffers()
{
    giveKeptBuffersBack();
    m_keptRow = {getDataSource(), getRowBuffer(), getRowSize()};
    m_keptFormulas = {getDataSource(), getFormulaBuffer(), getFormulaSize()};
    dropBuffersAfterReset();
}

void DSRecurringRecord::giveKeptBuffersBack()
{
    // The source stored with the buffer takes it back, not the record's present one: setDataSource
    // may have bound another since.
    if (m_keptRow.bytes && m_keptRow.source)
        m_keptRow.source->releaseRowBuffer(m_keptRow.bytes);
    if (m_keptFormulas.bytes && m_keptFormulas.source)
        m_keptFormulas.source->releaseFormulaBuffer(m_keptFormulas.bytes);
    m_keptRow = {};
    m_keptFormulas = {};
}

void DSRecurringRecord::resetKeepingBuffers()
{
    // The flag is up for this one reset only, which reads it to choose between keepBuffers and
    // giveBuffersBack; a plain reset later gives the buffers back again.
    m_keepingBuffers = true;
    reset();
    m_keepingBuffers = false;
}

// Hands over a kept buffer whose source and size both match, and empties its entry, so the caller
// holds it from then on. Either entry serves either use: a kept row buffer of 256 bytes may be
// taken for formulas of 256 bytes. The bytes are not zeroed here.
uint8_t* DSRecurringRecord::takeKeptBuffer(const DSRecordDataSource* source, uint32_t size)
{
    for (KeptBuffer* kept : {&m_keptRow, &m_keptFormulas}) {
        if (kept->bytes && kept->source == source && kept->size == size)
            return std::exchange(*kept, KeptBuffer{}).bytes;
    }
    return nullptr;
}

uint32_t DSRecurringRecord::getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy,
    bool secondary, DSFieldOffsetItem* item)
{
    value = nullptr;
    if (!field)
        return Status::Ok;
    FieldKinds kinds;
    if (item) {
        kinds = kindsOf(field);
    } else {
        // No entry means that nothing is kept for the field under the current placement stamp, so
        // the source has to be asked. An entry without an item means that the source has none, and
        // the field has no value.
        const FoundItem* found = keptItem(field);
        if (!found)
            return fieldValueOfFoundItem(field, value, copy, secondary);
        item = found->item;
        if (!item)
            return Status::Ok;
        kinds = found->kinds;
    }
    if (kinds.summary) {
        // Suppression silences summaries here and fields of evaluation time 1 below; other fields
        // of time 0 or 2 still answer. The status is Ok and the value stays null.
        if (m_valuesSuppressed)
            return Status::Ok;
        if (secondary && item->getSecondaryFlag()) {
            // Read with the records, the summary lies in the row.
            if (const uint32_t status = ensureRowLoaded())
                return status;
            return DSRecord::getFieldValue(field, value, copy, secondary, item);
        }
        // Read this way the summary uses getValueIndex and its print offset, while the row read
        // above uses its secondary index and record offset.
        return printTimeValue(field, *item, value, copy);
    }
    switch (item->getEvaluationTime()) {
    case 0: {
        DSConstantRecord* constant = getDataSource() ? getDataSource()->getConstantRecord() : nullptr;
        return constant ? constant->getFieldValue(field, value, copy, secondary, item) : Status::Ok;
    }
    case 1: {
        // The item is known: the base's read is taken from its preparation
        // on, without a second call. With the row and the formulas filled,
        // only a memo or BLOB field needs more.
        if (m_valuesSuppressed)
            return Status::Ok;
        const int32_t type = field->getValueType();
        if (!getRowLoaded() || !getFormulasLoaded() || (!getMemosLoaded() && DSRecordReads::isMemoOrBlobType(type))) {
            if (const uint32_t status = prepareForField(field))
                return status;
        }
        return bufferedValueOf<true>(field, *item, value, copy, type, kinds);
    }
    case 2:
        return printTimeValue(field, *item, value, copy);
    default:
        return Status::Ok;
    }
}

uint32_t DSRecurringRecord::fieldValueOfFoundItem(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy,
    bool secondary)
{
    DSFieldOffsetItem* item = nullptr;
    if (const uint32_t status = findItemOfSource(field, item))
        return status;
    if (!item)
        return Status::Ok;
    // Passing the item on keeps the second call from coming back here, even when the source's
    // stamp is 0 and nothing found may be kept. The class name makes the call go to this class's
    // method and not to an override.
    return DSRecurringRecord::getFieldValue(field, value, copy, secondary, item);
}

// bufferedValueOf<true> works out the place in line and does not call this method, so a step added
// here would be missed by fields of evaluation time 1 and seen only by reads through
// bufferedValueOf<false>.
uint32_t DSRecurringRecord::getValueLocation(const DSFieldOffsetItem& item, uint8_t*& pointer, uint32_t& size,
    bool& isNull)
{
    return DSRecord::getValueLocation(item, pointer, size, isNull);
}

// With 0 the print states are forgotten too, so print-time values are computed again for the next
// row, although their slots still hold the old bytes. Any other flag value leaves the print values
// standing.
void DSRecurringRecord::clear(uint16_t keepFlags)
{
    DSRecord::clear(keepFlags);
    if (!keepFlags)
        std::fill(m_printStates.begin(), m_printStates.end(), NotAsked);
}

void DSRecurringRecord::reset()
{
    // The base goes first: it forgets the values read from the row and formula buffers, which
    // keepBuffers relies on when it drops those buffers below.
    DSRecord::reset();
    m_groupStartLevel = 0;
    m_groupEndLevel = 0;
    freePrintValues();
    // Long print texts are rare: the lists are empty for nearly every
    // record.
    if (!m_longPrintValues.isEmpty())
        m_longPrintValues.removeAll();
    if (!m_longFormulaPrintValues.isEmpty())
        m_longFormulaPrintValues.removeAll();
    if (m_keepingBuffers)
        keepBuffers();
    else
        giveBuffersBack();
    std::fill(std::begin(m_contextWords), std::end(m_contextWords), 0);
    // Level settings must not outlive the row: with m_resetOnFirstLevel still set, the next
    // copyPrintValues would set back the states from m_firstResetLevel on.
    m_valuesSuppressed = 0;
    m_resetOnSecondLevel = 0;
    m_resetOnFirstLevel = 0;
    m_firstResetLevel = 0;
    m_secondResetLevel = 0;
    m_secondResetArmed = 0;
}

// Fills only the parts the field needs. A formula has the row filled before the formulas, a
// database or SQL expression field the row alone, and a memo or BLOB field the memos before
// either. A field of none of these kinds asks nothing of the source.
uint32_t DSRecurringRecord::prepareForField(RDFieldDefinition* field)
{
    DSRecordDataSource* source = getDataSource();
    if (!field || !source)
        return Status::Ok;
    // A record read back whole needs nothing for any field.
    if (getRowLoaded() && getFormulasLoaded() && getMemosLoaded())
        return Status::Ok;
    if (!getMemosLoaded()) {
        if (isMemoOrBlobField(field)) {
            if (const uint32_t status = source->fillRecord(*this, false, false, true))
                return status;
            setMemosLoaded(1);
        }
    }
    // With the row and the formulas filled, only the memos could be missing.
    if (getRowLoaded() && getFormulasLoaded())
        return Status::Ok;
    const bool formula = field->isFormulaField();
    if (formula || field->isDatabaseField() || field->isSQLExpressionField()) {
        if (const uint32_t status = ensureRowLoaded())
            return status;
    }
    return formula ? ensureFormulasLoaded() : Status::Ok;
}

uint32_t DSRecurringRecord::ensureRowLoaded()
{
    DSRecordDataSource* source = getDataSource();
    if (getRowLoaded() || !source)
        return Status::Ok;
    if (const uint32_t status = source->fillRecord(*this, true, false, false))
        return status;
    // Set only after a fill that succeeded, so that a failed one is tried again at the next read;
    // the formula and memo flags follow the same rule.
    setRowLoaded(1);
    return Status::Ok;
}

uint32_t DSRecurringRecord::ensureFormulasLoaded()
{
    DSRecordDataSource* source = getDataSource();
    if (getFormulasLoaded() || !source)
        return Status::Ok;
    if (const uint32_t status = source->fillRecord(*this, false, true, false))
        return status;
    setFormulasLoaded(1);
    return Status::Ok;
}

uint32_t DSRecurringRecord::loadLongValue(DSMemoValue& memoValue)
{
    DSRecordDataSource* source = getDataSource();
    return source ? source->loadLongValue(*this, memoValue) : Status::Ok;
}

uint16_t DSRecurringRecord::getValueCount()
{
    const DSRecordLayout* records = layout();
    return records ? records->recurringCount : 0;
}

// Makes the print buffer and its arrays on first need and does nothing while a buffer is held. A
// layout with no print values and no bytes answers Ok without a buffer, so callers still have to
// check the index against m_printCount and the slot for null.
uint32_t DSRecurringRecord::allocatePrintValues()
{
    if (m_printBuffer)
        return Status::Ok;
    const DSRecordLayout* records = layout();
    const uint16_t count = records ? records->printCount : 0;
    const uint32_t bytes = records ? records->printByteSize : 0;
    if (count == 0 && bytes == 0)
        return Status::Ok;
    uint8_t* buffer = takePrintBuffer(bytes);
    // Arrays of the count stay from the record before, their values
    // released and their states not asked.
    const bool sized = m_printValues.size() == count && m_printStates.size() == count;
    if (!buffer || (!sized && (!SizeRecordArray(m_printValues, count) || !SizeRecordArray(m_printStates, count)))) {
        // Buffer and arrays are made together or not at all: with arrays of the wrong size, an
        // index below m_printCount could lie outside m_printStates.
        FreeRecordBuffer(buffer);
        m_printValues.clear();
        m_printStates.clear();
        return ReportError(Status::MemoryFull);
    }
    m_printBuffer = buffer;
    m_printBufferSize = bytes;
    m_printCount = count;
    return Status::Ok;
}

uint8_t* DSRecurringRecord::takePrintBuffer(uint32_t size)
{
    uint8_t* spare = std::exchange(m_sparePrintBuffer, nullptr);
    const uint32_t spareSize = std::exchange(m_sparePrintBufferSize, 0);
    // The written range describes the spare buffer, so it is taken out together with it; the
    // buffer answered starts with an empty range whether it is the spare or a new one.
    const WrittenBytes written = std::exchange(m_printWritten, WrittenBytes{});
    if (spare && spareSize == size) {
        // A record read after record sets a few values: only those bytes
        // are zeroed again.
        if (written.end != 0)
            std::memset(spare + written.first, 0, written.end - written.first);
        return spare;
    }
    FreeRecordBuffer(spare);
    return AllocateRecordBuffer(size);
}

// Keeps a single range that covers all writes. Writes of 8 bytes at 16 and at 40 give 16 to 48, so
// takePrintBuffer zeroes 32 bytes, the gap included. An end of 0 means nothing was written. Code
// that writes to the print buffer has to note it here, or its bytes would still be there for the
// next record.
void DSRecurringRecord::notePrintWrite(uint32_t first, uint32_t size)
{
    const uint32_t end = first + size;
    if (m_printWritten.end == 0) {
        m_printWritten = {first, end};
        return;
    }
    m_printWritten.first = std::min(m_printWritten.first, first);
    m_printWritten.end = std::max(m_printWritten.end, end);
}

void DSRecurringRecord::freePrintValues()
{
    // None made since the last time: nothing is held.
    if (!m_printBuffer)
        return;
    // A record whose print values were only set holds no value objects.
    if (std::exchange(m_printValuesHeld, false)) {
        for (DSFieldDataValue*& value : m_printValues)
            releaseSlot(value);
    }
    std::fill(m_printStates.begin(), m_printStates.end(), NotAsked);
    m_printCount = 0;
    FreeRecordBuffer(m_sparePrintBuffer);
    // m_printWritten is left alone, because it tells takePrintBuffer which bytes of this buffer to
    // zero. The arrays keep their size for the same reuse.
    m_sparePrintBuffer = m_printBuffer;
    m_sparePrintBufferSize = m_printBufferSize;
    m_printBuffer = nullptr;
    m_printBufferSize = 0;
}

uint32_t DSRecurringRecord::getPrintState(uint16_t index) const
{
    return index < m_printStates.size() ? m_printStates[index] : NotAsked;
}

void DSRecurringRecord::setPrintState(uint16_t index, uint32_t state)
{
    // The arrays stay while no print values are made: they keep their
    // states not asked until the next allocation.
    if (m_printBuffer && index < m_printStates.size())
        m_printStates[index] = state;
}

// Answers null unless the whole slot lies inside the buffer; unlike a text in the row, a print
// text is not cut at the buffer's end. With 100 bytes, an offset of 90 and a width of 16, only 10
// bytes remain and the slot is refused. The offset is tested before the subtraction, which could
// otherwise wrap.
uint8_t* DSRecurringRecord::printSlot(const RDFieldDefinition* field, const DSFieldOffsetItem& item,
    uint32_t& width)
{
    width = RecordSlotWidth(field, true);
    uint32_t offset = item.getRecordOffset();
    // A summary has two places: its record offset lies in the row, its print offset in this
    // buffer.
    if (field->isSummaryField()) {
        if (const auto* summary = dynamic_cast<const DSSummaryFieldOffsetItem*>(&item))
            offset = summary->getPrintOffset();
    }
    if (!m_printBuffer || width == 0 || offset >= m_printBufferSize || width > m_printBufferSize - offset)
        return nullptr;
    // Its callers write defaults, values and terminators there.
    notePrintWrite(offset, width);
    return m_printBuffer + offset;
}

// Answers a print-time value from its slot, having it computed first when its state is NotAsked.
// An index or slot outside the print values gives no value and Ok. The value lent points into the
// print buffer or is a held long text, so it lasts no longer than those.
uint32_t DSRecurringRecord::printTimeValue(RDFieldDefinition* field, DSFieldOffsetItem& item,
    DSFieldDataValue*& value, bool copy)
{
    value = nullptr;
    if (allocatePrintValues())
        return printMemoryFull();
    const uint16_t index = item.getValueIndex();
    uint32_t width = 0;
    uint8_t* slot = printSlot(field, item, width);
    if (index >= m_printCount || !slot)
        return Status::Ok;
    const bool text = HoldsTextInSlot(field);
    // A marker without its long value (dropped on a move to the next record)
    // has the value computed once more.
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
        if (m_printStates[index] == NotAsked) {
            if (const uint32_t status = computePrintValue(field, item, index))
                return status;
            // Computing reaches the data source: the print-time values are
            // looked up again.
            slot = printSlot(field, item, width);
            if (index >= m_printCount || !slot)
                return Status::Ok;
        }
        if (m_printStates[index] == AskedNull) {
            DSRecordDataSource* source = getDataSource();
            uint32_t defaultSize = 0;
            // A group name holds text whatever its value type is, so it takes the string default
            // and not that of its type.
            const void* defaultBytes = source && source->getConvertOtherNullsToDefault()
                ? DefaultValueBytes(text ? DSValueType::String : field->getValueType(), defaultSize)
                : nullptr;
            if (!defaultBytes || defaultSize > width)
                return Status::Ok;
            // The default goes into the slot, where the kept value finds it.
            removeLongPrintValue(field);
            // The whole slot is cleared because bytes of an earlier value could otherwise follow a
            // default shorter than the slot.
            std::memset(slot, 0, width);
            std::memcpy(slot, defaultBytes, defaultSize);
            // The value counts as present from here on, so later reads find the default in the
            // slot and skip this conversion.
            m_printStates[index] = AskedPresent;
        }
        if (text && SlotHoldsMarker(slot, width)) {
            if (DSFieldDataValue* held = findLongPrintValue(field))
                return answerValue(held, copy, value);
            // The first pass has the value computed again. The second marks it null, which ends
            // the loop and keeps a text that cannot be held from being computed at every read.
            m_printStates[index] = attempt == 0 ? NotAsked : AskedNull;
            continue;
        }
        if (text && !TerminateTextWithin(slot, width))
            return Status::Ok;
        // Raised before the object is made, since freePrintValues releases the objects in the
        // array only when this is set.
        m_printValuesHeld = true;
        if (const uint32_t status = keepValueOver(m_printValues[index], field, slot))
            return status;
        return answerValue(m_printValues[index], copy, value);
    }
    return Status::Ok;
}

// Moves the state at the index away from NotAsked whenever it succeeds, so that the value is not
// computed at each read. Summaries are filled by the data source, group names are built from their
// group's options, and formulas independent of the print state are evaluated. Any other field
// becomes null here and has a value only if setPrintValue stores one.
uint32_t DSRecurringRecord::computePrintValue(RDFieldDefinition* field, DSFieldOffsetItem& item, uint16_t index)
{
    DSRecordDataSource* source = getDataSource();
    if (field->isSummaryField() && source) {
        const auto level = static_cast<uint16_t>(summaryGroupLevel(field));
        // One call stores the summaries of the whole level, so the others of that level usually
        // find their state set when they are asked.
        if (const uint32_t status = source->fillPrintTimeValues(*this, level))
            return ReportError(DSRecordStatus::PrintTimeValuesFailed, status);
        // A summary the source stored nothing for becomes null, or every read of it would fill the
        // level again.
        if (getPrintState(index) == NotAsked)
            setPrintState(index, AskedNull);
        return Status::Ok;
    }
    if (field->isGroupNameField()) {
        const RDGroupOptions* options = groupOptionsOfName(field);
        CString text;
        if (options) {
            if (const uint32_t status = GroupNameText(*this, *options, nullptr, text))
                return status;
        }
        if (text.IsEmpty()) {
            setPrintState(index, AskedNull);
            return Status::Ok;
        }
        return storePrintValue(field, item, index, text.GetString());
    }
    if (field->isFormulaField() && source && source->isIndependentOfPrintState(field)) {
        const void* result = nullptr;
        if (const uint32_t status = source->evaluatePrintTimeFormula(field, *this, result))
            return status;
        // A null result comes as no bytes and is stored as null. The bytes are copied at once,
        // since they last only until the next evaluation.
        return storePrintValue(field, item, index, result);
    }
    setPrintState(index, AskedNull);
    return Status::Ok;
}

uint32_t DSRecurringRecord::setPrintValue(RDFieldDefinition* field, const void* bytes, DSFieldOffsetItem* item)
{
    // A field with a use count of 0 stores nothing and still answers Ok, as does one without an
    // item or with an index past the print values.
    if (!field || field->getUseCount() == 0)
        return Status::Ok;
    if (!item) {
        if (const uint32_t status = findItem(field, item))
            return status;
        if (!item)
            return Status::Ok;
    }
    if (const uint32_t status = allocatePrintValues())
        return status;
    const uint16_t index = item->getValueIndex();
    if (index >= m_printCount)
        return Status::Ok;
    return storePrintValue(field, *item, index, bytes);
}

// Keeps the slot, the long-value lists and the state in agreement. A null, a fixed-size value or a
// short text drops any long value held for the field, while a long text goes into a list and
// leaves a marker in the slot. When memory runs out the state becomes null, so no read meets a
// half-stored value.
uint32_t DSRecurringRecord::storePrintValue(RDFieldDefinition* field, const DSFieldOffsetItem& item, uint16_t index,
    const void* bytes)
{
    uint32_t width = 0;
    uint8_t* slot = printSlot(field, item, width);
    if (!slot || !bytes) {
        removeLongPrintValue(field);
        setPrintState(index, AskedNull);
        return Status::Ok;
    }
    if (!HoldsTextInSlot(field)) {
        removeLongPrintValue(field);
        // The slot of a value other than a text is as wide as its type's
        // fixed size (its length without one): it is copied whole.
        std::memcpy(slot, bytes, width);
        setPrintState(index, AskedPresent);
        return Status::Ok;
    }
    const uint32_t textBytes = BoundedTextSize(bytes, 0x7FFFFFFE);
    // Cleared for short and long texts alike, so that no tail of an earlier, longer text stays
    // behind the new one.
    std::memset(slot, 0, width);
    if (textBytes <= DSRecordSlots::MaxTextInSlot) {
        removeLongPrintValue(field);
        (void)CopyTextIntoSlot(slot, width, bytes, textBytes);
        setPrintState(index, AskedPresent);
        return Status::Ok;
    }
    if (width < DSRecordSlots::MarkerSize) {
        removeLongPrintValue(field);
        setPrintState(index, AskedNull);
        return Status::Ok;
    }
    // A cached value already held for the field takes the new text in place; a held value of
    // another class is removed and a new one made.
    if (auto* held = dynamic_cast<DSCachedDataValue*>(findLongPrintValue(field))) {
        if (held->setValue(bytes)) {
            removeLongPrintValue(field);
            setPrintState(index, AskedNull);
            return printMemoryFull();
        }
    } else {
        removeLongPrintValue(field);
        DSTextDataValue* made = nullptr;
        if (DSTextDataValue::make(field, bytes, made)) {
            setPrintState(index, AskedNull);
            return printMemoryFull();
        }
        if (!longListOf(field).add(made)) {
            delete made;
            setPrintState(index, AskedNull);
            return printMemoryFull();
        }
    }
    // Written only once the list holds the text: printTimeValue takes a marker without a long
    // value as lost and has the value computed again.
    WriteBlockMarker(slot);
    setPrintState(index, AskedPresent);
    return Status::Ok;
}

// The two lists differ in how long their texts last. Texts of formulas independent of the print
// state go into the second, which resetPrintValuesFromLevel leaves alone and copyPrintValues does
// not take over from the other record.
DSFieldDataValueList& DSRecurringRecord::longListOf(RDFieldDefinition* field)
{
    DSRecordDataSource* source = getDataSource();
    if (field->isFormulaField() && source && source->isIndependentOfPrintState(field))
        return m_longFormulaPrintValues;
    return m_longPrintValues;
}

DSFieldDataValue* DSRecurringRecord::findLongPrintValue(const RDFieldDefinition* field) const
{
    for (const DSFieldDataValueList* list : {&m_longPrintValues, &m_longFormulaPrintValues}) {
        for (int32_t index = 0; index < list->getSize(); ++index) {
            DSFieldDataValue* value = list->getAt(index);
            if (value && value->getFieldDefinition() == field)
                return value;
        }
    }
    return nullptr;
}

void DSRecurringRecord::removeLongPrintValue(const RDFieldDefinition* field)
{
    // Most print-time values are short: both lists are empty.
    if (m_longPrintValues.getSize() == 0 && m_longFormulaPrintValues.getSize() == 0)
        return;
    for (DSFieldDataValueList* list : {&m_longPrintValues, &m_longFormulaPrintValues}) {
        // Runs from the end so that a removal does not shift the entries still to be looked at.
        for (int32_t index = list->getSize() - 1; index >= 0; --index) {
            const DSFieldDataValue* value = list->getAt(index);
            if (value && value->getFieldDefinition() == field)
                list->removeAt(index);
        }
    }
}

// Sets back the states of the level and of the levels inside it, which relies on their values
// lying one level after another. With levels that begin at 4, 6 and 9 and hold 2, 3 and 1 values,
// level 1 sets back indexes 6 to 9. A level past the last one leaves the states alone, but the
// long texts are still gone through.
void DSRecurringRecord::resetPrintValuesFromLevel(uint16_t level)
{
    const DSRecordLayout* records = layout();
    if (records && level < records->getLevelCount()) {
        uint32_t first = 0;
        uint32_t count = 0;
        records->getLevel(level, first, count);
        uint32_t lastFirst = 0;
        uint32_t lastCount = 0;
        records->getLevel(records->getLevelCount() - 1, lastFirst, lastCount);
        const uint64_t end = std::min<uint64_t>(uint64_t{lastFirst} + lastCount, m_printStates.size());
        for (uint64_t index = first; index < end; ++index)
            m_printStates[static_cast<size_t>(index)] = NotAsked;
    }
    for (int32_t index = m_longPrintValues.getSize() - 1; index >= 0; --index) {
        const DSFieldDataValue* value = m_longPrintValues.getAt(index);
        const RDFieldDefinition* field = value ? value->getFieldDefinition() : nullptr;
        if (!field)
            continue;
        // Name numbers are compared one lower than summary levels: level 2 drops the names from
        // number 1 on and the summaries from level 2 on. The signed arithmetic makes the bound -1
        // for level 0 instead of wrapping.
        if ((field->isGroupNameField() && field->getGroupNumberOfName() >= int32_t{level} - 1)
            || (field->isSummaryField() && summaryGroupLevel(field) >= int32_t{level}))
            m_longPrintValues.removeAt(index);
    }
}

// Sets back only the indexes below earlyPrintCount, the ones copyPrintValues does not take over
// when it keeps long values. With a count of 3 these are 0, 1 and 2.
void DSRecurringRecord::resetEarlyPrintStates()
{
    const DSRecordLayout* records = layout();
    const size_t early = std::min<size_t>(records ? records->earlyPrintCount : 0, m_printStates.size());
    std::fill(m_printStates.begin(), m_printStates.begin() + static_cast<std::ptrdiff_t>(early), NotAsked);
}

// The level is stored even when nothing is reset now, because copyPrintValues applies it later if
// m_resetOnFirstLevel is set.
void DSRecurringRecord::setFirstResetLevel(uint16_t level)
{
    m_firstResetLevel = level;
    if (m_resetOnFirstLevel)
        resetPrintValuesFromLevel(level);
}

void DSRecurringRecord::setSecondResetLevel(uint16_t level)
{
    m_secondResetLevel = level;
    // The second level also needs m_secondResetArmed; without it the level is only stored.
    if (m_resetOnSecondLevel && m_secondResetArmed)
        resetPrintValuesFromLevel(level);
}

// Takes over the print values of another record. All the bytes are copied, but the states decide
// which of them count: indexes left at NotAsked are computed again for this record.
uint32_t DSRecurringRecord::copyPrintValues(DSRecurringRecord& from, bool keepLongValues)
{
    if (&from == this)
        return Status::Ok;
    if (const uint32_t status = allocatePrintValues())
        return status;
    std::fill(m_printStates.begin(), m_printStates.end(), NotAsked);
    if (m_printBuffer && from.m_printBuffer) {
        const uint32_t size = std::min(m_printBufferSize, from.m_printBufferSize);
        std::memcpy(m_printBuffer, from.m_printBuffer, size);
        notePrintWrite(0, size);
    }
    m_longPrintValues.removeAll();
    m_longFormulaPrintValues.removeAll();
    const DSRecordLayout* records = layout();
    // With an earlyPrintCount of 3, a printFormulaCount of 5 and 9 states, indexes 3 to 8 are
    // taken over when long values are kept, and 5 to 8 when they are not. Without the long values
    // a copied marker finds no text, and printTimeValue computes the value again.
    size_t first = records ? (keepLongValues ? records->earlyPrintCount : records->printFormulaCount) : 0;
    uint32_t status = Status::Ok;
    if (keepLongValues) {
        for (int32_t index = 0; index < from.m_longPrintValues.getSize() && !status; ++index) {
            if (!m_longPrintValues.add(from.m_longPrintValues.getAt(index)))
                status = ReportError(Status::MemoryFull);
        }
    }
    const size_t count = std::min(m_printStates.size(), from.m_printStates.size());
    for (size_t index = first; index < count; ++index)
        m_printStates[index] = from.m_printStates[index];
    // Has to follow the copy, which would otherwise overwrite the states set back here. The first
    // level goes before the second, which is used only when the first is off.
    if (m_resetOnFirstLevel)
        resetPrintValuesFromLevel(m_firstResetLevel);
    else if (m_resetOnSecondLevel && m_secondResetArmed)
        resetPrintValuesFromLevel(m_secondResetLevel);
    return status;
}

// Without print values the answer is Ok and the snapshot stays empty, so the caller has to test it
// before restoring. It is also empty after a failure, since it is handed over only when complete.
uint32_t DSRecurringRecord::makePrintSnapshot(std::unique_ptr<DSPrintValueSnapshot>& snapshot)
{
    snapshot.reset();
    if (!m_printBuffer)
        return Status::Ok;
    std::unique_ptr<DSPrintValueSnapshot> made(new (std::nothrow) DSPrintValueSnapshot);
    if (!made || !made->take(m_printBuffer, m_printBufferSize, m_printStates, m_longPrintValues,
                     m_longFormulaPrintValues))
        return ReportError(Status::MemoryFull);
    snapshot = std::move(made);
    return Status::Ok;
}

// Lays the snapshot over the present print values, up to the smaller of the two sizes. Long texts
// replace those held for the same field, and those of other fields stay.
uint32_t DSRecurringRecord::restorePrintSnapshot(const DSPrintValueSnapshot& snapshot)
{
    if (const uint32_t status = allocatePrintValues())
        return status;
    const std::vector<uint32_t>& states = snapshot.getStates();
    std::copy_n(states.begin(), std::min(states.size(), m_printStates.size()), m_printStates.begin());
    const std::vector<uint8_t>& buffer = snapshot.getBuffer();
    if (m_printBuffer && !buffer.empty()) {
        const auto size = static_cast<uint32_t>(std::min<size_t>(buffer.size(), m_printBufferSize));
        std::memcpy(m_printBuffer, buffer.data(), size);
        notePrintWrite(0, size);
    }
    const std::pair<const DSFieldDataValueList*, DSFieldDataValueList*> lists[] = {
        {&snapshot.getLongPrintValues(), &m_longPrintValues},
        {&snapshot.getLongFormulaPrintValues(), &m_longFormulaPrintValues}};
    for (const auto& [kept, target] : lists) {
        for (int32_t index = 0; index < kept->getSize(); ++index) {
            DSFieldDataValue* value = kept->getAt(index);
            if (!value)
                continue;
            // The held text goes first, as findLongPrintValue answers the first entry of a field
            // and would otherwise still find the old one.
            removeLongPrintValue(value->getFieldDefinition());
            if (!target->add(value))
                return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Answers null for a field that is no group name of the report, or whose report or group area pair
// is not there; computePrintValue then stores a null value. The options belong to the area pair
// and are only lent.
const RDGroupOptions* DSRecurringRecord::groupOptionsOfName(const RDFieldDefinition* field)
{
    const auto* name = dynamic_cast<const RDGroupNameFieldDefinition*>(field);
    if (!name || !name->isReportGroupName())
        return nullptr;
    const RDReportDefinition* definition = name->getReportDefinition();
    const RDGroupAreaPair* pair = definition ? definition->getGroupAreaPair(name->getGroupNumber()) : nullptr;
    return pair ? &pair->getGroupOptions() : nullptr;
}
