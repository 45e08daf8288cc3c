// The database record read back cut short at every length, and with counts
// and ids that do not fit: a record that ends where a group of its fields
// ends loads what it holds, one that ends inside a field, or names an
// object it has no room for, none or twice, is refused with a status.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The record's tag word and its four-byte length come before its fields.
constexpr size_t HeaderSize = 6;

// The record with its fields cut to `length` bytes.
Bytes cut(const Bytes& record, size_t length)
{
    Bytes shorter(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(HeaderSize + length));
    for (size_t at = 0; at < 4; ++at)
        shorter[2 + at] = static_cast<uint8_t>(length >> (8 * (3 - at)));
    return shorter;
}

void putDword(Bytes& record, size_t offset, uint32_t value)
{
    for (size_t at = 0; at < 4; ++at)
        record[HeaderSize + offset + at] = static_cast<uint8_t>(value >> (8 * (3 - at)));
}

class DatabaseRecordReading : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        ILockBytes* bytes = nullptr;
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                      m_storage.out()),
            S_OK);
        bytes->Release();
        // Two tables, a link, the logon entries, the legacy text and value
        // and a hidden table: every group of the record has content.
        MemoryConnection* connection = makeConnection();
        MemoryTable* orders = connection->addTableNamed(u"Orders");
        MemoryTable* customers = connection->addTableNamed(u"Customers");
        auto link = ComPtr<MemoryLink>::adopt(MemoryLink::create());
        link->setFromField(static_cast<IQEField*>(orders->addField(u"CustomerId", 4, 4)));
        link->setToField(static_cast<IQEField*>(customers->addField(u"Id", 4, 4)));
        auto saved = create();
        ASSERT_EQ(saved->addTable(orders), Status::Ok);
        ASSERT_EQ(saved->addTable(customers), Status::Ok);
        ASSERT_EQ(saved->addLink(link.get()), Status::Ok);
        ASSERT_EQ(saved->addHiddenTable(connection->addTableNamed(u"Hidden")), Status::Ok);
        ASSERT_EQ(saved->setLegacyLogonInfo(0, 1, u"server", u"base"), Status::Ok);
        ASSERT_EQ(saved->setLegacyLogonInfo(2, 1, u"", u"third"), Status::Ok);
        saved->setLegacyValue(3);
        auto* file = new CSMemFile(1 << 12);
        CSRecordArchive archive(file, 0x700, 0);
        ASSERT_EQ(saved->storeDatabase(archive, m_storage.get()), Status::Ok);
        ASSERT_EQ(archive.flush(), Status::Ok);
        ASSERT_EQ(saved->releaseSessionWriter(), Status::Ok);
        m_record.assign(file->data(), file->data() + file->getLength());
        // The engine keeps the saved objects; the interface that saved them
        // may go.
        m_link = link;
    }
    void TearDown() override
    {
        m_link.reset();
        m_storage.reset();
        MemoryEngineFixture::TearDown();
    }
    static std::unique_ptr<DBDataInterface> create()
    {
        DBDataInterface* made = nullptr;
        EXPECT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        return std::unique_ptr<DBDataInterface>(made);
    }
    uint32_t load(DBDataInterface& report, const Bytes& bytes)
    {
        auto* file = new CSMemFile(1 << 12);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive archive(file, 0x700, 0);
        return report.loadDatabase(archive, m_storage.get());
    }
    size_t fieldsLength() const { return m_record.size() - HeaderSize; }

    ComPtr<IStorage> m_storage;
    ComPtr<MemoryLink> m_link;
    Bytes m_record;
};

TEST_F(DatabaseRecordReading, ARecordCutAtEveryLengthLoadsWhereAGroupEndsAndIsRefusedInsideOne)
{
    // Table count and two ids, link count and one id: the fields every
    // record has.
    constexpr size_t requiredFields = 2 + 2 * 4 + 2 + 4;
    // From the end: the hidden table (count and id), the legacy value, the
    // group count; the logon entries and the legacy text lie between.
    const size_t whole = fieldsLength();
    const size_t beforeHidden = whole - 6;
    const size_t beforeLegacyValue = beforeHidden - 2;
    const size_t beforeGroups = beforeLegacyValue - 2;
    const std::set<size_t> groupEnds = {requiredFields, beforeGroups, beforeLegacyValue, beforeHidden, whole};
    int refused = 0;
    bool legacyTextAlone = false;
    for (size_t length = 0; length <= whole; ++length) {
        auto report = create();
        const uint32_t status = load(*report, cut(m_record, length));
        CString first;
        CString second;
        int16_t value = 0;
        ASSERT_TRUE(report->getLegacyLogonInfo(0, value, first, second));
        if (length > requiredFields && length < beforeGroups && status == Status::Ok) {
            // Only where the logon entries end, before the legacy text.
            EXPECT_FALSE(legacyTextAlone) << "a second place inside the entries loaded: " << length;
            legacyTextAlone = true;
            EXPECT_EQ(first, CString(u"server")) << length;
            continue;
        }
        if (!groupEnds.count(length)) {
            EXPECT_EQ(status, Status::FailedToLoadDatabaseInformation) << length;
            EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::ReadPastEndOfTslvRecord) << length;
            ++refused;
            continue;
        }
        ASSERT_EQ(status, Status::Ok) << length;
        EXPECT_EQ(report->getNumberOfTables(), 2) << length;
        EXPECT_EQ(report->getLinks().getSize(), 1) << length;
        EXPECT_EQ(first, CString(length > requiredFields ? u"server" : u"")) << length;
        EXPECT_EQ(report->getLegacyValue(), length > beforeLegacyValue ? 3 : 0) << length;
        EXPECT_EQ(report->getHiddenTables().getSize(), length == whole ? 1 : 0) << length;
    }
    EXPECT_TRUE(legacyTextAlone) << "the record may end after the logon entries";
    EXPECT_GT(refused, 0);
}

TEST_F(DatabaseRecordReading, ACountTheRecordHasNoRoomForAddsNoneOfItsObjects)
{
    Bytes record = m_record;
    // The table count claims every id there could be.
    record[HeaderSize] = 0xFF;
    record[HeaderSize + 1] = 0xFF;
    auto report = create();

    EXPECT_EQ(load(*report, record), Status::FailedToLoadDatabaseInformation);

    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::ReadPastEndOfTslvRecord);
    EXPECT_EQ(report->getNumberOfTables(), 0);
}

TEST_F(DatabaseRecordReading, AnIdOfNoObjectOrOfOneAlreadyReadIsRefused)
{
    struct Case {
        const char* name;
        size_t offset;
        uint32_t id;
    };
    uint32_t firstId = 0;
    for (size_t at = 0; at < 4; ++at)
        firstId = firstId << 8 | m_record[HeaderSize + 2 + at];
    const size_t secondTable = 2 + 4;
    const size_t hiddenTable = fieldsLength() - 4;
    const Case cases[] = {
        {"no id", secondTable, 0},
        {"an id past the engine's numbers", secondTable, 0x80000000u},
        {"the largest id", secondTable, 0xFFFFFFFFu},
        {"an id the session never gave", secondTable, 1000},
        {"the first table again as a table", secondTable, firstId},
        {"the first table again as the hidden table", hiddenTable, firstId},
    };
    for (const Case& damage : cases) {
        Bytes record = m_record;
        putDword(record, damage.offset, damage.id);
        auto report = create();
        EXPECT_EQ(load(*report, record), Status::FailedToLoadDatabaseInformation) << damage.name;
        EXPECT_TRUE(report->getHiddenTables().isEmpty()) << damage.name;
    }
}

} // namespace
