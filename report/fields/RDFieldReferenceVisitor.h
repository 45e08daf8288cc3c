#pragma once
// Receives every field definition a part of the report refers to: the
// condition formulas of options, the fields of group options and the fields
// the report objects show. What the visitor does with them is its own.
class RDFieldDefinitionInterface;

class RDFieldReferenceVisitor {
public:
    virtual ~RDFieldReferenceVisitor() = default;
    // Called once per reference, never with none.
    virtual void visitField(RDFieldDefinitionInterface* field) = 0;
};

// A test a field definition answers for the flagged-formula searches.
using RDFieldFlagTest = bool (*)(const RDFieldDefinitionInterface* field);
