// The Time page in a sheet, chosen from and typed into as a person would,
// and what it writes into the field format it edits.
#include "designer/format/VTimeFieldFormatPage.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "widgets/sheets/CSPropertySheet.h"

namespace {

using namespace formatdialogtest;

// The page with what its controls showed when the sheet's OK reached it.
class TimeFieldFormatPageWatched : public VTimeFieldFormatPage {
public:
    // The starting values are ones the tests don't expect: -1 is neither BST_UNCHECKED nor
    // BST_CHECKED, and amEnabled is true where the tests want false. If OnKillActive never ran,
    // the checks would fail.
    bool amEnabled = true;
    int useDefaultState = -1;
    int twelveHourState = -1;

    // The sheet calls this on its active page when OK is clicked, while the controls still exist.
    // They are read before the base class handles the call, since after the dialog has ended there
    // are no windows left to ask.
    BOOL OnKillActive() override
    {
        amEnabled = ::IsWindowEnabled(GetDlgItem(AmStringId)) != FALSE;
        useDefaultState = static_cast<int>(SendDlgItemMessageW(m_hWnd, UseSystemDefaultId, BM_GETCHECK, 0, 0));
        twelveHourState = static_cast<int>(SendDlgItemMessageW(m_hWnd, TwelveHourId, BM_GETCHECK, 0, 0));
        return VTimeFieldFormatPage::OnKillActive();
    }
};

class VTimeFieldFormatPageTest : public ::testing::Test {
protected:
    INT_PTR runPage(TimeFieldFormatPageWatched& page, const std::string& steps)
    {
        // The page gets pointers to the fixture's two formats and writes its result there, which
        // is why the tests read common and time after the run.
        EXPECT_TRUE(page.setTimeSample(nullptr, nullptr, 10, &common, &time));
        CSPropertySheet sheet(17006u);
        // The sheet refers to the caller's page and doesn't copy it, so what the page recorded can
        // be read once the sheet is gone.
        sheet.AddPage(&page);
        return RunFormatDialog(sheet, steps);
    }

    FormatDialogResources resources;
    // Both formats live as long as the test, so a second page opened in it starts from what the
    // first one stored.
    RDCommonFieldFormat common;
    RDTimeFieldFormat time;
};

TEST_F(VTimeFieldFormatPageTest, ChoosingNoneStoresAnEmptySeparatorAndReopeningShowsNone)
{
    TimeFieldFormatPageWatched page;
    ASSERT_EQ(runPage(page, "pick 25916 None\nclick 1\n"), IDOK);
    EXPECT_TRUE(time.getHourMinuteSeparator().IsEmpty());
    // An empty separator is a real value, not a mixed one: its bit must be set, or the empty
    // string would mean that nothing is known.
    EXPECT_TRUE(time.carries(RDTimeFieldFormatInstance::HourMinuteSeparatorBit));
    EXPECT_EQ(time.getMinuteSecondSeparator(), CString(u":"));
    EXPECT_EQ(page.useDefaultState, static_cast<int>(BST_UNCHECKED)) << "a choice leaves the system default";
    TimeFieldFormatPageWatched reopened;
    ASSERT_EQ(runPage(reopened, "click 1\n"), IDOK);
    // The page shows the word None for the empty string. Confirming it again must store the empty
    // string, not the word.
    EXPECT_EQ(reopened.values().hourMinuteSeparator, CString(u"None"));
    EXPECT_TRUE(time.getHourMinuteSeparator().IsEmpty());
}

TEST_F(VTimeFieldFormatPageTest, TheTwentyFourHourClockDisablesTheAmPmControls)
{
    TimeFieldFormatPageWatched page;
    ASSERT_EQ(runPage(page, "click 16722\nclick 1\n"), IDOK);
    EXPECT_FALSE(page.amEnabled);
    EXPECT_EQ(time.getTimeBase(), RDTimeFieldFormatInstance::TwentyFourHour);
    EXPECT_EQ(page.useDefaultState, static_cast<int>(BST_UNCHECKED));
}

TEST_F(VTimeFieldFormatPageTest, AMixedClockShowsNeitherRadioAndKeepsTheClockMixed)
{
    // Clearing the bit is what makes the clock mixed; the time base itself is left as it was.
    time.setSetMask(time.getSetMask() & ~RDTimeFieldFormatInstance::TimeBaseBit);
    TimeFieldFormatPageWatched page;
    // Another list is changed on purpose, so the page has something to write and the clock must
    // stay mixed through that write.
    ASSERT_EQ(runPage(page, "pick 16725 5\nclick 1\n"), IDOK);
    EXPECT_EQ(page.twelveHourState, static_cast<int>(BST_UNCHECKED));
    // With no clock chosen the AM text is disabled, just as it is for the 24-hour clock.
    EXPECT_FALSE(page.amEnabled);
    EXPECT_FALSE(time.carries(RDTimeFieldFormatInstance::TimeBaseBit));
    EXPECT_EQ(time.getHourType(), RDTimeFieldFormatInstance::NumericNoLeadingZero);
}

TEST_F(VTimeFieldFormatPageTest, TickingUseSystemDefaultTakesTheDefaultsAndKeepsTheFormulaBits)
{
    // The start is set so that each effect shows: unticked, so the click ticks the box; NoPart,
    // which the defaults must replace; and bit 0x40000 cleared, which they must leave alone.
    common.setUseSystemDefaults(0);
    time.setHourType(RDTimeFieldFormatInstance::NoPart);
    time.setSetMask(time.getSetMask() & ~0x40000u);
    TimeFieldFormatPageWatched page;
    ASSERT_EQ(runPage(page, "click 16516\nclick 1\n"), IDOK);
    EXPECT_EQ(page.useDefaultState, static_cast<int>(BST_CHECKED));
    EXPECT_EQ(common.getUseSystemDefaults(), 1);
    EXPECT_NE(time.getHourType(), RDTimeFieldFormatInstance::NoPart);
    // All nine low bits are set again by the defaults, while 0x40000 lies outside 0x1FF and stays
    // clear.
    EXPECT_EQ(time.getSetMask() & 0x1FFu, 0x1FFu);
    EXPECT_EQ(time.getSetMask() & 0x40000u, 0u) << "the hour formula stays mixed";
}

TEST_F(VTimeFieldFormatPageTest, TypingAnAmTextUnticksUseSystemDefaultAndStoresTheText)
{
    ASSERT_EQ(common.getUseSystemDefaults(), 1);
    TimeFieldFormatPageWatched page;
    // Home and then Shift+End select the text already there, so the typing replaces it and isn't
    // added to it.
    ASSERT_EQ(runPage(page, "click 16723\nkey Home\nkey Shift+End\ntype a.m.\nclick 1\n"), IDOK);
    EXPECT_EQ(page.useDefaultState, static_cast<int>(BST_UNCHECKED));
    EXPECT_EQ(common.getUseSystemDefaults(), 0);
    EXPECT_EQ(time.getAmString(), CString(u"a.m."));
}

} // namespace
