/*
 * Serves a report viewer's print, printer-settings and export calls on behalf of the report
 * document. The interface parts at the end hold no logic of their own: they pass each call to the
 * shared methods above and their reference counting to the document. Printing and exporting turn
 * the viewer's context strings into a page locator and give it to the document's printing
 * supervisor, while the printer settings are read from the document's IReport. An export also
 * borrows the supervisor's dialog parent and reports its outcome to the document's export sinks.
 */
#include "automation/report/CMViewerPrinting.h"

#include "automation/pages/CMPageLocator.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/ViewContextParsing.h"
#include "automation/report/CMReportFace.h"
#include "automation/report/ViewerWindowRegistry.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"

CMViewerPrinting::CMViewerPrinting(CMReportFace& face) : m_face(face) {}

// The interface part passes its own `iid`, so one body serves both printer ports; the older port
// has no subreport context and passes null. The checks run from definition to supervisor to
// locator, and the first failure is returned before a dialog can appear.
HRESULT CMViewerPrinting::printReportView(REFIID iid, BSTR viewContext, BSTR subreportContext)
{
    const AutomationLock lock;
    RDReportDocument& document = m_face.getDocument();
    if (!document.getReportDefinition())
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT result = document.getPrintingSupervisor(&supervisor); FAILED(result))
        return result;
    CMPageLocator locator;
    if (const HRESULT located = MakeViewerLocator(viewContext, subreportContext, locator); FAILED(located))
        return located;
    return supervisor->printView(&locator, iid);
}

// The IReport members take the (recursive) lock again.
HRESULT CMViewerPrinting::getPrinterName(BSTR* name)
{
    const AutomationLock lock;
    if (!name)
        return E_POINTER;
    // The lock is held across get_PrinterName, and its result goes back to the viewer unchanged,
    // failures included.
    return m_face.getReport()->get_PrinterName(name);
}

HRESULT CMViewerPrinting::getDriverName(BSTR* name)
{
    const AutomationLock lock;
    if (!name)
        return E_POINTER;
    return m_face.getReport()->get_DriverName(name);
}

HRESULT CMViewerPrinting::getPortName(BSTR* name)
{
    const AutomationLock lock;
    if (!name)
        return E_POINTER;
    return m_face.getReport()->get_PortName(name);
}

HRESULT CMViewerPrinting::getPaperOrientation(LONG* orientation)
{
    const AutomationLock lock;
    if (!orientation)
        return E_POINTER;
    // The member writes what it writes into the viewer's value, as when
    // it is handed the out-parameter itself.
    auto value = static_cast<LMPaperOrientation>(*orientation);
    // The result is not tested before the write back: a viewer that passed 2 gets 2 again when the
    // member fails without writing.
    const HRESULT result = m_face.getReport()->get_PaperOrientation(&value);
    *orientation = value;
    return result;
}

HRESULT CMViewerPrinting::getPaperSize(LONG* size)
{
    const AutomationLock lock;
    if (!size)
        return E_POINTER;
    // Seeded from the viewer's value as for the orientation, because the interface carries a LONG
    // where IReport takes the enumeration.
    auto value = static_cast<LMPaperSize>(*size);
    const HRESULT result = m_face.getReport()->get_PaperSize(&value);
    *size = value;
    return result;
}

// Two stages differ in what the sinks hear. A missing definition or a refused change returns at
// once and fires nothing; from the supervisor lookup on, a failure goes through `failed`, so the
// export sinks learn of it as well.
HRESULT CMViewerPrinting::exportReportView(LONG parentWindow, BSTR viewContext, BSTR subreportContext)
{
    const AutomationLock lock;
    RDReportDocument& document = m_face.getDocument();
    if (!document.getReportDefinition())
        return E_POINTER;
    if (!document.allowsAutomationChanges())
        return E_ACCESSDENIED;
    // Fires the failure event and returns the original error; the sinks' own answer is dropped so
    // that it cannot replace the cause.
    const auto failed = [&document](HRESULT failure) {
        (void)document.fireExportEvent(RDReportDocument::ExportFailedKind);
        return failure;
    };
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT result = document.getPrintingSupervisor(&supervisor); FAILED(result))
        return failed(result);
    CMPageLocator locator;
    if (const HRESULT located = MakeViewerLocator(viewContext, subreportContext, locator); FAILED(located))
        return failed(located);

    // Read before the parent is replaced, since this is the value put back after the export.
    const HWND remembered = supervisor->getDialogParent();
    // With 0 the supervisor's parent is neither changed nor restored.
    const bool ownParent = parentWindow != 0;
    if (ownParent) {
        // The number names the viewer's window through the registry; one
        // that names none is no window.
        const HWND window = ViewerWindowRegistry::windowOf(static_cast<uint32_t>(parentWindow));
        // Refused before the supervisor is touched, so an unknown number leaves its dialog parent
        // as it was.
        if (!window) {
            constexpr uint32_t noWindow = CMPrintingSupervisor::InvalidParentWindowMessage;
            return failed(SetAutomationErrorFromStringId(IID_ILumoraReportExport, noWindow));
        }
        if (const HRESULT result = supervisor->setDialogParentWindow(IID_ILumoraReportExport, window); FAILED(result))
            return failed(result);
    }
    // The result is kept rather than returned here, because the parent must be put back first on
    // success and failure alike. The events follow the restore, so a sink that starts another
    // export finds the supervisor with its earlier parent.
    const HRESULT exported = supervisor->exportWithDialog(&locator, IID_ILumoraReportExport);
    if (ownParent)
        (void)supervisor->setDialogParentWindow(IID_ILumoraReportExport, remembered);
    if (FAILED(exported))
        return failed(exported);
    // The progress values 3, 4 and 5 are the export event kinds; any other
    // fires nothing.
    return document.fireExportEvent(supervisor->getProgress());
}

// Needs no definition and reads no argument, but still takes the mutex, so the call waits while
// another thread is inside the automation model.
HRESULT CMViewerPrinting::acceptValues()
{
    const AutomationLock lock;
    return S_OK;
}

// ---- ILumoraReportPrinterPort ----

HRESULT CMViewerPrinting::XLumoraReportPrinterPort::QueryInterface(REFIID iid, void** object)
{
    return outer()->m_face.queryDocument(iid, object);
}

// The part keeps no count of its own. A viewer holding this interface keeps the whole document
// alive, and with it the part.
ULONG CMViewerPrinting::XLumoraReportPrinterPort::AddRef()
{
    return outer()->m_face.addRefDocument();
}

ULONG CMViewerPrinting::XLumoraReportPrinterPort::Release()
{
    return outer()->m_face.releaseDocument();
}

// The LONG is not read. Null stands for the subreport context, which this interface does not
// carry.
HRESULT CMViewerPrinting::XLumoraReportPrinterPort::PrintReportView(BSTR viewContext, LONG)
{
    return outer()->printReportView(IID_ILumoraReportPrinterPort, viewContext, nullptr);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPort::GetPrinterName(BSTR* name)
{
    return outer()->getPrinterName(name);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPort::GetDriverName(BSTR* name)
{
    return outer()->getDriverName(name);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPort::GetPortName(BSTR* name)
{
    return outer()->getPortName(name);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPort::GetPaperOrientation(LONG* orientation)
{
    return outer()->getPaperOrientation(orientation);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPort::GetPaperSize(LONG* size)
{
    return outer()->getPaperSize(size);
}

// ---- ILumoraReportPrinterPortEx ----

HRESULT CMViewerPrinting::XLumoraReportPrinterPortEx::QueryInterface(REFIID iid, void** object)
{
    // Answered by the document, so that a query through one part reaches the same set of
    // interfaces as a query through another, as COM identity requires.
    return outer()->m_face.queryDocument(iid, object);
}

ULONG CMViewerPrinting::XLumoraReportPrinterPortEx::AddRef()
{
    return outer()->m_face.addRefDocument();
}

ULONG CMViewerPrinting::XLumoraReportPrinterPortEx::Release()
{
    return outer()->m_face.releaseDocument();
}

// Differs from the older port in the subreport context it hands on and in the interface id.
HRESULT CMViewerPrinting::XLumoraReportPrinterPortEx::PrintReportView(BSTR viewContext, LONG, BSTR subreportContext)
{
    return outer()->printReportView(IID_ILumoraReportPrinterPortEx, viewContext, subreportContext);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPortEx::GetPrinterName(BSTR* name)
{
    return outer()->getPrinterName(name);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPortEx::GetDriverName(BSTR* name)
{
    return outer()->getDriverName(name);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPortEx::GetPortName(BSTR* name)
{
    return outer()->getPortName(name);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPortEx::GetPaperOrientation(LONG* orientation)
{
    return outer()->getPaperOrientation(orientation);
}

HRESULT CMViewerPrinting::XLumoraReportPrinterPortEx::GetPaperSize(LONG* size)
{
    return outer()->getPaperSize(size);
}

// ---- ILumoraReportExport ----

HRESULT CMViewerPrinting::XLumoraReportExport::QueryInterface(REFIID iid, void** object)
{
    return outer()->m_face.queryDocument(iid, object);
}

ULONG CMViewerPrinting::XLumoraReportExport::AddRef()
{
    return outer()->m_face.addRefDocument();
}

ULONG CMViewerPrinting::XLumoraReportExport::Release()
{
    return outer()->m_face.releaseDocument();
}

HRESULT CMViewerPrinting::XLumoraReportExport::AcceptValue1(LONG)
{
    return acceptValues();
}

// The five trailing LONG values are ignored; the export dialog run by the supervisor is what
// settles the export.
HRESULT CMViewerPrinting::XLumoraReportExport::ExportReportView(LONG parentWindow, BSTR viewContext,
    BSTR subreportContext, LONG, LONG, LONG, LONG, LONG)
{
    return outer()->exportReportView(parentWindow, viewContext, subreportContext);
}

// Answers 0 even while the document holds no report definition; a null pointer is the one refusal.
HRESULT CMViewerPrinting::XLumoraReportExport::GetZero3(LONG* value)
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = 0;
    return S_OK;
}

HRESULT CMViewerPrinting::XLumoraReportExport::AcceptValue4(LONG)
{
    return acceptValues();
}

HRESULT CMViewerPrinting::XLumoraReportExport::GetEmpty5(VARIANT* value, LONG)
{
    const AutomationLock lock;
    // Checked before VariantInit, which writes through the pointer. The viewer receives an empty
    // variant (VT_EMPTY).
    if (!value)
        return E_POINTER;
    // Initialised, not cleared: what it held is the caller's.
    VariantInit(value);
    return S_OK;
}

HRESULT CMViewerPrinting::XLumoraReportExport::AcceptArguments6(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG)
{
    return acceptValues();
}
