// What the report state keeps of the server's work after its check decided
// it: whether the server sorts the records and whether it applies the
// record selection, with what the server can do and the data sets' ranges.
#include "data/query/DSQueryCheckServices.h"

#include "report/fields/RDSortField.h"
#include "tests/data/ranges/RangeTestSupport.h"
#include "tests/data/ranges/RecordingSelectionFactory.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct ServerWorkCase {
    const char* name;
    int32_t groupDirection;
    bool recordSort;
    const char16_t* selection;
    std::map<int32_t, uint16_t> capabilities;
    bool tablesUnlinked;
    int32_t ranges;
    int16_t sorting;
    int16_t selecting;
};

class QueryCheckServicesTest : public statetest::ReportStateTest,
                               public ::testing::WithParamInterface<ServerWorkCase> {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        m_amount->addUse();
        m_region->addUse();
        m_group = addGroup();
    }
    void select(const char16_t* text)
    {
        RDFormulaFieldDefinition* selection = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(u"selection", selection, RDFieldDefinition::RecordSelection),
            0u);
        selection->setFormulaText(text, 0);
        m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, selection);
    }

    rangetest::SetCapabilities m_server;
    rangetest::RecordingFactory m_factory;
    RDGroupAreaPair* m_group = nullptr;
};

TEST_P(QueryCheckServicesTest, TheStateKeepsWhatTheServerDoes)
{
    const ServerWorkCase& c = GetParam();
    RDGroupOptions options(m_amount, 0, c.groupDirection);
    m_group->setGroupOptions(options);
    if (c.recordSort)
        m_report.definition->insertRecordSortField(0, new RDSortField(m_region, 0));
    if (c.selection)
        select(c.selection);
    m_server.flags = c.capabilities;
    m_server.tablesUnlinked = c.tablesUnlinked;
    m_state->setGroupRange(0, 2, true);
    // What the state held before is replaced, and the lists are fresh.
    m_state->setServerWork(static_cast<int16_t>(1 - c.sorting), static_cast<int16_t>(1 - c.selecting));
    m_state->markServerListsStale();

    ASSERT_EQ(DecideServerWork(*m_state, *m_report.definition, m_server, m_factory, c.ranges), 0u);
    EXPECT_EQ(m_state->getSortingOnServer(), c.sorting);
    EXPECT_EQ(m_state->getSelectionOnServer(), c.selecting);
    EXPECT_FALSE(m_state->areServerListsStale());
}

INSTANTIATE_TEST_SUITE_P(Reports, QueryCheckServicesTest,
    ::testing::Values(
        ServerWorkCase{"NothingToSortOrSelect", RDGroupOptions::OriginalOrder, false, nullptr, {{1, 0}}, false, 1, 1, 1},
        ServerWorkCase{"TheServerSortsByTheGroup", RDGroupOptions::Ascending, true, nullptr, {}, false, 1, 1, 1},
        ServerWorkCase{"TheServerCannotSort", RDGroupOptions::Ascending, false, nullptr, {{1, 0}}, false, 1, 0, 1},
        ServerWorkCase{"TheLinksDoNotJoinTheTables", RDGroupOptions::Ascending, false, nullptr, {}, true, 1, 0, 1},
        ServerWorkCase{"AWholeSelectionOfGroupRecords", RDGroupOptions::Ascending, false, u"{Orders.Amount} = 1", {},
            false, 3, 1, 1},
        ServerWorkCase{"AWholeSelectionOfOneRange", RDGroupOptions::Ascending, false, u"{Orders.Amount} = 1", {},
            false, 1, 1, 0},
        ServerWorkCase{"ASelectionTheServerCannotTake", RDGroupOptions::Ascending, false, u"{Orders.Amount} = 1",
            {{3, 0}}, false, 3, 1, 0},
        ServerWorkCase{"ASelectionOfNoRanges", RDGroupOptions::Ascending, false, u"Length({Orders.Region}) > 1", {},
            false, 3, 1, 0}),
    [](const ::testing::TestParamInfo<ServerWorkCase>& info) { return std::string(info.param.name); });

// A server that cannot be asked does nothing: the check goes on, and the
// reading meets the failure when it opens its query.
TEST_F(QueryCheckServicesTest, AServerThatCannotBeAskedDoesNothing)
{
    RDGroupOptions options(m_amount, 0, RDGroupOptions::Ascending);
    m_group->setGroupOptions(options);
    m_state->setGroupRange(0, 2, true);
    m_state->setServerWork(1, 1);
    m_server.failure = 31816;
    EXPECT_EQ(DecideServerWork(*m_state, *m_report.definition, m_server, m_factory, 3), 0u);
    EXPECT_EQ(m_state->getSortingOnServer(), 0);
    EXPECT_EQ(m_state->getSelectionOnServer(), 0);
    EXPECT_FALSE(m_server.asked.empty());
}

// A report with no database interface of the engine has nothing done on the
// server, whatever the state held.
TEST_F(QueryCheckServicesTest, WithoutADatabaseNothingIsDoneOnTheServer)
{
    ASSERT_EQ(DSQueryCheckServices::databaseInterfaceOf(m_report.definition), nullptr);
    m_state->setGroupRange(0, 2, true);
    m_state->setServerWork(1, 1);
    m_state->markServerListsStale();
    DSQueryCheckServices services;
    ASSERT_EQ(services.refreshServerLists(*m_state), 0u);
    ASSERT_EQ(services.decideServerWork(*m_state), 0u);
    EXPECT_EQ(m_state->getSortingOnServer(), 0);
    EXPECT_EQ(m_state->getSelectionOnServer(), 0);
    EXPECT_FALSE(m_state->areServerListsStale());
}

} // namespace
