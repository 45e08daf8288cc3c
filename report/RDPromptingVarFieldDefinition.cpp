#include "report/RDPromptingVarFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDPromptingVarFieldDefinition, RDFieldDefinition)

RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(RDFieldManager* manager, const CString& name,
    uint16_t number, int32_t valueType)
    : RDFieldDefinition(manager), m_number(number)
{
    setName(name);
    setValueType(valueType);
}
