// The query set-up of a data source, recorded by a query definition
// double: the fields asked for, the sort criteria, the group fields, the
// condition with its values, distinct records and the groups' top-N
// descriptors; and whether sorting and selection happen on the server.
#include "data/query/DSQuerySetUp.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/alerts/RDReportAlert.h"
#include "report/fields/RDSortField.h"
#include "report/fields/RDValueRange.h"
#include "tests/data/ranges/RangeTestSupport.h"
#include "tests/data/ranges/RecordingSelectionFactory.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// A null field is written as "-", so a call without one still gives a line that can be compared.
std::string nameOf(const RDFieldDefinitionInterface* field)
{
    return field ? field->getName().ToUtf8() : "-";
}

// Writes each call as a line.
class RecordingQuery : public DSQueryDefinition {
public:
    uint32_t start() override { return add("start"); }
    uint32_t addResultField(RDFieldDefinitionInterface* field) override { return add("result " + nameOf(field)); }
    uint32_t addSortField(RDFieldDefinitionInterface* field, bool ascending) override
    {
        return add("sort " + nameOf(field) + (ascending ? " ascending" : " descending"));
    }
    uint32_t addGroupField(RDFieldDefinitionInterface* field) override { return add("group " + nameOf(field)); }
    uint32_t setCondition(IDispatch* condition) override
    {
        // One more reference is added before the term goes to takeTermText, so the caller's own
        // reference is not the one handed over.
        condition->AddRef();
        return add("condition " + rangetest::takeTermText(condition));
    }
    uint32_t addTablesAndLinks() override { return add("tables"); }
    uint32_t addSummarisedField(RDFieldDefinitionInterface* field) override
    {
        return add("summarised " + nameOf(field));
    }
    uint32_t setDistinct(bool distinct) override { return add(distinct ? "distinct" : "not distinct"); }
    uint32_t addGroupTopN(const GroupTopN& topN) override
    {
        char percentage[32];
        std::snprintf(percentage, sizeof percentage, "%g", topN.percentage);
        return add("top " + nameOf(topN.condition) + " by " + nameOf(topN.sortSummary)
            + (topN.ascending ? " ascending" : " descending") + " n " + std::to_string(topN.count) + " percent "
            + percentage + " others " + std::to_string(topN.othersOption) + " no-ties "
            + std::to_string(topN.noTies));
    }

    std::vector<std::string> calls;
    uint32_t failAt = 0xFFFFFFFF;

private:
    // The call is stored before the status is chosen, so calls.size() - 1 is the index of this
    // very call, counted from 0.
    uint32_t add(const std::string& call)
    {
        calls.push_back(call);
        return calls.size() - 1 == failAt ? 31826u : 0u;
    }
};

// Sets up a report with two fields in use, Amount and Region, and one group. In the tests level 0
// is the report, level 1 the group and level 2 the details, so setUp(0, 2) is a detail query and
// setUp(0, 1) a group query.
class QuerySetUpTest : public statetest::ReportStateTest {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        // Both fields are marked as used, since the set-up asks for the fields in use; the detail
        // tests expect a result line for each.
        m_amount->addUse();
        m_region->addUse();
        m_group = addGroup();
    }
    void select(const char16_t* text)
    {
        RDFormulaFieldDefinition* selection = nullptr;
        // ASSERT leaves this helper and not the test that called it; a failure is recorded, and
        // the test then goes on without the selection.
        ASSERT_EQ(m_report.fields->createFormulaField(u"selection", selection, RDFieldDefinition::RecordSelection),
            0u);
        selection->setFormulaText(text, 0);
        m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, selection);
    }
    // The set-up's calls for levels first to last.
    std::vector<std::string> setUp(uint16_t first, uint16_t last, bool* neverTrue = nullptr,
        bool* nothing = nullptr, int32_t ranges = 1)
    {
        // The local object hides the method of the same name from here on. The server lists are
        // refreshed before the query is set up, an order the other tests keep too.
        DSQuerySetUp setUp(*m_report.definition, first, last, ranges, m_server, m_factory);
        EXPECT_EQ(setUp.refreshServerLists(), 0u);
        RecordingQuery query;
        bool nothingRequested = true;
        // Starts as true, so a test that expects false also shows that setUpQuery wrote the
        // answer.
        bool never = true;
        EXPECT_EQ(setUp.setUpQuery(query, nothingRequested, never), 0u);
        if (neverTrue)
            *neverTrue = never;
        if (nothing)
            *nothing = nothingRequested;
        return query.calls;
    }

    // Tests refuse a capability by storing 0 under its number: 1 for sorting, 3 for pushing the
    // selection down, 4 for selections joined by or, 6 for distinct records. Tests that leave the
    // map empty still expect a sort, a condition and distinct records. Change it before
    // refreshServerLists is called.
    rangetest::SetCapabilities m_server;
    rangetest::RecordingFactory m_factory;
    RDGroupAreaPair* m_group = nullptr;
};

// Checks the whole sequence of calls, so the order counts as well as the content: result fields,
// sorts, condition, tables and then distinct.
TEST_F(QuerySetUpTest, ADetailQueryAsksForTheFieldsInUseSortedByGroupAndRecordWithTheSelection)
{
    select(u"{Orders.Amount} in [1, 2, 3] and {Orders.Region} startsWith 'N'");
    // The 1 makes this a descending sort. It follows the group's own sort on Amount, because
    // groups have to be kept together before records are ordered within them.
    m_report.definition->insertRecordSortField(0, new RDSortField(m_region, 1));
    m_report.definition->getReportOptions().setEnableSelectDistinctRecords(1);
    bool neverTrue = true;
    EXPECT_EQ(setUp(0, 2, &neverTrue), (std::vector<std::string>{"start", "result Orders.Amount",
        "result Orders.Region", "sort Orders.Amount ascending", "sort Orders.Region descending",
        "condition and({Amount} #1 array:0x200C[1, 2, 3], {Region} #7 'N')", "tables", "distinct"}));
    EXPECT_FALSE(neverTrue);

    // A server that cannot select distinct records is not asked to.
    m_server.flags = {{6, 0}};
    const std::vector<std::string> calls = setUp(0, 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "distinct"), 0);
}

TEST_F(QuerySetUpTest, AnAlwaysFalseSelectionHandsOverTheTermThatSelectsNothing)
{
    select(u"False and {Orders.Amount} = 1");
    // Starts as the opposite of what is expected, so the flag has to be written by the set-up.
    bool neverTrue = false;
    const std::vector<std::string> calls = setUp(0, 2, &neverTrue);
    EXPECT_TRUE(neverTrue);
    // Leaving the condition out would ask the server for every record, the reverse of a selection
    // that is always false; a term that selects nothing must be sent instead.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "condition none"), calls.end()) << "never no condition";
}

TEST_F(QuerySetUpTest, WithoutIndexesForSpeedNoConditionAndNoSortIsHandedOver)
{
    select(u"{Orders.Amount} = 1");
    // This one option takes away both the condition and the group's sort, although the report has
    // a selection and a group. The fields and tables are still asked for.
    m_report.definition->getReportOptions().setUseIndexForSpeed(0);
    EXPECT_EQ(setUp(0, 2), (std::vector<std::string>{"start", "result Orders.Amount", "result Orders.Region",
        "tables"}));
}

TEST_F(QuerySetUpTest, AGroupQueryAsksForTheGroupFieldAndItsSummariesGroupedOnTheServer)
{
    // Without this option the query would carry no group line. Region is then no result field of
    // the group query, since single records are not read; it appears among the summarised fields
    // instead.
    m_report.definition->setPerformGroupingOnServer(true, false);
    addSummary(m_amount, m_group);
    EXPECT_EQ(setUp(0, 1), (std::vector<std::string>{"start", "result Orders.Amount", "result s",
        "sort Orders.Amount ascending", "group Orders.Amount", "tables", "summarised Orders.Amount",
        "summarised Orders.Region"}));
}

// The report level alone, without grand totals, needs no record.
TEST_F(QuerySetUpTest, AQueryWithoutFieldsAsksNothing)
{
    bool nothing = false;
    // Level 0 alone makes no call at all, not even start. Adding level 1 brings in the group,
    // which needs its field.
    EXPECT_TRUE(setUp(0, 0, nullptr, &nothing).empty());
    EXPECT_TRUE(nothing);
    EXPECT_FALSE(setUp(0, 1, nullptr, &nothing).empty());
    EXPECT_FALSE(nothing);
}

TEST_F(QuerySetUpTest, GroupTopNDescriptorsGoWithEachGroup)
{
    RDSummaryFieldDefinition* total = addSummary(m_amount, m_group);
    // This is a copy of the group's options, so the change takes effect only through
    // setGroupOptions below.
    RDGroupOptions options = m_group->getGroupOptions();
    options.setGroupSortOptions(5, 0, 0);
    m_group->setGroupOptions(options);
    // A 0 here comes out as a descending sort by the summary, whereas a record sort field made
    // with 0 is ascending.
    m_report.definition->insertGroupSortField(0, new RDSortField(total, 0));
    const std::vector<std::string> calls = setUp(0, 2);
    // Stops before back() is called on an empty list, which is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "top Orders.Amount by s descending n 5 percent 0 others 0 no-ties 1");
}

// recordSorts holds indexes into the test's array of fields, and criteria holds field names with +
// for ascending and - for descending. incomplete means that the server's order would not be the
// report's whole order.
struct SortCase {
    const char* name;
    int32_t groupDirection;
    std::vector<int32_t> recordSorts; // 0 amount, 1 region, 2 a formula
    std::vector<std::string> criteria;
    bool incomplete;
};

// The criteria are the leading part of the report's order that the server can follow. For the
// formula sort {2, 1} the group gives Amount+, the formula ends the list, and Region behind it is
// left out, because sorting by a later key without the earlier one would give another order. A
// specified or original group order ends the list before its first entry.
const SortCase sortCases[] = {
    {"group and record", RDGroupOptions::Ascending, {1}, {"Orders.Amount+", "Orders.Region+"}, false},
    {"descending group", RDGroupOptions::Descending, {}, {"Orders.Amount-"}, false},
    {"specified order", RDGroupOptions::SpecifiedOrder, {1}, {}, true},
    {"original order", RDGroupOptions::OriginalOrder, {1}, {}, true},
    // A last record sort on the group key completes the criteria without
    // a second entry; an earlier one leaves them incomplete.
    {"last sort on the group key", RDGroupOptions::Ascending, {1, 0}, {"Orders.Amount+", "Orders.Region+"}, false},
    {"earlier sort on the group key", RDGroupOptions::Ascending, {0, 1}, {"Orders.Amount+"}, true},
    {"formula sort", RDGroupOptions::Ascending, {2, 1}, {"Orders.Amount+"}, true},
};

class QuerySortTest : public QuerySetUpTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(QuerySortTest, TheSortCriteriaStopWhereTheServerCannotSortAsTheReport)
{
    const SortCase& example = GetParam();
    RDGroupOptions options(m_amount, 0, example.groupDirection);
    m_group->setGroupOptions(options);
    RDFieldDefinition* sorted[] = {m_amount, m_region, formula(u"key", 1)};
    // Each sort is inserted at the current count, that is at the end, so the report's order is the
    // order of the indexes in the case.
    for (const int32_t field : example.recordSorts)
        m_report.definition->insertRecordSortField(m_report.definition->getNRecordSortFields(),
            new RDSortField(sorted[field], 0));
    DSQuerySetUp setUp(*m_report.definition, 0, 2, 1, m_server, m_factory);
    ASSERT_EQ(setUp.refreshServerLists(), 0u);
    std::vector<std::string> criteria;
    for (const DSSortCriterion& criterion : setUp.getSortCriteria())
        criteria.push_back(nameOf(criterion.field) + (criterion.ascending ? "+" : "-"));
    EXPECT_EQ(criteria, example.criteria);
    EXPECT_EQ(setUp.isSortingIncomplete(), example.incomplete);
    bool onServer = !example.incomplete;
    ASSERT_EQ(setUp.decideSortingOnServer(onServer), 0u);
    EXPECT_EQ(onServer, !example.incomplete);
}

INSTANTIATE_TEST_SUITE_P(Sorts, QuerySortTest, ::testing::ValuesIn(sortCases),
    [](const ::testing::TestParamInfo<SortCase>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so the spaces are dropped:
        // "formula sort" becomes "formulasort". The cast is there because isalnum is undefined for
        // negative characters.
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST_F(QuerySetUpTest, OnlyOriginalOrderGroupsWithoutRecordSortsAreSortedOnTheServerWithoutAsking)
{
    RDGroupOptions original(m_amount, 0, RDGroupOptions::OriginalOrder);
    m_group->setGroupOptions(original);
    // The server is declared unable to sort, yet the answer must be true: a group in original
    // order without record sorts leaves nothing to sort. That is also why asked stays empty.
    m_server.flags = {{1, 0}};
    DSQuerySetUp setUp(*m_report.definition, 0, 2, 1, m_server, m_factory);
    ASSERT_EQ(setUp.refreshServerLists(), 0u);
    bool onServer = false;
    ASSERT_EQ(setUp.decideSortingOnServer(onServer), 0u);
    EXPECT_TRUE(onServer);
    EXPECT_TRUE(m_server.asked.empty());
}

TEST_F(QuerySetUpTest, TheSelectionIsLeftToTheServerOnlyWhenItIsWholeAndReadsGroupRecords)
{
    // Each false row spoils one condition of the second row, which is accepted: the third lowers
    // ranges from 3 to 1, the fourth takes away push-down, the fifth needs an or that the server
    // lacks, and the sixth has a function call that gives no range. The first row has no
    // selection, so nothing is left to do even with ranges at 1.
    const struct {
        const char16_t* selection;
        uint16_t pushDown;
        uint16_t orSelections;
        int32_t ranges;
        bool onServer;
    } cases[] = {
        {u"", 1, 1, 1, true},
        {u"{Orders.Amount} = 1", 1, 1, 3, true},
        {u"{Orders.Amount} = 1", 1, 1, 1, false},
        {u"{Orders.Amount} = 1", 0, 1, 3, false},
        {u"{Orders.Amount} = 1 or {Orders.Region} = 'x'", 1, 0, 3, false},
        {u"Length({Orders.Region}) > 1", 1, 1, 3, false},
    };
    for (const auto& example : cases) {
        // The report is shared by the rows, so an empty text must remove the formula the row
        // before may have left.
        if (*example.selection)
            select(example.selection);
        else
            m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, nullptr);
        m_server.flags = {{3, example.pushDown}, {4, example.orSelections}};
        DSQuerySetUp setUp(*m_report.definition, 0, 2, example.ranges, m_server, m_factory);
        ASSERT_EQ(setUp.refreshServerLists(), 0u);
        // The ranges are built before the decision, because whether the selection is whole shows
        // itself in turning it into ranges.
        DatabaseFieldRangeTree tree;
        ASSERT_EQ(setUp.buildServerFieldRanges(tree), 0u);
        // Begins as the wrong answer, so a decision that wrote nothing would fail the row.
        bool onServer = !example.onServer;
        ASSERT_EQ(setUp.decideSelectionOnServer(onServer), 0u);
        EXPECT_EQ(onServer, example.onServer) << CString(example.selection).ToUtf8() << " " << example.ranges;
    }
}

} // namespace

namespace {

// conditions lists the condition lines expected from the query: none or one in these cases.
// othersOption is 0 to discard the records outside the named groups, 1 to keep them together and 2
// to keep them separate.
struct NamedGroupsCase {
    const char* name;
    int32_t othersOption;
    const char16_t* selection;
    std::vector<std::string> conditions;
};

class NamedGroupsQueryTest : public QuerySetUpTest, public ::testing::WithParamInterface<NamedGroupsCase> {};

// A group of named groups selects the records of its groups when it
// discards the others, and nothing when it keeps them.
TEST_P(NamedGroupsQueryTest, TheNamedGroupsConditionsSelectOnlyWhenTheOthersAreDiscarded)
{
    const NamedGroupsCase& c = GetParam();
    // The group is on Region in specified order, the order whose groups are given by the named
    // ranges below.
    RDGroupOptions options(m_region, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList named;
    ASSERT_TRUE(named.addRange(u"East", u"{Orders.Region} = 'E'"));
    ASSERT_TRUE(named.addRange(u"North", u"{Orders.Region} = 'N'"));
    named.othersOption = c.othersOption;
    options.setValueRangeList(&named);
    m_group->setGroupOptions(options);
    if (c.selection)
        select(c.selection);
    std::vector<std::string> conditions;
    // rfind with position 0 tests for a prefix. The matching lines are gathered in a list, so that
    // sending no condition differs from sending an empty one.
    for (const std::string& call : setUp(0, 2))
        if (call.rfind("condition", 0) == 0)
            conditions.push_back(call);
    EXPECT_EQ(conditions, c.conditions);
}

// When the others are discarded, the two named conditions on Region merge into one list, 'E' and
// 'N', and a record selection is joined to it by and. When the others are kept, the same condition
// would lose their records, so at most the record selection is sent.
INSTANTIATE_TEST_SUITE_P(Others, NamedGroupsQueryTest,
    ::testing::Values(NamedGroupsCase{"Discarded", 0, nullptr, {"condition {Region} #1 array:0x200C['E', 'N']"}},
        NamedGroupsCase{"Together", 1, nullptr, {}}, NamedGroupsCase{"Separate", 2, nullptr, {}},
        NamedGroupsCase{"DiscardedWithSelection", 0, u"{Orders.Amount} > 5",
            {"condition and({Amount} #5 5, {Region} #1 array:0x200C['E', 'N'])"}},
        NamedGroupsCase{"KeptWithSelection", 2, u"{Orders.Amount} > 5", {"condition {Amount} #5 5"}}),
    [](const ::testing::TestParamInfo<NamedGroupsCase>& info) { return std::string(info.param.name); });

// A comparison with a parameter's value is no range the server is handed:
// the reading pass evaluates it, and the rest of the selection still goes.
TEST_F(QuerySetUpTest, AComparisonWithAParameterStaysWithTheReadingPass)
{
    auto* least = new RDPromptingVarFieldDefinition(m_report.fields, u"Least", 1, RDFieldDefinition::NumberType);
    least->setDiscreteOrRangeKind(true, false, false);
    ASSERT_TRUE(m_report.fields->addField(least));
    // Under and, the parameter's part can be dropped: the server then returns too many records and
    // the reading pass removes the surplus. Under or, dropping it would lose records that meet
    // only that part, so nothing is sent. The last row has no parameter and is complete.
    const struct {
        const char16_t* selection;
        const char* condition;
        bool incomplete;
    } cases[] = {
        {u"{Orders.Amount} > {?Least}", "", true},
        {u"{Orders.Amount} > {?Least} and {Orders.Region} = 'N'", "{Region} #1 'N'", true},
        {u"{Orders.Amount} > {?Least} or {Orders.Region} = 'N'", "", true},
        {u"{Orders.Region} = 'N'", "{Region} #1 'N'", false},
    };
    for (const auto& example : cases) {
        select(example.selection);
        // Push-down and or are both allowed and ranges is 3, so an unfinished selection is the one
        // reason left for a false answer.
        m_server.flags = {{3, 1}, {4, 1}};
        DSQuerySetUp setUp(*m_report.definition, 0, 2, 3, m_server, m_factory);
        ASSERT_EQ(setUp.refreshServerLists(), 0u);
        DatabaseFieldRangeTree tree;
        ASSERT_EQ(setUp.buildServerFieldRanges(tree), 0u);
        std::string condition;
        // this-> is needed because the local setUp hides the method. The helper builds a second
        // set-up with the same levels and ranges, so its condition can be compared with the state
        // of the local one.
        for (const std::string& call : this->setUp(0, 2, nullptr, nullptr, 3))
            if (call.rfind("condition ", 0) == 0)
                condition = call.substr(10);
        const std::string text = CString(example.selection).ToUtf8();
        EXPECT_EQ(condition, example.condition) << text;
        EXPECT_EQ(setUp.isSelectionIncomplete(), example.incomplete) << text;
        bool onServer = example.incomplete;
        ASSERT_EQ(setUp.decideSelectionOnServer(onServer), 0u);
        EXPECT_EQ(onServer, !example.incomplete) << text;
    }
}

// A server that can sort still leaves the sort to the reading pass when the
// report's tables are not joined into one query by its links.
TEST_F(QuerySetUpTest, TablesTheLinksDoNotJoinCancelSortingOnTheServer)
{
    m_report.definition->insertRecordSortField(0, new RDSortField(m_region, 0));
    // The links matter only for a server that can sort: with canSort 0 the answer is false and the
    // tables are not asked about. In the last row the question itself fails; its status is passed
    // on and onServer still has to become false.
    const struct {
        uint16_t canSort;
        bool unlinked;
        uint32_t failure;
        uint32_t status;
        bool onServer;
        bool tablesAsked;
    } cases[] = {
        {1, false, 0, 0, true, true},
        {1, true, 0, 0, false, true},
        {0, true, 0, 0, false, false},
        {0, false, 0, 0, false, false},
        {1, false, 31826, 31826, false, true},
    };
    for (const auto& example : cases) {
        m_server.flags = {{1, example.canSort}};
        m_server.tablesUnlinked = example.unlinked;
        m_server.tablesFailure = example.failure;
        // The server double is shared by the rows, so a question noted in an earlier row would
        // count for this one.
        m_server.asked.clear();
        DSQuerySetUp setUp(*m_report.definition, 0, 2, 1, m_server, m_factory);
        ASSERT_EQ(setUp.refreshServerLists(), 0u);
        // Makes sure the criteria themselves are complete, so that a false answer comes from the
        // server or the links.
        ASSERT_FALSE(setUp.isSortingIncomplete());
        bool onServer = !example.onServer;
        EXPECT_EQ(setUp.decideSortingOnServer(onServer), example.status);
        EXPECT_EQ(onServer, example.onServer) << example.canSort << " " << example.unlinked;
        // The double notes the question about the tables as -1 in its list of what was asked.
        const bool asked = std::find(m_server.asked.begin(), m_server.asked.end(), -1) != m_server.asked.end();
        EXPECT_EQ(asked, example.tablesAsked) << example.canSort << " " << example.unlinked;
    }
    m_server.tablesFailure = 0;
}

// conditions holds one formula text for each triggered alert. condition is the term expected from
// the query, without its leading word, and incomplete tells whether part of the selection could
// not be handed over.
struct TriggeredAlertsCase {
    const char* name;
    std::vector<const char16_t*> conditions;
    uint16_t orSelections;
    const char* condition;
    bool incomplete;
};

class TriggeredAlertsQueryTest : public QuerySetUpTest,
                                 public ::testing::WithParamInterface<TriggeredAlertsCase> {};

// The records of triggered alerts are those that meet one of their
// conditions, with the record selection.
TEST_P(TriggeredAlertsQueryTest, TheTriggeredAlertsConditionsSelectUnderTheRecordSelection)
{
    const TriggeredAlertsCase& c = GetParam();
    select(u"{Orders.Amount} > 5");
    std::vector<const RDReportAlert*> alerts;
    int32_t number = 0;
    for (const char16_t* text : c.conditions) {
        auto* alert = new RDReportAlert(m_report.definition);
        // The running number gives each alert a name of its own: alert1, alert2.
        alert->setName(CString(u"alert") + CString::FromUtf8(std::to_string(++number)));
        ASSERT_GE(m_report.definition->addAlert(alert), 1);
        RDFormulaFieldDefinition* condition = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(u"", condition, RDFieldDefinition::AlertCondition), 0u);
        condition->setFormulaText(text, 0);
        alert->setConditionFormula(condition);
        // The list only points to the alerts, which have been added to the definition. The set-up
        // is given this list before the query is built.
        alerts.push_back(alert);
    }
    m_server.flags = {{4, c.orSelections}};
    DSQuerySetUp setUp(*m_report.definition, 0, 2, 3, m_server, m_factory);
    setUp.setTriggeredAlerts(alerts);
    ASSERT_EQ(setUp.refreshServerLists(), 0u);
    RecordingQuery query;
    bool nothing = true;
    bool never = true;
    ASSERT_EQ(setUp.setUpQuery(query, nothing, never), 0u);
    std::string condition;
    for (const std::string& call : query.calls)
        if (call.rfind("condition ", 0) == 0)
            condition = call.substr(10);
    EXPECT_EQ(condition, c.condition);
    EXPECT_EQ(setUp.isSelectionIncomplete(), c.incomplete);
}

// Alert conditions are joined by or, and the result is joined to the record selection by and. Two
// equalities on Region become one list, which comes out as 'E', 'N' although 'N' was given first.
// If the server cannot take or, or if one alert gives no range, the whole alert part is dropped,
// because sending only some of the alerts would lose the records of the rest. The record selection
// is still sent and incomplete is set.
INSTANTIATE_TEST_SUITE_P(Alerts, TriggeredAlertsQueryTest,
    ::testing::Values(TriggeredAlertsCase{"None", {}, 1, "{Amount} #5 5", false},
        TriggeredAlertsCase{"One", {u"{Orders.Region} = 'N'"}, 1, "and({Amount} #5 5, {Region} #1 'N')", false},
        TriggeredAlertsCase{"TwoOfOneField", {u"{Orders.Region} = 'N'", u"{Orders.Region} = 'E'"}, 1,
            "and({Amount} #5 5, {Region} #1 array:0x200C['E', 'N'])", false},
        TriggeredAlertsCase{"TwoFields", {u"{Orders.Region} = 'N'", u"{Orders.Amount} < 2"}, 1,
            "and({Amount} #5 5, or({Region} #1 'N', {Amount} #3 2))", false},
        TriggeredAlertsCase{"TwoFieldsWithoutOr", {u"{Orders.Region} = 'N'", u"{Orders.Amount} < 2"}, 0,
            "{Amount} #5 5", true},
        TriggeredAlertsCase{"NoRange", {u"{Orders.Region} = 'N'", u"Length({Orders.Region}) > 2"}, 1,
            "{Amount} #5 5", true}),
    [](const ::testing::TestParamInfo<TriggeredAlertsCase>& info) { return std::string(info.param.name); });

} // namespace
