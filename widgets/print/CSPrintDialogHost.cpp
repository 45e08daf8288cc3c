/*
 * Runs the print and print setup dialogs modally and turns how they end into result codes and
 * caller data. Both methods write the caller's options or choice only after IDOK, and keep the
 * ending in m_lastResult.
 */
#include "widgets/print/CSPrintDialogHost.h"

#include "platform/mfc/windows/CWnd.h"
#include "platform/user/MessageBox.h"
#include "widgets/print/CSPrintDialog.h"
#include "widgets/print/CSPrintSetupDialog.h"

int CSPrintDialogHost::runPrintDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, PrintOptions& options)
{
    CSPrintDialog dialog(CWnd::FromHandle(parent), devMode, devNames, PrintSettings::fromOptions(options), 1,
        PrintSettings::ToTheEnd);
    m_lastResult = dialog.DoModal() == IDOK ? IDOK : IDCANCEL;
    if (m_lastResult != IDOK)
        return IDCANCEL;
    dialog.m_settings.toOptions(options);
    return IDOK;
}

int CSPrintDialogHost::runPrintSetupDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, bool noPrinterPreset,
    PrintSetupChoice& choice)
{
    CSPrintSetupDialog dialog(CWnd::FromHandle(parent), devNames, devMode, noPrinterPreset ? TRUE : FALSE);
    const INT_PTR result = dialog.DoModal();
    // A reset is kept here as 4146 but returned as IDDEFAULTPRINTER; endings other than these two,
    // a failed DoModal included, count as IDCANCEL.
    m_lastResult = result == IDOK || result == CSPrintSetupDialog::ResetId ? static_cast<int>(result) : IDCANCEL;
    if (result == CSPrintSetupDialog::ResetId)
        return IDDEFAULTPRINTER;
    if (result != IDOK)
        return IDCANCEL;
    choice.noPrinter = dialog.m_noPrinter != 0;
    if (const PrinterModel* printer = dialog.m_model.chosenPrinter(); printer && !choice.noPrinter) {
        choice.driver = CString(printer->driver.c_str());
        choice.device = CString(printer->name.c_str());
        choice.port = CString(printer->port.c_str());
    }
    // isDefaultPrinter looks at the model's printer, which stays chosen in no-printer mode, so
    // that mode has to be ruled out first.
    choice.defaultPrinter = !choice.noPrinter && dialog.isDefaultPrinter();
    choice.devMode = std::move(dialog.m_chosenDevMode);
    return IDOK;
}
