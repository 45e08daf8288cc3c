// The page margins dialog typed into and clicked as a person would, under
// the user's locale for the decimal separator.
#include "designer/format/VPageMarginDialog.h"

#include "tests/designer/format/FormatDialogFixture.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

namespace {

using namespace formatdialogtest;

// A margin with this value has no setting of its own and follows the page's default.
constexpr int32_t pageDialogUnset = PageMarginValues::NotSet;

// What the dialog showed when OK was pressed, read before it goes.
class PageMarginDialogWatched : public VPageMarginDialog {
public:
    using VPageMarginDialog::VPageMarginDialog;
    std::u16string leftText;
    std::u16string unitText;
    // A value the check box does not report, so a test can tell an unticked box from an OK that
    // was never pressed.
    int useDefaultState = -1;
    bool adjustEnabled = true;

    // The controls are read before the base runs, as the base may close the dialog. A refused OK
    // comes through here too, so after several presses the members hold what the last one saw.
    void OnOK() override
    {
        char16_t text[64] = {};
        GetDlgItemTextW(m_hWnd, LeftEditId, text, 64);
        leftText = text;
        GetDlgItemTextW(m_hWnd, FirstUnitLabelId, text, 64);
        unitText = text;
        useDefaultState = static_cast<int>(SendDlgItemMessageW(m_hWnd, UseDefaultMarginsId, BM_GETCHECK, 0, 0));
        adjustEnabled = ::IsWindowEnabled(GetDlgItem(AdjustAutomaticallyId)) != FALSE;
        VPageMarginDialog::OnOK();
    }
};

class VPageMarginDialogTest : public ::testing::Test {
protected:
    FormatDialogResources resources;
    // A page 10 inches wide and 11 high, its defaults a quarter inch.
    static constexpr SIZE page{14400, 15840};
    // The order, here and in getMargins, is left, right, top, bottom. 360 twips is a quarter of
    // the 1440 in an inch.
    static constexpr std::array<int32_t, 4> defaults{360, 360, 360, 360};
};

TEST_F(VPageMarginDialogTest, ALeftMarginPastTheLimitIsRefusedInTheUsersUnitAndSeparator)
{
    // The limit lies just under the full 10 inch width. The half inch right margin is not taken
    // off it, or it would read 9.50. The accepted 5.5 inches becomes 5.5 * 1440 = 7920 twips.
    const struct {
        const char* locale;
        const char* typed;
        const char16_t* refusal;
        const char* accepted;
        int32_t twips;
    } cases[] = {
        {"en_US.UTF-8", "9.9", u"Enter a number between 0.00 and 9.88.", "5.5", 7920},
        {"de_DE.UTF-8", "9,9", u"Enter a number between 0,00 and 9,88.", "5,5", 7920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        FormatDialogLocale locale(c.locale);
        // The message sink is shared by both rounds. Without this the second would also find the
        // refusal shown in the first.
        GetHeadlessMessageSink().clear();
        PageMarginDialogWatched dialog(nullptr, 0, {720, 720, 720, 720}, defaults, page);
        // The first OK is refused and leaves the dialog open, so the edit can be filled again and
        // OK pressed a second time. Exactly one message is expected for the two presses.
        const std::string steps = ReplaceEditText(VPageMarginDialog::LeftEditId, c.typed) + "click 1\n" +
            ReplaceEditText(VPageMarginDialog::LeftEditId, c.accepted) + "click 1\n";
        ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
        EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{c.refusal});
        std::array<int32_t, 4> margins{};
        dialog.getMargins(margins);
        EXPECT_EQ(margins, (std::array<int32_t, 4>{c.twips, 720, 720, 720}));
    }
}

TEST_F(VPageMarginDialogTest, ATextThatIsNoNumberIsRefusedAndKeepsTheDialogOpen)
{
    FormatDialogLocale locale("en_US.UTF-8");
    PageMarginDialogWatched dialog(nullptr, 0, {720, 720, 720, 720}, defaults, page);
    // Cancel can only be reached because the refused OK did not close the dialog; IDCANCEL as the
    // result is the proof.
    const std::string steps = ReplaceEditText(VPageMarginDialog::TopEditId, "wide") + "click 1\nclick 2\n";
    EXPECT_EQ(RunFormatDialog(dialog, steps), IDCANCEL);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Enter a number."});
}

TEST_F(VPageMarginDialogTest, TickingUseDefaultMarginsStaysTickedAndShowsTheDefaults)
{
    FormatDialogLocale locale("en_US.UTF-8");
    PageMarginDialogWatched dialog(nullptr, 1, {720, 720, 720, 720}, defaults, page);
    ASSERT_EQ(RunFormatDialog(dialog, "click 16516\nclick 1\n"), IDOK);
    EXPECT_EQ(dialog.useDefaultState, static_cast<int>(BST_CHECKED));
    EXPECT_FALSE(dialog.adjustEnabled);
    EXPECT_EQ(dialog.leftText, u"0.25");
    // The dialog was opened with this option at 1. Taking the default margins turns it off as well
    // as disabling its box.
    EXPECT_EQ(dialog.getAdjustAutomatically(), 0);
    std::array<int32_t, 4> margins{};
    dialog.getMargins(margins);
    // The edits show 0.25, yet the margins come back as not set and not as 360, so the page goes
    // on following its defaults.
    EXPECT_EQ(margins, (std::array<int32_t, 4>{pageDialogUnset, pageDialogUnset, pageDialogUnset, pageDialogUnset}));
}

TEST_F(VPageMarginDialogTest, TypingIntoAMarginUnticksUseDefaultMargins)
{
    FormatDialogLocale locale("en_US.UTF-8");
    PageMarginDialogWatched dialog(nullptr, 0, {pageDialogUnset, pageDialogUnset, pageDialogUnset, pageDialogUnset},
        defaults, page);
    ASSERT_EQ(RunFormatDialog(dialog, ReplaceEditText(VPageMarginDialog::BottomEditId, "1") + "click 1\n"), IDOK);
    EXPECT_EQ(dialog.useDefaultState, static_cast<int>(BST_UNCHECKED));
    EXPECT_TRUE(dialog.adjustEnabled);
    std::array<int32_t, 4> margins{};
    dialog.getMargins(margins);
    // Typing one margin makes all four explicit: the bottom becomes 1440 and the untouched three
    // take the 360 they were showing instead of staying unset.
    EXPECT_EQ(margins, (std::array<int32_t, 4>{360, 360, 360, 1440}));
}

TEST_F(VPageMarginDialogTest, InCentimetresTheMarginsAndTheirLabelsFollowTheUnit)
{
    // The three guards are undone in reverse order: the unit first, then the locale, then this
    // one.
    const FormatDialogDefaultsAfresh madeInThisLocale;
    FormatDialogLocale locale("de_DE.UTF-8");
    FormatDialogUnit centimetres(1);
    PageMarginDialogWatched dialog(nullptr, 0, {567, 720, 720, 720}, defaults, page);
    ASSERT_EQ(RunFormatDialog(dialog, ReplaceEditText(VPageMarginDialog::RightEditId, "2,5") + "click 1\n"), IDOK);
    EXPECT_EQ(dialog.leftText, u"1,00");
    EXPECT_EQ(dialog.unitText, u"cm");
    std::array<int32_t, 4> margins{};
    dialog.getMargins(margins);
    // A centimetre counts as 567 twips, so 567 shows as 1,00. The typed 2,5 gives 1417.5, which is
    // rounded up to 1418.
    EXPECT_EQ(margins, (std::array<int32_t, 4>{567, 1418, 720, 720}));
}

} // namespace
