// A reading data source saved with the report and opened again: its body
// record, constant records, totaller stream and saved records come back
// equal; the streams are elements of the report's storage; saving again
// renumbers the constant records and keeps the totals where they lie;
// saving into another storage copies the totaller stream unchanged; totals
// the saved data lacks are made from its records, with their saved formula
// values.
#include "data/sources/source/DSDataSource.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSDrillDownParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "data/records/DSDataContext.h"
#include "data/saved/SRSavedRecords.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/saved/DSDataSourceSavedStreams.h"
#include "data/sources/saved/DSStoredDataSource.h"
#include "data/view/DSDataView.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/values/FLEvalValuePool.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/DSDataSourceArchive.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/views/VSViewStateController.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Number of the manager's stream in the storage. Tests that need a later save beside this one
// store under the numbers after it (+1, +2) and reopen by the same number.
constexpr uint32_t savedDataManagerStream = 5;

// A totaller that keeps a fixed saved form: the bytes it writes, counted.
class SavedDataTotaller : public DSDataSourceTotaller {
public:
    // Counts the record and notes its formula value. Tests read `fed` to see how many records
    // reached the totaller and `formulaValues` to see what came with them, in the order fed.
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record) override
    {
        ++fed;
        // The formula value (hundredths) of the record fed; -1 without one.
        double hundredths = -1;
        // The value takes bytes 2 to 9 of the formula buffer, so a buffer shorter than 10 bytes is
        // treated like none and leaves -1.
        if (record.getFormulaBuffer() && record.getFormulaSize() >= 10)
            std::memcpy(&hundredths, record.getFormulaBuffer() + 2, 8);
        formulaValues.push_back(hundredths);
        return Status::Ok;
    }
    // Nothing is left to do at the end of a pass, because the counting is done record by record.
    [[nodiscard]] uint32_t finishPass(CSStatusSink*) override { return Status::Ok; }
    void discardWorkingState() override {}
    bool isGroupComplete(uint16_t, uint32_t) override { return true; }
    // Appends the totals at the end of `target` and reports where they lie: `start` is the
    // position after seekToEnd, `length` the size of the text. After 25 records the text is
    // "totals of 25 records", which is 20 bytes.
    [[nodiscard]] uint32_t storeSaved(CSFileBase& target, uint32_t& start, uint32_t& length) override
    {
        ++stores;
        if (const uint32_t status = target.seekToEnd(start))
            return status;
        const std::string bytes = "totals of " + std::to_string(fed) + " records";
        length = static_cast<uint32_t>(bytes.size());
        return target.write(bytes.data(), length);
    }
    uint32_t fed = 0;
    // Raised by each storeSaved call. A test that still finds 1 after a second save knows that the
    // totals were kept or copied, not written again.
    int stores = 0;
    std::vector<double> formulaValues;
};

// The totaller of the last data source that makeSavedDataSource gave a reading. The data source
// owns it, so the pointer is good as long as that data source lives; TearDown clears it.
SavedDataTotaller* savedDataLastTotaller = nullptr;

// A reading with one recurring formula beside the number: twice it.
class SavedFormulaReading : public TestReading {
public:
    // Works from the number in the row, which is kept in hundredths at byte 2. A row value of 30
    // is stored as 3000, and 2 * 3000 / 100 gives the formula value 60.
    [[nodiscard]] uint32_t evaluateRecurringFormulas(DSRecurringRecord& record,
        std::vector<DSRowValue>& values) override
    {
        double hundredths = 0;
        std::memcpy(&hundredths, record.getRowBuffer() + 2, 8);
        values = {RowNumber(2 * hundredths / 100)};
        return Status::Ok;
    }
};

// Whether the data sources made read that formula too.
bool savedDataWithFormula = false;

// The maker that the fixture installs, used for two different cases. Inside a DSStoredDataScope it
// makes a data source to be loaded, with no reading or totaller. Otherwise it makes one that reads
// 25 rows with the values 0, 10, ... 240. The parameters and base are passed on in both.
DSDataSource* makeSavedDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base, DSDataSet&)
{
    // This has to be asked first: a loaded data source given the rows below could hide that its
    // records did not come from the storage.
    if (DSStoredDataScope::isActive())
        return MakeStoredDSDataSource(kind, parameters, base);
    auto* made = new DSDataSource(kind, parameters, base);
    std::unique_ptr<TestReading> reading;
    // The flag is read when the data source is made, so a test has to set it before it calls
    // readDataSource.
    if (savedDataWithFormula) {
        reading = std::make_unique<SavedFormulaReading>();
        // The formula record has the same shape as the database record: a number of 8 bytes at
        // offset 2 in 14 bytes. SavedDataTotaller reads the value from that place.
        reading->layout.formulaFields.push_back({1, 2, 8, DSValueType::Number, nullptr});
        reading->layout.formulaRecordLength = 14;
    } else {
        reading = std::make_unique<TestReading>();
    }
    reading->layout.databaseFields.push_back({1, 2, 8, DSValueType::Number, nullptr});
    reading->layout.databaseRecordLength = 14;
    for (int i = 0; i < 25; ++i)
        reading->rows.push_back({RowNumber(i * 10)});
    made->setReading(std::move(reading));
    auto totaller = std::make_unique<SavedDataTotaller>();
    // Taken before the move, because the unique_ptr is empty afterwards.
    savedDataLastTotaller = totaller.get();
    made->setTotaller(std::move(totaller));
    return made;
}

std::unique_ptr<DSDataSourceManager> makeSavedDataManager(RDReportDocument* document)
{
    return std::make_unique<DSEngineDataSourceManager>(document);
}

class DataSourceSavedDataTest : public ::testing::Test {
protected:
    // Both makers are put in place before the document is made, so that the document's manager and
    // its data sources come from the functions above. The previous makers are kept for TearDown.
    void SetUp() override
    {
        ClearCurrentError();
        m_previousManager = DSDataSourceManager::setMaker(&makeSavedDataManager);
        m_previousSource = SetDSDataSourceMaker(&makeSavedDataSource);
        // Two storages without a name, each a temporary one of its own. m_storage stands for the
        // report's file, m_copy for another file it is saved into.
        ASSERT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &m_storage), S_OK);
        ASSERT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &m_copy), S_OK);
        m_document = std::make_unique<RDReportDocument>();
        manager(m_document.get()).setRootStorage(m_storage);
    }
    void TearDown() override
    {
        // The documents go first, while the storages their managers were given still exist and the
        // makers are still in place. The order matters when a step is added here.
        m_reopened.reset();
        m_document.reset();
        m_storage->Release();
        m_copy->Release();
        SetDSDataSourceMaker(m_previousSource);
        DSDataSourceManager::setMaker(m_previousManager);
        savedDataLastTotaller = nullptr;
        // Both globals outlive the fixture, so they are put back for the next test.
        savedDataWithFormula = false;
    }
    // The static cast relies on SetUp: with makeSavedDataManager installed, a document's manager
    // is a DSEngineDataSourceManager.
    static DSEngineDataSourceManager& manager(RDReportDocument* document)
    {
        return *static_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
    }
    // A data source read to its end, with constant images.
    DSDataSource* readDataSource()
    {
        // Neither storing nor saved data is involved yet: the data source is made through the
        // manager and one call to startBackgroundProcessing takes it to the end of its 25 rows.
        DSDataSourceParameters parameters(m_document.get(), nullptr);
        DSDataSource* made = nullptr;
        EXPECT_EQ(manager(m_document.get()).getOrCreateDataSource(parameters, made), Status::Ok);
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // returned as null and the tests assert on that.
        if (!made)
            return nullptr;
        EXPECT_EQ(made->startBackgroundProcessing(), Status::Ok);
        EXPECT_TRUE(made->isComplete());
        // A formula image of 5 bytes and a database image of 3. Different lengths and contents
        // make it visible if the two are swapped or split at the wrong place when read back.
        made->setConstantImages({1, 2, 3, 4, 5}, {9, 8, 7});
        return made;
    }
    // Loads the data sources of `storage` into a new document and returns the one found, or null
    // when there is not exactly one or it is not a stored one. The document of an earlier call is
    // destroyed, so pointers got from it must not be used after the next call.
    DSStoredDataSource* reopen(IStorage* storage, uint32_t stream = savedDataManagerStream,
        const std::function<void(RDReportDocument&)>& beforeLoad = nullptr)
    {
        // The file's object counter comes back with it, as "Contents" keeps
        // it: numbers taken later never meet the streams already there.
        uint32_t counter = m_document->getObjectCounter();
        // The larger of the two counters is taken, because the reopened document may have saved
        // and used up numbers too. It has to be read before that document is reset below.
        if (m_reopened)
            counter = std::max(counter, m_reopened->getObjectCounter());
        m_reopened.reset();
        m_reopened = std::make_unique<RDReportDocument>();
        m_reopened->setObjectCounter(counter);
        manager(m_reopened.get()).setRootStorage(storage);
        // Runs after the root storage is set and before the load, so that variables or subreports
        // the saved data refers to are there when it is read.
        if (beforeLoad)
            beforeLoad(*m_reopened);
        bool loaded = false;
        EXPECT_EQ(manager(m_reopened.get()).LoadDataSources(stream, 0x1001, loaded), Status::Ok);
        EXPECT_TRUE(loaded);
        if (manager(m_reopened.get()).getDataSourceCount() != 1)
            return nullptr;
        return dynamic_cast<DSStoredDataSource*>(manager(m_reopened.get()).getDataSource(0));
    }
    // Listed among the storage's elements (whether or not it is open).
    static bool hasElement(IStorage* storage, const char16_t* base, uint32_t number)
    {
        CString name;
        if (!CSDoc::makeNamedStreamName(name, base, number))
            return false;
        IEnumSTATSTG* elements = nullptr;
        // A failed enumeration counts as not found, so a test that expects an element to be gone
        // should have seen it present before.
        if (storage->EnumElements(0, nullptr, 0, &elements) != S_OK || !elements)
            return false;
        bool found = false;
        STATSTG stat;
        while (elements->Next(1, &stat, nullptr) == S_OK) {
            // The loop runs on after a match, because each name returned by Next is allocated for
            // the caller and has to be freed.
            found = found || std::u16string(stat.pwcsName) == name.GetString();
            CoTaskMemFree(stat.pwcsName);
        }
        elements->Release();
        return found;
    }
    static std::string elementBytes(IStorage* storage, const char16_t* base, uint32_t number)
    {
        CString name;
        EXPECT_TRUE(CSDoc::makeNamedStreamName(name, base, number));
        CSOleStreamFile file;
        // A stream that cannot be opened gives an empty string, which then fails the comparison in
        // the test.
        if (!file.openStream(storage, name.GetString(), 0x10))
            return {};
        std::string bytes(file.getLength(), '\0');
        uint32_t got = 0;
        EXPECT_EQ(file.read(bytes.data(), static_cast<uint32_t>(bytes.size()), got), Status::Ok);
        return bytes;
    }

    TestModule m_module;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    DSDataSourceMaker m_previousSource = nullptr;
    IStorage* m_storage = nullptr;
    // The second storage, used where a save goes into another file than the one the data was
    // loaded from.
    IStorage* m_copy = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    // The document made by reopen. It owns the manager through which loaded data sources are
    // reached, and each call to reopen replaces it.
    std::unique_ptr<RDReportDocument> m_reopened;
};

TEST_F(DataSourceSavedDataTest, AStoredDataSourceOpensWithAnEqualState)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // A copy, not a reference, so that it can be compared with the loaded record and is not
    // touched by later saves.
    const DSDataSourceBodyRecord written = source->getSavedBody();
    EXPECT_EQ(written.recordsSaved, 25u);
    EXPECT_EQ(written.savedRecordsValid, 1);
    EXPECT_EQ(written.totallerValid, 1);
    EXPECT_NE(written.constantStreamNumber, 0u);
    EXPECT_NE(written.totallerStreamNumber, 0u);
    // 5 bytes of formula image and 3 of database image, stored together in one stream.
    EXPECT_EQ(written.constantLength, 8u);
    // Each an element of the report's storage.
    EXPECT_TRUE(hasElement(m_storage, DSSavedStreams::ConstantRecordsName, written.constantStreamNumber));
    EXPECT_TRUE(hasElement(m_storage, DSSavedStreams::TotallerName, written.totallerStreamNumber));
    // The body record says where in the stream the totals lie, so just that part is cut out and
    // compared.
    EXPECT_EQ(elementBytes(m_storage, DSSavedStreams::TotallerName, written.totallerStreamNumber)
                  .substr(written.totallerStart, written.totallerLength),
        "totals of 25 records");
    ASSERT_NE(savedDataLastTotaller, nullptr);
    EXPECT_EQ(savedDataLastTotaller->stores, 1);

    DSStoredDataSource* loaded = reopen(m_storage);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->hasLoadedBody());
    EXPECT_TRUE(loaded->hasData(false));
    EXPECT_EQ(loaded->getNumberOfSavedRecords(), 25u);
    EXPECT_TRUE(loaded->areSavedRecordsValid());
    EXPECT_TRUE(loaded->isTotallerOnDisk()) << "the totals wait in their stream until used";
    // The loaded body equals the written one but for two fields, set here: the formula offsets are
    // empty, and the formula image length is 5, which tells where the 8 constant bytes divide into
    // 5 and 3.
    DSDataSourceBodyRecord expected = written;
    expected.formulaOffsets.clear();
    expected.constantFormulaImageLength = 5;
    EXPECT_EQ(loaded->getSavedBody(), expected);
    EXPECT_EQ(loaded->getConstantFormulaImage(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(loaded->getConstantDatabaseImage(), (std::vector<uint8_t>{9, 8, 7}));
    // With the argument false the call is expected to give the records that the load made, without
    // any having been asked for before.
    SRSavedRecords* records = loaded->getSavedRecords(false);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->getRecordCount(), 25u);

    EXPECT_NE(records->getStreamInfo(SRSavedRecords::RecordStream).streamNumber, 0u);

    // What a listing shows: each stream with this data source's bytes in it.
    std::vector<std::pair<std::string, uint32_t>> listed;
    for (const DSDataSource::SavedDataStream& stream : loaded->getSavedDataStreams())
        listed.emplace_back(stream.baseName.ToUtf8() + " " + std::to_string(stream.number), stream.length);
    // The listing has a fixed order: constant records, totals, saved records. Their lengths are 8
    // for the two images and 20 for "totals of 25 records"; the last is compared with what the
    // saved records say of themselves.
    const std::vector<std::pair<std::string, uint32_t>> expectedStreams{
        {"ConstantRecordsStream " + std::to_string(written.constantStreamNumber), 8},
        {"TotallerStream " + std::to_string(written.totallerStreamNumber), 20},
        {"SavedRecordsStream " + std::to_string(records->getStreamInfo(SRSavedRecords::RecordStream).streamNumber),
            records->getStreamInfo(SRSavedRecords::RecordStream).second}};
    EXPECT_EQ(listed, expectedStreams);
    // The listed length was compared with the records' own, and both could be 0; this makes sure
    // that data was written.
    EXPECT_GT(expectedStreams.back().second, 0u);
}

TEST_F(DataSourceSavedDataTest, TheFilesSavedDataFormatReachesTheSavedRecords)
{
    ASSERT_NE(readDataSource(), nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // Named as data of a format before batches, the batches are taken for
    // imploded blocks, which they are not.
    m_reopened = std::make_unique<RDReportDocument>();
    // Done by hand instead of through reopen, which loads with 0x1001 and expects success.
    m_reopened->setObjectCounter(m_document->getObjectCounter());
    manager(m_reopened.get()).setRootStorage(m_storage);
    ClearCurrentError();
    bool loaded = false;
    // The stream was stored with 0x1001 and is now opened as 0x702. The load can only fail in the
    // expected way if the version given here is handed down to the code that reads the record
    // batches.
    const uint32_t status = manager(m_reopened.get()).LoadDataSources(savedDataManagerStream, 0x702, loaded);
    EXPECT_NE(status, Status::Ok);
    // The root cause is checked and not the returned status, since layers above may report codes
    // of their own over it.
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::InvalidTlvRecord);
}

TEST_F(DataSourceSavedDataTest, SavingAgainRenumbersTheConstantRecordsAndKeepsTheTotals)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // Copied before the next save, which changes the numbers in the data source's own body record.
    const DSDataSourceBodyRecord first = source->getSavedBody();
    // Saved into the same storage under another manager stream. The two kinds of stream are
    // treated differently: constant records are written anew under a new number, totals that
    // already lie in this storage are left there.
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream + 1, 0x1001), Status::Ok);
    const DSDataSourceBodyRecord second = source->getSavedBody();
    EXPECT_NE(second.constantStreamNumber, first.constantStreamNumber);
    EXPECT_FALSE(hasElement(m_storage, DSSavedStreams::ConstantRecordsName, first.constantStreamNumber))
        << "the old element goes";
    EXPECT_TRUE(hasElement(m_storage, DSSavedStreams::ConstantRecordsName, second.constantStreamNumber));
    EXPECT_EQ(second.totallerStreamNumber, first.totallerStreamNumber);
    EXPECT_EQ(second.totallerStart, first.totallerStart);
    EXPECT_EQ(savedDataLastTotaller->stores, 1) << "totals on disk are not written again";

    // Opened and saved again unchanged: the same for the loaded one.
    DSStoredDataSource* loaded = reopen(m_storage, savedDataManagerStream + 1);
    ASSERT_NE(loaded, nullptr);
    // The loaded data source has no totaller of its own here, so its totals can only be kept by
    // leaving their stream alone.
    ASSERT_EQ(manager(m_reopened.get()).StoreDataSources(savedDataManagerStream + 2, 0x1001), Status::Ok);
    // Taken before the reopen below, which destroys `loaded` together with its document.
    const DSDataSourceBodyRecord third = loaded->getSavedBody();
    EXPECT_NE(third.constantStreamNumber, second.constantStreamNumber);
    EXPECT_FALSE(hasElement(m_storage, DSSavedStreams::ConstantRecordsName, second.constantStreamNumber));
    EXPECT_EQ(third.totallerStreamNumber, second.totallerStreamNumber);
    DSStoredDataSource* again = reopen(m_storage, savedDataManagerStream + 2);
    ASSERT_NE(again, nullptr);
    // The first constant streams are gone by now, so these bytes come from the stream written by
    // the third save.
    EXPECT_EQ(again->getConstantFormulaImage(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(again->getNumberOfSavedRecords(), 25u);
}

TEST_F(DataSourceSavedDataTest, SavingIntoAnotherStorageCopiesTheTotallerStream)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    const DSDataSourceBodyRecord first = source->getSavedBody();
    DSStoredDataSource* loaded = reopen(m_storage);
    ASSERT_NE(loaded, nullptr);

    // The root storage changes after the load. The totals lie in the first storage while the save
    // goes to m_copy, so the stream has to be carried over.
    manager(m_reopened.get()).setRootStorage(m_copy);
    ASSERT_EQ(manager(m_reopened.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // The number, start and length are read again after the save, because the stream in the new
    // storage may have a number and a place of its own.
    const DSDataSourceBodyRecord copied = loaded->getSavedBody();
    ASSERT_NE(copied.totallerStreamNumber, 0u);
    EXPECT_EQ(elementBytes(m_copy, DSSavedStreams::TotallerName, copied.totallerStreamNumber)
                  .substr(copied.totallerStart, copied.totallerLength),
        "totals of 25 records");
    EXPECT_EQ(savedDataLastTotaller->stores, 1) << "copied, not written by the totaller";
    EXPECT_TRUE(hasElement(m_storage, DSSavedStreams::TotallerName, first.totallerStreamNumber))
        << "the first file keeps its totals";

    // Opened from m_copy alone: anything the save had left behind in the first storage would be
    // missing here.
    DSStoredDataSource* fromCopy = reopen(m_copy);
    ASSERT_NE(fromCopy, nullptr);
    EXPECT_EQ(fromCopy->getNumberOfSavedRecords(), 25u);
    EXPECT_EQ(fromCopy->getConstantDatabaseImage(), (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_TRUE(fromCopy->isTotallerOnDisk());
}

TEST_F(DataSourceSavedDataTest, TotalsDroppedWithoutAReadingAreNotSavedAgain)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // Into another file, then in place: the stale totals are written
    // neither way, and the records saved with them are kept.
    for (const bool intoCopy : {true, false}) {
        // The copy comes first on purpose. It leaves the manager stream in m_storage as it was, so
        // the second round can load valid totals from it again; the save in place then replaces
        // that stream.
        SCOPED_TRACE(intoCopy ? "into another storage" : "in place");
        DSStoredDataSource* loaded = reopen(m_storage);
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(loaded->isTotallerValid());
        // This data source was given no reading or totaller, so totals that are dropped here
        // cannot be made again before the save.
        ASSERT_EQ(loaded->invalidateTotaller(), Status::Ok);
        IStorage* target = intoCopy ? m_copy : m_storage;
        if (intoCopy)
            manager(m_reopened.get()).setRootStorage(target);
        ClearCurrentError();
        ASSERT_EQ(manager(m_reopened.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
        // The save succeeds with the totals marked as absent; it neither fails nor keeps the old
        // flag.
        EXPECT_EQ(loaded->getSavedBody().totallerValid, 0);

        DSStoredDataSource* again = reopen(target);
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->isTotallerValid());
        EXPECT_EQ(again->getNumberOfSavedRecords(), 25u);
    }
}

TEST_F(DataSourceSavedDataTest, TotalsOfTheOlderFormAreNotCarriedIntoAnotherStorage)
{
    // A body that ends after field 24: both streams of the older form, the
    // totaller's with no place recorded.
    std::vector<uint8_t> bytes;
    {
        // The body is written by hand, since a save would write the current form. Its fields have
        // to come in the order and width in which they are read, so a line added or moved here
        // shifts the ones after it.
        auto* file = new CSMemFile(1 << 10);
        CSRecordArchive writer(file, 0x700, 0);
        ASSERT_EQ(writer.beginRecord(DSDataSourceRecords::BodyTag, 0x0702, 4), Status::Ok);
        // The base record lies inside the body record and has to be ended before the body's own
        // fields follow.
        ASSERT_EQ(writer.beginRecord(DSDataSourceRecords::BaseTag, 0x0701, 4), Status::Ok);
        ASSERT_EQ(writer.writeWord(0), Status::Ok);
        ASSERT_EQ(writer.endRecord(), Status::Ok);
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(writer.writeWord(0), Status::Ok);
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(writer.writeDword(0), Status::Ok);
        ASSERT_EQ(writer.writeWord(0), Status::Ok);
        ASSERT_EQ(writer.writeLong(-1), Status::Ok);
        ASSERT_EQ(writer.writeLong(-1), Status::Ok);
        for (const int16_t flag : {int16_t{0}, int16_t{0}, int16_t{1}})
            ASSERT_EQ(writer.writeShort(flag), Status::Ok);
        ASSERT_EQ(writer.writeDword(0), Status::Ok);
        // The totaller's stream number. A stream of this number is created further down.
        ASSERT_EQ(writer.writeDword(61), Status::Ok);
        ASSERT_EQ(writer.writeWord(0x0900), Status::Ok);
        ASSERT_EQ(writer.writeShort(0), Status::Ok);
        ASSERT_EQ(writer.writeShort(0), Status::Ok);
        ASSERT_EQ(writer.endRecord(), Status::Ok);
        DSDataSourceParameters none;
        // An empty parameter record and the end record follow the body, so that the load finds a
        // whole data source and not just its first part.
        ASSERT_EQ(none.store(writer), Status::Ok);
        ASSERT_EQ(DSDataSourceRecords::storeEnd(writer), Status::Ok);
        ASSERT_EQ(writer.flush(), Status::Ok);
        // The bytes are copied out while the file and its writer are still in scope; the load
        // below reads them from a new file.
        bytes.assign(file->data(), file->data() + file->getLength());
    }
    // Made so that the manager has a data set 0, which loadFromArchive needs below.
    DSDataSource* reading = readDataSource();
    ASSERT_NE(reading, nullptr);
    DSDataSet* set = manager(m_document.get()).getDataSet(0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->prepare(), Status::Ok);
    std::unique_ptr<DSDataSource> old(MakeStoredDSDataSource(DSDataSourceBase::KindDataSource, nullptr, nullptr));
    // The manager is set by hand because this data source was made directly and not through the
    // manager. The unique_ptr owns it.
    old->setManager(&manager(m_document.get()));
    {
        auto* file = new CSMemFile(1 << 10);
        ASSERT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        ASSERT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive reader(file, 0x700, 0);
        ASSERT_EQ(old->loadFromArchive(reader, *set, 0), Status::Ok);
    }
    // No place for the totals was in the body, so both streams are taken for the older form, while
    // the totals still count as being on disk.
    EXPECT_TRUE(old->getSavedBody().totallerOldForm);
    EXPECT_TRUE(old->getSavedBody().constantOldForm);
    EXPECT_TRUE(old->isTotallerOnDisk());
    {
        // The older stream is there, but nothing here can convert it.
        std::unique_ptr<CSOleStreamFile> element = m_document->openNumberedStream(61, 0x1011,
            DSSavedStreams::TotallerName, m_storage);
        ASSERT_NE(element, nullptr);
        // Any four bytes will do: the test expects the conversion to be refused, so no result
        // depends on them.
        const uint8_t imploded[4] = {1, 2, 3, 4};
        ASSERT_EQ(element->write(imploded, 4), Status::Ok);
        ASSERT_EQ(element->close(), Status::Ok);
    }

    // Another target storage means that the totals cannot stay where they are; saving would have
    // to carry the stream over.
    manager(m_document.get()).setRootStorage(m_copy);
    auto* out = new CSMemFile(1 << 10);
    CSRecordArchive writer(out, 0x700, 0);
    ClearCurrentError();
    // The store as a whole has to fail. The status is the code of the saved-streams layer, and the
    // missing conversion is found beneath it as the root cause.
    EXPECT_EQ(old->store(writer), DSSavedStreams::LoadStoreFailed) << "never saved as though the totals were there";
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotImplemented);
    // Detached before the unique_ptr destroys the data source at the end of the test, while the
    // manager goes on until TearDown.
    old->setManager(nullptr);
}

TEST_F(DataSourceSavedDataTest, TheFormulaStateIsSavedAfterTheRecordsAndComesBackEqual)
{
    // The formula language makes the documents' variable managers.
    FormulaLanguageServices language;
    FormulaServices* previousServices = SetFormulaServices(&language);
    struct Restore {
        FormulaServices* services;
        // The destructor puts the old services back even when a fatal assertion leaves the test
        // early. `restore` is declared after `language` and so is destroyed first: the services in
        // force are replaced before their object goes.
        ~Restore() { SetFormulaServices(services); }
    } restore{previousServices};
    // Used for both documents: called directly for the one that saves, and handed to reopen for
    // the one that loads, so that both have the same two variables.
    const auto addVariables = [](RDReportDocument& document) {
        ASSERT_EQ(document.createDefaultFormulaInterface(), Status::Ok);
        ASSERT_EQ(document.getFormulaInterface()->init(0), Status::Ok);
        FLFormulaVariableManager* variables = document.getFormulaInterface()->getVariableManager();
        ASSERT_NE(variables, nullptr);
        for (const char16_t* name : {u"runningTotal", u"lastName"}) {
            // The first letter picks the type: "runningTotal" becomes a number, "lastName" a
            // string. Both kinds of value therefore go through the save.
            FLFormulaVariable* made = variables->createVariable(name,
                name[0] == u'r' ? FLType::Number : FLType::String, FLVariableScope::Global, nullptr);
            ASSERT_NE(made, nullptr);
            made->addUse();
        }
    };
    addVariables(*m_document);
    // A fatal assertion inside the lambda leaves only the lambda, so the test has to ask here
    // whether it may go on.
    ASSERT_FALSE(HasFatalFailure());
    FLFormulaVariableManager* variables = m_document->getFormulaInterface()->getVariableManager();
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    // What the pass left goes with the data; what printing wrote after it
    // into the working state does not.
    FLFormulaVariableState* snapshot = FLFormulaVariableState::from(source->getFormulaStateSnapshot());
    ASSERT_NE(snapshot, nullptr);
    FLFormulaVariableState* working = source->getWorkingFormulaState();
    ASSERT_NE(working, nullptr);
    FLEvalValuePool pool;
    const struct {
        const char16_t* name;
        double amount;
        const char16_t* text;
    } values[] = {{u"runningTotal", 1234.5, nullptr}, {u"lastName", 0, u"Kowalski"}};
    // The two states get different values: the snapshot 1234.5 and the entry's text, the working
    // state -1234.5 and "Printed". The values found after reopening thus tell which state was
    // saved.
    for (FLFormulaVariableState* state : {working, snapshot}) {
        for (const auto& entry : values) {
            FLFormulaVariable* variable = variables->findVariable(entry.name, FLVariableScope::Global, nullptr);
            ASSERT_NE(variable, nullptr);
            FLEvalValue* value = nullptr;
            ASSERT_EQ(pool.allocValue(entry.text ? FLEvalKind::String : FLEvalKind::Number, 0, value), Status::Ok);
            if (entry.text)
                value->text = state == working ? u"Printed" : entry.text;
            else
                value->amount = state == working ? -entry.amount : entry.amount;
            ASSERT_EQ(state->getVarValueForWrite(variable)->writeValue(pool, *value), Status::Ok);
            // The value is handed back to the pool in each round, after the state's slot has been
            // written from it.
            pool.freeValue(value);
        }
    }
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // The body record carries a flag that the formula state follows, which the load has to know to
    // expect those records.
    EXPECT_EQ(source->getSavedBody().savedFormulaStateFollows, 1);

    // The variables are created before the load, so the saved values have variables in the new
    // document to belong to.
    DSStoredDataSource* loaded = reopen(m_storage, savedDataManagerStream, addVariables);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getSavedBody().savedFormulaStateFollows, 1);
    // The saved state is the reopened data source's snapshot as well.
    EXPECT_NE(loaded->getFormulaStateSnapshot(), nullptr);
    FLFormulaVariableState* read = loaded->getWorkingFormulaState();
    ASSERT_NE(read, nullptr);
    // The reopened document has its own variable objects. The slots are looked up with these, not
    // with the ones the values were written through.
    FLFormulaVariableManager* reopenedVariables = m_reopened->getFormulaInterface()->getVariableManager();
    for (const auto& entry : values) {
        FLFormulaVariable* variable = reopenedVariables->findVariable(entry.name, FLVariableScope::Global, nullptr);
        ASSERT_NE(variable, nullptr);
        FLFormulaVarValue* slot = read->findVarValue(variable);
        ASSERT_NE(slot, nullptr) << CString(entry.name).ToUtf8();
        FLEvalValue* value = nullptr;
        ASSERT_EQ(slot->readValue(pool, value), Status::Ok);
        ASSERT_NE(value, nullptr);
        if (entry.text)
            EXPECT_EQ(std::u16string(value->text.view()), entry.text);
        else
            EXPECT_EQ(value->amount, entry.amount);
        pool.freeValue(value);
    }

    // The formula state lies between the saved records and the end record.
    std::vector<uint16_t> tags;
    {
        CString name;
        ASSERT_TRUE(CSDoc::makeNamedStreamName(name, u"DataSourceManager", savedDataManagerStream));
        CSOleStreamFile file;
        ASSERT_TRUE(file.openStream(m_storage, name.GetString(), 0x10));
        // The whole stream is read into memory, so the archive below works on a copy and the
        // stream in the storage is left as it is.
        std::vector<uint8_t> bytes(file.getLength());
        uint32_t got = 0;
        ASSERT_EQ(file.read(bytes.data(), static_cast<uint32_t>(bytes.size()), got), Status::Ok);
        auto* memory = new CSMemFile(1 << 12);
        ASSERT_EQ(memory->write(bytes.data(), got), Status::Ok);
        ASSERT_EQ(memory->seekToBegin(), Status::Ok);
        DSDataSourceArchive reader(memory, DSEngineDataSourceManager::ArchiveVersion, 0x1001);
        bool compressed = false;
        // The header record is there only when the stream is compressed; it has to be read before
        // the first data record, or the tags would be read wrongly.
        ASSERT_EQ(reader.isHeaderRecordNext(compressed), Status::Ok);
        if (compressed) {
            ASSERT_EQ(reader.readHeader(), Status::Ok);
        }
        uint16_t tag = 0, version = 0;
        uint32_t length = 0;
        // Collects the tags of the records at the outer level: the rest of each record is skipped,
        // with whatever is nested in it. The loop ends at the first header that cannot be read,
        // which is how the end of the stream is noticed.
        while (reader.readRecordHeader(tag, version, length) == Status::Ok) {
            tags.push_back(tag);
            if (reader.skipRestOfRecord() != Status::Ok)
                break;
        }
        // Running into the end may have reported an error, which is expected and not part of the
        // test.
        ClearCurrentError();
    }
    const auto body = std::find(tags.begin(), tags.end(), DSDataSourceRecords::BodyTag);
    const auto head = std::find(tags.begin(), tags.end(), FLFormulaVariableState::HeadTag);
    const auto end = std::find(tags.begin(), tags.end(), DSDataSourceRecords::EndTag);
    // The tags as text, shown when one of the searched records is missing.
    std::string listed;
    for (const uint16_t tag : tags)
        listed += std::to_string(tag) + " ";
    ASSERT_NE(body, tags.end()) << listed;
    ASSERT_NE(head, tags.end()) << listed;
    ASSERT_NE(end, tags.end());
    // The iterators are compared by position: body before the head of the formula state, and that
    // before the end record.
    EXPECT_LT(body, head);
    EXPECT_LT(head, end);
    // One slot record for each of the two variables.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), FLFormulaVariableState::SlotTag), 2);
}

TEST_F(DataSourceSavedDataTest, WithoutVariableValuesNoFormulaStateIsSaved)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // No variable was made in this test, so there are no values, and the flag stays 0.
    EXPECT_EQ(source->getSavedBody().savedFormulaStateFollows, 0);
    DSStoredDataSource* loaded = reopen(m_storage);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getNumberOfSavedRecords(), 25u);
    // The reopened data source still has a working state; it just holds no values.
    ASSERT_NE(loaded->getWorkingFormulaState(), nullptr);
    EXPECT_FALSE(loaded->getWorkingFormulaState()->hasValuesFor(nullptr));
}

TEST_F(DataSourceSavedDataTest, RestoringTheFormulaStateTakesTheGivenStateElseTheSnapshotElseResetsPrinting)
{
    FormulaLanguageServices language;
    FormulaServices* previousServices = SetFormulaServices(&language);
    struct Restore {
        FormulaServices* services;
        ~Restore() { SetFormulaServices(services); }
    } restore{previousServices};
    ASSERT_EQ(m_document->createDefaultFormulaInterface(), Status::Ok);
    ASSERT_EQ(m_document->getFormulaInterface()->init(0), Status::Ok);
    FLFormulaVariableManager* variables = m_document->getFormulaInterface()->getVariableManager();
    ASSERT_NE(variables, nullptr);
    // One variable summed while reading, one while printing.
    FLFormulaVariable* read = variables->createVariable(u"readTotal", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariable* printed
        = variables->createVariable(u"printedTotal", FLType::Number, FLVariableScope::Global, nullptr);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(printed, nullptr);
    read->addUse();
    // The use counts tell the two variables apart. The case that resets printing has to empty the
    // second one and leave the first.
    read->adjustUseCountWhileReading(true);
    printed->addUse();
    printed->adjustUseCountWhilePrinting(true);
    FLEvalValuePool pool;
    // Writes one amount to both variables of a state. Each state gets its own amount (3 working, 2
    // snapshot, 1 given), so the amount found at the end names the state it came from.
    const auto write = [&](FLFormulaVariableState& state, double amount) {
        for (FLFormulaVariable* variable : {read, printed}) {
            FLEvalValue* value = nullptr;
            ASSERT_EQ(pool.allocValue(FLEvalKind::Number, 0, value), Status::Ok);
            value->amount = amount;
            ASSERT_EQ(state.getVarValueForWrite(variable)->writeValue(pool, *value), Status::Ok);
            pool.freeValue(value);
        }
    };
    // The amount of the variable's slot; NaN without one.
    const auto amountOf = [&](FLFormulaVariableState& state, FLFormulaVariable* variable) {
        FLFormulaVarValue* slot = state.findVarValue(variable);
        FLEvalValue* value = nullptr;
        // Not-a-number stands for a missing value, because 0 could be a real amount.
        if (!slot || slot->readValue(pool, value) != Status::Ok || !value)
            return std::nan("");
        const double amount = value->amount;
        pool.freeValue(value);
        return amount;
    };
    const double none = std::nan("");
    enum class Given { VariableState, StateWithoutValues, Nothing };
    // The two amounts are those of the working state after the call. A given state leaves 1 in
    // both variables, the snapshot 2. With neither, the reading total keeps its 3 and the printing
    // one has no value. A given state without values is refused, and both keep 3 although a
    // snapshot exists.
    const struct {
        const char* name;
        Given given;
        bool snapshot;
        uint32_t status;
        double readAmount;
        double printedAmount;
    } cases[] = {
        {"the given state", Given::VariableState, true, Status::Ok, 1, 1},
        {"the snapshot", Given::Nothing, true, Status::Ok, 2, 2},
        {"neither: printing starts again", Given::Nothing, false, Status::Ok, 3, none},
        {"a state that holds no values", Given::StateWithoutValues, true, DSDataSource::Codes::RestoreFormulaStateFailed,
            3, 3},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Without this, the manager could return the data source of the round before, with the
        // states left in it.
        manager(m_document.get()).deleteAllDataSources();
        DSDataSource* source = readDataSource();
        ASSERT_NE(source, nullptr);
        FLFormulaVariableState* working = source->getWorkingFormulaState();
        ASSERT_NE(working, nullptr);
        // Written before the call, so that a restore that does nothing shows as 3.
        write(*working, 3);
        if (entry.snapshot) {
            FLFormulaVariableState* snapshot = FLFormulaVariableState::from(source->getFormulaStateSnapshot());
            ASSERT_NE(snapshot, nullptr);
            write(*snapshot, 2);
        } else {
            // Drops the snapshot that the pass left, which the next line confirms. The working
            // state was filled just before and keeps its values.
            ASSERT_EQ(source->invalidateFormulas(false), Status::Ok);
            ASSERT_EQ(source->getFormulaStateSnapshot(), nullptr);
        }
        FLFormulaState* given = nullptr;
        if (entry.given == Given::VariableState) {
            auto* made = new FLFormulaVariableState(FLStateKind::DataSource);
            write(*made, 1);
            given = made;
        } else if (entry.given == Given::StateWithoutValues) {
            // An object of the base class, which has no variable values to take over.
            given = new FLFormulaState(FLStateKind::DataSource);
        }
        // The test holds a reference of its own during the call and releases it afterwards,
        // whether or not the data source has kept one.
        if (given)
            given->addRef();
        const uint32_t status = source->restoreFormulaState(source->getDataContext(), given);
        if (given)
            given->release();
        EXPECT_EQ(status, entry.status);
        // For the refused state the returned code is the data source's own; NotSupported is looked
        // for anywhere in the error chain.
        if (status) {
            const CSErrorInfoRef chain = GetCurrentError();
            EXPECT_TRUE(chain && chain->hasCode(Status::NotSupported));
        }
        ClearCurrentError();
        // `working` was obtained before the restore and is read after it, so the values have to be
        // put into the same state object.
        const double readAmount = amountOf(*working, read);
        const double printedAmount = amountOf(*working, printed);
        // Not-a-number is unequal to itself, so EXPECT_EQ cannot be used where no value is
        // expected.
        if (std::isnan(entry.readAmount))
            EXPECT_TRUE(std::isnan(readAmount)) << readAmount;
        else
            EXPECT_EQ(readAmount, entry.readAmount);
        if (std::isnan(entry.printedAmount))
            EXPECT_TRUE(std::isnan(printedAmount)) << printedAmount;
        else
            EXPECT_EQ(printedAmount, entry.printedAmount);
    }
}

TEST_F(DataSourceSavedDataTest, TheDataViewFilterIsSavedInItsStreamAndComesBackAttached)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    // The reading belongs to the data source; the cast reaches the test double so that its
    // selection can be changed after the pass.
    auto* reading = dynamic_cast<TestReading*>(source->getReading());
    ASSERT_NE(reading, nullptr);
    // The selection now keeps the rows of odd index (values 10, 30, ...).
    reading->selection = [](DSRecurringRecord& record) {
        double hundredths = 0;
        std::memcpy(&hundredths, record.getRowBuffer() + 2, 8);
        // A row value of 30 is stored as 3000: 3000 / 100 = 30, 30 / 10 = 3, and 3 % 2 is 1, so it
        // is kept. A value of 20 gives 2 and is left out.
        return static_cast<int>(hundredths / 100) / 10 % 2 == 1;
    };
    // The filter has to be marked as out of date before recycle, which then applies the new
    // selection to the records already saved.
    source->invalidateFilter();
    ASSERT_EQ(source->recycle(nullptr, 0, nullptr), Status::Ok);
    ASSERT_NE(source->getDataView(), nullptr);
    ASSERT_TRUE(source->getDataView()->isFilterComplete());
    // Indexes 1, 3, ... 23 out of 0 to 24 make 12 records. All 25 stay saved; the view just picks
    // among them.
    ASSERT_EQ(source->getDataView()->getRecordCount(), 12u);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // Read after the save, since that is what gives the filter its stream.
    const DSPmtStreamInfo filterStream = source->getDataView()->getFilterStream();
    ASSERT_NE(filterStream.streamNumber, 0u);
    EXPECT_TRUE(hasElement(m_storage, DSDataView::FilterStreamName, filterStream.streamNumber));

    // Used for both reopened data sources. Each record is asked for by number, so a filter of the
    // right size with the wrong records would be noticed too.
    const auto expectOddRecords = [](DSDataSource& loaded) {
        DSDataView* view = loaded.getDataView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isFilterComplete());
        EXPECT_EQ(view->getRecordCount(), 12u);
        EXPECT_EQ(loaded.getNumberOfSelectedRecords(), 12u);
        for (uint32_t number = 0; number < 25; ++number)
            EXPECT_EQ(view->recordPasses(number), number % 2 == 1) << number;
        // The view has to lie over the very saved records of its data source and not over a second
        // set.
        EXPECT_EQ(view->getSavedRecords(), loaded.getSavedRecords(false));
    };
    DSStoredDataSource* loaded = reopen(m_storage);
    ASSERT_NE(loaded, nullptr);
    expectOddRecords(*loaded);

    // Carried into another storage: the filter goes with the records.
    manager(m_reopened.get()).setRootStorage(m_copy);
    // The loaded view is saved without being computed again here, so the filter has to be carried
    // over from the first storage.
    ASSERT_EQ(manager(m_reopened.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    DSStoredDataSource* fromCopy = reopen(m_copy);
    ASSERT_NE(fromCopy, nullptr);
    expectOddRecords(*fromCopy);
}

TEST_F(DataSourceSavedDataTest, RecordsSavedWithoutAViewOpenWithoutOne)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    // No selection has left out a record, so the pass made no view. This is checked first, as the
    // test would mean nothing otherwise.
    ASSERT_EQ(source->getDataView(), nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    DSStoredDataSource* loaded = reopen(m_storage);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getDataView(), nullptr);
    // Without a view the number of selected records is that of all saved ones.
    EXPECT_EQ(loaded->getNumberOfSelectedRecords(), 25u);
}

// The value (hundredths) of saved record `number` of `source`; -1 when it
// cannot be read.
double savedDataValueAt(DSDataSource& source, uint32_t number)
{
    DSRecurringRecord record;
    if (source.readSavedRecord(number, record) != Status::Ok) {
        // The failed read is reported through the result alone, so its error is not left behind.
        // -1 cannot be mistaken for a value, since the rows hold 0 to 24000 hundredths.
        ClearCurrentError();
        return -1;
    }
    double hundredths = 0;
    std::memcpy(&hundredths, record.getRowBuffer() + 2, 8);
    return hundredths;
}

TEST_F(DataSourceSavedDataTest, AfterASaveIntoAnotherFileTheRecordsNoLongerReadTheFirst)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    DSStoredDataSource* loaded = reopen(m_storage);
    ASSERT_NE(loaded, nullptr);
    SRSavedRecords* records = loaded->getSavedRecords(false);
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(records->readsFromFile()) << "loaded batches are read from the file when asked";

    // Saved into the same file: nothing moves.
    ASSERT_EQ(manager(m_reopened.get()).StoreDataSources(savedDataManagerStream + 1, 0x1001), Status::Ok);
    // The commit is the second step of a save. The records are looked at after it, because this is
    // where a change of file could still happen.
    ASSERT_EQ(m_reopened->getDataSourceManager()->commitSavedData(), Status::Ok);
    EXPECT_TRUE(records->readsFromFile());

    manager(m_reopened.get()).setRootStorage(m_copy);
    ASSERT_EQ(manager(m_reopened.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // Noted as it stands right after the save into m_copy, for the comparison with the next save
    // there.
    const DSPmtStreamInfo saved = records->getStreamInfo(SRSavedRecords::RecordStream);
    // Taken in by the store itself, while the first file is open: a save to
    // another file lets that file go, and one in place replaces it, before
    // the save commits.
    EXPECT_FALSE(records->isReattachPending());
    EXPECT_FALSE(records->readsFromFile()) << "the first file is let go";
    ASSERT_EQ(m_reopened->getDataSourceManager()->commitSavedData(), Status::Ok);
    // Read after the first file was let go. Number 12, for example, has the row value 120 and is
    // stored as 12000 hundredths.
    for (uint32_t number = 0; number < 25; ++number)
        EXPECT_EQ(savedDataValueAt(*loaded, number), number * 10 * 100.0) << number;

    // What the save wrote stays current in the new file: saved there again,
    // every stream keeps its number and place.
    ASSERT_EQ(manager(m_reopened.get()).StoreDataSources(savedDataManagerStream + 1, 0x1001), Status::Ok);
    const DSPmtStreamInfo again = records->getStreamInfo(SRSavedRecords::RecordStream);
    EXPECT_EQ(again.streamNumber, saved.streamNumber);
    EXPECT_EQ(again.first, saved.first);
    EXPECT_EQ(again.second, saved.second);
    // `loaded` and `records` end with the old document here and are not used below.
    DSStoredDataSource* fromCopy = reopen(m_copy, savedDataManagerStream + 1);
    ASSERT_NE(fromCopy, nullptr);
    EXPECT_EQ(savedDataValueAt(*fromCopy, 24), 24000.0);
}

TEST_F(DataSourceSavedDataTest, DetachedRecordsAreReadAndSavedWithoutTheirFile)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    DSStoredDataSource* loaded = reopen(m_storage);
    ASSERT_NE(loaded, nullptr);
    SRSavedRecords* records = loaded->getSavedRecords(false);
    ASSERT_NE(records, nullptr);
    // The stream number before detaching, to show that the later save uses a different one.
    const uint32_t before = records->getStreamInfo(SRSavedRecords::RecordStream).streamNumber;
    // After this the batches no longer depend on the file they were loaded from.
    ASSERT_EQ(records->detachFromFile(true), Status::Ok);
    EXPECT_FALSE(records->readsFromFile());
    // The first, a middle and the last record are read, not just one that might have been at hand
    // already.
    for (uint32_t number : {0u, 12u, 24u})
        EXPECT_EQ(savedDataValueAt(*loaded, number), number * 10 * 100.0) << number;
    // Written anew: the data no longer lies in a stream of the file.
    ASSERT_EQ(manager(m_reopened.get()).StoreDataSources(savedDataManagerStream + 1, 0x1001), Status::Ok);
    // This is the opposite of a save with attached records, where the stream and its number stay.
    EXPECT_NE(records->getStreamInfo(SRSavedRecords::RecordStream).streamNumber, before);
    DSStoredDataSource* again = reopen(m_storage, savedDataManagerStream + 1);
    ASSERT_NE(again, nullptr);
    for (uint32_t number : {0u, 12u, 24u})
        EXPECT_EQ(savedDataValueAt(*again, number), number * 10 * 100.0) << number;
}

TEST_F(DataSourceSavedDataTest, ChildDataSourcesAreStoredByDocumentAndPlaceAndFoundAgain)
{
    auto* subreport = new RDReportDocument(m_document.get(), 0);
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    // The child belongs to the subreport's manager, not to the main document's, so it is not among
    // the data sources stored here and can be saved only as a reference.
    DSDataSourceParameters childParameters(subreport, nullptr);
    DSDataSource* child = nullptr;
    ASSERT_EQ(manager(subreport).getOrCreateDataSource(childParameters, child), Status::Ok);
    ASSERT_NE(child, nullptr);
    source->addChildDataSource(child);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // The reference is a pair: the number of the subreport and the place of the data source in
    // that document's manager, 0 because it is the first.
    const std::vector<DSDataSourceBaseRecord::Child> expected{{subreport->getNumber(), 0}};
    EXPECT_EQ(source->getSavedBase().children, expected);

    // Reopened without the subreport: the reference finds nothing.
    DSStoredDataSource* alone = reopen(m_storage);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getSavedBase().children, expected);
    // The saved reference is kept as read, while the list of children stays empty. A missing
    // subreport does not make the load fail.
    EXPECT_EQ(alone->getChildCount(), 0);

    // With a subreport of that number holding a data source at that place.
    DSDataSource* again = nullptr;
    // The subreport and its data source are made before the load, so that the reference can be
    // resolved during it. `again` is captured by reference and keeps the data source made here for
    // the comparison below.
    DSStoredDataSource* loaded = reopen(m_storage, savedDataManagerStream, [&](RDReportDocument& document) {
        auto* sub = new RDReportDocument(&document, 0);
        // The reference is resolved by number, so the new subreport has to get the same number as
        // the one that was saved.
        ASSERT_EQ(sub->getNumber(), expected[0].documentNumber);
        DSDataSourceParameters parameters(sub, nullptr);
        ASSERT_EQ(manager(sub).getOrCreateDataSource(parameters, again), Status::Ok);
    });
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(loaded->getChildCount(), 1);
    // The child is the data source that the callback made, not a new one created for the
    // reference.
    EXPECT_EQ(loaded->getChild(0), again);
}

TEST_F(DataSourceSavedDataTest, TheMemoRegionStaysInPlaceAndItsShiftAddsUp)
{
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    SRSavedRecords* records = source->getSavedRecords(false);
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(source->isMemoRegionFixed());
    // The layout has no memo values: no region.
    EXPECT_EQ(source->getMemoRegionStart(), 0u);
    EXPECT_EQ(source->getMemoRegionLength(), 0u);
    source->addMemoRegionShift(5);
    source->addMemoRegionShift(7);
    // The shifts add up, 5 + 7 = 12; the second call does not replace the first.
    EXPECT_EQ(records->getMemoShift(), 12u);
}

} // namespace

namespace {

// The state of a view of the report's document, over the parameter set
// the file brought.
class SavedDataViewState final : public VSViewState {
public:
    // Takes ownership of the parameter set, which may be null; the document is only pointed to.
    SavedDataViewState(CSDoc* document, ReportParameterSet* set) : m_document(document), m_set(set) {}
    CSDoc* getDocument() const override { return m_document; }
    ReportParameterSet* getReportParameters() const override { return m_set.get(); }
    bool isComplete() const override { return true; }
    // Follows from whether a data source is attached, so the state has no data until the check of
    // the data sources connects it.
    bool hasData() const override { return getDataSource() != nullptr; }
    // Answers true without making a data source, so that one found on the state afterwards can
    // only have come from the load and the tidy.
    bool ensureDataSource() override { return true; }
    bool isInUse() const override { return false; }
    bool isHeldByPageGenerator() const override { return false; }

private:
    CSDoc* m_document;
    std::unique_ptr<ReportParameterSet> m_set;
};

} // namespace

TEST_F(DataSourceSavedDataTest, AfterALoadTheTidyKeepsTheDataAViewShowsAndDropsWhatNothingUses)
{
    ASSERT_NE(readDataSource(), nullptr);
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    // The view state the file's parameter set came back as; a view of the
    // report that shows no data; no view of it at all.
    enum class View { ShowsTheSet, ShowsNoData, None };
    // Each round starts from the same saved file. That works because dropping a data source leaves
    // its streams in the storage, which the second round checks.
    for (const View view : {View::ShowsTheSet, View::ShowsNoData, View::None}) {
        DSStoredDataSource* loaded = reopen(m_storage);
        ASSERT_NE(loaded, nullptr);
        DSEngineDataSourceManager& reopened = manager(m_reopened.get());
        VSViewStateController* states = m_reopened->getViewStateController();
        ASSERT_NE(states, nullptr);
        SavedDataViewState* state = nullptr;
        if (view != View::None) {
            std::unique_ptr<DSReportParameters> set;
            if (view == View::ShowsTheSet) {
                set = std::make_unique<DSReportParameters>(m_reopened.get());
                // The same parameters that readDataSource used, but for the reopened document.
                // This is what lets the loaded data source be recognised as the one the view
                // shows.
                DSDataSourceParameters main(m_reopened.get(), nullptr);
                ASSERT_EQ(set->replaceDataSourceParameters(main), Status::Ok);
            }
            // The view state takes over the set. For a view that shows no data the set is null.
            state = new SavedDataViewState(m_reopened.get(), set.release());
            ASSERT_TRUE(states->addViewState(state));
        }
        // Copied out before the check, because in the second round `loaded` is destroyed by it and
        // may not be asked afterwards.
        const uint32_t totaller = loaded->getSavedBody().totallerStreamNumber;
        ASSERT_NE(totaller, 0u);
        // The step under test: it connects view states with the loaded data sources and drops
        // those that nothing uses.
        ASSERT_EQ(reopened.checkDataSources(), Status::Ok);
        if (view == View::ShowsNoData) {
            // Nothing uses it: it goes, and the file keeps its streams.
            EXPECT_EQ(reopened.getDataSourceCount(), 0);
            EXPECT_EQ(state->getDataSource(), nullptr);
            EXPECT_TRUE(hasElement(m_storage, DSSavedStreams::TotallerName, totaller));
            continue;
        }
        // Shown, or with no view to say what is unused: kept, with its data.
        ASSERT_EQ(reopened.getDataSourceCount(), 1);
        EXPECT_EQ(reopened.getDataSource(0), loaded);
        ASSERT_TRUE(loaded->hasData(false));
        for (uint32_t number : {0u, 12u, 24u})
            EXPECT_EQ(savedDataValueAt(*loaded, number), number * 10 * 100.0) << number;
        // With no view at all the use count is 0 and the data source is still kept. Being unused
        // leads to its removal only when there is a view to judge by.
        if (view == View::None) {
            EXPECT_EQ(loaded->getUseCount(), 0);
            continue;
        }
        // The cast makes the comparison use the base that the view state holds.
        EXPECT_EQ(state->getDataSource(), static_cast<VSDataSourceUse*>(loaded));
        EXPECT_EQ(loaded->getUseCount(), 1);
        // The view's use was the last: with the view the data source goes.
        ASSERT_TRUE(states->removeViewState(state));
        EXPECT_EQ(reopened.getDataSourceCount(), 0);
    }
}

TEST_F(DataSourceSavedDataTest, TotalsTheSavedDataLacksAreMadeFromItsRecordsAndNeverFromTheDatabase)
{
    enum class Lacks { Nothing, TotalsNeverSaved, TotalsDroppedOnReopening };
    for (const Lacks lacks : {Lacks::Nothing, Lacks::TotalsNeverSaved, Lacks::TotalsDroppedOnReopening}) {
        SCOPED_TRACE(static_cast<int>(lacks));
        // Each round needs a storage without the streams of the one before. Both documents go
        // first, then the storage is released and replaced; TearDown releases the last one.
        m_reopened.reset();
        m_document.reset();
        m_storage->Release();
        ASSERT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &m_storage), S_OK);
        m_document = std::make_unique<RDReportDocument>();
        manager(m_document.get()).setRootStorage(m_storage);
        DSDataSource* source = readDataSource();
        ASSERT_NE(source, nullptr);
        // The totals are dropped before the save, so they are not in the file at all. In the third
        // case they are saved and dropped after loading; both ways have to end the same.
        if (lacks == Lacks::TotalsNeverSaved) {
            ASSERT_EQ(source->invalidateTotaller(), Status::Ok);
        }
        ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
        EXPECT_EQ(source->getSavedBody().totallerValid, lacks == Lacks::TotalsNeverSaved ? 0 : 1);

        DSStoredDataSource* loaded = reopen(m_storage);
        ASSERT_NE(loaded, nullptr);
        if (lacks == Lacks::TotalsDroppedOnReopening) {
            ASSERT_EQ(loaded->invalidateTotaller(), Status::Ok);
        }
        // Formatted with a reading of its own, whose database holds other
        // rows than those saved.
        auto reading = std::make_unique<TestReading>();
        // A reference to the object itself, which stays valid after the move because the data
        // source then owns it.
        TestReading& database = *reading;
        reading->layout.databaseFields.push_back({1, 2, 8, DSValueType::Number, nullptr});
        reading->layout.databaseRecordLength = 14;
        // One row with the value 7 where 25 were saved. If the database were read, the record
        // count and the values would both give it away.
        reading->rows.push_back({RowNumber(7)});
        loaded->setReading(std::move(reading));
        auto made = std::make_unique<SavedDataTotaller>();
        SavedDataTotaller& totaller = *made;
        // A totaller is handed over only where totals are lacking. In the first case it stays with
        // the test, and its count of 0 is expected.
        if (lacks != Lacks::Nothing)
            loaded->setTotaller(std::move(made));
        // Missing totals alone make the data source incomplete, although its records are there.
        EXPECT_EQ(loaded->isComplete(), lacks == Lacks::Nothing);

        // Where totals are lacking this feeds the saved records to the totaller; otherwise nothing
        // is left to do. In no case may it open a query.
        ASSERT_EQ(loaded->startBackgroundProcessing(), Status::Ok);
        EXPECT_TRUE(loaded->isComplete());
        EXPECT_TRUE(loaded->isTotallerValid());
        EXPECT_EQ(loaded->getNumberOfSavedRecords(), 25u);
        EXPECT_EQ(database.queriesOpened, 0);
        EXPECT_EQ(totaller.fed, lacks == Lacks::Nothing ? 0u : 25u) << "each saved record once";
        // The first and the last saved record still hold their values, so making the totals did
        // not replace the records.
        for (uint32_t number : {0u, 24u})
            EXPECT_EQ(savedDataValueAt(*loaded, number), number * 10 * 100.0) << number;
    }
}

TEST_F(DataSourceSavedDataTest, TotalsMadeAgainFromTheSavedRecordsAreFedTheFormulaValuesSavedWithThem)
{
    // Set before readDataSource, since the maker looks at it when the data source is made.
    savedDataWithFormula = true;
    DSDataSource* source = readDataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->areFormulasValid());
    ASSERT_EQ(manager(m_document.get()).StoreDataSources(savedDataManagerStream, 0x1001), Status::Ok);
    DSStoredDataSource* loaded = reopen(m_storage);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->areFormulasValid());
    // Only the totals are dropped. The saved formula values stay valid and are what the new totals
    // have to be fed with.
    ASSERT_EQ(loaded->invalidateTotaller(), Status::Ok);
    // A reading that evaluates no formula: the values can only come from
    // the saved records.
    auto reading = std::make_unique<TestReading>();
    reading->layout.databaseFields.push_back({1, 2, 8, DSValueType::Number, nullptr});
    reading->layout.databaseRecordLength = 14;
    // The reading still has to describe the formula field, in the layout that was used for saving,
    // though it does not evaluate it.
    reading->layout.formulaFields.push_back({1, 2, 8, DSValueType::Number, nullptr});
    reading->layout.formulaRecordLength = 14;
    loaded->setReading(std::move(reading));
    auto made = std::make_unique<SavedDataTotaller>();
    SavedDataTotaller& totaller = *made;
    loaded->setTotaller(std::move(made));

    ASSERT_EQ(loaded->startBackgroundProcessing(), Status::Ok);
    EXPECT_TRUE(loaded->isTotallerValid());
    // One value per saved record. The totaller adds an entry even without a formula buffer, so the
    // size alone does not prove that the values came along.
    ASSERT_EQ(totaller.formulaValues.size(), 25u);
    // Record 3 has the row value 30 and the formula value 60, kept as 6000 hundredths: 3 * 10 * 2
    // * 100. A record fed without its formula values would show as -1. The index also checks that
    // the records are fed in their saved order.
    for (uint32_t number = 0; number < 25; ++number)
        EXPECT_EQ(totaller.formulaValues[number], number * 10 * 2 * 100.0) << number;
}
