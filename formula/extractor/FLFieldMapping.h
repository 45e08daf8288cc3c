#pragma once
// The arguments of a custom function being extracted from a formula: each
// pairs a field the formula uses with the name of the argument that takes
// its place in the function's body.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

class RDFieldDefinitionInterface;

class FLFieldMapping : public CSObject {
    DECLARE_DYNAMIC(FLFieldMapping)
public:
    // Holds `field` (not null) until the mapping goes.
    FLFieldMapping(RDFieldDefinitionInterface* field, const CString& argumentName);
    ~FLFieldMapping() override;
    FLFieldMapping(const FLFieldMapping&) = delete;
    FLFieldMapping& operator=(const FLFieldMapping&) = delete;

    RDFieldDefinitionInterface* getField() const { return m_field; }
    const CString& getArgumentName() const { return m_argumentName; }
    void setArgumentName(const CString& name) { m_argumentName = name; }

private:
    RDFieldDefinitionInterface* m_field;
    CString m_argumentName;
};

// The mappings in the order of the formula's referenced fields; owns them.
class FLFieldMappingArray : public CSObjectArray {
    DECLARE_DYNAMIC(FLFieldMappingArray)
public:
    FLFieldMappingArray() = default;
    ~FLFieldMappingArray() override { deleteAll(); }
    FLFieldMapping* mapping(int32_t index) const { return static_cast<FLFieldMapping*>(getAt(index)); }
    // The mapping of `field`, or none.
    FLFieldMapping* findField(const RDFieldDefinitionInterface* field) const;
};
