// The print progress dialog: its template as the host is shown it, and its
// page and copy lines fed by the print progress status sink through the
// host while it is open; Cancel Printing stops the job, not the dialog.
#include "automation/pages/PEPrintProgressDialog.h"

#include "data/status/DSPrintProgressStatusSink.h"
#include "export/RFPageRouter.h"
#include "foundation/dialogs/ModelessDialogHost.h"
#include "platform/user/Windows.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The headless host records what dialogs do instead of showing them. It is shared by the process,
// so it is cleared before each test, and once more afterwards so that nothing is left for others.
class PrintProgressDialogTest : public testing::Test {
protected:
    void SetUp() override { GetHeadlessModelessDialogHost().clear(); }
    void TearDown() override { GetHeadlessModelessDialogHost().clear(); }

    // Each step the host saw: "open", "17057 Formatting Page 3", "close".
    static std::vector<std::string> steps()
    {
        std::vector<std::string> seen;
        for (const HeadlessModelessDialogHost::Event& event : GetHeadlessModelessDialogHost().events()) {
            // Checked for each event on the way, so the events of another dialog would not pass
            // unnoticed.
            EXPECT_EQ(event.templateId, PEPrintProgressDialog::TemplateId);
            if (event.step == HeadlessModelessDialogHost::Step::Open)
                seen.push_back("open");
            else if (event.step == HeadlessModelessDialogHost::Step::Close)
                seen.push_back("close");
            else
                seen.push_back(std::to_string(event.control) + " " + event.text.ToUtf8());
        }
        return seen;
    }

    TestModule module;
};

TEST_F(PrintProgressDialogTest, TheTemplateIsPrintingRecordsWithTwoLinesAndCancelPrinting)
{
    const DialogTemplateDescription& layout = PEPrintProgressDialog::dialogTemplate();
    EXPECT_EQ(std::u16string(layout.title), u"Printing Records");
    EXPECT_EQ(layout.font.face, u"MS Shell Dlg");
    EXPECT_EQ(layout.font.pointSize, 8);
    EXPECT_EQ(layout.cx, 177);
    EXPECT_EQ(layout.cy, 81);
    EXPECT_EQ(layout.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    struct Row {
        DWORD id;
        WORD windowClass;
        const char16_t* text;
        SHORT x, y, cx, cy;
        DWORD style;
    };
    // 0x0082 and 0x0080 are the predefined window class ordinals of a static control and a button.
    // The styles leave out WS_CHILD and WS_VISIBLE, which the loop adds to each.
    const Row rows[] = {
        {17154, 0x0082, u"Copy: 1", 29, 12, 115, 11, SS_CENTER | WS_BORDER | WS_GROUP},
        {17057, 0x0082, u"Printing Page 1", 29, 30, 115, 11, SS_CENTER | WS_BORDER | WS_GROUP},
        {2, 0x0080, u"Cancel Printing", 29, 59, 117, 14, BS_PUSHBUTTON},
    };
    // Fatal, because the loop indexes the items by the number of rows.
    ASSERT_EQ(layout.items.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const DialogItem& item = layout.items[i];
        const Row& row = rows[i];
        EXPECT_EQ(item.id, row.id) << i;
        EXPECT_EQ(item.windowClass, DialogName::fromOrdinal(row.windowClass)) << i;
        EXPECT_EQ(item.title.text, row.text) << i;
        EXPECT_EQ(item.x, row.x) << i;
        EXPECT_EQ(item.y, row.y) << i;
        EXPECT_EQ(item.cx, row.cx) << i;
        EXPECT_EQ(item.cy, row.cy) << i;
        EXPECT_EQ(item.style, WS_CHILD | WS_VISIBLE | row.style) << i;
    }
}

TEST_F(PrintProgressDialogTest, TheSinkWritesPagesAndCopiesThroughTheHostWhileTheDialogIsOpen)
{
    PEPrintProgressDialog dialog;
    // The sink writes to the dialog and is counted by reference; the addRef here is paired with
    // the release further down, after its last use.
    DSPrintProgressStatusSink* sink = new DSPrintProgressStatusSink(&dialog);
    sink->addRef();
    // Before create the line already has the template's text, with one blank after the colon; the
    // sink's own text below has two.
    EXPECT_EQ(dialog.getControlText(PEPrintProgressDialog::CopyLine).ToUtf8(), "Copy: 1");
    ASSERT_TRUE(dialog.create());
    sink->generatingPage(1);
    sink->formattingPage(3);
    sink->printingCopy(2);
    sink->printingPage(3);
    dialog.DestroyWindow();
    // Closed, the dialog keeps its lines but the host hears no more.
    sink->printingPage(4);
    sink->release();
    // Read after the window is destroyed and the sink released: the text is kept by the dialog
    // object itself.
    EXPECT_EQ(dialog.getControlText(PEPrintProgressDialog::PageLine).ToUtf8(), "Printing Page 4");
    EXPECT_EQ(dialog.getControlText(PEPrintProgressDialog::CopyLine).ToUtf8(), "Copy:  2");
    // Generating, formatting and printing share control 17057, each text replacing the one before;
    // the copy has 17154 to itself.
    const std::vector<std::string> expected = {"open", "17057 Generating Page 1", "17057 Formatting Page 3",
        "17154 Copy:  2", "17057 Printing Page 3", "close"};
    EXPECT_EQ(steps(), expected);
}

TEST_F(PrintProgressDialogTest, CancelPrintingCancelsTheRouterAndLeavesTheDialogOpen)
{
    // Cancelling just marks the router, so one made from null arguments will do.
    RFPagePrinterRouter router(nullptr, nullptr, nullptr);
    PEPrintProgressDialog dialog(&router);
    ASSERT_TRUE(dialog.create());
    EXPECT_FALSE(router.isCancelled());
    // Unlike an ordinary Cancel, this must not close the dialog: it marks the job and returns.
    dialog.OnCancel();
    EXPECT_TRUE(router.isCancelled());
    EXPECT_TRUE(dialog.isOpen());
    // Without a job Cancel Printing has nothing to stop.
    PEPrintProgressDialog alone;
    ASSERT_TRUE(alone.create());
    alone.OnCancel();
    EXPECT_TRUE(alone.isOpen());
}

} // namespace
