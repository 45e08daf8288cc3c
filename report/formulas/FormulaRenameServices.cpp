// The built-in answers to the renames the formula language does through
// the parse tree, and to the refresh of repository custom functions:
// without the formula language nothing can be renamed or refreshed.
#include "report/formulas/FormulaServices.h"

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
