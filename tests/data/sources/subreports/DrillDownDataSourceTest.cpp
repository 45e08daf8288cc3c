// The drill-down data source over a master that read 120 records: the
// window of master records 100 to 104 read record by record (group start
// and end, past the end), a group selection of the master moving the read
// on within the group and never beyond it, the counts it answers, the
// master's read without a limit, the group looked up by path, and records
// 52 and 53 written back byte for byte after a load that finds the master
// by its parameters.
#include "data/sources/subreports/DSDrillDownDataSource.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/document/RDReportDocument.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/data/sources/source/FakeDataSource.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t DrillNumberOffset = 2;

double drillNumberIn(const uint8_t* row)
{
    double hundredths = 0;
    // Copied bytewise because a double two bytes into the row need not be aligned. The row holds
    // hundredths: 10200 is read as 102.
    std::memcpy(&hundredths, row + DrillNumberOffset, 8);
    return hundredths / 100;
}

GroupPath drillPath(std::initializer_list<uint32_t> items)
{
    GroupPath path;
    // The count is set before the keys, which are then stored from level 1 upwards: {3, 1} puts 3
    // at level 1 and 1 at level 2.
    path.setCount(static_cast<uint16_t>(items.size()));
    uint16_t index = 1;
    for (uint32_t item : items)
        path.setEntry(index++, item);
    return path;
}

class DrillDownDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        auto reading = std::make_unique<TestReading>();
        // The raw pointer is taken before the move below hands the reading to the master. The
        // tests use it to install a group selection later on.
        m_reading = reading.get();
        m_reading->layout.databaseFields.push_back({1, DrillNumberOffset, 8, DSValueType::Number, nullptr});
        m_reading->layout.databaseRecordLength = DrillNumberOffset + 8 + 4;
        // Row i carries the number i, so a number read back tells which master record it came
        // from. The checks on window records rely on this.
        for (uint32_t i = 0; i < 120; ++i)
            m_reading->rows.push_back({RowNumber(i)});
        m_master = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_master->setReading(std::move(reading));
        m_master->setTotaller(std::make_unique<TestTotaller>());
        m_master->setProcessingHost(&m_host);
        // Run during set-up, after the reading, the totaller and the host are in place, so that
        // every test starts with a master that has saved all its records.
        ASSERT_EQ(m_master->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
        ASSERT_EQ(m_master->getNumberOfSavedRecords(), 120u);
    }
    void TearDown() override { ClearCurrentError(); }

    // A window onto master records 100 to 104, a group of level 2.
    std::unique_ptr<DSDrillDownDataSource> window()
    {
        // The window gets a plain pointer to the master and no parameters of its own; the fixture
        // keeps the master alive.
        auto drill = std::make_unique<DSDrillDownDataSource>(m_master.get(), nullptr);
        DSDrillDownGroup group;
        group.level = 2;
        group.recordCount = 5;
        // Window record n is master record 100 + n, for n from 0 to 4. The master goes on to 119,
        // so reading past the window would find real records of another group.
        group.firstRecord = 100;
        group.path = drillPath({3, 1});
        drill->setDrillDownGroup(group);
        return drill;
    }

    TestModule m_module;
    TestHost m_host;
    // Owned by the master after the move in set-up, and therefore valid only as long as the master
    // is.
    TestReading* m_reading = nullptr;
    std::unique_ptr<DSDataSource> m_master;
};

struct DrillReadCase {
    std::string name;
    // Counted within the window, as is the record expected to be read; the rejected records, in
    // contrast, are given by their master numbers.
    uint32_t asked;
    // The master records the group selection rejects.
    std::vector<uint32_t> rejected;
    // When set, the test stops after checking it, so the expected record and levels of such a case
    // are never compared.
    bool pastEnd;
    uint32_t read;
    uint16_t startLevel;
    uint16_t endLevel;
};

class DrillDownReads : public DrillDownDataSourceTest, public ::testing::WithParamInterface<DrillReadCase> {};

TEST_P(DrillDownReads, AWindowRecordIsTheMastersRecordAfterTheGroupsFirst)
{
    const DrillReadCase& c = GetParam();
    // Copied by value into the function below, because the reading keeps that function until the
    // fixture is destroyed, after the locals of this test are gone.
    const std::vector<uint32_t> rejected = c.rejected;
    m_reading->groupSelection = [rejected](DSRecord& record) {
        const auto number = static_cast<uint32_t>(drillNumberIn(record.getRowBuffer()));
        return std::find(rejected.begin(), rejected.end(), number) == rejected.end();
    };
    auto drill = window();
    DSRecurringRecord record;
    // Goes in as the record asked for and comes back as the record read. The two differ when the
    // selection rejects the first one.
    uint32_t number = c.asked;
    bool pastEnd = false;
    ASSERT_EQ(drill->readRecord(number, record, pastEnd, nullptr, true, true), Status::Ok);
    ASSERT_EQ(pastEnd, c.pastEnd);
    if (c.pastEnd)
        return;
    EXPECT_EQ(number, c.read);
    ASSERT_NE(record.getRowBuffer(), nullptr);
    // The row's own number shows which record was really delivered: for window record 2 it must be
    // 102.
    EXPECT_EQ(drillNumberIn(record.getRowBuffer()), 100.0 + c.read);
    EXPECT_EQ(drill->toMasterRecordNumber(number), 100 + c.read);
    EXPECT_EQ(record.getGroupStartLevel(), c.startLevel);
    EXPECT_EQ(record.getGroupEndLevel(), c.endLevel);
}

// Asked for 1 with 101 rejected, the read moves on to window record 2. With 103 and 104 rejected,
// a read of 3 ends the window although master record 105 exists. With 100 rejected, record 1
// becomes the first one delivered and so carries start level 2.
INSTANTIATE_TEST_SUITE_P(Window, DrillDownReads,
    ::testing::Values(DrillReadCase{"FirstStartsTheGroup", 0, {}, false, 0, 2, 0},
        DrillReadCase{"MiddleNeither", 2, {}, false, 2, 0, 0},
        DrillReadCase{"LastEndsTheGroup", 4, {}, false, 4, 0, 2},
        DrillReadCase{"BeyondTheLastIsPastTheEnd", 5, {}, true, 0, 0, 0},
        DrillReadCase{"FarBeyondIsPastTheEnd", 4000000000u, {}, true, 0, 0, 0},
        DrillReadCase{"ARejectedRecordMovesTheReadOn", 1, {101}, false, 2, 0, 0},
        DrillReadCase{"MovingOntoTheLastEndsTheGroup", 3, {103}, false, 4, 0, 2},
        DrillReadCase{"RejectedToTheEndIsPastTheEndNotTheNextGroup", 3, {103, 104}, true, 0, 0, 0},
        DrillReadCase{"ARejectedFirstStillStartsTheGroup", 0, {100}, false, 1, 2, 0}),
    [](const ::testing::TestParamInfo<DrillReadCase>& info) { return info.param.name; });

TEST_F(DrillDownDataSourceTest, ItsCountsAreTheGroupsAndNeverBelowTheMasters)
{
    auto drill = window();
    // Saved and selected records are the group's 5, while the number of records stays at the
    // master's 120.
    EXPECT_EQ(drill->getNumberOfSavedRecords(), 5u);
    EXPECT_EQ(drill->getNumberOfSelectedRecords(), 5u);
    EXPECT_EQ(drill->getNumberOfRecords(), 120u);
    EXPECT_EQ(drill->getFirstMasterRecord(), 100u);
    EXPECT_EQ(drill->getKind(), DSDataSourceBase::KindDrillDown);
    EXPECT_TRUE(drill->hasData(false));
    EXPECT_TRUE(drill->isReadComplete());
}

TEST_F(DrillDownDataSourceTest, WithoutAGroupAReadIsNotSupportedAndTheCountsAreZero)
{
    // No group is set, so there is no first record to count from: the read is refused instead of
    // falling back to the master's records.
    DSDrillDownDataSource drill(m_master.get(), nullptr);
    DSRecurringRecord record;
    uint32_t number = 0;
    bool pastEnd = false;
    EXPECT_EQ(drill.readRecord(number, record, pastEnd, nullptr, true, true), Status::NotSupported);
    EXPECT_EQ(drill.getNumberOfSavedRecords(), 0u);
    EXPECT_EQ(drill.getFirstMasterRecord(), 0u);
    EXPECT_EQ(drill.getDrillDownGroup(), nullptr);
}

TEST_F(DrillDownDataSourceTest, StartingItRunsTheMasterWithoutARecordLimit)
{
    // A master that was read only in part reads everything.
    auto reading = std::make_unique<TestReading>();
    // Kept because the smart pointer is moved into the master a few lines below, while the rows
    // are still to be filled.
    TestReading* rows = reading.get();
    rows->layout = m_reading->layout;
    // Enough rows that one call of continueFirstPass does not read them all; the later check on
    // the saved count confirms this.
    for (uint32_t i = 0; i < 3500; ++i)
        rows->rows.push_back({RowNumber(i)});
    DSDataSource master(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    master.setReading(std::move(reading));
    master.setTotaller(std::make_unique<TestTotaller>());
    master.setProcessingHost(&m_host);
    bool done = false;
    ASSERT_EQ(master.continueFirstPass(done), Status::Ok);
    // Without this check the test would prove nothing: a master that was already complete would
    // pass the rest even if the window started nothing.
    ASSERT_LT(master.getNumberOfSavedRecords(), 3500u);
    DSDrillDownDataSource drill(&master, nullptr);
    // The call goes to the window, which has no group here, yet it is the master that must end up
    // with all 3500 records.
    ASSERT_EQ(drill.startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(master.getNumberOfSavedRecords(), 3500u);
    EXPECT_TRUE(master.isReadComplete());
}

TEST_F(DrillDownDataSourceTest, AMasterThatGoesAwayLeavesTheWindowWithout)
{
    auto master = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    DSDrillDownDataSource drill(master.get(), nullptr);
    EXPECT_EQ(drill.getMasterSource(), master.get());
    // The window does not keep its master alive. It has to notice that the master is gone and
    // answer null, no data and a count of 0 instead of using the old pointer.
    master.reset();
    EXPECT_EQ(drill.getMasterSource(), nullptr);
    EXPECT_FALSE(drill.hasData(true));
    EXPECT_EQ(drill.getNumberOfRecords(), 0u);
}

// ---- records 52 and 53 ----

DSDataSource* makeDrillFake(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base, DSDataSet&)
{
    return new FakeDataSource(kind, parameters, base);
}

std::unique_ptr<DSDataSourceManager> makeDrillManager(RDReportDocument* document)
{
    return std::make_unique<DSEngineDataSourceManager>(document);
}

class DrillDownRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        // Both makers are replaced before the document is created, so that its manager and the
        // data sources made through it are the test's. The old ones are kept for TearDown.
        m_previousManager = DSDataSourceManager::setMaker(&makeDrillManager);
        m_previousSource = SetDSDataSourceMaker(&makeDrillFake);
        m_document = std::make_unique<RDReportDocument>();
        // The cast holds only because the maker installed above creates this very type.
        m_manager = static_cast<DSEngineDataSourceManager*>(m_document->getDataSourceManager());
        // Without drill-down parameters these name the report's own data source, which serves as
        // the master throughout.
        const DSDataSourceParameters root(m_document.get(), nullptr);
        ASSERT_EQ(m_manager->getOrCreateDataSource(root, m_master), Status::Ok);
        ASSERT_NE(m_master, nullptr);
        // Held by the test, so that a window letting it go leaves it.
        m_master->addAttachment();
    }
    void TearDown() override
    {
        // The document goes first, while the test's makers are still installed. The makers are
        // shared by the whole process, so leaving them in place would change other tests.
        m_document.reset();
        SetDSDataSourceMaker(m_previousSource);
        DSDataSourceManager::setMaker(m_previousManager);
    }
    DSDataSourceParameters* drillParameters() const
    {
        // The new object is handed to the parameters around it, and the caller takes over the
        // result. The path {2, 7} is what a load must bring back.
        auto* drillDown = new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, drillPath({2, 7}), 0);
        return new DSDataSourceParameters(m_document.get(), drillDown);
    }
    // What `write` wrote into a fresh archive.
    std::vector<uint8_t> written(const std::function<void(CSRecordArchive&)>& write)
    {
        auto* file = new CSMemFile(1 << 12);
        CSRecordArchive archive(file, 0x700, 0);
        // The parameters name their document through the archive's.
        archive.setDocument(&m_document->getArchiveState());
        write(archive);
        // Flushed before the bytes are taken, since the archive may still hold some of them back.
        // The copy is made while the archive exists, as the file was handed to it.
        EXPECT_EQ(archive.flush(), Status::Ok);
        return std::vector<uint8_t>(file->data(), file->data() + file->getLength());
    }
    // Loads `bytes` (record 54 first) into `loaded`; the load's status.
    uint32_t load(const std::vector<uint8_t>& bytes, DSDrillDownDataSource& loaded)
    {
        auto* file = new CSMemFile(1 << 12);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        // Writing leaves the file position at the end; without the step back the archive would
        // find nothing to read.
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive archive(file, 0x700, 0);
        archive.setDocument(&m_document->getArchiveState());
        uint16_t version = DSDataSourceBase::RecordVersion;
        uint32_t length = 0;
        // Failures here are returned instead of asserted, because damaged input is expected to
        // fail at this point or later.
        if (const uint32_t status = archive.findRecord(DSDataSourceBase::KindRecordTag, version, 0xFFFF, length))
            return status;
        if (const uint32_t status = archive.skipRestOfRecord())
            return status;
        // Set before the load, which looks the master up through the manager. The tests take it
        // away again before the object is destroyed.
        loaded.setManager(m_manager);
        DSDataSet* set = nullptr;
        EXPECT_EQ(m_manager->findDataSetForDataSource(*m_master, set), Status::Ok);
        return loaded.loadFromArchive(archive, *set, 1);
    }
    // Record 54, then record 52 holding `values` (its count as `count`), the
    // two parameters objects and record 53, as the store writes them.
    std::vector<uint8_t> recordsWithValues(const std::vector<uint32_t>& values, uint16_t count)
    {
        // Owns the parameters for the length of this function, as they are only stored and not
        // handed on.
        std::unique_ptr<DSDataSourceParameters> own(drillParameters());
        return written([&](CSRecordArchive& archive) {
            ASSERT_EQ(DSDataSourceBase::writeKindRecord(archive, DSDataSourceBase::KindDrillDown, 1), Status::Ok);
            ASSERT_EQ(archive.beginRecord(DSDrillDownDataSource::BodyTag, DSDrillDownDataSource::BodyVersion, 4),
                Status::Ok);
            DSDataSourceBaseRecord base;
            base.recordsConverted = 1;
            base.totallerConverted = 1;
            base.children.push_back({4, 2});
            ASSERT_EQ(DSDataSourceRecords::storeBase(archive, base), Status::Ok);
            // Written as given and not taken from the values, so that a test can claim more values
            // than follow.
            ASSERT_EQ(archive.writeWord(count), Status::Ok);
            for (uint32_t value : values)
                ASSERT_EQ(archive.writeDword(value), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
            // The order is fixed: the window's own parameters first, then the master's. Swapped,
            // the load would look for the master by the drill-down's parameters.
            ASSERT_EQ(own->store(archive), Status::Ok);
            ASSERT_EQ(m_master->getParameters()->store(archive), Status::Ok);
            ASSERT_EQ(archive.beginRecord(DSDrillDownDataSource::EndTag, DSDrillDownDataSource::EndVersion, 0),
                Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        });
    }

    TestModule m_module;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    DSDataSourceMaker m_previousSource = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    // Owned by the document, and so no longer valid once TearDown has released it.
    DSEngineDataSourceManager* m_manager = nullptr;
    DSDataSource* m_master = nullptr;
};

TEST_F(DrillDownRecordsTest, ALoadFindsTheMasterAndAStoreWritesTheSameRecordsBack)
{
    // Covers no value, a single one and several, among them the largest 32-bit number, which must
    // not be taken for a marker.
    for (const std::vector<uint32_t>& values :
        {std::vector<uint32_t>{}, std::vector<uint32_t>{7}, std::vector<uint32_t>{1, 0xFFFFFFFFu, 42}}) {
        const std::vector<uint8_t> bytes = recordsWithValues(values, static_cast<uint16_t>(values.size()));
        DSDrillDownDataSource loaded;
        ASSERT_EQ(load(bytes, loaded), Status::Ok) << values.size();
        EXPECT_EQ(loaded.getMasterSource(), m_master);
        EXPECT_EQ(loaded.getStoredValues(), values);
        ASSERT_NE(loaded.getParameters(), nullptr);
        ASSERT_NE(loaded.getParameters()->getDrillDownParameters(), nullptr);
        EXPECT_TRUE(loaded.getParameters()->getDrillDownParameters()->getGroupPath() == drillPath({2, 7}));
        // Stored again from the loaded object alone. Equal bytes show that the load kept
        // everything the records held, the extra values and the children included.
        const std::vector<uint8_t> again = written([&](CSRecordArchive& archive) {
            ASSERT_EQ(loaded.store(archive), Status::Ok);
        });
        EXPECT_EQ(again, bytes) << values.size();
        loaded.setManager(nullptr);
    }
}

TEST_F(DrillDownRecordsTest, DamagedOrMasterlessRecordsAreRefused)
{
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        uint32_t status;
    };
    // A count above what the record holds; a master whose parameters the
    // manager does not know.
    std::vector<Case> cases;
    // Two values take 8 bytes, while a count of 3000 claims 12000. The load must find this out
    // from the record's length and refuse it.
    cases.push_back({"CountBeyondTheRecord", recordsWithValues({1, 2}, 3000), Status::InvalidTlvRecord});
    std::vector<uint8_t> bytes = recordsWithValues({5}, 1);
    // A status of 0 in this table means that any failure will do, since the cut may be noticed at
    // different steps.
    cases.push_back({"Truncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), 0});
    for (const Case& c : cases) {
        DSDrillDownDataSource loaded;
        const uint32_t status = load(c.bytes, loaded);
        if (c.status)
            EXPECT_EQ(status, c.status) << c.name;
        else
            EXPECT_NE(status, Status::Ok) << c.name;
        // A refused load must not leave a master behind, even if it got as far as reading some of
        // the records.
        EXPECT_EQ(loaded.getMasterSource(), nullptr) << c.name;
        loaded.setManager(nullptr);
    }
    // Repeats the steps of load by hand because load would set a manager. Without one the valid
    // bytes are read, but their master cannot be looked up, and NotSupported results.
    DSDrillDownDataSource orphan;
    ClearCurrentError();
    auto* file = new CSMemFile(1 << 12);
    EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    archive.setDocument(&m_document->getArchiveState());
    uint16_t version = DSDataSourceBase::RecordVersion;
    uint32_t length = 0;
    ASSERT_EQ(archive.findRecord(DSDataSourceBase::KindRecordTag, version, 0xFFFF, length), Status::Ok);
    ASSERT_EQ(archive.skipRestOfRecord(), Status::Ok);
    DSDataSet* set = nullptr;
    ASSERT_EQ(m_manager->findDataSetForDataSource(*m_master, set), Status::Ok);
    EXPECT_EQ(orphan.loadFromArchive(archive, *set, 1), Status::NotSupported);
    // Stored without a master, its records still read back, the empty
    // master parameters naming the report's own data source.
    DSDrillDownDataSource masterless(nullptr, drillParameters());
    const std::vector<uint8_t> stored = written([&](CSRecordArchive& out) {
        ASSERT_EQ(masterless.store(out), Status::Ok);
    });
    DSDrillDownDataSource readBack;
    EXPECT_EQ(load(stored, readBack), Status::Ok);
    // The empty master parameters match those SetUp used for the root source, so the load attaches
    // the window to that source although none was set when it was stored.
    EXPECT_EQ(readBack.getMasterSource(), m_master);
    EXPECT_EQ(readBack.getParameters()->getDrillDownParameters()->getGroupPath().getCount(), 2);
    readBack.setManager(nullptr);
}

} // namespace
