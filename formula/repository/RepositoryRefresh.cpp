// Refreshing a report's connected custom functions from its repository.
#include "formula/repository/FLRepositoryConnection.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/repository/RepositoryStatuses.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/repository/RepositoryServices.h"

namespace {

// Marks the refresh as running for as long as it lives.
class RefreshFlagScope {
public:
    RefreshFlagScope() { SetRepositoryRefreshFlag(true); }
    ~RefreshFlagScope() { SetRepositoryRefreshFlag(false); }
    // A copy's destructor would clear the flag while the refresh is still running.
    RefreshFlagScope(const RefreshFlagScope&) = delete;
    RefreshFlagScope& operator=(const RefreshFlagScope&) = delete;
};

// Null as soon as a link from manager to definition to document is missing; the connection is then
// constructed with null.
IUnknown* repositoryObjectOf(const RDFieldManager& manager)
{
    const RDReportDefinition* definition = manager.getReportDefinition();
    const RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    return document ? document->getRepositoryObject() : nullptr;
}

} // namespace

// Reloads each repository function the manager lists and compares the result with values saved
// beforehand. The first failing load ends the refresh with its status, and `changed` then still
// tells whether an earlier function differed.
uint32_t RefreshCustomFunctionsFromRepository(RDFieldManager& manager, bool& changed)
{
    changed = false;
    FLRepositoryConnection connection(repositoryObjectOf(manager));
    // Covers the key lookup and every load, and clears the flag on each return. Being declared
    // after the connection, it is destroyed before it.
    const RefreshFlagScope refreshing;
    const CString key = connection.getDefaultRepositoryKey();
    if (key.IsEmpty())
        return ReportError(RepositoryStatus::Unreachable);
    for (int32_t i = 0; i < manager.getNCustomFunctionFields(); ++i) {
        const RDCustomFunctionFieldDefinition* function = manager.getListEntry(i);
        if (!function || !function->getProperties().fromRepository)
            continue;
        // Copies taken before the load: should the load update this definition in place, a
        // comparison with it afterwards would find no difference.
        const CString name = function->getName();
        const CString text = function->getFormulaText();
        const uint32_t syntax = function->getSyntax();
        const CustomFunctionProperties block = function->getProperties();
        RDCustomFunctionFieldDefinition* loaded = nullptr;
        if (const uint32_t status = connection.loadCustomFunction(manager, key, name, loaded, false))
            return status;
        // A difference in text, syntax or properties is enough, and no later function resets the
        // result.
        if (loaded->getFormulaText() != text || loaded->getSyntax() != syntax || !(loaded->getProperties() == block))
            changed = true;
    }
    return 0;
}
