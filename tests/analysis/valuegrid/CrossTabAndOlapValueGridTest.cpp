/*
 * Checks the two value grids that plot from another grid of the report, a cross-tab or an OLAP
 * grid. The fixture builds source objects registered with its report; a value grid is then set up
 * on one, or written to an archive and loaded into a fresh definition. Loading a record yields
 * just the source's number, and resolveReferences afterwards looks that number up in the report,
 * so a test that needs the pointer must resolve first. The legacy form differs, as its load
 * already finds the object. A source that cannot be found is no error status but a message in the
 * headless sink, which the fixture empties around each test.
 */
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "platform/user/MessageBox.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <gtest/gtest.h>

namespace {

using crosstabtest::CrossTabReport;

// An OLAP grid as far as the value grid sees one: a grid object of the
// OLAP kind, listed by its report.
class OlapGridStandIn : public RDGridObject {
public:
    explicit OlapGridStandIn(RDSection* section) : RDGridObject(section) {}
    ~OlapGridStandIn() override
    {
        // Both calls belong in this destructor's body: the object is still an OlapGridStandIn
        // here, so isOlapGridObject answers true to whoever asks while being told. Once the base
        // destructor runs, a virtual call would reach RDGridObject's own answer.
        notifyDependents(2, nullptr);
        leaveReportList();
    }
    bool isOlapGridObject() const override { return true; }
};

// Owns the OLAP grids of a test, while the cross-tabs are held by the base fixture's `made`. Tests
// destroy a cross-tab by dropping it from `made`, which is how they make a source disappear under
// a value grid.
class AnalysisGridSources : public CrossTabReport {
public:
    void SetUp() override
    {
        CrossTabReport::SetUp();
        // The sink outlives a single test, so messages left by earlier code would otherwise be
        // counted by warningCount.
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        GetHeadlessMessageSink().clear();
        // Each grid takes itself off the report's list as it is destroyed, so this has to come
        // before the base fixture tears down.
        olapGrids.clear();
        CrossTabReport::TearDown();
    }
    // A cross-tab of `rows` row and `columns` column groupings summing the
    // amount and counting the quantity.
    RDCrossTabObject* crossTab(int32_t rows, int32_t columns)
    {
        RDCrossTabObject* object = make();
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        // Two fields are on offer for each axis, so `rows` and `columns` must lie between 0 and 2;
        // a larger count would read past the end of these arrays.
        RDFieldDefinition* rowFields[] = {country, region};
        for (int32_t i = 0; i < rows; ++i)
            EXPECT_EQ(definition.addRowGrouping(rowFields[i]), Status::Ok);
        RDFieldDefinition* columnFields[] = {orderDate, quantity};
        for (int32_t i = 0; i < columns; ++i)
            EXPECT_EQ(definition.addColumnGrouping(columnFields[i]), Status::Ok);
        // The order matters to the callers: summary 0 is the amount and summary 1 the quantity,
        // which makes 2 the first index past the end.
        EXPECT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        EXPECT_EQ(definition.addSummary(quantity, 6, nullptr, 0, 0, 0), Status::Ok);
        EXPECT_TRUE(object->registerWithReport(report.definition, false));
        return object;
    }
    // The returned pointer is borrowed from olapGrids. It stays valid when more grids are added,
    // because the vector moves its unique_ptrs and not the grids, and ends with TearDown.
    OlapGridStandIn* olapGrid()
    {
        olapGrids.push_back(std::make_unique<OlapGridStandIn>(section));
        EXPECT_TRUE(olapGrids.back()->registerWithReport(report.definition, false));
        return olapGrids.back().get();
    }
    // A failing writer is reported through its status, so a writer must return the first nonzero
    // status it meets instead of carrying on.
    reporttest::Bytes write(const std::function<uint32_t(CSRecordArchive&)>& writer)
    {
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, writer);
    }
    // The definition read back from its records, followed by a sentinel.
    std::unique_ptr<RDAnalysisObjectDefinition> roundTrip(RDAnalysisObjectDefinition& stored)
    {
        // The sentinel goes directly behind the definition's records. Reading it back afterwards
        // shows that loadRecord consumed exactly what store wrote; one field too many or too few
        // would put the reader elsewhere.
        const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
            const uint32_t status = stored.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        // Built without a report, so whatever the definition later finds in the report cannot come
        // from its constructor; the reader is the one given the report. References are left
        // unresolved for the caller, who can look at the state before and after.
        auto read = std::make_unique<RDAnalysisObjectDefinition>(nullptr);
        auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
        EXPECT_EQ(read->loadRecord(*archive), Status::Ok);
        reporttest::expectSentinel(*archive);
        return read;
    }
    static size_t warningCount() { return GetHeadlessMessageSink().shown().size(); }

    std::vector<std::unique_ptr<OlapGridStandIn>> olapGrids;
};

// One row of the layout table: `stored` and `subdivide` go to the constructor, `rows` and
// `columns` size the cross-tab, and `effective` is what getLayout must answer.
struct LayoutCase {
    uint32_t stored;
    int32_t rows;
    int32_t columns;
    uint16_t subdivide;
    uint32_t effective;
};

TEST_F(AnalysisGridSources, TheCrossTabLayoutFollowsItsRowsAndColumns)
{
    // An axis without groupings cannot be plotted, so the layout falls back to the other: stored 2
    // gives 0 with rows alone and 1 with columns alone. Subdividing turns 0 into 2 and 1 into 3
    // for one row and one column grouping, but with two row groupings 0 and 1 stay as stored.
    // Stored 3 holds without subdividing when both axes have groupings, and becomes 1 when neither
    // has.
    const LayoutCase cases[] = {
        {0, 1, 1, 1, 2}, // one row grouping subdivided: rows then columns
        {0, 0, 1, 0, 1}, // no rows: the columns
        {0, 2, 1, 1, 0},
        {0, 1, 0, 1, 0}, // no columns: the rows stay
        {1, 1, 0, 0, 0}, // no columns: the rows
        {1, 1, 1, 1, 3},
        {1, 2, 2, 1, 1},
        {2, 1, 0, 0, 0},
        {2, 0, 1, 0, 1},
        {3, 0, 0, 0, 1},
        {3, 2, 1, 0, 3},
    };
    for (const LayoutCase& c : cases) {
        RDCrossTabObject* object = crossTab(c.rows, c.columns);
        RDCrossTabValueGridDefinition grid(report.definition, object, 0, c.stored, c.subdivide);
        EXPECT_EQ(grid.getLayout(), c.effective)
            << "stored " << c.stored << ", " << c.rows << " rows, " << c.columns << " columns";
    }
    // With no cross-tab there are no groupings to count, so the stored layout comes back
    // unchanged; attached to a cross-tab without groupings the same 3 would give 1.
    RDCrossTabValueGridDefinition detached(report.definition);
    detached.setLayout(3);
    EXPECT_EQ(detached.getLayout(), 3u);
}

TEST_F(AnalysisGridSources, ASummaryIndexPastTheCrossTabsSummariesLeavesTheGridIncomplete)
{
    RDCrossTabObject* object = crossTab(1, 1);
    RDCrossTabValueGridDefinition second(report.definition, object, 1, 0, 0);
    EXPECT_EQ(second.getSummaryField(), object->getDefinition()->getSummaryField(1));
    EXPECT_TRUE(second.isComplete());
    // The cross-tab has summaries 0 and 1. Index 2 is accepted by the constructor and shows up
    // only as a null summary field and an incomplete grid, so callers have to ask isComplete.
    RDCrossTabValueGridDefinition past(report.definition, object, 2, 0, 0);
    EXPECT_EQ(past.getSummaryField(), nullptr);
    EXPECT_FALSE(past.isComplete());
}

TEST_F(AnalysisGridSources, ACrossTabGridFindsItsCrossTabAgainByItsNumber)
{
    crossTab(1, 1);
    // Placed between two other cross-tabs, so that a lookup taking simply the first or the last
    // one would not pass.
    RDCrossTabObject* plotted = crossTab(2, 1);
    crossTab(1, 2);
    RDAnalysisObjectDefinition stored(report.definition);
    stored.setValueGridDefinition(new RDCrossTabValueGridDefinition(report.definition, plotted, 1, 1, 1));

    std::unique_ptr<RDAnalysisObjectDefinition> read = roundTrip(stored);
    auto* loaded = dynamic_cast<RDCrossTabValueGridDefinition*>(read->getValueGridDefinition());
    ASSERT_NE(loaded, nullptr);
    // Straight after loading, the grid knows its cross-tab by number alone; the pointer and the
    // summary field depend on the resolve below.
    EXPECT_EQ(loaded->getGridObject(), nullptr);
    EXPECT_EQ(loaded->getGridIndex(), plotted->getGridNumber8());
    ASSERT_EQ(read->resolveReferences(), Status::Ok);
    EXPECT_EQ(loaded->getGridObject(), plotted);
    EXPECT_EQ(loaded->getSummaryField(), plotted->getDefinition()->getSummaryField(1));
    EXPECT_EQ(loaded->getStoredLayout(), 1u);
    EXPECT_EQ(loaded->getSubdivide(), 1);
    EXPECT_EQ(warningCount(), 0u);
}

TEST_F(AnalysisGridSources, ACrossTabGridWhoseCrossTabIsGoneStaysDetachedAndWarns)
{
    RDCrossTabObject* kept = crossTab(1, 1);
    RDCrossTabObject* plotted = crossTab(1, 1);
    // If both had the same number, the remaining cross-tab would be taken for the plotted one and
    // the test would prove nothing.
    ASSERT_NE(kept->getGridNumber8(), plotted->getGridNumber8());
    RDAnalysisObjectDefinition stored(report.definition);
    stored.setValueGridDefinition(new RDCrossTabValueGridDefinition(report.definition, plotted, 0, 0, 0));
    // Written while the plotted cross-tab still exists, so the record carries its number and the
    // flag that there is an object.
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return stored.store(archive); });
    // The plotted cross-tab goes; the other one stays, under its own number.
    made.pop_back();
    ASSERT_EQ(report.definition->getCrossTabObjectCount(), 1);
    RDAnalysisObjectDefinition read(nullptr);
    auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    ASSERT_EQ(read.loadRecord(*archive), Status::Ok);
    auto* loaded = dynamic_cast<RDCrossTabValueGridDefinition*>(read.getValueGridDefinition());
    ASSERT_NE(loaded, nullptr);
    // The lookup fails and the status is still Ok. The loss is visible in the cleared
    // hasGridObject and in the single warning.
    ASSERT_EQ(read.resolveReferences(), Status::Ok);
    EXPECT_EQ(loaded->getGridObject(), nullptr);
    EXPECT_EQ(loaded->hasGridObject(), 0);
    EXPECT_EQ(loaded->getSummaryField(), nullptr);
    EXPECT_EQ(warningCount(), 1u);
}

TEST_F(AnalysisGridSources, AGridWithoutItsObjectFlagStaysDetachedWhateverItsNumber)
{
    RDCrossTabObject* present = crossTab(1, 1);
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        // In these chains the first nonzero status sticks and skips the remaining writes, so the
        // returned status is that of the first failure. The empty record with EndTag closes the
        // definition and has to be there for the load.
        uint32_t status = archive.beginRecord(RDCrossTabValueGridDefinition::RecordTag, 0x700, 4);
        status = status ? status : archive.writeByte(present->getGridNumber8());
        // This is the object flag. At 0 the number before it is ignored, although it names a
        // cross-tab that exists, and no warning is due since nothing was lost.
        status = status ? status : archive.writePackedWord(0);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeShort(0);
        status = status ? status : archive.writeShort(0);
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(RDCrossTabValueGridDefinition::EndTag, 0x700, 4);
        return status ? status : archive.endRecord();
    });
    RDCrossTabValueGridDefinition read(report.definition);
    auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    // The value grid's loadRecord expects the header to be consumed already and takes the record's
    // length from it, unlike the analysis object's loadRecord, which gets the archive alone.
    ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
    ASSERT_EQ(read.loadRecord(*archive, length), Status::Ok);
    ASSERT_EQ(read.resolveReferences(), Status::Ok);
    EXPECT_EQ(read.getGridObject(), nullptr);
    EXPECT_EQ(warningCount(), 0u);
}

TEST_F(AnalysisGridSources, TheCrossTabGridLetsGoOfACrossTabThatGoes)
{
    RDCrossTabObject* object = crossTab(1, 1);
    RDCrossTabValueGridDefinition grid(report.definition, object, 0, 0, 1);
    // The grid outlives its cross-tab here and must drop its pointer when told. Its layout then
    // returns to the stored 0; with the 1 by 1 cross-tab and subdividing on, it was 2.
    made.clear();
    EXPECT_EQ(grid.getGridObject(), nullptr);
    EXPECT_EQ(grid.getSummaryField(), nullptr);
    EXPECT_EQ(grid.getLayout(), 0u);
}

TEST_F(AnalysisGridSources, TheLegacyCrossTabFormFindsItsCrossTab)
{
    RDCrossTabObject* object = crossTab(1, 1);
    RDCrossTabValueGridDefinition stored(report.definition, object, 1, 3, 1);
    stored.setLevel(2);
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return stored.storeLegacy(archive); });
    RDCrossTabValueGridDefinition read(report.definition);
    // No resolveReferences follows: the legacy load finds the cross-tab itself, so the reading
    // definition needs its report from the constructor.
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.loadLegacy(archive); }), Status::Ok);
    EXPECT_EQ(read.getLevel(), 2);
    EXPECT_EQ(read.getGridObject(), object);
    EXPECT_EQ(read.getSummaryIndex(), 1);
    EXPECT_EQ(read.getStoredLayout(), 3u);
    EXPECT_EQ(read.getSubdivide(), 1);
}

// ---- the OLAP kind ----

RDOlapGridQualifyDimCondition* conditionOf(const CString& member, uint32_t value)
{
    auto* condition = new RDOlapGridQualifyDimCondition;
    // The member flags get just the low 15 bits of `value`, the selection below gets all of it.
    // For 40000 that is 40000 - 32768 = 7232 in the flags and 40000 in the selection; values up to
    // 32767 are the same in both.
    EXPECT_TRUE(condition->setMemberName(member, value & 0x7FFF));
    condition->setParameterName(member);
    // The selection is the same for every condition, Time with the one member 1997, whatever
    // `member` says. A condition on Bikes therefore still holds 1997 in its selection.
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(u"Time");
    EXPECT_TRUE(selection->getMembers().setItem(0, u"1997", value));
    // The condition takes over the reference the selection was created with, so it is not released
    // here.
    condition->adoptSelection(selection);
    return condition;
}

TEST_F(AnalysisGridSources, TheOlapGridKeepsItsStateThroughTheRecords)
{
    OlapGridStandIn* grid = olapGrid();
    RDAnalysisObjectDefinition stored(report.definition);
    auto* olap = new RDOlapValueGridDefinition(report.definition);
    stored.setValueGridDefinition(olap);
    olap->setGridObject(grid);
    olap->setLayout(2);
    olap->setOption(7);
    olap->setSecondDimension(1);
    olap->setKeepQuery(1);
    olap->setChartOffEntireGrid(1);
    olap->setDimensionLevels({3, 1});
    olap->setDimensionNames({u"Geography", u"Product"});
    // 40000 lies above 32767 on purpose: it tells apart the 15-bit member flags and the full
    // selection value after the round trip, which the second condition's 2 could not.
    ASSERT_TRUE(olap->addCondition(conditionOf(u"1997", 40000), u"Year 1997"));
    ASSERT_TRUE(olap->addCondition(conditionOf(u"Q1", 2), u"First quarter"));

    std::unique_ptr<RDAnalysisObjectDefinition> read = roundTrip(stored);
    auto* loaded = dynamic_cast<RDOlapValueGridDefinition*>(read->getValueGridDefinition());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getStoredLayout(), 2u);
    EXPECT_EQ(loaded->getOption(), 7u);
    EXPECT_EQ(loaded->getSecondDimension(), 1);
    EXPECT_EQ(loaded->getKeepQuery(), 1);
    EXPECT_EQ(loaded->getChartOffEntireGrid(), 1);
    EXPECT_EQ(loaded->getDimensionLevels(), (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(loaded->getDimensionNamesList(), (std::vector<CString>{u"Geography", u"Product"}));
    EXPECT_EQ(loaded->getConditionTexts(), (std::vector<CString>{u"Year 1997", u"First quarter"}));
    ASSERT_EQ(loaded->getConditions().getSize(), 2);
    const RDOlapGridQualifyDimCondition* first = loaded->getConditions().condition(0);
    EXPECT_EQ(first->getMemberName(), CString(u"1997"));
    EXPECT_EQ(first->getMemberFlags(), 40000u & 0x7FFF);
    ASSERT_NE(first->getSelection(), nullptr);
    EXPECT_EQ(first->getSelection()->getMembers().getItem(0)->value, 40000u);
    // A count of 1 means the loaded condition is the sole holder; a higher one would be a
    // reference left over from loading.
    EXPECT_EQ(first->getSelection()->getReferenceCount(), 1u);

    ASSERT_EQ(read->resolveReferences(), Status::Ok);
    EXPECT_EQ(loaded->getGridObject(), grid);
    // Asking also resets: the first call reports the change left by loading and resolving, the
    // second finds none.
    EXPECT_TRUE(loaded->testAndClearChanged());
    EXPECT_FALSE(loaded->testAndClearChanged());
}

TEST_F(AnalysisGridSources, AnOlapRecordWithoutTheOptionalTailTakesTheDefaults)
{
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(RDOlapValueGridDefinition::RecordTag, 0x700, 4);
        // Number 4 with the object flag at 1 in the next field: the grid claims an object that
        // this report does not have.
        status = status ? status : archive.writeByte(4);
        status = status ? status : archive.writePackedWord(1);
        status = status ? status : archive.writePackedWord(0);
        status = status ? status : archive.writeShort(0);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(RDOlapValueGridDefinition::EndTag, 0x700, 4);
        return status ? status : archive.endRecord();
    });
    RDOlapValueGridDefinition read(report.definition);
    // Values other than the defaults are set first, so the checks below show that loading a short
    // record resets these members and does not merely leave them as constructed.
    read.setKeepQuery(1);
    read.setChartOffEntireGrid(1);
    read.setDimensionNames({u"Stale", u"Stale"});
    auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
    ASSERT_EQ(read.loadRecord(*archive, length), Status::Ok);
    EXPECT_EQ(read.getDimensionNamesList(), (std::vector<CString>{CString(), CString()}));
    EXPECT_EQ(read.getDimensionLevels(), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(read.getKeepQuery(), 0);
    EXPECT_EQ(read.getChartOffEntireGrid(), 0);
    EXPECT_EQ(read.hasGridObject(), 1);
    // The report has no OLAP grid of number 4: no data, and a warning.
    ASSERT_EQ(read.resolveReferences(), Status::Ok);
    EXPECT_EQ(read.getGridObject(), nullptr);
    EXPECT_EQ(warningCount(), 1u);
}

TEST_F(AnalysisGridSources, AnOlapRecordWrittenBeforeTheEntireGridFlagReadsItOff)
{
    // The whole tail as files wrote it before the flag was kept: it ends with keepQuery.
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(RDOlapValueGridDefinition::RecordTag, 0x700, 4);
        status = status ? status : archive.writeByte(0);
        status = status ? status : archive.writePackedWord(1);
        status = status ? status : archive.writePackedWord(0);
        status = status ? status : archive.writeShort(0);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeShort(0);
        status = status ? status : archive.writeWord(0);
        // The count of the dimension names that follow; it has to agree with the number of strings
        // written.
        status = status ? status : archive.writeWord(2);
        status = status ? status : archive.writeString(u"Geography");
        status = status ? status : archive.writeString(u"Time");
        // keepQuery, the last field of this form. It is 1 so that reading it can be told from
        // falling back to the default 0.
        status = status ? status : archive.writeShort(1);
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(RDOlapValueGridDefinition::EndTag, 0x700, 4);
        return status ? status : archive.endRecord();
    });
    RDOlapValueGridDefinition read(report.definition);
    // Switched on beforehand, as the load has to turn it off when the record ends before the flag.
    read.setChartOffEntireGrid(1);
    auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
    ASSERT_EQ(read.loadRecord(*archive, length), Status::Ok);
    EXPECT_EQ(read.getKeepQuery(), 1);
    EXPECT_EQ(read.getChartOffEntireGrid(), 0);
    EXPECT_EQ(read.getDimensionNamesList(), (std::vector<CString>{u"Geography", u"Time"}));
}

TEST_F(AnalysisGridSources, TheLegacyOlapFormKeepsConditionsAndDimensions)
{
    OlapGridStandIn* grid = olapGrid();
    RDOlapValueGridDefinition stored(report.definition);
    stored.setGridObject(grid);
    stored.setLayout(1);
    stored.setSecondDimension(1);
    stored.setDimensionLevels({2, 2});
    stored.setDimensionNames({u"Geography", u"Time"});
    ASSERT_TRUE(stored.addCondition(conditionOf(u"Bikes", 12), u"Bikes"));
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return stored.storeLegacy(archive); });
    RDOlapValueGridDefinition read(report.definition);
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.loadLegacy(archive); }), Status::Ok);
    // The grid is already found at this point, without a resolve, as in the legacy cross-tab form.
    EXPECT_EQ(read.getGridObject(), grid);
    EXPECT_EQ(read.getStoredLayout(), 1u);
    EXPECT_EQ(read.getSecondDimension(), 1);
    EXPECT_EQ(read.getDimensionNamesList(), (std::vector<CString>{u"Geography", u"Time"}));
    EXPECT_EQ(read.getDimensionLevels(), (std::vector<uint32_t>{2, 2}));
    ASSERT_EQ(read.getConditions().getSize(), 1);
    EXPECT_EQ(read.getConditions().condition(0)->getMemberName(), CString(u"Bikes"));
    EXPECT_EQ(read.getConditions().condition(0)->getSelection()->getMembers().getItem(0)->name, CString(u"1997"));
    EXPECT_EQ(read.getConditionTexts(), (std::vector<CString>{u"Bikes"}));
}


TEST_F(AnalysisGridSources, EmptyDimensionNamesLeaveTheCallersTextsAlone)
{
    RDOlapValueGridDefinition grid(report.definition);
    // Only the first name is given. getDimensionNames writes a caller's text just where it has a
    // name, so `second` keeps what it held.
    grid.setDimensionNames({u"Geography"});
    CString first = u"was";
    CString second = u"kept";
    grid.getDimensionNames(first, second);
    EXPECT_EQ(first, CString(u"Geography"));
    EXPECT_EQ(second, CString(u"kept"));
    // The count follows the second-dimension switch and not the names: it goes from 1 to 2 while
    // there is still a single name.
    EXPECT_EQ(grid.getDimensionCount(), 1);
    grid.setSecondDimension(1);
    EXPECT_EQ(grid.getDimensionCount(), 2);
    EXPECT_FALSE(grid.hasSingleSeries());
}

TEST_F(AnalysisGridSources, ACrossTabGridIsOneSeriesUnlessItSubdividesTwoGroupings)
{
    RDCrossTabObject* object = crossTab(1, 1);
    RDCrossTabValueGridDefinition plain(report.definition, object, 0, 0, 0);
    EXPECT_TRUE(plain.hasSingleSeries());
    RDCrossTabValueGridDefinition subdivided(report.definition, object, 0, 0, 1);
    EXPECT_FALSE(subdivided.hasSingleSeries());
    EXPECT_EQ(subdivided.getDimensionCount(), 2);
    // Subdividing needs a grouping on both axes to make several series. With one row grouping and
    // no columns the switch is on but the grid remains a single series.
    RDCrossTabValueGridDefinition oneGrouping(report.definition, crossTab(1, 0), 0, 0, 1);
    EXPECT_TRUE(oneGrouping.hasSingleSeries());
}

} // namespace
