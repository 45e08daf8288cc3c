#pragma once
// What the automation objects of areas share: the install of the areas'
// proxy maker, the way from a held IArea back to its area, and the report
// document behind a document pointer.
#include "platform/base/HResult.h"

class CSDoc;
class RDArea;
class RDReportDocument;
struct IArea;
struct IReport;

// Makes every area hand out an RDAreaProxy as its automation object.
// Idempotent; the report face and the areas collection call it before they
// hand out any area.
void InstallAreaAutomation();

// The area behind an IArea of ours; none for an orphan or another
// component's object.
RDArea* AreaOfInterface(IArea* area);
// The report document of `document`, none for another kind.
RDReportDocument* AreaReportDocument(CSDoc* document);
// The document's IReport, with a reference; E_POINTER without a document.
HRESULT AreaReportInterface(CSDoc* document, IReport** report);
