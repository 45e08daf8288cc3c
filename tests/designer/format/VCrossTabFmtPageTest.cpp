// The cross-tab expert's Style page: a style chosen in its list and
// committed as the expert commits it, the question when the grid was
// customised, the report wizard's windowless use, and Enter on the page.
#include "designer/format/VCrossTabFmtPage.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "foundation/fonts/FontManager.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;

// Answers every box with one button and keeps the texts.
class CrossTabFmtAnswers : public IHostMessageSink {
public:
    explicit CrossTabFmtAnswers(int answer) : m_answer(answer), m_previous(SetHostMessageSink(this)) {}
    ~CrossTabFmtAnswers() override { SetHostMessageSink(m_previous); }
    int showMessageBox(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        return m_answer;
    }
    std::vector<MessageBoxRequest> shown;

private:
    int m_answer;
    IHostMessageSink* m_previous;
};

class VCrossTabFmtPageTest : public ::testing::Test {
protected:
    VCrossTabFmtPageTest()
    {
        RDGroupOptions options;
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(description.addRowGroup(options, 0x123456, CString()), 0u);
            EXPECT_EQ(description.addColumnGroup(options, 0x123456, CString()), 0u);
        }
        page.setDescription(&description);
        page.setFontManager(&fonts);
    }
    ~VCrossTabFmtPageTest() override
    {
        if (page.m_hWnd)
            page.DestroyWindow();
    }
    // The page made and shown with `style` as the host's current style.
    void showPage(uint32_t style)
    {
        page.setDetached(0);
        page.setStyleIndex(style);
        ASSERT_TRUE(page.create());
        page.ShowWindow(SW_SHOW);
    }
    // The user picks the style in the list, as a click on it tells the page.
    void pick(int style)
    {
        HWND list = page.GetDlgItem(VGridFmtPage::StyleListId);
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(style), 0);
        ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKELONG(VGridFmtPage::StyleListId, LBN_SELCHANGE),
            reinterpret_cast<LPARAM>(list));
    }
    int listSelection() const
    {
        return static_cast<int>(::SendMessageW(page.GetDlgItem(VGridFmtPage::StyleListId), LB_GETCURSEL, 0, 0));
    }

    FormatDialogResources resources;
    FontManager fonts;
    CrossTabDescription description;
    VCrossTabFmtPage page{nullptr};
};

TEST_F(VCrossTabFmtPageTest, ACustomGridAsksAndNoKeepsItAsItWas)
{
    CrossTabFmtAnswers answers(IDNO);
    showPage(VGridFmtPage::CustomStyle);
    EXPECT_TRUE(page.isCustomisedOnEntry());
    pick(13);
    ASSERT_EQ(page.commitStyle(), 0u);
    ASSERT_EQ(answers.shown.size(), 1u);
    CString question;
    question.LoadString(VGridFmtPage::ReplaceCustomQuestionId);
    EXPECT_EQ(CString(answers.shown[0].text.c_str()), question);
    EXPECT_EQ(answers.shown[0].style & MB_DEFMASK, MB_DEFBUTTON2) << "No is the default";
    EXPECT_EQ(page.getStyleIndex(), VGridFmtPage::CustomStyle);
    EXPECT_EQ(page.getHostStyleIndex(), VGridFmtPage::CustomStyle);
    EXPECT_EQ(listSelection(), 18);
    EXPECT_EQ(description.rowGroups[0]->colour, 0x123456u);
    EXPECT_TRUE(description.cellStyles.empty());
}

TEST_F(VCrossTabFmtPageTest, ACustomGridAsksAndYesAppliesTheStyle)
{
    CrossTabFmtAnswers answers(IDYES);
    showPage(VGridFmtPage::CustomStyle);
    pick(13);
    ASSERT_EQ(page.commitStyle(), 0u);
    EXPECT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(page.getHostStyleIndex(), 13u);
    EXPECT_EQ(description.rowGroups[0]->colour, 0x85DDFEu);
    EXPECT_EQ(description.rowGroups[1]->colour, 0xFFFFFFFFu);
    EXPECT_EQ(description.rowLabelIndent, 432);
    EXPECT_EQ(description.cellStyles.size(), 9u);
}

TEST_F(VCrossTabFmtPageTest, APredefinedStyleIsReplacedWithoutAQuestion)
{
    CrossTabFmtAnswers answers(IDNO);
    showPage(13);
    EXPECT_FALSE(page.isCustomisedOnEntry());
    pick(1);
    ASSERT_EQ(page.commitStyle(), 0u);
    EXPECT_TRUE(answers.shown.empty());
    EXPECT_EQ(page.getHostStyleIndex(), 1u);
    EXPECT_EQ(description.rowGroups[0]->colour, 0xFF0000u);
    EXPECT_EQ(description.rowGrandTotalColour, 0x808080u);
}

TEST_F(VCrossTabFmtPageTest, TheWizardAppliesAStyleWithoutAWindowOrABox)
{
    CrossTabFmtAnswers answers(IDNO);
    page.setStyleIndex(VGridFmtPage::CustomStyle);
    ASSERT_EQ(page.applyStyle(), 0u);
    page.setStyleIndex(16);
    ASSERT_EQ(page.applyStyle(), 0u);
    EXPECT_TRUE(answers.shown.empty());
    EXPECT_EQ(description.columnGroups[0]->colour, 0x7E4703u);
}

TEST_F(VCrossTabFmtPageTest, EnterLeavesThePageOpen)
{
    showPage(0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindow(page.m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(page.m_hWnd));
}

TEST_F(VCrossTabFmtPageTest, CustomShowsTheFrameAndItsTextAndAStyleHidesThem)
{
    showPage(0);
    HWND frame = page.GetDlgItem(VGridFmtPage::PreviewFrameId);
    HWND text = page.GetDlgItem(VGridFmtPage::CustomTextId);
    EXPECT_FALSE(::IsWindowVisible(frame));
    pick(18);
    EXPECT_TRUE(::IsWindowVisible(frame));
    EXPECT_TRUE(::IsWindowVisible(text));
    pick(4);
    EXPECT_FALSE(::IsWindowVisible(text));
}

// The colour of the preview's pixel at (x, y), 0x00BBGGRR.
uint32_t crossTabFmtPixel(HBITMAP picture, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

// Each style's picture shows what the style does to a cross-tab of two row
// and two column groupings: at the places of its picture (the column
// labels of levels 0 and 1 and of the grand total, the row labels, the
// grand-total row, below the labels for a style with column totals on top,
// and column, and a value) the backgrounds the style gives the description,
// white for none, and at the borders the colour of each line the style
// draws, the background where it draws none.
TEST_F(VCrossTabFmtPageTest, EachStylesPictureShowsTheStylesBackgroundsAndLines)
{
    showPage(0);
    for (uint32_t style = 0; style < VGridFmtPage::CustomStyle; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        pick(static_cast<int>(style));
        HBITMAP picture = page.getPreview();
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(page.applyStyle(), 0u);
        auto background = [](uint32_t colour) { return colour == 0xFFFFFFFF ? 0xFFFFFFu : colour; };
        const int bands[] = {56, 95, 134, 174};
        const int total = description.columnTotalsOnTop ? 0 : 2;
        const int inner = total == 0 ? 1 : 0;
        const int innerTop = bands[inner];
        const int rowsTop = bands[total == 0 ? 1 : 0];
        const uint32_t row0 = background(description.rowGroups[0]->colour);
        const uint32_t row1 = background(description.rowGroups[1]->colour);
        const uint32_t column0 = background(description.columnGroups[0]->colour);
        const uint32_t column1 = background(description.columnGroups[1]->colour);
        const uint32_t rowTotal = background(description.rowGrandTotalColour);
        const uint32_t columnTotal = background(description.columnGrandTotalColour);
        struct Probe {
            const char* what;
            int x;
            int y;
            uint32_t colour;
        };
        const Probe places[] = {
            {"column level 0", 130, 6, column0},
            {"column level 1", 125, 40, column1},
            {"column grand total label", 225, 6, columnTotal},
            {"row level 0", 35, rowsTop + 6, row0},
            {"row level 1", 80, innerTop + 6, row1},
            {"row grand total label", 60, bands[total] + 6, rowTotal},
            {"grand-total row", 150, bands[total] + 6, rowTotal},
            {"grand-total column", 195, innerTop + 6, columnTotal},
            {"value", 100, innerTop + 6, 0xFFFFFFu},
        };
        for (const Probe& probe : places)
            EXPECT_EQ(crossTabFmtPixel(picture, probe.x, probe.y), probe.colour) << probe.what;
        auto line = [&](int number, uint32_t behind) {
            const RDLineInGridObjectInfo& info = description.formattingOptions.getLineInfo(number);
            return info.shown ? info.colour : behind;
        };
        const Probe borders[] = {
            {"column labels top border", 120, 0, line(8, column0)},
            {"cells bottom border", 120, 173, line(14, total == 2 ? rowTotal : 0xFFFFFFu)},
            {"row labels left border", 0, rowsTop + 6, line(4, row0)},
            {"cells vertical lines", 140, innerTop + 6, line(12, 0xFFFFFFu)},
        };
        for (const Probe& probe : borders)
            EXPECT_EQ(crossTabFmtPixel(picture, probe.x, probe.y), probe.colour) << probe.what;
    }
    pick(static_cast<int>(VGridFmtPage::CustomStyle));
    EXPECT_EQ(page.getPreview(), nullptr) << "Custom has its frame and text, no picture";
}

} // namespace
