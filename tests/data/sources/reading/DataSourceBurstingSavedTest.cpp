// The bursting indexes of a data source saved with the report: a data source
// whose 3000 records number 0 to 99 over and over, indexed on that number,
// indexes its batches as they close during the first pass (no index is
// built afterwards), stores the indexes with its saved records and gets them
// back on opening, so that a changed selection of the numbers 10 to 19 is
// answered from the loaded index without evaluating a record. An index that
// failed while being built is not saved (loaded, it would answer without the
// records it missed): built again and failing again, the selection is
// evaluated. Records saved without indexes open without them and are indexed
// when first asked. Each way the same 300 records are read.
#include "data/sources/source/DSDataSource.h"

#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/bursting/SRBurstingIndexManager.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/saved/DSStoredDataSource.h"
#include "data/view/DVBurstingFilter.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDBurstingField.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using reporttest::TestReport;

constexpr uint32_t SavedBurstOffset = 2;
constexpr uint32_t SavedBurstLength = SavedBurstOffset + 8 + 4;
constexpr uint32_t SavedBurstRecords = 3000;
constexpr uint32_t SavedBurstManagerStream = 5;

// The reading of the numbered records, indexed on `field` when `indexed`;
// with `selecting` its selection keeps the numbers 10 to 19 and gives that
// range to the bursting tree, else it keeps every record.
class SavedBurstingReading : public TestReading {
public:
    SavedBurstingReading(RDDatabaseFieldDefinition* field, bool indexed, bool selecting) : m_field(field)
    {
        layout.databaseFields.push_back({1, SavedBurstOffset, 8, DSValueType::Number, field});
        layout.databaseRecordLength = SavedBurstLength;
        for (uint32_t i = 0; i < SavedBurstRecords; ++i)
            rows.push_back({RowNumber(i % 100)});
        if (indexed)
            fields.add(new RDBurstingField(field));
        if (!selecting)
            return;
        selection = [](DSRecurringRecord& record) {
            double hundredths = 0;
            std::memcpy(&hundredths, record.getRowBuffer() + SavedBurstOffset, 8);
            return hundredths >= 1000 && hundredths <= 1900;
        };
    }
    ~SavedBurstingReading() override { fields.deleteAll(); }
    const RDBurstingFieldList* getBurstingFields() override { return &fields; }
    [[nodiscard]] uint32_t buildSelectionRanges(BurstingFieldRangeTree& tree, bool& built) override
    {
        built = static_cast<bool>(selection);
        if (!built)
            return Status::Ok;
        auto node = std::make_unique<FieldRangeNode>();
        node->kind = FieldRangeNodeKind::Range;
        node->range = std::make_unique<FieldRange>(m_field, FieldRangeOperator::Between,
            std::vector<FieldRangeValue>{FieldRangeValue::ofNumber(10), FieldRangeValue::ofNumber(19)});
        tree.setRoot(std::move(node));
        return Status::Ok;
    }

    RDBurstingFieldList fields;

private:
    RDDatabaseFieldDefinition* m_field;
};

// A totaller whose saved form is a few fixed bytes.
class SavedBurstTotaller : public TestTotaller {
public:
    [[nodiscard]] uint32_t storeSaved(CSFileBase& target, uint32_t& start, uint32_t& length) override
    {
        if (const uint32_t status = target.seekToEnd(start))
            return status;
        static const char bytes[] = "totals";
        length = sizeof bytes;
        return target.write(bytes, length);
    }
};

// What the data sources the manager makes read through while a case runs.
RDDatabaseFieldDefinition* savedBurstField = nullptr;
bool savedBurstIndexed = false;
uint64_t savedBurstFailAt = 0;

DSDataSource* makeSavedBurstingSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base,
    DSDataSet&)
{
    if (DSStoredDataScope::isActive())
        return MakeStoredDSDataSource(kind, parameters, base);
    auto* made = new DSDataSource(kind, parameters, base);
    made->setReading(std::make_unique<SavedBurstingReading>(savedBurstField, savedBurstIndexed, false));
    made->setTotaller(std::make_unique<SavedBurstTotaller>());
    made->failBurstingValueForTesting(savedBurstFailAt);
    return made;
}

std::unique_ptr<DSDataSourceManager> makeSavedBurstingManager(RDReportDocument* document)
{
    return std::make_unique<DSEngineDataSourceManager>(document);
}

struct SavedBurstingCase {
    std::string name;
    // Whether the report has the bursting field while the first pass reads.
    bool indexedWhileReading;
    uint64_t failAt;
    // Whether the opened data source has indexes before it is asked.
    bool loaded;
    uint32_t mode;
    int evaluations;
};

class DataSourceBurstingSavedTest : public ::testing::TestWithParam<SavedBurstingCase> {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        m_previousManager = DSDataSourceManager::setMaker(&makeSavedBurstingManager);
        m_previousSource = SetDSDataSourceMaker(&makeSavedBurstingSource);
        ASSERT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &m_storage), S_OK);
        m_written = std::make_unique<TestReport>();
        m_opened = std::make_unique<TestReport>();
        m_writtenField = m_written->addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_openedField = m_opened->addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    }
    void TearDown() override
    {
        m_opened.reset();
        m_written.reset();
        m_storage->Release();
        SetDSDataSourceMaker(m_previousSource);
        DSDataSourceManager::setMaker(m_previousManager);
        savedBurstField = nullptr;
        savedBurstIndexed = false;
        savedBurstFailAt = 0;
        ClearCurrentError();
    }
    static DSEngineDataSourceManager& manager(RDReportDocument* document)
    {
        return *static_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
    }

    TestModule m_module;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    DSDataSourceMaker m_previousSource = nullptr;
    IStorage* m_storage = nullptr;
    std::unique_ptr<TestReport> m_written;
    std::unique_ptr<TestReport> m_opened;
    RDDatabaseFieldDefinition* m_writtenField = nullptr;
    RDDatabaseFieldDefinition* m_openedField = nullptr;
};

TEST_P(DataSourceBurstingSavedTest, TheIndexesOfTheFirstPassAreSavedAndAnswerAfterOpening)
{
    const SavedBurstingCase& c = GetParam();
    savedBurstField = m_writtenField;
    savedBurstIndexed = c.indexedWhileReading;
    savedBurstFailAt = c.failAt;
    RDReportDocument* written = m_written->document;
    manager(written).setRootStorage(m_storage);
    DSDataSourceParameters parameters(written, nullptr);
    DSDataSource* source = nullptr;
    ASSERT_EQ(manager(written).getOrCreateDataSource(parameters, source), Status::Ok);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->startBackgroundProcessing(), Status::Ok);
    ASSERT_TRUE(source->isComplete());
    ASSERT_EQ(source->getNumberOfSavedRecords(), SavedBurstRecords);
    source->setConstantImages({1, 2, 3, 4, 5}, {9, 8, 7});
    // Indexed while the records were read, before anything asked.
    SRBurstingIndexManager* built = source->getBurstingIndexManager(false);
    ASSERT_EQ(built != nullptr, c.indexedWhileReading);
    if (built) {
        EXPECT_EQ(built->isUsableFor(m_writtenField), c.failAt == 0);
        EXPECT_EQ(source->getBurstingIndexManager(true), built) << "not built again";
    }
    ASSERT_EQ(manager(written).StoreDataSources(SavedBurstManagerStream, 0x1001), Status::Ok);

    RDReportDocument* opened = m_opened->document;
    opened->setObjectCounter(written->getObjectCounter());
    manager(opened).setRootStorage(m_storage);
    bool found = false;
    ASSERT_EQ(manager(opened).LoadDataSources(SavedBurstManagerStream, 0x1001, found), Status::Ok);
    ASSERT_TRUE(found);
    ASSERT_EQ(manager(opened).getDataSourceCount(), 1);
    DSDataSource* loaded = manager(opened).getReadingDataSource(0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getNumberOfSavedRecords(), SavedBurstRecords);
    SRBurstingIndexManager* before = loaded->getBurstingIndexManager(false);
    ASSERT_EQ(before != nullptr, c.loaded);
    if (before) {
        EXPECT_EQ(before->isUsableFor(m_openedField), c.failAt == 0);
    }

    // The report runs again with the bursting field and a changed selection.
    auto reading = std::make_unique<SavedBurstingReading>(m_openedField, true, true);
    SavedBurstingReading* asked = reading.get();
    loaded->setReading(std::move(reading));
    // Built again where none was loaded, failing the same way.
    loaded->failBurstingValueForTesting(c.failAt);
    loaded->invalidateFilter();
    ASSERT_EQ(loaded->recycle(nullptr, 0, nullptr), Status::Ok);
    EXPECT_EQ(loaded->getBurstingFilterMode(), c.mode);
    EXPECT_EQ(asked->selections, c.evaluations);
    if (c.loaded) {
        EXPECT_EQ(loaded->getBurstingIndexManager(false), before) << "answered by the loaded indexes";
    }
    ASSERT_EQ(loaded->getNumberOfSavedRecords(), 300u);
    // Record k is the row (k / 10) x 100 + 10 + k mod 10, its number 10 + k mod 10.
    for (const uint32_t k : {0u, 1u, 9u, 10u, 99u, 100u, 299u}) {
        DSRecurringRecord record;
        uint32_t number = k;
        bool pastEnd = false;
        ASSERT_EQ(loaded->readRecord(number, record, pastEnd, nullptr, false, UINT32_MAX, true), Status::Ok);
        ASSERT_FALSE(pastEnd) << k;
        double hundredths = 0;
        uint32_t index = 0;
        std::memcpy(&hundredths, record.getRowBuffer() + SavedBurstOffset, 8);
        std::memcpy(&index, record.getRowBuffer() + SavedBurstLength - 4, 4);
        EXPECT_EQ(hundredths, (10.0 + k % 10) * 100) << k;
        EXPECT_EQ(index, (k / 10) * 100 + 10 + k % 10) << k;
        record.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataSourceBurstingSavedTest,
    ::testing::Values(
        SavedBurstingCase{"LoadedIndexesAnswerWithoutEvaluating", true, 0, true, DVBurstingFilter::FromFilterOnly, 0},
        SavedBurstingCase{"AnIndexThatFailedIsNotSavedAndTheSelectionIsEvaluated", true, 5, false,
            DVBurstingFilter::EvaluateAll, static_cast<int>(SavedBurstRecords)},
        SavedBurstingCase{"RecordsSavedWithoutIndexesAreIndexedWhenAsked", false, 0, false,
            DVBurstingFilter::FromFilterOnly, 0}),
    [](const ::testing::TestParamInfo<SavedBurstingCase>& info) { return info.param.name; });

} // namespace
