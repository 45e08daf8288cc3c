#pragma once
// The print and print setup dialogs as the engine asks for them
// (IPrintDialogHost): a designer host installs one while it runs, so that
// printing with a prompt and printer setup open CSPrintDialog and
// CSPrintSetupDialog; every other caller keeps the headless default.
//
//     CSPrintDialogHost dialogs;
//     IPrintDialogHost* previous = SetPrintDialogHost(&dialogs);
//     ... SetPrintDialogHost(previous);
#include "foundation/printers/PrintDialogs.h"

class CSPrintDialogHost : public IPrintDialogHost {
public:
    // CSPrintDialog for pages 1 to 65535 on the options' range, collation
    // and copies; on IDOK they hold the choice.
    int runPrintDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, PrintOptions& options) override;
    // CSPrintSetupDialog: IDOK with `choice` filled, IDCANCEL, or IDDEFAULTPRINTER.
    int runPrintSetupDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, bool noPrinterPreset,
        PrintSetupChoice& choice) override;

    // How the last dialog ended: IDOK, IDCANCEL, or 4146 for the setup's
    // "&Reset to Default"; 0 before any.
    int lastResult() const { return m_lastResult; }

private:
    int m_lastResult = 0;
};

// Installs a CSPrintDialogHost for its lifetime and puts the previous host back.
class ScopedPrintDialogHost {
public:
    ScopedPrintDialogHost() : m_previous(SetPrintDialogHost(&m_host)) {}
    ~ScopedPrintDialogHost() { SetPrintDialogHost(m_previous); }
    ScopedPrintDialogHost(const ScopedPrintDialogHost&) = delete;
    ScopedPrintDialogHost& operator=(const ScopedPrintDialogHost&) = delete;
    const CSPrintDialogHost& host() const { return m_host; }

private:
    CSPrintDialogHost m_host;
    IPrintDialogHost* m_previous;
};
