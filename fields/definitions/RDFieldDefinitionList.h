#pragma once
// A plain, ordered list of field definitions for callers that need
// duplicates or an order; it does not own the definitions.
#include "foundation/containers/CSObArray.h"

class RDFieldDefinition;

class RDFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDFieldDefinitionList)
public:
    RDFieldDefinitionList() = default;
    // Unchecked: the index must be valid.
    RDFieldDefinition* field(int32_t index) const;
};
