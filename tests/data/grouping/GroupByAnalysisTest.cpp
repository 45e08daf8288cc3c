// The grouping analysis: which group levels the data sets read and the
// formatted objects need, the rules that raise the level with their logged
// reasons, and the ranges applied to the data sets.
#include "data/grouping/DSGroupByAnalysis.h"

#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<uint16_t, uint16_t>>;

// Flattens the ranges into first and last level pairs, in index order, so that a test can compare
// and print a whole result at once. The comparison therefore depends on order, and empty ranges
// give an empty list.
Pairs pairsOf(const DSGroupLevelRanges& ranges)
{
    Pairs pairs;
    for (int32_t i = 0; i < ranges.getSize(); ++i)
        pairs.emplace_back(ranges.getFirstLevel(i), ranges.getLastLevel(i));
    return pairs;
}

// The manager's side, as a test sets it.
class ManagerDouble : public DSGroupByManager {
public:
    // Keeps a plain pointer and does not delete it, so the definition must outlive the double.
    explicit ManagerDouble(RDReportDefinition* definition) : m_definition(definition) {}

    RDReportDefinition* getDefinition() const override { return m_definition; }
    bool isSubreportDocument() const override { return subreport; }
    bool usesDummyValues() const override { return dummyValues; }
    bool isOverrideGroupBy() const override { return overrideGroupBy; }
    bool isAnalysisNeeded() const override { return analysisNeeded; }
    bool isSelectionMarkedForServerGrouping() const override { return false; }
    // Really changes the flag, so a second AnalyzeGrouping on the same double finds no need unless
    // the test sets analysisNeeded again.
    void clearAnalysisNeeded() override { analysisNeeded = false; }
    void fixPrintDateAndTime() override { ++printDateFixed; }
    // A status code: zero lets the driver go on, and any value a test puts in compileFailure plays
    // a failed compilation.
    uint32_t compileFormulas() override { return compileFailure; }
    uint32_t resolveSqlExpressions() override
    {
        ++resolved;
        return 0;
    }
    bool holdsOnlyLoadedData() const override { return onlyLoadedData; }
    uint32_t testConnectionKind(bool& answer) override
    {
        answer = connectionKind;
        return 0;
    }
    // The answer travels through the reference, while the return value is only the status. A
    // selection that cannot be pushed down whole is thus still a successful call.
    uint32_t canPushDownSelection(bool& whole) override
    {
        whole = selectionWhole;
        return 0;
    }
    // Both range accessors hand out the member itself, so the tests put the starting ranges in
    // through them and read back what the analysis wrote.
    DSGroupLevelRanges& dataSetRanges() override { return m_dataSets; }
    DSGroupLevelRanges& formattingRanges() override { return m_formatting; }
    int32_t getDataSetCount() const override { return dataSets; }
    // Only records the pair and leaves m_dataSets alone, so a test can tell this call apart from a
    // change of the ranges.
    void setOnlyDataSetLevels(uint16_t first, uint16_t last) override { onlySet = {first, last}; }
    // Appends instead of overwriting, so an unexpected second drop shows up as an extra element,
    // and an empty list means that nothing was dropped.
    void dropDataSourcesFrom(uint16_t start) override { droppedFrom.push_back(start); }

    bool subreport = false;
    bool dummyValues = false;
    bool overrideGroupBy = false;
    // Starts as true so that the first AnalyzeGrouping of a test does its work without further
    // setting up.
    bool analysisNeeded = true;
    bool onlyLoadedData = false;
    bool connectionKind = false;
    bool selectionWhole = true;
    uint32_t compileFailure = 0;
    int printDateFixed = 0;
    int resolved = 0;
    int32_t dataSets = 1;
    // 0xFFFF in both halves stands for "not called". No level in these tests comes near it.
    std::pair<uint16_t, uint16_t> onlySet{0xFFFF, 0xFFFF};
    std::vector<uint16_t> droppedFrom;

private:
    RDReportDefinition* m_definition;
    DSGroupLevelRanges m_dataSets;
    DSGroupLevelRanges m_formatting;
};

// Gives each test a report with two groups, which fixes the level numbers used below: 1 is the
// outer group, 2 the inner group and 3 the details. A range {0, 2} thus reaches down to the inner
// group.
class GroupByAnalysisTest : public statetest::ReportStateTest {
public:
    // The rule table's arrangements reach these.
    using ReportStateTest::formula;
    using ReportStateTest::m_amount;
    using ReportStateTest::m_region;
    using ReportStateTest::m_report;
    using ReportStateTest::specialField;

    void SetUp() override
    {
        ReportStateTest::SetUp();
        // Without this the analysis gives the single range {0, 3}, as the "grouping off" case
        // shows, and no other rule could be observed.
        m_report.definition->setPerformGroupingOnServer(true, false);
        m_group1 = addGroup();
        m_group2 = addGroup();
        // Leaves the inner group on m_region while the outer one stays on m_amount. The field
        // cases in the rule table rely on the two groups having different fields.
        RDGroupOptions second(m_region, 0, RDGroupOptions::Ascending);
        m_group2->setGroupOptions(second);
        // A drill-down report: only the innermost levels are shown at first.
        for (RDGroupAreaPair* group : {m_group1, m_group2})
            for (bool header : {true, false})
                group->getArea(header)->getAreaOptions().setVisible(0);
        m_manager = std::make_unique<ManagerDouble>(m_report.definition);
    }

    // The data-set ranges of one analysis, and what it said.
    Pairs dataSetRanges(std::string* said = nullptr)
    {
        // Trace and ranges are new in each call, so a test may analyse repeatedly without finding
        // reasons or ranges of an earlier run.
        DSGroupByTrace trace;
        DSGroupLevelRanges ranges;
        // Built here and not in SetUp, because the tests change groups, options and formulas after
        // SetUp has run.
        const DSGroupByAnalysisContext context = DSGroupByAnalysisContext::build(*m_report.definition);
        // The false asks for the data-set run; the formatting tests pass true. EXPECT is used
        // since ASSERT cannot return from a function that has a result.
        EXPECT_EQ(AnalyzeGroupByPushDown(*m_manager, context, false, ranges, trace), 0u);
        if (said)
            *said = trace.describe();
        return pairsOf(ranges);
    }
    // A group selection formula referring to `fields`.
    void selectGroupsBy(std::initializer_list<RDFieldDefinition*> fields)
    {
        RDFormulaFieldDefinition* selection = formula(u"groupSelection", 1, RDFieldDefinition::BooleanType, 2);
        refer(selection, fields);
        m_report.definition->setSelectionFormula(2, selection);
    }
    // The name field of the report group at `index` (0 the outermost).
    RDGroupNameFieldDefinition* groupName(uint16_t index)
    {
        RDGroupNameFieldDefinition* field = nullptr;
        // If the lookup fails, the test is marked as failed but goes on, and the caller may get
        // the null pointer.
        EXPECT_EQ(m_report.fields->getGroupNameField(RDGroupNameFieldDefinition::ReportGroup, index, field), 0u);
        return field;
    }
    // Without a field the summary is over m_amount. The operation numbers in use are named by the
    // rule cases: 0 sum, 1 average, 4 maximum, 6 count.
    RDSummaryFieldDefinition* summaryOf(int32_t operation, RDAreaPair* pair, RDFieldDefinition* field = nullptr)
    {
        RDSummaryFieldDefinition* summary = addSummary(field ? field : m_amount, pair);
        summary->setKey(operation, nullptr, 0, -1, 0);
        return summary;
    }

    RDGroupAreaPair* m_group1 = nullptr;
    RDGroupAreaPair* m_group2 = nullptr;
    std::unique_ptr<ManagerDouble> m_manager;
};

TEST_F(GroupByAnalysisTest, TwoGroupsWithNoRuleGiveOneRangePerLevel)
{
    std::string said;
    // With nothing raising the level there is one range for each level from 1 to 3, all starting
    // at 0 and each reaching one level deeper than the one before.
    EXPECT_EQ(dataSetRanges(&said), (Pairs{{0, 1}, {0, 2}, {0, 3}})) << said;
    EXPECT_NE(said.find("First visible level: 0"), std::string::npos) << said;
    // The trailing space matters: the line "First visible level: 0" has a colon after the word and
    // does not match, whereas a logged reason such as "level 2: ..." does.
    EXPECT_EQ(said.find("level "), std::string::npos) << "no rule raised the level:\n" << said;

    // A shown inner group is read from the start.
    m_group2->getArea(true)->getAreaOptions().setVisible(1);
    // The first read now has to reach level 2, so {0, 1} disappears and the deeper ranges stay.
    EXPECT_EQ(dataSetRanges(&said), (Pairs{{0, 2}, {0, 3}})) << said;
}

// One rule and its expected outcome. The arrangement is a plain function pointer, so its lambda
// cannot capture anything and reaches the report only through the fixture passed to it. A null
// reason means that no text is checked.
struct RuleCase {
const char* name;
void (*arrange)(GroupByAnalysisTest&);
Pairs ranges;
const char* reason;
};

// How the ranges follow from the level: a reference in the group selection that needs level 2
// removes {0, 1} and leaves {0, 2} and {0, 3}; one that needs level 3 leaves {0, 3} alone. A
// property of the inner group itself, such as grouping on a formula, removes only {0, 2}, because
// the outer group can still be read at level 1.
const RuleCase ruleCases[] = {
    {"dummy values", [](GroupByAnalysisTest& t) { t.m_manager->dummyValues = true; }, {{0, 3}}, nullptr},
    {"override", [](GroupByAnalysisTest& t) { t.m_manager->overrideGroupBy = true; }, {{0, 3}},
        "Override group-by flag is set"},
    {"grouping off", [](GroupByAnalysisTest& t) { t.m_report.definition->setPerformGroupingOnServer(false, false); },
        {{0, 3}}, "User selected not to group on server"},
    {"nulls to defaults",
        [](GroupByAnalysisTest& t) { t.m_report.definition->getReportOptions().setConvertNullFieldToDefault(1); },
        {{0, 3}}, "Converting null to default prevents group-by"},
    {"selection too complex", [](GroupByAnalysisTest& t) { t.m_manager->selectionWhole = false; }, {{0, 3}},
        "level 3: Selection too complex to push down"},
    {"average", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.summaryOf(1, t.m_group1)}); }, {{0, 3}},
        "level 3: Summary operation not supported"},
    {"sum", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.summaryOf(0, t.m_group1)}); },
        {{0, 1}, {0, 2}, {0, 3}}, nullptr},
    {"maximum", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.summaryOf(4, t.m_group1)}); },
        {{0, 1}, {0, 2}, {0, 3}}, nullptr},
    {"count", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.summaryOf(6, t.m_group1)}); },
        {{0, 1}, {0, 2}, {0, 3}}, nullptr},
    {"summary of the inner group", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.summaryOf(0, t.m_group2)}); },
        {{0, 2}, {0, 3}}, "level 2: Summary refers to inner group"},
    {"summary of a boolean",
        [](GroupByAnalysisTest& t) {
            // The "sum" case accepts the same operation on the same group, so the boolean type
            // alone accounts for the raise to level 3.
            RDFieldDefinition* flag =
                t.m_report.addDatabaseField(u"Orders", u"Paid", RDFieldDefinition::BooleanType);
            t.selectGroupsBy({t.summaryOf(0, t.m_group1, flag)});
        },
        {{0, 3}}, "level 3: Summarizing a boolean field"},
    {"a detail field", [](GroupByAnalysisTest& t) {
         // Neither group is on this field, so its value exists only in the detail records. Compare
         // m_region and m_amount in the next cases, which are group fields.
         t.selectGroupsBy({t.m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType)});
     }, {{0, 3}}, "level 3: Reference to field from details"},
    {"the inner group's field", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.m_region}); },
        {{0, 2}, {0, 3}}, "level 2: Reference to field from lower grouping level"},
    {"the outer group's field", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.m_amount}); },
        {{0, 1}, {0, 2}, {0, 3}}, nullptr},
    {"the outer group's name", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.groupName(0)}); },
        {{0, 1}, {0, 2}, {0, 3}}, nullptr},
    {"the inner group's name", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.groupName(1)}); },
        {{0, 2}, {0, 3}}, "level 2: Reference to group name field at lower level"},
    {"record number", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.specialField(6)}); }, {{0, 3}},
        "level 3: Reference to RecordN special var field"},
    {"group number", [](GroupByAnalysisTest& t) { t.selectGroupsBy({t.specialField(8)}); }, {{0, 2}, {0, 3}},
        "level 2: Reference to GroupN special var field"},
    {"group on a formula",
        [](GroupByAnalysisTest& t) {
            RDGroupOptions byFormula(t.formula(u"bucket", 1), 0, RDGroupOptions::Ascending);
            t.m_group2->setGroupOptions(byFormula);
        },
        {{0, 1}, {0, 3}}, "level 3: Grouping on a formula"},
    {"original order",
        [](GroupByAnalysisTest& t) {
            // The field is the one SetUp already gave this group. Only the order differs, so it
            // must be the order that removes {0, 2}.
            RDGroupOptions original(t.m_region, 0, RDGroupOptions::OriginalOrder);
            t.m_group2->setGroupOptions(original);
        },
        {{0, 1}, {0, 3}}, "level 3: Original order group"},
};

// The fixture is already a test class, so the parameter comes in through WithParamInterface and
// not through TestWithParam, which would bring in a second test base.
class GroupByRuleTest : public GroupByAnalysisTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(GroupByRuleTest, TheRuleRaisesTheLevelWithItsReason)
{
    const RuleCase& example = GetParam();
    // Runs after SetUp and before the context is built in dataSetRanges, so the analysis sees the
    // changed report.
    example.arrange(*this);
    std::string said;
    EXPECT_EQ(dataSetRanges(&said), example.ranges) << said;
    // The check is needed because searching a string for a null pointer is undefined.
    if (example.reason) {
        EXPECT_NE(said.find(example.reason), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, GroupByRuleTest, ::testing::ValuesIn(ruleCases),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
        std::string name;
        // Test names may not contain spaces or apostrophes, so they are dropped: "the inner
        // group's field" becomes theinnergroupsfield. Case names must stay distinct after this, or
        // the registration of the suite fails.
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// Unlike in RuleCase, the reason is searched for without a null check, so each row must supply
// one.
struct RunningTotalCase {
    uint32_t evaluateKind;
    uint32_t resetKind;
    Pairs ranges;
    const char* reason;
};

// A reset on group 1 leaves the result at level 2, since the evaluation on group 2 already reaches
// deeper. Evaluating on a change of field may happen at any record and so needs level 3.
const RunningTotalCase runningTotalCases[] = {
    {RDRTotalConditionRef::OnChangeOfGroup, RDRTotalConditionRef::NoCondition, {{0, 2}, {0, 3}},
        "level 2: Running total evaluates on change of group"},
    {RDRTotalConditionRef::OnChangeOfGroup, RDRTotalConditionRef::OnChangeOfGroup, {{0, 2}, {0, 3}},
        "level 2: Running total evaluates on change of group"},
    {RDRTotalConditionRef::OnChangeOfField, RDRTotalConditionRef::NoCondition, {{0, 3}},
        "level 3: Running total needs detail level records"},
};

class GroupByRunningTotalTest : public GroupByAnalysisTest,
                                public ::testing::WithParamInterface<RunningTotalCase> {};

// Evaluated on change of group 2 and never reset (or reset by group 1),
// a running total needs the records down to group 2, not the details.
TEST_P(GroupByRunningTotalTest, ARunningTotalOnAGroupRaisesTheLevelToThatGroupOnly)
{
    const RunningTotalCase& example = GetParam();
    const bool onField = example.evaluateKind == RDRTotalConditionRef::OnChangeOfField;
    // A condition gets only the operand that its kind uses: the field for OnChangeOfField, the
    // group for OnChangeOfGroup, and null for the rest.
    auto* evaluate = new RDRTotalConditionRef(example.evaluateKind, onField ? m_amount : nullptr,
        example.evaluateKind == RDRTotalConditionRef::OnChangeOfGroup ? m_group2 : nullptr, nullptr);
    evaluate->activate();
    auto* reset = new RDRTotalConditionRef(example.resetKind, nullptr,
        example.resetKind == RDRTotalConditionRef::OnChangeOfGroup ? m_group1 : nullptr, nullptr);
    reset->activate();
    RDRunningTotalFieldDefinition* total = nullptr;
    // Must be ASSERT, because total is used right afterwards and would still be null after a
    // failed creation.
    ASSERT_EQ(m_report.fields->createRunningTotalField(m_amount, 0, nullptr, 0, u"Balance", evaluate, reset, 0, total),
        0u);
    total->addUse();
    selectGroupsBy({total});
    std::string said;
    EXPECT_EQ(dataSetRanges(&said), example.ranges) << said;
    EXPECT_NE(said.find(example.reason), std::string::npos) << said;
}

// No name function is given, so the tests are numbered by their place in the table, and inserting
// a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Conditions, GroupByRunningTotalTest, ::testing::ValuesIn(runningTotalCases));

// Derives from the base fixture directly, since GroupByAnalysisTest would add its two groups.
class GroupByWithoutGroupsTest : public statetest::ReportStateTest {};

TEST_F(GroupByWithoutGroupsTest, AReportWithoutGroupsReadsOneRange)
{
    m_report.definition->setPerformGroupingOnServer(true, false);
    ManagerDouble manager(m_report.definition);
    DSGroupByTrace trace;
    DSGroupLevelRanges ranges;
    const DSGroupByAnalysisContext context = DSGroupByAnalysisContext::build(*m_report.definition);
    ASSERT_EQ(AnalyzeGroupByPushDown(manager, context, false, ranges, trace), 0u);
    // With no groups the details are level 1, so one range down to 1 covers the whole report.
    EXPECT_EQ(pairsOf(ranges), (Pairs{{0, 1}}));
    EXPECT_NE(trace.describe().find("First visible level: 0"), std::string::npos);
}

TEST_F(GroupByAnalysisTest, TheFormattingRunNeedsTheDetailsWhenTheyAreShown)
{
    DSGroupByTrace trace;
    const DSGroupByAnalysisContext context = DSGroupByAnalysisContext::build(*m_report.definition);
    // Both runs below write to this object. The second expectation holds only if the analysis
    // replaces the old content instead of adding to it.
    DSGroupLevelRanges ranges;
    ASSERT_EQ(AnalyzeGroupByPushDown(*m_manager, context, true, ranges, trace), 0u);
    EXPECT_EQ(pairsOf(ranges), (Pairs{{0, 3}}));
    EXPECT_NE(trace.describe().find("Details section is visible (require all levels)"), std::string::npos);

    m_report.definition->getDetailArea()->getHeaderArea()->getAreaOptions().setVisible(0);
    // Formatting ignores where the records' fields come from.
    selectGroupsBy({m_region});
    // A separate trace keeps the reason logged for the shown details out of the second run's
    // output.
    DSGroupByTrace hidden;
    ASSERT_EQ(AnalyzeGroupByPushDown(*m_manager, context, true, ranges, hidden), 0u);
    EXPECT_EQ(pairsOf(ranges), (Pairs{{0, 1}, {0, 2}, {0, 3}})) << hidden.describe();
}

TEST_F(GroupByAnalysisTest, TheDriverAppliesTheDataSetRangesAndFillsTheFormattingRanges)
{
    // With the details shown, the formatting ranges would be {0, 3} alone, as the previous test
    // has it.
    m_report.definition->getDetailArea()->getHeaderArea()->getAreaOptions().setVisible(0);
    DSGroupByTrace trace;
    // The argument is the number of groups and the range ends one deeper, at the details: 2 gives
    // {0, 3}. This differs from the three ranges the analysis finds, so applying them is visible.
    ASSERT_TRUE(m_manager->dataSetRanges().setSingleRange(2));
    m_manager->dataSets = 1;
    ASSERT_EQ(AnalyzeGrouping(*m_manager, trace), 0u);
    EXPECT_EQ(pairsOf(m_manager->dataSetRanges()), (Pairs{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(m_manager->droppedFrom, std::vector<uint16_t>{0}) << "the first range changed";
    EXPECT_EQ(pairsOf(m_manager->formattingRanges()), (Pairs{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_FALSE(m_manager->analysisNeeded);
    EXPECT_EQ(m_manager->printDateFixed, 1);
    EXPECT_EQ(m_manager->resolved, 1);

    // Without the need, nothing changes.
    ASSERT_TRUE(m_manager->dataSetRanges().setSingleRange(2));
    // The first run cleared analysisNeeded, so this one returns success and leaves {0, 3} in
    // place. A repeated analysis would have brought back the three ranges.
    ASSERT_EQ(AnalyzeGrouping(*m_manager, trace), 0u);
    EXPECT_EQ(pairsOf(m_manager->dataSetRanges()), (Pairs{{0, 3}}));

    // A failed compilation stops the analysis with 29706.
    m_manager->analysisNeeded = true;
    // The driver answers with its own code, not with the one the compilation returned, and the
    // data-set ranges keep their {0, 3}.
    m_manager->compileFailure = 29134;
    EXPECT_EQ(AnalyzeGrouping(*m_manager, trace), 29706u);
    EXPECT_EQ(pairsOf(m_manager->dataSetRanges()), (Pairs{{0, 3}}));
    ClearCurrentError();
}

TEST_F(GroupByAnalysisTest, LoadedDataOfAServerThatCannotGroupKeepsTheDataSetRanges)
{
    m_manager->onlyLoadedData = true;
    m_manager->connectionKind = false;
    // The analysis of this report would give three ranges, so finding {0, 3} afterwards proves
    // that the data-set result was not applied. The formatting ranges must be filled all the same.
    ASSERT_TRUE(m_manager->dataSetRanges().setSingleRange(2));
    DSGroupByTrace trace;
    ASSERT_EQ(AnalyzeGrouping(*m_manager, trace), 0u);
    EXPECT_EQ(pairsOf(m_manager->dataSetRanges()), (Pairs{{0, 3}}));
    EXPECT_FALSE(pairsOf(m_manager->formattingRanges()).empty());
}

TEST_F(GroupByAnalysisTest, AppliedRangesDropTheDataSourcesFromTheFirstChange)
{
    // One data set going from one range to another only has its levels reset, here to {0, 2}, and
    // drops nothing. In the other rows the drop starts one past the last level of the last range
    // kept: {0, 1} is kept in the second row, giving 2, and {0, 2} in the fourth, giving 3. In the
    // third row the first range already differs, giving 0.
    const struct {
        Pairs before;
        Pairs after;
        int32_t dataSets;
        std::vector<uint16_t> dropped;
        std::pair<uint16_t, uint16_t> only;
    } cases[] = {
        {{{0, 3}}, {{0, 2}}, 1, {}, {0, 2}},
        {{{0, 1}, {0, 2}, {0, 3}}, {{0, 1}, {0, 3}}, 3, {2}, {0xFFFF, 0xFFFF}},
        {{{0, 1}, {0, 2}}, {{0, 3}}, 2, {0}, {0xFFFF, 0xFFFF}},
        {{{0, 1}, {0, 2}}, {{0, 1}, {0, 2}, {0, 3}}, 2, {3}, {0xFFFF, 0xFFFF}},
    };
    for (const auto& example : cases) {
        // A new double for each row, so the recorded calls start out empty and cannot come from
        // the row before.
        ManagerDouble manager(m_report.definition);
        manager.dataSets = example.dataSets;
        for (const auto& [first, last] : example.before)
            ASSERT_TRUE(manager.dataSetRanges().addPair(first, last));
        DSGroupLevelRanges next;
        for (const auto& [first, last] : example.after)
            ASSERT_TRUE(next.addPair(first, last));
        ASSERT_EQ(ApplyDataSetRanges(manager, next), 0u);
        EXPECT_EQ(pairsOf(manager.dataSetRanges()), example.after);
        EXPECT_EQ(manager.droppedFrom, example.dropped);
        EXPECT_EQ(manager.onlySet, example.only);
    }
}

TEST_F(GroupByAnalysisTest, AnObjectsFormattingLevelIsTheEndOfItsRange)
{
    DSGroupLevelRanges ranges;
    for (const auto& [first, last] : Pairs{{0, 1}, {0, 2}, {0, 3}})
        ASSERT_TRUE(ranges.addPair(first, last));
    // An object needs data one level below its own: level 1 gets 2, the end of {0, 2}. Level 3 has
    // no deeper range and stays at 3.
    const struct {
        uint16_t objectLevel;
        uint16_t level;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}};
    for (const auto& example : cases)
        EXPECT_EQ(GetFormattingLevel(ranges, example.objectLevel, 2), example.level) << example.objectLevel;
    DSGroupLevelRanges zero;
    // The ranges limit the answer, so an object at level 1 gets only 0 when the sole range ends
    // there.
    ASSERT_TRUE(zero.addPair(0, 0));
    EXPECT_EQ(GetFormattingLevel(zero, 1, 2), 0);
    // Without ranges the answer is the detail level, one more than the two groups passed in.
    EXPECT_EQ(GetFormattingLevel(DSGroupLevelRanges(), 1, 2), 3);
}

} // namespace
