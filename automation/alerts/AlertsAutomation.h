#pragma once
// What the automation objects of report alerts share: the install of the
// alerts' proxy maker, the way from a held IReportAlert back to its alert,
// the refusal of changes while the report prints and the report's IReport.
#include "platform/base/HResult.h"

class CSDoc;
class RDReportAlert;
class RDReportDefinition;
class RDReportDocument;
struct IReport;
struct IReportAlert;

// Makes every alert hand out a CMReportAlert as its proxy. Idempotent; the
// alerts collection calls it before it hands out any alert.
void InstallReportAlertAutomation();

// The alert behind an IReportAlert of ours; none for an orphan or another
// component's object.
RDReportAlert* AlertOfInterface(IReportAlert* alert);
// The report document of `document`, none for another kind.
RDReportDocument* AlertReportDocument(CSDoc* document);
// E_POINTER for a document without a report definition, else S_OK with
// the definition in `definition`.
HRESULT AlertReportDefinition(CSDoc* document, RDReportDefinition*& definition);
// E_ACCESSDENIED while the report prints, else S_OK.
HRESULT CheckAlertsMayChange(CSDoc* document);
// The document's IReport, with a reference; E_POINTER without a document.
HRESULT AlertReportInterface(CSDoc* document, IReport** report);
