#pragma once
// The first and last generation that the rows (or columns) of one OLAP
// dimension span, shared by use count among them so that the grid can be
// stored and restored; the last holder to let go deletes it.
//
// Records 355 (two-byte length: first and last generation, longs) and the
// empty 356 after it. Copy form: the two generations as 32-bit values.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;

class RDOlapDimensionSelectionSaveInfo : public CSObject {
    DECLARE_SERIAL(RDOlapDimensionSelectionSaveInfo)
public:
    static constexpr uint16_t RecordTag = 355;
    static constexpr uint16_t EndRecordTag = 356;

    RDOlapDimensionSelectionSaveInfo() = default;
    RDOlapDimensionSelectionSaveInfo(int32_t first, int32_t last) : m_firstGeneration(first), m_lastGeneration(last) {}

    // 14594 when it cannot be made; on a read failure none is left.
    [[nodiscard]] static uint32_t createFromRecords(CSRecordArchive& archive,
        RDOlapDimensionSelectionSaveInfo*& saveInfo);
    [[nodiscard]] static uint32_t createFromCopy(CSArchive& archive, RDOlapDimensionSelectionSaveInfo*& saveInfo);

    int32_t getUseCount() const { return m_useCount; }
    void addUse() { ++m_useCount; }
    // Deletes the save info when the count reaches 0.
    void releaseUse();

    int32_t getFirstGeneration() const { return m_firstGeneration; }
    int32_t getLastGeneration() const { return m_lastGeneration; }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive);

private:
    int32_t m_useCount = 0;
    int32_t m_firstGeneration = -1;
    int32_t m_lastGeneration = -1;
};

// Borrows its save infos: their holders release them.
class RDOlapDimensionSelectionSaveInfoList : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapDimensionSelectionSaveInfoList)
public:
    RDOlapDimensionSelectionSaveInfoList() = default;
    ~RDOlapDimensionSelectionSaveInfoList() override { setSize(0); }
    RDOlapDimensionSelectionSaveInfo* saveInfo(int32_t index) const
    {
        return static_cast<RDOlapDimensionSelectionSaveInfo*>(getAt(index));
    }
};

// Assigns a counted save info to a holder's slot.
void AssignSaveInfo(RDOlapDimensionSelectionSaveInfo*& slot, RDOlapDimensionSelectionSaveInfo* saveInfo);
