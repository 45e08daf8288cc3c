#pragma once
// An array of formula field definitions without duplicates, used to gather
// formulas so that each is handled once. It does not own the formulas.
#include "foundation/containers/CSObArray.h"

class RDFormulaFieldDefinition;

class RDFormulaFieldDefinitionSetBase : public CSObjectArray {
    DECLARE_DYNAMIC(RDFormulaFieldDefinitionSetBase)
public:
    // Appends unless an element is equal to it: 1 when it appended, 0 when
    // it was there (or is null) or the array cannot grow.
    virtual int32_t addUnique(RDFormulaFieldDefinition* formula);
    // Nothing to do for a set of formulas.
    virtual void prepare() {}

protected:
    RDFormulaFieldDefinitionSetBase() = default;
};

class RDFormulaFieldDefinitionSet : public RDFormulaFieldDefinitionSetBase {
    DECLARE_DYNAMIC(RDFormulaFieldDefinitionSet)
public:
    RDFormulaFieldDefinitionSet() = default;
    // The same pointers; empty when memory cannot be had.
    RDFormulaFieldDefinitionSet(const RDFormulaFieldDefinitionSet& other);
    RDFormulaFieldDefinitionSet& operator=(const RDFormulaFieldDefinitionSet&) = delete;

    // Unchecked: the index must be valid.
    RDFormulaFieldDefinition* formula(int32_t index) const;
};
