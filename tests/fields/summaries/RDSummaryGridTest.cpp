// The link between a summary and the grid it is taken in: the first grid
// to claim a summary keeps it, and whichever of the two goes first leaves
// the other without a reference to it.
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/summaries/RDSummaryGrid.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>

using namespace reporttest;

namespace {

// A grid of no levels: the link is all that is asked of it.
class SummaryGridLinkGrid final : public RDSummaryGrid {
public:
    int32_t countBaseLevels(uint32_t) const override { return 0; }
    RDFieldDefinition* getBaseLevelField(uint32_t, int32_t) const override { return nullptr; }
    uint32_t createGridSummary(RDFieldDefinition*, int32_t, RDSummaryFieldDefinition*& summary) override
    {
        summary = nullptr;
        return Status::NotSupported;
    }
    uint32_t refreshSummaryFormats(const RDFieldDefinition&, bool) override { return 0; }
};

class SummaryGridLinkTest : public ReportTest {
protected:
    std::unique_ptr<RDSummaryFieldDefinition> makeGridSummary()
    {
        RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        auto made = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), amount, nullptr);
        made->setLocationKind(RDSummaryFieldDefinition::CrossTabLocation);
        return made;
    }
    TestReport m_report;
};

TEST_F(SummaryGridLinkTest, TheFirstGridToClaimASummaryKeepsItUntilItLetsGo)
{
    std::unique_ptr<RDSummaryFieldDefinition> summary = makeGridSummary();
    EXPECT_EQ(summary->getGrid(), nullptr) << "a summary no grid claimed has none";
    SummaryGridLinkGrid first;
    SummaryGridLinkGrid second;
    first.claimSummary(*summary);
    second.claimSummary(*summary);
    EXPECT_EQ(summary->getGrid(), &first);
    second.releaseSummary(*summary);
    EXPECT_EQ(summary->getGrid(), &first) << "a grid that never had it cannot let it go";
    first.releaseSummary(*summary);
    EXPECT_EQ(summary->getGrid(), nullptr);
    second.claimSummary(*summary);
    EXPECT_EQ(summary->getGrid(), &second);
}

TEST_F(SummaryGridLinkTest, AGridThatGoesLeavesItsSummariesWithoutIt)
{
    std::unique_ptr<RDSummaryFieldDefinition> summary = makeGridSummary();
    {
        SummaryGridLinkGrid grid;
        grid.claimSummary(*summary);
        ASSERT_EQ(summary->getGrid(), &grid);
    }
    EXPECT_EQ(summary->getGrid(), nullptr);
}

TEST_F(SummaryGridLinkTest, ASummaryThatGoesIsForgottenByItsGrid)
{
    SummaryGridLinkGrid grid;
    std::unique_ptr<RDSummaryFieldDefinition> gone = makeGridSummary();
    std::unique_ptr<RDSummaryFieldDefinition> kept = makeGridSummary();
    grid.claimSummary(*gone);
    grid.claimSummary(*kept);
    gone.reset();
    // Letting the kept one go still finds it among the claimed; the one
    // deleted is not touched again (the sanitizer would see it).
    grid.releaseSummary(*kept);
    EXPECT_EQ(kept->getGrid(), nullptr);
    grid.claimSummary(*kept);
    EXPECT_EQ(kept->getGrid(), &grid);
}

} // namespace
