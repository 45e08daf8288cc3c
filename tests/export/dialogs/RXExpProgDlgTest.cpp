/*
 * Drives the export progress dialog directly and reads its controls back as UTF-8 text. Status,
 * counts and percentage go in one at a time through the ExportProgressView interface, and the busy
 * state is read from the cursor the dialog picks. Cancelling is followed through a real router
 * whose override notes the flag it is given.
 */
#include "export/dialogs/RXExpProgDlg.h"

#include "export/RFExportRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the flag of each cancel request on the way to the router's own.
class CancelRecordingRouter : public RFExportRouter {
public:
    int32_t cancel(uint16_t flag) override
    {
        // Noted before the base call, so a request is recorded whatever the router answers.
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
    // The percentage is passed in beside the counts, 58 with 7 and 12. The largest unsigned value
    // would read -1 if it were formatted as signed.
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
    // The router is already cancelled here, yet the second press still reaches it, hence two flags
    // below.
    dialog.OnCancel();
    EXPECT_EQ(router.flags, (std::vector<uint16_t>{1, 1}));
    EXPECT_EQ(text(dialog, RXExpProgDlg::StatusLine), "Exporting Records") << "the dialog stays";
    RXExpProgDlg unrouted(nullptr);
    // Without a router a cancel must simply return.
    unrouted.OnCancel();
}

} // namespace
