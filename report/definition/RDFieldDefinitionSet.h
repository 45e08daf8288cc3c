#pragma once
// An array without duplicates of the field definitions a formula uses.
// Adding appends only when no element compares equal; the set does not own
// its elements.
#include "foundation/containers/CSObArray.h"
#include "report/formulas/FormulaServices.h"

#include <vector>

class RDFieldDefinitionInterface;

class RDFieldDefinitionSetBase : public CSObjectArray {
    DECLARE_DYNAMIC(RDFieldDefinitionSetBase)
public:
    // Appends when no element is equal to it; true when it appended.
    virtual bool add(RDFieldDefinitionInterface* field);
    // The same as a count: 1 when it appended, else 0.
    int32_t addUnique(RDFieldDefinitionInterface* field) { return add(field) ? 1 : 0; }
    // Nothing to do for a set of fields.
    virtual void prepare() {}

protected:
    RDFieldDefinitionSetBase() = default;
};

class RDFieldDefinitionSet : public RDFieldDefinitionSetBase {
    DECLARE_DYNAMIC(RDFieldDefinitionSet)
public:
    RDFieldDefinitionSet() = default;
    // The same pointers and holds; empty when memory cannot be had.
    RDFieldDefinitionSet(const RDFieldDefinitionSet& other) : RDFieldDefinitionSetBase(), m_held(other.m_held)
    {
        copy(other);
    }
    RDFieldDefinitionSet& operator=(const RDFieldDefinitionSet&) = delete;
    RDFieldDefinitionInterface* field(int32_t index) const;
    bool containsField(const RDFieldDefinitionInterface* field) const;

    // Adds every field that `field` uses, and through formula fields the
    // fields those use in turn (each formula is read once), found in the
    // formula environment of the report's document when it has one. The
    // set holds each field it lists this way, so that one the search made
    // stays while the set lists it. The first failure to read a formula's
    // text (14594 when memory runs out); the others are still collected.
    [[nodiscard]] uint32_t addReferencedFields(const RDFieldDefinitionInterface* field);

private:
    std::vector<FormulaFieldHold> m_held;
};
