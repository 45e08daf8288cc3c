/*
 * Checks the print and print setup dialogs without showing a window, by letting a scripted host
 * answer in their place. A test installs the host with SetPrintDialogHost, sets its answer and
 * choices, calls showPrintDialog or showPrintSetup, and then looks at both the result and what the
 * host recorded. When no scripted host is installed, the headless host takes the calls and logs
 * them. The installed host is shared state, so the fixture resets it after each test.
 */
#include "foundation/printers/PrintDialogs.h"

#include "foundation/printers/DefaultPrinter.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/printers/PrinterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace printertest;

namespace {

// A host whose dialogs answer what the test says and keep what they saw.
class ScriptedHost : public IPrintDialogHost {
public:
    int runPrintDialog(HWND, HGLOBAL devNames, HGLOBAL devMode, PrintOptions& options) override
    {
        see(devNames, devMode);
        if (answer == IDOK)
            options = chosenOptions;
        return answer;
    }

    int runPrintSetupDialog(HWND, HGLOBAL devNames, HGLOBAL devMode, bool noPrinterPreset,
        PrintSetupChoice& choice) override
    {
        see(devNames, devMode);
        presetNoPrinter = noPrinterPreset;
        if (answer == IDOK)
            fillChoice(choice);
        return answer;
    }

    int answer = IDCANCEL;
    PrintOptions chosenOptions;
    std::function<void(PrintSetupChoice&)> fillChoice;
    bool sawDevNames = false;
    DevNamesText names;
    SHORT sawCopies = -1;
    bool presetNoPrinter = false;

private:
    // Copies out what the test needs while the dialog call is running, so nothing depends on the
    // two memory handles afterwards. If the DEVMODE handle cannot be locked, sawCopies keeps its
    // earlier value; its start value of -1 cannot be mistaken for a real count.
    void see(HGLOBAL devNames, HGLOBAL devMode)
    {
        sawDevNames = ReadDevNames(devNames, names);
        if (const auto* devmode = static_cast<const DEVMODEW*>(GlobalLock(devMode))) {
            sawCopies = devmode->dmCopies;
            GlobalUnlock(devMode);
        }
    }
};

class PrintDialogsTest : public PrinterTest {
protected:
    void SetUp() override
    {
        PrinterTest::SetUp();
        // The log of the headless host is compared as a whole list, so entries left by an earlier
        // test would break the comparison.
        GetHeadlessPrintDialogHost().clear();
    }
    void TearDown() override
    {
        // Scripted hosts are locals of the test body and are already destroyed here, so the
        // registered pointer must be dropped before another test can show a dialog.
        SetPrintDialogHost(nullptr);
        PrinterTest::TearDown();
    }
};

TEST_F(PrintDialogsTest, WithoutAHostEveryDialogIsCancelled)
{
    UnPrinter printer;
    PrintOptions options;
    options.values = {1, 2, 3, 4};
    options.text = u"pages";
    EXPECT_EQ(showPrintDialog(printer, nullptr, options), 0);
    EXPECT_EQ(options.values, (std::array<int16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(options.text, CString(u"pages"));
    int16_t cancelled = 0;
    EXPECT_EQ(showPrintSetup(nullptr, printer, cancelled), nullptr);
    EXPECT_EQ(cancelled, 1);
    const std::vector<HeadlessPrintDialogHost::Asked> expected = {HeadlessPrintDialogHost::Asked::Print,
                                                                  HeadlessPrintDialogHost::Asked::PrintSetup};
    EXPECT_EQ(GetHeadlessPrintDialogHost().asked(), expected);
}

TEST_F(PrintDialogsTest, ThePrintDialogGetsThePrinterAndItsCopies)
{
    ScriptedHost host;
    SetPrintDialogHost(&host);
    SpecificPrinter printer(BuiltInDriver, BuiltInDevice, BuiltInPort, makeDevMode(DM_COPIES).get());
    PrintOptions options;
    options.values = {0, 1, 9, 5};
    // Cancel has to come first: it leaves options at {0, 1, 9, 5}, so the OK pass also starts with
    // 5 copies in the last value. After OK that value is 7, and a further pass would no longer
    // match the expected 5.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        host.answer = answer;
        host.chosenOptions.values = {1, 2, 3, 7};
        host.chosenOptions.text = u"1-3";
        const int16_t shown = showPrintDialog(printer, nullptr, options);
        EXPECT_TRUE(host.sawDevNames);
        EXPECT_EQ(host.names.device, BuiltInDevice);
        EXPECT_EQ(host.names.output, BuiltInPort);
        EXPECT_EQ(host.sawCopies, 5);
        EXPECT_EQ(shown, answer == IDOK ? 1 : 0);
        if (answer == IDOK) {
            EXPECT_EQ(options.values, (std::array<int16_t, 4>{1, 2, 3, 7}));
            EXPECT_EQ(options.text, CString(u"1-3"));
        } else {
            EXPECT_EQ(options.values, (std::array<int16_t, 4>{0, 1, 9, 5}));
        }
    }
    // The printer's own settings are not changed by what the dialog saw.
    EXPECT_EQ(printer.getDevModeBlock()->dmCopies, 1);
}

TEST_F(PrintDialogsTest, PrintSetupMakesThePrinterChosen)
{
    struct Case {
        const char* name;
        int answer;
        bool noPrinter;
        bool defaultPrinter;
        const CRuntimeClass* expected;
    };
    const Case cases[] = {
        {"no printer", IDOK, true, false, RUNTIME_CLASS(UnPrinter)},
        {"the default printer", IDOK, false, true, RUNTIME_CLASS(DefaultPrinter)},
        {"a named printer", IDOK, false, false, RUNTIME_CLASS(SpecificPrinter)},
        {"the default-printer answer", IDDEFAULTPRINTER, false, false, RUNTIME_CLASS(DefaultPrinter)},
    };
    ScriptedHost host;
    SetPrintDialogHost(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.answer = c.answer;
        // The host calls this only when the answer is IDOK. For IDDEFAULTPRINTER the choice stays
        // as showPrintSetup passed it, so the default printer there follows from the answer alone.
        host.fillChoice = [&](PrintSetupChoice& choice) {
            choice.driver = BuiltInDriver;
            choice.device = BuiltInDevice;
            choice.port = BuiltInPort;
            choice.noPrinter = c.noPrinter;
            choice.defaultPrinter = c.defaultPrinter;
            choice.devMode = NewPublicDevMode();
            choice.devMode->dmFields = DM_ORIENTATION;
            choice.devMode->dmOrientation = DMORIENT_LANDSCAPE;
        };
        UnPrinter current;
        // Starts at a value that is neither 0 nor 1, so the check for 0 proves that showPrintSetup
        // wrote it.
        int16_t cancelled = 7;
        std::unique_ptr<Printer> chosen = showPrintSetup(nullptr, current, cancelled);
        EXPECT_EQ(cancelled, 0);
        EXPECT_TRUE(host.presetNoPrinter);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->GetRuntimeClass(), c.expected);
        // Landscape settings are expected only after OK, since no other answer fills in a DEVMODE.
        if (c.answer == IDOK) {
            ASSERT_NE(chosen->getDevModeBlock(), nullptr);
            EXPECT_EQ(chosen->getDevModeBlock()->dmOrientation, DMORIENT_LANDSCAPE);
        }
        // DefaultPrinter also passes this cast, so the device name is checked for "the default
        // printer" as well as for "a named printer".
        if (auto* specific = dynamic_cast<SpecificPrinter*>(chosen.get()); specific && c.answer == IDOK) {
            EXPECT_EQ(specific->getStoredDeviceName(), CString(BuiltInDevice));
        }
    }
}

TEST_F(PrintDialogsTest, ANamedPrinterDoesNotPresetTheNoPrinterChoice)
{
    ScriptedHost host;
    SetPrintDialogHost(&host);
    host.answer = IDCANCEL;
    // Set to the opposite of the expected result, so that the final check fails if the setup
    // dialog is never run.
    host.presetNoPrinter = true;
    SpecificPrinter printer(BuiltInDriver, BuiltInDevice, BuiltInPort, nullptr);
    int16_t cancelled = 0;
    EXPECT_EQ(showPrintSetup(nullptr, printer, cancelled), nullptr);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(host.presetNoPrinter);
    EXPECT_TRUE(host.sawDevNames);
}

} // namespace
