#pragma once
// What the host's automation commands share: the application object made
// through its class factory, a report opened through its OpenReport, and
// the changed report written to another file.
#include "platform/com/ComPtr.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"

#include <string>

class RDReportDocument;

HRESULT makeAutomationApplication(ComPtr<IApplication>& application);
HRESULT openAutomationReport(IApplication& application, const std::string& file, ComPtr<IReport>& report);
// The document of the application's first report; none once it is closed.
RDReportDocument* automationReportDocument(IApplication& application);
// Writes the application's first report to `out`, never over the data it
// reads, and prints "saved OUT"; whether it was written.
bool saveAutomationReport(IApplication& application, const std::string& out);
