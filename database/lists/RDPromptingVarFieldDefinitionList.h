#pragma once
// The report's parameter fields that the data interface made from database
// parameters; owned.
#include "foundation/containers/CSObArray.h"

class RDPromptingVarFieldDefinition;

class RDPromptingVarFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDPromptingVarFieldDefinitionList)
public:
    RDPromptingVarFieldDefinitionList() = default;
    ~RDPromptingVarFieldDefinitionList() override;
    RDPromptingVarFieldDefinition* getField(int32_t index) const;
};
