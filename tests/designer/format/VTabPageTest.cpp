// The Tabs page in a sheet, typed into and clicked as a person would: stops
// set in position order, set again, refused, deleted, and the twips they
// open from and return to, in centimetres and inches.
#include "designer/format/VTabPage.h"

#include "objects/text/RDTabStop.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <map>

namespace {

using namespace formatdialogtest;

// The page with what its controls showed when the sheet's OK reached it.
class TabPageWatched : public VTabPage {
public:
    std::u16string positionText;
    // One entry per list row, in the list's own order. It is appended to and not cleared, so each
    // run of the sheet needs a fresh page object.
    std::vector<std::u16string> items;
    std::map<int, bool> enabled;
    std::map<int, bool> checked;

    // The controls are read here because their windows are gone once the sheet has closed, while
    // the tests look at the results only after that. The base class runs last and its answer is
    // passed on, so watching does not alter whether the page lets go.
    BOOL OnKillActive() override
    {
        char16_t buffer[64] = {};
        GetDlgItemTextW(m_hWnd, PositionId, buffer, 64);
        positionText = buffer;
        HWND box = ::GetDlgItem(m_hWnd, PositionId);
        const auto count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            // CB_GETLBTEXT takes no buffer size, so the array must hold the longest item with its
            // terminator. Positions such as 500.00 stay far below 64.
            char16_t item[64] = {};
            SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
            items.emplace_back(item);
        }
        for (int id : {SetId, DeleteId, DeleteAllId})
            enabled[id] = ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) != FALSE;
        for (int id : {LeftId, RightId, CenterId, DecimalId})
            checked[id] = SendDlgItemMessageW(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
        return VTabPage::OnKillActive();
    }
};

class VTabPageTest : public ::testing::Test {
protected:
    // Runs the sheet to its end and returns the button result. The page belongs to the caller and
    // outlives the local sheet, so its recorded fields can be read afterwards.
    INT_PTR runPage(TabPageWatched& page, const std::string& steps)
    {
        page.setSourceStops(&source);
        CSPropertySheet sheet(17008u);
        sheet.AddPage(&page);
        return RunFormatDialog(sheet, steps);
    }
    // The stops in the list were made with new, and deleteAll frees them.
    void TearDown() override { source.deleteAll(); }
    std::vector<int32_t> twipsOf(const VTabPage& page)
    {
        RDTabStopList stops;
        EXPECT_TRUE(page.getTabStops(stops));
        std::vector<int32_t> twips;
        for (int32_t index = 0; index < stops.getSize(); ++index)
            twips.push_back(stops.stop(index)->getPosition());
        // The stops filled in by the page are freed here, after their positions have been copied
        // out through the pointers.
        stops.deleteAll();
        return twips;
    }
    // The position typed into the box's field (reached by its label's
    // mnemonic: a click would land on the list below it), then Set.
    static std::string setStop(const std::string& text, int alignmentId = 0)
    {
        const std::string alignment = alignmentId ? "click " + std::to_string(alignmentId) + "\n" : "";
        // Home and Shift+End select the old text so that typing replaces it instead of adding to
        // it.
        return "key Alt+P\nkey Home\nkey Shift+End\ntype " + text + "\n" + alignment + "click 17032\n";
    }

    FormatDialogResources resources;
    RDTabStopList source;
};

TEST_F(VTabPageTest, SettingTheSamePositionAgainChangesThatStop)
{
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        FormatDialogLocale scoped(locale);
        FormatDialogUnit centimetres(1);
        const bool comma = std::string(locale) == "de_DE.UTF-8";
        TabPageWatched page;
        // 2.5 and 2.50 differ as text but are one position, so the third entry must change the
        // second stop's alignment and not add a stop. The 4 goes in first to show that the list is
        // sorted.
        const std::string steps = setStop("4") + setStop(comma ? "2,5" : "2.5", VTabPage::RightId)
            + setStop(comma ? "2,50" : "2.50", VTabPage::CenterId) + "click 1\n";
        ASSERT_EQ(runPage(page, steps), IDOK);
        EXPECT_EQ(page.items, (std::vector<std::u16string>{comma ? u"2,50" : u"2.50", comma ? u"4,00" : u"4.00"}));
        ASSERT_EQ(page.values().stops.size(), 2u);
        EXPECT_EQ(page.values().stops[0].alignment, TabStopValues::CentreAlignment);
        EXPECT_EQ(page.values().stops[1].alignment, TabStopValues::LeftAlignment);
        EXPECT_TRUE(page.checked[VTabPage::CenterId]);
        // The expected values fit 567 twips to the centimetre: 2.5 * 567 = 1417.5, rounded to
        // 1418, and 4 * 567 = 2268. Dividing by 2.54 and multiplying by 1440 would give about
        // 1417.3 for the first.
        EXPECT_EQ(twipsOf(page), (std::vector<int32_t>{1418, 2268}));
    }
}

TEST_F(VTabPageTest, PositionsOutsideTheRangeOrNoNumbersAreRefused)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    TabPageWatched page;
    // Zero, a negative, a value just over the limit and a letter are refused. 500 itself is
    // accepted, and 2.559 is cut to 2.55, not rounded to 2.56.
    ASSERT_EQ(runPage(page, setStop("0") + setStop("-1") + setStop("500.01") + setStop("x") + setStop("500")
                                + setStop("2.559") + "click 1\n"),
              IDOK);
    const std::vector<std::u16string> shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 4u);
    for (const std::u16string& text : shown)
        EXPECT_EQ(text, u"This is not a valid tab stop.");
    EXPECT_EQ(page.items, (std::vector<std::u16string>{u"2.55", u"500.00"}));
}

TEST_F(VTabPageTest, AStopOpensInTheUnitAndReturnsAsItsTwips)
{
    // 720 twips are half an inch, which is 1.27 centimetres.
    const struct {
        int32_t unit;
        const char16_t* shown;
    } cases[] = {{1, u"1.27"}, {2, u"0.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        FormatDialogLocale scoped("en_US.UTF-8");
        FormatDialogUnit unit(c.unit);
        // The list is a member and keeps the stop of the previous round; without this the second
        // round would open with two.
        source.deleteAll();
        source.add(new RDTabStop(720, TabStopValues::RightAlignment));
        TabPageWatched page;
        ASSERT_EQ(runPage(page, "click 1\n"), IDOK);
        EXPECT_EQ(page.items, std::vector<std::u16string>{c.shown});
        EXPECT_TRUE(page.checked[VTabPage::RightId]) << "the first stop is selected and its alignment shown";
        EXPECT_EQ(twipsOf(page), std::vector<int32_t>{720});
    }
}

TEST_F(VTabPageTest, InchesTypedAreStoredInHundredthsFromTheirDigits)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    TabPageWatched page;
    // In binary floating point these times 100 fall just short of 230, 29 and 435, so cutting a
    // product would store 229, 28 and 434. The stops come back sorted, not in the order typed.
    ASSERT_EQ(runPage(page, setStop("2.3") + setStop("0.29") + setStop("4.35") + "click 1\n"), IDOK);
    std::vector<int32_t> hundredths;
    for (const TabStopValues::Stop& stop : page.values().stops)
        hundredths.push_back(stop.position);
    EXPECT_EQ(hundredths, (std::vector<int32_t>{29, 230, 435}));
}

TEST_F(VTabPageTest, DeletingTheLastOfThreeSelectsTheNewLastAndTheOnlyOneResets)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    TabPageWatched three;
    // The stop set last is the selected one, so the delete click removes 3.00 and the selection
    // has to fall back to 2.00.
    const std::string steps = setStop("1") + setStop("2", VTabPage::CenterId) + setStop("3") + "click 16994\nclick 1\n";
    ASSERT_EQ(runPage(three, steps), IDOK);
    EXPECT_EQ(three.items, (std::vector<std::u16string>{u"1.00", u"2.00"}));
    EXPECT_EQ(three.positionText, u"2.00");

    TabPageWatched only;
    // The only stop is centred, so finding the left button checked afterwards shows a real reset
    // and not a leftover state.
    ASSERT_EQ(runPage(only, setStop("1", VTabPage::CenterId) + "click 16994\nclick 1\n"), IDOK);
    EXPECT_TRUE(only.items.empty());
    EXPECT_EQ(only.positionText, u"");
    EXPECT_TRUE(only.checked[VTabPage::LeftId]);
    EXPECT_FALSE(only.checked[VTabPage::CenterId]);
    for (int id : {VTabPage::SetId, VTabPage::DeleteId, VTabPage::DeleteAllId})
        EXPECT_FALSE(only.enabled[id]) << id;
    EXPECT_TRUE(only.values().stops.empty());
}

} // namespace
