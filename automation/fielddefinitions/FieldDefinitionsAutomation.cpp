/*
 * Runs two of the installs InstallFieldDefinitionAutomation also runs, those for summaries and
 * running totals, in the same order.
 */
#include "automation/fielddefinitions/FieldDefinitionsAutomation.h"

#include "automation/fielddefinitions/RDRunningTotalFieldDefinitionProxy.h"
#include "automation/fielddefinitions/RDSummaryFieldDefinitionProxy.h"

void InstallSummaryAndRunningTotalAutomation()
{
    RDSummaryFieldDefinitionProxy::install();
    RDRunningTotalFieldDefinitionProxy::install();
}
