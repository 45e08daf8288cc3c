#include "database/lists/RDPromptingVarFieldDefinitionList.h"

#include "fields/definitions/RDPromptingVarFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDPromptingVarFieldDefinitionList, CSObjectArray)

RDPromptingVarFieldDefinitionList::~RDPromptingVarFieldDefinitionList()
{
    deleteAll();
}

RDPromptingVarFieldDefinition* RDPromptingVarFieldDefinitionList::getField(int32_t index) const
{
    return static_cast<RDPromptingVarFieldDefinition*>(getAt(index));
}
