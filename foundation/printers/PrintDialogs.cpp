/*
 * Passes a printer's settings to the installed dialog host and turns the answer into changed print
 * options or a new printer. Both show functions lend the host global memory blocks owned by a
 * DialogBlocks, whose destructor frees them on every return path. The host pointer is shared by
 * the whole process and is not owned here.
 */
#include "foundation/printers/PrintDialogs.h"

#include "foundation/printers/DefaultPrinter.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/user/MessageBox.h"

namespace {

IPrintDialogHost* installedHost = nullptr;

// The blocks handed to a dialog, freed when it is over.
struct DialogBlocks {
    explicit DialogBlocks(Printer& printer) : devNames(printer.getDevNames()), devMode(printer.getDevModeHandle()) {}
    ~DialogBlocks()
    {
        if (devNames)
            GlobalFree(devNames);
        if (devMode)
            GlobalFree(devMode);
    }
    // A copy would free the same two handles a second time.
    DialogBlocks(const DialogBlocks&) = delete;
    DialogBlocks& operator=(const DialogBlocks&) = delete;

    HGLOBAL devNames;
    HGLOBAL devMode;
};

} // namespace

int HeadlessPrintDialogHost::runPrintDialog(HWND, HGLOBAL, HGLOBAL, PrintOptions&)
{
    m_asked.push_back(Asked::Print);
    return IDCANCEL;
}

int HeadlessPrintDialogHost::runPrintSetupDialog(HWND, HGLOBAL, HGLOBAL, bool, PrintSetupChoice&)
{
    m_asked.push_back(Asked::PrintSetup);
    return IDCANCEL;
}

IPrintDialogHost* SetPrintDialogHost(IPrintDialogHost* host)
{
    // Goes through the getter, so the caller receives the headless host rather than null and can
    // pass the result back later to restore it.
    IPrintDialogHost* previous = GetPrintDialogHost();
    installedHost = host;
    return previous;
}

IPrintDialogHost* GetPrintDialogHost()
{
    return installedHost ? installedHost : &GetHeadlessPrintDialogHost();
}

HeadlessPrintDialogHost& GetHeadlessPrintDialogHost()
{
    static HeadlessPrintDialogHost host;
    return host;
}

int16_t showPrintDialog(Printer& printer, HWND parent, PrintOptions& options)
{
    DialogBlocks blocks(printer);
    if (blocks.devMode) {
        if (auto* devmode = static_cast<DEVMODEW*>(GlobalLock(blocks.devMode))) {
            devmode->dmCopies = options.values[PrintOptions::CopiesOption];
            GlobalUnlock(blocks.devMode);
        }
    }
    // The host edits a copy, so whatever it changed before a cancel is dropped.
    PrintOptions chosen = options;
    if (GetPrintDialogHost()->runPrintDialog(parent, blocks.devNames, blocks.devMode, chosen) != IDOK)
        return 0;
    options = chosen;
    return 1;
}

std::unique_ptr<Printer> showPrintSetup(HWND parent, Printer& printer, int16_t& cancelled)
{
    cancelled = 0;
    PrintSetupChoice choice;
    int result;
    {
        // This scope frees the blocks before a new printer is built.
        DialogBlocks blocks(printer);
        result = GetPrintDialogHost()->runPrintSetupDialog(parent, blocks.devNames, blocks.devMode,
                                                           !printer.isSpecific(), choice);
    }
    // Tested before the IDOK check, which would otherwise report this answer as a cancel.
    if (result == IDDEFAULTPRINTER)
        return createDefaultPrinter(0);
    if (result != IDOK) {
        cancelled = 1;
        return nullptr;
    }
    // noPrinter wins when both flags are set.
    if (choice.noPrinter)
        return std::make_unique<UnPrinter>(publicDevMode(choice.devMode.get()).get());
    if (choice.defaultPrinter)
        return std::make_unique<DefaultPrinter>(choice.driver, choice.device, choice.port, choice.devMode.get());
    return std::make_unique<SpecificPrinter>(choice.driver, choice.device, choice.port, choice.devMode.get());
}
