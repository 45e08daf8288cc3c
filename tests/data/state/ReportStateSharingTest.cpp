// The report state shared by counted reference, and the settings and flags
// it keeps for its owners.
#include "data/items/DSDataFieldOffsetItem.h"
#include "tests/data/state/ReportStateTestSupport.h"

using namespace statetest;

namespace {

// Checks that a report state starts with no uses, deletes itself at the release that returns 0,
// and hands back the option words and change flags it was given until they are cleared. The
// deletion is seen from outside, through the hold count of a field that an item in the state
// refers to.
class ReportStateSharingTest : public ReportStateTest {};

TEST_F(ReportStateSharingTest, TheLastReleaseDeletesTheStateAndWhatItHolds)
{
    const uint16_t holds = m_amount->getHoldCount();
    auto* state = new DSReportState(m_report.definition);
    ASSERT_TRUE(state->getDatabaseFields().add(new DSDataFieldOffsetItem(m_amount, 0, 0)));
    EXPECT_EQ(m_amount->getHoldCount(), holds + 1);
    EXPECT_EQ(state->getUseCount(), 0u);
    EXPECT_EQ(state->addRef(), 1u);
    EXPECT_EQ(state->addRef(), 2u);
    EXPECT_EQ(state->release(), 1u);
    EXPECT_EQ(m_amount->getHoldCount(), holds + 1);
    // The state is gone after this call, so the next check reads the field, which the report still
    // owns.
    EXPECT_EQ(state->release(), 0u);
    EXPECT_EQ(m_amount->getHoldCount(), holds);
}

TEST_F(ReportStateSharingTest, OptionWordsAndChangeFlagsAreKept)
{
    m_state->setOptionWords(1, 2, 3);
    // Indices -1 and 3 lie just outside the three words and must read as 0.
    for (int32_t index = -1; index < 4; ++index)
        EXPECT_EQ(m_state->getOptionWord(index), index >= 0 && index < 3 ? index + 1 : 0) << index;
    m_state->changeFlags().recurringFormulasChanged = 1;
    m_state->changeFlags().topNChanged = 1;
    DSReportStateChangeFlags copied;
    m_state->copyChangeFlags(copied);
    EXPECT_EQ(copied.recurringFormulasChanged, 1);
    EXPECT_EQ(copied.topNChanged, 1);
    EXPECT_EQ(copied.constantFormulasChanged, 0);
    m_state->clearChangeFlags();
    EXPECT_EQ(m_state->getChangeFlags().recurringFormulasChanged, 0);
    EXPECT_EQ(m_state->getChangeFlags().topNChanged, 0);
}

} // namespace
