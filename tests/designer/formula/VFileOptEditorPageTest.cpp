// The Editors options page run in a sheet through the driver: with the
// system colours on, the Text element's pickers are off and the Keyword
// element's on; unchecking the switch turns Text's pickers on and OK
// writes the switch to the options; a tab size of 0 or 101 is refused on
// OK and the sheet stays until a valid one is typed; Reset All takes the
// first face of a list without Courier.
#include "designer/formula/VFileOptEditorPage.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "widgets/fonts/FakeFontProvider.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace formateditortest;

namespace {

// The page with a look at its pickers as the sheet is confirmed.
class LookedAtEditorPage : public VFileOptEditorPage {
public:
    using VFileOptEditorPage::VFileOptEditorPage;

    BOOL OnApply() override
    {
        foregroundEnabled = ::IsWindowEnabled(GetDlgItem(ForegroundPicker)) != FALSE;
        checkBoxEnabled = ::IsWindowEnabled(GetDlgItem(WindowsColourBox)) != FALSE;
        return VFileOptEditorPage::OnApply();
    }

    bool foregroundEnabled = false;
    bool checkBoxEnabled = false;
};

class SizeMessageSink : public IHostMessageSink {
public:
    int showMessageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return IDOK;
    }
    std::vector<std::u16string> texts;
};

class VFileOptEditorPageTest : public FormatEditorTest {
protected:
    void SetUp() override
    {
        FormatEditorTest::SetUp();
        m_previousSink = SetHostMessageSink(&sink);
        for (const char16_t* face : {u"Liberation Mono", u"Liberation Sans"})
            fonts.addFace(FakeFontProvider::trueTypeFace(face, {{u"Regular", FW_NORMAL, 0}}));
        kept.loadFromOptions(FormulaEditorOptions::getInstance());
        VFileOptEditorPageModel defaults;
        defaults.storeToOptions(FormulaEditorOptions::getInstance());
    }
    void TearDown() override
    {
        kept.storeToOptions(FormulaEditorOptions::getInstance());
        SetHostMessageSink(m_previousSink);
        FormatEditorTest::TearDown();
    }
    INT_PTR runPage(LookedAtEditorPage& page, const char* steps)
    {
        page.loadFromOptions();
        CSPropertySheet sheet(u"Options");
        sheet.AddPage(&page);
        return runModal(sheet, steps);
    }

    FakeFontProvider fonts;
    SizeMessageSink sink;
    VFileOptEditorPageModel kept;
    IHostMessageSink* m_previousSink = nullptr;
};

TEST_F(VFileOptEditorPageTest, TheSystemColoursTurnTextsPickersOff)
{
    const struct {
        const char* steps;
        bool foreground;
        bool checkBox;
        int16_t stored;
    } cases[] = {
        {"click 1\n", false, true, 1},
        {"pick 17378 Keyword\nclick 1\n", true, false, 1},
        {"click 17423\nclick 1\n", true, true, 0},
        {"pick 17378 Text Selection\nclick 17423\nclick 1\n", true, true, 0},
    };
    for (const auto& c : cases) {
        FormulaEditorOptions::getInstance()->useWindowsColor = 1;
        LookedAtEditorPage page(&fonts);
        EXPECT_EQ(runPage(page, c.steps), IDOK) << c.steps;
        EXPECT_EQ(page.foregroundEnabled, c.foreground) << c.steps;
        EXPECT_EQ(page.checkBoxEnabled, c.checkBox) << c.steps;
        EXPECT_EQ(FormulaEditorOptions::getInstance()->useWindowsColor, c.stored) << c.steps;
    }
}

TEST_F(VFileOptEditorPageTest, ATabSizeOutsideOneToAHundredIsRefused)
{
    for (const char* size : {"0", "101"}) {
        sink.texts.clear();
        LookedAtEditorPage page(&fonts);
        const std::string steps = std::string("click 17382\nkey End\nkey Shift+Home\ntype ") + size
            + "\nclick 1\nclick 17382\nkey End\nkey Shift+Home\ntype 8\nclick 1\n";
        EXPECT_EQ(runPage(page, steps.c_str()), IDOK);
        EXPECT_EQ(sink.texts.size(), 1u) << size << ": the range was shown once";
        EXPECT_EQ(FormulaEditorOptions::getInstance()->tabSize, 8) << size;
    }
}

TEST_F(VFileOptEditorPageTest, ResetAllTakesTheFirstFaceWithoutCourier)
{
    FormulaEditorOptions::getInstance()->font = u"Liberation Sans";
    FormulaEditorOptions::getInstance()->keyword = 0x123456;
    LookedAtEditorPage page(&fonts);
    EXPECT_EQ(runPage(page, "click 17381\nclick 1\n"), IDOK);
    EXPECT_EQ(FormulaEditorOptions::getInstance()->font, CString(u"Liberation Mono"));
    EXPECT_EQ(FormulaEditorOptions::getInstance()->keyword, 0xFF0000);
    EXPECT_EQ(FormulaEditorOptions::getInstance()->fontSize, 200);
}

} // namespace
