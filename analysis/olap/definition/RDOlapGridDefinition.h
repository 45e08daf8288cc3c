#pragma once
// The model of one OLAP grid: its rows and columns (one per generation of
// each dimension the viewpoint lays along that axis, the rows of one
// dimension forming its run), the cells where the innermost dimensions'
// rows and columns meet, the cube (one use held), the server's viewpoint
// (a COM reference), the qualify-dimension conditions and row/column
// parameters (owned), the fetch option and the style (one use held).
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/style/RDOlapGridStyle.h"
#include "analysis/olap/style/VOlapGroupCellFormat.h"
#include "analysis/olap/style/VOlapGroupDesc.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>
#include <vector>

class DSCellRange;
class DSOLAPGrid;
class DSOlapGridManager;
class RDFieldManager;
class RDOlapCubeInfo;
class RDOlapDimensionFieldDefinition;
class RDOlapDimensionSelection;
class RDOlapDimensionSelectionList;
class RDOlapDimensionSelectionSaveInfo;
class RDOlapDimensionSelectionSaveInfoList;
class RDOlapGridRow;
class RDOlapGridColumn;
class VGridObjectLayoutDesc;
struct IOlapDimension;
struct IOlapDimensionList;
struct IUnknown;

class RDOlapGridDefinition : public RDGridObjectDefinition {
public:
    // Takes a use of `style` (none allowed).
    explicit RDOlapGridDefinition(RDOlapGridStyle* style);
    // Deletes the conditions and parameters, gives back the cube's and the
    // style's uses and the viewpoint's reference.
    ~RDOlapGridDefinition() override;

    RDGridStyle* getStyle() const override { return m_style; }
    void setStyle(RDOlapGridStyle* style);
    RDOlapCubeInfo* getCubeInfo() const { return m_cubeInfo; }
    void setCubeInfo(RDOlapCubeInfo* cubeInfo);
    // With a reference added; `viewpoint` untouched without one.
    void getViewpoint(IUnknown*& viewpoint) const;
    void setViewpoint(IUnknown* viewpoint);
    // Set while the viewpoint has its cube but not yet its layout (a
    // layout that failed part way), so the next binding lays it out again.
    bool isViewLayoutPending() const { return m_viewLayoutPending; }
    void setViewLayoutPending(bool pending) { m_viewLayoutPending = pending; }
    uint16_t getFetchOption() const { return m_fetchOption; }
    void setFetchOption(uint16_t option) { m_fetchOption = option; }
    RDOlapGridQualifyDimConditionList& getQualifyDimConditions() { return m_qualifyDimConditions; }
    RDOlapGridRowColumnParameterList& getRowColumnParameters() { return m_rowColumnParameters; }
    bool hasRowColumnParameters() const { return m_rowColumnParameters.getSize() > 0; }
    // A condition with a parameter, or a row/column parameter.
    bool usesParameters() const;

    // The positions along viewpoint axis `axis` (0 the columns, 1 the
    // rows): each the display texts (by the fetch option) of one member of
    // every dimension on the axis, outermost first, the innermost dimension
    // turning fastest. 31781 without a viewpoint, 31779 when the server
    // fails, 14594 past MostAxisPositions.
    using AxisPositions = std::vector<std::vector<CString>>;
    [[nodiscard]] uint32_t collectAxisPositions(int32_t axis, AxisPositions& positions) const;
    static constexpr size_t MostAxisPositions = 1000000;
    // The cell set of the grid's axes: its column and row positions.
    // `hasData` is false when a side has none and `keepGoing` is not set.
    struct CellSet {
        AxisPositions columns;
        AxisPositions rows;
    };
    [[nodiscard]] uint32_t fetchGridData(CellSet& cells, bool keepGoing, bool& hasData) const;
    // The grid of this object's printing of key `key` from the document's
    // OLAP grid manager, which keeps it: its headers read from the
    // viewpoint's axes and its cells from the viewpoint's cell set. 14596
    // when the manager keeps no grids or the grid object is in no report.
    [[nodiscard]] uint32_t fetchGridData(DSOlapGridManager& manager, const CString& key, DSOLAPGrid*& grid) const;
    // The same grid for page formatting: without `range` as the manager
    // keeps it; with one, the rows of the range (from position f1, f3 of
    // them) read as far as the viewpoint's row axis has them, then the
    // cells of the grid's rows. 14596 as above.
    [[nodiscard]] uint32_t fetchGridRows(DSOlapGridManager& manager, const CString& key, const DSCellRange* range,
        DSOLAPGrid*& grid) const;
    // The manager's ensureOlapGridData for this object's printing of `key`;
    // 14596 as above.
    [[nodiscard]] uint32_t ensureGridData(DSOlapGridManager& manager, const CString& key,
        const std::function<uint32_t()>& refresh) const;
    // The report's cube manager's equal of `cubeInfo` (a listed copy when
    // it has none) becomes the cube; false outside a report or when the
    // manager fails.
    bool bindCubeInfo(RDOlapCubeInfo* cubeInfo);

    // The style's row and column settings swapped, then the rows and
    // columns; the style is swapped back when the groups cannot be.
    [[nodiscard]] uint32_t pivot() override;

    // ---- the kinds' groups and cells ----
    RDGridColumn* createColumnFrom(RDGridRow*& row) override;
    RDGridRow* createRowFrom(RDGridColumn*& column) override;
    [[nodiscard]] uint32_t createCell(RDGridRow* row, RDGridColumn* column, RDGridCell*& cell, int32_t rowIndex,
        int32_t columnIndex) override;

    // ---- dimension runs: consecutive groups of one dimension field ----
    int32_t getRowDimensionCount() const override;
    int32_t getColumnDimensionCount() const override;
    // The dimension names of the rows (or columns), outermost first, once a
    // run.
    std::vector<CString> getDimensionRunNames(bool rows) const;
    // The run index of row (column) `i`; a leading group without a
    // dimension belongs to the first run.
    int32_t getRowDimensionIndex(int32_t i) const;
    int32_t getColumnDimensionIndex(int32_t i) const;
    // The first group of run `d`; the group count when there is none.
    int32_t getFirstRowOfDimension(int32_t d) const override;
    int32_t getFirstColumnOfDimension(int32_t d) const override;
    int32_t getRowCountOfDimension(int32_t d) const override;
    int32_t getColumnCountOfDimension(int32_t d) const override;
    // The dimension object of run `i` counted from the last group (0 the
    // innermost), with a reference added; untouched without one.
    void getRowDimensionObject(int32_t i, IUnknown*& dimension) const;
    void getColumnDimensionObject(int32_t i, IUnknown*& dimension) const;
    // The generations of the innermost dimension; 0 without one.
    int32_t getCellRowCount() const;
    int32_t getCellColumnCount() const;

    // ---- save infos ----
    // Runs of distinct save infos counted from the last group, from 1;
    // none past them.
    RDOlapDimensionSelectionSaveInfo* getRowSaveInfo(int32_t i) const;
    RDOlapDimensionSelectionSaveInfo* getColumnSaveInfo(int32_t i) const;
    // 14596 without such a save info.
    [[nodiscard]] uint32_t getRowGenerationRange(int32_t i, int32_t& first, int32_t& last) const;
    bool saveInfosMatchRows() const;
    bool saveInfosMatchColumns() const;
    // Each dimension run gets one new save info of its server dimension's
    // generation range, unless rows and columns match already. The status
    // of the last range query.
    [[nodiscard]] uint32_t rebuildSaveInfos();

    // ---- conditions and parameters ----
    // Whether a condition is on `dimension` (by its matching name).
    bool findQualifyDimCondition(IOlapDimension* dimension) const;
    // A condition made for the server dimension and appended; the owner
    // hears hint 13.
    [[nodiscard]] uint32_t addQualifyDimCondition(IOlapDimension* dimension, RDFieldManager& manager);
    // The conditions replaced by copies of `conditions`; false when a copy
    // fails. The owner hears hint 13 on success.
    bool setQualifyDimConditions(const RDOlapGridQualifyDimConditionList& conditions);
    bool setRowColumnParameters(const RDOlapGridRowColumnParameterList& parameters);

    // ---- selections and save infos gathered for storing ----
    // Each distinct save info (selection) of consecutive groups in order,
    // and for every group the index of its entry (from 0, growing at each
    // change after the first one present).
    void collectRowSaveInfos(RDOlapDimensionSelectionSaveInfoList& list, std::vector<int32_t>& indexes) const;
    void collectColumnSaveInfos(RDOlapDimensionSelectionSaveInfoList& list, std::vector<int32_t>& indexes) const;
    // Columns first; every selection listed gets one more use.
    uint32_t collectDimensionSelections(RDOlapDimensionSelectionList& columnSelections,
        std::vector<int32_t>& columnIndexes, RDOlapDimensionSelectionList& rowSelections,
        std::vector<int32_t>& rowIndexes) const;
    // For every row (column), the selection its run's dimension object
    // holds on the server (one selection shared along the run, counted once
    // for each group); none for a group without one. On failure nothing is
    // left in `selections`.
    [[nodiscard]] uint32_t readServerSelections(bool rows, std::vector<RDOlapDimensionSelection*>& selections) const;
    // One release for each selection listed; the list is emptied.
    static void releaseServerSelections(std::vector<RDOlapDimensionSelection*>& selections);
    // Every row and column given the selection its dimension holds on the
    // server, as a grid made or refreshed from its view keeps it; on failure
    // no group changes.
    [[nodiscard]] uint32_t takeServerSelections();
    // The i-th run of distinct selections from the first group (from 0).
    RDOlapDimensionSelection* getRowDimensionSelection(int32_t i) const;
    RDOlapDimensionSelection* getColumnDimensionSelection(int32_t i) const;
    // From the last group, the first dimension whose server name is `name`
    // gives its save info's range; false when none does.
    bool findRowGenerationRange(const CString& name, int32_t& first, int32_t& last) const;
    bool findColumnGenerationRange(const CString& name, int32_t& first, int32_t& last) const;

    // ---- building ----
    // A row (column) for one generation of `dimension` at `index`.
    [[nodiscard]] uint32_t insertDimensionRow(RDFieldManager& manager, IOlapDimension* dimension, int16_t generation,
        bool showCells, int32_t index, RDOlapDimensionSelectionSaveInfo* saveInfo, RDOlapGridRow*& row);
    [[nodiscard]] uint32_t insertDimensionColumn(RDFieldManager& manager, IOlapDimension* dimension,
        int16_t generation, bool showCells, int32_t index, RDOlapDimensionSelectionSaveInfo* saveInfo,
        RDOlapGridColumn*& column);
    // Rows (columns) for every generation of `dimension` from the server's
    // range, found or made through `manager`, appended.
    [[nodiscard]] uint32_t appendDimensionRows(RDFieldManager& manager, IOlapDimension* dimension, bool showCells,
        RDOlapDimensionSelectionSaveInfo* saveInfo);
    [[nodiscard]] uint32_t appendDimensionColumns(RDFieldManager& manager, IOlapDimension* dimension,
        bool showCells, RDOlapDimensionSelectionSaveInfo* saveInfo);
    // The corner cell must exist (14596); when it has no summary, every
    // cell takes the report's grid summary field.
    [[nodiscard]] uint32_t ensureSummaryField(RDFieldManager& manager);

    // ---- group descriptions and kept formats (RDOlapGridLayout.cpp) ----
    VOlapGroupDescMap& getGroupDescriptions() { return m_groupDescriptions; }
    VOlapGroupCellFormatMap& getCellFormats() { return m_cellFormats; }
    // The generation key of a row or column (its dimension's matching name
    // and its generation from 0); 14596 for a group without a generation
    // field.
    [[nodiscard]] static uint32_t makeGroupKey(const RDGridGroup* group, CString& key);
    // The row's key, "+", the column's key.
    [[nodiscard]] static uint32_t makeCellKey(const RDGridCell* cell, CString& key);
    // Each row and column takes its layout entry's colour and alias (the
    // generation field's name for an empty alias), kept in the group
    // descriptions; a new fetch option drops the fetched data; every cell
    // takes size 100 or 0 by word 1.
    [[nodiscard]] uint32_t applyLayout(const VGridObjectLayoutDesc& layout);
    // The inverse, for the designer.
    [[nodiscard]] uint32_t fillLayoutFromDefinition(VGridObjectLayoutDesc& layout) const;
    // The descriptions made afresh from every row and column.
    [[nodiscard]] uint32_t captureGroupDescriptions();
    // Count (u16), then key, colour (u32) and alias of each entry.
    [[nodiscard]] uint32_t storeGroupDescriptions(CSArchive& archive) const;
    // Keys already present keep their descriptions.
    [[nodiscard]] uint32_t loadGroupDescriptions(CSArchive& archive);
    // The first format kept under a key wins.
    [[nodiscard]] uint32_t saveGroupCellFormat(const CString& key, RDReportObject* object);
    // The kept format given to `object` and forgotten; 0 without one.
    [[nodiscard]] uint32_t applyGroupCellFormat(const CString& key, RDReportObject* object);
    // By the cell's key, for its first summary's object (none: 0).
    [[nodiscard]] uint32_t transferCellFormat(RDGridCell* cell, bool save);
    // The group's heading by its key, then each of its cells by theirs.
    [[nodiscard]] uint32_t saveGroupFormats(RDGridGroup* group);
    [[nodiscard]] uint32_t applyGroupFormats(RDGridGroup* group);

    // ---- the viewpoint (RDOlapGridRebuild.cpp) ----
    // The viewpoint set, the grid rebuilt from it, then copies of the
    // conditions and parameters taken; 14594 when a copy fails. When the
    // rebuild fails the grid keeps its viewpoint.
    [[nodiscard]] uint32_t applyViewpoint(RDFieldManager& manager, IUnknown* viewpoint,
        const RDOlapGridRowColumnParameterList& parameters, const RDOlapGridQualifyDimConditionList& conditions);
    // The viewpoint with a reference added (null without one) and copies of
    // the conditions and parameters; 14594 when a copy fails.
    [[nodiscard]] uint32_t getViewpointState(IUnknown*& viewpoint, RDOlapGridRowColumnParameterList& parameters,
        RDOlapGridQualifyDimConditionList& conditions) const;
    // The rows and columns made to match the viewpoint's row and column
    // axes, keeping what matches; the new lists are built aside and take
    // the place of the old ones only when everything could be made, so a
    // failure leaves the grid as it was. 31781 without a viewpoint.
    [[nodiscard]] uint32_t rebuildFromViewpoint(RDFieldManager& manager);
    // Whether the rows have the axis's dimensions in order with their
    // generation ranges (`sameLayout`); `keepData` only for an empty axis.
    [[nodiscard]] uint32_t compareRowsWithAxis(IOlapDimensionList* axis, bool& sameLayout, bool& keepData) const;
    [[nodiscard]] uint32_t compareColumnsWithAxis(IOlapDimensionList* axis, bool& sameLayout, bool& keepData) const;
    // The group's dimension is on the axis and its generation within that
    // dimension's range; a failing query is no match.
    bool rowMatchesAxis(IOlapDimensionList* axis, const RDOlapGridRow* row) const;
    bool columnMatchesAxis(IOlapDimensionList* axis, const RDOlapGridColumn* column) const;
    // The first row (column) whose dimension object has the name of
    // `dimension`; -1 when none does or a name cannot be read.
    int32_t findRowOfDimension(IUnknown* dimension) const;
    int32_t findColumnOfDimension(IUnknown* dimension) const;

    // ---- the axes and another cube (RDOlapGridAxisChecks.cpp) ----
    static constexpr uint8_t DimensionLeftAxis = 0x01;
    static constexpr uint8_t ConditionDropped = 0x02;
    // Conditions made for dimensions only on the filter axis, rows and
    // columns whose dimension left their axis told (0x01), conditions
    // whose dimension left the filter axis dropped (0x02).
    [[nodiscard]] uint32_t synchronizeWithViewpoint(IUnknown* viewpoint, RDFieldManager& manager, uint8_t& flags);
    [[nodiscard]] uint32_t addMissingQualifyDimConditions(IOlapDimensionList* filter, RDFieldManager& manager);
    [[nodiscard]] uint32_t checkRowsAgainstAxis(IOlapDimensionList* axis, uint8_t& flags) const;
    [[nodiscard]] uint32_t checkColumnsAgainstAxis(IOlapDimensionList* axis, uint8_t& flags) const;
    [[nodiscard]] uint32_t checkQualifyDimConditions(IOlapDimensionList* filter, uint8_t& flags);
    // The viewpoint's row (column) axis dimensions; 31776 without axes,
    // 31779 when the axis cannot be read.
    [[nodiscard]] uint32_t getRowAxisDimensions(IOlapDimensionList*& dimensions) const;
    [[nodiscard]] uint32_t getColumnAxisDimensions(IOlapDimensionList*& dimensions) const;
    bool isOnRowAxis(IOlapDimension* dimension) const;
    bool isOnColumnAxis(IOlapDimension* dimension) const;
    // The grid moved to `cubeInfo`: connected first, then every row,
    // column and condition matched by dimension name on the new cube. When
    // a dimension is missing (31796 caused by 29464) or anything fails, the
    // grid keeps its cube, viewpoint, fields and dimensions. Once moved, the
    // groups' labels lose their instance values, the owner drops its
    // fetched data and the grid object's view is refreshed from the new
    // cube (its failure is returned) before conditions are added for the
    // filter dimensions.
    [[nodiscard]] uint32_t changeCube(RDFieldManager& manager, RDOlapCubeInfo* cubeInfo);

private:
    friend class RDOlapGridRebuilder;
    template <typename Group>
    [[nodiscard]] uint32_t insertDimensionGroup(RDFieldManager& manager, IOlapDimension* dimension,
        int16_t generation, bool showCells, int32_t index, RDOlapDimensionSelectionSaveInfo* saveInfo, Group*& group);
    // The dimension field of a server dimension, found or made.
    [[nodiscard]] uint32_t dimensionFieldOf(RDFieldManager& manager, IOlapDimension* dimension,
        RDOlapDimensionFieldDefinition*& field) const;
    template <typename Group>
    [[nodiscard]] uint32_t appendDimensionGroups(RDFieldManager& manager, IOlapDimension* dimension, bool showCells,
        RDOlapDimensionSelectionSaveInfo* saveInfo);

    RDOlapCubeInfo* m_cubeInfo = nullptr;
    RDOlapGridRowColumnParameterList m_rowColumnParameters;
    RDOlapGridQualifyDimConditionList m_qualifyDimConditions;
    uint16_t m_fetchOption = 1;
    RDOlapGridStyle* m_style = nullptr;
    IUnknown* m_viewpoint = nullptr;
    bool m_viewLayoutPending = false;
    VOlapGroupDescMap m_groupDescriptions;
    VOlapGroupCellFormatMap m_cellFormats;
};
