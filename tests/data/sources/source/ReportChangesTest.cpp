// A reading data source that has read its records takes report changes:
// a table of change flags against what survives (saved records, formulas,
// sort, filter, totaller, the counts and the records its contexts hold)
// and what the handling traced; the quick path after a handled change;
// the refusal without a data-source manager; the document updates that
// halt processing; and a data set's check handing its change to a reading
// data source through the default services.
#include "data/sources/source/DSDataSource.h"

#include "data/records/DSDataContext.h"
#include "data/saved/SRSavedRecords.h"
#include "data/saved/SRSortFieldInfo.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/state/DSReportState.h"
#include "data/state/DSStateChange.h"
#include "foundation/errors/CSErrorInfo.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using W = DSStateChange::Word;
namespace CT = ChangeTexts;

// A reading side whose report has a view-time selection formula.
class SelectingReading : public TestReading {
public:
    // Answers true though no formula function is set: the base class would answer false then. An
    // evaluation without the function still passes every record, so this changes only what the
    // source believes it must filter.
    bool hasViewTimeSelection() override { return true; }
};

// A reading side whose records sort by field 1 (the number at offset 2).
class SortingReading : public TestReading {
public:
    // The key has to match the layout that readSource builds: field 1, a number of 8 bytes at
    // offset 2. With another offset the sort would compare bytes that are not the number. The
    // direction keeps its default until a test sets it.
    SortingReading()
    {
        auto key = std::make_unique<SRSortFieldInfo>();
        key->valueType = DSValueType::Number;
        key->length = 8;
        key->offset = 2;
        key->value = 1;
        sort.fields.push_back(std::move(key));
    }
    // Hands out the member itself, so a test can change the key in place and then report
    // W::Sorting.
    const SRRecordSortInfo* getSortInfo() override { return &sort; }

    SRRecordSortInfo sort;
};

// Sorting as above, with a selection formula to filter by.
class SortingSelectingReading : public SortingReading {
public:
    bool hasViewTimeSelection() override { return true; }
};

double changedNumberIn(const DSRecord* record)
{
    // The row holds hundredths, as RowNumber wrote them: 3 is stored as 300 and comes back as 300
    // / 100. The bytes are copied because offset 2 need not be aligned for a double.
    double hundredths = 0;
    std::memcpy(&hundredths, record->getRowBuffer() + 2, 8);
    return hundredths / 100;
}

// The state expected straight after the change is handled, before any new read. The two counts can
// part: when the filter is lost, 5 records stay saved while 0 are selected.
struct Survivors {
    bool savedRecords;
    bool formulas;
    bool sort;
    bool filter;
    bool totaller;
    uint32_t saved;
    uint32_t selected;
    // The records a context stood on are still held.
    bool contextRecords;
};

// One change and its outcome. An empty flag list is a change that reports nothing, and the entries
// must match the whole trace in order.
struct ChangeCase {
    const char* name;
    std::vector<W> flags;
    bool selectionFormulas;
    Survivors survivors;
    std::vector<std::pair<std::u16string, std::u16string>> entries;
};

// These pairs must stay above the table: objects of one source file are initialized in the order
// they are defined, and the table copies them while it is being built.
const std::pair<std::u16string, std::u16string> handling { CT::Handling, u"" };
const std::pair<std::u16string, std::u16string> deletingLast { CT::DeletingLastSavedRecords, u"" };
const std::pair<std::u16string, std::u16string> notFinished { CT::FirstPassNotFinished, u"" };
const std::pair<std::u16string, std::u16string> savedRecordsOperation { CT::InvalidatingSavedRecordsOperation, u"" };
const std::pair<std::u16string, std::u16string> totallerOperation { CT::InvalidatingTotallerOperation, u"" };

// In the rows that lose the saved records, the formulas and the totaller go with them and both
// counts fall to 0, yet sort and filter still count as valid. Those rows also trace the saved
// records and totaller operations twice. The trace ends with the unfinished first pass wherever
// saved records, sort, filter or totaller are lost, so the recurring formulas row and the row
// without flags lack it.
const ChangeCase changeCases[] = {
    { "sorting only", { W::Sorting }, false, { true, true, false, true, true, 5, 5, true },
        { handling, deletingLast, { CT::DeletingSecondPassGrids, CT::SortOrGroupSelection },
            { CT::InvalidatingSort, CT::SortChanged }, notFinished } },
    { "linking", { W::Linking }, false, { false, false, true, true, false, 0, 0, false },
        { handling, deletingLast, { CT::InvalidatingSavedRecordsFields, u"" }, savedRecordsOperation, totallerOperation,
            savedRecordsOperation, totallerOperation, notFinished } },
    { "database fields", { W::DatabaseFields }, false, { false, false, true, true, false, 0, 0, false },
        { handling, deletingLast, { CT::InvalidatingSavedRecordsFields, u"" }, savedRecordsOperation, totallerOperation,
            savedRecordsOperation, totallerOperation, notFinished } },
    { "record selection without formulas", { W::RecordSelection }, false,
        { true, true, true, true, false, 5, 5, false },
        { handling, deletingLast, { CT::NeedRefilter, CT::ReevaluateSelection },
            { CT::InvalidatingTotallerCapital, CT::NotSureWhy }, totallerOperation, notFinished } },
    { "record selection with formulas", { W::RecordSelection }, true, { true, true, true, false, false, 5, 0, false },
        { handling, deletingLast, { CT::NeedRefilter, CT::ReevaluateSelection },
            { CT::InvalidatingTotaller, CT::UserChange }, totallerOperation, notFinished } },
    { "summary fields", { W::SummaryFields }, false, { true, true, true, true, false, 5, 5, false },
        { handling, deletingLast, { CT::InvalidatingTotaller, CT::UserChange }, totallerOperation, notFinished } },
    { "recurring formulas without formula record", { W::RecurringFormulas }, false,
        { true, true, true, true, true, 5, 5, false },
        { handling, deletingLast, { CT::InvalidatingFormulas, CT::RecurringChanged },
            { CT::InvalidatingFormulasOperation, u"" } } },
    { "regrouping that refreshes", { W::Grouping, W::GroupingRequiresRefresh }, false,
        { false, false, true, true, false, 0, 0, false },
        { handling, deletingLast, { CT::InvalidatingSavedRecords, CT::GroupRefresh }, savedRecordsOperation,
            totallerOperation, savedRecordsOperation, totallerOperation, notFinished } },
    { "regrouping that refilters", { W::Grouping, W::GroupingRequiresRefilter }, false,
        { true, true, true, false, false, 5, 0, false },
        { handling, deletingLast, { CT::InvalidatingTotaller, CT::UserChange }, totallerOperation,
            { CT::InvalidatingFilter, CT::GroupingChanged }, notFinished } },
    { "no flags, not handled before", {}, false, { true, true, true, true, true, 5, 5, true },
        { handling, deletingLast } },
};

class ReportChangesTest : public ::testing::Test {
protected:
    // The current error outlives a test, so it is cleared on both sides: the refusals provoked
    // here must not reach a neighbouring test.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // A data source over five rows that read them all.
    std::unique_ptr<DSDataSource> readSource(bool selectionFormulas, bool withManager,
        std::unique_ptr<TestReading> given = nullptr)
    {
        auto source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        // A reading passed in wins, and selectionFormulas is then ignored.
        std::unique_ptr<TestReading> reading = given ? std::move(given)
            : selectionFormulas                      ? std::make_unique<SelectingReading>()
                                                     : std::make_unique<TestReading>();
        // One field: number 1, at byte 2, 8 bytes long. Each row below therefore has one value,
        // and the rows count 0 to 4, so a record's number also tells its place in the read.
        reading->layout.databaseFields.push_back({ 1, 2, 8, DSValueType::Number, nullptr });
        reading->layout.databaseRecordLength = 14;
        for (uint32_t i = 0; i < 5; ++i)
            reading->rows.push_back({ RowNumber(i) });
        // Ownership moves to the source on the next line. This pointer is good only while that
        // source keeps the reading, and the next call of readSource replaces it.
        m_reading = reading.get();
        source->setReading(std::move(reading));
        auto totaller = std::make_unique<TestTotaller>();
        m_totaller = totaller.get();
        source->setTotaller(std::move(totaller));
        source->setProcessingHost(&m_host);
        // Without a manager the source still reads, but refuses a change that invalidates
        // something.
        if (withManager)
            source->setManager(&m_manager);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns one. A failed read is thus recorded and the source is
        // returned all the same.
        EXPECT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
        EXPECT_TRUE(source->isComplete());
        return source;
    }
    static DSStateChange changeOf(const std::vector<W>& flags)
    {
        DSStateChange change;
        for (const W flag : flags)
            change.set(flag, 1);
        return change;
    }

    TestModule m_module;
    // Sources get the addresses of the host and the manager. They are locals of the test body, so
    // they are gone before these members are destroyed.
    TestHost m_host;
    DSEngineDataSourceManager m_manager { nullptr };
    TestReading* m_reading = nullptr;
    TestTotaller* m_totaller = nullptr;
};

TEST_F(ReportChangesTest, EachChangeKeepsWhatItDoesNotTouch)
{
    for (const ChangeCase& item : changeCases) {
        SCOPED_TRACE(item.name);
        // A new source for each row, since what one change invalidated would otherwise still be
        // invalid in the next.
        std::unique_ptr<DSDataSource> source = readSource(item.selectionFormulas, true);
        // Stands on a record before the change arrives, to show whether the handling takes the
        // records of open contexts away.
        DSDataContext context(source.get());
        DSRecordMarks marks;
        ClearRecordMarks(marks);
        ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
        // Without a record here, the rows that expect the context to lose it would pass for no
        // reason.
        ASSERT_NE(context.getCurrent(), nullptr);

        ASSERT_EQ(source->HandleReportChanges(nullptr, changeOf(item.flags), false), Status::Ok);
        const Survivors& expected = item.survivors;
        EXPECT_EQ(source->areSavedRecordsValid(), expected.savedRecords);
        EXPECT_EQ(source->areFormulasValid(), expected.formulas);
        EXPECT_EQ(source->isSortValid(), expected.sort);
        EXPECT_EQ(source->isFilterValid(), expected.filter);
        EXPECT_EQ(source->isTotallerValid(), expected.totaller);
        // Taken before any new read, so a count of 0 means the handling itself dropped the
        // records.
        EXPECT_EQ(source->getRecordsSaved(), expected.saved);
        EXPECT_EQ(source->getRecordsSelected(), expected.selected);
        // Not implied by the counts: the recurring formulas row keeps 5 saved and 5 selected, yet
        // the context loses its record.
        EXPECT_EQ(context.getCurrent() != nullptr, expected.contextRecords);
        EXPECT_TRUE(source->areChangesHandled());
        // Compared with each other and not with the table: a first pass may count as finished only
        // while the results hold.
        EXPECT_EQ(source->isFirstPassFinished(), source->areResultsValid());
        EXPECT_EQ(source->getLastChangeEntries(), item.entries);
    }
}

TEST_F(ReportChangesTest, NoFlagsAfterAHandledChangeTakesTheQuickPath)
{
    std::unique_ptr<DSDataSource> source = readSource(false, true);
    // The first change without flags takes the full handling, as in the last row of the table;
    // only the second one finds the changes already handled.
    ASSERT_EQ(source->HandleReportChanges(nullptr, DSStateChange(), false), Status::Ok);
    ASSERT_TRUE(source->areChangesHandled());
    // Taken after the first handling, so that only what the quick path discards would show.
    const int discardedBefore = m_totaller->discarded;
    ASSERT_EQ(source->HandleReportChanges(nullptr, DSStateChange(), false), Status::Ok);
    // The first handling left two entries, so an empty list also shows that each handling starts
    // its trace anew.
    EXPECT_TRUE(source->getLastChangeEntries().empty()) << "nothing traced while the results hold";
    EXPECT_TRUE(source->areResultsValid());
    EXPECT_TRUE(source->isFirstPassFinished());
    EXPECT_EQ(source->getRecordsSaved(), 5u);
    EXPECT_EQ(m_totaller->discarded, discardedBefore);

    // The quick path after a sort change still tells the pass is not done.
    ASSERT_EQ(source->HandleReportChanges(nullptr, changeOf({ W::Sorting }), false), Status::Ok);
    // No read ran since the sort change, so the sort is still missing. The quick path reports that
    // but does not delete the last saved records again: its trace has two entries, without that
    // step.
    ASSERT_EQ(source->HandleReportChanges(nullptr, DSStateChange(), false), Status::Ok);
    EXPECT_EQ(source->getLastChangeEntries(), (DSDataSource::ChangeEntries { handling, notFinished }));
    EXPECT_TRUE(source->areSavedRecordsValid());
    EXPECT_FALSE(source->isSortValid());
    EXPECT_TRUE(source->isFilterValid());
}

TEST_F(ReportChangesTest, InvalidatingWithoutManagerIsRefused)
{
    // One flag for each thing that can be lost here: the saved records, the sort and the totaller.
    for (const std::vector<W>& flags :
        { std::vector<W> { W::Linking }, std::vector<W> { W::Sorting }, std::vector<W> { W::SummaryFields } }) {
        std::unique_ptr<DSDataSource> source = readSource(false, false);
        EXPECT_EQ(source->HandleReportChanges(nullptr, changeOf(flags), false), Status::NotSupported);
        // A refused change must not count as handled, or the next change without flags would take
        // the quick path over stale results.
        EXPECT_FALSE(source->areChangesHandled());
        // The refusal's error must not be there when the next source reads.
        ClearCurrentError();
    }
}

TEST_F(ReportChangesTest, ReadsAgainAfterTheSavedRecordsWent)
{
    std::unique_ptr<DSDataSource> source = readSource(false, true);
    ASSERT_EQ(m_reading->queriesOpened, 1);
    ASSERT_EQ(source->HandleReportChanges(nullptr, changeOf({ W::Linking }), false), Status::Ok);
    ASSERT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
    // Linking drops the saved records, so a second query is the only way to get them back. A
    // changed sort or selection stays at one query.
    EXPECT_EQ(m_reading->queriesOpened, 2);
    EXPECT_TRUE(source->isComplete());
    // 5 and not 10: the second read replaces the first and does not add to it.
    EXPECT_EQ(source->getRecordsSaved(), 5u);
    DSDataContext context(source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    ASSERT_NE(context.getCurrent(), nullptr);
    // A record pointer alone proves little, since a context can also stand on a record past the
    // end.
    EXPECT_FALSE(context.getCurrent()->isPastEnd());
}

// The numbers of the records as a context walks them.
std::vector<double> walkedNumbers(DSDataSource& source)
{
    std::vector<double> numbers;
    DSDataContext context(&source);
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    // A failed move gives an empty list, and a failed step below gives a short one. The caller's
    // comparison with the expected numbers is what reports either.
    if (context.moveToRecord(marks, nullptr, false, false, 0, true) != Status::Ok)
        return numbers;
    while (!context.isAtEnd()) {
        numbers.push_back(changedNumberIn(context.getCurrent()));
        if (context.readNextRecord() != Status::Ok)
            break;
    }
    return numbers;
}

TEST_F(ReportChangesTest, AChangedSortIsMadeFromTheSavedRecordsWithoutReadingAgain)
{
    auto reading = std::make_unique<SortingReading>();
    // Taken before the reading is moved away. Moving the owner does not move the object, so the
    // reference holds as long as the source keeps the reading.
    SRSortFieldInfo& key = *reading->sort.fields.front();
    std::unique_ptr<DSDataSource> source = readSource(false, true, std::move(reading));
    // The order before any change: the key's default direction sorts ascending.
    ASSERT_EQ(walkedNumbers(*source), (std::vector<double>{0, 1, 2, 3, 4}));
    struct Case {
        int16_t direction;
        std::vector<double> numbers;
    };
    // Descending comes first because the records already stand ascending; the second case then has
    // a real change to undo.
    for (const Case& item : {Case{SRSortFieldInfo::Descending, {4, 3, 2, 1, 0}},
             Case{SRSortFieldInfo::Ascending, {0, 1, 2, 3, 4}}}) {
        SCOPED_TRACE(item.direction);
        // Changing the key tells the source nothing; the W::Sorting change below does.
        key.direction = item.direction;
        // The test totaller never resets its count, not even when its state is discarded, so each
        // round compares with the count just before it.
        const uint32_t fedBefore = m_totaller->fed;
        ASSERT_EQ(source->HandleReportChanges(nullptr, changeOf({W::Sorting}), false), Status::Ok);
        ASSERT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
        EXPECT_EQ(m_reading->queriesOpened, 1) << "no record is read from the database again";
        EXPECT_TRUE(source->isComplete());
        EXPECT_EQ(m_totaller->fed, fedBefore) << "a new order alone changes no total: the totaller is kept";
        EXPECT_TRUE(source->isTotallerValid());
        EXPECT_EQ(walkedNumbers(*source), item.numbers);
    }
}

TEST_F(ReportChangesTest, SortAndSelectionChangesAreMadeThroughTheViewOverTheSameSavedRecords)
{
    auto reading = std::make_unique<SortingSelectingReading>();
    SRSortFieldInfo& key = *reading->sort.fields.front();
    std::unique_ptr<DSDataSource> source = readSource(false, true, std::move(reading));
    // `fed` is how many records the totaller gets in this step alone. With the numbers 0 to 4, a
    // least of 2 feeds 3 records and a least of 3 feeds 2. The second step changes only the order,
    // so it feeds 0 and keeps the totals.
    struct Step {
        std::vector<W> flags;
        int16_t direction;
        double least;
        std::vector<double> numbers;
        uint32_t fed;
    };
    // A narrower selection and then a wider one: the saved records keep
    // every record, so the wider one gets them all back.
    for (const Step& step : {Step{{W::Sorting, W::RecordSelection}, SRSortFieldInfo::Descending, 2, {4, 3, 2}, 3},
             Step{{W::Sorting}, SRSortFieldInfo::Ascending, 2, {2, 3, 4}, 0},
             Step{{W::RecordSelection}, SRSortFieldInfo::Ascending, 0, {0, 1, 2, 3, 4}, 5},
             Step{{W::RecordSelection, W::Sorting}, SRSortFieldInfo::Descending, 3, {4, 3}, 2}}) {
        SCOPED_TRACE(step.numbers.size());
        key.direction = step.direction;
        const double least = step.least;
        // Captures a copy because the reading keeps this function after the loop has moved on to
        // another step.
        m_reading->selection = [least](DSRecurringRecord& record) { return changedNumberIn(&record) >= least; };
        const uint32_t fedBefore = m_totaller->fed;
        ASSERT_EQ(source->HandleReportChanges(nullptr, changeOf(step.flags), false), Status::Ok);
        ASSERT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
        EXPECT_EQ(m_reading->queriesOpened, 1);
        EXPECT_TRUE(source->isComplete());
        EXPECT_EQ(m_totaller->fed, fedBefore + step.fed);
        // getRecordsSaved follows the selection, 3 after the first step, while the record count of
        // the saved records object below stays at 5. Only the latter tells what is really kept.
        EXPECT_EQ(source->getRecordsSaved(), static_cast<uint32_t>(step.numbers.size()));
        EXPECT_EQ(walkedNumbers(*source), step.numbers);
        ASSERT_NE(source->getSavedRecords(false), nullptr);
        EXPECT_EQ(source->getSavedRecords(false)->getRecordCount(), 5u) << "the saved records stay whole";
    }
}

TEST_F(ReportChangesTest, AChangedSelectionFiltersTheSavedRecordsAgain)
{
    std::unique_ptr<DSDataSource> source = readSource(true, true);
    // Set after the first read, which ran without a selection and so let all five records pass.
    m_reading->selection = [](DSRecurringRecord& record) { return changedNumberIn(&record) >= 2; };
    // The first read may have asked for selections too, so only the difference counts.
    const int selectionsBefore = m_reading->selections;
    ASSERT_EQ(source->HandleReportChanges(nullptr, changeOf({W::RecordSelection}), false), Status::Ok);
    ASSERT_FALSE(source->isFilterValid());
    ASSERT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
    EXPECT_EQ(m_reading->queriesOpened, 1);
    EXPECT_EQ(m_reading->selections, selectionsBefore + 5) << "each saved record is selected again";
    EXPECT_TRUE(source->isComplete());
    EXPECT_EQ(source->getRecordsSaved(), 3u);
    EXPECT_EQ(walkedNumbers(*source), (std::vector<double>{2, 3, 4}));
}

TEST_F(ReportChangesTest, DocumentUpdatesThatHaltProcessing)
{
    struct Case {
        int32_t hint;
        uint32_t answer;
        bool halts;
    };
    // 1005 is the one hint here that answers 1, and it halts like the others. The last two answer
    // 0 without halting, so the answer alone does not tell whether processing stops.
    for (const Case& item : { Case { 1001, 0, true }, Case { 1002, 0, true }, Case { 1004, 0, true },
             Case { 1005, 1, true }, Case { 1012, 0, true }, Case { 1027, 0, true }, Case { 1030, 0, true },
             Case { 1003, 0, false }, Case { 2008, 0, false } }) {
        SCOPED_TRACE(item.hint);
        // A bare source for each hint: a halt asked for by the one before cannot pass for this
        // one's, and neither reading nor manager is needed.
        DSDataSource source(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        EXPECT_EQ(source.onUpdate(item.hint, nullptr), item.answer);
        EXPECT_EQ(source.isHaltRequested(), item.halts);
    }
}

// A data set's check over a scripted report check and otherwise the
// default services: the change reaches the reading data source.
class LinkingReportCheck : public DSDataSetCheckServices {
public:
    uint32_t checkReport(DSReportState&, uint16_t, DSStateChange& change) override
    {
        // Overwrites whatever the caller passed in, so the scripted flags are the whole change.
        change = reported;
        return 0;
    }
    DSStateChange reported;
};

TEST_F(ReportChangesTest, ADataSetHandsItsChangeToAReadingDataSource)
{
    // No change is handed to the source directly. It must travel from the scripted check through
    // the set and its root node to HandleReportChanges.
    reporttest::TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
    DSDataSet set(0, 1, report.definition, DSDataSet::FirstSetKind);
    ASSERT_EQ(set.prepare(), Status::Ok);
    std::unique_ptr<DSDataSource> source = readSource(false, true);
    DSRootDataNode root(source.get(), 0, 0, &set);
    ASSERT_TRUE(set.addRootNode(&root));
    LinkingReportCheck services;
    services.reported.set(W::Linking, 1);
    ASSERT_EQ(set.checkForDataSourceChanges(0, false, services), Status::Ok);
    EXPECT_EQ(source->getReportState(), set.getReportState()) << "the data source takes the set's state";
    // The same losses as the linking row of the table, which shows that the flag itself arrived
    // and not merely the set's state.
    EXPECT_FALSE(source->areSavedRecordsValid());
    EXPECT_EQ(source->getRecordsSaved(), 0u);
    EXPECT_TRUE(source->areChangesHandled());
    // The node is declared after the set and so destroyed before it. Taking it out keeps the set
    // from holding the address of a destroyed node.
    EXPECT_TRUE(set.removeRootNode(&root));
}

} // namespace
