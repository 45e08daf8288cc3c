// The built-in answers to the renames the formula language does through
// the parse tree, to the refresh of repository custom functions and to the
// check of a custom function's name: without the formula language nothing
// can be renamed, refreshed or checked.
#include "report/formulas/FormulaServices.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

bool FormulaServices::renameCustomFunctionCalls(RDFieldDefinitionInterface&, const CString&,
    const std::vector<RDFieldDefinitionInterface*>&)
{
    return false;
}

bool FormulaServices::renameAlertReferences(RDReportAlert&, const CString&,
    const std::vector<RDFieldDefinitionInterface*>&)
{
    return false;
}

bool FormulaServices::renameGridGroupAliasReferences(const CString&, const CString&,
    const std::vector<RDFieldDefinitionInterface*>&)
{
    return false;
}

uint32_t FormulaServices::refreshCustomFunctions(RDFieldManagerInterface&, bool& changed)
{
    changed = false;
    return 0;
}

uint32_t FormulaServices::validateCustomFunctionName(const CString&, const RDFieldManagerInterface*)
{
    return ReportError(Status::NotImplemented);
}
