#pragma once
// The data source of a report instance as page formatting asks it: its
// drill-down level, its cancel and stop, the formatting passes, and the
// data contexts the page loop walks its records with (each a context of
// its own over the data source's saved records).
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/state/PFInstanceDataSource.h"

#include <cstdint>
#include <memory>

class DSDataSource;
class DSSubreportRunContext;
class FLFormulaState;

class PFDataSourceInstance : public PFInstanceDataSource, public PFDataContextSource {
public:
    // Not owned; `groupCount` is the report's.
    PFDataSourceInstance(DSDataSource& dataSource, int32_t groupCount);
    ~PFDataSourceInstance() override;
    PFDataSourceInstance(const PFDataSourceInstance&) = delete;
    PFDataSourceInstance& operator=(const PFDataSourceInstance&) = delete;

    // The instance every page formatter of the data source starts from:
    // bound to where its in-place subreports run (not owned; may be none)
    // and keeping the data source's formula variables as they stand now,
    // before any page, so page 1 starts from them whenever it is formatted
    // again, not from where the last page formatted left them. 14594 when
    // memory runs out.
    [[nodiscard]] static uint32_t createForPages(DSDataSource& dataSource, int32_t groupCount,
        DSSubreportRunContext* runContext, std::unique_ptr<PFDataSourceInstance>& made);

    // ---- PFInstanceDataSource ----
    int32_t getDrillDownLevel() const override;
    bool checkCancel(bool reset) override;
    bool isCancelled() const override;
    bool isHalted() const override;
    void setHalted(bool halted) override { m_halted = halted; }
    uint16_t getPassNumber() const override { return m_pass; }
    void startNewPass() override { ++m_pass; }
    void onReportFinished(int32_t) override { m_finished = true; }
    bool areAllStagesDone() const override;
    bool skipsPageCount() const override { return false; }
    bool isFormatting() const override { return m_formatting; }
    void setFormatting(bool formatting) override { m_formatting = formatting; }
    bool hasParameters() const override;

    // ---- PFDataContextSource ----
    [[nodiscard]] uint32_t createDataContext(std::unique_ptr<PFFormattingDataContext>& made) override;
    // The first pass leaves no group pending.
    uint16_t getPendingGroupLevel() const override { return static_cast<uint16_t>(m_groupCount + 1); }
    // The variables kept when the instance was made for pages; none for
    // one made otherwise.
    FLFormulaState* getInitialSharedState() override { return m_initialState; }
    // The running totals' summary information of the data source's report
    // state as it stands now; none for a report without running totals.
    DSSummaryInfoList* getRunningTotalSummaryInfo() override;
    // The data source's text of the record's group path ("/field[key]"
    // per level); empty for a record outside the groups.
    [[nodiscard]] uint32_t getGroupPathText(uint16_t level, uint32_t recordNumber, CString& text) override;
    // The totaller's keys of the record's groups down to `level`.
    [[nodiscard]] uint32_t getGroupPathOfRecord(uint16_t level, uint32_t recordNumber, GroupPath& path) override;
    // The totaller's groups below the record's group at `level`, each with
    // its name and path; at most MostGroupValueEntries.
    [[nodiscard]] uint32_t getGroupValueList(uint16_t level, uint32_t recordNumber,
        std::vector<PFGroupValueEntry>& list) override;
    static constexpr uint32_t MostGroupValueEntries = 65535;
    // The data source's group behind the chart element, named as a group
    // value entry: its name, its level and the text of its path.
    [[nodiscard]] uint32_t getChartDrillDownValue(uint16_t level, const DSGroupValueGrid* grid, uint32_t groupIndex,
        uint32_t valueIndex, uint32_t recordNumber, PFGroupValueEntry& entry, bool& found) override;

    // Where the data contexts it makes run in-place subreports (none: they
    // cannot run). Not owned.
    void setSubreportRunContext(DSSubreportRunContext* context) { m_runContext = context; }
    DSSubreportRunContext* getSubreportRunContext() const { return m_runContext; }

    // Pages of one group only (a drill-down view): the `count` records from
    // record `first` on, the drill-down level being `level`.
    void setRecordWindow(uint32_t first, uint32_t count, uint16_t level);

    // The report footer was placed, or the data ended.
    bool isReportFinished() const { return m_finished; }

private:
    [[nodiscard]] uint32_t keepInitialState();

    DSDataSource& m_dataSource;
    DSSubreportRunContext* m_runContext = nullptr;
    // One use held.
    FLFormulaState* m_initialState = nullptr;
    int32_t m_groupCount;
    uint16_t m_pass = 0;
    bool m_halted = false;
    bool m_formatting = true;
    bool m_finished = false;
    bool m_windowed = false;
    uint32_t m_windowFirst = 0;
    uint32_t m_windowCount = 0;
    uint16_t m_windowLevel = 0;
};
