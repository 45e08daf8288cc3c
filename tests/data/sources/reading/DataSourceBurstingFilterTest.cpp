// The bursting filter of a data source whose 3000 saved records number
// 0 to 99 over and over, indexed on that number: a changed selection of the
// numbers 10 to 19 is answered from the index without evaluating a record
// (mode 0), an "and" with a field the index does not know evaluates only the
// records the index holds (mode 1), and without bursting fields, without
// ranges from the selection, or with a value that failed to be indexed,
// every record is evaluated (mode 3); each way the data source then reads
// the same 300 records.
#include "data/sources/source/DSDataSource.h"

#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/bursting/SRBurstingIndexManager.h"
#include "data/view/DVBurstingFilter.h"
#include "report/fields/RDBurstingField.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using reporttest::TestReport;
namespace BurstOp = FieldRangeOperator;
namespace BurstKind = FieldRangeNodeKind;

constexpr uint32_t BurstNumberOffset = 2;
// A row takes 14 bytes: 2 leading bytes, the number in 8 bytes from offset 2, and the record's
// index in the last 4, at offset 10.
constexpr uint32_t BurstRecordLength = BurstNumberOffset + 8 + 4;
constexpr uint32_t BurstRecords = 3000;

// Wraps one field's range in a tree node of its own. The caller owns the node and can use it as a
// root or move it below an "and".
FieldRangeNodePtr burstLeaf(RDFieldDefinitionInterface* field, int32_t op, std::vector<FieldRangeValue> values)
{
    auto node = std::make_unique<FieldRangeNode>();
    node->kind = BurstKind::Range;
    node->range = std::make_unique<FieldRange>(field, op, std::move(values));
    return node;
}

// The reading of the records with the report's bursting fields and the
// ranges its selection gives.
class BurstingReading : public TestReading {
public:
    // The list holds plain pointers to fields the tests create with new, and they are freed here,
    // so a field added to it must have no other owner.
    ~BurstingReading() override { fields.deleteAll(); }
    const RDBurstingFieldList* getBurstingFields() override { return &fields; }
    // Having no ranges is an answer and not an error: built becomes false, the tree is left as it
    // came and the status is still Ok.
    [[nodiscard]] uint32_t buildSelectionRanges(BurstingFieldRangeTree& tree, bool& built) override
    {
        built = static_cast<bool>(ranges);
        if (built)
            tree.setRoot(ranges());
        if (built && incomplete)
            tree.markIncomplete();
        return Status::Ok;
    }

    RDBurstingFieldList fields;
    // A function and not a finished node, because the tree takes over the root it is given; a
    // further question gets a new node.
    std::function<FieldRangeNodePtr()> ranges;
    // The ranges left out a term of the selection.
    bool incomplete = false;
};

struct BurstingFilterCase {
    std::string name;
    bool indexed;
    // 0: the number's range; 1: and with an unindexed field; 2: no ranges;
    // 3: the number's range, which leaves out a term of the selection.
    int selection;
    // With 0 the index stays usable for its field; the case with 5 makes a value fail while it is
    // indexed.
    uint64_t failAt;
    uint32_t mode;
    // How often the selection function may run during the recycle alone.
    int evaluations;
};

class DataSourceBurstingFilterTest : public ::testing::TestWithParam<BurstingFilterCase> {
protected:
    // Saves all 3000 records before a test adds a bursting field, a range or a selection. The
    // tests therefore start from unfiltered records without an index.
    void SetUp() override
    {
        ClearCurrentError();
        m_number = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_plain = m_report.addDatabaseField(u"Orders", u"Note", RDFieldDefinition::NumberType);
        auto reading = std::make_unique<BurstingReading>();
        // The data source takes over the reading; this pointer only looks at it and must not be
        // used once m_source is gone.
        m_reading = reading.get();
        m_reading->layout.databaseFields.push_back({1, BurstNumberOffset, 8, DSValueType::Number, m_number});
        m_reading->layout.databaseRecordLength = BurstRecordLength;
        for (uint32_t i = 0; i < BurstRecords; ++i)
            m_reading->rows.push_back({RowNumber(i % 100)});
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_source->setReading(std::move(reading));
        m_source->setTotaller(std::make_unique<TestTotaller>());
        m_source->setProcessingHost(&m_host);
        ASSERT_EQ(m_source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
        ASSERT_EQ(m_source->getNumberOfSavedRecords(), BurstRecords);
    }
    void TearDown() override
    {
        // The data source goes first, while the host, the report and the module it works with
        // still exist.
        m_source.reset();
        ClearCurrentError();
    }

    TestModule m_module;
    TestReport m_report;
    TestHost m_host;
    RDDatabaseFieldDefinition* m_number = nullptr;
    RDDatabaseFieldDefinition* m_plain = nullptr;
    BurstingReading* m_reading = nullptr;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_P(DataSourceBurstingFilterTest, TheFilterTakesWhatTheIndexAnswersAndTheSameRecordsAreRead)
{
    const BurstingFilterCase& c = GetParam();
    if (c.indexed)
        m_reading->fields.add(new RDBurstingField(m_number));
    // Both ends belong to the range, so 10 of every 100 numbers match and 3000 records give 30 x
    // 10 = 300.
    const auto between = [this] {
        return burstLeaf(m_number, BurstOp::Between, {FieldRangeValue::ofNumber(10), FieldRangeValue::ofNumber(19)});
    };
    if (c.selection == 0 || c.selection == 3) {
        m_reading->ranges = between;
        m_reading->incomplete = c.selection == 3;
    } else if (c.selection == 1) {
        // The inner lambda is captured by copy, since the reading keeps this function beyond the
        // local variable's life. The second child asks about m_plain, which has neither a bursting
        // field nor a place in the layout, so an index cannot answer it.
        m_reading->ranges = [this, between] {
            auto node = std::make_unique<FieldRangeNode>();
            node->kind = BurstKind::And;
            node->children.push_back(between());
            node->children.push_back(burstLeaf(m_plain, BurstOp::EqualTo, {FieldRangeValue::ofNumber(7)}));
            return node;
        };
    }
    // Set before the recycle, so that the failure strikes the index the filter is about to ask.
    m_source->failBurstingValueForTesting(c.failAt);
    // Rows hold numbers in hundredths: 10 is stored as 1000 and 19 as 1900, so this test agrees
    // with the index's range. It does not look at m_plain, which is why the "and" case also ends
    // with 300 records.
    m_reading->selection = [](DSRecurringRecord& record) {
        double hundredths = 0;
        std::memcpy(&hundredths, record.getRowBuffer() + BurstNumberOffset, 8);
        return hundredths >= 1000 && hundredths <= 1900;
    };
    // Without this the recycle could take the filter for valid, as it is after the first pass.
    m_source->invalidateFilter();
    // The counter runs on from the first pass, so the difference taken below counts the recycle
    // alone.
    const int before = m_reading->selections;
    ASSERT_EQ(m_source->recycle(nullptr, 0, nullptr), Status::Ok);
    EXPECT_EQ(m_source->getBurstingFilterMode(), c.mode);
    EXPECT_EQ(m_reading->selections - before, c.evaluations);
    EXPECT_TRUE(m_source->isFilterValid());
    ASSERT_EQ(m_source->getNumberOfSavedRecords(), 300u);
    // Record k is the row (k / 10) x 100 + 10 + k mod 10, its number 10 + k mod 10.
    for (const uint32_t k : {0u, 1u, 9u, 10u, 99u, 100u, 299u}) {
        DSRecurringRecord record;
        // readRecord takes the number by reference and may change it, so it gets a copy and k
        // stays fit for the checks.
        uint32_t number = k;
        bool pastEnd = false;
        ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, false, UINT32_MAX, true), Status::Ok);
        ASSERT_FALSE(pastEnd) << k;
        double hundredths = 0;
        uint32_t index = 0;
        std::memcpy(&hundredths, record.getRowBuffer() + BurstNumberOffset, 8);
        std::memcpy(&index, record.getRowBuffer() + BurstRecordLength - 4, 4);
        EXPECT_EQ(hundredths, (10.0 + k % 10) * 100) << k;
        // For k = 99 the row is 9 x 100 + 10 + 9 = 919 with the number 19; for k = 299 it is 2919.
        // The index shows that the right row came back, which the number alone, repeated 30 times,
        // could not.
        EXPECT_EQ(index, (k / 10) * 100 + 10 + k % 10) << k;
        record.reset();
    }
    if (c.indexed) {
        ASSERT_NE(m_source->getBurstingIndexManager(false), nullptr);
        // After a failed value the manager still exists but refuses the field. Asking with false
        // looks at what is there without having an index built.
        EXPECT_EQ(m_source->getBurstingIndexManager(false)->isUsableFor(m_number), c.failAt == 0);
    } else {
        EXPECT_EQ(m_source->getBurstingIndexManager(false), nullptr);
    }
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, DataSourceBurstingFilterTest,
    ::testing::Values(BurstingFilterCase{"TheIndexAnswersTheRange", true, 0, 0, DVBurstingFilter::FromFilterOnly, 0},
        BurstingFilterCase{"AnAndWithAnUnindexedFieldEvaluatesTheIndexedRecords", true, 1, 0,
            DVBurstingFilter::EvaluateFiltered, 300},
        BurstingFilterCase{"RangesThatLeaveOutATermEvaluateTheIndexedRecords", true, 3, 0,
            DVBurstingFilter::EvaluateFiltered, 300},
        BurstingFilterCase{"WithoutBurstingFieldsEveryRecordIsEvaluated", false, 0, 0, DVBurstingFilter::EvaluateAll,
            static_cast<int>(BurstRecords)},
        BurstingFilterCase{"WithoutRangesEveryRecordIsEvaluated", true, 2, 0, DVBurstingFilter::EvaluateAll,
            static_cast<int>(BurstRecords)},
        BurstingFilterCase{"AValueThatFailedToBeIndexedFallsBack", true, 0, 5, DVBurstingFilter::EvaluateAll,
            static_cast<int>(BurstRecords)}),
    [](const ::testing::TestParamInfo<BurstingFilterCase>& info) { return info.param.name; });

// The same fixture, without the parameters of the filter cases.
class DataSourceBurstingSelectionTest : public DataSourceBurstingFilterTest {};

TEST_F(DataSourceBurstingSelectionTest, TheSelectionTheIndexesAnswerComesAsABitmapOfTheSavedRecords)
{
    m_reading->fields.add(new RDBurstingField(m_number));
    m_reading->ranges = [this] {
        return burstLeaf(m_number, BurstOp::Between, {FieldRangeValue::ofNumber(10), FieldRangeValue::ofNumber(19)});
    };
    std::vector<uint8_t> bitmap;
    const int before = m_reading->selections;
    ASSERT_EQ(m_source->getBurstingSelection(bitmap), Status::Ok);
    EXPECT_EQ(m_reading->selections, before) << "answered without evaluating a record";
    // 1000 records a batch, 125 bytes each.
    ASSERT_EQ(bitmap.size(), 3u * 125u);
    for (uint32_t record = 0; record < BurstRecords; ++record) {
        const uint32_t batch = record / 1000;
        const uint32_t at = record % 1000;
        // Bits run from the lowest upwards within a byte, and a new batch starts on a new byte.
        // Record 1015 is number 15 in batch 1: byte 125 + 15 / 8 = 126, bit 15 % 8 = 7, and it is
        // set since 15 lies in the range.
        const bool set = (bitmap[batch * 125 + at / 8] >> (at % 8) & 1) != 0;
        const uint32_t number = record % 100;
        ASSERT_EQ(set, number >= 10 && number <= 19) << record;
    }
}

TEST_F(DataSourceBurstingSelectionTest, WithoutRangesOrSavedRecordsTheBitmapIsLeftAlone)
{
    m_reading->fields.add(new RDBurstingField(m_number));
    // Two arbitrary bytes that would show the bitmap being cleared, resized or filled.
    std::vector<uint8_t> bitmap{7, 7};
    ASSERT_EQ(m_source->getBurstingSelection(bitmap), Status::Ok);
    EXPECT_EQ(bitmap, (std::vector<uint8_t>{7, 7})) << "the selection gives no ranges";
    // This one has neither a reading nor records, and the call still succeeds.
    DSDataSource empty(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    EXPECT_EQ(empty.getBurstingSelection(bitmap), Status::Ok);
    EXPECT_EQ(bitmap, (std::vector<uint8_t>{7, 7})) << "no saved records";
}

} // namespace
