#pragma once
// The instances of cross-tab and OLAP grid objects: each holds its
// printing's grid (not owned; it follows the grid's end); an OLAP grid's
// also holds the viewpoint through which the OLAP server answers, and is
// the only grid kind that is stored.
#include "totals/instances/DSObjectInstance.h"

#include <memory>

class DSValueGrid;

class DSGridInstance : public DSObjectInstance {
    DECLARE_DYNAMIC(DSGridInstance)
public:
    DSGridInstance() = default;
    ~DSGridInstance() override;

    // Leaves the old grid's dependants, joins the new one's.
    void setGrid(DSValueGrid* grid);
    DSValueGrid* getGrid() const { return m_grid; }
    // Hint 2 from the grid: detached, and the dependants told.
    void update(CSObject* sender, int32_t hint, void* data) override;
    bool hasValueGrid() const override { return m_grid != nullptr; }
    bool hasOwnSettings() const override { return m_ownGrid != 0; }

private:
    uint32_t m_ownGrid = 0;
    DSValueGrid* m_grid = nullptr;
};

class DSOlapGridInstance : public DSGridInstance {
    DECLARE_DYNAMIC(DSOlapGridInstance)
public:
    static constexpr uint16_t InstanceTag = 120;
    static constexpr uint16_t EndTag = 121;
    static constexpr uint16_t RecordVersion = 0x701;
    // "Unable to open OLAP cube."
    static constexpr uint32_t CubeNotOpened = 31776;

    // When the object is OLAP-bound: the viewpoint, built on the cube.
    [[nodiscard]] uint32_t prepare(DSAnalysisInstanceHost& host) override;
    bool isOlapBound() const override { return m_viewpoint != nullptr; }
    // Record 120 (the viewpoint's saved state), the key's 69, record 121.
    [[nodiscard]] uint32_t storeInstance(CSRecordArchive& archive, const DSAnalysisInstanceHost& host) override;
    [[nodiscard]] uint32_t loadFromRecord(CSRecordArchive& archive, uint16_t recordVersion,
        DSAnalysisInstanceHost& host) override;
    uint16_t getRecordTag() const override { return InstanceTag; }
    // The copy form: the key's part, then the viewpoint's saved state.
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadFromArchive(CSArchive& archive, const CSObject& reportObject,
        DSAnalysisInstanceHost& host) override;

    DSOlapViewpoint* getViewpoint() const { return m_viewpoint.get(); }

private:
    std::unique_ptr<DSOlapViewpoint> m_viewpoint;
};
