#include "report/RDReportDocument.h"

#include "foundation/CreatableObjects.h"

IMPLEMENT_DYNCREATE(RDReportDocument, CSDoc)
IMPLEMENT_OLECREATE(RDReportDocument, u"LumoraDesignRunTime.Report.10", CreatableClsid::Report)

RDReportDocument::RDReportDocument()
{
    // The automation of the report answers through the document's dispatch.
    EnableAutomation();
}

RDReportDocument::~RDReportDocument() = default;
