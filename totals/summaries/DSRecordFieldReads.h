#pragma once
// The field values of the record being totalled, each asked of the record
// once: a record passes through the summaries and groups of every level,
// and most of them read the same few fields.
//
// Started on a record, a read answers what the record's
// getFieldValue(field, value) answers and remembers it by field; when the
// record's values change (DSRecord::getValuesChangeCount), what was
// remembered is forgotten. Reads of any other record, and every read while
// stopped, go straight to the record. Only the record's default reads are
// remembered: the value lent, the field's own item.
//
// A field can be given a place once (placeOf) and then read by its place,
// without a search: the places stay for the life of the reads, across
// records.
#include "data/records/DSRecord.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdint>
#include <vector>

class DSFieldDataValue;
class RDFieldDefinition;

class DSRecordFieldReads {
public:
    // A field without a place: its reads go by field.
    static constexpr uint16_t NoPlace = 0xFFFF;

    // Remembers the reads of `record` from now on; earlier ones are
    // forgotten.
    void start(DSRecord& record);
    // Forgets every read: reads go straight to their record again.
    void stop();
    // The value of `field` in `record` (none: no value), lent by the
    // record. Statuses of the record's read; a failed read is not kept.
    [[nodiscard]] uint32_t read(DSRecord& record, RDFieldDefinition* field, DSFieldDataValue*& value);
    // The place of `field`, the same for every ask of the same field;
    // NoPlace when memory is short.
    uint16_t placeOf(RDFieldDefinition* field);
    // read of `field` by its place `place` (placeOf(field)), without a
    // search; NoPlace reads by field.
    [[nodiscard]] uint32_t readAt(DSRecord& record, uint16_t place, RDFieldDefinition* field,
        DSFieldDataValue*& value)
    {
        // Every summary and group of every level reads here: a remembered
        // value answers without a call.
        if (&record == m_record && place < m_placed) {
            const Read& read = m_reads[place];
            if (read.field == field && read.serial == m_serial && record.getValuesChangeCount() == m_changes) {
                value = read.value;
                return Status::Ok;
            }
        }
        return readOfRecord(record, place, field, value);
    }

private:
    struct Read {
        RDFieldDefinition* field;
        DSFieldDataValue* value;
        // The value answers for the record while this is m_serial.
        uint64_t serial;
    };
    // readAt of a value not remembered.
    [[nodiscard]] uint32_t readOfRecord(DSRecord& record, uint16_t place, RDFieldDefinition* field,
        DSFieldDataValue*& value);
    // Forgets the reads when the record's values moved since they were
    // made.
    void followChanges()
    {
        const uint64_t changes = m_record->getValuesChangeCount();
        if (changes == m_changes)
            return;
        ++m_serial;
        m_changes = changes;
    }

    std::vector<Read> m_reads;
    // The places given: m_reads' size.
    uint16_t m_placed = 0;
    DSRecord* m_record = nullptr;
    uint64_t m_changes = 0;
    // Moves with each record started and each change of its values: reads
    // made under another serial are forgotten.
    uint64_t m_serial = 1;
};
