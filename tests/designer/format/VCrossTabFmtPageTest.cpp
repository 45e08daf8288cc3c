// The cross-tab expert's Style page: a style chosen in its list and
// committed as the expert commits it, the question when the grid was
// customised, the report wizard's windowless use, and Enter on the page.
#include "designer/format/VCrossTabFmtPage.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "foundation/fonts/FontManager.h"
#include "platform/controls/ControlMessages.h"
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

} // namespace
