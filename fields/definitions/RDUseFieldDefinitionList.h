#pragma once
// Lists of field definitions that hold one use on every member while it is
// listed, so that the fields a part of the report depends on stay counted
// as used exactly as long as the list names them. The dependency variant
// also registers its owner as a dependant of every member. Neither owns
// the definitions.
#include "fields/definitions/RDFieldDefinitionList.h"

class RDUseFieldDefinitionList : public RDFieldDefinitionList {
    DECLARE_DYNAMIC(RDUseFieldDefinitionList)
public:
    RDUseFieldDefinitionList() = default;
    // Gives back every member's use.
    ~RDUseFieldDefinitionList() override;
    RDUseFieldDefinitionList(const RDUseFieldDefinitionList&) = delete;
    RDUseFieldDefinitionList& operator=(const RDUseFieldDefinitionList&) = delete;

    // What a member gets when it leaves and when it joins the list.
    virtual bool onMemberRemoved(RDFieldDefinition* field);
    virtual bool onMemberAdded(RDFieldDefinition* field);

    // Appends (a null field too, which nothing is asked of); 1, or 0 when
    // the array cannot grow.
    int32_t add(RDFieldDefinition* field);
    // Releases the slot's member, if any, and stores `field` there; false,
    // and nothing changed, for an index outside the list.
    bool setAt(RDFieldDefinition* field, int32_t index);
    // Every member released in order, then the list emptied.
    void removeAll();
    // This list made a copy of `other`, each member taken again; 0 when the
    // list cannot be sized (it is then empty), else 1.
    int32_t copyFrom(const RDUseFieldDefinitionList& other);

    // The array's legacy form; a loaded list takes the uses of its members.
    // 14598, with the list empty, when a stored element is not a field.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class RDDependencyUseFieldDefinitionList : public RDUseFieldDefinitionList {
    DECLARE_DYNAMIC(RDDependencyUseFieldDefinitionList)
public:
    explicit RDDependencyUseFieldDefinitionList(CSObject* owner) : m_owner(owner) {}
    // Unregisters the owner from every member before the base releases the
    // uses.
    ~RDDependencyUseFieldDefinitionList() override;

    CSObject* getOwner() const { return m_owner; }

    // The owner unregistered, then the use released.
    bool onMemberRemoved(RDFieldDefinition* field) override;
    // The use taken, then the owner registered.
    bool onMemberAdded(RDFieldDefinition* field) override;

private:
    CSObject* m_owner;
};
