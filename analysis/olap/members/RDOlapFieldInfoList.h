#pragma once
// The members chosen of an OLAP dimension: each a value and a name, in
// order. The list owns its items; a name index is kept for the items set
// by name (setItem) only.
//
// Record 227 (four-byte length): the member count, then per member its name
// and its value. Version 0x700 holds the count as a word and each value as
// a packed 15-bit word; a list whose count or some value does not fit is
// written under version 0x701, with a 32-bit count and packed 31-bit values.
// Both versions are read. The legacy form (version word 0x500) holds a
// 16-bit count and 16-bit values.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CSArchive;
class CSRecordArchive;

struct RDOlapFieldInfo {
    uint32_t value = 0;
    CString name;
};

class RDOlapFieldInfoList : public CSObject {
    DECLARE_DYNAMIC(RDOlapFieldInfoList)
public:
    static constexpr uint16_t RecordTag = 227;
    static constexpr uint16_t NarrowVersion = 0x700;
    static constexpr uint16_t WideVersion = 0x701;
    // The largest value and count of the narrow form.
    static constexpr uint32_t NarrowValueLimit = 0x7FFF;
    static constexpr uint32_t NarrowCountLimit = 0xFFFF;
    // A stored count beyond this is damage: no report chooses a million
    // members of one dimension.
    static constexpr uint32_t MaxMembers = 1u << 20;

    RDOlapFieldInfoList() = default;
    ~RDOlapFieldInfoList() override = default;
    RDOlapFieldInfoList(const RDOlapFieldInfoList&) = delete;
    RDOlapFieldInfoList& operator=(const RDOlapFieldInfoList&) = delete;

    // None when memory runs out.
    static RDOlapFieldInfoList* create();

    int32_t getCount() const { return static_cast<int32_t>(m_items.size()); }
    // None outside 0 .. count - 1.
    const RDOlapFieldInfo* getItem(int32_t index) const;
    // The item set under that name, or none.
    const RDOlapFieldInfo* findByName(const CString& name) const;
    // A new item with a copy of the name at `index` (the list grows to
    // reach it) and under its name; false when memory runs out.
    bool setItem(int32_t index, const CString& name, uint32_t value);
    // Stores `item` at `index`, the list growing to reach it; an item held
    // there before is destroyed. False (and `item` destroyed) when the list
    // cannot grow.
    bool setAt(int32_t index, std::unique_ptr<RDOlapFieldInfo> item);
    void clear();
    // Moves the other list's items to the end of this one; 14594 when the
    // list cannot grow (then nothing moves).
    [[nodiscard]] uint32_t appendFrom(RDOlapFieldInfoList& other);
    // Same count and, position by position, equal values and names (case
    // counts).
    bool equals(const RDOlapFieldInfoList& other) const;
    // A copy of the other's items; false on the first failure.
    bool assign(const RDOlapFieldInfoList& other);
    // Whether the count or a value needs the wide record form.
    bool needsWideForm() const;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Adds the record's length to `byteCount`.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& byteCount);
    // The legacy form with its version word, both directions.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The count and members of the legacy form without the version word.
    [[nodiscard]] uint32_t storeLegacyMembers(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadLegacyMembers(CSArchive& archive, bool byName);

private:
    bool growTo(size_t count);

    std::vector<std::unique_ptr<RDOlapFieldInfo>> m_items;
    std::map<CString, RDOlapFieldInfo*> m_byName;
};
