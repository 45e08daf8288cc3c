#pragma once
// A field the report's output is burst on; it holds a use of its field.
#include "foundation/CSObArray.h"
#include "foundation/CSObjectWithDependencies.h"

class RDFieldDefinition;

class RDBurstingField : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(RDBurstingField)
public:
    explicit RDBurstingField(RDFieldDefinition* field);
    RDBurstingField(const RDBurstingField& other);
    // Tells the dependants it goes (hint 2).
    ~RDBurstingField() override;

    void update(CSObject* sender, int32_t hint, void* data) override;
    RDFieldDefinition* getField() const { return m_field; }

private:
    RDFieldDefinition* m_field = nullptr;
};

// Owns its bursting fields.
class RDBurstingFieldList : public CSObjectArray {
    DECLARE_DYNAMIC(RDBurstingFieldList)
public:
    RDBurstingFieldList() = default;
    RDBurstingField* field(int32_t index) const { return static_cast<RDBurstingField*>(getAt(index)); }
};
