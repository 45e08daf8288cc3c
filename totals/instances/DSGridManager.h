#pragma once
// The chart and map value grids of a report document, one per analysis
// object, group instance and data source: found or made for the printing
// a data context is at, kept across data refreshes, and stored with the
// saved data in "AnalysisGridsStream".
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "totals/instances/DSAnalysisInstanceHost.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSDoc;

class DSGridManager : public DSGridRecordsManager, public DSObjectGridOperations {
public:
    static constexpr const char16_t* StreamName = u"AnalysisGridsStream";
    static constexpr uint16_t NumberTag = 97;
    static constexpr uint16_t CloseTag = 98;
    static constexpr uint16_t CountTag = 106;
    static constexpr uint16_t EndTag = 107;
    static constexpr uint16_t RecordVersion = 0x701;
    // The stream could not be written, read.
    static constexpr uint32_t StoreFailed = 29843;
    static constexpr uint32_t LoadFailed = 29844;

    // Both must outlive the manager.
    DSGridManager(CSDoc& document, DSAnalysisInstanceHost& host);
    // The manager keeps `host` (the one it was made with) as long as it
    // lives.
    void holdHost(std::shared_ptr<DSAnalysisInstanceHost> host) { m_heldHost = std::move(host); }
    ~DSGridManager() override;

    // The grid of the printing the context is at, made and filled when
    // missing; none for objects without value grids or when filling gives
    // no rows.
    DSGridValueBase* getValueGrid(DSDataContext& context, const CSObject& reportObject);
    [[nodiscard]] uint32_t addValueGrid(std::unique_ptr<DSGridValueBase> grid);
    void removeObjectGrids(const CSObject* reportObject);
    // The grids of the data source and of those reading through it.
    void removeDataSourceGrids(const DSDataSourceBase* dataSource);
    void removeDetailFlaggedGrids();
    // The grids whose object's definition fails its check.
    void removeRejectedGrids();
    void purgeStaleGrids(DSDataSourceBase* dataSource, bool staleOnly);
    void moveGrids(DSDataSourceBase* fromDataSource, DSDataSourceBase* toDataSource);
    void stampGrids(DSDataSourceBase* dataSource);
    // Every grid makes its labels again on next use.
    void markAllGridsForRefresh();
    int32_t getGridCount() const { return static_cast<int32_t>(m_grids.size()); }
    DSGridValueBase* getGridAt(int32_t index) const { return m_grids[static_cast<size_t>(index)].get(); }

    // The stream's records after its header: record 106, the grids,
    // record 107; detail-flagged grids of older files dropped.
    [[nodiscard]] uint32_t readGrids(CSRecordArchive& archive);

    // Records 97 and 98 of "Contents" and the stream they name.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t load(CSRecordArchive& archive) override;

    [[nodiscard]] uint32_t discardGrids(const CSObject* object) override;
    void* findOlapGridValues(const CString& key, const CSObject* object) override;

private:
    bool holds(const DSGridValueBase& grid, const DSDataSourceBase* dataSource) const;
    [[nodiscard]] uint32_t writeStream(uint32_t number);
    [[nodiscard]] uint32_t readStream(uint32_t number);

    CSDoc& m_document;
    DSAnalysisInstanceHost& m_host;
    std::shared_ptr<DSAnalysisInstanceHost> m_heldHost;
    std::vector<std::unique_ptr<DSGridValueBase>> m_grids;
};
