// The field manager's renames of custom functions, alerts and grid group
// aliases run the formula language's renamers, and its refresh of
// repository custom functions the formula repository's.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/renamers/FLAlertRenamer.h"
#include "formula/renamers/FLCustomFunctionRenamer.h"
#include "formula/renamers/FLGridGroupAliasRenamer.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

// Runs `renamer` over `formulas` in the environment it was made with;
// false when its parser cannot be made. A formula that cannot be listed
// is left as it is, as one that does not parse is.
bool runRenamer(FLRenamer& renamer, const std::vector<RDFieldDefinitionInterface*>& formulas)
{
    if (!renamer.initParser())
        return false;
    for (RDFieldDefinitionInterface* formula : formulas) {
        if (formula && renamer.addFormula(formula) != 0)
            ClearCurrentError();
    }
    renamer.rename();
    return true;
}

// Makes the renamer with the environment of the formulas' report (their
// document's formula interface, else one over their field manager) and
// runs it; false when it cannot be made or prepared.
template <typename MakeRenamer>
bool renameIn(const std::vector<RDFieldDefinitionInterface*>& formulas, MakeRenamer makeRenamer)
{
    const RDFieldDefinitionInterface* first = nullptr;
    for (const RDFieldDefinitionInterface* formula : formulas) {
        if (formula && !first)
            first = formula;
    }
    if (!first)
        return true;
    FLFormulaInterface* environment = FindFormulaEnvironment(*first);
    FieldManagerFormulaInterface fieldsEnvironment(first->getFieldManagerInterface());
    std::unique_ptr<FLRenamer> renamer(makeRenamer(environment ? environment : &fieldsEnvironment));
    if (!renamer) {
        (void)ReportError(Status::MemoryFull);
        return false;
    }
    return runRenamer(*renamer, formulas);
}

} // namespace

bool FormulaLanguageServices::renameCustomFunctionCalls(RDFieldDefinitionInterface& function, const CString& newName,
    const std::vector<RDFieldDefinitionInterface*>& formulas)
{
    auto* definition = dynamic_cast<RDCustomFunctionFieldDefinition*>(&function);
    if (!definition)
        return false;
    return renameIn(formulas, [&](FLFormulaInterface* environment) -> FLRenamer* {
        return new (std::nothrow) FLCustomFunctionRenamer(newName, definition, environment);
    });
}

bool FormulaLanguageServices::renameAlertReferences(RDReportAlert& alert, const CString& newName,
    const std::vector<RDFieldDefinitionInterface*>& formulas)
{
    return renameIn(formulas, [&](FLFormulaInterface* environment) -> FLRenamer* {
        return new (std::nothrow) FLAlertRenamer(newName, &alert, environment);
    });
}

bool FormulaLanguageServices::renameGridGroupAliasReferences(const CString& oldAlias, const CString& newAlias,
    const std::vector<RDFieldDefinitionInterface*>& formulas)
{
    return renameIn(formulas, [&](FLFormulaInterface* environment) -> FLRenamer* {
        return new (std::nothrow) FLGridGroupAliasRenamer(newAlias, oldAlias, environment);
    });
}

uint32_t FormulaLanguageServices::refreshCustomFunctions(RDFieldManagerInterface& manager, bool& changed)
{
    changed = false;
    auto* fields = dynamic_cast<RDFieldManager*>(&manager);
    if (!fields)
        return ReportError(Status::NotSupported);
    return RefreshCustomFunctionsFromRepository(*fields, changed);
}
