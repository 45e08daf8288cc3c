// The data-source manager as the grouping analysis's manager: the ranges
// its data sets read for the report's groups and options, the formulas it
// compiles first, the print date it fixes, whether its server can group,
// and the one data set that takes a new range.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/source/DSDataSource.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/formulas/SQLExpressionDatabase.h"
#include "fields/manager/RDFieldDatabase.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "tests/data/state/ReportStateTestSupport.h"
#include "tests/report/FormulaServicesDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using LevelPairs = std::vector<std::pair<uint16_t, uint16_t>>;

// Copies the ranges into plain pairs, so that a test can compare first level, last level and order
// with one EXPECT_EQ. An empty set of ranges gives an empty vector.
LevelPairs levelPairsOf(const DSGroupLevelRanges& ranges)
{
    LevelPairs pairs;
    for (int32_t i = 0; i < ranges.getSize(); ++i)
        pairs.emplace_back(ranges.getFirstLevel(i), ranges.getLastLevel(i));
    return pairs;
}

class DataSourceManagerGroupingTest : public statetest::ReportStateTest {
protected:
    // Builds a report with two groups, so its levels run from 0 for the whole report through 1 and
    // 2 for the groups to 3 for the details. The expected ranges in these tests count on that.
    void SetUp() override
    {
        ReportStateTest::SetUp();
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        // The makers of the database layer, put back when the test ends.
        m_interfaceMaker = RDDataInterfaceBase::setMaker(nullptr);
        // setMaker hands back the maker it replaces, so each old maker is taken here, before
        // installMaker runs. Taken afterwards, the saved value could be the one this fixture
        // installed, and TearDown would put back the wrong one.
        m_fieldMaker = RDFieldDatabase::setMaker(nullptr);
        m_expressionMaker = SQLExpressionDatabase::setMaker(nullptr);
        DBDataInterface::installMaker();
        // From here on the text "1 +" fails to compile with BrokenFormula, whichever formula
        // carries it. The formula check cases use it as their broken text.
        m_services.failsToCompile(u"1 +", BrokenFormula);
        m_amount->addUse();
        m_region->addUse();
        m_report.definition->setPerformGroupingOnServer(true, false);
        RDGroupAreaPair* outer = addGroup();
        RDGroupAreaPair* inner = addGroup();
        // The inner group gets a field of its own, m_region; the outer one keeps what addGroup
        // gave it.
        RDGroupOptions second(m_region, 0, RDGroupOptions::Ascending);
        inner->setGroupOptions(second);
        // Only the innermost levels are shown at first.
        for (RDGroupAreaPair* group : {outer, inner})
            for (bool header : {true, false})
                group->getArea(header)->getAreaOptions().setVisible(0);
        // The manager is made last, on the finished report. It belongs to the test and is not the
        // one the document itself would hand out.
        m_manager = std::make_unique<DSEngineDataSourceManager>(m_report.document);
    }
    void TearDown() override
    {
        // The manager was built on the report's document, so it goes before the base class takes
        // the report down.
        m_manager.reset();
        // The print date test fixes the clock for the whole process. Without this line later tests
        // would still see that moment.
        EngineClock::useSystemTime();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ReportStateTest::TearDown();
        RDDataInterfaceBase::setMaker(m_interfaceMaker);
        RDFieldDatabase::setMaker(m_fieldMaker);
        SQLExpressionDatabase::setMaker(m_expressionMaker);
    }
    // Gives the report a record selection formula. ASSERT_EQ needs a function returning void and
    // leaves only this helper, so a caller runs on after a failure here.
    void select(const char16_t* text)
    {
        RDFormulaFieldDefinition* selection = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(u"selection", selection, RDFieldDefinition::RecordSelection),
            0u);
        selection->setFormulaText(text, 0);
        selection->addUse();
        m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, selection);
    }

    // The error the double reports for broken text. The analysis does not pass it on: it answers
    // with 29706 instead.
    static constexpr uint32_t BrokenFormula = 31503;
    reporttest::FormulaServicesDouble m_services;
    RDDataInterfaceBase::Maker m_interfaceMaker = nullptr;
    RDFieldDatabase::Maker m_fieldMaker = nullptr;
    SQLExpressionDatabase::Maker m_expressionMaker = nullptr;
    std::unique_ptr<DSEngineDataSourceManager> m_manager;
};

// One report set-up and the data-set ranges the analysis must give for it.
struct ManagerGroupingRangesCase {
    const char* name;
    bool database;
    bool groupOnServer;
    // Null leaves the report without a selection formula.
    const char16_t* selection;
    LevelPairs expected;
    // A part of the trace, not all of it: the test searches for it, so other lines may stand
    // around it.
    const char* said;
};

class ManagerGroupingRangesTest : public DataSourceManagerGroupingTest,
                                  public ::testing::WithParamInterface<ManagerGroupingRangesCase> {};

// Sets up database, option and selection before the one analysis, because a finished analysis is
// not repeated for later changes to the report.
TEST_P(ManagerGroupingRangesTest, TheDataSetRangesFollowTheDatabaseTheOptionAndTheSelection)
{
    const ManagerGroupingRangesCase& c = GetParam();
    if (c.database) {
        ASSERT_EQ(m_report.definition->createDataInterface(), 0u);
    }
    // Replaces the true that SetUp gave, so the case alone decides whether the user wants grouping
    // on the server.
    m_report.definition->setPerformGroupingOnServer(c.groupOnServer, false);
    if (c.selection)
        select(c.selection);
    // Without a data interface the manager works on made-up values, and that alone is enough for a
    // single range.
    EXPECT_EQ(m_manager->usesDummyValues(), !c.database);
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    EXPECT_EQ(levelPairsOf(m_manager->getDataSetRanges()), c.expected);
    const std::string said = m_manager->getGroupByTrace().describe();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // A successful analysis clears the need for another one.
    EXPECT_FALSE(m_manager->isAnalysisNeeded());
}

// The ranges overlap on purpose: each starts at level 0 and reaches one level deeper than the one
// before, so there is one data set for each depth from the first group down to the details.
const LevelPairs ManagerEachLevel{{0, 1}, {0, 2}, {0, 3}};
const LevelPairs ManagerDetails{{0, 3}};

// A database that cannot group still gets one range per depth, as in NoRule. The single range 0 to
// 3 comes from made-up values, from the option being off, or from a selection that cannot be
// pushed down: "{Orders.Amount} > 5" keeps the split, while the test on Length({Orders.Region})
// ends it.
INSTANTIATE_TEST_SUITE_P(Reports, ManagerGroupingRangesTest,
    ::testing::Values(
        ManagerGroupingRangesCase{"NoDatabase", false, true, nullptr, ManagerDetails, "Analyzing report for group by"},
        ManagerGroupingRangesCase{"NoRule", true, true, nullptr, ManagerEachLevel, "Database not capable of group-by"},
        ManagerGroupingRangesCase{"GroupingOff", true, false, nullptr, ManagerDetails,
            "User selected not to group on server"},
        ManagerGroupingRangesCase{"SelectionOfRanges", true, true, u"{Orders.Amount} > 5", ManagerEachLevel,
            "Database not capable of group-by"},
        ManagerGroupingRangesCase{"SelectionOfNoRange", true, true, u"Length({Orders.Region}) > 3", ManagerDetails,
            "Selection too complex to push down"}),
    [](const ::testing::TestParamInfo<ManagerGroupingRangesCase>& info) { return std::string(info.param.name); });

// The analysis result is kept until the sets are marked. A change to the report's options does not
// start a new one by itself.
TEST_F(DataSourceManagerGroupingTest, AnAnalysisDoneRunsAgainOnlyWhenTheDataSetsAreToBeChecked)
{
    ASSERT_EQ(m_report.definition->createDataInterface(), 0u);
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    ASSERT_EQ(levelPairsOf(m_manager->getDataSetRanges()), (LevelPairs{{0, 1}, {0, 2}, {0, 3}}));
    m_report.definition->setPerformGroupingOnServer(false, false);
    // This call succeeds without analysing: the option is off by now, yet the three ranges of the
    // first run remain.
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    EXPECT_EQ(levelPairsOf(m_manager->getDataSetRanges()), (LevelPairs{{0, 1}, {0, 2}, {0, 3}}));
    // Marking the sets brings the need back, and the next run sees the changed option and gives
    // the one range 0 to 3.
    m_manager->markAllDataSetsForCheck();
    EXPECT_TRUE(m_manager->isAnalysisNeeded());
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    EXPECT_EQ(levelPairsOf(m_manager->getDataSetRanges()), (LevelPairs{{0, 3}}));
}

// A formula, how it is used, and whether it must stop the analysis.
struct ManagerFormulaCheckCase {
    const char* name;
    const char16_t* text;
    uint32_t useKind;
    // Decides whether the formula gets a use. Broken text in a formula without one does no harm.
    bool inUse;
    bool fails;
};

class ManagerFormulaCheckTest : public DataSourceManagerGroupingTest,
                                public ::testing::WithParamInterface<ManagerFormulaCheckCase> {};

// The analysis compiles the formulas that matter before it settles the ranges, so one of them
// failing ends it with 29706.
TEST_P(ManagerFormulaCheckTest, FormulasThatDoNotCompileStopTheAnalysisWhenTheyMatter)
{
    const ManagerFormulaCheckCase& c = GetParam();
    RDFormulaFieldDefinition* made = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"f", made, c.useKind), 0u);
    made->setFormulaText(c.text, 0);
    if (c.inUse)
        made->addUse();
    const uint32_t status = m_manager->analyzeGrouping();
    // The failing case leaves an error behind as the current one; it is cleared here so that it
    // does not reach the next test.
    ClearCurrentError();
    EXPECT_EQ(status, c.fails ? 29706u : 0u);
    // A failed analysis leaves the ranges and the need as they were.
    EXPECT_EQ(m_manager->isAnalysisNeeded(), c.fails);
    if (!c.fails && c.inUse) {
        // Success alone does not show that a formula was compiled. The alert condition has no
        // alert, so it is passed over and stays uncompiled even though it is in use.
        EXPECT_EQ(made->isCompiled(), c.useKind == RDFieldDefinition::ReportFormula);
    }
}

// The first three cases share the same broken text. Only the report formula in use fails, so the
// outcome depends on use and kind, not on the text alone.
INSTANTIATE_TEST_SUITE_P(Formulas, ManagerFormulaCheckTest,
    ::testing::Values(ManagerFormulaCheckCase{"InUse", u"1 +", RDFieldDefinition::ReportFormula, true, true},
        ManagerFormulaCheckCase{"Unused", u"1 +", RDFieldDefinition::ReportFormula, false, false},
        ManagerFormulaCheckCase{"AlertConditionWithoutAlert", u"1 +", RDFieldDefinition::AlertCondition, true, false},
        ManagerFormulaCheckCase{"Compiles", u"1 + 2", RDFieldDefinition::ReportFormula, true, false}),
    [](const ::testing::TestParamInfo<ManagerFormulaCheckCase>& info) { return std::string(info.param.name); });

// The date and time set beforehand, with -1 for none, and which of them the analysis must fill in.
struct ManagerPrintDateCase {
    int32_t date;
    int32_t time;
    bool dateFixedToday;
    bool timeFixedNow;
};

class ManagerPrintDateTest : public DataSourceManagerGroupingTest,
                             public ::testing::WithParamInterface<ManagerPrintDateCase> {};

// The clock stands still at 9:26:53 on 14 March 2026, so a filled-in time must be 32400 + 1560 +
// 53 = 34013 seconds after midnight.
TEST_P(ManagerPrintDateTest, AMainReportFixesItsPrintDateAndTimeOnlyWhereNoneIsSet)
{
    const ManagerPrintDateCase& c = GetParam();
    EngineClockReading moment;
    moment.year = 2026;
    moment.month = 3;
    moment.day = 14;
    moment.hours = 9;
    moment.minutes = 26;
    moment.seconds = 53;
    EngineClock::setFixedTime(moment);
    m_report.document->setPrintDate(c.date, false);
    m_report.document->setPrintTime(c.time, false);
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    EXPECT_EQ(m_report.document->getPrintDate(), c.dateFixedToday ? DateToDayNumber(2026, 3, 14) : c.date);
    EXPECT_EQ(m_report.document->getPrintTime(), c.timeFixedNow ? 9 * 3600 + 26 * 60 + 53 : c.time);
}

// All four pairings of set and unset, because date and time are decided separately: with -1 and 60
// the date becomes that of the clock while the time stays at 60 seconds.
INSTANTIATE_TEST_SUITE_P(Moments, ManagerPrintDateTest,
    ::testing::Values(ManagerPrintDateCase{-1, -1, true, true}, ManagerPrintDateCase{2460000, -1, false, true},
        ManagerPrintDateCase{-1, 60, true, false}, ManagerPrintDateCase{2460000, 60, false, false}));

// The data interface is created after the manager, and usesDummyValues changes its answer at once,
// without a mark or an analysis.
TEST_F(DataSourceManagerGroupingTest, GroupingOnTheServerIsNeverAskedOfMadeUpValues)
{
    EXPECT_TRUE(m_manager->usesDummyValues());
    EXPECT_FALSE(m_manager->canPushDownGrouping());
    ASSERT_EQ(m_report.definition->createDataInterface(), 0u);
    EXPECT_FALSE(m_manager->usesDummyValues());
    // A report without tables has no server to group.
    EXPECT_FALSE(m_manager->canPushDownGrouping());
    // Starts as true, so that the false below must have been written by the call.
    bool connection = true;
    ASSERT_EQ(m_manager->testConnectionKind(connection), 0u);
    EXPECT_FALSE(connection);
}

// The method applyDataSetRanges sets the starting range, and the free function ApplyDataSetRanges
// then makes both changes under test.
TEST_F(DataSourceManagerGroupingTest, TheOneDataSetTakesTheOneNewRangeAndOtherChangesDropItsDataSources)
{
    DSGroupLevelRanges first;
    ASSERT_TRUE(first.addPair(0, 1));
    ASSERT_EQ(m_manager->applyDataSetRanges(first), 0u);
    DSDataSet* set = nullptr;
    ASSERT_EQ(m_manager->findOrCreateDataSet(0, 1, set), 0u);
    ASSERT_EQ(m_manager->getDataSetCount(), 1);

    DSGroupLevelRanges whole;
    ASSERT_TRUE(whole.addPair(0, 3));
    // One set and one new range: the set is moved from 0 to 1 over to 0 to 3 in place, so the
    // pointer taken above still names it.
    ASSERT_EQ(ApplyDataSetRanges(*m_manager, whole), 0u);
    EXPECT_EQ(set->getFirstLevel(), 0);
    EXPECT_EQ(set->getLastLevel(), 3);
    EXPECT_EQ(levelPairsOf(m_manager->getDataSetRanges()), (LevelPairs{{0, 3}}));

    DSGroupLevelRanges levels;
    for (uint16_t last : {1, 2, 3})
        ASSERT_TRUE(levels.addPair(0, last));
    // Three ranges cannot go to one set. It keeps 0 to 3, which is among the new ranges, while the
    // manager takes on all three.
    ASSERT_EQ(ApplyDataSetRanges(*m_manager, levels), 0u);
    EXPECT_EQ(set->getLastLevel(), 3);
    EXPECT_EQ(levelPairsOf(m_manager->getDataSetRanges()), (LevelPairs{{0, 1}, {0, 2}, {0, 3}}));
}

// SetUp hides just the header and footer areas of the groups. The visible details at level 3
// therefore pull the formatting level of 0, 1 and 2 down to 3.
TEST_F(DataSourceManagerGroupingTest, AnObjectIsFormattedDownToTheLastLevelOfItsFormattingRange)
{
    ASSERT_EQ(m_report.definition->createDataInterface(), 0u);
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    // The details are shown: the formatting needs every level.
    EXPECT_EQ(levelPairsOf(m_manager->getFormattingRanges()), (LevelPairs{{0, 3}}));
    for (uint16_t level : {0, 1, 2})
        EXPECT_EQ(m_manager->getFormattingLevel(level), 3) << level;
}

// Ranges by themselves make no sets, so the test first asks for one set per range and then watches
// which survive a new analysis.
TEST_F(DataSourceManagerGroupingTest, TheSetsOfRangesTheAnalysisDropsGoWithThem)
{
    ASSERT_EQ(m_report.definition->createDataInterface(), 0u);
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    ASSERT_EQ(levelPairsOf(m_manager->getDataSetRanges()), (LevelPairs{{0, 1}, {0, 2}, {0, 3}}));
    for (uint16_t last : {1, 2, 3}) {
        DSDataSet* set = nullptr;
        ASSERT_EQ(m_manager->findOrCreateDataSet(0, last, set), 0u);
    }
    ASSERT_EQ(m_manager->getDataSetCount(), 3);
    // The same ranges again keep every set.
    m_manager->markAllDataSetsForCheck();
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    EXPECT_EQ(m_manager->getDataSetCount(), 3);

    m_report.definition->setPerformGroupingOnServer(false, false);
    m_manager->markAllDataSetsForCheck();
    ASSERT_EQ(m_manager->analyzeGrouping(), 0u);
    ASSERT_EQ(levelPairsOf(m_manager->getDataSetRanges()), (LevelPairs{{0, 3}}));
    // Of the three sets just one is left, and it covers 0 to 3. The count is asserted first
    // because the lines below read set 0.
    ASSERT_EQ(m_manager->getDataSetCount(), 1);
    EXPECT_EQ(m_manager->getDataSet(0)->getFirstLevel(), 0);
    EXPECT_EQ(m_manager->getDataSet(0)->getLastLevel(), 3);
}

} // namespace

namespace {

// Whether the report is on a database, the ranges after the check, and whether an analysis must
// have run.
struct ManagerCheckAnalysisCase {
    const char* name;
    bool database;
    LevelPairs expected;
    bool analysed;
};

class ManagerCheckAnalysisTest : public DataSourceManagerGroupingTest,
                                 public ::testing::WithParamInterface<ManagerCheckAnalysisCase> {};

// With no environment installed, the check for changes of a data source runs
// the manager's own analysis, which splits the data sets of a report on a
// database by its group levels; a report on no database skips it and keeps
// the one range.
TEST_P(ManagerCheckAnalysisTest, TheCheckForChangesRunsTheManagersOwnAnalysis)
{
    const ManagerCheckAnalysisCase& c = GetParam();
    if (c.database) {
        ASSERT_EQ(m_report.definition->createDataInterface(), 0u);
    }
    m_manager->markAllDataSetsForCheck();
    // The null stands for no drill-down, so these parameters name the report's own data source.
    DSDataSourceParameters none(m_report.document, nullptr);
    DSDataSource* dataSource = nullptr;
    ASSERT_EQ(m_manager->getOrCreateDataSource(none, dataSource), 0u);
    ASSERT_NE(dataSource, nullptr);
    dataSource->addUse();
    EXPECT_EQ(m_manager->checkForDataSourceChanges(dataSource, false), 0u);
    EXPECT_EQ(levelPairsOf(m_manager->getDataSetRanges()), c.expected);
    // The trace is empty until an analysis writes to it, which makes it the sign that one ran.
    // Where the analysis was skipped, the need for it also stays.
    EXPECT_EQ(m_manager->getGroupByTrace().describe().empty(), !c.analysed);
    EXPECT_EQ(m_manager->isAnalysisNeeded(), !c.analysed);
    // The check may replace the data source and write the new one into this pointer, so the use is
    // released on what the pointer holds now, and only if that is not null.
    if (dataSource)
        dataSource->releaseUse();
}

INSTANTIATE_TEST_SUITE_P(Reports, ManagerCheckAnalysisTest,
    ::testing::Values(ManagerCheckAnalysisCase{"OnADatabase", true, ManagerEachLevel, true},
        ManagerCheckAnalysisCase{"OnNoDatabase", false, ManagerDetails, false}),
    [](const ::testing::TestParamInfo<ManagerCheckAnalysisCase>& info) { return std::string(info.param.name); });

} // namespace
