/*
 * Narrows a generic document to a report document by checking its runtime class before the cast,
 * with a stricter variant that also requires a report definition.
 */
#include "automation/shared/AutomationReportDocument.h"

#include "report/document/RDReportDocument.h"

RDReportDocument* AutomationReportDocument(CSDoc* document)
{
    return document && document->IsKindOf(RUNTIME_CLASS(RDReportDocument)) ? static_cast<RDReportDocument*>(document)
                                                                             : nullptr;
}

RDReportDocument* DefinedReportDocument(CSDoc* document)
{
    RDReportDocument* report = AutomationReportDocument(document);
    return report && report->getReportDefinition() ? report : nullptr;
}
