#pragma once
// Shared by the data view's tests: saved records of a small layout (a
// presence bitmap, two 32-bit keys and the record's number), the sort
// fields over the keys, a scratch compound file for the view's streams and
// record archives over bytes in memory.
#include "data/saved/SRRecordStore.h"
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "data/view/DSDataView.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/StorageApi.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace dataviewtest {

using Bytes = std::vector<uint8_t>;

// The fixture's keys and the orders Python gives them.
#include "tests/data/view/DataViewExpectedOrder.inc"

constexpr uint32_t kViewRecordLength = 16;
constexpr uint32_t kViewFirstOffset = 4;
constexpr uint32_t kViewSecondOffset = 8;
constexpr uint32_t kViewNumberOffset = 12;

// One record's keys: the first may be absent.
struct ViewKeys {
    bool firstPresent = true;
    int32_t first = 0;
    int32_t second = 0;
};

inline ViewKeys viewFixtureKeys(uint32_t number)
{
    ViewKeys keys;
    keys.firstPresent = kFirstPresent[number] != 0;
    keys.first = kFirstKey[number];
    keys.second = kSecondKey[number];
    return keys;
}

inline Bytes viewRecord(uint32_t number, const ViewKeys& keys)
{
    Bytes record(kViewRecordLength, 0);
    record[0] = keys.firstPresent ? 1 : 0;
    std::memcpy(record.data() + kViewFirstOffset, &keys.first, 4);
    std::memcpy(record.data() + kViewSecondOffset, &keys.second, 4);
    // Numbers stay below 2^23: the last byte's flag bit stays clear.
    std::memcpy(record.data() + kViewNumberOffset, &number, 4);
    return record;
}

inline uint32_t viewRecordNumber(const Bytes& record)
{
    uint32_t number = 0xFFFFFFFF;
    if (record.size() >= kViewRecordLength)
        std::memcpy(&number, record.data() + kViewNumberOffset, 4);
    return number & 0x00FFFFFF;
}

inline SRSortField viewFirstKey(bool descending = false)
{
    SRSortField field;
    field.offset = kViewFirstOffset;
    field.size = 4;
    field.valueType = 4;
    field.presenceBit = 0;
    field.descending = descending;
    return field;
}

inline SRSortField viewSecondKey(bool descending = false)
{
    SRSortField field;
    field.offset = kViewSecondOffset;
    field.size = 4;
    field.valueType = 4;
    field.descending = descending;
    return field;
}

struct ViewSavedReleaser {
    void operator()(SRSavedRecords* records) const
    {
        if (records)
            records->release();
    }
};
using ViewSavedRecordsPtr = std::unique_ptr<SRSavedRecords, ViewSavedReleaser>;

// A record archive of the engine's over bytes held in memory.
inline Bytes writeViewArchive(const std::function<void(CSRecordArchive&)>& writer)
{
    auto* file = new CSMemFile(1 << 12);
    CSRecordArchive archive(file, 0x701, 0);
    writer(archive);
    EXPECT_EQ(archive.flush(), Status::Ok);
    return Bytes(file->data(), file->data() + file->getLength());
}

inline std::unique_ptr<CSRecordArchive> readViewArchive(const Bytes& bytes)
{
    auto* file = new CSMemFile(1 << 12);
    if (!bytes.empty()) {
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return std::make_unique<CSRecordArchive>(file, 0x701, 0);
}

class DataViewFixture : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override
    {
        EXPECT_EQ(m_permanent.closeAll(), Status::Ok);
        if (m_storage)
            m_storage->Release();
    }

    // `count` records whose keys `keysOf` gives, stored in reading order,
    // or, with `sortWhileReading`, kept in the order of `fields` within
    // each batch as the first pass does.
    ViewSavedRecordsPtr makeRecords(uint32_t count, const std::function<ViewKeys(uint32_t)>& keysOf,
        bool sortWhileReading = false, const std::vector<SRSortField>& fields = {})
    {
        SRSavedRecordsLayout layout;
        layout.recordLength = kViewRecordLength;
        ViewSavedRecordsPtr records(SRSavedRecords::create(layout, &m_temp));
        EXPECT_NE(records, nullptr);
        if (!records)
            return records;
        if (sortWhileReading) {
            records->getRecordStore()->setSortFields(fields);
            records->setInReadingOrder(false);
        }
        for (uint32_t number = 0; number < count; ++number) {
            const Bytes record = viewRecord(number, keysOf(number));
            SRRecordParts parts;
            parts.database = record.data();
            EXPECT_EQ(records->addRecord(parts, nullptr, nullptr, sortWhileReading), Status::Ok) << number;
        }
        EXPECT_EQ(records->finishFirstPass(), Status::Ok);
        return records;
    }

    // The number of the record the view gives as its k-th.
    uint32_t kthRecord(DSDataView& view, uint32_t k)
    {
        Bytes database;
        Bytes formula;
        bool read = false;
        EXPECT_EQ(view.getRecord(k, database, formula, read), Status::Ok) << k;
        return read ? viewRecordNumber(database) : 0xFFFFFFFF;
    }

    IStorage* scratchStorage()
    {
        if (!m_storage) {
            EXPECT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &m_storage), S_OK);
        }
        return m_storage;
    }
    SRPermanentStreams streams() { return {&m_permanent, m_document.get(), scratchStorage()}; }

    TestModule m_module;
    std::unique_ptr<RDReportDocument> m_document = std::make_unique<RDReportDocument>();
    RDTempStreamMgr m_documentStreams{nullptr};
    DSTempStreamMgr m_temp{&m_documentStreams};
    DSPmtStreamMgr m_permanent{m_document.get()};
    IStorage* m_storage = nullptr;
};

} // namespace dataviewtest
