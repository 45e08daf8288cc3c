// The totaller a reading data source feeds through the data engine's
// interface: records reach the group tree, a group is complete once a
// record of the next one came, a failed pass starts over with a fresh
// totaller, and the installed maker needs the data source's report state.
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSGroupStarts.h"

#include "data/sources/source/DSDataSource.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "foundation/files/CSMemFile.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "tests/totals/TotalsTestSupport.h"

#include <zlib.h>

#include <utility>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// Each test gets its own report with one group on City, so level 0 is the whole report and level 1
// a city. m_info is made before the test body runs, so a test that adds summary fields makes a
// second info after them.
class DataSourceTotallerAdapterTest : public ReportTest {
protected:
    // The order matters: the group options name m_city, so the fields come first, and the info is
    // made from the definition, so it comes last.
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_city = m_report.addDatabaseField(u"Orders", u"City", RDFieldDefinition::StringType);
        // The pair is handed to the definition by the insert; the fixture keeps no pointer to it
        // and does not delete it.
        auto* group = new RDGroupAreaPair(0, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(m_city, 0, 0));
        // The source is a local that ends with SetUp, while m_info stays in use until TearDown.
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        ASSERT_EQ(DSTotallerInfo::create(m_info, source, false, false, 0), Status::Ok);
    }
    void TearDown() override
    {
        // An assertion that fails in SetUp leaves m_info null, and GoogleTest still runs TearDown
        // then, hence the check.
        if (m_info)
            m_info->release();
        ReportTest::TearDown();
    }
    uint32_t feed(DSDataSourceTotaller& totaller, const std::u16string& city, double amount)
    {
        TestRecord record;
        record.set(m_city, textBytes(city));
        // An amount of 8 goes into the record as 800, so a sum read back is a hundred times what
        // the test names.
        record.set(m_amount, numberBytes(amount * 100.0));
        return totaller.accumulateRecord(record);
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_city = nullptr;
    DSTotallerInfo* m_info = nullptr;
};

TEST_F(DataSourceTotallerAdapterTest, AGroupIsCompleteOnceTheNextOneStarted)
{
    std::unique_ptr<DSDataSourceTotaller> made;
    ASSERT_EQ(DSDataSourceTotallerAdapter::create(m_info, true, made), Status::Ok);
    // create hands out the interface; the cast is for isGroupComplete and getTotaller, which the
    // test calls on the adapter itself.
    auto& adapter = static_cast<DSDataSourceTotallerAdapter&>(*made);
    ASSERT_EQ(feed(adapter, u"Athens", 1), Status::Ok);
    ASSERT_EQ(feed(adapter, u"Athens", 2), Status::Ok);
    // The second argument is a record position, not a group number. Positions 0 and 1 are both
    // Athens, so they answer alike: false while Athens may still grow, true once Bern's record at
    // position 2 has come.
    EXPECT_FALSE(adapter.isGroupComplete(1, 0));
    EXPECT_FALSE(adapter.isGroupComplete(1, 1));
    ASSERT_EQ(feed(adapter, u"Bern", 4), Status::Ok);
    EXPECT_TRUE(adapter.isGroupComplete(1, 0));
    EXPECT_TRUE(adapter.isGroupComplete(1, 1));
    EXPECT_FALSE(adapter.isGroupComplete(1, 2)) << "nothing follows Bern yet";
    ASSERT_EQ(adapter.finishPass(nullptr), Status::Ok);
    EXPECT_EQ(adapter.getTotaller()->getRecordCount(), 3u);
}

TEST_F(DataSourceTotallerAdapterTest, ItTellsWhereEachGroupStarted)
{
    std::unique_ptr<DSDataSourceTotaller> made;
    ASSERT_EQ(DSDataSourceTotallerAdapter::create(m_info, true, made), Status::Ok);
    EXPECT_EQ(made->getGroupLevelCount(), 0u) << "nothing fed";
    EXPECT_TRUE(made->getGroupStarts(1).empty());
    for (const auto& [city, amount] : {std::pair{u"Athens", 1.0}, std::pair{u"Athens", 2.0},
             std::pair{u"Bern", 3.0}, std::pair{u"Bern", 4.0}, std::pair{u"Cairo", 5.0}})
        ASSERT_EQ(feed(*made, city, amount), Status::Ok);
    EXPECT_EQ(made->getGroupLevelCount(), 1u);
    // Athens holds positions 0 and 1, Bern 2 and 3, Cairo 4, so the starts are 0, 2 and 4. Level 2
    // has no group in this report and gives an empty list, not an error.
    EXPECT_EQ(made->getGroupStarts(1), (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_TRUE(made->getGroupStarts(2).empty());
    struct Case {
        uint32_t position;
        uint16_t level;
    };
    // Position 5 lies past the five fed records and answers 0, the same as a record inside a group
    // that started earlier.
    for (const Case& test : {Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{4, 1}, Case{5, 0}}) {
        SCOPED_TRACE(test.position);
        EXPECT_EQ(made->getGroupStartLevel(test.position), test.level);
    }
}

TEST_F(DataSourceTotallerAdapterTest, GroupStartsFollowEveryCountedGroupWhicheverTotallerCountedIt)
{
    // Two totallers of the same info share one DSGroupStarts, which must tell their counters apart
    // when the records alternate between them.
    std::unique_ptr<DSTotaller> first;
    std::unique_ptr<DSTotaller> second;
    ASSERT_EQ(DSTotaller::create(m_info, true, first), Status::Ok);
    ASSERT_EQ(DSTotaller::create(m_info, true, second), Status::Ok);
    // Feed takes a record between noteBefore and noteFed. CountBetween calls countGroup outside
    // that pair, and such a count must not be charged to the next record.
    enum class Step { Feed, CountBetween };
    struct Case {
        const char* what;
        Step step;
        DSTotaller* totaller;
        const char16_t* city;
        // Counted between records, or the start level of the fed record.
        uint16_t level;
    };
    const Case cases[] = {
        {"a first group", Step::Feed, first.get(), u"Athens", 1},
        {"the same group", Step::Feed, first.get(), u"Athens", 0},
        {"a group counted between records", Step::CountBetween, first.get(), nullptr, 1},
        {"the same group after it", Step::Feed, first.get(), u"Athens", 0},
        {"the next group", Step::Feed, first.get(), u"Bern", 1},
        // The other totaller counts as many groups as the first had when
        // its counters were last taken, at another level.
        {"another totaller's own count", Step::CountBetween, second.get(), nullptr, 2},
        {"another totaller's second count", Step::CountBetween, second.get(), nullptr, 2},
        {"another totaller's first group", Step::Feed, second.get(), u"Cairo", 1},
        {"its same group", Step::Feed, second.get(), u"Cairo", 0},
        {"the first totaller again", Step::Feed, first.get(), u"Bern", 0},
    };
    DSGroupStarts starts;
    std::vector<uint16_t> expected;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // No record is taken here, so nothing is added to expected and the positions do not move
        // on.
        if (test.step == Step::CountBetween) {
            test.totaller->countGroup(test.level);
            continue;
        }
        // noteBefore has to come directly before the record and noteFed directly after it, on the
        // same totaller: the start level is what was counted between the two calls. With
        // noteBefore left out, the level 1 counted between records would make the next Athens
        // record look like a group start.
        starts.noteBefore(*test.totaller);
        TestRecord record;
        record.set(m_city, textBytes(test.city));
        record.set(m_amount, numberBytes(100.0));
        ASSERT_EQ(test.totaller->accumulateRecord(record), Status::Ok);
        ASSERT_EQ(starts.noteFed(*test.totaller), Status::Ok);
        expected.push_back(test.level);
    }
    // Positions run on across both totallers. The seven fed records give levels 1, 0, 0, 1, 1, 0,
    // 0, so level 1 starts at 0, 3 and 4.
    std::vector<uint32_t> levelOne;
    for (uint32_t position = 0; position < expected.size(); ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(starts.getGroupStartLevel(position), expected[position]);
        if (expected[position] == 1)
            levelOne.push_back(position);
    }
    EXPECT_EQ(starts.getGroupStarts(1), levelOne);
    // The second totaller counted level 2 twice, but between records, so no record starts that
    // level and the level count stays 1.
    EXPECT_TRUE(starts.getGroupStarts(2).empty());
    EXPECT_EQ(starts.getGroupLevelCount(), 1u);
}

TEST_F(DataSourceTotallerAdapterTest, ARecordStartsTheOutermostLevelItCountedAndAClearedListStartsAnew)
{
    std::unique_ptr<DSTotaller> totaller;
    ASSERT_EQ(DSTotaller::create(m_info, true, totaller), Status::Ok);
    struct Fed {
        // The levels counted while the record is taken, deepest first as
        // routing counts them.
        std::vector<uint16_t> counted;
        // The lowest level counted for the record, or 0 when none was: levels 2 and 1 give 1,
        // levels 3 and 2 give 2.
        uint16_t startLevel;
    };
    // Each round follows a clear: its positions count from 0 again.
    const std::vector<std::vector<Fed>> rounds = {
        {{{}, 0}, {{2}, 2}, {{2, 1}, 1}, {{}, 0}, {{3, 2}, 2}},
        {{{3}, 3}, {{}, 0}, {{}, 0}},
        {{{}, 0}},
    };
    DSGroupStarts starts;
    for (size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        starts.clear();
        for (const Fed& fed : rounds[round]) {
            starts.noteBefore(*totaller);
            // The levels are counted by hand in place of a fed record, because the info has a
            // single group level and no record could start level 2 or 3 in it.
            for (const uint16_t level : fed.counted)
                totaller->countGroup(level);
            ASSERT_EQ(starts.noteFed(*totaller), Status::Ok);
        }
        // Every round is checked over the five positions of the first one. The last round has one
        // record, so its positions 1 to 4 must answer 0; a list not fully cleared would still give
        // 2 at position 1.
        for (uint32_t position = 0; position < rounds.front().size(); ++position) {
            SCOPED_TRACE(position);
            const uint16_t expected = position < rounds[round].size() ? rounds[round][position].startLevel : 0;
            EXPECT_EQ(starts.getGroupStartLevel(position), expected);
        }
    }
}

TEST_F(DataSourceTotallerAdapterTest, AFailedPassStartsOverWithAFreshTotaller)
{
    std::unique_ptr<DSDataSourceTotaller> made;
    ASSERT_EQ(DSDataSourceTotallerAdapter::create(m_info, false, made), Status::Ok);
    auto& adapter = static_cast<DSDataSourceTotallerAdapter&>(*made);
    ASSERT_EQ(feed(adapter, u"Cairo", 8), Status::Ok);
    adapter.discardWorkingState();
    // A totaller is there straight after the discard, so the next pass can be fed without another
    // call of create.
    ASSERT_NE(adapter.getTotaller(), nullptr);
    ASSERT_EQ(feed(adapter, u"Athens", 1), Status::Ok);
    ASSERT_EQ(adapter.finishPass(nullptr), Status::Ok);
    // Cairo was fed before the discard and Athens after it; a count of 2 would mean the old
    // totaller lived on.
    EXPECT_EQ(adapter.getTotaller()->getRecordCount(), 1u) << "what came before the failure is gone";
}

TEST_F(DataSourceTotallerAdapterTest, ARecordsGroupHandsOverItsSummariesByTheRecordsPosition)
{
    // A sum of the whole report and one of each city, in an info of their own.
    RDSummaryFieldDefinition* ofReport = nullptr;
    RDSummaryFieldDefinition* ofCity = nullptr;
    // The area pair passed in sets what is summed over: the report's pair gives one sum of
    // everything, the pair of group 0 one sum for each city.
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getReportAreaPair(), m_amount, 0, nullptr, 0,
                  ofReport, 0, -1, 0),
        Status::Ok);
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getGroupAreaPair(0), m_amount, 0, nullptr, 0,
                  ofCity, 0, -1, 0),
        Status::Ok);
    ofReport->addUse();
    ofCity->addUse();
    // This info is made after both summaries, unlike m_info, which was made before either field
    // existed.
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    std::unique_ptr<DSDataSourceTotaller> made;
    ASSERT_EQ(DSDataSourceTotallerAdapter::create(info, true, made), Status::Ok);
    // The test gives up its reference at once, though the adapter is still to be fed and finished,
    // so the adapter has to hold one of its own.
    info->release();
    for (const auto& [city, amount] : std::vector<std::pair<std::u16string, double>>{
             {u"Athens", 1}, {u"Athens", 2}, {u"Bern", 4}, {u"Cairo", 8}})
        ASSERT_EQ(feed(*made, city, amount), Status::Ok);
    ASSERT_EQ(made->finishPass(nullptr), Status::Ok);
    struct Case {
        uint16_t level;
        uint32_t position;
        RDFieldDefinition* summary;
        double sum;
    };
    // Amounts are fed as hundreds.
    const Case cases[] = {{0, 2, ofReport, 1500}, {1, 0, ofCity, 300}, {1, 1, ofCity, 300}, {1, 2, ofCity, 400},
        {1, 3, ofCity, 800}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.position);
        std::vector<std::pair<RDFieldDefinition*, double>> written;
        ASSERT_EQ(made->putGroupSummaries(test.level, test.position,
                      [&written](RDFieldDefinition* summary, const void* bytes) {
                          // Null bytes are noted as -1, which matches none of the expected sums,
                          // so a missing value fails the comparison below instead of being read.
                          written.emplace_back(summary, bytes ? readDouble(bytes) : -1.0);
                          return Status::Ok;
                      }),
            Status::Ok);
        // One write means that only the summaries of the asked level come: a city's group does not
        // hand over the report's sum as well.
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].first, test.summary);
        EXPECT_DOUBLE_EQ(written[0].second, test.sum);
    }
    // A position past the records is refused; a failing write is the answer.
    EXPECT_NE(made->putGroupSummaries(1, 4, [](RDFieldDefinition*, const void*) { return Status::Ok; }), Status::Ok);
    ClearCurrentError();
    // The callback's own status comes back unchanged, so a caller can tell why its write stopped.
    EXPECT_EQ(made->putGroupSummaries(1, 0, [](RDFieldDefinition*, const void*) { return Status::NotSupported; }),
        Status::NotSupported);
}

TEST_F(DataSourceTotallerAdapterTest, NoInfoNoTotaller)
{
    std::unique_ptr<DSDataSourceTotaller> made;
    EXPECT_EQ(DSDataSourceTotallerAdapter::create(nullptr, true, made), Status::NotSupported);
    EXPECT_EQ(made, nullptr);
    ClearCurrentError();
}

TEST_F(DataSourceTotallerAdapterTest, TheInstalledMakerNeedsTheReportState)
{
    // The maker is kept outside the fixture and shared with other tests, so the one found here is
    // put back at the end.
    const DSDataSourceTotallerMaker previous = GetDSDataSourceTotallerMaker();
    InstallDataSourceTotaller();
    const DSDataSourceTotallerMaker maker = GetDSDataSourceTotallerMaker();
    ASSERT_NE(maker, nullptr);
    // This data source carries no report state, so the maker has nothing to take a totaller info
    // from and must leave made null.
    DSDataSource dataSource(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    std::unique_ptr<DSDataSourceTotaller> made;
    EXPECT_EQ(maker(dataSource, made), Status::NotSupported);
    EXPECT_EQ(made, nullptr);
    SetDSDataSourceTotallerMaker(previous);
    ClearCurrentError();
}

TEST_F(DataSourceTotallerAdapterTest, TheSavedFormIsTheSpilledImageInPlainZlib)
{
    std::unique_ptr<DSDataSourceTotaller> made;
    ASSERT_EQ(DSDataSourceTotallerAdapter::create(m_info, true, made), Status::Ok);
    for (const auto& [city, amount] : std::vector<std::pair<std::u16string, double>>{
             {u"Athens", 1}, {u"Athens", 2}, {u"Bern", 4}, {u"Cairo", 8}})
        ASSERT_EQ(feed(*made, city, amount), Status::Ok);
    ASSERT_EQ(made->finishPass(nullptr), Status::Ok);

    CSMemFile target;
    // Five bytes stand in the file first, so that start has to be 5: the saved form is appended,
    // and what is already there is kept.
    const uint8_t before[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(target.write(before, 5), Status::Ok);
    uint32_t start = 0;
    uint32_t length = 0;
    // Setting a null writer also returns the one in place, so this call both removes the writer
    // for the first check and remembers it for later.
    const DSTotallerSavedFormWriter previous = SetDSTotallerSavedFormWriter(nullptr);
    EXPECT_EQ(made->storeSaved(target, start, length), Status::NotSupported) << "no writer installed";
    ClearCurrentError();
    InstallSpilledTotallerSavedForm();
    ASSERT_EQ(made->storeSaved(target, start, length), Status::Ok);
    SetDSTotallerSavedFormWriter(previous);
    EXPECT_EQ(start, 5u);
    // length counts the saved form alone, without the five bytes before it.
    ASSERT_EQ(target.getLength(), 5u + length);

    // Any zlib reader inflates it to the image of the tree's groups.
    std::vector<uint8_t> image(1 << 20);
    // uncompress reads the room available from imageLength and writes the real size back to it.
    // The buffer of 1048576 bytes has to be large enough beforehand, since the call fails rather
    // than grow it.
    uLongf imageLength = static_cast<uLongf>(image.size());
    ASSERT_EQ(uncompress(image.data(), &imageLength, target.data() + start, length), Z_OK);
    CSMemFile spill;
    ASSERT_EQ(spill.write(image.data(), static_cast<uint32_t>(imageLength)), Status::Ok);
    // Two levels: the report at 0 and the cities at 1.
    DSSpilledImage read(2);
    ASSERT_EQ(read.load(spill, 0, static_cast<uint32_t>(imageLength)), Status::Ok);
    EXPECT_EQ(read.level(0).groups.getCount(), 1u) << "the report";
    EXPECT_EQ(read.level(1).groups.getCount(), 3u) << "Athens, Bern, Cairo";
    uint32_t record = 0;
    // The groups are not sorted here, so a position and the number of its record are the same.
    ASSERT_EQ(read.locateRecord(3, record), Status::Ok);
    EXPECT_EQ(record, 3u) << "the fourth record is Cairo's";
}

} // namespace
