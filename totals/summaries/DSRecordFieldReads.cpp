/*
 * Gives each field a slot and stamps the slot's value with a serial number. What the inline check
 * in readAt cannot answer comes to readOfRecord, which asks the record and fills the slot. A
 * start, a stop or a change of the record's values just moves the serial, which makes all slots
 * stale at once while their places stay.
 */
#include "totals/summaries/DSRecordFieldReads.h"

#include <new>

void DSRecordFieldReads::start(DSRecord& record)
{
    ++m_serial;
    m_record = &record;
    m_changes = record.getValuesChangeCount();
}

void DSRecordFieldReads::stop()
{
    ++m_serial;
    m_record = nullptr;
}

uint16_t DSRecordFieldReads::placeOf(RDFieldDefinition* field)
{
    for (size_t place = 0; place < m_reads.size(); ++place)
        if (m_reads[place].field == field)
            return static_cast<uint16_t>(place);
    if (m_reads.size() >= NoPlace)
        return NoPlace;
    try {
        // Serial 0 never equals m_serial, which starts at 1, so a new slot is not taken for a
        // remembered value.
        m_reads.push_back({field, nullptr, 0});
    } catch (const std::bad_alloc&) {
        return NoPlace;
    }
    return m_placed++;
}

uint32_t DSRecordFieldReads::read(DSRecord& record, RDFieldDefinition* field, DSFieldDataValue*& value)
{
    if (&record != m_record)
        return record.getFieldValue(field, value);
    return readAt(record, placeOf(field), field, value);
}

uint32_t DSRecordFieldReads::readOfRecord(DSRecord& record, uint16_t place, RDFieldDefinition* field,
    DSFieldDataValue*& value)
{
    // Unremembered, the field is only asked of the record again.
    if (&record != m_record || place >= m_placed || m_reads[place].field != field)
        return record.getFieldValue(field, value);
    followChanges();
    Read& read = m_reads[place];
    if (read.serial == m_serial) {
        value = read.value;
        return Status::Ok;
    }
    if (const uint32_t status = record.getFieldValue(field, value))
        return status;
    // Filling a part of the record for this read may have changed the
    // values read before it.
    followChanges();
    // Stamped after followChanges, this value stays remembered even when its own read made the
    // earlier ones stale.
    read.value = value;
    read.serial = m_serial;
    return Status::Ok;
}
