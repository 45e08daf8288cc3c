#pragma once
// A tab stop of a paragraph: a position in twips from the paragraph's left
// edge and an alignment (1 left, as the paragraph alignments). Record 202.
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;

class RDTabStop : public CSObject {
    DECLARE_SERIAL(RDTabStop)
public:
    static constexpr uint16_t RecordTag = 202;

    RDTabStop() = default;
    RDTabStop(int32_t position, int32_t alignment) : m_position(position), m_alignment(alignment) {}

    int32_t getPosition() const { return m_position; }
    int32_t getAlignment() const { return m_alignment; }

    // Record 202: position, alignment (packed).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 202 (stop tag 101) and reads it.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    // Legacy form: the object's part, a version word 0x500, a dropped
    // object reference, the position, the alignment (16-bit).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Position (32-bit), alignment (16-bit).
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive);

private:
    int32_t m_position = 0;
    int32_t m_alignment = 1;
};

// Owns nothing by itself; the paragraph deletes its stops. The class name
// is what the legacy archive records.
class RDTabStopList : public CSObjectArray {
    DECLARE_SERIAL(RDTabStopList)
public:
    RDTabStopList() = default;
    RDTabStop* stop(int32_t index) const { return static_cast<RDTabStop*>(getAt(index)); }
};
