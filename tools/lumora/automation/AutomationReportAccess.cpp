/*
 * Reaches a report from two sides: the COM interfaces make the application and open the report,
 * while the C++ document behind them does the saving. The application object is the only link
 * between the two, so a save finds its document through the application and not through the
 * IReport that opening gave. A report must therefore be open before a save; when no document is
 * found, the save prints an error and returns false.
 */
#include "tools/lumora/automation/AutomationReportAccess.h"

#include "automation/application/CMApplication.h"
#include "platform/base/Utf.h"
#include "platform/com/ClassFactory.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>

// The application through its class factory, as a host makes it.
HRESULT makeAutomationApplication(ComPtr<IApplication>& application)
{
    auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
    if (!factory)
        return E_NOINTERFACE;
    return factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(application.out()));
}

HRESULT openAutomationReport(IApplication& application, const std::string& file, ComPtr<IReport>& report)
{
    const std::u16string path = FromUtf8(file);
    // OpenReport takes a BSTR, made here from a count of UTF-16 units and freed below whether or
    // not the open succeeds.
    BSTR name = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
    if (!name)
        return E_OUTOFMEMORY;
    VARIANT byDefault;
    VariantInit(&byDefault);
    const HRESULT opened = application.OpenReport(name, byDefault, report.out());
    SysFreeString(name);
    return opened;
}

RDReportDocument* automationReportDocument(IApplication& application)
{
    // Goes from the interface back to the C++ object, so the cast holds only for an application
    // that is a CMApplication.
    auto* owner = static_cast<CMApplication*>(CSDualObject::fromInterface(&application));
    return owner ? owner->getReportDocument(0) : nullptr;
}

// Writes the report's document (the application's first report) to `out`
// through its save, beside and renamed; whether it was written.
bool saveAutomationReport(IApplication& application, const std::string& out)
{
    RDReportDocument* document = automationReportDocument(application);
    if (!document) {
        ReportCommandError("%s: the report is no longer open; nothing was written", TerminalSafe(out).c_str());
        return false;
    }
    // Never over the data the report reads.
    if (!CheckOutputIsNoDatabaseOf(*document))
        return false;
    if (!document->OnSaveDocument(CString::FromUtf8(out))) {
        ReportWriteFailure(out, document->getLastOpenOrSaveStatus());
        return false;
    }
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, out);
    std::fputc('\n', stdout);
    return true;
}

