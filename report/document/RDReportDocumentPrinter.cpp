// The report document's step from printer names and settings to the main
// report's printer, shared by every automation member that changes them.
#include "report/document/RDReportDocument.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "report/definition/RDReportDefinition.h"

namespace {

constexpr uint32_t InvalidPrinterSpecified = 30415;

} // namespace

HRESULT RDReportDocument::applyPrinterSettings(const CString& driver, const CString& name, const CString& port,
    const DEVMODEW* settings, REFIID iid)
{
    std::unique_ptr<Printer> printer = CreatePrinterObject(driver, name, port, settings, 0);
    RDReportDefinition* definition = getTopLevelReportDocument()->getReportDefinition();
    if (!printer || !printer->isValid() || !definition)
        return SetAutomationErrorFromStringId(iid, InvalidPrinterSpecified);
    definition->setPrinter(std::move(printer), 1, true);
    return S_OK;
}
