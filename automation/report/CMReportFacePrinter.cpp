// The IReport members of the report's printer and its device settings. The
// printer belongs to the main report: a subreport reads and changes that
// one. A printer is never changed in place: every change builds a new one
// from the current names and a changed copy of the settings.
#include "automation/report/CMReportFace.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/printers/DevModeHelpers.h"
#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/Printer.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

namespace {

// With DMORIENT_PORTRAIT 1 and DMORIENT_LANDSCAPE 2, put_PaperOrientation takes 0, 1 and 2 and
// refuses 3.
constexpr SHORT printerHighestOrientation = 2;
constexpr SHORT printerHighestPaperSize = DMPAPER_USER;
// What the device-setting gets answer for a printer without settings.
constexpr SHORT printerAbsentDuplex = 0;
// A missing paper source reads as automatic bin selection, whereas the other device settings read
// as 0.
constexpr SHORT printerAbsentSource = DMBIN_AUTO;
constexpr uint32_t printerInvalidParentWindow = 30466;

// COM hands window handles over as 32-bit LONGs. The step through intptr_t widens the number to
// pointer size first, and 0 becomes a null window.
HWND printerWindowFromHandle(LONG handle)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}

// What the printer reports for the names and a copy of its settings.
struct PrinterInformation {
    CString driver;
    CString name;
    CString port;
    // Null when the printer has no settings, even after a successful read, so test it before
    // dereferencing.
    DevModePtr settings;
};

// Turns the printer's nonzero answer into true. The callers answer false with E_OUTOFMEMORY and
// use nothing from the structure.
bool readPrinterInformation(Printer& printer, PrinterInformation& information)
{
    return printer.getSettings(information.driver, information.name, information.port, information.settings) != 0;
}

} // namespace

// The guard for members that change something. A missing definition is reported before a missing
// edit right, and the lock is left to the caller.
HRESULT CMReportFace::checkChange() const
{
    if (!definition())
        return E_POINTER;
    return isEditAllowed() ? S_OK : E_ACCESSDENIED;
}

// With `change` set, the edit right is needed as well as a definition, as for
// SetDialogParentWindow. Without it a definition is enough, as for CancelPrinting.
HRESULT CMReportFace::supervisorFor(bool change, CMPrintingSupervisor*& supervisor)
{
    if (const HRESULT checked = change ? checkChange() : (definition() ? S_OK : E_POINTER); FAILED(checked))
        return checked;
    // Whatever failure the document reports, the host gets E_OUTOFMEMORY.
    return FAILED(m_document.getPrintingSupervisor(&supervisor)) ? E_OUTOFMEMORY : S_OK;
}

// Takes the lock and checks the pointer for the three name getters, which therefore do neither.
// The name is nulled before anything else can fail, and a report without a printer gives S_OK with
// that null name.
HRESULT CMReportFace::getPrinterNamePart(PrinterNamePart part, BSTR* name)
{
    const AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    RDReportDefinition* report = definition();
    if (!report)
        return E_POINTER;
    Printer* printer = report->getPrinter();
    if (!printer)
        return S_OK;
    PrinterInformation information;
    if (!readPrinterInformation(*printer, information))
        return E_OUTOFMEMORY;
    switch (part) {
    case PrinterNamePart::Printer:
        return ReturnBstr(name, information.name);
    case PrinterNamePart::Driver:
        return ReturnBstr(name, information.driver);
    case PrinterNamePart::Port:
        // The port is returned after the switch, so that the function returns a value for every
        // `part`.
        break;
    }
    return ReturnBstr(name, information.port);
}

// Reads one SHORT member of the settings, chosen by `field`, for a caller that holds the lock. For
// example, get_PaperSource passes dmDefaultSource and DMBIN_AUTO, so a report without a printer
// answers 7.
HRESULT CMReportFace::getDeviceSetting(bool guarded, SHORT DEVMODEW::*field, SHORT absent, SHORT& value)
{
    RDReportDefinition* report = definition();
    if (!report)
        return E_POINTER;
    // Paper orientation is the one setting read with `guarded` false, so a host without the edit
    // right can still read it.
    if (guarded && !isEditAllowed())
        return E_ACCESSDENIED;
    // Without a printer, or without settings, the host learns the value a
    // printer without settings stands for rather than whatever it passed in.
    value = absent;
    Printer* printer = report->getPrinter();
    if (!printer)
        return S_OK;
    PrinterInformation information;
    if (!readPrinterInformation(*printer, information))
        return E_OUTOFMEMORY;
    if (information.settings)
        value = (*information.settings).*field;
    return S_OK;
}

// Runs `write` on a copy of the settings and applies the result together with the unchanged names.
// The caller must hold the lock and have passed checkChange, since the definition is used here
// without a test. Without a printer there is nothing to change, and the answer is S_OK.
template <typename Write> HRESULT CMReportFace::putDeviceSettings(DWORD newFields, Write write)
{
    RDReportDefinition* report = definition();
    Printer* printer = report->getPrinter();
    if (!printer)
        return S_OK;
    PrinterInformation information;
    if (!readPrinterInformation(*printer, information))
        return E_OUTOFMEMORY;
    if (!information.settings) {
        information.settings = NewPublicDevMode();
        if (!information.settings)
            return E_OUTOFMEMORY;
        // Set before `write` runs, because SetUserPaperSize adds its own bits to it: DM_PAPERSIZE
        // 2 becomes 14 with DM_PAPERLENGTH 4 and DM_PAPERWIDTH 8. Assigning it afterwards would
        // lose those two.
        information.settings->dmFields = newFields;
    }
    write(*information.settings);
    // Comes before the printer is replaced, so a failure here leaves the old printer in place.
    if (const HRESULT cleaned = m_document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    // The settings stay owned by `information` and are freed on return; the document gets a
    // pointer that is good for this call.
    return m_document.applyPrinterSettings(information.driver, information.name, information.port,
        information.settings.get(), IID_IReport);
}

HRESULT CMReportFace::XReport::get_PrinterName(BSTR* name)
{
    return outer()->getPrinterNamePart(PrinterNamePart::Printer, name);
}

HRESULT CMReportFace::XReport::get_DriverName(BSTR* name)
{
    return outer()->getPrinterNamePart(PrinterNamePart::Driver, name);
}

HRESULT CMReportFace::XReport::get_PortName(BSTR* name)
{
    return outer()->getPrinterNamePart(PrinterNamePart::Port, name);
}

HRESULT CMReportFace::XReport::get_PaperOrientation(LMPaperOrientation* orientation)
{
    const AutomationLock lock;
    if (!orientation)
        return E_POINTER;
    SHORT value = 0;
    const HRESULT result = outer()->getDeviceSetting(false, &DEVMODEW::dmOrientation, 0, value);
    // The host's variable is written on success alone; after a failure it keeps what it held.
    if (SUCCEEDED(result))
        *orientation = static_cast<LMPaperOrientation>(value);
    return result;
}

HRESULT CMReportFace::XReport::put_PaperOrientation(LMPaperOrientation orientation)
{
    const AutomationLock lock;
    if (const HRESULT checked = outer()->checkChange(); FAILED(checked))
        return checked;
    if (orientation < 0 || orientation > printerHighestOrientation)
        return E_INVALIDARG;
    return outer()->putDeviceSettings(DM_ORIENTATION,
        [orientation](DEVMODEW& settings) { settings.dmOrientation = static_cast<SHORT>(orientation); });
}

HRESULT CMReportFace::XReport::get_PaperSize(LMPaperSize* size)
{
    const AutomationLock lock;
    if (!size)
        return E_POINTER;
    SHORT value = 0;
    const HRESULT result = outer()->getDeviceSetting(true, &DEVMODEW::dmPaperSize, 0, value);
    if (SUCCEEDED(result))
        *size = static_cast<LMPaperSize>(value);
    return result;
}

HRESULT CMReportFace::XReport::put_PaperSize(LMPaperSize size)
{
    const AutomationLock lock;
    if (const HRESULT checked = outer()->checkChange(); FAILED(checked))
        return checked;
    // The range is checked before the cast to SHORT, which would otherwise turn 65537 into 1, a
    // valid paper size. DMPAPER_USER itself, 256, is still accepted.
    if (size < 0 || size > printerHighestPaperSize)
        return E_INVALIDARG;
    return outer()->putDeviceSettings(
        DM_PAPERSIZE, [size](DEVMODEW& settings) { settings.dmPaperSize = static_cast<SHORT>(size); });
}

HRESULT CMReportFace::XReport::get_PrinterDuplex(LMPrinterDuplexType* duplex)
{
    const AutomationLock lock;
    if (!duplex)
        return E_POINTER;
    SHORT value = 0;
    // Without settings the answer is 0, which differs from DMDUP_SIMPLEX, 1, so the host can tell
    // the two apart.
    const HRESULT result = outer()->getDeviceSetting(true, &DEVMODEW::dmDuplex, printerAbsentDuplex, value);
    if (SUCCEEDED(result))
        *duplex = static_cast<LMPrinterDuplexType>(value);
    return result;
}

// Any value is taken: the driver decides what it can do with it.
HRESULT CMReportFace::XReport::put_PrinterDuplex(LMPrinterDuplexType duplex)
{
    const AutomationLock lock;
    if (const HRESULT checked = outer()->checkChange(); FAILED(checked))
        return checked;
    return outer()->putDeviceSettings(
        DM_DUPLEX, [duplex](DEVMODEW& settings) { settings.dmDuplex = static_cast<SHORT>(duplex); });
}

HRESULT CMReportFace::XReport::get_PaperSource(LMPaperSource* source)
{
    const AutomationLock lock;
    if (!source)
        return E_POINTER;
    SHORT value = 0;
    const HRESULT result = outer()->getDeviceSetting(true, &DEVMODEW::dmDefaultSource, printerAbsentSource, value);
    if (SUCCEEDED(result))
        *source = static_cast<LMPaperSource>(value);
    return result;
}

// The number goes on without a range check, so bins a driver numbers from DMBIN_USER, 256, upwards
// can be chosen.
HRESULT CMReportFace::XReport::put_PaperSource(LMPaperSource source)
{
    const AutomationLock lock;
    if (const HRESULT checked = outer()->checkChange(); FAILED(checked))
        return checked;
    return outer()->putDeviceSettings(DM_DEFAULTSOURCE,
        [source](DEVMODEW& settings) { settings.dmDefaultSource = static_cast<SHORT>(source); });
}

HRESULT CMReportFace::XReport::SetUserPaperSize(SHORT length, SHORT Width)
{
    const AutomationLock lock;
    if (const HRESULT checked = outer()->checkChange(); FAILED(checked))
        return checked;
    return outer()->putDeviceSettings(DM_PAPERSIZE, [length, Width](DEVMODEW& settings) {
        // A driver heeds the members whose bits are set in dmFields, so length and width need
        // theirs beside the paper size. The bits are added, which keeps the marks of the other
        // settings.
        settings.dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        settings.dmPaperSize = DMPAPER_USER;
        // DEVMODE counts both measures in tenths of a millimetre: an A4 sheet is length 2970 and
        // width 2100.
        settings.dmPaperLength = length;
        settings.dmPaperWidth = Width;
    });
}

// The undo history is kept: the printer is not part of what it undoes.
HRESULT CMReportFace::XReport::SelectPrinter(BSTR pDriverName, BSTR pPrinterName, BSTR pPortName)
{
    const AutomationLock lock;
    if (const HRESULT checked = outer()->checkChange(); FAILED(checked))
        return checked;
    // No settings go along, so those of the former printer are not carried over to the new one.
    return outer()->m_document.applyPrinterSettings(
        CString(pDriverName), CString(pPrinterName), CString(pPortName), nullptr, IID_IReport);
}

// Shared by PrinterSetup and PrinterSetupEx, which hold the lock. `cancelled` may be null when the
// host does not ask for the answer.
HRESULT CMReportFace::runPrinterSetup(LONG window, LONG* cancelled)
{
    if (const HRESULT checked = checkChange(); FAILED(checked))
        return checked;
    // The edit right was checked on this report, but the printer is taken from the main report, so
    // setup run on a subreport changes the printer of the whole document.
    RDReportDefinition* main = m_document.getTopLevelReportDocument()->getReportDefinition();
    Printer* printer = main ? main->getPrinter() : nullptr;
    if (!printer)
        return E_POINTER;
    const HWND parent = printerWindowFromHandle(window);
    // A zero handle passes and the dialog gets no parent; any other handle must belong to an
    // existing window.
    if (parent && !IsWindow(parent))
        return SetAutomationErrorFromStringId(IID_IReport, printerInvalidParentWindow);
    int16_t userCancelled = 0;
    std::unique_ptr<Printer> chosen = showPrintSetup(parent, *printer, userCancelled);
    // Ownership of the chosen printer moves to the main report. When the dialog returns none, the
    // old printer stays.
    if (chosen)
        main->setPrinter(std::move(chosen), 1, true);
    // Reached only after the dialog has run, so an earlier failure leaves the host's variable
    // untouched. Cancelling is no error: the result is still S_OK.
    if (cancelled)
        *cancelled = userCancelled ? 1 : 0;
    return S_OK;
}

HRESULT CMReportFace::XReport::PrinterSetup(LONG hWnd)
{
    const AutomationLock lock;
    return outer()->runPrinterSetup(hWnd, nullptr);
}

HRESULT CMReportFace::XReport::PrinterSetupEx(LONG hWnd, LONG* retVal)
{
    const AutomationLock lock;
    // Checked here because runPrinterSetup takes a null pointer to mean that the answer is not
    // wanted.
    if (!retVal)
        return E_POINTER;
    return outer()->runPrinterSetup(hWnd, retVal);
}

// No edit guard: this is the member for the time the report prints.
HRESULT CMReportFace::XReport::CancelPrinting()
{
    const AutomationLock lock;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = outer()->supervisorFor(false, supervisor); FAILED(found))
        return found;
    supervisor->cancelPrinting();
    return S_OK;
}

HRESULT CMReportFace::XReport::SetDialogParentWindow(LONG parentWindowHandle)
{
    const AutomationLock lock;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = outer()->supervisorFor(true, supervisor); FAILED(found))
        return found;
    return supervisor->setDialogParentWindow(IID_IReport, printerWindowFromHandle(parentWindowHandle));
}
