// The totaller info provider this layer installs for the report state: the
// summary infos of the running totals a check makes through it, the
// totaller info made for a data source's levels, and the edits of a report
// that make a recorded info stale.
#include "totals/tree/DSTotallerInfoInstallation.h"

#include "data/state/DSReportState.h"
#include "data/state/DSStateChange.h"
#include "data/state/DSTotallerInfoProvider.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSTotallerInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace reporttest;

namespace {

// The members are public because the edits in the case tables are lambdas that reach them through
// a reference to this class. The class TEST_F derives could not use protected members that way.
class TotallerInfoInstallationTest : public ReportTest {
public:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_quantity = m_report.addDatabaseField(u"Orders", u"Quantity", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        // Read before the install below replaces it, since TearDown has to put this one back.
        m_previous = GetTotallerInfoProvider();
        InstallTotallerInfoProvider();
        m_state = std::make_unique<DSReportState>(m_report.definition);
    }
    void TearDown() override
    {
        // The state goes first, while the provider it worked with is still installed and the
        // report it points to still exists.
        m_state.reset();
        SetTotallerInfoProvider(m_previous);
        ReportTest::TearDown();
    }

    RDRunningTotalFieldDefinition* runningTotal(RDFieldDefinition* field, const CString& name)
    {
        auto* total = new RDRunningTotalFieldDefinition(m_report.fields, field, 0, nullptr, 0, name, nullptr,
            nullptr, 0);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so can't be
        // used in a function that returns one.
        EXPECT_TRUE(m_report.fields->addField(total));
        total->addUse();
        return total;
    }

    void addGroup()
    {
        // The new pair takes the present number of groups as its index: 0 for the first, 1 for the
        // next. All of them group by Region.
        auto* group = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()),
            m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(m_region, 0, RDGroupOptions::Ascending));
    }

    void addSummary(RDFieldDefinition* field, RDAreaPair* pair)
    {
        auto* summary = new RDSummaryFieldDefinition(m_report.fields, u"s", field, pair);
        // The key is set before the field is added to the manager.
        summary->setKey(0, nullptr, 0, -1, 0);
        ASSERT_TRUE(m_report.fields->addField(summary));
        summary->addUse();
    }

    // The tests reach the provider's summary infos through this call: the state's check is what
    // makes or rebuilds the list.
    void check()
    {
        DSStateChange change;
        ASSERT_EQ(m_state->checkForChanges(nullptr, change, 0, false), Status::Ok);
    }

    // The summarized fields of the state's running-total infos, in order.
    std::vector<RDFieldDefinition*> summarizedFields() const
    {
        std::vector<RDFieldDefinition*> fields;
        const DSSummaryInfoList* list = m_state->getSummaryInfoList();
        // A state without a list gives an empty vector, so a comparison fails cleanly instead of
        // reading through null.
        for (uint16_t i = 0; list && i < list->getSize(); ++i)
            fields.push_back(list->getAt(i)->getSummarizedField());
        return fields;
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_quantity = nullptr;
    RDFieldDefinition* m_region = nullptr;
    const DSTotallerInfoProvider* m_previous = nullptr;
    std::unique_ptr<DSReportState> m_state;
};

TEST_F(TotallerInfoInstallationTest, TheCheckMakesOneSummaryInfoPerRunningTotalInTheirOrder)
{
    // Quantity comes first here although Amount was added first as a database field, so the result
    // shows that the list follows the running totals and not the fields they sum.
    runningTotal(m_quantity, u"Pieces");
    runningTotal(m_amount, u"Balance");
    check();
    ASSERT_NE(m_state->getSummaryInfoList(), nullptr);
    EXPECT_EQ(summarizedFields(), (std::vector<RDFieldDefinition*>{m_quantity, m_amount}));
    uintptr_t context = 0;
    // The call returns the routine and fills context too; each info must carry both, since they
    // belong together.
    const auto routine = m_report.definition->getStringCompareRoutine(context);
    for (uint16_t i = 0; i < m_state->getSummaryInfoList()->getSize(); ++i) {
        EXPECT_EQ(m_state->getSummaryInfoList()->getAt(i)->getCompareRoutine(), routine) << i;
        EXPECT_EQ(m_state->getSummaryInfoList()->getAt(i)->getCompareContext(), context) << i;
    }
}

TEST_F(TotallerInfoInstallationTest, TheListIsRebuiltOnlyWhenRunningTotalsChangeOrNoneIsHeld)
{
    struct Case {
        const char* edit;
        std::function<void(TotallerInfoInstallationTest&)> apply;
        bool rebuilt;
        // How many running totals the edit adds to the report, and so how much longer the list
        // must be afterwards.
        size_t totalsAdded;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TotallerInfoInstallationTest&) {}, false, 0},
        {"a running total added", [](TotallerInfoInstallationTest& t) { t.runningTotal(t.m_quantity, u"Pieces"); },
            true, 1},
        {"a summary added", [](TotallerInfoInstallationTest& t) {
             t.addSummary(t.m_amount, t.m_report.definition->getReportAreaPair());
         }, false, 0},
        {"the held list dropped", [](TotallerInfoInstallationTest& t) { t.m_state->setSummaryInfoList(nullptr); },
            true, 0},
    };
    runningTotal(m_amount, u"Balance");
    // The report is shared by all cases, so an added running total stays for the later ones: the
    // list has 1 entry up to the second case's edit and 2 from then on.
    size_t totals = 1;
    for (const Case& c : cases) {
        // A new state for each case, checked once before the edit, so that only this case's edit
        // can lead to a rebuild.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        check();
        DSSummaryInfoList* before = m_state->getSummaryInfoList();
        ASSERT_NE(before, nullptr) << c.edit;
        EXPECT_EQ(before->getSize(), totals) << c.edit;
        // A use of our own tells a rebuilt list from the one kept.
        before->addRef();
        c.apply(*this);
        totals += c.totalsAdded;
        check();
        // Comparing the pointers is sound only while before is still held: the memory of a freed
        // list could be given to the new one, and the two would look the same.
        EXPECT_EQ(m_state->getSummaryInfoList() != before, c.rebuilt) << c.edit;
        ASSERT_NE(m_state->getSummaryInfoList(), nullptr) << c.edit;
        EXPECT_EQ(m_state->getSummaryInfoList()->getSize(), totals) << c.edit;
        before->release();
    }
}

TEST_F(TotallerInfoInstallationTest, TheTotallerInfoIsMadeForTheReportAndGoesStaleWithItsTotals)
{
    struct Case {
        const char* edit;
        std::function<void(TotallerInfoInstallationTest&)> apply;
        // Whether the edit must make an info that was already handed out count as changed.
        bool stale;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TotallerInfoInstallationTest&) {}, false},
        {"a group added", [](TotallerInfoInstallationTest& t) { t.addGroup(); }, true},
        {"a summary of the group", [](TotallerInfoInstallationTest& t) {
             t.addSummary(t.m_amount, t.m_report.definition->getGroupAreaPair(0));
         }, true},
        {"a running total added", [](TotallerInfoInstallationTest& t) { t.runningTotal(t.m_amount, u"Balance"); },
            false},
    };
    // The first group exists before the loop, so the summary case has a group 0 to stand on.
    addGroup();
    for (const Case& c : cases) {
        m_state = std::make_unique<DSReportState>(m_report.definition);
        // Worked out anew in each case, since the group added by the second one stays in the
        // report: the value is 2 with one group and 3 with two.
        m_state->setGroupRange(0, static_cast<uint16_t>(m_report.definition->getNGroups() + 1), true);
        CSObject* made = nullptr;
        ASSERT_EQ(m_state->getTotallerInfo(made), Status::Ok) << c.edit;
        // The state hands out a plain CSObject. The cast gives null for an object of another type,
        // so the next assertion checks the type as well.
        const auto* info = dynamic_cast<const DSTotallerInfo*>(made);
        ASSERT_NE(info, nullptr) << c.edit;
        EXPECT_EQ(info->getGroupCount(), m_report.definition->getNGroups()) << c.edit;
        // Not stale before the edit, so the answer after it can only come from the edit.
        EXPECT_FALSE(m_state->isTotallerInfoChanged()) << c.edit;
        c.apply(*this);
        // A new running total leaves the totaller info valid, although the same kind of edit makes
        // the summary info list be rebuilt in the test above. A group or a summary of a group does
        // make it stale.
        EXPECT_EQ(m_state->isTotallerInfoChanged(), c.stale) << c.edit;
    }
}

} // namespace
