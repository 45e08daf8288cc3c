#pragma once
// The OLAP grid manager of a report document: one OLAP grid per OLAP grid
// instance, its row and column headers read from the members that the
// server's viewpoint lays on its two axes, its cells from the viewpoint's
// cell set, kept in a grid store saved as "OlapGridStream" (record 107).
//
// An axis position of several dimensions gives a header for each dimension
// whose member changed from the previous position, outermost first; the
// headers of the outer dimensions title their runs and are hidden, so that
// the visible headers are the positions and the cell set's values fall on
// them in order.
#include "report/datasources/DSOlapGridManager.h"
#include "totals/crosstab/DSValueGridManager.h"
#include "totals/valuegrids/DSGridObjectView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSDoc;
class DSCellRange;
class DSOLAPGrid;
class DSGridRow;
class DSGridCell;
class DSGridValueBase;
class RDFieldDefinition;
struct IOlapCellEnumerator;
struct IUnknown;

// The printing of one OLAP grid object that a grid is asked for.
struct DSOlapGridRequest {
    // The grid object's number among the report's OLAP grids.
    uint16_t gridNumber = 0;
    // The instance's key text.
    CString key;
    const DSGridObjectView* gridObject = nullptr;
    // The condition field of the definition's first row (none: the grid has
    // no undefined value).
    RDFieldDefinition* undefinedField = nullptr;
    // The viewpoint the server answers through.
    IUnknown* query = nullptr;
};

// The grid store's manager of the OLAP kind.
class DSOlapGridStreamManager final : public DSValueGridManager {
public:
    static constexpr const char16_t* StreamName = u"OlapGridStream";
    using DSValueGridManager::DSValueGridManager;
    const char16_t* getStreamName() const override { return StreamName; }
    const DSGridStreamContext& getContext() const { return m_context; }

protected:
    std::unique_ptr<DSSpilledValueGridManager> makeGridStore() const override;
};

class DSOlapValueGridManager final : public DSOlapGridManager {
public:
    static constexpr int32_t MostPositions = 65535;
    // "The number of rows or columns is too big. ..."
    static constexpr uint32_t TooManyPositions = 31570;
    // The older files' format of saved grids that still reads.
    static constexpr uint16_t LegacyGridFormat = 0x600;

    // `document` and `context` must outlive the manager.
    DSOlapValueGridManager(RDReportDocument* document, CSDoc& files, const DSGridStreamContext& context);
    ~DSOlapValueGridManager() override;

    // The instance's grid: the stored one, else a new one kept from now on.
    // With `range` (rows f1 on, f3 of them), headers are read while the
    // server's row axis has more; without one the grid is handed out as it
    // is. The caller gets no use of its own. Server failures give 31779,
    // 31796 for a dimension the grid object does not show.
    [[nodiscard]] uint32_t getOlapGrid(const DSOlapGridRequest& request, DSOLAPGrid*& grid, const DSCellRange* range);
    // The cell values of the grid's rows from the viewpoint's cell set.
    // 31776 when no cell set can be had, 31780 when the server fails or
    // answers an error value.
    [[nodiscard]] uint32_t fetchOlapGridData(const DSOlapGridRequest& request, DSOLAPGrid& grid);
    bool hasOlapGrid(const DSOlapGridRequest& request);
    // The grid object's smallest level shown of its row (column) dimension
    // numbered `dimensionIndex`; -1 when it shows none or there is no grid
    // object.
    static int32_t findFirstLevelOfDimension(const DSOlapGridRequest& request, bool isRow, int32_t dimensionIndex)
    {
        return request.gridObject ? request.gridObject->findFirstLevelOfDimension(isRow, dimensionIndex) : -1;
    }
    // Before a printing is drawn: unless the grid object shows no column
    // dimension and no store is kept, the store is made and, when it keeps
    // no grid for the printing, `refresh` (the grid object refreshed from
    // its server) is run; its status, 14594 when the store cannot be made.
    [[nodiscard]] uint32_t ensureOlapGridData(const DSOlapGridRequest& request,
        const std::function<uint32_t()>& refresh);
    // The kept grid's size for page formatting, unbuilt: its visible rows
    // and one more, -1, its columns; false (the size untouched) when no
    // grid is kept.
    bool getOlapGridSize(const DSOlapGridRequest& request, std::array<int32_t, 3>& size);

    // The values of `cells` put on the grid from (rowIndex, columnIndex) on,
    // hidden rows and columns skipped: null removes a cell, integers,
    // doubles and currency are kept scaled by 100, an error gives 31780.
    [[nodiscard]] static uint32_t readOlapCells(IOlapCellEnumerator& cells, DSOLAPGrid& grid, int32_t rowIndex,
        int32_t columnIndex);
    // From row f5 on: with f1 = 1 the first visible row gets a 0.0 cell in
    // each visible column it lacks; every later visible row without any
    // cell gets one in the first visible column.
    [[nodiscard]] static uint32_t ensureEmptyCells(DSOLAPGrid& grid, const DSCellRange& range);

    // The value grid of an OLAP-based chart or map from `query`'s cell set:
    // a grid row per position of the query's axis that holds
    // `seriesDimension` (its rows when neither does), labelled with the
    // captions of its members, a grid column per position of the other
    // axis (one unlabelled column when that axis is empty), each cell's
    // value handed to the grid as the server gives it. 31779 when the axes
    // cannot be read or do not match the cells, 31776 without a cell set,
    // 31780 when reading cells fails or a cell holds an error, 31570 past
    // 65535 positions.
    [[nodiscard]] static uint32_t fillOlapValueGrid(IUnknown* query, const CString& seriesDimension,
        DSGridValueBase& grid);
    // The captions, in the server's order, of the members at `level` (0 the
    // top) of the dimension named `dimension` on any orientation of
    // `query` that are named by one of `names` (caption or path) or lie
    // below a member so named. 31796 when the query has no such dimension,
    // 31779 when the server fails.
    [[nodiscard]] static uint32_t collectMapMembers(IUnknown* query, const CString& dimension, int32_t level,
        const std::vector<CString>& names, std::vector<CString>& captions);

    // Every grid dropped (the store version word 0xB00, the manager not
    // marked changed); the saved stream goes at the next save.
    void discardGrids() { m_streams.discardGridsToStoreVersion(); }
    void removeObjectGrids(uint16_t gridNumber) { m_streams.removeObjectGrids(gridNumber); }
    DSOlapGridStreamManager& getStreamManager() { return m_streams; }
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override { return m_streams.store(archive); }
    [[nodiscard]] uint32_t load(CSRecordArchive& archive) override { return m_streams.load(archive); }
    // An older file's u16 format and, when it is not 0, u32 stream number:
    // grids of format 0x600 are read; another format's stream stays in the
    // file until the next save removes it. 29748 with the cause when the
    // archive cannot be read.
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive) override;

private:
    [[nodiscard]] uint32_t buildOlapGrid(const DSOlapGridRequest& request, DSOLAPGrid& grid,
        const DSCellRange& range);
    [[nodiscard]] uint32_t readOlapAxis(IUnknown* view, bool isRow, DSOLAPGrid& grid, const DSCellRange* range);

    DSOlapGridStreamManager m_streams;
};

// How a document's saved OLAP grids name their fields and find their grid
// objects; the manager keeps it as long as it lives.
using DSOlapGridContextMaker = std::shared_ptr<const DSGridStreamContext> (*)(RDReportDocument& document);
// Every report document gets this manager, with the context `maker` makes
// for it (none: the seam's default again). Returns the previous maker.
DSOlapGridContextMaker InstallDSOlapGridManager(DSOlapGridContextMaker maker);
