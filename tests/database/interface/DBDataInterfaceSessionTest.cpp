// The report's tables and links saved as the engine's session and the
// database record, and read back into a new data interface.
#include "database/interface/DBDataInterface.h"

#include "data/parameters/DSPromptingVarValue.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A saved report has two halves: the engine's session goes into m_storage and the database record
// comes back from save as bytes. A load needs both, so a test can change one half and leave the
// other whole.
class SavedSession : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        ILockBytes* bytes = nullptr;
        // The null handle makes the call allocate the memory itself, and TRUE frees it with the
        // last reference. The storage lives in memory, and no file is left behind.
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                      m_storage.out()),
            S_OK);
        // The storage keeps its own reference to the bytes, so the one from the creating call is
        // given back here.
        bytes->Release();
    }
    void TearDown() override
    {
        // The storage is let go before the base class takes its part down; as a member it would
        // otherwise last until the fixture's destructor.
        m_storage.reset();
        MemoryEngineFixture::TearDown();
    }
    // The interface is made without a document, and the caller owns it. Destroying it stands for
    // closing the report.
    static std::unique_ptr<DBDataInterface> create()
    {
        DBDataInterface* made = nullptr;
        EXPECT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        return std::unique_ptr<DBDataInterface>(made);
    }
    // Writes the session to m_storage and returns the record. Flush and release must succeed even
    // when the store is expected to fail.
    Bytes save(DBDataInterface& report, uint32_t expected = Status::Ok)
    {
        auto* file = new CSMemFile(1 << 12);
        CSRecordArchive archive(file, 0x700, 0);
        EXPECT_EQ(report.storeDatabase(archive, m_storage.get()), expected);
        // The archive may still hold bytes of its own, so it is flushed before the file's data is
        // read.
        EXPECT_EQ(archive.flush(), Status::Ok);
        // An interface that still holds its session writer refuses the next store, so without this
        // a test could not save the same report twice.
        EXPECT_EQ(report.releaseSessionWriter(), Status::Ok);
        const BYTE* data = file->data();
        // A file that got nothing may have no data pointer, and the result is then an empty
        // vector.
        return data ? Bytes(data, data + file->getLength()) : Bytes();
    }
    uint32_t load(DBDataInterface& report, const Bytes& bytes)
    {
        auto* file = new CSMemFile(1 << 12);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        // Writing leaves the position at the end, so the archive would find nothing to read
        // without going back.
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive archive(file, 0x700, 0);
        return report.loadDatabase(archive, m_storage.get());
    }

    ComPtr<IStorage> m_storage;
};

TEST_F(SavedSession, TablesAndLinksComeBackInOrderWithTheirAliases)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    MemoryTable* customers = connection->addTableNamed(u"Customers");
    auto saved = create();
    ASSERT_EQ(saved->addTable(orders), Status::Ok);
    ASSERT_EQ(saved->addTable(customers), Status::Ok);
    // The alias now differs from the engine's table name, so the check after the load shows that
    // the alias itself was saved.
    ASSERT_EQ(saved->renameTable(u"Customers", u"Buyers"), Status::Ok);
    auto link = ComPtr<MemoryLink>::adopt(MemoryLink::create());
    link->setFromField(static_cast<IQEField*>(orders->addField(u"CustomerId", 4, 4)));
    link->setToField(static_cast<IQEField*>(customers->addField(u"Id", 4, 4)));
    ASSERT_EQ(saved->addLink(link.get()), Status::Ok);

    const Bytes record = save(*saved);
    // The first interface is gone before the record is read, so nothing can come from it.
    saved.reset();

    auto reopened = create();
    ASSERT_EQ(load(*reopened, record), Status::Ok);
    ASSERT_EQ(reopened->getNumberOfTables(), 2);
    // The reopened report refers to the same engine table, not to a copy, and Orders is first
    // again as it was added.
    EXPECT_EQ(reopened->getTables().getTable(0)->get(), static_cast<IQETable*>(orders));
    EXPECT_EQ(reopened->getTableAlias(1), CString(u"Buyers"));
    EXPECT_TRUE(reopened->findTableByAlias(u"buyers"));
    ASSERT_EQ(reopened->getLinks().getSize(), 1);
    EXPECT_EQ(reopened->getLinks().getLink(0)->get(), static_cast<IQELink*>(link.get()));
    // Once read, the report's one connection is shared through the engine.
    EXPECT_EQ(reopened->getSharedConnections().size(), 1u);
}

TEST_F(SavedSession, ARecordThatEndsAfterTheLinksLoadsWithoutHiddenTables)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    auto saved = create();
    ASSERT_EQ(saved->addTable(orders), Status::Ok);
    // The hidden table gives the record something after its links, which the cut below then takes
    // away.
    ASSERT_EQ(saved->addHiddenTable(connection->addTableNamed(u"Hidden")), Status::Ok);
    Bytes record = save(*saved);
    // The tag word and the four-byte length, then one table id and no link.
    constexpr size_t header = 6;
    // The body up to the links is a word, the four-byte table id and a word: 8 bytes. With the 6
    // of the header the record is cut to 14.
    constexpr size_t throughLinks = 2 + 4 + 2;
    // If the record were no longer than this, resize would cut nothing or even add zeros, and the
    // test would prove nothing.
    ASSERT_GT(record.size(), header + throughLinks);
    record.resize(header + throughLinks);
    // The length in the header is written with its highest byte first, so 8 becomes 0, 0, 0, 8.
    // Left as it was, it would announce bytes that have been cut off.
    record[2] = record[3] = record[4] = 0;
    record[5] = static_cast<uint8_t>(throughLinks);

    auto reopened = create();
    ASSERT_EQ(load(*reopened, record), Status::Ok);
    EXPECT_EQ(reopened->getNumberOfTables(), 1);
    EXPECT_EQ(reopened->getLinks().getSize(), 0);
    EXPECT_EQ(reopened->getHiddenTables().getSize(), 0);

    // The counterpart: the whole record of the same report does bring the hidden table back, so
    // its absence above is due to the cut.
    auto whole = create();
    ASSERT_EQ(load(*whole, save(*saved)), Status::Ok);
    EXPECT_EQ(whole->getHiddenTables().getSize(), 1);
}

TEST_F(SavedSession, AnEmptyReportSavesAndLoadsNothing)
{
    auto saved = create();
    const Bytes record = save(*saved);
    auto reopened = create();
    // A report without tables still gives a record that loads with Ok.
    ASSERT_EQ(load(*reopened, record), Status::Ok);
    EXPECT_EQ(reopened->getNumberOfTables(), 0);
    EXPECT_EQ(reopened->getLinks().getSize(), 0);
}

TEST_F(SavedSession, ASecondSaveBeforeTheWriterIsReleasedIsRefused)
{
    auto report = create();
    // The archive is set up by hand because save would release the writer, and the writer has to
    // be still held here.
    auto* file = new CSMemFile(1 << 12);
    CSRecordArchive archive(file, 0x700, 0);
    ASSERT_EQ(report->storeDatabase(archive, m_storage.get()), Status::Ok);
    EXPECT_EQ(report->storeDatabase(archive, m_storage.get()), Status::FailedToSaveDatabaseInformation);
    // The refused second store did not disturb the writer of the first, which can still be
    // released.
    EXPECT_EQ(report->releaseSessionWriter(), Status::Ok);
}

TEST_F(SavedSession, WithoutTheSessionStreamNothingLoads)
{
    auto saved = create();
    ASSERT_EQ(saved->addTable(makeConnection()->addTableNamed(u"Orders")), Status::Ok);
    const Bytes record = save(*saved);
    // Only the session stream is destroyed and the record stays whole, so the failure comes from
    // the missing session alone.
    ASSERT_EQ(m_storage->DestroyElement(u"QESession"), S_OK);
    auto reopened = create();
    EXPECT_EQ(load(*reopened, record), Status::FailedToLoadDatabaseInformation);
    // The failed load leaves no half-read table in the interface.
    EXPECT_EQ(reopened->getNumberOfTables(), 0);
}

TEST_F(SavedSession, AValueOfAnotherKindThanTheDataSubsystemsIsRefusedRatherThanLost)
{
    auto saved = create();
    auto* values = new DSPromptingVarInfo;
    // A group of values is put where a single value belongs. The list accepts it, so the mismatch
    // is noticed only when the store comes to write it.
    values->add(new DBPromptingVarInfo(u"inner", new DSPromptingVarInfo));
    saved->addPromptingVarGroup(u"Orders", values);
    save(*saved, Status::FailedToSaveDatabaseInformation);
}

// Remembered values are read before the report's fields exist: each keeps
// the id of its parameter field and the values as they were written.
TEST_F(SavedSession, RememberedValuesComeBackByGroupWithTheirFieldIdsAndValues)
{
    // The record reader is shared by the whole process. Installing null returns the one in place,
    // which is kept and put back at the end for the tests that follow.
    const DBPromptingVarValueItem::RecordReader previous = DBPromptingVarValueItem::installRecordReader(nullptr);
    DSPromptingVarValue::installRecordReader();
    // The definitions belong to no field manager and get fixed ids, so the ids read back can be
    // compared with known numbers.
    RDPromptingVarFieldDefinition year(nullptr, u"Year", 1400, 6);
    RDPromptingVarFieldDefinition region(nullptr, u"Region", 1401, 11);
    region.setEnableMultipleValues(1);
    auto saved = create();
    const auto groupOf = [](std::initializer_list<DSPromptingVarValue*> values) {
        auto* list = new DSPromptingVarInfo;
        for (DSPromptingVarValue* value : values)
            list->add(value);
        return list;
    };
    auto* yearValue = new DSPromptingVarValue(&year);
    RDPromptingVarFieldDefinition::Value number;
    number.isNull = false;
    number.number = 2024;
    ASSERT_EQ(yearValue->setValue(&number), Status::Ok);
    auto* regionValue = new DSPromptingVarValue(&region);
    RDPromptingVarFieldDefinition::Value text;
    text.isNull = false;
    // The second text contains a semicolon and an equals sign, which must come back as part of the
    // value and not split it.
    for (const char16_t* name : {u"North", u"South;East=1"}) {
        text.text = name;
        ASSERT_EQ(regionValue->addValue(&text), Status::Ok);
    }
    // An unnamed group, as older reports hold, is read back as it was.
    saved->addPromptingVarGroup(u"", groupOf({regionValue}));
    saved->addPromptingVarGroup(u"Totals", groupOf({yearValue}));
    const Bytes record = save(*saved);

    auto reopened = create();
    ASSERT_EQ(load(*reopened, record), Status::Ok);
    const DBPromptingVarInfoList& groups = reopened->getPromptingVarGroups();
    ASSERT_EQ(groups.getSize(), 2);
    // Groups keep the order in which they were added: the unnamed one is at 0 and Totals at 1.
    const auto* totals = static_cast<const DBPromptingVarInfo*>(groups.getAt(1));
    EXPECT_EQ(totals->getName(), CString(u"Totals"));
    ASSERT_EQ(totals->getValues().getSize(), 1);
    const auto* readYear = dynamic_cast<const DSPromptingVarValue*>(totals->getValues().getAt(0));
    ASSERT_TRUE(readYear);
    // The id is checked and not the definition, because the new interface has no report whose
    // fields it could look up.
    EXPECT_EQ(readYear->getParameterFieldId(), 1400);
    ASSERT_EQ(readYear->getNumberOfValues(), 1);
    EXPECT_EQ(*readYear->getNthDiscreteValue(0), number);
    const auto* unnamed = static_cast<const DBPromptingVarInfo*>(groups.getAt(0));
    EXPECT_TRUE(unnamed->getName().IsEmpty());
    const auto* readRegion = dynamic_cast<const DSPromptingVarValue*>(unnamed->getValues().getAt(0));
    ASSERT_TRUE(readRegion);
    EXPECT_EQ(readRegion->getParameterFieldId(), 1401);
    ASSERT_EQ(readRegion->getNumberOfValues(), 2);
    EXPECT_EQ(readRegion->getNthDiscreteValue(1)->text, CString(u"South;East=1"));
    // Both interfaces are destroyed while the two local definitions, from which the saved values
    // were made, still exist, and before the earlier reader is put back.
    reopened.reset();
    saved.reset();
    DBPromptingVarValueItem::installRecordReader(previous);
}

TEST_F(SavedSession, WithoutTheDataSubsystemRememberedValuesCannotBeRead)
{
    // With no reader installed, writing the value still works, since save expects Ok, but nothing
    // can turn its record back into an object.
    const DBPromptingVarValueItem::RecordReader previous = DBPromptingVarValueItem::installRecordReader(nullptr);
    RDPromptingVarFieldDefinition year(nullptr, u"Year", 1400, 6);
    auto saved = create();
    auto* values = new DSPromptingVarInfo;
    values->add(new DSPromptingVarValue(&year));
    saved->addPromptingVarGroup(u"Totals", values);
    const Bytes record = save(*saved);
    auto reopened = create();
    // The load fails as a whole instead of dropping the values it cannot read.
    EXPECT_EQ(load(*reopened, record), Status::FailedToLoadDatabaseInformation);
    saved.reset();
    DBPromptingVarValueItem::installRecordReader(previous);
}

TEST_F(SavedSession, WhatOlderReportsCarriedIsSavedAndReadAgain)
{
    auto saved = create();
    ASSERT_EQ(saved->setLegacyLogonInfo(0, 3, u"server", u"user"), Status::Ok);
    // Slot 1 is skipped on purpose, and the number -1 shows that the sign survives saving.
    ASSERT_EQ(saved->setLegacyLogonInfo(2, -1, u"", u"last"), Status::Ok);
    EXPECT_EQ(saved->setLegacyLogonInfo(3, 1, u"past", u"the end"), Status::InvalidArgument);
    // The refusal of index 3 leaves an error behind, which must not be carried into the save and
    // load.
    ClearCurrentError();
    saved->setLegacyText(u"older");
    saved->setLegacyValue(7);
    auto reopened = create();
    ASSERT_EQ(load(*reopened, save(*saved)), Status::Ok);
    const struct {
        int16_t value;
        const char16_t* first;
        const char16_t* second;
    } expected[] = {{3, u"server", u"user"}, {0, u"", u""}, {-1, u"", u"last"}};
    // Slots 0 to 2 can all be read. The one never set also answers TRUE, with 0 and two empty
    // texts.
    for (int32_t index = 0; index < 3; ++index) {
        int16_t value = 0;
        CString first;
        CString second;
        ASSERT_TRUE(reopened->getLegacyLogonInfo(index, value, first, second));
        EXPECT_EQ(value, expected[index].value);
        EXPECT_EQ(first, CString(expected[index].first));
        EXPECT_EQ(second, CString(expected[index].second));
    }
    int16_t value = 0;
    CString first;
    CString second;
    // The index past the last slot is answered with FALSE, where the setter reports
    // InvalidArgument.
    EXPECT_FALSE(reopened->getLegacyLogonInfo(3, value, first, second));
    EXPECT_EQ(reopened->getLegacyText(), CString(u"older"));
    EXPECT_EQ(reopened->getLegacyValue(), 7);
}

TEST_F(SavedSession, TheVisualLinkingLayoutAndStoredValueAreSavedAndReadAgain)
{
    auto saved = create();
    // The layout contains tabs and line ends, and the text must come back with them unchanged.
    saved->setVisualLinkingLayout(u"orders\t140\t10\ncustomers\t10\t10\n");
    saved->setVisualLinkingValue(5);
    auto reopened = create();
    ASSERT_EQ(load(*reopened, save(*saved)), Status::Ok);
    EXPECT_EQ(reopened->getVisualLinkingLayout(), CString(u"orders\t140\t10\ncustomers\t10\t10\n"));
    EXPECT_EQ(reopened->getVisualLinkingValue(), 5);
}

TEST_F(SavedSession, AConversionNameEnteredAgainTakesTheNewNumber)
{
    auto report = create();
    uint32_t value = 0;
    EXPECT_FALSE(report->findConversionName(u"Orders", value));
    ASSERT_EQ(report->setConversionName(u"Orders", 4), Status::Ok);
    // Setting the same name again replaces the number: 4 is gone and 9 is found below.
    ASSERT_EQ(report->setConversionName(u"Orders", 9), Status::Ok);
    // Unlike table aliases, these names are told apart by case, so orders is a second entry and
    // leaves the 9 of Orders alone. The largest 32-bit number is an ordinary value here; only the
    // returned truth value says whether a name is known.
    ASSERT_EQ(report->setConversionName(u"orders", 0xFFFFFFFFu), Status::Ok);
    ASSERT_TRUE(report->findConversionName(u"Orders", value));
    EXPECT_EQ(value, 9u);
    ASSERT_TRUE(report->findConversionName(u"orders", value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_EQ(report->getDocument(), nullptr);
}

} // namespace
