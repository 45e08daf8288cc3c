/*
 * Registers the plain proxy and then the proxies of the kinds that have their own, one install
 * after another. The formula, group-name and running-total installs each guard their work with a
 * function-local static, so a second call registers nothing again for them.
 */
#include "automation/fielddefinitions/FieldDefinitionAutomation.h"

#include "automation/fielddefinitions/RDFormulaFieldDefinitionProxy.h"
#include "automation/fielddefinitions/RDGroupNameFieldDefinitionProxy.h"
#include "automation/fielddefinitions/RDRunningTotalFieldDefinitionProxy.h"
#include "automation/fielddefinitions/RDSQLExpressionFieldDefinitionProxy.h"
#include "automation/fielddefinitions/RDSpecialVarFieldDefinitionProxy.h"
#include "automation/fielddefinitions/RDSummaryFieldDefinitionProxy.h"

void InstallFieldDefinitionAutomation()
{
    RDFieldDefinitionProxy::install();
    RDFormulaFieldDefinitionProxy::install();
    RDSQLExpressionFieldDefinitionProxy::install();
    RDGroupNameFieldDefinitionProxy::install();
    RDSpecialVarFieldDefinitionProxy::install();
    RDSummaryFieldDefinitionProxy::install();
    RDRunningTotalFieldDefinitionProxy::install();
}
