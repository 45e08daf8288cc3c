// The data context over a reading data source whose rows, reading side and
// totals are test doubles: the walk record by record with its group marks
// and counters, standing again where marks say, look-ahead over a group,
// the page texts, special values the report does not use, parameter
// values, the running totals it feeds, the font list, and records let go
// of before the saved records they were read from.
#include "data/records/DSDataContext.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/saved/SRSavedRecords.h"
#include "data/state/DSReportState.h"
#include "data/values/DSDataValue.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/CSErrorInfo.h"
#include "platform/gdi/GdiTypes.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Groups of two levels over seven records: the outer ones start at 0, 3
// and 5, the inner ones at 0, 1, 3, 5 and 6. A group's key at its level is
// its number among the groups of that level.
class ContextGroupTotals : public DSTotalsAccess {
public:
    // Holds a range that was worked out when the iterator was made, so later changes to the groups
    // do not reach an iterator already handed out.
    class Iterator : public DSTotalsGroupIterator {
    public:
        Iterator(uint32_t first, uint32_t count)
            : m_first(first)
            , m_count(count)
        {
        }
        uint32_t getRecordRange(uint32_t& first, uint32_t& count) override
        {
            first = m_first;
            count = m_count;
            return 0;
        }

    private:
        uint32_t m_first;
        uint32_t m_count;
    };

    // Answers the number of groups at a level: 3 for level 1 and 5 for level 2 with the starting
    // data. Levels count from 1, and one outside the list answers 0.
    uint32_t getRecordCounter(uint16_t level) const override
    {
        return level >= 1 && level <= starts.size() ? static_cast<uint32_t>(starts[level - 1].size()) : 0;
    }
    uint32_t getLevelSize(uint16_t) const override { return 0; }
    uint32_t createGroupIterator(uint16_t, const GroupPath&, std::unique_ptr<DSTotalsGroupIterator>& iterator) override
    {
        iterator.reset();
        return 0;
    }
    uint32_t getGroupIterator(const GroupPath& path, std::unique_ptr<DSTotalsGroupIterator>& iterator) override
    {
        iterator.reset();
        const uint16_t level = path.getCount();
        if (level == 0 || level > starts.size())
            return 0;
        const std::vector<uint32_t>& levelStarts = starts[level - 1];
        // The deepest entry alone picks the group, since groups are numbered across their whole
        // level and not within their parent. An unknown level or group leaves the iterator null
        // and still returns 0.
        const uint32_t group = path.getEntry(level);
        if (group >= levelStarts.size())
            return 0;
        // A group runs up to the next start on its level, and the last one up to the record count.
        // Inner group 1 covers records 1 and 2, as the next start is 3; inner group 4 runs from 6
        // to 7, one record.
        const uint32_t end = group + 1 < levelStarts.size() ? levelStarts[group + 1] : records;
        iterator = std::make_unique<Iterator>(levelStarts[group], end - levelStarts[group]);
        iterator->setPath(path);
        return 0;
    }
    // Finds the group that holds a position on each level down to the one asked for. Position 4 at
    // level 2 gives outer group 1, which starts at 3, and inner group 2, which starts at 3 as
    // well. A position past the records gives an empty path.
    uint32_t getGroupPathOfPosition(uint16_t level, uint32_t position, GroupPath& path) override
    {
        path = GroupPath();
        if (level == 0 || level > starts.size() || position >= records)
            return 0;
        path.setCount(level);
        for (uint16_t at = 1; at <= level; ++at) {
            const std::vector<uint32_t>& levelStarts = starts[at - 1];
            uint32_t group = 0;
            // Moves on while the next group starts at or before the position, so a position equal
            // to a start belongs to the group starting there. The starts must be in rising order
            // for this.
            while (group + 1 < levelStarts.size() && levelStarts[group + 1] <= position)
                ++group;
            path.setEntry(at, group);
        }
        return 0;
    }
    uint32_t writeTotals(const GroupPath*, CSRecordArchive&) override { return 0; }
    bool getGroupsChangeCount(uint64_t& count) const override
    {
        // The count is written even when false is returned; the return value says whether the
        // caller may rely on it.
        count = changes;
        return keepsCount;
    }

    std::vector<std::vector<uint32_t>> starts { { 0, 3, 5 }, { 0, 1, 3, 5, 6 } };
    uint32_t records = 7;
    // A change of the groups above must count one up while a count is kept.
    uint64_t changes = 0;
    bool keepsCount = true;
};

// Supplies the groups and takes no totals itself. Each group counts as complete from the start, so
// a context does not have to wait for one. The fixture keeps a pointer to the groups and changes
// them in place.
class ContextTotaller : public DSDataSourceTotaller {
public:
    uint32_t accumulateRecord(DSRecord&) override { return 0; }
    uint32_t finishPass(CSStatusSink*) override { return 0; }
    void discardWorkingState() override { }
    bool isGroupComplete(uint16_t, uint32_t) override { return true; }
    DSTotalsAccess* getTotalsAccess() override { return &groups; }
    uint16_t getGroupStartLevel(uint32_t position) override
    {
        // Levels are tried from the outside in, so a record opening groups on both levels answers
        // the outer one: record 3 gives 1, record 1 gives 2 and record 2 gives 0.
        for (uint16_t level = 1; level <= groups.starts.size(); ++level) {
            const std::vector<uint32_t>& levelStarts = groups.starts[level - 1];
            if (std::find(levelStarts.begin(), levelStarts.end(), position) != levelStarts.end())
                return level;
        }
        return 0;
    }

    ContextGroupTotals groups;
};

// Counts what it is fed and how it is held.
class CountingRunningTotals : public DSContextRunningTotals {
public:
    void addContextUse() override { ++uses; }
    void releaseContextUse() override { --uses; }
    uint32_t getRunningTotalValue(const RDFieldDefinition*, bool, DSCachedDataValue*& value) override
    {
        value = nullptr;
        return 0;
    }
    uint32_t accumulateRecord(DSDataContextInterface& context) override
    {
        // The cast holds because the tests hand these totals to DSDataContext objects alone. The
        // number is taken at the moment of feeding, so the list shows which record was current
        // then.
        fedIndices.push_back(static_cast<DSDataContext&>(context).getRecordNumber());
        return 0;
    }

    int uses = 0;
    std::vector<uint32_t> fedIndices;
};

// Makes each value it is asked for afresh with one use, as the totals
// layer does, and counts the values not yet gone.
class HandingRunningTotals : public DSContextRunningTotals {
public:
    // Counts itself in and out of a counter owned by the totals, so the totals must outlive the
    // values they made.
    class Value : public DSCachedDataValue {
    public:
        explicit Value(int& alive)
            : m_alive(alive)
        {
            ++m_alive;
        }
        ~Value() override { --m_alive; }

    private:
        int& m_alive;
    };

    void addContextUse() override { }
    void releaseContextUse() override { }
    uint32_t getRunningTotalValue(const RDFieldDefinition*, bool currentRecord, DSCachedDataValue*& value) override
    {
        value = new Value(alive);
        // This one use belongs to the asker. If the context added another without giving it back,
        // the value would survive the asker's release and the live count would stay at 1.
        value->addRef();
        askedForCurrent.push_back(currentRecord);
        return 0;
    }
    uint32_t accumulateRecord(DSDataContextInterface&) override { return 0; }

    int alive = 0;
    std::vector<bool> askedForCurrent;
};

constexpr uint32_t ContextNumberOffset = 2;

DSReadingLayout contextLayout()
{
    DSReadingLayout layout;
    layout.databaseFields.push_back({ 1, ContextNumberOffset, 8, DSValueType::Number, nullptr });
    // The record length comes to 2 + 8 + 4 = 14 bytes, with the number in bytes 2 to 9.
    layout.databaseRecordLength = ContextNumberOffset + 8 + 4;
    return layout;
}

// Numbers are stored as hundredths, so a row made from 10 holds 1000 and reads as 10.0 here. The
// bytes are copied out because offset 2 is no aligned place for a double. The record must have a
// row buffer.
double contextNumberIn(const DSRecord* record)
{
    double hundredths = 0;
    std::memcpy(&hundredths, record->getRowBuffer() + ContextNumberOffset, 8);
    return hundredths / 100;
}

class DataContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        m_source = makeSource(nullptr);
        ASSERT_EQ(m_source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
        // Processing has finished saving by the time the call returns. The tests rely on these
        // seven records, whose values run from 10 to 16.
        ASSERT_EQ(m_source->getRecordsSaved(), 7u);
    }
    void TearDown() override { ClearCurrentError(); }

    // Builds a source that has not been processed yet; a test that needs its records starts the
    // processing itself. As a side effect m_groups moves to the new source's totaller, which owns
    // the groups, so the pointer is good only as long as that source lives.
    std::unique_ptr<DSDataSource> makeSource(DSDataSourceParameters* parameters,
        std::function<bool(DSRecord&)> viewTimeSelection = nullptr)
    {
        auto source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, parameters, nullptr);
        auto reading = std::make_unique<TestReading>();
        reading->layout = contextLayout();
        // Kept for the viewing: the pass saves every row.
        reading->viewTimeSelection = std::move(viewTimeSelection);
        reading->viewTimeWhenViewed = true;
        for (uint32_t i = 0; i < 7; ++i)
            reading->rows.push_back({ RowNumber(10 + i) });
        source->setReading(std::move(reading));
        auto totaller = std::make_unique<ContextTotaller>();
        m_groups = &totaller->groups;
        source->setTotaller(std::move(totaller));
        source->setProcessingHost(&m_host);
        return source;
    }

    TestModule m_module;
    // Declared before m_source and so destroyed after it, since the source is given a pointer to
    // the host.
    TestHost m_host;
    ContextGroupTotals* m_groups = nullptr;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_F(DataContextTest, WalksTheRecordsWithTheirGroupMarksAndCounters)
{
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    // Cleared marks stand for the start of the report: the context goes to record 0 and takes it
    // as the first.
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    EXPECT_TRUE(context.isFirstRecord()) << "no previous mark: nothing before";

    struct Step {
        uint32_t index;
        bool start;
        uint16_t startLevel;
        bool end;
        uint16_t endLevel;
        uint32_t groupCounter;
        bool last;
    };
    // A start or end level names the outermost group that starts or ends there. Record 2 closes
    // both the inner group of records 1 and 2 and the outer one of 0 to 2, so its end level is 1.
    // The counter goes up at each record after the first that starts a group: 0 at record 0, 1 at
    // records 1 and 2, 2 at record 3.
    const Step steps[] = {
        { 0, true, 1, true, 2, 0, false },
        { 1, true, 2, false, 0, 1, false },
        { 2, false, 0, true, 1, 1, false },
        { 3, true, 1, false, 0, 2, false },
        { 4, false, 0, true, 1, 2, false },
        { 5, true, 1, true, 2, 3, false },
        { 6, true, 2, true, 1, 4, true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        ASSERT_NE(context.getCurrent(), nullptr);
        EXPECT_EQ(context.getRecordNumber(), step.index);
        EXPECT_EQ(context.getRecordPosition(), step.index);
        EXPECT_DOUBLE_EQ(contextNumberIn(context.getCurrent()), 10.0 + step.index);
        const DSRecordGroupMarks groups = context.getGroupMarks();
        EXPECT_EQ(groups.groupStart, step.start);
        EXPECT_EQ(groups.groupStartLevel, step.startLevel);
        EXPECT_EQ(groups.groupEnd, step.end);
        EXPECT_EQ(groups.groupEndLevel, step.endLevel);
        EXPECT_EQ(context.getGroupCounter(), step.groupCounter);
        EXPECT_EQ(context.isFirstRecord(), step.index == 0);
        EXPECT_EQ(context.isLastRecord(), step.last);
        // Record 0 has nothing before it, so the neighbour is checked from record 1 on.
        if (step.index > 0) {
            ASSERT_NE(context.getPrevious(), nullptr);
            EXPECT_EQ(context.getPrevious()->getIndex(), step.index - 1);
        }
        ASSERT_EQ(context.readNextRecord(), Status::Ok);
    }
    // Past the last record: a current record past the end, no next one.
    ASSERT_NE(context.getCurrent(), nullptr);
    EXPECT_TRUE(context.getCurrent()->isPastEnd());
    EXPECT_TRUE(context.isAtEnd());
    EXPECT_EQ(context.getNext(), nullptr);
    EXPECT_TRUE(context.isLastRecord());
    ASSERT_EQ(context.readNextRecord(), Status::Ok) << "reading on past the end stays there";
    EXPECT_EQ(context.getNext(), nullptr);
}

TEST_F(DataContextTest, AWindowShowsOnlyItsRecordsWithTheFirstOpeningAndTheLastClosing)
{
    struct Window {
        uint32_t first;
        uint32_t count;
        std::vector<uint32_t> shown;
    };
    // The third window asks for ten records from 5 on, but the report ends at 6, so two are shown
    // and record 6 is the last.
    const Window windows[] = {
        {3, 2, {3, 4}},
        {0, 7, {0, 1, 2, 3, 4, 5, 6}},
        {5, 10, {5, 6}},
        {6, 1, {6}},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(std::to_string(window.first) + "+" + std::to_string(window.count));
        DSDataContext context(m_source.get());
        // The window is set before the move, which already reads the neighbours and settles
        // whether the record is first or last.
        context.setRecordWindow(window.first, window.count);
        DSRecordMarks marks;
        ClearRecordMarks(marks);
        marks.current.index = window.first;
        ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
        std::vector<uint32_t> shown;
        // The size limit ends the loop if a context should fail to reach its end.
        while (!context.isAtEnd() && shown.size() < 10) {
            EXPECT_EQ(context.isFirstRecord(), shown.empty());
            shown.push_back(context.getRecordNumber());
            EXPECT_EQ(context.isLastRecord(), shown.back() == window.shown.back());
            // A second context reads ahead within the same window.
            std::unique_ptr<DSDataContextInterface> ahead;
            ASSERT_EQ(context.openAtCurrentPosition(ahead), Status::Ok);
            // Look-ahead through a context with another end would read records that the window
            // hides.
            EXPECT_EQ(static_cast<DSDataContext&>(*ahead).getWindowEnd(), context.getWindowEnd());
            ASSERT_EQ(context.readNextRecord(), Status::Ok);
        }
        EXPECT_EQ(shown, window.shown);
        // A record past the window stands past the end.
        marks.current.index = window.first + window.count;
        ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
        EXPECT_TRUE(context.isAtEnd());
    }
}

TEST_F(DataContextTest, AGroupWhoseFirstRecordIsNotShownStartsAtTheNextOne)
{
    // Record 3 opens the second outer group; the view-time selection skips
    // it, and record 4 shows where that group starts.
    std::unique_ptr<DSDataSource> source
        = makeSource(nullptr, [](DSRecord& record) { return contextNumberIn(&record) != 13.0; });
    ASSERT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
    // All seven rows are saved, record 13.0 included, so it is the viewing that leaves it out and
    // not the pass.
    ASSERT_EQ(source->getRecordsSaved(), 7u);
    DSDataContext context(source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    struct Seen {
        uint32_t index;
        bool start;
        uint16_t startLevel;
        bool end;
        uint16_t endLevel;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    while (!context.isAtEnd()) {
        const DSRecordGroupMarks groups = context.getGroupMarks();
        seen.push_back({ context.getRecordNumber(), groups.groupStart, groups.groupStartLevel, groups.groupEnd,
            groups.groupEndLevel });
        ASSERT_EQ(context.readNextRecord(), Status::Ok);
    }
    // Record 4 starts no group of its own; with record 3 shown its start level would be 0. It gets
    // level 1 from record 3 because the outer group would otherwise have an end but no start.
    const std::vector<Seen> expected = {
        { 0, true, 1, true, 2 },
        { 1, true, 2, false, 0 },
        { 2, false, 0, true, 1 }, // ends its group before the carried start
        { 4, true, 1, true, 1 }, // carries the start of the group record 3 opened
        { 5, true, 1, true, 2 },
        { 6, true, 2, true, 1 },
    };
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].index);
        EXPECT_EQ(seen[i].index, expected[i].index);
        EXPECT_EQ(seen[i].start, expected[i].start);
        EXPECT_EQ(seen[i].startLevel, expected[i].startLevel);
        EXPECT_EQ(seen[i].end, expected[i].end);
        EXPECT_EQ(seen[i].endLevel, expected[i].endLevel);
    }
    // Records 0, 1, 4, 5 and 6 show a start, and the first is not counted, which leaves 4.
    EXPECT_EQ(context.getGroupCounter(), 4u) << "the carried start counts as a group start";
}

TEST_F(DataContextTest, GridsAreNotBuiltYet)
{
    DSDataContext context(m_source.get());
    for (const int32_t kind : { -1, 0, 2, 3, 4 }) {
        SCOPED_TRACE(kind);
        // The pointer starts as something other than null, so the check below proves that the call
        // cleared it.
        CSObject* values = &context;
        EXPECT_EQ(context.getChartValues(kind, nullptr, values), Status::NotSupported);
        EXPECT_EQ(values, nullptr);
        ClearCurrentError();
    }
    CSObject* grid = &context;
    EXPECT_EQ(context.getCrossTabGrid(nullptr, grid), Status::NotSupported);
    EXPECT_EQ(grid, nullptr);
}

// The marks are all that passes from the walker to the new context. From them it must reach the
// same record, neighbours, position and group counter without walking there from the beginning.
TEST_F(DataContextTest, StandsAgainWhereItsMarksSay)
{
    DSDataContext walker(m_source.get());
    DSRecordMarks start;
    ClearRecordMarks(start);
    ASSERT_EQ(walker.moveToRecord(start, nullptr, false, false, 0, true), Status::Ok);
    for (const uint32_t stop : { 2u, 4u, 6u }) {
        SCOPED_TRACE(stop);
        // The walker goes on from the stop before and is not moved back, so its marks come from
        // one unbroken walk.
        while (walker.getRecordNumber() < stop)
            ASSERT_EQ(walker.readNextRecord(), Status::Ok);
        DSRecordMarks marks;
        walker.getRecordMarks(marks);
        EXPECT_EQ(marks.current.index, stop);
        EXPECT_EQ(marks.previous.index, stop - 1);
        // Record 6 is the last, so the next mark holds NoIndex in place of 7.
        EXPECT_EQ(marks.next.index, stop == 6 ? DSContextRecord::NoIndex : stop + 1) << "past the end: no mark";

        DSDataContext again(m_source.get());
        ASSERT_EQ(again.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
        EXPECT_FALSE(again.isFirstRecord());
        EXPECT_EQ(again.getRecordNumber(), stop);
        EXPECT_EQ(again.getPrevious()->getIndex(), stop - 1);
        EXPECT_EQ(again.getRecordPosition(), walker.getRecordPosition());
        EXPECT_EQ(again.getGroupCounter(), walker.getGroupCounter());
        EXPECT_TRUE(again.getGroupMarks() == walker.getGroupMarks());
        EXPECT_DOUBLE_EQ(contextNumberIn(again.getCurrent()), 10.0 + stop);
        EXPECT_EQ(again.isLastRecord(), walker.isLastRecord());
    }
}

// A context keeps each level's group between records while the totals'
// change count stays: whatever order the records come in and however the
// groups change, it derives the marks a fresh context does.
TEST_F(DataContextTest, MarksFromTheGroupsAContextKeptAreTheMarksOfAFreshOne)
{
    // A null change leaves the groups alone. Changes build on one another: a step starts from the
    // groups as the step before left them.
    struct Step {
        const char* what;
        std::function<void(ContextGroupTotals&)> change;
        std::vector<uint32_t> indices;
    };
    const Step steps[] = {
        { "in order", nullptr, { 0, 1, 2, 3, 4, 5, 6 } },
        { "backwards", nullptr, { 6, 5, 4, 3, 2, 1, 0 } },
        { "here and there, ending in the groups from 3 to 4", nullptr, { 1, 5, 2, 6, 0, 3, 4 } },
        // Record 3 lay in the outer group kept from 3 to 4.
        { "the outer groups regrouped",
            [](ContextGroupTotals& groups) {
                // Record 3 now ends the group from 0 to 3 and no longer starts one. A context
                // still using its kept group from 3 to 4 would report a start.
                groups.starts[0] = { 0, 4 };
                ++groups.changes;
            },
            { 3, 4, 0, 6 } },
        { "a record added to the last groups",
            [](ContextGroupTotals& groups) {
                // Record 6 was the last record visited and closed its groups there. With eight
                // records the groups run on to 7, so 6 must no longer show an end.
                groups.records = 8;
                ++groups.changes;
            },
            { 6, 7, 5 } },
        { "the inner level dropped",
            [](ContextGroupTotals& groups) {
                // Leaves the outer level alone, so a group kept for level 2 must not add marks any
                // more.
                groups.starts.pop_back();
                ++groups.changes;
            },
            { 5, 0, 4 } },
        { "a level of single records added",
            [](ContextGroupTotals& groups) {
                // Each of the eight records is now a group by itself, so a record in the middle of
                // an outer group both starts and ends at level 2.
                groups.starts.push_back({ 0, 1, 2, 3, 4, 5, 6, 7 });
                ++groups.changes;
            },
            { 3, 4, 7 } },
        // Record 5 lies in the outer group kept from 4 to 7.
        { "totals that keep no count, changed without one",
            [](ContextGroupTotals& groups) {
                // With no count to compare, a kept group cannot be known to be current, so the
                // context has to ask again. Record 5 ends the group from 0 to 5 now, while the
                // kept one would run on to 7.
                groups.keepsCount = false;
                groups.starts[0] = { 0, 6 };
            },
            { 5, 6, 2 } },
    };
    // Lives through the whole table, so it enters a step with the groups kept from the one before.
    DSDataContext kept(m_source.get());
    for (const Step& step : steps) {
        if (step.change)
            step.change(*m_groups);
        for (const uint32_t index : step.indices) {
            // A context made for this one record has nothing kept and so gives the answer to
            // compare with.
            const DSRecordGroupMarks fresh = DSDataContext(m_source.get()).deriveGroupMarks(index);
            const DSRecordGroupMarks marks = kept.deriveGroupMarks(index);
            EXPECT_TRUE(marks == fresh) << step.what << ", record " << index << ": starts " << marks.groupStart
                                        << " at " << marks.groupStartLevel << " and ends " << marks.groupEnd
                                        << " at " << marks.groupEndLevel << ", not " << fresh.groupStart << " at "
                                        << fresh.groupStartLevel << " and " << fresh.groupEnd << " at "
                                        << fresh.groupEndLevel;
        }
    }
}

// What a record holds when it is reset keeping its buffers.
enum class HeldBuffer { LentByItsSource, ForeignOfThePartSize, ForeignOfAnotherSize, LentByAnotherSource };

struct KeptBufferCase {
    HeldBuffer held;
    // Whether the next read from the record's source takes it again.
    bool takenAgain;
};

// A record reset keeping its buffers is read into as a new record is; only
// a buffer its own data source lent it at the part's size is taken again,
// and a buffer of anyone else is left as it was.
TEST_F(DataContextTest, AReadIntoARecordResetKeepingItsBuffersTakesBackOnlyItsSourcesLoan)
{
    const KeptBufferCase cases[] = {
        {HeldBuffer::LentByItsSource, true},
        {HeldBuffer::ForeignOfThePartSize, false},
        {HeldBuffer::ForeignOfAnotherSize, false},
        {HeldBuffer::LentByAnotherSource, false},
    };
    SRSavedRecords* saved = m_source->getSavedRecords(false);
    ASSERT_NE(saved, nullptr);
    const uint32_t partSize = saved->getDatabasePartLength();
    ASSERT_GT(partSize, 0u);
    DSRecurringRecord fresh;
    ASSERT_EQ(m_source->readSavedRecord(3, fresh), Status::Ok);
    // Copied out of the record, so the comparison does not depend on how long the loan of the
    // buffer lasts.
    const std::vector<uint8_t> expected(fresh.getRowBuffer(), fresh.getRowBuffer() + fresh.getRowSize());
    for (const KeptBufferCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.held));
        // makeSource points the fixture's groups at the new source's.
        const auto groups = m_groups;
        std::unique_ptr<DSDataSource> other = makeSource(nullptr);
        m_groups = groups;
        ASSERT_EQ(other->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
        // The two extra bytes make the size differ from the part's. The fill of 0x5A makes a write
        // into the buffer visible in the check against foreignBefore.
        std::vector<uint8_t> foreign(partSize + (c.held == HeldBuffer::ForeignOfAnotherSize ? 2 : 0), 0x5A);
        const std::vector<uint8_t> foreignBefore = foreign;
        // Declared after the other source and the foreign bytes, so the record goes before the
        // memory it may still point to.
        DSRecurringRecord record;
        switch (c.held) {
        case HeldBuffer::LentByItsSource:
            ASSERT_EQ(m_source->readSavedRecord(1, record), Status::Ok);
            break;
        case HeldBuffer::ForeignOfThePartSize:
        case HeldBuffer::ForeignOfAnotherSize:
            // The record is bound to the right source, so the source alone does not tell this
            // buffer from a loan; even at the same size it must not be taken again.
            record.setDataSource(m_source.get());
            record.setRowBuffer(foreign.data(), static_cast<uint32_t>(foreign.size()));
            break;
        case HeldBuffer::LentByAnotherSource:
            ASSERT_EQ(other->readSavedRecord(1, record), Status::Ok);
            break;
        }
        const uint8_t* held = record.getRowBuffer();
        ASSERT_NE(held, nullptr);
        // The record lets go of its contents but remembers the buffers, so the next read may use
        // one again.
        record.resetKeepingBuffers();
        EXPECT_EQ(record.getRowBuffer(), nullptr) << "kept, not readable";
        ASSERT_EQ(m_source->readSavedRecord(3, record), Status::Ok);
        ASSERT_NE(record.getRowBuffer(), nullptr);
        // The same address means that the buffer was taken again. In the other cases the record
        // must point elsewhere, and the bytes must be those of record 3 either way.
        EXPECT_EQ(record.getRowBuffer() == held, c.takenAgain);
        EXPECT_EQ(std::vector<uint8_t>(record.getRowBuffer(), record.getRowBuffer() + record.getRowSize()), expected);
        EXPECT_DOUBLE_EQ(contextNumberIn(&record), contextNumberIn(&fresh));
        EXPECT_EQ(foreign, foreignBefore);
        // Read again after a plain reset, each buffer goes back to its
        // lender and the next read is as fresh.
        record.resetKeepingBuffers();
        record.reset();
        ASSERT_EQ(m_source->readSavedRecord(3, record), Status::Ok);
        EXPECT_EQ(std::vector<uint8_t>(record.getRowBuffer(), record.getRowBuffer() + record.getRowSize()), expected);
    }
}

// Reading the next record into the object of the one two back walks the
// records as reading into a new object does: the same values, marks,
// counters and neighbours at every step.
TEST_F(DataContextTest, ReadingIntoThePreviousRecordWalksAsReadingIntoANewOne)
{
    DSDataContext fresh(m_source.get());
    DSDataContext reusing(m_source.get());
    DSRecordMarks start;
    ClearRecordMarks(start);
    ASSERT_EQ(fresh.moveToRecord(start, nullptr, false, false, 0, true), Status::Ok);
    ASSERT_EQ(reusing.moveToRecord(start, nullptr, false, false, 0, true), Status::Ok);
    // A null record and one past the end both give NoIndex, as the comparison cares about which
    // record stands there and not about how its absence is shown.
    const auto indexOf = [](const DSContextRecord* record) {
        return record && !record->isPastEnd() ? record->getIndex() : DSContextRecord::NoIndex;
    };
    // Seven reads lead from record 0 past record 6, so the eighth turn is a spare and the loop
    // normally leaves at the break.
    for (uint32_t step = 0; step < 8; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // Must be noted before the read. Standing on record 3, the previous one is 2; after the
        // read the context stands on 4 and reads 5 into the object that held 2. At step 0 there is
        // no previous record, so nothing can be used again.
        const DSContextRecord* twoBack = reusing.getPrevious();
        ASSERT_EQ(fresh.readNextRecord(), Status::Ok);
        ASSERT_EQ(reusing.readNextRecordIntoPrevious(nullptr, false, 0), Status::Ok);
        ASSERT_EQ(reusing.isAtEnd(), fresh.isAtEnd());
        if (fresh.isAtEnd())
            break;
        if (twoBack && reusing.getNext()) {
            EXPECT_EQ(reusing.getNext(), twoBack) << "the record two back read again";
        }
        EXPECT_EQ(reusing.getRecordNumber(), fresh.getRecordNumber());
        EXPECT_DOUBLE_EQ(contextNumberIn(reusing.getCurrent()), contextNumberIn(fresh.getCurrent()));
        EXPECT_TRUE(reusing.getGroupMarks() == fresh.getGroupMarks());
        EXPECT_EQ(reusing.getGroupCounter(), fresh.getGroupCounter());
        EXPECT_EQ(reusing.isLastRecord(), fresh.isLastRecord());
        EXPECT_EQ(indexOf(reusing.getPrevious()), indexOf(fresh.getPrevious()));
        EXPECT_EQ(indexOf(reusing.getNext()), indexOf(fresh.getNext()));
        if (reusing.getNext() && !reusing.getNext()->isPastEnd()) {
            EXPECT_DOUBLE_EQ(contextNumberIn(reusing.getNext()), contextNumberIn(fresh.getNext()));
        }
        // The previous record's values are compared too, since a read into the wrong object would
        // overwrite a neighbour that is still in use.
        if (reusing.getPrevious()) {
            EXPECT_DOUBLE_EQ(contextNumberIn(reusing.getPrevious()), contextNumberIn(fresh.getPrevious()));
        }
    }
    EXPECT_TRUE(reusing.isAtEnd());
}

TEST_F(DataContextTest, LookAheadReadsTheEndOfAGroupWithinItsWindow)
{
    struct Case {
        uint32_t current;
        bool lookAhead;
        uint16_t level;
        uint32_t next;
        // The next record's group start: carried from the current one
        // after a skip, else its own.
        uint16_t nextStartLevel;
    };
    // In the first case the next record is 2 and record 1 is skipped. Record 2 starts no group
    // itself, so its start level 1 is carried from record 0. With look-ahead off the next record
    // is 1, with its own start at level 2.
    const Case cases[] = {
        { 0, true, 1, 2, 1 }, // an outer group from 0 to 2
        { 3, true, 1, 4, 1 }, // from 3 to 4
        { 0, true, 0, 1, 2 }, // a level outside the window
        { 0, false, 1, 1, 2 }, // look-ahead off
        { 1, true, 2, 2, 2 }, // an inner group from 1 to 2
        { 2, true, 1, 3, 1 }, // no group starts there
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.current << " level " << item.level);
        DSRecordMarks marks;
        ClearRecordMarks(marks);
        marks.current.index = item.current;
        // Whether a group starts at the current record decides if look-ahead skips, so the marks
        // must hold the group marks and not the index alone.
        marks.current.groups = DSDataContext(m_source.get()).deriveGroupMarks(item.current);
        marks.position = item.current;
        DSDataContext context(m_source.get());
        ASSERT_EQ(context.moveToRecord(marks, nullptr, false, item.lookAhead, item.level, true), Status::Ok);
        ASSERT_NE(context.getNext(), nullptr);
        EXPECT_EQ(context.getNext()->getIndex(), item.next);
        EXPECT_TRUE(context.getNext()->isReadAhead());
        EXPECT_TRUE(context.getNext()->getMarks().groupStart);
        EXPECT_EQ(context.getNext()->getMarks().groupStartLevel, item.nextStartLevel);
    }
}

TEST_F(DataContextTest, ReadingOnWithLookAheadSkipsToTheGroupsEnd)
{
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    // Look-ahead is asked for in the move already, because the move reads the next record along
    // with the current one.
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, true, 1, true), Status::Ok);
    ASSERT_EQ(context.getNext()->getIndex(), 2u);
    std::vector<uint32_t> visited { context.getRecordNumber() };
    while (!context.isAtEnd()) {
        // The arguments concern the record read ahead, not the one moved to. From 0 the context
        // steps to 2, which was read before; from 2 no group starts, so it goes on to 3.
        ASSERT_EQ(context.readNextRecord(nullptr, true, 1), Status::Ok);
        if (!context.isAtEnd())
            visited.push_back(context.getRecordNumber());
    }
    // Each outer group is seen at its first and its last record.
    EXPECT_EQ(visited, (std::vector<uint32_t> { 0, 2, 3, 4, 5, 6 }));
}

// A count of -1 means that the number of pages is not known, and the text then leaves the second
// part out.
TEST_F(DataContextTest, PageTextsWithAndWithoutTheCount)
{
    struct Case {
        int32_t count;
        uint32_t page;
        const char16_t* text;
    };
    for (const Case& item : { Case { 7, 3, u"Page 3 of 7" }, Case { -1, 3, u"Page 3" },
             Case { 12, 12, u"Page 12 of 12" }, Case { -1, 1, u"Page 1" } }) {
        EXPECT_EQ(DSDataContext::makePageText(item.count, item.page), CString(item.text));
    }
}

// A value that the report has no use for is no error: the setters answer Ok and make nothing. The
// missing print buffer shows that no space was taken for them.
TEST_F(DataContextTest, SpecialValuesTheReportDoesNotUseAreSkipped)
{
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    EXPECT_EQ(context.setPageValues(7, 3), Status::Ok);
    EXPECT_EQ(context.setPageValues(-1, 3), Status::Ok);
    EXPECT_EQ(context.setRecordNumberValue(1), Status::Ok);
    EXPECT_EQ(context.setGroupNumberValue(1), Status::Ok);
    EXPECT_EQ(context.getCurrent()->getPrintBuffer(), nullptr) << "no print-time value was made";
}

TEST_F(DataContextTest, ParameterFieldsAnswerTheirFirstValueOtherFieldsNothingBeforeTheCheck)
{
    RDPromptingVarFieldDefinition field(nullptr, CString(u"Rate"), 4, DSValueType::Number);
    // Lets the parameter hold two values, so the test can tell the single answer, the first, from
    // the list of both.
    field.setEnableMultipleValues(1);
    auto* parameters = new DSDataSourceParameters();
    auto* parameter = new DSPromptingVarValue(&field);
    RDPromptingVarFieldDefinition::Value first;
    first.isNull = false;
    first.number = 250; // hundredths, as parameters keep numbers
    RDPromptingVarFieldDefinition::Value second = first;
    second.number = 400;
    ASSERT_EQ(parameter->addValue(&first), Status::Ok);
    ASSERT_EQ(parameter->addValue(&second), Status::Ok);
    ASSERT_TRUE(parameters->addParameter(parameter));
    // The source is not processed, so no record is read here; a parameter's value does not depend
    // on one.
    std::unique_ptr<DSDataSource> source = makeSource(parameters);
    DSDataContext context(source.get());
    EXPECT_EQ(context.getParameterCount(), 1);

    // A parameter is the same for the whole report, so the previous and the current record give
    // the same answer.
    for (const int32_t which : { DSDataContext::PreviousRecord, DSDataContext::CurrentRecord }) {
        DSFieldDataValue* value = nullptr;
        bool owned = false;
        ASSERT_EQ(context.getFieldValue(&field, value, which, owned), Status::Ok);
        ASSERT_NE(value, nullptr);
        // Owned tells the asker to release the value when done with it; without that the value
        // would leak.
        EXPECT_TRUE(owned);
        const void* bytes = nullptr;
        ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
        double hundredths = 0;
        std::memcpy(&hundredths, bytes, 8);
        EXPECT_DOUBLE_EQ(hundredths, 250);
        EXPECT_EQ(value->getUseCount(), 1) << "one use, the asker's";
        value->release();
    }
    std::vector<DSCachedDataValue*> values;
    ASSERT_EQ(context.getFieldValues(&field, values, DSDataContext::CurrentRecord), Status::Ok);
    std::vector<double> numbers;
    for (DSCachedDataValue* value : values) {
        const void* bytes = nullptr;
        // Stands for a value that is missing or unreadable, so a failure shows up as -1 in the
        // list below and not as a crash.
        double hundredths = -1;
        if (value && value->getValuePointer(bytes) == Status::Ok && bytes)
            std::memcpy(&hundredths, bytes, 8);
        numbers.push_back(hundredths);
        if (value)
            value->release();
    }
    EXPECT_EQ(numbers, (std::vector<double> { 250, 400 })) << "every discrete value";

    // The database field has no report state that completed its check.
    RDPromptingVarFieldDefinition other(nullptr, CString(u"Other"), 5, DSValueType::Number);
    DSFieldDataValue* value = nullptr;
    // Starts as true so that the check proves the call cleared it. A caller going by a stale true
    // would release a null value.
    bool owned = true;
    ASSERT_EQ(context.getFieldValue(&other, value, DSDataContext::CurrentRecord, owned), Status::Ok);
    EXPECT_EQ(value, nullptr) << "a parameter without value set";
    EXPECT_FALSE(owned);
    // Without a data source the answer is Ok and null, not an error, so status alone does not say
    // that a value was found.
    DSDataContext unbound;
    ASSERT_EQ(unbound.getFieldValue(&field, value, DSDataContext::CurrentRecord, owned), Status::Ok);
    EXPECT_EQ(value, nullptr) << "no data source";
}

TEST_F(DataContextTest, AParameterWithoutValueAnswersItsFirstDefault)
{
    RDPromptingVarFieldDefinition given(nullptr, CString(u"Given"), 4, DSValueType::Number);
    RDPromptingVarFieldDefinition defaulted(nullptr, CString(u"Defaulted"), 5, DSValueType::Number);
    RDPromptingVarFieldDefinition bare(nullptr, CString(u"Bare"), 6, DSValueType::Number);
    RDPromptingVarFieldDefinition::Value value;
    value.isNull = false;
    // Both fields get two defaults, so the answer 700 shows that the first is taken and 250 that a
    // set value goes before them.
    for (RDPromptingVarFieldDefinition* field : { &given, &defaulted }) {
        value.number = 700;
        ASSERT_EQ(field->addDefaultValue(value, CString()), Status::Ok);
        value.number = 800;
        ASSERT_EQ(field->addDefaultValue(value, CString()), Status::Ok);
    }
    auto* parameters = new DSDataSourceParameters();
    auto* parameter = new DSPromptingVarValue(&given);
    value.number = 250;
    ASSERT_EQ(parameter->addValue(&value), Status::Ok);
    ASSERT_TRUE(parameters->addParameter(parameter));
    std::unique_ptr<DSDataSource> source = makeSource(parameters);
    DSDataContext context(source.get());

    struct Case {
        RDPromptingVarFieldDefinition* field;
        double hundredths; // -1: no value
    };
    // The order is the set value, then the first default, then nothing. The bare field has
    // neither, so its answer is null and the -1 stays.
    for (const Case& item : { Case { &given, 250 }, Case { &defaulted, 700 }, Case { &bare, -1 } }) {
        SCOPED_TRACE(item.field->getName().ToUtf8());
        DSFieldDataValue* answer = nullptr;
        bool owned = false;
        ASSERT_EQ(context.getFieldValue(item.field, answer, DSDataContext::CurrentRecord, owned), Status::Ok);
        double hundredths = -1;
        const void* bytes = nullptr;
        if (answer && answer->getValuePointer(bytes) == Status::Ok && bytes)
            std::memcpy(&hundredths, bytes, 8);
        EXPECT_DOUBLE_EQ(hundredths, item.hundredths);
        // Ownership goes with the value: a missing one must not be marked as owned, as the asker
        // releases whatever is.
        EXPECT_EQ(owned, answer != nullptr);
        if (owned) {
            EXPECT_EQ(answer->getUseCount(), 1) << "one use, the asker's";
            answer->release();
        }
    }
}

TEST_F(DataContextTest, FeedsItsRunningTotalsOnEachRecordAndHoldsThem)
{
    CountingRunningTotals totals;
    {
        DSDataContext context(m_source.get());
        context.setRunningTotaller(&totals);
        context.setRunningTotaller(&totals);
        EXPECT_EQ(totals.uses, 1) << "the same totals are held once";
        DSRecordMarks marks;
        ClearRecordMarks(marks);
        ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
        while (!context.isAtEnd())
            ASSERT_EQ(context.readNextRecord(), Status::Ok);
        // Feeding happens when reading on. Record 0, reached by the move, is not in the list, and
        // neither is the step past the end.
        EXPECT_EQ(totals.fedIndices, (std::vector<uint32_t> { 1, 2, 3, 4, 5, 6 }));
        CountingRunningTotals other;
        // A change of totals gives up the hold on the old ones and takes one on the new ones.
        context.setRunningTotaller(&other);
        EXPECT_EQ(totals.uses, 0);
        EXPECT_EQ(other.uses, 1);
        // The other totals are declared after the context and so are destroyed before it. The
        // context has to let go of them here, or its end would release through a dangling pointer.
        context.setRunningTotaller(nullptr);
        EXPECT_EQ(other.uses, 0);
        // Held again at the end of the block, so that the last check sees the release made by the
        // context's destructor.
        context.setRunningTotaller(&totals);
    }
    EXPECT_EQ(totals.uses, 0) << "a context lets go of its totals when it goes";
}

TEST_F(DataContextTest, ARunningTotalsValueIsTheAskersAndGoesWithItsOneRelease)
{
    auto* state = new DSReportState(nullptr);
    // The running total is read under a report state marked as up to date; the parameter tests get
    // their answers without setting one.
    state->setUpToDate(true);
    m_source->setReportState(state);
    RDRunningTotalFieldDefinition balance;
    // Declared before the context, which lets go of its totals when it is destroyed.
    HandingRunningTotals totals;
    DSDataContext context(m_source.get());
    context.setRunningTotaller(&totals);

    struct Case {
        int32_t which;
        bool answered;
    };
    const Case cases[] = {
        { DSDataContext::PreviousRecord, true },
        { DSDataContext::CurrentRecord, true },
        { DSDataContext::NextRecord, false },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.which);
        DSFieldDataValue* value = nullptr;
        // Starts as the opposite of what is expected, so the call has to write it in either case.
        bool owned = !item.answered;
        ASSERT_EQ(context.getFieldValue(&balance, value, item.which, owned), Status::Ok);
        EXPECT_EQ(value != nullptr, item.answered);
        EXPECT_EQ(owned, item.answered);
        if (!value)
            continue;
        EXPECT_EQ(value->getUseCount(), 1) << "one use, the asker's";
        EXPECT_EQ(totals.alive, 1);
        value->release();
        EXPECT_EQ(totals.alive, 0) << "the asker's release ends it";
    }
    // False stands for the previous record and true for the current one. Two entries for three
    // requests show that the next record is refused without asking the totals.
    EXPECT_EQ(totals.askedForCurrent, (std::vector<bool> { false, true }));

    std::vector<DSCachedDataValue*> values;
    ASSERT_EQ(context.getFieldValues(&balance, values, DSDataContext::CurrentRecord), Status::Ok);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(totals.alive, 1) << "the value made for the asker, not a copy of it";
    for (DSCachedDataValue* value : values)
        value->release();
    EXPECT_EQ(totals.alive, 0);

    bool same = false;
    // The comparison asks for two values on its own account, and nobody else can release them. The
    // result is not checked here, just that both are gone.
    ASSERT_EQ(context.isSameAsPrevious(&balance, same), Status::Ok);
    EXPECT_EQ(totals.alive, 0) << "both values compared are let go of";
}

TEST_F(DataContextTest, CannotMoveWithoutSourceOrOnceItsSourceHalted)
{
    DSDataContext unbound;
    EXPECT_TRUE(unbound.cannotMove());
    DSDataContext context(m_source.get());
    EXPECT_FALSE(context.cannotMove());
    m_source->setHaltRequested(true);
    EXPECT_TRUE(context.cannotMove());
    // The halt is taken back first, so the refusal below is due to the cancelling alone.
    m_source->setHaltRequested(false);
    m_source->setCancelled(true, false);
    EXPECT_TRUE(context.cannotMove());
}

TEST_F(DataContextTest, ContextsLetGoOfTheirRecordsBeforeTheSavedRecordsGo)
{
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    // One step on from record 0 gives the context a previous record as well, so the checks below
    // cover all three places.
    ASSERT_EQ(context.readNextRecord(), Status::Ok);
    ASSERT_NE(context.getCurrent(), nullptr);
    // The records hold buffers lent by the saved records, so contexts must drop them before those
    // go. This reaches the source's own context as well as the one made here.
    m_source->invalidate(true);
    EXPECT_EQ(context.getPrevious(), nullptr);
    EXPECT_EQ(context.getCurrent(), nullptr);
    EXPECT_EQ(context.getNext(), nullptr);
    EXPECT_EQ(m_source->getDataContext().getCurrent(), nullptr);
    // Read again, the records are there to stand on.
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    ASSERT_NE(context.getCurrent(), nullptr);
    EXPECT_FALSE(context.getCurrent()->isPastEnd());
    EXPECT_DOUBLE_EQ(contextNumberIn(context.getCurrent()), 10);
}

TEST_F(DataContextTest, AContextOutlivingItsDataSourceIsUnbound)
{
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    // The context is a local object and outlives the source here. The source has to unbind it on
    // going, or the context would keep a dangling pointer.
    m_source.reset();
    EXPECT_EQ(context.getDataSource(), nullptr);
    EXPECT_EQ(context.getCurrent(), nullptr);
    EXPECT_TRUE(context.cannotMove());
}

TEST_F(DataContextTest, CountedContextsGoWithTheirLastReference)
{
    struct Watched : DSDataContext {
        // The flag lives outside the object, since it is read after the object has deleted itself.
        explicit Watched(bool& gone)
            : m_gone(gone)
        {
        }
        ~Watched() override { m_gone = true; }
        bool& m_gone;
    };
    bool gone = false;
    auto* context = new Watched(gone);
    // The count starts at 0, so the creator has to add its own reference. The last release deletes
    // the object, which must therefore be made with new and not be deleted by hand.
    context->addReference();
    context->addReference();
    EXPECT_EQ(context->getReferenceCount(), 2u);
    context->releaseReference();
    EXPECT_FALSE(gone);
    context->releaseReference();
    EXPECT_TRUE(gone);
}

// Serif is added three times and kept once. Its TrueType entry wins over the raster one before it
// and the device one after it, so neither the first nor the last decides.
TEST(DataContextFontListTest, KeepsOneItemAFaceByTypeRank)
{
    RDFontEnumeration list(false);
    list.addFont(CString(u"Serif"), 0, ANSI_CHARSET, RDFontEnumeration::RasterType);
    list.addFont(CString(u"Serif"), 2, ANSI_CHARSET, RDFontEnumeration::TrueTypeType);
    list.addFont(CString(u"Serif"), 3, ANSI_CHARSET, RDFontEnumeration::DeviceType);
    // Dropped for its character set although its type ranks highest, which leaves Serif and Mono
    // as the two faces counted.
    list.addFont(CString(u"Mac Only"), 0, RDFontEnumeration::MacCharacterSet, RDFontEnumeration::TrueTypeType);
    list.addFont(CString(u"Mono"), FIXED_PITCH, ANSI_CHARSET, RDFontEnumeration::DeviceType);
    list.finish();
    ASSERT_EQ(list.getCount(), 2);
    const RDFontEnumeration::Item* serif = list.find(CString(u"Serif"));
    ASSERT_NE(serif, nullptr);
    EXPECT_EQ(serif->fontType, RDFontEnumeration::TrueTypeType) << "TrueType outranks the others";
    // The pitch comes from the winning entry: 2 as given with the TrueType font, not the 0 or 3 of
    // the others.
    EXPECT_EQ(serif->pitchAndFamily, 2);
    EXPECT_EQ(serif->kind, RDFontEnumeration::ItemKind);
    EXPECT_EQ(list.find(CString(u"Mac Only")), nullptr);

    // A list made with true keeps just the faces of fixed pitch, so Serif with pitch 2 falls out
    // even as TrueType.
    RDFontEnumeration fixed(true);
    fixed.addFont(CString(u"Serif"), 2, ANSI_CHARSET, RDFontEnumeration::TrueTypeType);
    fixed.addFont(CString(u"Mono"), FIXED_PITCH, ANSI_CHARSET, RDFontEnumeration::TrueTypeType);
    fixed.finish();
    ASSERT_EQ(fixed.getCount(), 1);
    EXPECT_NE(fixed.find(CString(u"Mono")), nullptr);
}

// Runs against the fonts of the machine, so it checks rules and not names or numbers. The context
// has no data source, which the font list does not need.
TEST(DataContextFontListTest, TheInstalledFontsOnceEachAndBuiltOnce)
{
    TestModule module;
    DSDataContext context;
    RDFontEnumeration* list = context.getFontList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(context.getFontList(), list) << "built on first use only";
    ASSERT_GT(list->getCount(), 0) << "the machine has fonts";
    std::set<CString> names;
    for (int32_t i = 0; i < list->getCount(); ++i) {
        const RDFontEnumeration::Item& item = list->getItem(i);
        // The insertion fails for a name already in the set, which shows up a face listed twice.
        EXPECT_TRUE(names.insert(item.faceName).second) << item.faceName.ToUtf8();
        // Addresses are compared, so the search must return the list's own item and not a copy.
        EXPECT_EQ(list->find(item.faceName), &item);
    }
}

} // namespace
