// The parameter fields that stand for the database's own parameters.
#include "fields/manager/RDFieldManager.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"

// Tells whether the report has a parameter field that stands for a stored-procedure or connection
// parameter, by walking the manager's parameter list and stopping at the first one; an empty list
// gives false.
bool RDFieldManager::hasDatabaseParameterFields() const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::ParameterKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const uint32_t kind = static_cast<RDPromptingVarFieldDefinition*>(list.getAt(i))->getParameterType();
        if (kind == RDPromptingVarFieldDefinition::StoredProcedureParameter ||
            kind == RDPromptingVarFieldDefinition::ConnectionParameter)
            return true;
    }
    return false;
}
