#pragma once
// The totaller of a chart or map of a group's detail data: fed every
// record of the group, it either makes a grid row of each record or totals
// the records over the chart's own "on change of" groups, and when the
// group closes fills the object's value grid and gives it, keyed by the
// group's first record, its level and the object, to the document's grid
// manager.
#include "totals/chartgrids/DSValueGridDefinitionView.h"
#include "totals/tree/DSTotaller.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <cstdint>
#include <memory>

class DSDataSourceBase;

// Takes a finished grid (with its key) for its printing; a status.
using DSDetailGridRegistrar = uint32_t (*)(std::unique_ptr<DSGridValueBase> grid);
// Returns the previous registrar; none restores the document's grid
// manager (through the key's data source; a document without one keeps
// no grid).
DSDetailGridRegistrar SetDSDetailGridRegistrar(DSDetailGridRegistrar registrar);

class DSDetailValueGridTotaller final : public DSDetailTotaller {
public:
    // Over `info` for `analysisObject` (not owned), whose definition the
    // view describes; `oneRowPerRecord` also makes the totaller
    // sequential. 14594 when it cannot be made; a failing initialize is
    // returned and nothing made.
    [[nodiscard]] static uint32_t createDetailTotaller(std::unique_ptr<DSDetailValueGridTotaller>& made,
        DSTotallerInfo* info, bool oneRowPerRecord, const CSObject* analysisObject,
        std::unique_ptr<DSValueGridDefinitionView> view, DSDataSourceBase* dataSource);

    [[nodiscard]] uint32_t accumulateDetail(DSRecord& record, uint32_t rowIndex) override;
    // The value grid, made on first call (a map's or a chart's); none with
    // `status` 14594 when it cannot be made.
    DSGridValueBase* getValueGrid(uint32_t& status);
    // Fills `grid` from the totals of the records (a grid of each record
    // is filled already).
    [[nodiscard]] uint32_t finishDetail(DSGridValueBase& grid);
    // The group closed: finishes the grid and hands it on, or drops it when
    // it got no rows.
    [[nodiscard]] uint32_t finishDetail(const DSSubtotaller& group) override;
    bool isOneRowPerRecord() const { return m_oneRowPerRecord; }
    const DSValueGridDefinitionView& getView() const { return *m_view; }

    // Adds `record` as row `row` of the grid of a chart `view` describes:
    // nothing above LastRecordRow; the status of filling the cells. The
    // on-demand chart of each record adds its rows so too, without a
    // totaller of its own.
    [[nodiscard]] static uint32_t addRecordRow(const DSValueGridDefinitionView& view, DSGridValueBase& grid,
        DSRecord& record, uint32_t row);

private:
    DSDetailValueGridTotaller(DSTotallerInfo* info, bool oneRowPerRecord, const CSObject* analysisObject,
        std::unique_ptr<DSValueGridDefinitionView> view, DSDataSourceBase* dataSource);
    [[nodiscard]] uint32_t initialize();

    const CSObject* m_object;
    std::unique_ptr<DSValueGridDefinitionView> m_view;
    std::unique_ptr<DSGridValueBase> m_grid;
    bool m_oneRowPerRecord;
    DSDataSourceBase* m_dataSource;
};

// Makes the chart and map totallers for the detail infos of charts and
// maps (others keep the plain detail totaller).
void InstallDSDetailValueGridTotaller();
