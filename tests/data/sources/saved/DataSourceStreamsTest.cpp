// The "DataSourceManager" stream: the records of an empty manager, a round
// trip of data sets and data sources, records of unknown kind skipped, an
// older writer's set record, the older layout's stream list, and a report
// whose stream is damaged left byte for byte as it was by opening and
// closing it.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/saved/DSStoredDataSource.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/DSDataSourceArchive.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/document/RDReportDocument.h"
#include "tests/data/sources/source/FakeDataSource.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD scratchStorageMode = 0x04001012;
// Used with a real path, for a file that must still be on disk after its storage is released,
// while the scratch mode is used without a name.
constexpr DWORD fileStorageMode = 0x00001012;
// The number becomes part of the element's name: 5 gives "DataSourceManager 5l".
constexpr uint32_t managerStreamNumber = 5;

// Loading goes through this maker as well, which is why the tests may cast loaded data sources to
// FakeDataSource without a check. A test that installs another maker has to use dynamic_cast
// instead.
DSDataSource* makeStreamTestSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base, DSDataSet&)
{
    return new FakeDataSource(kind, parameters, base);
}

// Every manager made while this is installed is an engine manager, and the unchecked cast in
// manager() depends on that.
std::unique_ptr<DSDataSourceManager> makeStreamTestManager(RDReportDocument* document)
{
    return std::make_unique<DSEngineDataSourceManager>(document);
}

using ManagerBytes = std::vector<uint8_t>;

// The top-level records of a "DataSourceManager" body: tag and bytes.
struct StreamRecord {
    uint16_t tag;
    uint32_t length;
};

// Most tests write the manager of m_document to bytes or to m_storage, then load them into a
// second document and compare the two managers. The makers are set through global functions, so
// each test must put the earlier ones back.
class DataSourceStreamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        // Both makers go in before the document exists, so whenever the document comes to make its
        // manager it gets the engine one, and that manager's data sources are fakes.
        m_previousManager = DSDataSourceManager::setMaker(&makeStreamTestManager);
        m_previousSource = SetDSDataSourceMaker(&makeStreamTestSource);
        ASSERT_EQ(StgCreateDocfile(nullptr, scratchStorageMode, 0, &m_storage), S_OK);
        m_document = std::make_unique<RDReportDocument>();
        manager().setRootStorage(m_storage);
    }
    // The order is the reverse of the set-up: the document goes first, since its manager was given
    // m_storage, then the storage, then the makers. The storage is tested for null because a
    // failed assertion in SetUp leaves it unset.
    void TearDown() override
    {
        m_document.reset();
        if (m_storage)
            m_storage->Release();
        SetDSDataSourceMaker(m_previousSource);
        DSDataSourceManager::setMaker(m_previousManager);
    }
    // Without an argument this is the manager of the fixture's own document; tests pass the second
    // document to reach the manager that loads.
    DSEngineDataSourceManager& manager(RDReportDocument* document = nullptr)
    {
        return *static_cast<DSEngineDataSourceManager*>((document ? document : m_document.get())->getDataSourceManager());
    }
    // The report's data source.
    FakeDataSource* make()
    {
        DSDataSourceParameters parameters(m_document.get(), nullptr);
        DSDataSource* dataSource = nullptr;
        EXPECT_EQ(manager().getOrCreateDataSource(parameters, dataSource), Status::Ok);
        return static_cast<FakeDataSource*>(dataSource);
    }
    // A second data source of the report's parameters, listed after it.
    FakeDataSource* makeSecond()
    {
        // Constructed and added by hand, because getOrCreateDataSource with the same parameters
        // may answer the existing data source instead of a second one.
        auto* made = new FakeDataSource(DSDataSource::KindDataSource,
            new DSDataSourceParameters(m_document.get(), nullptr), nullptr);
        DSDataNode* node = nullptr;
        EXPECT_EQ(manager().addDataSource(made, node, true), Status::Ok);
        return made;
    }
    // The drill-down of `path` the manager makes over the report's data
    // source: a window onto it.
    DSDrillDownDataSource* makeDrillDown(const GroupPath& path)
    {
        DSDataSourceParameters parameters(m_document.get(),
            new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, path, 0));
        DSDataSourceBase* dataSource = nullptr;
        EXPECT_EQ(manager().getOrCreateDataSource(parameters, dataSource), Status::Ok);
        // The result is null when the manager made some other type, so callers check it before
        // use.
        return dynamic_cast<DSDrillDownDataSource*>(dataSource);
    }
    // The tags of the top-level records in `bytes`, of versions up to
    // `newestVersion`.
    std::vector<uint16_t> tagsOf(const ManagerBytes& bytes,
        uint16_t newestVersion = DSEngineDataSourceManager::ArchiveVersion)
    {
        std::vector<uint16_t> tags;
        for (const StreamRecord& record : topLevelRecords(bytes, newestVersion))
            tags.push_back(record.tag);
        return tags;
    }
    // Bytes written by `write` into a data-source archive without header.
    ManagerBytes archived(const std::function<uint32_t(CSRecordArchive&)>& write)
    {
        // Nothing in this helper deletes the file, which is handed to the archive. The returned
        // copy is built before the archive's destructor runs, and after the flush, so it holds the
        // complete records and does not depend on the file's later life.
        auto* file = new CSMemFile(1 << 10);
        DSDataSourceArchive archive(file, DSEngineDataSourceManager::ArchiveVersion, 0x1001);
        archive.setDocument(&m_document->getArchiveState());
        EXPECT_EQ(write(archive), Status::Ok);
        EXPECT_EQ(archive.flush(), Status::Ok);
        return ManagerBytes(file->data(), file->data() + file->getLength());
    }
    // The status is returned and not checked here, because the damage tests expect it to be a
    // failure. Only the preparation of the file is asserted.
    uint32_t loadSets(const ManagerBytes& bytes, RDReportDocument& document)
    {
        auto* file = new CSMemFile(1 << 10);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        DSDataSourceArchive archive(file, DSEngineDataSourceManager::ArchiveVersion, 0x1001);
        archive.setDocument(&document.getArchiveState());
        return manager(&document).loadDataSets(archive);
    }
    // Each record of the manager's own version, or up to `newestVersion`.
    std::vector<StreamRecord> topLevelRecords(const ManagerBytes& bytes,
        uint16_t newestVersion = DSEngineDataSourceManager::ArchiveVersion)
    {
        auto* file = new CSMemFile(1 << 10);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        // No document is attached, since only record headers are read and the bodies are skipped.
        DSDataSourceArchive archive(file, DSEngineDataSourceManager::ArchiveVersion, 0x1001);
        std::vector<StreamRecord> records;
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        // The loop ends at the first header that cannot be read, whether the bytes are used up or
        // damaged. A broken stream therefore gives a shorter list and no failure, and callers have
        // to check the tags or the count they expect.
        while (archive.readRecordHeader(tag, version, length) == Status::Ok) {
            records.push_back({tag, length});
            EXPECT_GE(version, DSEngineDataSourceManager::ArchiveVersion);
            // The archive itself is always opened with the manager's version; newestVersion only
            // widens this check for records that are written with a later version of their own.
            EXPECT_LE(version, newestVersion);
            if (archive.skipRestOfRecord() != Status::Ok)
                break;
        }
        return records;
    }
    bool hasStream(const char16_t* name) const
    {
        CSOleStreamFile file;
        return file.openStream(m_storage, name, 0x10);
    }
    void writeStream(const char16_t* name, const std::string& bytes)
    {
        CSOleStreamFile file;
        ASSERT_TRUE(file.createStream(m_storage, name, 0x1011));
        ASSERT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        ASSERT_EQ(file.close(), Status::Ok);
    }

    TestModule m_module;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    DSDataSourceMaker m_previousSource = nullptr;
    IStorage* m_storage = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
};

// make() is never called, so the manager has no data set and nothing stands between the count and
// the end record. The count is a single 16-bit word, hence the length of 2.
TEST_F(DataSourceStreamsTest, NoDataSetsWritesRecordsOneAndTwoOnly)
{
    const ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });
    const std::vector<StreamRecord> records = topLevelRecords(bytes);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tag, DSEngineDataSourceManager::CountRecordTag);
    EXPECT_EQ(records[0].length, 2u) << "the count of data sets";
    EXPECT_EQ(records[1].tag, DSEngineDataSourceManager::EndRecordTag);
    EXPECT_EQ(records[1].length, 0u);

    RDReportDocument other;
    manager(&other).setRootStorage(m_storage);
    ASSERT_EQ(loadSets(bytes, other), Status::Ok);
    EXPECT_EQ(manager(&other).getDataSetCount(), 0);
    EXPECT_EQ(manager(&other).getDataSourceCount(), 0);
}

TEST_F(DataSourceStreamsTest, SetsAndDataSourcesComeBackInOrder)
{
    FakeDataSource* report = make();
    report->marker = 0x11111111;
    // Not yet converted: every data source is written.
    report->unicodeConverted = false;
    FakeDataSource* second = makeSecond();
    second->marker = 0x22222222;
    const ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });
    const std::vector<StreamRecord> records = topLevelRecords(bytes);
    // Record 1 counts the data sets and record 3 opens one. Each data source then adds its kind
    // record 54 and the fake's own record 77 with the marker, record 4 closes the set and record 2
    // ends the stream.
    EXPECT_EQ(tagsOf(bytes), (std::vector<uint16_t>{1, 3, 54, 77, 54, 77, 4, 2}));
    ASSERT_GE(records.size(), 2u);
    // Three 16-bit words make the 6 bytes. A record with the first word alone is also accepted, as
    // a later test shows.
    EXPECT_EQ(records[1].length, 6u) << "count, first and last level";

    RDReportDocument other;
    ASSERT_EQ(loadSets(bytes, other), Status::Ok);
    DSEngineDataSourceManager& loaded = manager(&other);
    ASSERT_EQ(loaded.getDataSetCount(), 1);
    EXPECT_EQ(loaded.getDataSet(0)->getFirstLevel(), 0);
    EXPECT_EQ(loaded.getDataSet(0)->getLastLevel(), manager().getDataSet(0)->getLastLevel());
    ASSERT_EQ(loaded.getDataSourceCount(), 2);
    EXPECT_EQ(static_cast<FakeDataSource*>(loaded.getDataSource(0))->marker, 0x11111111u);
    EXPECT_EQ(loaded.getDataSource(0)->getKind(), DSDataSource::KindDataSource);
    EXPECT_EQ(static_cast<FakeDataSource*>(loaded.getDataSource(1))->marker, 0x22222222u);
}

TEST_F(DataSourceStreamsTest, ADrillDownComesBackAsAWindowOntoTheLoadedMaster)
{
    GroupPath path;
    path.setCount(2);
    // Entries are numbered from 1, so this path goes two levels deep. The empty path is the other
    // case, as it still needs one window.
    path.setEntry(1, 4);
    path.setEntry(2, 1);
    const std::vector<GroupPath> paths = {GroupPath(), path};
    for (const GroupPath& asked : paths) {
        SCOPED_TRACE(asked.getCount());
        // Each round takes a fresh document, so the data sources of the round before are not
        // counted again.
        m_document = std::make_unique<RDReportDocument>();
        manager().setRootStorage(m_storage);
        DSGroupLevelRanges ranges;
        // A single range from 0 to 3 makes one data set reaching deeper than the last level 1 that
        // a report without groups gets, and it is applied before the first data source is made.
        ASSERT_TRUE(ranges.addPair(0, 3));
        ASSERT_EQ(manager().applyDataSetRanges(ranges), Status::Ok);
        FakeDataSource* report = make();
        report->marker = 0x11111111;
        report->unicodeConverted = false;
        DSDrillDownDataSource* drillDown = makeDrillDown(asked);
        ASSERT_NE(drillDown, nullptr) << "the manager makes the window";
        EXPECT_EQ(drillDown->getMasterSource(), report);
        const int32_t count = manager().getDataSourceCount();
        // The report's data source counts as 1. The empty path adds max(0, 1) = 1 window, giving
        // 2; the path of two levels adds two, giving 3.
        ASSERT_EQ(count, 1 + std::max<int32_t>(asked.getCount(), 1)) << "one window a level";

        const ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });
        // Its own parameters and its master's, as their own store writes them.
        const std::vector<uint16_t> ownTags = tagsOf(archived([drillDown](CSRecordArchive& archive) {
            return drillDown->getParameters()->store(archive);
        }), DSDrillDownDataSource::BodyVersion);
        const std::vector<uint16_t> masterTags = tagsOf(archived([report](CSRecordArchive& archive) {
            return report->getParameters()->store(archive);
        }), DSDrillDownDataSource::BodyVersion);
        std::vector<uint16_t> window = {54, 52};
        window.insert(window.end(), ownTags.begin(), ownTags.end());
        window.insert(window.end(), masterTags.begin(), masterTags.end());
        window.push_back(53);
        const std::vector<uint16_t> tags = tagsOf(bytes, DSDrillDownDataSource::BodyVersion);
        // The 4 are the records 1 and 3 in front and 4 and 2 at the end. The report's own records
        // and, for the longer path, a further window come on top, so this is only a lower bound
        // that keeps the iterators below inside the vector.
        ASSERT_GE(tags.size(), 4u + window.size());
        // The last two tags are 4 and 2, so the last window ends two places before the end and
        // starts its own size before that.
        EXPECT_EQ(std::vector<uint16_t>(tags.end() - 2 - static_cast<std::ptrdiff_t>(window.size()), tags.end() - 2),
            window)
            << "the last window: records 54, 52, the two parameters, 53";

        RDReportDocument other;
        manager(&other).setRootStorage(m_storage);
        ASSERT_EQ(loadSets(bytes, other), Status::Ok);
        DSEngineDataSourceManager& loaded = manager(&other);
        ASSERT_EQ(loaded.getDataSourceCount(), count);
        auto* master = static_cast<FakeDataSource*>(loaded.getReadingDataSource(0));
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->marker, 0x11111111u);
        // The window for the full path is the last one listed, so it is looked up at count - 1 and
        // not at a fixed index.
        auto* again = dynamic_cast<DSDrillDownDataSource*>(loaded.getDataSource(count - 1));
        ASSERT_NE(again, nullptr) << "a window again";
        // The window must be tied to the data source loaded with it, not to a second copy of the
        // master read from its record group.
        EXPECT_EQ(again->getMasterSource(), master);
        ASSERT_NE(again->getParameters(), nullptr);
        ASSERT_NE(again->getParameters()->getDrillDownParameters(), nullptr);
        EXPECT_TRUE(again->getParameters()->getGroupPath() == asked);
        EXPECT_EQ(loaded.findDataSourceForObject(*again->getParameters()), again) << "found by its parameters";

        // Releasing it leaves its master with the manager.
        DSDataSourceWatcher masterWatch(master);
        // A use taken and given back is the last one, which makes the window leave the manager:
        // for the two-level path the count falls from 3 to 2. The master must survive, because the
        // window only refers to it.
        again->addUse();
        again->releaseUse();
        EXPECT_EQ(loaded.getDataSourceCount(), count - 1);
        EXPECT_EQ(masterWatch.getDataSource(), master);
        EXPECT_EQ(loaded.getReadingDataSource(0), master);
    }
}

// Neither data source is marked as unconverted, in contrast to the tests above. The manager holds
// the report and one window but writes a single 54 and 77, and so only one data source comes back.
TEST_F(DataSourceStreamsTest, OnceConvertedOnlyTheDataSourcesThatReadByThemselvesAreWritten)
{
    make()->marker = 0x11111111;
    ASSERT_NE(makeDrillDown(GroupPath()), nullptr);
    const ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });
    EXPECT_EQ(tagsOf(bytes), (std::vector<uint16_t>{1, 3, 54, 77, 4, 2})) << "the drill-down reads through the report";
    RDReportDocument other;
    ASSERT_EQ(loadSets(bytes, other), Status::Ok);
    ASSERT_EQ(manager(&other).getDataSourceCount(), 1);
    EXPECT_EQ(static_cast<FakeDataSource*>(manager(&other).getDataSource(0))->marker, 0x11111111u);
}

TEST_F(DataSourceStreamsTest, ADataSourceOfAnotherKindIsSkipped)
{
    FakeDataSource* unknown = make();
    // The kind written to the stream is changed, while the object stays an ordinary fake, so the
    // store runs as usual and only the loader meets a kind it does not know.
    unknown->storedKind = 3;
    unknown->marker = 0x33333333;
    unknown->unicodeConverted = false;
    FakeDataSource* known = makeSecond();
    known->marker = 0x44444444;
    const ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });
    RDReportDocument other;
    ASSERT_EQ(loadSets(bytes, other), Status::Ok);
    // Two data sources were written and one is loaded, with status Ok. The known one moves up to
    // index 0, so a position in the stream is not a position in the loaded manager.
    ASSERT_EQ(manager(&other).getDataSourceCount(), 1);
    EXPECT_EQ(static_cast<FakeDataSource*>(manager(&other).getDataSource(0))->marker, 0x44444444u);
}

TEST_F(DataSourceStreamsTest, ASetRecordOfOnlyItsCountCoversTheWholeReport)
{
    const ManagerBytes bytes = archived([](CSRecordArchive& archive) -> uint32_t {
        // Writes one record made of 16-bit words. Success is status 0, so the first non-zero
        // status ends the record and is passed on.
        const auto record = [&archive](uint16_t tag, const std::vector<uint16_t>& words) -> uint32_t {
            if (const uint32_t status = archive.beginRecord(tag, 0x0701, words.empty() ? 0 : 4))
                return status;
            for (uint16_t word : words) {
                if (const uint32_t status = archive.writeWord(word))
                    return status;
            }
            return archive.endRecord();
        };
        uint32_t status = record(1, {1});
        // One word instead of three: the record says that the set has one data source and names no
        // levels. The loader must fill them in as 0 and the report's detail level.
        if (status == 0)
            status = record(3, {1});
        if (status == 0)
            status = DSDataSource::writeKindRecord(archive, DSDataSource::KindDataSource, 0);
        // This writes by hand what the fake's own store would write, its record 77 with the
        // marker, so that the fake made by the loader can read it.
        if (status == 0 && (status = archive.beginRecord(77, 0x0701, 4)) == 0) {
            status = archive.writeDword(0x55555555);
            if (status == 0)
                status = archive.endRecord();
        }
        if (status == 0)
            status = record(4, {});
        if (status == 0)
            status = record(2, {});
        return status;
    });
    RDReportDocument other;
    ASSERT_EQ(loadSets(bytes, other), Status::Ok);
    DSEngineDataSourceManager& loaded = manager(&other);
    ASSERT_EQ(loaded.getDataSetCount(), 1);
    EXPECT_EQ(loaded.getDataSet(0)->getFirstLevel(), 0);
    // A report without groups: its detail level is 1.
    EXPECT_EQ(loaded.getDataSet(0)->getLastLevel(), 1);
    ASSERT_EQ(loaded.getDataSourceCount(), 1);
    EXPECT_EQ(static_cast<FakeDataSource*>(loaded.getDataSource(0))->marker, 0x55555555u);
}

struct DamageCase {
    const char* what;
    // Bytes kept from the start, counted from the end when negative.
    int32_t keep;
    // How many data sources the loader keeps after the failure: those read completely before the
    // cut.
    int32_t dataSourcesLeft;
};

class DamagedStreamTest : public DataSourceStreamsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStreamTest, AShortStreamAnswersAFormatStatusAndKeepsWhatItRead)
{
    FakeDataSource* report = make();
    report->marker = 7;
    report->unicodeConverted = false;
    makeSecond()->marker = 8;
    ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });
    // A negative keep is added to the size: -3 drops the last three bytes, whatever the length of
    // the records before them.
    const int32_t keep = GetParam().keep >= 0 ? GetParam().keep : static_cast<int32_t>(bytes.size()) + GetParam().keep;
    ASSERT_GE(keep, 0);
    bytes.resize(static_cast<size_t>(keep));
    RDReportDocument other;
    const uint32_t status = loadSets(bytes, other);
    SCOPED_TRACE(GetParam().what);
    // Which of the three statuses comes back depends on where the cut falls, in a header, in a
    // body or between records, so the test accepts each of them.
    EXPECT_TRUE(status == Status::EndOfFile || status == Status::InvalidTlvRecord
        || status == Status::TslvRecordNotFound)
        << status;
    EXPECT_EQ(manager(&other).getDataSourceCount(), GetParam().dataSourcesLeft);
}

// Cuts near the end are given as negative numbers, so they stay in the intended record if earlier
// records change size. In the first three nothing is read yet, -13 leaves the first data source
// whole, and -3 falls after both.
INSTANTIATE_TEST_SUITE_P(Cuts, DamagedStreamTest,
    ::testing::Values(DamageCase{"nothing", 0, 0}, DamageCase{"inside the count", 6, 0},
        DamageCase{"after the count", 9, 0}, DamageCase{"inside the second data source", -13, 1},
        DamageCase{"inside the end record", -3, 2}));

TEST_F(DataSourceStreamsTest, StoreAndLoadThroughTheStorage)
{
    make()->marker = 0x0A0B0C0D;
    ASSERT_EQ(manager().StoreDataSources(managerStreamNumber, 0x1001), Status::Ok);
    EXPECT_TRUE(hasStream(u"DataSourceManager 5l"));

    RDReportDocument other;
    manager(&other).setRootStorage(m_storage);
    // Starts as false, so the true expected below has to come from the call.
    bool loaded = false;
    ASSERT_EQ(manager(&other).LoadDataSources(managerStreamNumber, 0x1001, loaded), Status::Ok);
    EXPECT_TRUE(loaded);
    ASSERT_EQ(manager(&other).getDataSourceCount(), 1);
    EXPECT_EQ(static_cast<FakeDataSource*>(manager(&other).getDataSource(0))->marker, 0x0A0B0C0Du);
    EXPECT_TRUE(manager(&other).isDataLoaded(false));
    EXPECT_TRUE(hasStream(u"DataSourceManager 5l")) << "loading leaves the file as it was";
    // Loading does not destroy the stream but puts it on the list of streams to remove. This keeps
    // a report intact that is opened and closed without saving.
    ASSERT_EQ(manager(&other).getStreamsToRemove().size(), 1u);

    // The next store writes it anew under its number and forgets the mark.
    ASSERT_EQ(manager(&other).StoreDataSources(9, 0x1001), Status::Ok);
    EXPECT_FALSE(hasStream(u"DataSourceManager 5l"));
    EXPECT_TRUE(hasStream(u"DataSourceManager 9l"));
    EXPECT_TRUE(manager(&other).getStreamsToRemove().empty());
}

TEST_F(DataSourceStreamsTest, AStreamIsReadOnceThoughItStaysInTheFile)
{
    make()->marker = 3;
    ASSERT_EQ(manager().StoreDataSources(managerStreamNumber, 0x1001), Status::Ok);
    RDReportDocument other;
    manager(&other).setRootStorage(m_storage);
    bool loaded = false;
    ASSERT_EQ(manager(&other).LoadDataSources(managerStreamNumber, 0x1001, loaded), Status::Ok);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(manager(&other).getDataSourceCount(), 1);
    // Loading the same number again is no error, but it empties the manager: the count goes from 1
    // to 0 and loaded is set to false. Code that already has its data sources must not repeat the
    // call.
    EXPECT_EQ(manager(&other).LoadDataSources(managerStreamNumber, 0x1001, loaded), Status::Ok);
    EXPECT_FALSE(loaded) << "the second load finds the stream spent";
    EXPECT_EQ(manager(&other).getDataSourceCount(), 0);
    EXPECT_TRUE(hasStream(u"DataSourceManager 5l"));
}

TEST_F(DataSourceStreamsTest, AMissingStreamOpensWithoutSavedData)
{
    make();
    // Starts as true to show that the call resets it. The data source made above is dropped as
    // well, so a load begins with an empty manager even when there is nothing to read.
    bool loaded = true;
    EXPECT_EQ(manager().LoadDataSources(42, 0x1001, loaded), Status::Ok);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(manager().getDataSourceCount(), 0);
}

TEST_F(DataSourceStreamsTest, TheStoredDataSourceCopiesItsSavedStreamsUnchanged)
{
    // With no maker installed the manager makes a DSStoredDataSource, which keeps saved streams as
    // plain bytes; the dynamic_cast below confirms the type.
    SetDSDataSourceMaker(nullptr);
    DSDataSourceParameters parameters(m_document.get(), nullptr);
    DSDataSource* dataSource = nullptr;
    ASSERT_EQ(manager().getOrCreateDataSource(parameters, dataSource), Status::Ok);
    auto* stored = dynamic_cast<DSStoredDataSource*>(dataSource);
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->hasData(false));
    stored->addSavedStream(u"SavedRecordsStream", {1, 2, 3, 4, 5});
    // An empty stream is added on purpose: it must come back as an entry without bytes and not
    // disappear from the list.
    stored->addSavedStream(u"TotallerStream", {});
    ASSERT_EQ(manager().StoreDataSources(managerStreamNumber, 0x1001), Status::Ok);

    RDReportDocument other;
    manager(&other).setRootStorage(m_storage);
    bool loaded = false;
    ASSERT_EQ(manager(&other).LoadDataSources(managerStreamNumber, 0x1001, loaded), Status::Ok);
    ASSERT_EQ(manager(&other).getDataSourceCount(), 1);
    auto* copy = dynamic_cast<DSStoredDataSource*>(manager(&other).getDataSource(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->hasData(false));
    ASSERT_EQ(copy->getSavedStreams().size(), 2u);
    EXPECT_EQ(copy->getSavedStreams()[0].name.baseName, CString(u"SavedRecordsStream"));
    EXPECT_EQ(copy->getSavedStreams()[0].bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(copy->getSavedStreams()[1].bytes.empty());
    // The streams it came from wait for the next store, with the manager's.
    EXPECT_EQ(manager(&other).getStreamsToRemove().size(), 3u);
    SetDSDataSourceMaker(&makeStreamTestSource);
}

// The older layout's reader for the tests: the entries before
// legacyFailFrom hold a data source, the others are unreadable.
int legacyReads = 0;
// The reader is a plain function pointer and cannot carry state of its own, so the call count and
// this limit are globals. Each test sets both before it reads a list.
int legacyFailFrom = 1;

// The archive is ignored, so the text in the test streams does not matter. The index counts calls
// from 0: with a limit of 1 the first entry succeeds and the second fails, leaving dataSource as
// it was.
uint32_t readLegacyUntil(CSArchive&, DSEngineDataSourceManager& manager, DSDataSet&, DSDataSourceBase*& dataSource)
{
    const int index = legacyReads++;
    if (index >= legacyFailFrom)
        return Status::InvalidTlvRecord;
    dataSource = new FakeDataSource(DSDataSource::KindDataSource,
        new DSDataSourceParameters(manager.getDocument(), nullptr), nullptr);
    return Status::Ok;
}

// The legacy "Contents" part of the list: count, then per entry the
// format word and six numbers (or, before 0x501, one number).
std::string legacyList(const std::vector<std::vector<uint32_t>>& entries, bool withFormat)
{
    CSMemFile file(256);
    {
        // The archive buffers what it writes, so it is closed in a block of its own before the
        // file's bytes are copied out.
        CSArchive archive(&file, CArchive::store, 4096);
        EXPECT_EQ(archive.writeWordSafe(static_cast<uint16_t>(entries.size())), Status::Ok);
        for (const auto& numbers : entries) {
            // Lists before version 0x501 have no format word. Two entries with it take 2 + 2 * (2
            // + 6 * 4) = 54 bytes, while one entry of the oldest layout takes 2 + 4 = 6.
            if (withFormat) {
                EXPECT_EQ(archive.writeWordSafe(static_cast<uint16_t>(0x0500)), Status::Ok);
            }
            for (uint32_t number : numbers) {
                EXPECT_EQ(archive.writeDwordSafe(number), Status::Ok);
            }
        }
        archive.Close();
    }
    return std::string(reinterpret_cast<const char*>(file.data()), file.getLength());
}

// The version is passed beside the list, as the bytes do not contain it. It must fit the layout
// legacyList was asked for: 0x0610 with the format word, 0x0500 without.
uint32_t readLegacyList(DSEngineDataSourceManager& manager, const std::string& bytes, uint16_t version, bool& loaded)
{
    CSMemFile file(256);
    EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    EXPECT_EQ(file.seekToBegin(), Status::Ok);
    CSArchive archive(&file, CArchive::load, 4096);
    return manager.LoadDataSourcesV60(archive, loaded, version);
}

TEST_F(DataSourceStreamsTest, TheOlderListIsReadAndItsStreamsWaitForTheNextStore)
{
    writeStream(u"DataSource0 21l", "first");
    writeStream(u"TotallerStream 22l", "totals");
    writeStream(u"DataSource1 31l", "second");
    writeStream(u"SavedRecordsStream 33l", "records");
    legacyReads = 0;
    legacyFailFrom = 5;
    // The reader is set globally and the fixture does not restore it, so the test puts the earlier
    // one back as soon as the list is read.
    const DSLegacyDataSourceReader previous = SetDSLegacyDataSourceReader(&readLegacyUntil);
    bool loaded = false;
    // The first number of an entry is its own stream, named after the entry's index, so 21 is
    // "DataSource0 21l" and 31 is "DataSource1 31l". The second is the totaller stream and the
    // third the saved records; 0 means that there is none.
    const std::string list = legacyList({{21, 22, 0, 0, 0, 0}, {31, 0, 33, 0, 0, 0}}, true);
    EXPECT_EQ(readLegacyList(manager(), list, 0x0610, loaded), Status::Ok);
    SetDSLegacyDataSourceReader(previous);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(legacyReads, 2);
    EXPECT_EQ(manager().getDataSourceCount(), 2);
    EXPECT_EQ(manager().getStreamsList().getCount(), 0);
    // Each data source's own stream has served; the others are its data.
    const std::vector<DSNamedStream> expected{{u"DataSource0", 21}, {u"DataSource1", 31}};
    EXPECT_EQ(manager().getStreamsToRemove(), expected);
    EXPECT_TRUE(hasStream(u"DataSource0 21l")) << "nothing is destroyed while loading";
}

TEST_F(DataSourceStreamsTest, AFailingOlderEntryDropsItAndEveryLaterOne)
{
    legacyReads = 0;
    legacyFailFrom = 1;
    writeStream(u"DataSource0 21l", "first");
    writeStream(u"DataSource1 31l", "second");
    writeStream(u"DataSource2 41l", "third");
    const DSLegacyDataSourceReader previous = SetDSLegacyDataSourceReader(&readLegacyUntil);
    bool loaded = true;
    // With the limit at 1, entry 0 is read, entry 1 fails and entry 2 is never tried, which is why
    // the reader is called twice.
    const std::string list =
        legacyList({{21, 22, 0, 0, 0, 0}, {31, 0, 33, 0, 0, 0}, {41, 0, 0, 0, 0, 0}}, true);
    // An unreadable entry is not an error of the call: the status stays Ok and only loaded tells
    // that the saved data is gone.
    EXPECT_EQ(readLegacyList(manager(), list, 0x0610, loaded), Status::Ok);
    SetDSLegacyDataSourceReader(previous);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(legacyReads, 2) << "the entries after the failure are not read";
    EXPECT_EQ(manager().getDataSourceCount(), 0) << "every data source of the document goes";
    // Entry 0 was read, so only its own stream is listed, without totaller 22. The failed entry
    // and the one after it list each stream they name, and an index stream as well, whose number
    // is the entry's index, 1 and 2, and not a number from the list.
    const std::vector<DSNamedStream> expected{{u"DataSource0", 21}, {u"DataSource1", 31},
        {u"SavedRecordsStream", 33}, {u"IndexStream", 1}, {u"DataSource2", 41}, {u"IndexStream", 2}};
    EXPECT_EQ(manager().getStreamsToRemove(), expected);
    EXPECT_TRUE(hasStream(u"DataSource1 31l"));
}

TEST_F(DataSourceStreamsTest, TheOldestListNamesOneStreamPerDataSource)
{
    legacyReads = 0;
    legacyFailFrom = 5;
    writeStream(u"DataSource0 12l", "only");
    const DSLegacyDataSourceReader previous = SetDSLegacyDataSourceReader(&readLegacyUntil);
    bool loaded = false;
    // Below version 0x501 the single number 12 is the entry's own stream, "DataSource0 12l".
    EXPECT_EQ(readLegacyList(manager(), legacyList({{12}}, false), 0x0500, loaded), Status::Ok);
    SetDSLegacyDataSourceReader(previous);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(manager().getDataSourceCount(), 1);
}

TEST_F(DataSourceStreamsTest, AnEntryOfAnotherFormatIsRefused)
{
    CSMemFile file(64);
    {
        CSArchive archive(&file, CArchive::store, 4096);
        ASSERT_EQ(archive.writeWordSafe(static_cast<uint16_t>(1)), Status::Ok);
        // The tests above use format 0x0500. No numbers follow this word, so the entry must be
        // refused on the format alone, and unlike an unreadable entry it makes the whole call
        // fail.
        ASSERT_EQ(archive.writeWordSafe(static_cast<uint16_t>(0x0600)), Status::Ok);
        archive.Close();
    }
    const std::string bytes(reinterpret_cast<const char*>(file.data()), file.getLength());
    bool loaded = true;
    EXPECT_EQ(readLegacyList(manager(), bytes, 0x0610, loaded), Status::BadVersion);
    EXPECT_EQ(manager().getStreamsList().getCount(), 1) << "the entry stays with what it read";
}

// A report file on disk with saved data whose "DataSourceManager" stream
// is then damaged.
class DamagedReportFileTest : public ::testing::Test {
protected:
    // The tests of this fixture create their own file, so only the makers are exchanged.
    void SetUp() override
    {
        ClearCurrentError();
        m_previousManager = DSDataSourceManager::setMaker(&makeStreamTestManager);
        m_previousSource = SetDSDataSourceMaker(&makeStreamTestSource);
    }
    void TearDown() override
    {
        SetDSDataSourceMaker(m_previousSource);
        DSDataSourceManager::setMaker(m_previousManager);
    }
    TestModule m_module;
    TemporaryFolder m_folder;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    DSDataSourceMaker m_previousSource = nullptr;
};

TEST_F(DamagedReportFileTest, OpeningAndClosingLeavesTheFileByteForByte)
{
    const std::filesystem::path path = m_folder.path() / "damaged.rpt";
    const CString name = CString::FromUtf8(path.string());
    // Declared outside the block, because the name is needed again after the writing document is
    // gone. That document and its storage must end before the file's bytes are read for the
    // comparison.
    CString managerStream;
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        IStorage* storage = nullptr;
        ASSERT_EQ(StgCreateDocfile(name, fileStorageMode, 0, &storage), S_OK);
        ASSERT_EQ(document.storeToStorage(storage, true, 0), Status::Ok);
        // The manager's stream is found and its records cut short.
        IEnumSTATSTG* elements = nullptr;
        ASSERT_EQ(storage->EnumElements(0, nullptr, 0, &elements), S_OK);
        STATSTG element;
        ULONG fetched = 0;
        while (elements->Next(1, &element, &fetched) == S_OK && fetched == 1) {
            const CString elementName(element.pwcsName);
            // The number in the name is chosen by the store, so the stream is found by its prefix.
            // The space at the end keeps out elements whose names merely begin with the same word.
            if (std::u16string_view(elementName).rfind(u"DataSourceManager ", 0) == 0)
                managerStream = elementName;
            // The enumerator allocates each name, and the caller has to free it; elementName has
            // already copied the text.
            CoTaskMemFree(element.pwcsName);
        }
        elements->Release();
        ASSERT_FALSE(managerStream.IsEmpty()) << "the report was saved with its data";
        CSOleStreamFile stream;
        // Creating a stream under an existing name replaces it, so the six bytes below are all
        // that is left of the records.
        ASSERT_TRUE(stream.createStream(storage, managerStream, 0x1011));
        const char damaged[] = {0x40, 0x01, 0x00, 0x00, 0x00, 0x7F};
        ASSERT_EQ(stream.write(damaged, sizeof damaged), Status::Ok);
        ASSERT_EQ(stream.close(), Status::Ok);
        // The damage has to be committed before the storage is released, so that it is in the file
        // when the bytes are taken.
        ASSERT_EQ(storage->Commit(0), S_OK);
        storage->Release();
    }
    const std::optional<std::string> before = contentsOf(path);
    ASSERT_TRUE(before.has_value());
    const size_t hashBefore = std::hash<std::string>{}(*before);
    {
        auto document = std::make_unique<RDReportDocument>();
        // Damaged saved data does not stop the report from opening; it opens with no data sources.
        EXPECT_TRUE(document->OnOpenDocument(name));
        EXPECT_EQ(document->getDataSourceManager()->getDataSourceCount(), 0);
        // The open storage still holds the stream: nothing was destroyed,
        // not even in the storage's own transaction.
        CSOleStreamFile kept;
        EXPECT_TRUE(kept.openStream(document->getRootStorage(), managerStream, 0x10));
        // Closed without saving.
        document.reset();
    }
    const std::optional<std::string> after = contentsOf(path);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(std::hash<std::string>{}(*after), hashBefore);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both files in full on a difference;
    // the hashes above give a short message instead.
    EXPECT_TRUE(*after == *before);
}

// Report-state records for the tests: record 90 holding a marker, and a
// count of positioned data that the test sets.
uint32_t statePositioned = 0;
// Counts only the loads that found the right marker, so a load that succeeds with wrong bytes
// still fails the test.
int stateLoads = 0;

uint32_t storeTestState(CSRecordArchive& archive, DSReportState&)
{
    if (const uint32_t status = archive.beginRecord(90, 0x0701, 4))
        return status;
    if (const uint32_t status = archive.writeDword(0x90909090))
        return status;
    return archive.endRecord();
}

// The record is looked up by its tag and must be closed by endRecordRead, so that the manager
// continues with the record after it, the first data source's kind record.
uint32_t loadTestState(CSRecordArchive& archive, DSReportState&)
{
    uint16_t version = 0x0701;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(90, version, 4, length))
        return status;
    uint32_t marker = 0;
    if (const uint32_t status = archive.readDword(marker))
        return status;
    if (marker == 0x90909090)
        ++stateLoads;
    return archive.endRecordRead();
}

uint32_t countTestState(const DSReportState&)
{
    return statePositioned;
}

class StateRecordsTest : public DataSourceStreamsTest {
protected:
    // The base goes first, and its storage and document exist before the record functions are
    // exchanged; TearDown runs the other way round. The globals are reset, as they would otherwise
    // carry over from the test before.
    void SetUp() override
    {
        DataSourceStreamsTest::SetUp();
        statePositioned = 0;
        stateLoads = 0;
        m_previousRecords = SetDSReportStateRecords({&storeTestState, &loadTestState, &countTestState});
    }
    void TearDown() override
    {
        SetDSReportStateRecords(m_previousRecords);
        DataSourceStreamsTest::TearDown();
    }
    DSReportStateRecords m_previousRecords;
};

TEST_F(StateRecordsTest, EachSetsStateComesAfterItsSetRecord)
{
    make()->marker = 1;
    const ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });
    std::vector<uint16_t> tags;
    for (const StreamRecord& record : topLevelRecords(bytes))
        tags.push_back(record.tag);
    // Record 90 stands once, between the set record and the set's first data source, so a set's
    // state is already loaded when its data sources are read.
    EXPECT_EQ(tags, (std::vector<uint16_t>{1, 3, 90, 54, 77, 4, 2}));
    RDReportDocument other;
    ASSERT_EQ(loadSets(bytes, other), Status::Ok);
    EXPECT_EQ(stateLoads, 1);
    EXPECT_EQ(manager(&other).getDataSourceCount(), 1);
}

struct PlacementCase {
    uint32_t positioned;
    // Offset, length and whether it is in place, of three data sources in
    // node order.
    uint32_t offsets[3];
    uint32_t lengths[3];
    bool placed[3];
    // The shift each data source should be told, in the same node order as the arrays above and
    // not in offset order.
    uint32_t shifts[3];
};

class PlacementTest : public StateRecordsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, SavedDataIsShiftedOverTheGapsInOffsetOrder)
{
    const PlacementCase& c = GetParam();
    // The number of positioned data is what starts the pass: with 0 no data source is shifted,
    // whatever its offset.
    statePositioned = c.positioned;
    std::vector<FakeDataSource*> sources;
    for (int i = 0; i < 3; ++i) {
        // Added directly, each is a root of its own.
        auto* made = new FakeDataSource(DSDataSource::KindDataSource,
            new DSDataSourceParameters(m_document.get(), nullptr), nullptr);
        made->savedOffset = c.offsets[i];
        made->savedLength = c.lengths[i];
        made->placed = c.placed[i];
        // Marked as unconverted, as in the other tests that need every data source written.
        made->unicodeConverted = false;
        DSDataNode* node = nullptr;
        ASSERT_EQ(manager().addDataSource(made, node, false), Status::Ok);
        sources.push_back(made);
    }
    (void)archived([this](CSRecordArchive& archive) { return manager().store(archive); });
    // The pass runs as part of the store, so the written bytes are dropped and only the shifts
    // noted by the fakes are looked at.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sources[static_cast<size_t>(i)]->shift, c.shifts[i]) << "data source " << i;
}

// Expected where the pass must not touch a data source. It cannot be 0, because 0 is a real shift,
// the one given to data that is already at the front.
constexpr uint32_t unshifted = 0xFFFFFFFF;

// A shift is the sum of the gaps up to that place: 5 for offset 10 and 5 + 25 = 30 for offset 40,
// which puts the data at 0, 5 and 10 without holes. In the last case the data at 10 is skipped, so
// offset 40 is measured from the end at 5 and shifts by 35.
INSTANTIATE_TEST_SUITE_P(Passes, PlacementTest,
    ::testing::Values(
        // No positioned data: no pass.
        PlacementCase{0, {10, 0, 40}, {5, 5, 5}, {false, false, false}, {unshifted, unshifted, unshifted}},
        // In offset order 0, 10, 40: gaps 0, 5 (10 - 5), 25 (40 - 15).
        PlacementCase{1, {10, 0, 40}, {5, 5, 5}, {false, false, false}, {5, 0, 30}},
        // One in place is left alone and leaves the previous end as it was.
        PlacementCase{2, {10, 0, 40}, {5, 5, 5}, {true, false, false}, {unshifted, 0, 35}}));

// What a test puts into a set's report state and reads back of it.
struct StoredStateCase {
    // Serves both as the message of a failed check and, with its spaces replaced, as the name of
    // the test.
    const char* name;
    uint16_t constantDatabaseFields;
    uint16_t recurringDatabaseFields;
    uint32_t databaseRecord;
    uint32_t constantFormulaLength;
    uint16_t constantFormulas;
    uint16_t recurringFormulas;
    uint16_t originalOrderGroups;
    // Signed, because -1 is also a value that must survive the round trip.
    int16_t sortingOnServer;
    int16_t selectionOnServer;
    const char16_t* text;
};

class StateRoundTripTest : public DataSourceStreamsTest, public ::testing::WithParamInterface<StoredStateCase> {
protected:
    void SetUp() override
    {
        DataSourceStreamsTest::SetUp();
        m_previousRecords = SetDSReportStateRecords(ReportStateRecordsOfTheState());
    }
    void TearDown() override
    {
        SetDSReportStateRecords(m_previousRecords);
        DataSourceStreamsTest::TearDown();
    }
    DSReportStateRecords m_previousRecords;
};

TEST_P(StateRoundTripTest, TheManagersStreamKeepsEachSetsReportState)
{
    const StoredStateCase& c = GetParam();
    make()->marker = 0x33333333;
    DSDataSet* set = manager().getDataSet(0);
    ASSERT_NE(set, nullptr);
    // The set is prepared before its report state is dereferenced on the next line.
    ASSERT_EQ(set->prepare(), Status::Ok);
    DSReportState& state = *set->getReportState();
    state.counts().constantDatabaseFields = c.constantDatabaseFields;
    state.counts().recurringDatabaseFields = c.recurringDatabaseFields;
    state.lengths().databaseRecord = c.databaseRecord;
    // The recurring length is the same 6 for each case and is checked against that number after
    // loading.
    state.setFormulaLengths(c.constantFormulaLength, 6);
    state.setFormulaCounts(c.constantFormulas, c.recurringFormulas, 0);
    state.setOriginalOrderGroupCount(c.originalOrderGroups);
    state.setServerWork(c.sortingOnServer, c.selectionOnServer);
    state.setStoredText(c.text);
    const ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });

    // The state's records sit between the set record and its data source.
    std::vector<uint16_t> tags;
    // Record 5 may be of the wider form.
    for (const StreamRecord& record : topLevelRecords(bytes, 0x0702))
        tags.push_back(record.tag);
    // Only the ends of the state's records are fixed: 5 comes right after the set record and 10
    // right before the first data source. What lies between may vary. The check on setRecord + 1
    // comes before that place is read.
    const auto setRecord = std::find(tags.begin(), tags.end(), DSEngineDataSourceManager::SetRecordTag);
    ASSERT_NE(setRecord, tags.end()) << c.name;
    ASSERT_LT(setRecord + 1, tags.end()) << c.name;
    EXPECT_EQ(*(setRecord + 1), 5) << c.name;
    const auto dataSource = std::find(tags.begin(), tags.end(), DSDataSource::KindRecordTag);
    ASSERT_NE(dataSource, tags.end()) << c.name;
    EXPECT_EQ(*(dataSource - 1), 10) << c.name;

    // Reading adds the mandatory special variables from the report's fields.
    reporttest::TestReport other;
    ASSERT_EQ(loadSets(bytes, *other.document), Status::Ok) << c.name;
    DSEngineDataSourceManager& loaded = manager(other.document);
    ASSERT_EQ(loaded.getDataSetCount(), 1) << c.name;
    ASSERT_EQ(loaded.getDataSourceCount(), 1) << c.name;
    EXPECT_EQ(static_cast<FakeDataSource*>(loaded.getDataSource(0))->marker, 0x33333333u) << c.name;
    const DSReportState* back = loaded.getDataSet(0)->getReportState();
    ASSERT_NE(back, nullptr) << c.name;
    EXPECT_EQ(back->getCounts().constantDatabaseFields, c.constantDatabaseFields) << c.name;
    EXPECT_EQ(back->getCounts().recurringDatabaseFields, c.recurringDatabaseFields) << c.name;
    EXPECT_EQ(back->getLengths().databaseRecord, c.databaseRecord) << c.name;
    EXPECT_EQ(back->getConstantFormulaLength(), c.constantFormulaLength) << c.name;
    EXPECT_EQ(back->getRecurringFormulaLength(), 6u) << c.name;
    EXPECT_EQ(back->getConstantFormulaCount(), c.constantFormulas) << c.name;
    EXPECT_EQ(back->getSortingOnServer(), c.sortingOnServer) << c.name;
    EXPECT_EQ(back->getSelectionOnServer(), c.selectionOnServer) << c.name;
    EXPECT_EQ(back->getStoredText(), CString(c.text)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(States, StateRoundTripTest,
    ::testing::Values(StoredStateCase{"short lengths", 3, 10, 46, 9, 2, 5, 1, 1, 0, u"kept"},
        // A length past 16 bits widens every length of the record.
        StoredStateCase{"a long constant record", 0, 1, 70000, 65536, 1, 0, 0, 0, 1, u""},
        StoredStateCase{"servers at work", 1, 0, 4, 1, 0, 0, 2, -1, -1, u"t\u00e9xt"}),
    [](const ::testing::TestParamInfo<StoredStateCase>& info) {
        std::string name = info.param.name;
        // Test names may not contain spaces, so "servers at work" becomes "servers_at_work".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(DataSourceStreamsTest, AReadingDataSourceComesBackStoredWithItsParametersAndNoData)
{
    SetDSDataSourceMaker(nullptr);
    // Clearing the maker alone would give stored data sources, as in the test of the copied
    // streams. With this call the manager makes data sources that read, which the dynamic_cast
    // below confirms by failing.
    InstallReadingDataSources(nullptr);
    auto* drill = new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, GroupPath(), 0);
    DSDataSource* report = nullptr;
    ASSERT_EQ(manager().getOrCreateDataSource(DSDataSourceParameters(m_document.get(), nullptr), report), Status::Ok);
    DSDataSourceBase* drilled = nullptr;
    ASSERT_EQ(manager().getOrCreateDataSource(DSDataSourceParameters(m_document.get(), drill), drilled), Status::Ok);
    ASSERT_EQ(dynamic_cast<DSStoredDataSource*>(report), nullptr) << "made to read";
    const ManagerBytes bytes = archived([this](CSRecordArchive& archive) { return manager().store(archive); });
    RDReportDocument other;
    manager(&other).setRootStorage(m_storage);
    // The makers for reading are still installed during the load, yet the data sources must come
    // back as stored ones: loading restores what was saved and does not make a new reader.
    ASSERT_EQ(loadSets(bytes, other), Status::Ok);
    InstallReadingDataSources(nullptr);
    SetDSDataSourceMaker(&makeStreamTestSource);
    DSEngineDataSourceManager& loaded = manager(&other);
    ASSERT_GE(loaded.getDataSourceCount(), 1);
    for (int32_t i = 0; i < loaded.getDataSourceCount(); ++i) {
        auto* stored = dynamic_cast<DSStoredDataSource*>(loaded.getDataSource(i));
        ASSERT_NE(stored, nullptr);
        // Nothing was read before the store, so there was no data to save and the stored data
        // sources have parameters but no streams.
        EXPECT_EQ(stored->getSavedStreamCount(), 0);
    }
    EXPECT_EQ(loaded.getDataSource(0)->getKind(), DSDataSource::KindDataSource);
}

} // namespace
