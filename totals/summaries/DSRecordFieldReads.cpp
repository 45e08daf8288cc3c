#include "totals/summaries/DSRecordFieldReads.h"

#include "data/records/DSRecord.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

void DSRecordFieldReads::start(DSRecord& record)
{
    m_reads.clear();
    m_record = &record;
    m_changes = record.getValuesChangeCount();
}

void DSRecordFieldReads::stop()
{
    m_reads.clear();
    m_record = nullptr;
}

uint32_t DSRecordFieldReads::read(DSRecord& record, RDFieldDefinition* field, DSFieldDataValue*& value)
{
    if (&record != m_record)
        return record.getFieldValue(field, value);
    followChanges();
    for (const Read& read : m_reads) {
        if (read.field == field) {
            value = read.value;
            return Status::Ok;
        }
    }
    if (const uint32_t status = record.getFieldValue(field, value))
        return status;
    // Filling a part of the record for this read may have changed the
    // values read before it.
    followChanges();
    try {
        m_reads.push_back({field, value});
    } catch (const std::bad_alloc&) {
        // Unremembered, the field is only asked of the record again.
    }
    return Status::Ok;
}

void DSRecordFieldReads::followChanges()
{
    const uint64_t changes = m_record->getValuesChangeCount();
    if (changes == m_changes)
        return;
    m_reads.clear();
    m_changes = changes;
}
