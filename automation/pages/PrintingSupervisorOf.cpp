#include "automation/pages/PrintingSupervisorOf.h"

#include "automation/shared/AutomationReportDocument.h"
#include "report/document/RDReportDocument.h"

HRESULT PrintingSupervisorOf(CSDoc* document, bool guarded, CMPrintingSupervisor*& supervisor)
{
    supervisor = nullptr;
    RDReportDocument* report = DefinedReportDocument(document);
    if (!report)
        return E_POINTER;
    if (guarded && !report->allowsAutomationChanges())
        return E_ACCESSDENIED;
    return report->getPrintingSupervisor(&supervisor);
}
