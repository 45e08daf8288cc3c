#pragma once
// The totaller a reading data source feeds: the data engine asks it through
// its own interface (DSDataSourceTotaller), since the data engine sits
// below this layer. InstallDataSourceTotaller, called once at start, makes
// every reading data source's totaller over the totaller info of its report
// state; a data source read in two passes gets one that takes the records
// in any order, one read in a single pass one that takes them in group
// order.
#include "data/sources/source/DSDataSourceReading.h"
#include "totals/tree/DSGroupStarts.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSFileBase;
class DSDataSource;
class DSTotaller;
class DSTotallerAccess;
class DSTotallerInfo;

class DSDataSourceTotallerAdapter final : public DSDataSourceTotaller {
public:
    // Takes one use of `info` for making the totaller again.
    DSDataSourceTotallerAdapter(DSTotallerInfo* info, bool sequential, std::unique_ptr<DSTotaller> totaller);
    ~DSDataSourceTotallerAdapter() override;
    DSDataSourceTotallerAdapter(const DSDataSourceTotallerAdapter&) = delete;
    DSDataSourceTotallerAdapter& operator=(const DSDataSourceTotallerAdapter&) = delete;

    // Over `info` (the totaller and the adapter each take a use).
    [[nodiscard]] static uint32_t create(DSTotallerInfo* info, bool sequential,
        std::unique_ptr<DSDataSourceTotaller>& made);

    // The document of `dataSource` (none: no document) learns of every
    // finished pass; the data source must outlive the adapter.
    void setDataSource(DSDataSource* dataSource) { m_dataSource = dataSource; }

    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record) override;
    // A finished pass's totaller info goes to the document's cross-tab grid
    // store, which makes the grids of later cross-tab printings with it.
    [[nodiscard]] uint32_t finishPass(CSStatusSink* sink) override;
    // A fresh totaller over the same info takes the place of the one that
    // took part of a failed pass.
    void discardWorkingState() override;
    // A record fed after the one at `position` (positions count the fed
    // records) started a new group at `level`.
    bool isGroupComplete(uint16_t level, uint32_t position) override;
    uint16_t getGroupStartLevel(uint32_t position) override;
    // Once the finished tree sorted or cut its groups by their summaries:
    // its output positions.
    bool reordersRecords() override;
    // Where the finished tree places the record: its number, and the
    // outermost group it opens there.
    [[nodiscard]] uint32_t locateOutputRecord(uint32_t position, uint32_t& number, uint16_t& startLevel,
        bool& kept) override;
    uint16_t getGroupLevelCount() override;
    std::vector<uint32_t> getGroupStarts(uint16_t level) override;
    // The finished tree in its saved form at the end of `target`, through
    // the installed writer (14596 without one).
    [[nodiscard]] uint32_t storeSaved(CSFileBase& target, uint32_t& start, uint32_t& length) override;
    // The tree's groups and summary values; it is built as the records
    // come and has no saved form of its own.
    DSGroupTreeStatistics getGroupTreeStatistics() const override;
    // The totaller's tree; none without a totaller.
    DSTotalsAccess* getTotalsAccess() override;
    // From the tree's group that holds the position; nothing when the
    // tree holds no records.
    [[nodiscard]] uint32_t putGroupSummaries(uint16_t level, uint32_t position, const SummaryWriter& write) override;

    DSTotaller* getTotaller() const { return m_totaller.get(); }

private:
    [[nodiscard]] uint32_t handOverToDocument();

    DSTotallerInfo* m_info;
    DSDataSource* m_dataSource = nullptr;
    bool m_sequential;
    std::unique_ptr<DSTotaller> m_totaller;
    // Over m_totaller, made when first asked.
    std::unique_ptr<DSTotallerAccess> m_access;
    DSGroupStarts m_groupStarts;
};

void InstallDataSourceTotaller();

// The totaller info a data source's totaller is made over: its report
// state's. 14596 without a report state or an info of the tree.
[[nodiscard]] uint32_t GetDataSourceTotallerInfo(DSDataSource& dataSource, DSTotallerInfo*& info);

// Writes a finished tree's saved form at the end of `target`: the spilled
// layer installs it (InstallSpilledTotallerSavedForm), which sits above
// the tree.
using DSTotallerSavedFormWriter = uint32_t (*)(const DSTotaller& totaller, CSFileBase& target, uint32_t& start,
    uint32_t& length);
// Returns the previous writer.
DSTotallerSavedFormWriter SetDSTotallerSavedFormWriter(DSTotallerSavedFormWriter writer);
