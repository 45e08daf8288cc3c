#pragma once
// Shared by the bursting index tests: a data source of memory streams and
// a report's fields, records of a small fixed layout, and batches of them.
//
// Record layout: a 2-byte presence bitmap (bit i for slot i), then the
// slots: slot 0 at offset 2 (8 bytes: a number, currency, date-time), slot
// 1 at offset 10 (a string of up to 15 characters and its terminator, 32
// bytes), slot 2 at offset 42 (4 bytes: a date or an integer), slot 3 at
// offset 46 (8 bytes).
#include "data/bursting/SRBurstingIndexManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "report/fields/RDBurstingField.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace burstingtest {

constexpr uint32_t kRecordSize = 54;
constexpr uint32_t kSlotOffsets[4] = {2, 10, 42, 46};
constexpr uint32_t kSlotSizes[4] = {8, 32, 4, 8};

// One record of the layout; a slot without a value is absent.
class TestRecord {
public:
    TestRecord() : m_bytes(kRecordSize, 0) {}
    TestRecord& number(uint32_t slot, double value)
    {
        const double raw = value * 100.0;
        return put(slot, &raw, 8);
    }
    TestRecord& text(uint32_t slot, const std::u16string& value)
    {
        std::vector<uint8_t> bytes(kSlotSizes[slot], 0);
        std::memcpy(bytes.data(), value.data(), std::min<size_t>(value.size() * 2, bytes.size() - 2));
        return put(slot, bytes.data(), kSlotSizes[slot]);
    }
    TestRecord& date(uint32_t slot, int32_t day) { return put(slot, &day, 4); }
    TestRecord& dateTime(uint32_t slot, int32_t day, int32_t seconds)
    {
        const int32_t words[2] = {day, seconds};
        return put(slot, words, 8);
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    TestRecord& put(uint32_t slot, const void* value, uint32_t size)
    {
        m_bytes[slot / 8] = static_cast<uint8_t>(m_bytes[slot / 8] | (1u << (slot % 8)));
        std::memcpy(m_bytes.data() + kSlotOffsets[slot], value, size);
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};

class TestBatch : public SRBurstingBatch {
public:
    explicit TestBatch(uint16_t number) : m_number(number) {}
    void add(const TestRecord& record) { m_records.push_back(record.bytes()); }
    uint16_t getBatchNumber() const override { return m_number; }
    uint32_t getRecordCount() const override { return static_cast<uint32_t>(m_records.size()); }
    uint32_t getRecord(uint32_t record, const uint8_t*& bytes, uint32_t& size) override
    {
        if (record >= m_records.size())
            return ReportError(Status::NotSupported);
        bytes = m_records[record].data();
        size = static_cast<uint32_t>(m_records[record].size());
        return Status::Ok;
    }

private:
    uint16_t m_number;
    std::vector<std::vector<uint8_t>> m_records;
};

// A data source over memory streams: a stream per kind, handed out again
// after a release only when asked anew.
class TestBurstingSource : public SRBurstingDataSource {
public:
    ~TestBurstingSource() override { m_fields.deleteAll(); }

    // Indexes `field` from `slot` of the layout.
    void addBurstingField(RDFieldDefinitionInterface* field, uint32_t slot)
    {
        m_fields.add(new RDBurstingField(field));
        m_places[field] = {kSlotOffsets[slot], static_cast<int32_t>(slot), kSlotSizes[slot]};
    }
    // A field the report indexes but whose place the data source does not
    // know.
    void addUnplacedBurstingField(RDFieldDefinitionInterface* field) { m_fields.add(new RDBurstingField(field)); }

    const RDBurstingFieldList* getBurstingFields() override { return &m_fields; }
    uint32_t locateField(SRBursting::Group, RDFieldDefinitionInterface* field, SRBurstingFieldPlace& place) override
    {
        auto found = m_places.find(field);
        if (found == m_places.end())
            return ReportError(Status::NotSupported);
        place = found->second;
        return Status::Ok;
    }
    CSFileBase* getTempStream(uint32_t kind, uint32_t& regionStart) override
    {
        auto& stream = m_streams[kind];
        if (!stream)
            stream = std::make_unique<CSMemFile>(1 << 12);
        // A region after whatever the stream held before, as a shared
        // stream of the data source would give.
        regionStart = stream->getLength();
        ++m_gets[kind];
        return stream.get();
    }
    void releaseTempStream(uint32_t kind, CSFileBase*) override { ++m_releases[kind]; }
    bool keepsLoadedIndexes() const override { return keepLoaded; }

    CSMemFile* stream(uint32_t kind) const
    {
        auto found = m_streams.find(kind);
        return found == m_streams.end() ? nullptr : found->second.get();
    }
    uint32_t releases(uint32_t kind) const
    {
        auto found = m_releases.find(kind);
        return found == m_releases.end() ? 0 : found->second;
    }
    void clearFields() { m_fields.deleteAll(); }

    bool keepLoaded = true;

private:
    RDBurstingFieldList m_fields;
    std::map<const RDFieldDefinitionInterface*, SRBurstingFieldPlace> m_places;
    std::map<uint32_t, std::unique_ptr<CSMemFile>> m_streams;
    std::map<uint32_t, uint32_t> m_gets;
    std::map<uint32_t, uint32_t> m_releases;
};

// The numbers of the records a bitmap holds, batch by batch, as global
// record numbers (batch × 1000 + r).
inline std::vector<uint32_t> RecordsOf(const uint8_t* bitmap, const std::vector<uint32_t>& counts)
{
    std::vector<uint32_t> records;
    for (size_t b = 0; b < counts.size(); ++b)
        for (uint32_t r = 0; r < 1000; ++r)
            if (bitmap[b * 125 + r / 8] & (1u << (r % 8)))
                records.push_back(static_cast<uint32_t>(b * 1000 + r));
    return records;
}

// The record counts of `records` records in batches of 1000.
inline std::vector<uint32_t> BatchCounts(uint32_t records)
{
    std::vector<uint32_t> counts;
    for (uint32_t left = records; left > 0; left -= std::min(left, 1000u))
        counts.push_back(std::min(left, 1000u));
    return counts;
}

} // namespace burstingtest
