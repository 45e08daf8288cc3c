// The reading data source with doubles of the query's rows, the report's
// side of a read and the totaller: the first pass in steps of 1000
// accepted records, reading one record with its read-ahead, dummy values,
// the processing limits in quiet and error mode, a selection that rejects
// everything, long strings beside the record, the per-record conditions,
// the cancel question, and the traces of a pass.
#include "data/sources/source/DSDataSource.h"

#include "data/records/DSMemoValue.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/utilities/CSStatusSink.h"
#include "platform/registry/Registry.h"
#include "platform/user/MessageBox.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Field 1 a number (8 bytes at 2), field 2 a string of 512 characters
// (1024 bytes at 10); the record's index in its last 4 bytes.
constexpr uint32_t FirstPassNumberOffset = 2;
constexpr uint32_t FirstPassTextOffset = 10;
// The text ends at 10 + 1024 = 1034, where the 4 bytes of the index follow, so a whole row takes
// 1038 bytes.
constexpr uint32_t FirstPassTextWidth = 1024;

// The fields carry no field definition, since these tests run without a report.
DSReadingLayout firstPassLayout()
{
    DSReadingLayout layout;
    layout.databaseFields.push_back({1, FirstPassNumberOffset, 8, DSValueType::Number, nullptr});
    layout.databaseFields.push_back({2, FirstPassTextOffset, FirstPassTextWidth, DSValueType::String, nullptr});
    layout.databaseRecordLength = FirstPassTextOffset + FirstPassTextWidth + 4;
    return layout;
}

// Turns the stored hundredths back into the number: a row value of 5 is held as 500. The bytes are
// copied because offset 2 is not aligned for a double.
double numberIn(const uint8_t* row)
{
    double hundredths = 0;
    std::memcpy(&hundredths, row + FirstPassNumberOffset, 8);
    return hundredths / 100;
}

// The row begins with one bit per field number, lowest bit first: field 2 is bit 2 of byte 0, and
// a field 9 would be bit 1 of byte 1.
bool presentIn(const uint8_t* row, uint16_t fieldNumber)
{
    return (row[fieldNumber / 8] & (1u << (fieldNumber % 8))) != 0;
}

// The data source owns the reading and the totaller, while the two plain pointers let a test steer
// and question them. A test that installs another totaller must no longer use m_totaller.
class DataSourceFirstPassTest : public ::testing::Test {
protected:
    // Several tests call this again for each case to get a new data source, reading and totaller.
    // The host is not replaced, so its clock and hooks carry over from case to case and must be
    // set anew where they matter.
    void SetUp() override
    {
        ClearCurrentError();
        auto reading = std::make_unique<TestReading>();
        m_reading = reading.get();
        m_reading->layout = firstPassLayout();
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_source->setReading(std::move(reading));
        auto totaller = std::make_unique<TestTotaller>();
        m_totaller = totaller.get();
        m_source->setTotaller(std::move(totaller));
        m_source->setProcessingHost(&m_host);
    }
    void TearDown() override { ClearCurrentError(); }

    // Numbers start at 0, so without a selection record n holds the number n, and the tests can
    // tell from a row's number which record they got.
    void addRows(uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            m_reading->rows.push_back({RowNumber(i), RowText(u"row")});
    }
    // Searches the whole chain of causes, because the status a call returns is just its outermost
    // code. Without a current error the answer is false.
    static bool hasCause(uint32_t code)
    {
        const CSErrorInfoRef chain = GetCurrentError();
        return chain && chain->hasCode(code);
    }

    TestModule m_module;
    TestHost m_host;
    TestReading* m_reading = nullptr;
    TestTotaller* m_totaller = nullptr;
    std::unique_ptr<DSDataSource> m_source;
};

// Before any read, the data source already counts as at the end of its records and its filter as
// valid, yet it is not complete. Code that waits for data has to ask isComplete.
TEST_F(DataSourceFirstPassTest, ANewDataSourceHasNothingAndItsDefaults)
{
    EXPECT_FALSE(m_source->isComplete());
    EXPECT_EQ(m_source->getNumberOfRecords(), 0u);
    EXPECT_EQ(m_source->getDataDate(), -1);
    EXPECT_EQ(m_source->getDataTime(), -1);
    EXPECT_TRUE(m_source->isEndOfRecords());
    EXPECT_TRUE(m_source->isFilterValid());
    EXPECT_EQ(m_source->getLookAheadLevel(), -1);
    EXPECT_EQ(m_source->getPollInterval(), DSDataSourceBase::PollInterval);
    EXPECT_TRUE(m_source->getAskOnCancel());
    const uint32_t id = m_source->getUniqueId();
    EXPECT_NE(id, 0u);
    // The id stays the same when asked again; it is not drawn anew for each question.
    EXPECT_EQ(m_source->getUniqueId(), id);
    DSDataSource other(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    EXPECT_NE(other.getUniqueId(), id);
}

TEST_F(DataSourceFirstPassTest, ContinuingThePassAddsAThousandAcceptedRecordsACall)
{
    // Every third row is rejected: 3750 rows give 2500 accepted records.
    for (uint32_t i = 0; i < 3750; ++i)
        m_reading->rows.push_back({RowNumber(i), RowText(u"row")});
    // Numbers with the remainder 2 are rejected, so a step has to read more rows than it accepts:
    // the 1000th accepted record is row 1498.
    m_reading->selection = [](DSRecurringRecord& record) { return static_cast<int>(numberIn(record.getRowBuffer())) % 3 != 2; };
    struct Step {
        uint32_t saved;
        bool done;
    };
    // The third call finds 500 more records and then the end of the rows, which is what sets done;
    // reaching a thousand does not.
    for (const Step& step : {Step{1000, false}, Step{2000, false}, Step{2500, true}}) {
        bool done = false;
        ASSERT_EQ(m_source->continueFirstPass(done), Status::Ok);
        EXPECT_EQ(m_source->getRecordsSaved(), step.saved);
        EXPECT_EQ(done, step.done) << "after " << step.saved;
    }
    EXPECT_EQ(m_source->getRecordsRead(), 3750u);
    EXPECT_TRUE(m_source->isComplete());
    EXPECT_EQ(m_totaller->fed, 2500u);
    EXPECT_EQ(m_totaller->finished, 1);
    EXPECT_EQ(m_reading->queriesOpened, 1);
    EXPECT_EQ(m_reading->queriesClosed, 1);
    EXPECT_EQ(m_reading->connectionsClosed, 1) << "once, when the pass ended";
    // Starts as false so that the finished pass has to set it.
    bool done = false;
    ASSERT_EQ(m_source->continueFirstPass(done), Status::Ok);
    EXPECT_TRUE(done) << "a finished pass is done at once";
    EXPECT_EQ(m_source->getRecordsSaved(), 2500u);
}

TEST_F(DataSourceFirstPassTest, AHaltedOrCancelledDataSourceIsDoneWithoutReading)
{
    addRows(50);
    for (const bool halt : {true, false}) {
        SCOPED_TRACE(halt);
        // This data source gets no totaller and no host: with halt or cancel set, the call returns
        // before it needs them.
        DSDataSource source(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        auto reading = std::make_unique<TestReading>();
        TestReading* seen = reading.get();
        reading->layout = firstPassLayout();
        source.setReading(std::move(reading));
        if (halt)
            source.setHaltRequested(true);
        else
            source.setCancelled(true, false);
        bool done = false;
        ASSERT_EQ(source.continueFirstPass(done), Status::Ok);
        EXPECT_TRUE(done);
        EXPECT_EQ(seen->queriesOpened, 0);
        // No rows were read although done is true, so a caller must not take done to mean that
        // there is data.
        EXPECT_EQ(source.getRecordsRead(), 0u);
    }
}

TEST_F(DataSourceFirstPassTest, ReadingARecordReadsAHundredBeyondIt)
{
    addRows(1000);
    DSRecurringRecord record;
    uint32_t number = 5;
    // Starts with the opposite of the expected answer, so a call that left it alone would be
    // noticed.
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    EXPECT_FALSE(pastEnd);
    EXPECT_EQ(number, 5u);
    EXPECT_EQ(m_source->getRecordsSaved(), 106u) << "records 0 to 105";
    ASSERT_NE(record.getRowBuffer(), nullptr);
    EXPECT_EQ(numberIn(record.getRowBuffer()), 5.0);
    // The tag of a row is its record number.
    EXPECT_EQ(record.getRowTag(), 5u);
    EXPECT_FALSE(m_source->isFirstPassFinished());

    // A record already read reads nothing more.
    number = 50;
    // Record 50 is among the 106 already saved, so the count stands still: the read-ahead is not
    // applied to a record that is there.
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), 106u);
    EXPECT_EQ(numberIn(record.getRowBuffer()), 50.0);
    record.reset();
}

TEST_F(DataSourceFirstPassTest, ReadingPastTheLastRecordGivesPastTheEndAtTheRecordsSaved)
{
    addRows(250);
    DSRecurringRecord record;
    // The first wanted number finishes the pass; the other two ask a pass that is already finished
    // and must get the same answer.
    for (const uint32_t wanted : {250u, 400u, 100000u}) {
        SCOPED_TRACE(wanted);
        uint32_t number = wanted;
        bool pastEnd = false;
        ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
        EXPECT_TRUE(pastEnd);
        // The number is brought back to the count of saved records, one past the last: with 250
        // rows, asking for 400 gives 250.
        EXPECT_EQ(number, 250u);
        EXPECT_TRUE(m_source->isFirstPassFinished());
    }
    uint32_t last = 249;
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(last, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    EXPECT_FALSE(pastEnd);
    EXPECT_EQ(numberIn(record.getRowBuffer()), 249.0);
    record.reset();
}

TEST_F(DataSourceFirstPassTest, TwoPassesReadEverythingBeforeTheFirstRecord)
{
    addRows(700);
    // With a single pass, record 0 and its read-ahead would stop at 101 records. Needing two
    // passes forces all 700 to be read first.
    m_source->setTwoPassesNeeded(true);
    DSRecurringRecord record;
    uint32_t number = 0;
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    EXPECT_FALSE(pastEnd);
    EXPECT_EQ(m_source->getRecordsSaved(), 700u);
    EXPECT_TRUE(m_source->isFirstPassFinished());
    EXPECT_EQ(m_source->getPollInterval(), DSDataSourceBase::PollInterval) << "the interval is given back";
    record.reset();
}

TEST_F(DataSourceFirstPassTest, TheLookAheadReadsUntilTheWantedGroupIsComplete)
{
    addRows(1000);
    // Records 0 to 299 form the first group. Record 10 with its read-ahead would stop at 111
    // records, but the group counts as complete only when record 300 of the next group has been
    // seen.
    m_totaller->groupSize = 300;
    m_source->setLookAheadLevels(1, -1, false);
    DSRecurringRecord record;
    uint32_t number = 10;
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    EXPECT_FALSE(pastEnd);
    EXPECT_GT(m_source->getRecordsSaved(), 300u) << "a record of the next group was read";
    // The look-ahead ends with the group and does not run through to the last row.
    EXPECT_LT(m_source->getRecordsSaved(), 1000u);
    EXPECT_GT(m_totaller->groupQuestions, 0);
    record.reset();
}

TEST_F(DataSourceFirstPassTest, DummyValuesGiveExactlyTenRecordsAndOpenNoQuery)
{
    m_reading->dummy = true;
    // These rows are there to be ignored: a count of 50 would show that the query had been read.
    addRows(50);
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), DSDataSource::DummyRecordCount);
    EXPECT_EQ(m_source->getRecordsRead(), DSDataSource::DummyRecordCount);
    EXPECT_EQ(m_reading->queriesOpened, 0);
    EXPECT_EQ(m_reading->selections, 0) << "dummy records are not selected";
    EXPECT_TRUE(m_source->isComplete());
    DSRecurringRecord record;
    uint32_t number = 3;
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    // Dummy rows mark both fields as present, so they are not read as nulls.
    EXPECT_TRUE(presentIn(record.getRowBuffer(), 1));
    EXPECT_TRUE(presentIn(record.getRowBuffer(), 2));
    record.reset();
}

// The limits are given as saved records, records read and error mode, where 0 sets no limit. Quiet
// mode stops on reaching the limit and succeeds. Error mode needs one record more to know that the
// limit was passed: a read limit of 100 fails at record 101.
TEST_F(DataSourceFirstPassTest, ProcessingLimitsEndQuietlyOrFailInErrorMode)
{
    struct Case {
        const char* name;
        DSProcessingLimits limits;
        bool fails;
        uint32_t read;
        uint32_t saved;
    };
    const Case cases[] = {
        {"records read, quiet", {0, 100, false}, false, 100, 100},
        {"records read, error", {0, 100, true}, true, 101, 100},
        {"saved records, quiet", {40, 0, false}, false, 40, 40},
        {"saved records, error", {40, 0, true}, true, 41, 40},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A halted or completed data source cannot be read again from the start, so each case
        // begins with a new one.
        SetUp();
        addRows(500);
        m_reading->limits = test.limits;
        const uint32_t status = m_source->startBackgroundProcessing();
        if (test.fails) {
            EXPECT_EQ(status, DSDataSource::Codes::BackgroundProcessingFailed);
            // The returned status tells just that the processing failed; the limit has to be
            // looked for in the chain.
            EXPECT_TRUE(hasCause(DSDataSource::Codes::ProcessingLimitReached));
            EXPECT_TRUE(m_source->isHaltRequested()) << "the cleanup halts the data source";
            EXPECT_FALSE(m_source->isReadingFromDatabase());
        } else {
            EXPECT_EQ(status, Status::Ok);
            EXPECT_TRUE(m_source->wasEndedByLimit());
            EXPECT_TRUE(m_source->isComplete());
        }
        EXPECT_EQ(m_source->getRecordsRead(), test.read);
        if (!test.fails) {
            EXPECT_EQ(m_source->getRecordsSaved(), test.saved);
        }
        ClearCurrentError();
    }
}

TEST_F(DataSourceFirstPassTest, TheDocumentsRecordLimitEndsTheRead)
{
    addRows(300);
    DSReadingLimits limits;
    limits.setRecordLimit(120);
    // The reading keeps a plain pointer, so the limits have to live for as long as the data source
    // reads.
    m_reading->readingLimits = &limits;
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_TRUE(limits.wasLimitReached());
    // The limit is noticed by the record that exceeds it. Unlike error mode above, this still ends
    // with Ok.
    EXPECT_EQ(m_source->getRecordsRead(), 121u) << "record 121 passes the limit of 120";
    EXPECT_TRUE(m_source->wasEndedByLimit());
}

TEST_F(DataSourceFirstPassTest, ASelectionThatRejectsEveryRowLeavesNoRecords)
{
    addRows(1234);
    m_reading->selection = [](DSRecurringRecord&) { return false; };
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_TRUE(m_source->isEndOfRecords());
    EXPECT_EQ(m_source->getRecordsSaved(), 0u);
    EXPECT_EQ(m_source->getRecordsSelected(), 0u);
    // Read and saved are counted apart: all 1234 rows were fetched and looked at, and none was
    // kept or fed to the totaller.
    EXPECT_EQ(m_source->getRecordsRead(), 1234u);
    EXPECT_EQ(m_totaller->fed, 0u);
    EXPECT_TRUE(m_reading->lastLocal) << "the server was not given the selection";
    DSRecurringRecord record;
    uint32_t number = 0;
    bool pastEnd = false;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    EXPECT_TRUE(pastEnd);
    // With nothing saved, even record 0 lies past the end, and the number stays 0.
    EXPECT_EQ(number, 0u);
}

TEST_F(DataSourceFirstPassTest, ASelectionOnTheServerIsNotEvaluatedLocally)
{
    addRows(5);
    // The counterpart of the test above: here the server has taken the selection, and the query is
    // opened without the local one.
    m_reading->pushed = true;
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_FALSE(m_reading->lastLocal);
}

// The value is cut to whole hundreds and rejects when that gives 1: 199.5 gives 1 and rejects, 99
// gives 0, 200 gives 2 and -100 gives -1, which all keep the record.
TEST_F(DataSourceFirstPassTest, APerRecordConditionOfHundredsOneRejects)
{
    struct Case {
        double value;
        bool rejects;
    };
    for (const Case& test : {Case{100, true}, Case{199.5, true}, Case{99, false}, Case{200, false}, Case{0, false},
             Case{-100, false}}) {
        SCOPED_TRACE(test.value);
        SetUp();
        addRows(8);
        // The first condition never rejects, so a rejection shows that the conditions after it are
        // looked at too.
        m_reading->conditionValues = {0, test.value};
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        EXPECT_EQ(m_source->getRecordsSaved(), test.rejects ? 0u : 8u);
    }
}

TEST_F(DataSourceFirstPassTest, ARecordLimitOfZeroReadsNothing)
{
    addRows(20);
    // The last argument says that the count is a limit. With true, 0 means no records at all; the
    // same 0 with false would read everything.
    ASSERT_EQ(m_source->startBackgroundProcessing(nullptr, 0, true), Status::Ok);
    EXPECT_EQ(m_source->getRecordsRead(), 0u);
    EXPECT_EQ(m_source->getRecordsSaved(), 0u);
    EXPECT_TRUE(m_source->isEndOfRecords());
}

TEST_F(DataSourceFirstPassTest, ARecordLimitStopsAtItsCount)
{
    // More rows than the limit, so the read stops because of the count and not because the rows
    // ran out.
    addRows(20);
    ASSERT_EQ(m_source->startBackgroundProcessing(nullptr, 7, true), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), 7u);
    EXPECT_TRUE(m_source->isComplete());
}

// The length decides and not the space: 511 characters and a terminator would fill the 512 places
// exactly, yet they go to the memo values, while 255 characters stay in the row.
TEST_F(DataSourceFirstPassTest, LongStringsGoBesideTheRecordBehindTheMark)
{
    struct Case {
        size_t characters;
        bool memo;
    };
    const DSReadingField field{2, 2, FirstPassTextWidth, DSValueType::String, nullptr};
    for (const Case& test : {Case{255, false}, Case{300, true}, Case{511, true}, Case{0, false}}) {
        SCOPED_TRACE(test.characters);
        // The presence bits take the first 2 bytes, the field the next 1024, and 4 bytes are left
        // where a row would hold its index.
        std::vector<uint8_t> buffer(FirstPassTextWidth + 6, 0);
        // Fills all but the presence bits with a value other than 0, so that a terminator found
        // below must have been written.
        std::fill(buffer.begin() + 2, buffer.end(), 0xAB);
        DSMemoValCollection memos;
        const std::u16string text(test.characters, u'x');
        ASSERT_EQ(DSDataSource::placeValue(field, RowText(text), buffer, memos), Status::Ok);
        EXPECT_TRUE(presentIn(buffer.data(), 2));
        const uint8_t* place = buffer.data() + 2;
        if (test.memo) {
            ASSERT_EQ(memos.getSize(), 1);
            DSMemoValue* memo = memos.getAt(0);
            EXPECT_EQ(memo->getMemoIndex(), 2) << "the field number is its key";
            // Sizes are in bytes, two for a character: 300 characters give 600.
            EXPECT_EQ(memo->getValueSize(), test.characters * 2);
            // The field itself reads as an empty string: a 2-byte terminator comes first and the
            // 4-byte mark behind it. Both parts are needed, as the mark tells a long value from a
            // text that is really empty.
            EXPECT_EQ(place[0], 0);
            EXPECT_EQ(place[1], 0);
            uint32_t mark = 0;
            std::memcpy(&mark, place + 2, 4);
            EXPECT_EQ(mark, DSDataSource::LongValueMark);
        } else {
            EXPECT_EQ(memos.getSize(), 0);
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(place), test.characters), text);
            // Looks at the byte right behind the text, which the fill had set to 0xAB.
            EXPECT_EQ(place[test.characters * 2], 0) << "terminated";
        }
    }
}

TEST_F(DataSourceFirstPassTest, AValueOutsideTheBufferIsRefused)
{
    std::vector<uint8_t> buffer(16, 0);
    DSMemoValCollection memos;
    // The value would end at 12 + 8 = 20, beyond the 16 bytes there are.
    const DSReadingField beyond{1, 12, 8, DSValueType::Number, nullptr};
    EXPECT_EQ(DSDataSource::placeValue(beyond, RowNumber(1), buffer, memos), Status::NotSupported);
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps round to 0x10, just the size of the buffer, so a check
    // that merely adds offset and width would let this through.
    const DSReadingField farBeyond{1, 0xFFFFFFF0u, 0x20, DSValueType::Number, nullptr};
    EXPECT_EQ(DSDataSource::placeValue(farBeyond, RowNumber(1), buffer, memos), Status::NotSupported);
    ClearCurrentError();
}

TEST_F(DataSourceFirstPassTest, AReadLongStringComesBackAsAMemoValue)
{
    const std::u16string longText(300, u'L');
    m_reading->rows.push_back({RowNumber(1), RowText(u"short")});
    m_reading->rows.push_back({RowNumber(2), RowText(longText)});
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    DSRecurringRecord record;
    // The second row, which has the long text; the short one before it shows that long values stay
    // with their own record.
    uint32_t number = 1;
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    ASSERT_FALSE(pastEnd);
    ASSERT_EQ(record.getMemoList().getSize(), 1);
    DSMemoValue* memo = record.getMemoList().getAt(0);
    void* bytes = nullptr;
    memo->getValue(bytes);
    ASSERT_NE(bytes, nullptr);
    // The value's size is in bytes, so it is halved to give the number of characters.
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(bytes), memo->getValueSize() / 2), longText);
    uint32_t mark = 0;
    // The mark stands behind the empty string's terminator, at 10 + 2 = 12 in the row.
    std::memcpy(&mark, record.getRowBuffer() + FirstPassTextOffset + 2, 4);
    EXPECT_EQ(mark, DSDataSource::LongValueMark);
    record.reset();
}

// The memo values each record fed to the totaller held, by its number.
class MemoNotingTotaller : public TestTotaller {
public:
    // Notes the memo while the record is being fed, then hands the record on so that the counting
    // of the base class goes on as usual.
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record) override
    {
        std::u16string memo;
        if (record.getMemoList().getSize() == 1) {
            DSMemoValue* value = record.getMemoList().getAt(0);
            void* bytes = nullptr;
            value->getValue(bytes);
            if (bytes)
                memo.assign(static_cast<const char16_t*>(bytes), value->getValueSize() / 2);
        }
        // No memo is noted as an empty text, and more than one as a word that no expected text
        // matches, so a surplus makes the comparison fail.
        memos.push_back(record.getMemoList().getSize() > 1 ? u"several" : memo);
        return TestTotaller::accumulateRecord(record);
    }

    std::vector<std::u16string> memos;
};

TEST_F(DataSourceFirstPassTest, AMemoFieldTheLayoutGainsIsReadFromTheNextStepOn)
{
    // All rows carry a third value from the start, but the layout names two fields, so the first
    // step leaves it unread.
    for (uint32_t i = 0; i < 1500; ++i)
        m_reading->rows.push_back({RowNumber(i), RowText(u"row"), RowText(u"memo " + std::u16string(1, u'a' + i % 26))});
    auto totaller = std::make_unique<MemoNotingTotaller>();
    MemoNotingTotaller* noting = totaller.get();
    // m_totaller is not used from here on; the new pointer takes its place.
    m_source->setTotaller(std::move(totaller));
    bool done = false;
    ASSERT_EQ(m_source->continueFirstPass(done), Status::Ok);
    ASSERT_EQ(noting->memos.size(), 1000u);
    // The record's last 4 bytes are free of fields: a memo keeps no place.
    m_reading->layout.databaseFields.push_back({3, 0, 0, DSValueType::PersistentMemo, nullptr});
    // The layout is changed between two steps and taken up by the running pass; the records read
    // before do not get the memo afterwards.
    ASSERT_EQ(m_source->continueFirstPass(done), Status::Ok);
    ASSERT_EQ(noting->memos.size(), 1500u);
    for (uint32_t i = 0; i < 1500; ++i) {
        // The change falls at record 1000, whose memo ends in the letter 1000 % 26 = 12 places
        // after a, an m.
        const std::u16string expected = i < 1000 ? u"" : u"memo " + std::u16string(1, u'a' + i % 26);
        ASSERT_EQ(noting->memos[i], expected) << i;
    }
}

TEST_F(DataSourceFirstPassTest, WithoutADatabaseTheReadCannotBegin)
{
    addRows(3);
    m_reading->database = false;
    EXPECT_EQ(m_source->startBackgroundProcessing(), DSDataSource::Codes::BackgroundProcessingFailed);
    // The chain keeps the failed start of the read as well as its reason, so a caller can tell
    // what went wrong from the outer status downwards.
    EXPECT_TRUE(hasCause(DSDataSource::Codes::BeginReadingFailed));
    EXPECT_TRUE(hasCause(DSDataSource::Codes::CannotOpenDatabase));
    EXPECT_EQ(m_reading->queriesOpened, 0);
    ClearCurrentError();
}

TEST_F(DataSourceFirstPassTest, OnlyTwoOfTheCodesHaveTexts)
{
    struct Case {
        uint32_t code;
        const char16_t* text;
    };
    for (const Case& test : {Case{DSDataSource::Codes::CannotOpenDatabase, u"Cannot open database."},
             Case{DSDataSource::Codes::ProcessingLimitReached, u"A processing limit was reached."},
             Case{DSDataSource::Codes::FirstPassFailed, u""}, Case{DSDataSource::Codes::ReadingFailed, u""}}) {
        SCOPED_TRACE(test.code);
        CString text;
        const bool found = text.LoadString(test.code);
        // The first character of the expected text decides whether the lookup has to succeed, so
        // codes without a text are checked for failing and not for giving an empty one.
        EXPECT_EQ(found, *test.text != 0);
        if (found) {
            EXPECT_EQ(text, CString(test.text));
        }
    }
}

// Answers every question with one button and keeps the questions.
class CancelAnsweringSink : public IHostMessageSink {
public:
    explicit CancelAnsweringSink(int answer) : m_answer(answer) {}
    // Keeps a copy of the request, so the test can examine the question after the call is over.
    int showMessageBox(const MessageBoxRequest& request) override
    {
        asked.push_back(request);
        return m_answer;
    }
    std::vector<MessageBoxRequest> asked;

private:
    int m_answer;
};

TEST_F(DataSourceFirstPassTest, ACancelledTwoPassReadAsksOnceWhetherToKeepTheRecords)
{
    struct Case {
        int answer;
        bool kept;
    };
    for (const Case& test : {Case{IDYES, true}, Case{IDNO, false}}) {
        SCOPED_TRACE(test.answer);
        SetUp();
        addRows(3000);
        m_source->setTwoPassesNeeded(true);
        CancelAnsweringSink answers(test.answer);
        // The sink lives on the stack of this loop, so the previous one has to be put back before
        // the case ends.
        IHostMessageSink* previous = SetHostMessageSink(&answers);
        // Each look at the clock moves it 100 ms on; the user cancels in
        // the fourth run of the event loop.
        m_host.step = 100;
        // The host outlives the SetUp above, so the count of the previous case has to be cleared
        // or the cancel would not come at step 4 again.
        m_host.steps = 0;
        // Cancelling from within the event loop makes it arrive in the middle of the read. The
        // hook reaches the data source through the fixture, so it acts on the one of the current
        // case.
        m_host.onStep = [this] {
            if (m_host.steps == 4)
                m_source->setCancelled(true, false);
        };
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        SetHostMessageSink(previous);
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].caption, u"Use Data Read So Far");
        EXPECT_EQ(answers.asked[0].text,
            u"Not all the data has been read.\rDo you want to print the report with the data read so far?");
        // The mask leaves just the set of buttons; an icon or a default button in the style would
        // not matter.
        EXPECT_EQ(answers.asked[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_FALSE(m_source->getAskOnCancel()) << "asked once";
        EXPECT_LT(m_source->getRecordsRead(), 3000u);
        if (test.kept) {
            EXPECT_TRUE(m_source->isIncomplete());
            // Yes turns the cancel into an incomplete but usable read: the cancel is taken back
            // and the pass counts as complete.
            EXPECT_FALSE(m_source->isCancelled());
            EXPECT_GT(m_source->getRecordsSaved(), 0u);
            EXPECT_TRUE(m_source->isComplete());
        } else {
            EXPECT_TRUE(m_source->isCancelled());
            // No throws away what had been saved up to then, so the data source is left without
            // data.
            EXPECT_EQ(m_source->getRecordsSaved(), 0u);
            EXPECT_FALSE(m_source->hasData(true));
        }
    }
}

TEST_F(DataSourceFirstPassTest, TheHeadlessHostAnswersTheDefaultButtonAndRecordsTheQuestion)
{
    addRows(10);
    m_source->setTwoPassesNeeded(true);
    HeadlessMessageSink& headless = GetHeadlessMessageSink();
    // The headless sink is shared, so questions from earlier tests would spoil the count below; it
    // is cleared again at the end for the same reason.
    headless.clear();
    // With no sink installed, questions go to the headless one.
    IHostMessageSink* previous = SetHostMessageSink(nullptr);
    m_source->setCancelled(true, false);
    // The result says whether the cancel stands: false means the read goes on with what it has.
    EXPECT_FALSE(m_source->handleCancel(false)) << "Yes, the default button, keeps the data";
    SetHostMessageSink(previous);
    ASSERT_EQ(headless.shown().size(), 1u);
    EXPECT_EQ(headless.shown()[0].caption, u"Use Data Read So Far");
    EXPECT_TRUE(m_source->isIncomplete());
    headless.clear();
}

TEST_F(DataSourceFirstPassTest, ACancelledSinglePassKeepsItsRecordsUnlessToldToDiscard)
{
    for (const bool discard : {false, true}) {
        SCOPED_TRACE(discard);
        SetUp();
        addRows(10);
        m_source->setDiscardOnCancel(discard);
        m_source->setCancelled(true, false);
        // A single pass has its answer in the setting: told to discard, the cancel stands and the
        // data is not marked incomplete; otherwise it is the other way round.
        EXPECT_EQ(m_source->handleCancel(false), discard);
        EXPECT_EQ(m_source->isIncomplete(), !discard);
    }
}

TEST_F(DataSourceFirstPassTest, AFailedFeedHaltsTheDataSourceWithItsPassFinished)
{
    addRows(10);
    class FailingTotaller : public TestTotaller {
    public:
        // Fails on the first record, after the query has been opened, so the cleanup has something
        // to close.
        [[nodiscard]] uint32_t accumulateRecord(DSRecord&) override { return ReportError(Status::MemoryFull); }
    };
    m_source->setTotaller(std::make_unique<FailingTotaller>());
    EXPECT_EQ(m_source->startBackgroundProcessing(), DSDataSource::Codes::BackgroundProcessingFailed);
    EXPECT_TRUE(hasCause(DSDataSource::Codes::FirstPassFailed));
    EXPECT_TRUE(hasCause(DSDataSource::Codes::TotallerFeedFailed));
    EXPECT_TRUE(hasCause(Status::MemoryFull));
    // The failure leaves the data source halted, which is why continuing below returns Ok and done
    // at once and does not try the read again.
    EXPECT_TRUE(m_source->isHaltRequested());
    EXPECT_TRUE(m_source->isFirstPassFinished());
    EXPECT_FALSE(m_source->isReadingFromDatabase());
    // The query is closed on failure too, while the connection is given up only by a pass that
    // ends properly.
    EXPECT_EQ(m_reading->queriesClosed, 1);
    EXPECT_EQ(m_reading->connectionsClosed, 0) << "the pass did not end";
    bool done = false;
    EXPECT_EQ(m_source->continueFirstPass(done), Status::Ok);
    EXPECT_TRUE(done);
    ClearCurrentError();
}

TEST_F(DataSourceFirstPassTest, WithoutATotallerTheReadCannotFinish)
{
    addRows(3);
    m_source->setTotaller(nullptr);
    // Both sources of a totaller have to be gone: with a maker installed, the data source would
    // have one made. The setter returns the maker it replaces, to be put back below.
    const DSDataSourceTotallerMaker previous = SetDSDataSourceTotallerMaker(nullptr);
    EXPECT_EQ(m_source->startBackgroundProcessing(), DSDataSource::Codes::BackgroundProcessingFailed);
    EXPECT_TRUE(hasCause(DSDataSource::Codes::TotallerFeedFailed));
    SetDSDataSourceTotallerMaker(previous);
    ClearCurrentError();
}

TEST_F(DataSourceFirstPassTest, TheInstalledMakerGivesTheTotaller)
{
    addRows(4);
    m_source->setTotaller(nullptr);
    // Static because the maker is a plain function pointer, so its lambda cannot capture a local
    // variable. It is reset on each run, since a static keeps its value when the test is repeated.
    static int made = 0;
    made = 0;
    const DSDataSourceTotallerMaker previous
        = SetDSDataSourceTotallerMaker([](DSDataSource&, std::unique_ptr<DSDataSourceTotaller>& totaller) -> uint32_t {
              ++made;
              totaller = std::make_unique<TestTotaller>();
              return Status::Ok;
          });
    EXPECT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    SetDSDataSourceTotallerMaker(previous);
    // One totaller serves the whole pass; it is not made again for later records.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(m_source->isComplete());
}

TEST_F(DataSourceFirstPassTest, ACancelFlagStopsTheStepWithoutEndingThePass)
{
    addRows(100);
    // Set before the call, so the step stops before it saves a record.
    std::atomic<uint32_t> cancel{1};
    bool done = false;
    ASSERT_EQ(m_source->continueFirstPass(done, &cancel), Status::Ok);
    // Ok together with a false done means that the pass was interrupted and can be resumed. That
    // differs from setCancelled, after which the pass is done.
    EXPECT_FALSE(done);
    EXPECT_EQ(m_source->getRecordsSaved(), 0u);
    cancel = 0;
    // The same flag, now cleared, lets the pass go on and reach all 100 records, so nothing was
    // lost by the interruption.
    ASSERT_EQ(m_source->continueFirstPass(done, &cancel), Status::Ok);
    EXPECT_TRUE(done);
    EXPECT_EQ(m_source->getRecordsSaved(), 100u);
}

TEST_F(DataSourceFirstPassTest, ProgressIsReportedAtMostEvery501Milliseconds)
{
    addRows(40);
    struct Counting : CSStatusSink {
        int reports = 0;
        void readingRecords(uint32_t, uint32_t, uint16_t, uint16_t) override { ++reports; }
    };
    auto* counting = new Counting;
    // The test holds a reference of its own, so the sink can still be read when the data source
    // has let go of it.
    counting->addRef();
    m_source->setStatusSink(counting);
    m_host.now = 1000;
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    // The clock stands still: the first record's report, then the end's.
    EXPECT_EQ(counting->reports, 2);
    // The data source lets go of the sink before the test gives up its own reference.
    m_source->setStatusSink(nullptr);
    counting->release();
}

// The host may ask for the reports more or less often than every 501 ms:
// every record read is told when the clock moves more than the interval
// from one record to the next, not when it moves less.
TEST_F(DataSourceFirstPassTest, TheStatusIntervalSaysHowOftenProgressIsReported)
{
    struct Case {
        uint32_t interval, step;
        bool everyRecord;
    };
    // An interval of 0 reports even with the clock standing still, and 10 ms a look always exceeds
    // 5. At 1 ms a look the intervals of 501 and 50 do not pass between two records, so reports
    // are left out.
    const Case cases[] = {{0, 0, true}, {5, 10, true}, {DSDataSourceBase::StatusInterval, 1, false}, {50, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.interval) + " ms, the clock " + std::to_string(c.step) + " ms a look");
        // A data source of its own for each case.
        SetUp();
        addRows(40);
        struct Reads : CSStatusSink {
            std::vector<uint32_t> read;
            void readingRecords(uint32_t, uint32_t total, uint16_t, uint16_t) override
            {
                // Notes a total once when it is told twice in a row, as happens when the last
                // record's own report is followed by the report at the end.
                if (read.empty() || read.back() != total)
                    read.push_back(total);
            }
        };
        auto* reads = new Reads;
        reads->addRef();
        m_host.now = 1000;
        // Set for every case because the host keeps the step of the previous one.
        m_host.step = c.step;
        m_source->setStatusInterval(c.interval);
        ASSERT_EQ(m_source->startBackgroundProcessing(reads, 0, false), Status::Ok);
        std::vector<uint32_t> every(40);
        // The totals count records read, so they run from 1 to 40 and not from 0.
        for (uint32_t n = 0; n < 40; ++n)
            every[n] = n + 1;
        if (c.everyRecord)
            EXPECT_EQ(reads->read, every);
        else
            EXPECT_LT(reads->read.size(), 40u);
        EXPECT_TRUE(!reads->read.empty() && reads->read.back() == 40u) << "the end is always told";
        reads->release();
    }
}

// ---- the traces ----

void switchDataSourceTraceLog(DWORD destinations)
{
    // Writes the log's destinations to the registry and has the log take them up; the test below
    // uses 1 to switch the traces on and 0 to switch them off.
    HKEY key = nullptr;
    // A fatal check leaves this helper and not the test that called it, and it needs a function
    // returning void.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                  u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging\\Diagnostics.Lumrun", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"Destinations", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&destinations),
                  sizeof destinations),
        ERROR_SUCCESS);
    RegCloseKey(key);
    // The log already exists, so writing the value is not enough: it has to read its settings
    // again.
    static_cast<CSLog&>(GetSystemDiagnosticLog()).readSettings(u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging");
}

TEST_F(DataSourceFirstPassTest, ThePassWritesItsTracesToTheDiagnosticLog)
{
    // In place before the first key is written, and it stays until the log has been switched off
    // again.
    ScratchRegistry registry;
    TemporaryFolder logs;
    switchDataSourceTraceLog(1);
    GetSystemDiagnosticLog().setFile(CString::FromUtf8(logs.path().string()), TRUE);
    addRows(12);
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    // Switched off before the files are read, so that the log does not write on while they are
    // being collected.
    switchDataSourceTraceLog(0);
    std::string logged;
    // With an error code the iterator does not throw when the folder is missing; the text then
    // stays empty and the checks below fail with a readable message.
    std::error_code ignored;
    // Joins whatever files the log wrote, so the test does not depend on their names or number.
    for (const auto& entry : std::filesystem::directory_iterator(logs.path(), ignored)) {
        std::ifstream in(entry.path(), std::ios::binary);
        logged.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The texts are looked for one by one, so their order in the log is not checked. The "12" is
    // the number of rows added above, and "FALSE" tells that the selection was not given to the
    // server.
    for (const char* text : {"Start Background Processing", "Do First Pass,stopRecord,\"0\"",
             "Marking first pass as NOT finished", "Regenerating saved records,Push record selection to server,\"FALSE\"",
             "Begin reading from database", "End reading from database,Total records read,\"12\"",
             "Finished running the first pass", "Marking first pass as finished"}) {
        EXPECT_NE(logged.find(text), std::string::npos) << text << "\n" << logged;
    }
}

} // namespace
