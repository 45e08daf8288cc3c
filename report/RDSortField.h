#pragma once
// A record or group sort field: the field sorted on and the direction. A
// group sort field sorts groups by a summary, through which it reaches its
// group pair. The sort field holds a use of its field.
#include "foundation/CSObArray.h"
#include "foundation/CSObjectWithDependencies.h"

class RDFieldDefinition;
class RDGroupAreaPair;

class RDSortField : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(RDSortField)
public:
    RDSortField(RDFieldDefinition* field, int32_t direction);
    RDSortField(const RDSortField& other);
    // Tells the dependants it goes (hint 2).
    ~RDSortField() override;

    void update(CSObject* sender, int32_t hint, void* data) override;

    RDFieldDefinition* getField() const { return m_field; }
    int32_t getDirection() const { return m_direction; }
    // The group pair of the summary sorted on; none otherwise.
    RDGroupAreaPair* getGroupAreaPair() const;

private:
    RDFieldDefinition* m_field = nullptr;
    int32_t m_direction;
};

// Owns its sort fields.
class RDSortFieldList : public CSObjectArray {
    DECLARE_DYNAMIC(RDSortFieldList)
public:
    RDSortFieldList() = default;
    RDSortField* field(int32_t index) const { return static_cast<RDSortField*>(getAt(index)); }
};
