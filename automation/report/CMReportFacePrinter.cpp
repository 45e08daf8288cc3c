// The IReport members of the report's printer and its device settings. The
// printer belongs to the main report: a subreport reads and changes that
// one. A printer is never changed in place: every change builds a new one
// from the current names and a changed copy of the settings.
#include "automation/report/CMReportFace.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/printers/DevModeHelpers.h"
#include "foundation/printers/Printer.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

namespace {

constexpr SHORT printerHighestOrientation = 2;
constexpr SHORT printerHighestPaperSize = DMPAPER_USER;

// What the printer reports for the names and a copy of its settings.
struct PrinterInformation {
    CString driver;
    CString name;
    CString port;
    DevModePtr settings;
};

bool readPrinterInformation(Printer& printer, PrinterInformation& information)
{
    return printer.getSettings(information.driver, information.name, information.port, information.settings) != 0;
}

} // namespace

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
        break;
    }
    return ReturnBstr(name, information.port);
}

HRESULT CMReportFace::getDeviceSetting(bool guarded, SHORT DEVMODEW::*field, SHORT absent, SHORT& value)
{
    RDReportDefinition* report = definition();
    if (!report)
        return E_POINTER;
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
        information.settings->dmFields = newFields;
    }
    write(*information.settings);
    if (const HRESULT cleaned = m_document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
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
    if (SUCCEEDED(result))
        *orientation = static_cast<LMPaperOrientation>(value);
    return result;
}

HRESULT CMReportFace::XReport::put_PaperOrientation(LMPaperOrientation orientation)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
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
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    if (size < 0 || size > printerHighestPaperSize)
        return E_INVALIDARG;
    return outer()->putDeviceSettings(
        DM_PAPERSIZE, [size](DEVMODEW& settings) { settings.dmPaperSize = static_cast<SHORT>(size); });
}
