#pragma once
// A field reference read from the record archive whose resolution waits
// until every field definition of the report exists: the definition that
// holds it (the owner, which receives it through resolveReferences), the
// referenced field's kind and its index within that kind.
#include "foundation/containers/CSObArray.h"
#include "fields/definitions/RDFieldDefinition.h"

class RDFieldDefinitionReference : public CSObject {
    DECLARE_DYNAMIC(RDFieldDefinitionReference)
public:
    RDFieldDefinitionReference() = default;
    RDFieldDefinitionReference(RDFieldDefinition* owner, int32_t kind, uint16_t index)
        : m_owner(owner), m_kind(kind), m_index(index)
    {
    }

    RDFieldDefinition* getOwner() const { return m_owner; }
    int32_t getKind() const { return m_kind; }
    uint16_t getIndex() const { return m_index; }

private:
    RDFieldDefinition* m_owner = nullptr;
    int32_t m_kind = 0;
    uint16_t m_index = 65535;
};

// Owns its references, kept in reading order.
class RDFieldDefinitionReferenceList : public CSObjectArray {
    DECLARE_DYNAMIC(RDFieldDefinitionReferenceList)
public:
    RDFieldDefinitionReferenceList() = default;
    ~RDFieldDefinitionReferenceList() override { deleteAll(); }
    RDFieldDefinitionReference* reference(int32_t index) const
    {
        return static_cast<RDFieldDefinitionReference*>(getAt(index));
    }
};

// ReadNewFieldDefinition for a reader that queues references in
// `references`: when the read fails, the entries it queued go with the
// deleted field, so that none names a deleted owner.
template <typename Field, typename Read>
[[nodiscard]] uint32_t ReadNewFieldDefinitionDeferred(Field*& field, RDFieldDefinitionReferenceList& references,
    Read read)
{
    const int32_t queued = references.getSize();
    return ReadNewFieldDefinition(field, [&](Field& made) {
        const uint32_t status = read(made);
        while (status && references.getSize() > queued)
            references.deleteAt(references.getSize() - 1);
        return status;
    });
}
