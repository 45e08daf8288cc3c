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
#include <cstdint>
#include <vector>

class DSFieldDataValue;
class DSRecord;
class RDFieldDefinition;

class DSRecordFieldReads {
public:
    // Remembers the reads of `record` from now on; earlier ones are
    // forgotten.
    void start(DSRecord& record);
    // Forgets every read: reads go straight to their record again.
    void stop();
    // The value of `field` in `record` (none: no value), lent by the
    // record. Statuses of the record's read; a failed read is not kept.
    [[nodiscard]] uint32_t read(DSRecord& record, RDFieldDefinition* field, DSFieldDataValue*& value);

private:
    struct Read {
        RDFieldDefinition* field;
        DSFieldDataValue* value;
    };
    // Forgets the reads when the record's values moved since they were
    // made.
    void followChanges();

    std::vector<Read> m_reads;
    DSRecord* m_record = nullptr;
    uint64_t m_changes = 0;
};
