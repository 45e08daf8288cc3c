// The bursting index manager: which fields get indexes from which batches,
// tiny budgets that spill values and entries before the merge, indexing on
// a worker thread, records 110 to 115 and the four permanent streams of a
// compound file (as an independent reader lists them), a group stored in a
// later format dropped on load, and damaged records answered by status.
#include "data/bursting/SRBurstingIndexManager.h"

#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/saved/SRBatch.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "tests/data/bursting/BurstingTestSupport.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace burstingtest;
using namespace reporttest;

namespace {

// Every value's records of every index of a group, in value order: what
// the index answers, for comparing two managers.
std::vector<std::vector<uint32_t>> managerAnswers(SRBurstingIndexManager& manager, SRBursting::Group group,
    uint32_t batches)
{
    // The values themselves are not part of the answer: each inner list belongs to one value and
    // is known by its position, index after index. Two managers therefore compare equal only if
    // they hold their indexes in the same order with the same number of distinct values.
    std::vector<std::vector<uint32_t>> answers;
    for (const auto& index : manager.getIndexes(group)) {
        EXPECT_TRUE(index->isUsable());
        for (uint32_t v = 0; v < index->getDistinctValueCount(); ++v) {
            // Stays null when the index hands out no list. The value then still adds an empty list
            // below, which keeps the positions of the later values in step.
            const SRBatchBurstingIndexList* entries = nullptr;
            EXPECT_EQ(index->getEntries(v, entries), Status::Ok);
            // A batch takes 125 bytes, which is 1000 bits, and an entry is placed by its own batch
            // number: record 3 of batch 2 becomes bit 3 of byte 250. `batches` must be above the
            // highest batch number indexed, or the write runs past the vector.
            std::vector<uint8_t> bits(size_t{125} * batches, 0);
            if (entries)
                for (const auto& entry : *entries)
                    entry->orInto(bits.data() + size_t{entry->getBatchNumber()} * 125);
            // RecordsOf takes just the number of batches from the counts, so 1000 also does for a
            // short last batch. A stray bit beyond its last record would appear as an extra record
            // number and make the comparison fail.
            answers.push_back(RecordsOf(bits.data(), std::vector<uint32_t>(batches, 1000)));
        }
    }
    return answers;
}

// Record `i` of the fixture: a number with long runs and scattered
// repeats, a text of a few values, a date-time, some of each absent.
TestRecord managerRecord(uint32_t i)
{
    // The record depends on `i` alone, so managers fed the same numbers can be compared, and
    // managerExpected can work out answers without an index. Since 7919 leaves 59 when divided by
    // 60, the number counts down: record 1 holds 59, record 2 holds 58, record 43 holds 17. Record
    // 0 has neither number nor text.
    TestRecord record;
    if (i % 11 != 0)
        record.number(0, (i * 7919u) % 60);
    if (i % 13 != 0)
        record.text(1, i % 3 == 0 ? u"west" : (i % 3 == 1 ? u"east" : u"north"));
    // Present in every record, so this field has no null value. The day moves on every 500 records
    // and the time alternates between 0 and 3600 seconds: record 501 is day 45001 at 3600.
    record.dateTime(3, 45000 + static_cast<int32_t>(i / 500), static_cast<int32_t>(i % 2) * 3600);
    return record;
}

// Finds the answer by going through all record numbers, without an index. The two conditions
// repeat those of managerRecord and must change along with them. An absent number is not a zero:
// record 0 computes to 0 but is left out, and for 17 the list starts 43, 103, 163 and passes over
// 583, a multiple of 11.
std::vector<uint32_t> managerExpected(uint32_t records, double number)
{
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < records; ++i)
        if (i % 11 != 0 && (i * 7919u) % 60 == number)
            expected.push_back(i);
    return expected;
}

// Gives the tests a report with three database fields and a formula, and the means to store a
// manager and load it back. A stored manager has two halves, the record bytes and the streams in a
// compound file, and a load needs both. The storages opened here belong to the fixture, and a test
// gives one up through release, not by calling Release itself.
class BurstingManagerTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_number = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_text = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_stamp = m_report.addDatabaseField(u"Orders", u"Stamp", RDFieldDefinition::DateTimeType);
        m_formula = m_report.addFormula(u"Bonus", u"1");
    }
    void TearDown() override
    {
        // Picks up storages a test left open, also when a failed assertion ended it early. An
        // entry is null if its storage could not be opened.
        for (auto& [name, storage] : m_storages)
            if (storage)
                storage->Release();
        m_storages.clear();
        ReportTest::TearDown();
    }
    // The slots must agree with what the records fill: managerRecord writes 0, 1 and 3, while slot
    // 2 is filled by the formula batches that the tests build themselves.
    void addFields(TestBurstingSource& source)
    {
        source.addBurstingField(m_number, 0);
        source.addBurstingField(m_text, 1);
        source.addBurstingField(m_stamp, 3);
        source.addBurstingField(m_formula, 2);
    }
    // Cuts the records into batches of 1000, so 5400 records give batches 0 to 5, the last with
    // 400. A failing ASSERT here leaves this helper but not the calling test, which goes on with
    // fewer batches.
    void indexRecords(SRBurstingIndexManager& manager, uint32_t records)
    {
        for (uint32_t start = 0; start < records; start += 1000) {
            // Record `i` becomes record `i - start` of its batch, so batch number × 1000 plus the
            // position gives `i` again. RecordsOf and managerExpected rely on that numbering.
            TestBatch batch(static_cast<uint16_t>(start / 1000));
            for (uint32_t i = start; i < std::min(records, start + 1000); ++i)
                batch.add(managerRecord(i));
            ASSERT_EQ(manager.indexBatch(SRBursting::DatabaseGroup, batch), Status::Ok);
        }
    }

    // Opens a storage under a short name and keeps the reference in m_storages; the caller borrows
    // the pointer until release or TearDown. Asking for the same name again ends the earlier
    // opening, so older pointers to it must not be used any more.
    IStorage* storage(const std::string& name, bool create)
    {
        // Must come before the open: both modes ask for STGM_SHARE_EXCLUSIVE, which a storage
        // still open on the same file would refuse.
        release(name);
        const std::u16string path = pathOf(name).u16string();
        IStorage* made = nullptr;
        const HRESULT result = create
            ? StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &made)
            : StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &made);
        EXPECT_EQ(result, S_OK) << name;
        // Stored even after a failed open, as null, which is why release and TearDown test the
        // pointer.
        m_storages[name] = made;
        return made;
    }
    void release(const std::string& name)
    {
        auto found = m_storages.find(name);
        if (found == m_storages.end())
            return;
        // Streams come before their storage, because a compound file's streams are no longer
        // usable once the storage they were opened from is released. The call names no storage:
        // m_permanent serves all storages of the fixture.
        EXPECT_EQ(m_permanent.closeAll(), Status::Ok);
        if (found->second)
            found->second->Release();
        m_storages.erase(found);
    }
    std::filesystem::path pathOf(const std::string& name) const { return m_folder.path() / (name + ".rpt"); }
    SRPermanentStreams streamsOf(IStorage* storage) { return {&m_permanent, m_report.document, storage}; }

    // Returns just the records; the contents of the indexes go to streams in `target`. A null
    // target will do for a manager without indexes.
    Bytes storeManager(SRBurstingIndexManager& manager, IStorage* target)
    {
        return writeRecords(ArchiveKind::plain, &m_report,
            [&](CSRecordArchive& archive) { return manager.store(archive, streamsOf(target)); });
    }
    // Hands the status back without checking it, since some tests expect the load to fail. `bytes`
    // and `source` must come from the same store.
    uint32_t loadManager(SRBurstingIndexManager& manager, const Bytes& bytes, IStorage* source)
    {
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        return manager.load(*reader, streamsOf(source));
    }

    TestReport m_report;
    // Declared after m_report because its initializer reads m_report.document; members are built
    // in the order of declaration and destroyed in reverse.
    DSPmtStreamMgr m_permanent{m_report.document};
    // Each entry that is not null holds one reference, given back by release or TearDown.
    std::map<std::string, IStorage*> m_storages;
    RDDatabaseFieldDefinition* m_number = nullptr;
    RDDatabaseFieldDefinition* m_text = nullptr;
    RDDatabaseFieldDefinition* m_stamp = nullptr;
    RDFormulaFieldDefinition* m_formula = nullptr;
};

TEST_F(BurstingManagerTest, AReportWithoutBurstingFieldsStoresAnEmptyManager)
{
    TestBurstingSource source;
    SRBurstingIndexManager manager(source);
    TestBatch batch(0);
    batch.add(managerRecord(1));
    // The batch has a record but the source names no fields, so there is nothing to index, and
    // this has to count as success.
    ASSERT_EQ(manager.indexBatch(SRBursting::DatabaseGroup, batch), Status::Ok);
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    EXPECT_TRUE(manager.getIndexes(SRBursting::DatabaseGroup).empty());
    const Bytes bytes = storeManager(manager, nullptr);

    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    std::vector<uint16_t> tags;
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    // Walks the records without the manager's own load, to check the stored form itself. The loop
    // ends at the first header that cannot be read, here the end of the bytes.
    while (reader->readRecordHeader(tag, version, length) == Status::Ok) {
        tags.push_back(tag);
        if (tag == SRBurstingIndexManager::HeaderTag) {
            // Starts at 9 so that the zeros expected below can only have come from the record.
            uint16_t counts[2] = {9, 9};
            ASSERT_EQ(reader->readWord(counts[0]), Status::Ok);
            ASSERT_EQ(reader->readWord(counts[1]), Status::Ok);
            EXPECT_EQ(counts[0], 0);
            EXPECT_EQ(counts[1], 0);
        }
        ASSERT_EQ(reader->skipRestOfRecord(), Status::Ok);
    }
    // The header and the end record enclose four stream descriptions, which are written even when
    // there is nothing to describe. No index record stands between the last 115 and the 111.
    EXPECT_EQ(tags, (std::vector<uint16_t>{110, 115, 115, 115, 115, 111}));
    SRBurstingIndexManager loaded(source);
    EXPECT_EQ(loadManager(loaded, bytes, nullptr), Status::Ok);
}

TEST_F(BurstingManagerTest, DatabaseBatchesIndexDatabaseFieldsAndFormulaBatchesFormulas)
{
    TestBurstingSource source;
    addFields(source);
    SRBurstingIndexManager manager(source);
    indexRecords(manager, 10);
    // The source lists four fields; the formula is left for the batches of its own group.
    ASSERT_EQ(manager.getIndexes(SRBursting::DatabaseGroup).size(), 3u);
    EXPECT_TRUE(manager.getIndexes(SRBursting::FormulaGroup).empty());
    // Number 0 again: the two groups count their batches separately, so this does not clash with
    // the database batch 0.
    TestBatch formulas(0);
    for (uint32_t i = 0; i < 10; ++i)
        formulas.add(TestRecord().date(2, 45000 + static_cast<int32_t>(i % 2)));
    ASSERT_EQ(manager.indexBatch(SRBursting::FormulaGroup, formulas), Status::Ok);
    ASSERT_EQ(manager.getIndexes(SRBursting::FormulaGroup).size(), 1u);
    EXPECT_EQ(manager.findIndex(m_formula), manager.getIndexes(SRBursting::FormulaGroup)[0].get());
    EXPECT_EQ(manager.findIndex(m_number)->getGroup(), SRBursting::DatabaseGroup);
    // A date-time field is indexed with option 8.
    EXPECT_EQ(manager.findIndex(m_stamp)->getOption(), 8u);
    EXPECT_EQ(manager.findIndex(m_text)->getOption(), 0u);
    // The distinct values are asked after this call, which finishes the indexes from what the
    // batches left behind.
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    EXPECT_EQ(manager.findIndex(m_formula)->getDistinctValueCount(), 2u);
    // Ten records suffice for all four: record 0 has no text and gives the null, then 1, 2 and 3
    // give east, north and west.
    EXPECT_EQ(manager.findIndex(m_text)->getDistinctValueCount(), 4u) << "null, east, north, west";
    EXPECT_EQ(manager.findIndex(m_stamp)->getDistinctValueCount(), 2u) << "one day, two times";
}

TEST_F(BurstingManagerTest, TinyBudgetsSpillValuesAndEntriesAndTheMergeKeepsEveryRecord)
{
    TestBurstingSource reference;
    addFields(reference);
    // The same records under the default budgets, as the yardstick for the manager with the tiny
    // ones.
    SRBurstingIndexManager plain(reference);
    indexRecords(plain, 5400);
    ASSERT_EQ(plain.completeAll(), Status::Ok);

    TestBurstingSource source;
    addFields(source);
    SRBurstingIndexManager manager(source);
    // Has to precede the first batch, as the budgets are meant to run out while records are being
    // indexed. The checks on runs and spilled entries below make sure that they did; with larger
    // budgets the test would no longer reach the merge.
    manager.setBudgets({4000, 4000, 1000, 400});
    indexRecords(manager, 5400);
    SRFieldBurstingIndex* number = manager.findIndex(m_number);
    EXPECT_GT(number->getRuns().size(), 2u) << "values spilled in several runs";
    EXPECT_TRUE(manager.hasSpilledEntries(SRBursting::DatabaseGroup));
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    EXPECT_FALSE(manager.hasSpilledEntries(SRBursting::DatabaseGroup));
    // The merge leaves a single run per index, where several existed before. `number` is still the
    // same index object, so the pointer taken before completeAll stays in use.
    ASSERT_EQ(number->getRuns().size(), 1u);
    EXPECT_EQ(managerAnswers(manager, SRBursting::DatabaseGroup, 6), managerAnswers(plain, SRBursting::DatabaseGroup, 6));
    // The entries stream now holds the merged entries, and the streams the
    // merge no longer needs went back.
    ASSERT_EQ(manager.flushFiles(), Status::Ok);
    // The length of stream 9 can be read although the manager has given it back:
    // TestBurstingSource merely counts a release and keeps the stream.
    EXPECT_EQ(manager.getRegionLength(8), source.stream(9)->getLength());
    EXPECT_EQ(source.releases(9), 1u);
    EXPECT_EQ(source.releases(11), 1u);
    // Both ends of the range 0 to 59 and one value inside it. Zero also checks that records
    // without a number are not taken for zeros.
    for (double v : {0.0, 17.0, 59.0}) {
        uint32_t position = 0;
        bool found = false;
        // Encodes the key the same way as the records. The value 17 becomes the 8-byte double
        // 1700.0 in slot 0, which starts after the 2-byte bitmap, hence bytes 2 to 9.
        TestRecord key;
        key.number(0, v);
        SRBurstingValue value;
        value.isNull = false;
        value.bytes.assign(key.bytes().begin() + 2, key.bytes().begin() + 10);
        ASSERT_EQ(number->findValue(value, position, found), Status::Ok);
        ASSERT_TRUE(found) << v;
        // A second way to the same value, through a filter tree with one leaf, `Amount` equal to
        // `v`. Unlike the key above, the range takes the plain number, 17 and not 1700. The 6
        // batches and 5400 records must fit what was indexed.
        BurstingFieldRangeTree tree(&manager, 6, false, 5400);
        auto leaf = std::make_unique<FieldRangeNode>();
        leaf->kind = FieldRangeNodeKind::Range;
        leaf->range = std::make_unique<FieldRange>(m_number, FieldRangeOperator::EqualTo,
            std::vector<FieldRangeValue>{FieldRangeValue::ofNumber(v)});
        tree.setRoot(std::move(leaf));
        ASSERT_EQ(tree.updateFilterFromBurstingIndex(), Status::Ok);
        ASSERT_EQ(tree.getFilterState(), 0);
        const uint8_t* bitmap = nullptr;
        // Five counts of 1000 and one of 400, matching the batches of indexRecords.
        const std::vector<uint32_t> counts = BatchCounts(5400);
        ASSERT_EQ(tree.evaluate(bitmap, counts), Status::Ok);
        EXPECT_EQ(RecordsOf(bitmap, counts), managerExpected(5400, v)) << v;
    }
}

TEST_F(BurstingManagerTest, ASavedRecordBatchIsIndexedFromItsItemsInMemory)
{
    TestBurstingSource reference;
    addFields(reference);
    SRBurstingIndexManager plain(reference);
    indexRecords(plain, 700);
    ASSERT_EQ(plain.completeAll(), Status::Ok);

    // Describes a partly filled batch: room for 1000 items of 54 bytes, 700 of them in use. The
    // batch number 0 matches the single batch of the reference.
    SRBatch::Creation creation;
    creation.capacity = 1000;
    creation.itemSize = kRecordSize;
    creation.count = 700;
    creation.batchNumber = 0;
    creation.kind = 2;
    void* fill = std::malloc(size_t{1000} * kRecordSize);
    ASSERT_NE(fill, nullptr);
    // Items lie one after another without gaps, record `i` at byte `i` × 54.
    for (uint32_t i = 0; i < 700; ++i)
        std::memcpy(static_cast<uint8_t*>(fill) + size_t{i} * kRecordSize, managerRecord(i).bytes().data(), kRecordSize);
    // The buffer remains the test's own and is freed before the result is checked, so it does not
    // leak if create returns null.
    std::unique_ptr<SRBatch> batch(SRBatch::create(creation, fill));
    std::free(fill);
    ASSERT_NE(batch, nullptr);
    // Presents the saved batch through the same interface as TestBatch, so indexBatch needs no
    // separate path for it.
    SRSavedBurstingBatch saved(*batch);
    EXPECT_EQ(saved.getRecordCount(), 700u);
    TestBurstingSource source;
    addFields(source);
    SRBurstingIndexManager manager(source);
    ASSERT_EQ(manager.indexBatch(SRBursting::DatabaseGroup, saved), Status::Ok);
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    EXPECT_EQ(managerAnswers(manager, SRBursting::DatabaseGroup, 1), managerAnswers(plain, SRBursting::DatabaseGroup, 1));
}

TEST_F(BurstingManagerTest, AFieldWhosePlaceIsUnknownLeavesItsGroupUnanswered)
{
    TestBurstingSource source;
    source.addBurstingField(m_number, 0);
    source.addUnplacedBurstingField(m_text);
    SRBurstingIndexManager manager(source);
    TestBatch batch(0);
    for (uint32_t i = 0; i < 20; ++i)
        batch.add(managerRecord(i));
    // The status is the one locateField gives for the text field, which was added without a place.
    EXPECT_EQ(manager.indexBatch(SRBursting::DatabaseGroup, batch), Status::NotSupported);
    EXPECT_NE(manager.completeAll(), Status::Ok);
    // The number has a known place and is still refused: a batch that could not be indexed in full
    // makes the whole group unusable, not just the field at fault.
    EXPECT_FALSE(manager.isUsableFor(m_number));
    EXPECT_FALSE(manager.isUsableFor(m_text));
}

// A data source whose bursting files are the data set's shared temporary
// streams.
class SharedStreamsSource : public TestBurstingSource {
public:
    explicit SharedStreamsSource(DSTempStreamMgr& streams) : m_streams(&streams), m_manager(&streams) {}
    // Replaces the streams per kind of the base class, whose stream() and releases() therefore
    // have nothing to report for this source. The fields and their places still come from the
    // base.
    CSFileBase* getTempStream(uint32_t kind, uint32_t& regionStart) override
    {
        return m_streams.getTempStream(kind, regionStart);
    }
    void releaseTempStream(uint32_t, CSFileBase* stream) override { m_streams.releaseTempStream(stream, true); }
    DSTempStreamMgr& manager() { return *m_manager; }

private:
    SRBurstingTempStreams m_streams;
    DSTempStreamMgr* m_manager;
};

TEST_F(BurstingManagerTest, TheBurstingFilesCanBeTheDataSetsSharedStreams)
{
    TestBurstingSource reference;
    addFields(reference);
    SRBurstingIndexManager plain(reference);
    indexRecords(plain, 2600);
    ASSERT_EQ(plain.completeAll(), Status::Ok);

    RDTempStreamMgr documentStreams(nullptr);
    DSTempStreamMgr shared(&documentStreams);
    {
        // The block makes the streams' return observable. The manager is declared after the source
        // and so is destroyed first, while the source is still there to take streams back;
        // `shared` outlives both and can be asked for its count afterwards.
        SharedStreamsSource source(shared);
        addFields(source);
        SRBurstingIndexManager manager(source);
        manager.setBudgets({6000, 6000, 1500, 500});
        indexRecords(manager, 2600);
        ASSERT_EQ(manager.completeAll(), Status::Ok);
        EXPECT_EQ(managerAnswers(manager, SRBursting::DatabaseGroup, 3), managerAnswers(plain, SRBursting::DatabaseGroup, 3));
        // Of the four kinds of the group only the entries and the values
        // stay once the indexes are complete.
        EXPECT_EQ(shared.getStreamCount(), 2u);
    }
    EXPECT_EQ(shared.getStreamCount(), 0u) << "every stream given back";
}

TEST_F(BurstingManagerTest, BatchesIndexedOnAWorkerThreadGiveTheSameIndexes)
{
    TestBurstingSource reference;
    addFields(reference);
    SRBurstingIndexManager plain(reference);
    indexRecords(plain, 4200);
    ASSERT_EQ(plain.completeAll(), Status::Ok);

    TestBurstingSource source;
    addFields(source);
    SRBurstingIndexManager manager(source);
    manager.setBudgets({8000, 8000, 2000, 800});
    // All batches are built before the thread starts and outlive it, so the worker has nothing to
    // do but index them.
    std::vector<std::unique_ptr<TestBatch>> batches;
    for (uint32_t start = 0; start < 4200; start += 1000) {
        batches.push_back(std::make_unique<TestBatch>(static_cast<uint16_t>(start / 1000)));
        for (uint32_t i = start; i < std::min(4200u, start + 1000); ++i)
            batches.back()->add(managerRecord(i));
    }
    // A plain variable is enough: the worker alone writes it, and this thread reads it after the
    // join. A later success does not overwrite a failure, as only a status other than zero is
    // assigned.
    uint32_t workerStatus = Status::Ok;
    std::thread worker([&] {
        for (auto& batch : batches)
            if (const uint32_t status = manager.indexBatch(SRBursting::DatabaseGroup, *batch))
                workerStatus = status;
    });
    // The engine's thread asks meanwhile, as the read path does.
    for (int i = 0; i < 100; ++i)
        (void)manager.isUsableFor(m_number);
    // Must come before completeAll, which may not start while batches are still being indexed, and
    // before `workerStatus` is read.
    worker.join();
    EXPECT_EQ(workerStatus, Status::Ok);
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    EXPECT_EQ(managerAnswers(manager, SRBursting::DatabaseGroup, 5), managerAnswers(plain, SRBursting::DatabaseGroup, 5));
}

TEST_F(BurstingManagerTest, IndexesRoundTripThroughFourStreamsOfACompoundFile)
{
    TestBurstingSource source;
    addFields(source);
    SRBurstingIndexManager manager(source);
    manager.setBudgets({6000, 6000, 1500, 500});
    indexRecords(manager, 3300);
    TestBatch formulas(0);
    for (uint32_t i = 0; i < 700; ++i)
        formulas.add(TestRecord().date(2, 45000 + static_cast<int32_t>(i % 9)));
    ASSERT_EQ(manager.indexBatch(SRBursting::FormulaGroup, formulas), Status::Ok);
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    const Bytes bytes = storeManager(manager, storage("saved", true));
    // Two groups with records fill all four streams, so each description must carry a stream
    // number and a length.
    for (uint32_t i = 0; i < SRBurstingIndexManager::StreamCount; ++i) {
        EXPECT_NE(manager.getStreamInfo(i).streamNumber, 0u) << i;
        EXPECT_EQ(manager.getStreamInfo(i).word, 0x800);
        EXPECT_GT(manager.getStreamInfo(i).second, 0u) << i;
    }
    // Ends the exclusive hold on the file and closes the written streams, so that the load reads
    // what reached the file.
    release("saved");

    // No fields are added to this source: the loaded indexes find their fields through the stored
    // records and the report.
    TestBurstingSource loadedSource;
    SRBurstingIndexManager loaded(loadedSource);
    ASSERT_EQ(loadManager(loaded, bytes, storage("saved", false)), Status::Ok);
    ASSERT_EQ(loaded.getIndexes(SRBursting::DatabaseGroup).size(), 3u);
    ASSERT_EQ(loaded.getIndexes(SRBursting::FormulaGroup).size(), 1u);
    EXPECT_EQ(loaded.findIndex(m_stamp)->getOption(), 8u);
    EXPECT_EQ(managerAnswers(loaded, SRBursting::DatabaseGroup, 4), managerAnswers(manager, SRBursting::DatabaseGroup, 4));
    EXPECT_EQ(managerAnswers(loaded, SRBursting::FormulaGroup, 1), managerAnswers(manager, SRBursting::FormulaGroup, 1));

    // Stored again from what was loaded, the records are the same.
    TestBurstingSource againSource;
    const Bytes again = storeManager(loaded, storage("again", true));
    release("again");
    EXPECT_EQ(again.size(), bytes.size());

    // Without keeping loaded indexes, nothing stays.
    TestBurstingSource dropping;
    // Set before the load, which is when the manager has to decide. Dropping the indexes is not an
    // error, so the load still answers Ok.
    dropping.keepLoaded = false;
    SRBurstingIndexManager dropped(dropping);
    ASSERT_EQ(loadManager(dropped, bytes, storage("saved", false)), Status::Ok);
    EXPECT_TRUE(dropped.getIndexes(SRBursting::DatabaseGroup).empty());
    EXPECT_TRUE(dropped.getIndexes(SRBursting::FormulaGroup).empty());
    release("saved");
}

TEST_F(BurstingManagerTest, AnIndependentReaderListsTheFourStreams)
{
    // An empty answer means there is no Python with olefile; the macro then decides between
    // skipping and failing.
    const std::string python = storagetest::PythonWithOlefile();
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    TestBurstingSource source;
    addFields(source);
    SRBurstingIndexManager manager(source);
    indexRecords(manager, 1500);
    TestBatch formulas(0);
    formulas.add(TestRecord().date(2, 45000));
    ASSERT_EQ(manager.indexBatch(SRBursting::FormulaGroup, formulas), Status::Ok);
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    (void)storeManager(manager, storage("listed", true));
    // The other process can open the file only once this one has let go of it.
    release("listed");
    const std::filesystem::path script = m_folder.path() / "list.py";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the script before it is run.
    std::ofstream(script) << "import sys, olefile\n"
                             "ole = olefile.OleFileIO(sys.argv[1])\n"
                             "for entry in ole.listdir(streams=True, storages=False):\n"
                             "    print('/'.join(entry) + '|' + str(ole.get_size(entry)))\n";
    const auto listing = storagetest::RunCommand(
        python + " " + storagetest::Quoted(script.string()) + " " + storagetest::Quoted(pathOf("listed").string()));
    ASSERT_TRUE(listing.has_value());
    for (uint32_t i = 0; i < SRBurstingIndexManager::StreamCount; ++i) {
        const DSPmtStreamInfo& info = manager.getStreamInfo(i);
        const std::u16string base = SRBurstingIndexManager::StreamNames[i];
        // Builds the name as it appears in the file: the base name, a space, the stream number and
        // the letter l, so number 3 ends in " 3l". Copying the characters one by one into a narrow
        // string works for ASCII names only.
        const std::string name = std::string(base.begin(), base.end()) + " " + std::to_string(info.streamNumber) + "l";
        // The bar is part of the search so that the match ends where the name ends.
        const size_t at = listing->find(name + "|");
        ASSERT_NE(at, std::string::npos) << name << " in\n" << *listing;
        // Steps over the name and the bar to the first digit of the size; stoull stops at the line
        // break after it.
        const size_t bar = at + name.size() + 1;
        // The two lengths of the description together make up the whole stream. They are added in
        // 64 bits so that the sum cannot wrap.
        EXPECT_EQ(std::stoull(listing->substr(bar)), uint64_t{info.first} + info.second) << name;
    }
}

TEST_F(BurstingManagerTest, AGroupStoredInALaterFormatIsDroppedAndTheOtherKept)
{
    TestBurstingSource source;
    addFields(source);
    SRBurstingIndexManager manager(source);
    indexRecords(manager, 1200);
    TestBatch formulas(0);
    for (uint32_t i = 0; i < 40; ++i)
        formulas.add(TestRecord().date(2, 45000 + static_cast<int32_t>(i % 4)));
    ASSERT_EQ(manager.indexBatch(SRBursting::FormulaGroup, formulas), Status::Ok);
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    (void)storeManager(manager, storage("formats", true));
    release("formats");

    // Which stream gets the later format, and how many indexes of each group should survive. One
    // marked stream takes its whole group along: marking stream 1 costs all three database indexes
    // and leaves the formula's.
    struct Case {
        uint32_t laterStream;
        size_t database;
        size_t formula;
    };
    // The database values, the formula entries.
    for (const Case& c : {Case{1, 0, 1}, Case{2, 3, 0}}) {
        // The records as the manager wrote them, one stream description
        // carrying format word 0x801.
        const Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = archive.beginRecord(110, 0x701, 1))
                return status;
            // The counts of database and formula indexes, which must match the index records
            // written further down, in that order.
            if (uint32_t status = archive.writeWord(3))
                return status;
            if (uint32_t status = archive.writeWord(1))
                return status;
            if (uint32_t status = archive.endRecord())
                return status;
            for (uint32_t i = 0; i < SRBurstingIndexManager::StreamCount; ++i) {
                // A copy, so the changed format word does not reach the manager, which serves the
                // next case and the comparison too.
                DSPmtStreamInfo info = manager.getStreamInfo(i);
                if (i == c.laterStream)
                    info.word = 0x801;
                if (uint32_t status = info.store(archive))
                    return status;
            }
            for (SRBursting::Group group : {SRBursting::DatabaseGroup, SRBursting::FormulaGroup})
                for (const auto& index : manager.getIndexes(group))
                    if (uint32_t status = index->store(archive))
                        return status;
            if (uint32_t status = archive.beginRecord(111, 0x701, 0))
                return status;
            return archive.endRecord();
        });
        TestBurstingSource loadedSource;
        SRBurstingIndexManager loaded(loadedSource);
        // An unknown format is no failure of the load: the group is dropped and the status remains
        // Ok.
        ASSERT_EQ(loadManager(loaded, bytes, storage("formats", false)), Status::Ok);
        // Released before the indexes are asked, so the answers of the remaining group must not
        // depend on the storage being open.
        release("formats");
        EXPECT_EQ(loaded.getIndexes(SRBursting::DatabaseGroup).size(), c.database) << c.laterStream;
        EXPECT_EQ(loaded.getIndexes(SRBursting::FormulaGroup).size(), c.formula) << c.laterStream;
        if (c.formula)
            EXPECT_EQ(managerAnswers(loaded, SRBursting::FormulaGroup, 1), managerAnswers(manager, SRBursting::FormulaGroup, 1));
        else
            EXPECT_EQ(managerAnswers(loaded, SRBursting::DatabaseGroup, 2), managerAnswers(manager, SRBursting::DatabaseGroup, 2));
        // The description of the dropped stream is cleared too, so it no longer points at a stream
        // in the file.
        EXPECT_EQ(loaded.getStreamInfo(c.laterStream).streamNumber, 0u);
    }
}

TEST_F(BurstingManagerTest, DamagedRecordsAreAnsweredByAStatus)
{
    TestBurstingSource source;
    addFields(source);
    SRBurstingIndexManager manager(source);
    indexRecords(manager, 300);
    ASSERT_EQ(manager.completeAll(), Status::Ok);
    const Bytes bytes = storeManager(manager, storage("damaged", true));
    release("damaged");
    // Opened once for all the loads below; the damage is confined to the record bytes, and the
    // streams stay whole.
    IStorage* saved = storage("damaged", false);
    // The fixed seed gives the same damage on every run, so a failing trial can be repeated.
    std::mt19937 random(85);
    // Cuts the records short at every third length, from nothing at all up to just below the full
    // size. No such load may succeed or leave a database index behind.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        TestBurstingSource loadedSource;
        SRBurstingIndexManager loaded(loadedSource);
        EXPECT_NE(loadManager(loaded, Bytes(bytes.begin(), bytes.begin() + cut), saved), Status::Ok) << cut;
        EXPECT_TRUE(loaded.getIndexes(SRBursting::DatabaseGroup).empty());
    }
    for (int trial = 0; trial < 200; ++trial) {
        Bytes changed = bytes;
        // The mask lies between 1 and 255, never 0, so the chosen byte really changes.
        changed[random() % changed.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        TestBurstingSource loadedSource;
        SRBurstingIndexManager loaded(loadedSource);
        const uint32_t status = loadManager(loaded, changed, saved);
        // A refused load is a good outcome. A changed byte may also go unnoticed, and those
        // managers are put to the test below.
        if (status != Status::Ok)
            continue;
        // Loaded all the same: every answer is a status, never a crash.
        for (const auto& index : loaded.getIndexes(SRBursting::DatabaseGroup))
            for (uint32_t v = 0; v < std::min(index->getDistinctValueCount(), 50u); ++v) {
                // At most 50 values per index are asked, since a damaged count could be huge. The
                // status is ignored on purpose: any answer will do as long as the call returns.
                const SRBatchBurstingIndexList* entries = nullptr;
                (void)index->getEntries(v, entries);
            }
    }
    release("damaged");
}

} // namespace
