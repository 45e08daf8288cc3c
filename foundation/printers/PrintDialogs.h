#pragma once
// The print and print-setup dialogs. They belong to the host's user
// interface; the engine asks for them through this seam and builds the new
// printer from what they answer. Without a host installed, the headless
// default records what it was asked and cancels.
#include "foundation/printers/DevModeHelpers.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <memory>
#include <vector>

class Printer;

// What the print dialog shows and answers: four 16-bit options (the fourth
// is the number of copies) and a text.
struct PrintOptions {
    static constexpr int CopiesOption = 3;
    std::array<int16_t, 4> values{};
    CString text;
};

// The print-setup dialog's answer that asks for the system's default printer.
constexpr int IDDEFAULTPRINTER = 4146;

// The printer the user chose in the print-setup dialog.
struct PrintSetupChoice {
    CString driver;
    CString device;
    CString port;
    DevModePtr devMode;
    bool noPrinter = false;
    bool defaultPrinter = false;
};

class IPrintDialogHost {
public:
    virtual ~IPrintDialogHost() = default;
    // Shows the print dialog for the printer the blocks describe (each may
    // be null; the caller frees them); IDOK or IDCANCEL. On IDOK `options`
    // holds the chosen options and text.
    virtual int runPrintDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, PrintOptions& options) = 0;
    // Shows the print-setup dialog with its no-printer choice preset as
    // given; IDOK (with `choice` filled), IDCANCEL or IDDEFAULTPRINTER.
    virtual int runPrintSetupDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, bool noPrinterPreset,
        PrintSetupChoice& choice) = 0;
};

// The host used when none is installed: every dialog is cancelled.
class HeadlessPrintDialogHost : public IPrintDialogHost {
public:
    enum class Asked { Print, PrintSetup };

    int runPrintDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, PrintOptions& options) override;
    int runPrintSetupDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, bool noPrinterPreset,
        PrintSetupChoice& choice) override;

    const std::vector<Asked>& asked() const { return m_asked; }
    void clear() { m_asked.clear(); }

private:
    std::vector<Asked> m_asked;
};

// Installs the host's dialogs (null restores the headless default) and
// returns the previous ones; they must stay alive while installed.
IPrintDialogHost* SetPrintDialogHost(IPrintDialogHost* host);
IPrintDialogHost* GetPrintDialogHost();
HeadlessPrintDialogHost& GetHeadlessPrintDialogHost();

// The print dialog for `printer` with the DEVMODE's copies set to the copies
// option; on OK the options and text are copied back. 1 when OK was chosen.
int16_t showPrintDialog(Printer& printer, HWND parent, PrintOptions& options);
// The print-setup dialog, its no-printer choice preset when `printer` is not
// specific. The new printer, or null with `cancelled` 1 on Cancel.
std::unique_ptr<Printer> showPrintSetup(HWND parent, Printer& printer, int16_t& cancelled);
