// A first pass over saved data of a much older format: the old records
// take the database's place, each converted through the report state's
// plan into the current layout (8-bit text as code page 1252 gives it), the
// selection and the totaller see them, and the old data goes once read.
#include "data/sources/source/DSDataSource.h"

#include "data/older/DSOldSavedData.h"
#include "data/records/DSRecurringRecord.h"
#include "foundation/files/CSMemFile.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <cstring>

using namespace statetest;

namespace {

// Old records: a presence byte and padding, an 8-bit name of 5 bytes at 4,
// a number at 9 and the row's 4-byte tag. In the current layout the name
// takes 10 bytes of UTF-16 and moves the number to 14; the record grows by
// the shift (5) and 1.
constexpr uint16_t kPassOldLength = 21;
// Bytes of constant data that lie in the stream ahead of the first record.
constexpr uint16_t kPassConstantLength = 6;
constexpr uint32_t kPassNameOffset = 4;
constexpr uint32_t kPassNumberOffset = 14;
// 21 + 5 + 1 = 27 bytes. oldData checks that making the plan gives the state this length, and the
// first test that the rows read back have it.
constexpr uint32_t kPassNewLength = kPassOldLength + 5 + 1;

// Builds one 21-byte record: name at 4, number at 9, tag at 17. At most 4 characters of the name
// are copied into its 5 bytes, so the zero fill leaves a terminator at byte 8 at the latest.
Bytes passOldRecord(const char* name, double number, uint32_t tag)
{
    Bytes record(kPassOldLength, 0);
    record[0] = 0x03;
    std::memcpy(record.data() + 4, name, std::min<size_t>(std::strlen(name), 4));
    std::memcpy(record.data() + 9, &number, 8);
    std::memcpy(record.data() + 17, &tag, 4);
    return record;
}

std::u16string passTextAt(const uint8_t* row, uint32_t size, uint32_t offset)
{
    std::u16string text;
    // Units are put together from two bytes, low byte first. The bound `at + 1 < size` keeps the
    // loop from reading past the row when no zero unit ends the text.
    for (uint32_t at = offset; at + 1 < size; at += 2) {
        const auto unit = static_cast<char16_t>(row[at] | (row[at + 1] << 8));
        if (!unit)
            break;
        text.push_back(unit);
    }
    return text;
}

double passNumberAt(const uint8_t* row)
{
    double value = 0;
    // Copied rather than read through a pointer, because offset 14 is not aligned for a double.
    std::memcpy(&value, row + kPassNumberOffset, 8);
    return value;
}

class DataSourceOldSavedDataTest : public ReportStateTest {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        m_name = m_report.addDatabaseField(u"Orders", u"Name", RDFieldDefinition::StringType);
        // 10 bytes hold 4 UTF-16 units and a terminator, twice the 5 bytes of the old name.
        m_name->setValueLength(10);
        m_total = m_report.addDatabaseField(u"Orders", u"Total", RDFieldDefinition::NumberType);
        m_total->setValueLength(8);
        // The data source holds the state by reference, as the test does.
        m_state->addRef();

        auto reading = std::make_unique<TestReading>();
        // Plain pointers to the reading, and below to the totaller, are taken before ownership
        // moves to the data source. They are good until m_source is reset.
        m_reading = reading.get();
        // The reading describes the current layout, not the old one, and the converted rows have
        // to fit it: the name in bytes 4 to 13, the number in 14 to 21.
        m_reading->layout.databaseFields.push_back({1, kPassNameOffset, 10, DSValueType::String, m_name});
        m_reading->layout.databaseFields.push_back({2, kPassNumberOffset, 8, DSValueType::Number, m_total});
        m_reading->layout.databaseRecordLength = kPassNewLength;
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_source->setReading(std::move(reading));
        auto totaller = std::make_unique<TestTotaller>();
        m_totaller = totaller.get();
        m_source->setTotaller(std::move(totaller));
        m_source->setProcessingHost(&m_host);
        m_source->setReportState(m_state.get());
    }

    void TearDown() override
    {
        // The data source goes first, because it was given the report state and the field
        // definitions that come from the base fixture.
        m_source.reset();
        ReportStateTest::TearDown();
    }

    // Old data of `records`, its items taken over by the state, whose plan
    // moves them to the current layout.
    std::unique_ptr<DSOldSavedData> oldData(const std::vector<Bytes>& records)
    {
        auto data = std::make_unique<DSOldSavedData>(kPassConstantLength, kPassOldLength);
        data->setConstantLengths(kPassConstantLength, 0);
        EXPECT_EQ(data->addDatabaseField(m_name, 0, 4), Status::Ok);
        EXPECT_EQ(data->addDatabaseField(m_total, 1, 9), Status::Ok);
        // The stream is the 6 constant bytes and then the records end to end; three records make 6
        // + 3 * 21 = 69 bytes.
        Bytes stream(kPassConstantLength, 0x11);
        for (const Bytes& record : records)
            stream.insert(stream.end(), record.begin(), record.end());
        auto file = std::make_unique<CSMemFile>();
        EXPECT_EQ(file->write(stream.data(), static_cast<uint32_t>(stream.size())), Status::Ok);
        // Writing leaves the position at the end, and the data is to be read from the start.
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        data->setStreams(std::move(file), nullptr, nullptr);
        EXPECT_EQ(data->computeLayout(m_report.definition, {}), Status::Ok);
        data->setDataDateTime(730120, 3600);
        // The state is told the old record length (21) before the plan is asked for; afterwards it
        // holds 27, as the check below shows.
        m_state->lengths().databaseRecord = kPassOldLength;
        // The field items pass from the old data to the state here, ahead of the plan, which is
        // made from what the state holds.
        for (DSDataFieldOffsetItem* item : data->takeDatabaseItems())
            EXPECT_TRUE(m_state->getDatabaseFields().add(item));
        m_state->setUpToDate(true);
        DSLayoutChangeSet* plan = nullptr;
        EXPECT_EQ(m_state->getConversionPlan(plan, true, DSReportState::KeepDatabaseRecords), Status::Ok);
        EXPECT_NE(plan, nullptr);
        EXPECT_EQ(m_state->getLengths().databaseRecord, kPassNewLength);
        return data;
    }

    void runPass()
    {
        bool done = false;
        // The step cap turns a pass that does not report `done` into a failed test instead of an
        // endless loop.
        for (int step = 0; step < 10 && !done; ++step)
            ASSERT_EQ(m_source->continueFirstPass(done), Status::Ok);
        ASSERT_TRUE(done);
    }

    RDDatabaseFieldDefinition* m_name = nullptr;
    RDDatabaseFieldDefinition* m_total = nullptr;
    TestHost m_host;
    TestReading* m_reading = nullptr;
    TestTotaller* m_totaller = nullptr;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_F(DataSourceOldSavedDataTest, TheOldRecordsAreTheFirstPassesRecordsInTheCurrentLayout)
{
    // The tags 70, 80 and 90 differ from the record numbers 0 to 2, so an old tag carried over
    // unchanged would show in the row tag check below.
    m_source->setOldSavedData(
        oldData({passOldRecord("Caf\xe9", 1.5, 70), passOldRecord("Ma\xdf", -2, 80), passOldRecord("", 0, 90)}));
    EXPECT_TRUE(m_source->hasOldSavedData());
    EXPECT_TRUE(m_source->hasRecords(true));
    EXPECT_FALSE(m_source->hasRecords(false));
    EXPECT_FALSE(m_source->isFirstReadFromDatabase());
    EXPECT_EQ(m_source->getDataDate(), 730120);
    EXPECT_EQ(m_source->getDataTime(), 3600);
    runPass();

    EXPECT_EQ(m_reading->queriesOpened, 0) << "the database is not read";
    EXPECT_FALSE(m_source->hasOldSavedData()) << "read whole, the old data goes";
    EXPECT_EQ(m_source->getRecordsRead(), 3u);
    EXPECT_EQ(m_source->getRecordsSaved(), 3u);
    EXPECT_EQ(m_totaller->fed, 3u);
    EXPECT_TRUE(m_source->isFirstPassFinished());
    // In code page 1252 the bytes 0xE9 and 0xDF are U+00E9 and U+00DF. The empty name checks that
    // a text of no units converts as well.
    const std::vector<std::pair<std::u16string, double>> expected{{u"Caf\u00e9", 1.5}, {u"Ma\u00df", -2}, {u"", 0}};
    for (uint32_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        DSRecurringRecord record;
        uint32_t number = i;
        // Starts as true so that the call has to clear it.
        bool pastEnd = true;
        ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
        ASSERT_FALSE(pastEnd);
        ASSERT_NE(record.getRowBuffer(), nullptr);
        ASSERT_EQ(record.getRowSize(), kPassNewLength);
        EXPECT_EQ(passTextAt(record.getRowBuffer(), record.getRowSize(), kPassNameOffset), expected[i].first);
        EXPECT_EQ(passNumberAt(record.getRowBuffer()), expected[i].second);
        // The row's tag is its record number, as for any record read.
        EXPECT_EQ(record.getRowTag(), i);
        record.reset();
    }
}

TEST_F(DataSourceOldSavedDataTest, TheSelectionIsAskedOfEveryOldRecord)
{
    m_reading->pushed = true;
    // Keeps numbers above 0: 4 and 9 pass, -1 and 0 do not. So 4 records are read, but 2 are saved
    // and fed to the totaller.
    m_reading->selection = [](DSRecurringRecord& record) { return passNumberAt(record.getRowBuffer()) > 0; };
    m_source->setOldSavedData(oldData(
        {passOldRecord("a", 4, 1), passOldRecord("b", -1, 2), passOldRecord("c", 9, 3), passOldRecord("d", 0, 4)}));
    runPass();
    EXPECT_EQ(m_reading->selections, 4);
    EXPECT_TRUE(m_reading->lastLocal) << "the old records were not selected by a server";
    EXPECT_EQ(m_source->getRecordsRead(), 4u);
    EXPECT_EQ(m_source->getRecordsSaved(), 2u);
    EXPECT_EQ(m_totaller->fed, 2u);
    DSRecurringRecord record;
    // Saved records are numbered without gaps: number 1 is "c", the third record read and the
    // second one kept.
    uint32_t number = 1;
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    EXPECT_EQ(passTextAt(record.getRowBuffer(), record.getRowSize(), kPassNameOffset), u"c");
    record.reset();
}

TEST_F(DataSourceOldSavedDataTest, WithoutAReportStateTheOldRecordsCannotBeConverted)
{
    // Built while the state is still set, since oldData makes its plan through m_state; the data
    // source loses the state afterwards.
    std::unique_ptr<DSOldSavedData> data = oldData({passOldRecord("a", 1, 1)});
    m_source->setReportState(nullptr);
    m_source->setOldSavedData(std::move(data));
    bool done = false;
    EXPECT_NE(m_source->continueFirstPass(done), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), 0u);
    // The failed conversion does not fall back to querying the database.
    EXPECT_EQ(m_reading->queriesOpened, 0);
}

} // namespace
