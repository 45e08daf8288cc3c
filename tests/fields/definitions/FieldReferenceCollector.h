#pragma once
// A field reference visitor that keeps the fields it visits, in order.
#include "fields/definitions/RDFieldDefinition.h"
#include "report/fields/RDFieldReferenceVisitor.h"

#include <vector>

class FieldReferenceCollector : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override
    {
        visited.push_back(static_cast<RDFieldDefinition*>(field));
    }
    std::vector<RDFieldDefinition*> visited;
};
