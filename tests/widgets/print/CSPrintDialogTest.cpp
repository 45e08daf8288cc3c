#include "widgets/print/CSPrintDialog.h"

#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Dialogs.h"
#include "tests/widgets/print/PrintDialogsFixture.h"
#include "widgets/print/CSPrintDialogHost.h"

#include <array>
#include <string>

namespace {

// The dialog with what a test reads of it once it is open: the range
// radios and the copies shown.
class PrintDialogWatched : public CSPrintDialog {
public:
    using CSPrintDialog::CSPrintDialog;
    bool allChecked = false;
    bool pagesChecked = false;
    std::u16string copiesShown;
    bool selectionShown = true;

    BOOL OnInitDialog() override
    {
        const BOOL focus = CSPrintDialog::OnInitDialog();
        allChecked = SendDlgItemMessageW(m_hWnd, AllId, BM_GETCHECK, 0, 0) == BST_CHECKED;
        pagesChecked = SendDlgItemMessageW(m_hWnd, PagesId, BM_GETCHECK, 0, 0) == BST_CHECKED;
        std::array<char16_t, 16> text{};
        ::GetDlgItemTextW(m_hWnd, CopiesId, text.data(), static_cast<int>(text.size()));
        copiesShown = text.data();
        selectionShown = ::IsWindowVisible(GetDlgItem(SelectionId)) != 0;
        return focus;
    }
};

PrintSettings printDialogRange(uint16_t first, uint16_t last)
{
    PrintSettings settings;
    settings.firstPage = first;
    settings.lastPage = last;
    return settings;
}

class CSPrintDialogTest : public printdialogstest::PrintDialogsFixture {};

// The "To:" edit's text replaced by `text`.
std::string printDialogTypeTo(const std::string& text)
{
    return "click 1153\nkey End\nkey Shift+Home\ntype " + text + "\n";
}

TEST_F(CSPrintDialogTest, TheWholeRangeOpensOnAllAndAnyOtherOnPages)
{
    PrintDialogWatched whole(nullptr, nullptr, nullptr, printDialogRange(1, 65535), 1, 65535);
    EXPECT_EQ(driven("key Enter\n", [&] { return whole.DoModal(); }), IDOK);
    EXPECT_TRUE(whole.allChecked);
    EXPECT_FALSE(whole.pagesChecked);
    EXPECT_FALSE(whole.selectionShown);
    EXPECT_EQ(whole.m_settings.firstPage, 1);
    EXPECT_EQ(whole.m_settings.lastPage, 65535);

    PrintDialogWatched part(nullptr, nullptr, nullptr, printDialogRange(2, 5), 1, 65535);
    EXPECT_EQ(driven("key Enter\n", [&] { return part.DoModal(); }), IDOK);
    EXPECT_FALSE(part.allChecked);
    EXPECT_TRUE(part.pagesChecked);
    EXPECT_EQ(part.m_settings.firstPage, 2);
    EXPECT_EQ(part.m_settings.lastPage, 5);
}

TEST_F(CSPrintDialogTest, ToAbove65535ShowsTheRangeMessageAndStaysOpen)
{
    CSPrintDialog dialog(nullptr, nullptr, nullptr, printDialogRange(1, 65535), 1, 65535);
    const std::string steps = "click 1058\n" + printDialogTypeTo("70000") + "key Enter\n"
                              + printDialogTypeTo("7") + "key Enter\n";
    EXPECT_EQ(driven(steps, [&] { return dialog.DoModal(); }), IDOK);
    const auto& shown = GetHeadlessMessageSink().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"This value is not within the page range.\nEnter a number between 1 and 65535.");
    EXPECT_EQ(shown[0].caption, u"Print");
    EXPECT_EQ(shown[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(dialog.m_settings.firstPage, 1);
    EXPECT_EQ(dialog.m_settings.lastPage, 7);
}

TEST_F(CSPrintDialogTest, CopiesAndCollationAreTypedAndChecked)
{
    PrintSettings settings;
    settings.copies = 2;
    CSPrintDialog dialog(nullptr, nullptr, nullptr, settings, 1, 65535);
    const std::string steps = "click 4096\nclick 1154\nkey End\nkey Shift+Home\ntype 5\nkey Enter\n";
    EXPECT_EQ(driven(steps, [&] { return dialog.DoModal(); }), IDOK);
    EXPECT_EQ(dialog.m_settings.copies, 5);
    EXPECT_EQ(dialog.m_settings.collate, 1);

    CSPrintDialog cancelled(nullptr, nullptr, nullptr, settings, 1, 65535);
    EXPECT_EQ(driven("click 4096\nkey Escape\n", [&] { return cancelled.DoModal(); }), IDCANCEL);
}

// The engine's print dialog, with this host installed, opens on the
// printer's copies and answers the range chosen.
TEST_F(CSPrintDialogTest, TheInstalledHostOpensOnThePrintersCopies)
{
    const std::unique_ptr<Printer> printer = createDefaultPrinter(1);
    ASSERT_NE(printer, nullptr);
    ScopedPrintDialogHost host;
    PrintOptions options;
    options.values = {1, -1, 0, 3};
    const std::string steps = "click 1058\nclick 1152\nkey End\nkey Shift+Home\ntype 2\n" + printDialogTypeTo("4")
                              + "key Enter\n";
    EXPECT_EQ(driven(steps, [&] { return showPrintDialog(*printer, nullptr, options); }), 1);
    EXPECT_EQ(options.values[0], 2);
    EXPECT_EQ(options.values[1], 4);
    EXPECT_EQ(options.values[PrintOptions::CopiesOption], 3);
    EXPECT_TRUE(GetHeadlessPrintDialogHost().asked().empty());
}

TEST_F(CSPrintDialogTest, TheHeadlessDefaultStaysForOtherCallers)
{
    const std::unique_ptr<Printer> printer = createDefaultPrinter(1);
    ASSERT_NE(printer, nullptr);
    GetHeadlessPrintDialogHost().clear();
    {
        ScopedPrintDialogHost host;
    }
    PrintOptions options;
    EXPECT_EQ(showPrintDialog(*printer, nullptr, options), 0);
    EXPECT_EQ(GetHeadlessPrintDialogHost().asked().size(), 1u);
    GetHeadlessPrintDialogHost().clear();
}

} // namespace
