#include "export/dialogs/ExportProgressPrinter.h"
#include "export/dialogs/RXExpProgDlg.h"

#include "export/RFExportRouter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Records the flag of each cancel request on the way to the router's own.
class CancelRecordingRouter : public RFExportRouter {
public:
    int32_t cancel(uint16_t flag) override
    {
        flags.push_back(flag);
        return RFExportRouter::cancel(flag);
    }
    std::vector<uint16_t> flags;
};

std::string text(const RXExpProgDlg& dialog, int32_t id)
{
    return dialog.controlText(id).ToUtf8();
}

TEST(ExportProgress, StatusTextsCountsAndPercentageReachTheirControls)
{
    RXExpProgDlg dialog(nullptr);
    ExportProgressView& view = dialog;
    view.showStatus(16922);
    EXPECT_EQ(text(dialog, RXExpProgDlg::StatusLine), "Reading Records");
    view.showStatus(17558);
    EXPECT_EQ(text(dialog, RXExpProgDlg::StatusLine), "Exporting Records");

    struct Case {
        uint32_t current, total, percent;
        const char *currentText, *totalText, *percentText;
    };
    for (const Case& c : {Case{0, 0, 0, "0", "0", "0"}, Case{7, 12, 58, "7", "12", "58"},
                          Case{4294967295u, 4294967295u, 100, "4294967295", "4294967295", "100"}}) {
        view.setTotal(c.total);
        view.setCurrent(c.current);
        view.setPercent(c.percent);
        EXPECT_EQ(text(dialog, RXExpProgDlg::CurrentCount), c.currentText);
        EXPECT_EQ(text(dialog, RXExpProgDlg::TotalCount), c.totalText);
        EXPECT_EQ(text(dialog, RXExpProgDlg::Percentage), c.percentText);
    }
    EXPECT_EQ(text(dialog, 17864), "") << "a control never written stays empty";
}

TEST(ExportProgress, TheCursorIsBusyOnlyBetweenBeginAndEnd)
{
    RXExpProgDlg dialog(nullptr);
    EXPECT_EQ(dialog.OnSetCursor(), RXExpProgDlg::Cursor::arrow);
    EXPECT_FALSE(dialog.isBusy());
    dialog.beginBusy();
    EXPECT_EQ(dialog.OnSetCursor(), RXExpProgDlg::Cursor::appStarting);
    EXPECT_TRUE(dialog.isBusy());
    dialog.endBusy();
    EXPECT_EQ(dialog.OnSetCursor(), RXExpProgDlg::Cursor::arrow);
    EXPECT_FALSE(dialog.isBusy());
}

TEST(ExportProgress, CancelAsksTheRouterWithOneWhileReadingAndExporting)
{
    CancelRecordingRouter router;
    RXExpProgDlg dialog(&router);
    dialog.showStatus(16922);
    EXPECT_FALSE(router.isCancelled());
    dialog.OnCancel();
    EXPECT_TRUE(router.isCancelled());
    dialog.showStatus(17558);
    dialog.OnCancel();
    EXPECT_EQ(router.flags, (std::vector<uint16_t>{1, 1}));
    EXPECT_EQ(text(dialog, RXExpProgDlg::StatusLine), "Exporting Records") << "the dialog stays";
    RXExpProgDlg unrouted(nullptr);
    unrouted.OnCancel();
}

TEST(ExportProgress, ThePrinterWritesTheStatusAndEachPercentage)
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* output = open_memstream(&buffer, &size);
    ASSERT_NE(output, nullptr);
    {
        ExportProgressPrinter printer(nullptr, output);
        printer.showStatus(16922);
        printer.showStatus(17558);
        printer.setTotal(40);
        printer.setPercent(0);
        printer.setCurrent(10);
        printer.setPercent(25);
        printer.setCurrent(40);
        printer.setPercent(100);
    }
    std::fclose(output);
    EXPECT_EQ(std::string(buffer, size), "Reading Records\n"
                                         "Exporting Records\n"
                                         "records 0 of 40, 0 % complete\n"
                                         "records 10 of 40, 25 % complete\n"
                                         "records 40 of 40, 100 % complete\n");
    std::free(buffer);
}

} // namespace
