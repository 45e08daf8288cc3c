#include "widgets/print/CSPrintSetupDialog.h"

#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "platform/mfc/controls/CComboBox.h"
#include "tests/widgets/print/PrintDialogsFixture.h"
#include "widgets/print/CSNoPrinterSetupDialog.h"
#include "widgets/print/CSPrintDialogHost.h"

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> printSetupComboTexts(HWND dialog, int id)
{
    std::vector<std::u16string> texts;
    CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(dialog, id)));
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        texts.push_back(std::u16string(text.GetString()));
    }
    return texts;
}

const std::vector<std::u16string> printSetupFivePapers = {u"A4", u"A5", u"B5", u"Legal", u"Letter"};

// The no-printer setup with what a test reads once it is open.
class NoPrinterSetupWatched : public CSNoPrinterSetupDialog {
public:
    using CSNoPrinterSetupDialog::CSNoPrinterSetupDialog;
    std::vector<std::u16string> papers;
    int selected = -1;
    bool checkEnabled = true;
    bool resetEnabled = true;
    bool printerEnabled = true;

    BOOL OnInitDialog() override
    {
        const BOOL focus = CSNoPrinterSetupDialog::OnInitDialog();
        papers = printSetupComboTexts(m_hWnd, PaperId);
        selected = m_paperCombo.GetCurSel();
        checkEnabled = m_noPrinterCheck.IsWindowEnabled() != 0;
        resetEnabled = m_resetButton.IsWindowEnabled() != 0;
        printerEnabled = ::IsWindowEnabled(GetDlgItem(1136)) != 0;
        return focus;
    }
};

// The setup with its paper list as it was when OK was pressed.
class PrintSetupWatched : public CSPrintSetupDialog {
public:
    using CSPrintSetupDialog::CSPrintSetupDialog;
    std::vector<std::u16string> papersAtOk;
    bool printerEnabledAtOk = true;

    void OnOK() override
    {
        papersAtOk = printSetupComboTexts(m_hWnd, PaperId);
        printerEnabledAtOk = ::IsWindowEnabled(GetDlgItem(PrinterId)) != 0;
        CSPrintSetupDialog::OnOK();
    }
};

// The setup on a computer without printers.
class PrintSetupWithoutPrinters : public CSPrintSetupDialog {
public:
    using CSPrintSetupDialog::CSPrintSetupDialog;

protected:
    std::vector<PrinterModelRef> availablePrinters() const override { return {}; }
};

class CSPrintSetupDialogTest : public printdialogstest::PrintDialogsFixture {};

TEST_F(CSPrintSetupDialogTest, WithoutAPrinterTheFivePapersAndOnlyPaperAndOrientation)
{
    NoPrinterSetupWatched setup(CSNoPrinterSetupDialog::TemplateId, nullptr);
    setup.setPaper(8, DMORIENT_PORTRAIT);
    EXPECT_EQ(driven("pick 1137 A5\nclick 1057\nkey Enter\n", [&] { return setup.DoModal(); }), IDOK);
    EXPECT_EQ(setup.papers, printSetupFivePapers);
    // A3 is not among them: Letter.
    EXPECT_EQ(setup.selected, 4);
    EXPECT_FALSE(setup.checkEnabled);
    EXPECT_FALSE(setup.resetEnabled);
    EXPECT_FALSE(setup.printerEnabled);
    EXPECT_EQ(setup.m_paperSize, 11);
    EXPECT_EQ(setup.m_orientation, DMORIENT_LANDSCAPE);
}

TEST_F(CSPrintSetupDialogTest, WithoutPrintersOkGivesADeviceModeOfPaperAndOrientationOnly)
{
    PrintSetupWithoutPrinters setup(nullptr, nullptr, nullptr, FALSE);
    EXPECT_EQ(driven("pick 1137 Legal\nclick 1057\nkey Enter\n", [&] { return setup.DoModal(); }), IDOK);
    EXPECT_EQ(setup.m_noPrinter, 1);
    ASSERT_NE(setup.m_chosenDevMode, nullptr);
    EXPECT_EQ(setup.m_chosenDevMode->dmSize, PublicDevModeSize);
    EXPECT_EQ(setup.m_chosenDevMode->dmFields, DM_ORIENTATION | DM_PAPERSIZE);
    EXPECT_EQ(setup.m_chosenDevMode->dmPaperSize, 5);
    EXPECT_EQ(setup.m_chosenDevMode->dmOrientation, DMORIENT_LANDSCAPE);

    PrintSetupWithoutPrinters cancelled(nullptr, nullptr, nullptr, FALSE);
    EXPECT_EQ(driven("key Escape\n", [&] { return cancelled.DoModal(); }), IDCANCEL);
    EXPECT_EQ(cancelled.m_chosenDevMode, nullptr);
}

TEST_F(CSPrintSetupDialogTest, ResetReturns4146)
{
    CSPrintSetupDialog setup(nullptr, nullptr, nullptr, FALSE);
    EXPECT_EQ(driven("click 4146\n", [&] { return setup.DoModal(); }), 4146);
    EXPECT_EQ(setup.m_resetRequested, 1);

    CSPrintSetupDialog cancelled(nullptr, nullptr, nullptr, FALSE);
    EXPECT_EQ(driven("key Escape\n", [&] { return cancelled.DoModal(); }), IDCANCEL);
}

TEST_F(CSPrintSetupDialogTest, TheNoPrinterSwitchOffersTheFivePapersAndMakesAPaperOnlyDeviceMode)
{
    PrintSetupWatched setup(nullptr, nullptr, nullptr, FALSE);
    EXPECT_EQ(driven("click 4145\npick 1137 B5\nclick 1057\nkey Enter\n", [&] { return setup.DoModal(); }), IDOK);
    EXPECT_EQ(setup.papersAtOk, printSetupFivePapers);
    EXPECT_FALSE(setup.printerEnabledAtOk);
    EXPECT_EQ(setup.m_noPrinter, 1);
    ASSERT_NE(setup.m_chosenDevMode, nullptr);
    EXPECT_EQ(setup.m_chosenDevMode->dmFields, DM_ORIENTATION | DM_PAPERSIZE);
    EXPECT_EQ(setup.m_chosenDevMode->dmPaperSize, 13);
    EXPECT_EQ(setup.m_chosenDevMode->dmOrientation, DMORIENT_LANDSCAPE);
}

// Through the engine: Reset asks for the default printer, the no-printer
// choice gives a printer-less page layout of the chosen paper.
TEST_F(CSPrintSetupDialogTest, TheInstalledHostAnswersTheEnginesSetup)
{
    const std::unique_ptr<Printer> printer = createDefaultPrinter(1);
    ASSERT_NE(printer, nullptr);
    ScopedPrintDialogHost host;
    int16_t cancelled = 1;
    const auto setup = [&] { return showPrintSetup(nullptr, *printer, cancelled); };
    std::unique_ptr<Printer> chosen = driven("click 4146\n", setup);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(chosen->isDefault());

    chosen = driven("click 4145\npick 1137 A4\nkey Enter\n", setup);
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(chosen->isSpecific());
    EXPECT_FALSE(chosen->isDefault());

    chosen = driven("key Escape\n", setup);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(cancelled, 1);
}

} // namespace
