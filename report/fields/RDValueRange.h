#pragma once
// The named groups of a specified order: each range is a name and a
// formula text that selects the records of that group; the list adds what
// records in no named group get (0, 1 or 2: the others option).
//
// Records: 231 (others option and count), a 233 per range (name and
// condition), 232.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

class CSArchive;
class CSRecordArchive;

class RDValueRange : public CSObject {
    DECLARE_SERIAL(RDValueRange)
public:
    static constexpr uint16_t RecordTag = 233;
    static constexpr uint16_t ClassVersion = 1;

    RDValueRange() = default;
    RDValueRange(const CString& name, const CString& condition) : name(name), condition(condition) {}

    CString name;
    CString condition;

    // Both texts equal.
    BOOL isEqual(const CSObject* other) const override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t read(CSRecordArchive& archive);
    // Version 0x500, name, condition; both directions.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

// Owns its ranges.
class RDValueRangeArray : public CSObjectArray {
    DECLARE_DYNAMIC(RDValueRangeArray)
public:
    RDValueRangeArray() = default;
    ~RDValueRangeArray() override { deleteAll(); }
    RDValueRange* range(int32_t index) const { return static_cast<RDValueRange*>(getAt(index)); }
    // Deletes the range at `index`; nothing for an index past the end.
    void removeRangeAt(int32_t index);
};

class RDValueRangeList : public CSObject {
    DECLARE_SERIAL(RDValueRangeList)
public:
    static constexpr uint16_t RecordTag = 231;
    static constexpr uint16_t EndTag = 232;
    static constexpr uint16_t ClassVersion = 1;

    RDValueRangeList() = default;
    // A deep copy; `ok` tells whether every range could be copied.
    bool copyFrom(const RDValueRangeList& other);

    RDValueRangeArray ranges;
    int32_t othersOption = 0;

    int32_t getCount() const { return ranges.getSize(); }
    // Appends a copy of the texts; false when memory runs out.
    bool addRange(const CString& name, const CString& condition);

    // The same others option and the same ranges in order.
    BOOL isEqual(const CSObject* other) const override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t read(CSRecordArchive& archive);
    // Legacy: version 0x500, count, the ranges as objects, others option.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Version 0x500, count, each range as none flag, class version and its
    // legacy form, then the others option; both directions.
    [[nodiscard]] uint32_t serializeByReference(CSArchive& archive);
};
