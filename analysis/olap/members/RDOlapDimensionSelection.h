#pragma once
// Which members of one OLAP dimension are chosen: the dimension's name, two
// indexes and a value that the OLAP grid gives their meaning, and the
// member list. A selection is shared by reference count between the lists
// and conditions that hold it; release destroys it at 0.
//
// Records: 225 (two-byte length: name, the two indexes, the value), the
// member list's record 227, and the empty closing record 226. A value above
// 32,767 (or a member list that needs it) writes 225 under version 0x701,
// where the value is a packed 31-bit number. The legacy forms: version 0x501
// with the member list, version 0x500 with an array of hierarchies whose
// members are joined in order.
#include "analysis/olap/members/RDOlapFieldInfoList.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;

class RDOlapDimensionSelection : public CSObject {
    DECLARE_SERIAL(RDOlapDimensionSelection)
public:
    static constexpr uint16_t RecordTag = 225;
    static constexpr uint16_t EndTag = 226;
    static constexpr uint16_t NarrowVersion = 0x700;
    static constexpr uint16_t WideVersion = 0x701;
    static constexpr uint16_t LegacyVersion = 0x500;
    static constexpr uint16_t LegacyMembersVersion = 0x501;

    RDOlapDimensionSelection() = default;
    ~RDOlapDimensionSelection() override = default;
    RDOlapDimensionSelection(const RDOlapDimensionSelection&) = delete;
    RDOlapDimensionSelection& operator=(const RDOlapDimensionSelection&) = delete;

    // None when memory runs out.
    static RDOlapDimensionSelection* create();
    // With a copy of the name and a reference count of 1.
    static RDOlapDimensionSelection* createNamed(const CString& name);
    // A new selection read from records 225 to 226; on failure none is left
    // and the status comes back.
    [[nodiscard]] static uint32_t createFromRecord(CSRecordArchive& archive, RDOlapDimensionSelection*& selection);
    // A new selection read from the legacy body, counted once.
    [[nodiscard]] static uint32_t createFromLegacy(CSArchive& archive, RDOlapDimensionSelection*& selection);

    uint32_t getReferenceCount() const { return m_referenceCount; }
    void addReference() { ++m_referenceCount; }
    // Destroys the selection when the count reaches 0.
    void release();

    const CString& getDimensionName() const { return m_dimensionName; }
    void setDimensionName(const CString& name) { m_dimensionName = name; }
    int16_t getFirstIndex() const { return m_firstIndex; }
    int16_t getSecondIndex() const { return m_secondIndex; }
    void setIndexes(int16_t first, int16_t second)
    {
        m_firstIndex = first;
        m_secondIndex = second;
    }
    uint32_t getSelectionValue() const { return m_selectionValue; }
    void setSelectionValue(uint32_t value) { m_selectionValue = value; }
    RDOlapFieldInfoList& getMembers() { return m_members; }
    const RDOlapFieldInfoList& getMembers() const { return m_members; }

    // Both indexes -1 and no members.
    void reset();
    // Same name (case counts), indexes, value and members.
    bool equals(const RDOlapDimensionSelection& other) const;
    // The indexes, the value and the members; not the name.
    bool assign(const RDOlapDimensionSelection& other);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    // The legacy load (0x500 or 0x501).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The legacy form of version 0x501 with its version word.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;
    // The body a condition keeps: name, both indexes and the value as words,
    // then the members' count and members.
    [[nodiscard]] uint32_t storeLegacyBody(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadLegacyBody(CSArchive& archive);

private:
    uint32_t m_referenceCount = 0;
    CString m_dimensionName;
    int16_t m_firstIndex = -1;
    int16_t m_secondIndex = -1;
    uint32_t m_selectionValue = 0;
    RDOlapFieldInfoList m_members;
};

// Holds its selections by reference count.
class RDOlapDimensionSelectionListBase : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapDimensionSelectionListBase)
public:
    RDOlapDimensionSelectionListBase() = default;
};

class RDOlapDimensionSelectionList : public RDOlapDimensionSelectionListBase {
    DECLARE_DYNAMIC(RDOlapDimensionSelectionList)
public:
    RDOlapDimensionSelectionList() = default;
    // Releases every selection.
    ~RDOlapDimensionSelectionList() override;
    RDOlapDimensionSelection* selection(int32_t index) const
    {
        return static_cast<RDOlapDimensionSelection*>(getAt(index));
    }
    // Counts the selection once it is in; false (count unchanged) when the
    // list cannot grow.
    bool addSelection(RDOlapDimensionSelection* selection);
};

// The members of one level of a dimension, as old files kept them.
class RDOlapDimensionHierarchy : public CSObject {
    DECLARE_SERIAL(RDOlapDimensionHierarchy)
public:
    static constexpr uint16_t LegacyVersion = 0x500;

    RDOlapDimensionHierarchy() = default;
    ~RDOlapDimensionHierarchy() override { m_members.clear(); }
    RDOlapFieldInfoList& getMembers() { return m_members; }
    // The legacy form: a version word, a name that is not kept, the
    // members. Storing writes an empty name.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    RDOlapFieldInfoList m_members;
};

// Owns the hierarchies read from an old selection.
class RDOlapDimensionHierarchyList : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapDimensionHierarchyList)
public:
    RDOlapDimensionHierarchyList() = default;
    ~RDOlapDimensionHierarchyList() override { deleteAll(); }
    RDOlapDimensionHierarchy* hierarchy(int32_t index) const
    {
        return static_cast<RDOlapDimensionHierarchy*>(getAt(index));
    }
};
