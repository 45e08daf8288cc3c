#pragma once
// The totaller of a reading data source whose records arrive in group
// order and whose totals may be kept spilled: the records go through a
// spilled first pass (DSSpilledFirstPass), after which the totals are
// answered from the spilled image alone. A totaller read back from a
// report's saved data is one too, its image inflated from the stream.
//
// Group names the image does not store (below the first level) are made
// from the data source's saved records with each level's group options.
//
// InstallSpilledDataSourceTotaller makes the data engine use it: a data
// source's totaller is spilled when the in-memory tree says it must
// (DSTotaller::mustSpillTotaller), and the saved totals of a report are
// loaded through it. Pages read a group's summaries out of the image
// (DSGroupSummaryReader); the report view allows spilling only when the
// process setting forces it on (SpillTotals below).
#include "data/sources/source/DSDataSourceReading.h"
#include "totals/tree/DSGroupStarts.h"
#include "totals/tree/DSTotaller.h"

#include <cstdint>
#include <memory>

class CSFileBase;
class DSDataSource;
class DSSpilledFirstPass;
class DSSpilledTotalsAccess;
class DSSpilledTotaller;
class DSTotallerInfo;

class DSSpilledDataSourceTotaller final : public DSDataSourceTotaller {
public:
    // The most bytes of image a saved totaller expands to.
    static constexpr uint32_t MaxImageBytes = 256u << 20;

    // A spilled first pass over `info` for `dataSource` (none: group names
    // below the first level cannot be made). The statuses of
    // DSSpilledFirstPass::create.
    [[nodiscard]] static uint32_t create(DSTotallerInfo* info, DSDataSource* dataSource,
        std::unique_ptr<DSDataSourceTotaller>& made);
    // The saved form of `length` bytes at `start` of `stream`, or with
    // `oldForm` the older imploded image of the whole stream.
    [[nodiscard]] static uint32_t load(DSTotallerInfo* info, DSDataSource* dataSource, CSFileBase& stream,
        uint32_t start, uint32_t length, bool oldForm, std::unique_ptr<DSDataSourceTotaller>& made);
    ~DSSpilledDataSourceTotaller() override;
    DSSpilledDataSourceTotaller(const DSSpilledDataSourceTotaller&) = delete;
    DSSpilledDataSourceTotaller& operator=(const DSSpilledDataSourceTotaller&) = delete;

    // 14596 once the pass has finished or for a loaded totaller.
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record) override;
    [[nodiscard]] uint32_t finishPass(CSStatusSink* sink) override;
    // A fresh pass over the same info replaces the failed one.
    void discardWorkingState() override;
    bool isGroupComplete(uint16_t level, uint32_t position) override;
    uint16_t getGroupStartLevel(uint32_t position) override;
    // A finished or loaded tree whose groups were sorted or cut by their
    // summaries: its output positions, as the in-memory tree gave them.
    bool reordersRecords() override;
    [[nodiscard]] uint32_t locateOutputRecord(uint32_t position, uint32_t& number, uint16_t& startLevel,
        bool& kept) override;
    uint16_t getGroupLevelCount() override;
    std::vector<uint32_t> getGroupStarts(uint16_t level) override;
    // The image deflated without the cipher; 14596 before the pass ended.
    [[nodiscard]] uint32_t storeSaved(CSFileBase& target, uint32_t& start, uint32_t& length) override;
    DSGroupTreeStatistics getGroupTreeStatistics() const override;
    // The groups of the image; none while the pass runs.
    DSTotalsAccess* getTotalsAccess() override;
    // The summaries of the image's group, read out of the image; none
    // while the pass runs.
    [[nodiscard]] uint32_t putGroupSummaries(uint16_t level, uint32_t position, const SummaryWriter& write) override;

    // The pass while it runs, none after it.
    DSSpilledFirstPass* getFirstPass() const { return m_pass.get(); }
    // The totals once the pass ended or the image was loaded.
    DSSpilledTotaller* getSpilledTotaller() const { return m_spilled.get(); }
    DSTotallerInfo* getTotallerInfo() const { return m_info; }

private:
    DSSpilledDataSourceTotaller(DSTotallerInfo* info, DSDataSource* dataSource);
    [[nodiscard]] uint32_t startPass();
    // The finished totals handed to the document's second-pass cross-tab
    // grids.
    [[nodiscard]] uint32_t handOverToDocument();
    DSTotallerRecordReader recordReader() const;

    DSTotallerInfo* m_info;
    DSDataSource* m_dataSource;
    std::unique_ptr<DSSpilledFirstPass> m_pass;
    std::unique_ptr<DSSpilledTotaller> m_spilled;
    // Over m_spilled, made when first asked.
    std::unique_ptr<DSSpilledTotalsAccess> m_access;
    DSGroupStarts m_groupStarts;
    bool m_builtWhileReading = false;
};

// The process setting of spilling, the DWORD value "SpillTotals" of the
// product's key under HKEY_LOCAL_MACHINE: 1 forces spilling on wherever the
// records and the totals allow it, 2 forces it off; any other value (or
// none) leaves it to the report view.
DSTotaller::Spilling GetSpillingSetting();

// Installs the data source's totaller maker (in memory, or spilled when
// the tree must spill), the loader of saved totals and the writer of the
// saved form.
void InstallSpilledDataSourceTotaller();
