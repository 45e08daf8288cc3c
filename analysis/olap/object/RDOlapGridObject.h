#pragma once
// The report object that places an OLAP grid in a section: a grid object
// (type 3, named "OlapGrid" and a number) whose definition is an OLAP grid
// definition, numbered among the report's OLAP grids (at most 255), with
// its section heading above or beside the grid body. Its file records come
// with the OLAP grid pages.
#include "analysis/gridobject/RDGridObject.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridHeading.h"
#include "report/definition/RDOlapGridRefresh.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSRecordArchive;
class RDOlapCubeInfo;
class RDOlapGridObject;
struct IOlapView;
template <class Interface> class ComPtr;

// How much record 353 may make its reader keep; a record past a limit is
// refused with 14598 (the viewpoint chain with 14596) before more is read.
struct OlapGridRecordLimits {
    uint16_t maxViewpointDepth = 16;
    uint16_t maxConditions = 1024;
    // Rows, columns and the entries of their run lists.
    uint16_t maxGroups = 4096;
    static const OlapGridRecordLimits& defaults();
};

// Rebuilds a grid's rows and columns from its cube (the OLAP layer installs
// it with SetOlapGridCubeRefresh); without one a grid keeps what it has.
using RDOlapGridCubeRefresh = uint32_t (*)(RDOlapCubeInfo& cube, RDOlapGridObject& grid);
// Installs `refresh` (null: none) and returns the previous one.
RDOlapGridCubeRefresh SetOlapGridCubeRefresh(RDOlapGridCubeRefresh refresh);

// The data refresh of a report object whose values come from an OLAP grid
// (the analysis objects install it with SetOlapDependentChartRefresh):
// `dependent` set when `object` is one based on `grid` and, with
// `onlyFlagged`, flagged for a refresh; then its refresh's status.
using RDOlapDependentChartRefresh = uint32_t (*)(RDReportObject& object, RDOlapGridObject& grid, bool onlyFlagged,
    bool& dependent);
// Installs `refresh` (null: none) and returns the previous one.
RDOlapDependentChartRefresh SetOlapDependentChartRefresh(RDOlapDependentChartRefresh refresh);

class RDOlapGridObject : public RDGridObject, public RDOlapGridRefreshTarget {
    DECLARE_SERIAL(RDOlapGridObject)
public:
    static constexpr uint16_t TypeCode = 3;
    static constexpr uint16_t RecordTag = 353;
    static constexpr uint16_t EndRecordTag = 354;
    static constexpr int32_t MostOlapGridsInReport = 255;
    // "OLAP Grid".
    static constexpr uint32_t DescriptiveTextString = 17131;

    RDOlapGridObject() = default;
    // Joins the report's OLAP grids and takes a number among them.
    explicit RDOlapGridObject(RDSection* section);
    // Leaves the report's OLAP grids.
    ~RDOlapGridObject() override;

    // A new grid on `style` (taken; none refused) bound to `cubeInfo`, its
    // style's lists taken from those given that are not empty; none when
    // the report holds 255 OLAP grids already or any part cannot be made
    // (nothing is left behind).
    static RDOlapGridObject* createNew(RDSection* section, RDOlapCubeInfo* cubeInfo, RDOlapGridStyle* style,
        const TextAndFieldLabelInGridFmtArray* rowLabelFormats,
        const TextAndFieldLabelInGridFmtArray* columnLabelFormats, const ObjectInGridFmtOptionsArray* cellFormats);
    // A style and a definition on it, owned by this object.
    [[nodiscard]] uint32_t createDefinition();
    RDOlapGridDefinition* getOlapGridDefinition() const;

    bool isOlapGridObject() const override { return true; }
    // The type library's OlapGridObject coclass.
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes an OLAP grid's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDOlapGridObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    uint16_t getRecordTag() const override { return RecordTag; }
    uint16_t getObjectTypeCode() const override { return TypeCode; }
    // The object format's text, else "OLAP Grid".
    CString getDescriptiveText() const;
    // The formatting context's formatted OLAP grid; none when it makes
    // none.
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;

    // The grid, its parts and its section heading (with the heading's
    // labels) move to `section` together.
    void setSection(RDSection* section) override;
    RDOlapGridHeading* getSectionHeading() const { return m_sectionHeading.get(); }
    // The old heading is deleted.
    void setSectionHeading(std::unique_ptr<RDOlapGridHeading> heading) { m_sectionHeading = std::move(heading); }

    // After the report is loaded: the grid's rows, columns and cells are
    // checked; then, when the grid has column selections, every report
    // group grouped on a database field that is a member field of a
    // condition with a member list gets, for each listed member of that
    // field's level, a named range whose condition selects the member (a
    // range already naming it is replaced in place, else the new one goes
    // first). 14596 without a cube.
    [[nodiscard]] uint32_t resolveAfterLoad() override;

    // ---- geometry ----
    // The grid body's layout, then the heading's room: above adds its
    // height and widens to it, beside adds its width and heightens to it.
    void layout() override;
    int32_t getGridWidth() const { return m_gridWidth; }
    int32_t getGridHeight() const { return m_gridHeight; }
    void setGridSize(int32_t width, int32_t height)
    {
        m_gridWidth = width;
        m_gridHeight = height;
    }
    // The heading's extent before the body: its height above, its width
    // beside, nothing otherwise.
    POINT getHeadingExtent() const;
    // The body's offset inside the object: the row-heading width and the
    // column-heading height, moved by the heading's extent.
    POINT getBodyOffset() const;
    // The object's top-left moved by the heading's extent.
    POINT getGridTopLeft() const;
    // What the border adds on the right: the outer bounds' right edge less
    // the plain bounds'.
    int32_t getRightBorderWidth() const;
    // The base's row-heading width, or with indented row labels the sum over
    // the row dimensions (innermost first) of their widest row, the k-th row
    // of a dimension indented k steps, with the lines between dimensions
    // and the label area's two border lines.
    int32_t getRowHeaderWidth() const;
    int32_t computeRowHeaderWidth() const;
    // The object's rectangle with the heading placed for the grid at
    // (x, y): above, the body's height goes below the heading and the width
    // is the wider of the two; beside, the body's width goes right of it and
    // the height is the taller. With `withBorder` the border below and on
    // the right is added.
    RECT getBoundsWithHeading(int32_t x, int32_t y, bool withBorder);
    // The heading first: 10 on one of its labels, 9 on the heading itself;
    // else the grid body's answer.
    int32_t hitTest(int32_t x, int32_t y, int32_t& row, int32_t& column, RDReportObject*& object) const override;
    // The heading itself sets the locator's heading flag; its labels are
    // located by the heading. False for any other object.
    bool locateObject(const RDReportObject* object, RDGridObjectLocator& locator) const;
    // With the heading flag: the heading for a row index of NoIndex16 or
    // above, else the heading's label there. None without the flag.
    RDReportObject* objectAtLocator(const RDGridObjectLocator& locator) const;

    // Rows and columns swapped after the grid is rebuilt from its cube
    // (unpivoted when that fails); dependants are told 1071. The bound
    // view keeps its axes (PivotOlapGridView swaps them). 14596 outside a
    // report.
    [[nodiscard]] uint32_t pivot();
    // What hitTest answers on the heading.
    static constexpr int32_t HeadingHit = 9;
    static constexpr int32_t HeadingLabelHit = 10;
    static constexpr int32_t PivotedHint = 1071;

    // Every chart or map of the report whose values come from this grid
    // (with `onlyFlagged`, those flagged for a refresh) refreshed, section
    // by section: the first failure ends the walk and is returned, else
    // the last status (0 without any or without an installed refresh).
    [[nodiscard]] uint32_t refreshDependentCharts(bool onlyFlagged);
    // The grid rebuilt from its cube by the installed refresh; 0 without one.
    [[nodiscard]] uint32_t refreshFromCube();
    // After a refresh from the cube, the member texts of every position
    // along viewpoint axis `axis`, one position after another (the
    // definition's collectAxisPositions); nothing when the refresh fails.
    [[nodiscard]] uint32_t collectMemberTexts(std::vector<CString>& texts, int32_t axis);
    // The definition's selection save infos match its row and column
    // dimensions (they are then stored with the grid); false without one.
    bool hasConsistentSelections() const;
    // The definition's cell set.
    [[nodiscard]] uint32_t fetchGridData(RDOlapGridDefinition::CellSet& cells, bool keepGoing, bool& hasData);
    // The document's instances of this grid (given `flag`) and its value
    // grids are dropped; 14596 outside a report with a document.
    [[nodiscard]] uint32_t invalidateInstances(int32_t flag);

    // ---- the viewpoint (RDOlapGridObjectViewpoint.cpp) ----
    // The grid rebuilt from its cube, then checked against its viewpoint:
    // rows or columns whose dimension left (DimensionsMissing), slice
    // conditions dropped (SliceDimensionRemoved). 14596 outside a report.
    [[nodiscard]] uint32_t refreshFromServer(uint32_t& losses) override;
    // refreshFromServer, then the rows and columns made to match the
    // viewpoint's axes (one per generation of each axis dimension, keeping
    // what matches) and the cells given the grid's summary.
    [[nodiscard]] uint32_t rebuildFromServer(uint32_t& losses);
    // The definition moved to `cubeInfo` with the report's field manager;
    // a view not yet bound is bound on the grid's own cube first.
    [[nodiscard]] uint32_t changeCube(RDOlapCubeInfo* cubeInfo);
    // For the command that updates every OLAP grid's location after a cube
    // moved: the grid moved to `cubeInfo`, its instances dropped, its
    // heading brought in line and the charts on it refreshed. A missing
    // dimension (31796) stops none of these; the heading's failure comes
    // first, then the charts', then 31796. Any other failure of the move is
    // returned at once.
    [[nodiscard]] uint32_t updateLocation(RDOlapCubeInfo* cubeInfo);
    // The document's instances and value grids of this grid go.
    void dropFetchedData() override;
    // ---- records ----
    // Record 353, the selections of its run lists, the grid's parts, the
    // conditions, the heading, the parameters and record 354. The grid is
    // rebuilt from its cube first when it has column selections; 14596
    // outside a report or for a cube the report does not list, 31778 when
    // the viewpoint cannot be written.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The reader of the report-object factory for records 187, 351 and 353,
    // whose header it has read.
    [[nodiscard]] static uint32_t createFromRecords(CSRecordArchive& archive, RDSection* section,
        RDReportObject*& object);
    [[nodiscard]] uint32_t loadRecords(CSRecordArchive& archive, const OlapGridRecordLimits& limits);
    // The legacy form, reading only (14596 when storing): the grid object's
    // part, then, when a version word follows, 0x500 (else 14598), the cube
    // information, the conditions and the fetch option. The heading is
    // unplaced and the viewpoint a fresh query view.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The copy form of undo and the clipboard (RDOlapGridObjectCopy.cpp):
    // the grid object's form, the cube, 0 and the viewpoint's texts (1 for
    // a grid without a viewpoint), the parameters, the save infos of the
    // row then the column dimensions (innermost first) when they match,
    // the rows', columns' and cells' forms, the conditions, the instances,
    // the fetch option, the heading and the group descriptions.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    // The rows and columns are rebuilt from the copied viewpoint on the
    // connected cube and then take the copied forms; 31777 for a copy
    // without a viewpoint, 14598 when the copy's rows or columns do not
    // match the viewpoint's.
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;

private:
    // The viewpoint's views, innermost first, each a query view of our own
    // loaded from its text and given the previous one as its source.
    [[nodiscard]] static uint32_t readViewpointChain(CSRecordArchive& archive, const OlapGridRecordLimits& limits,
        ComPtr<IOlapView>& viewpoint);

    std::unique_ptr<RDOlapGridHeading> m_sectionHeading;
    int32_t m_gridWidth = 0;
    int32_t m_gridHeight = 0;
};

// Installs the OLAP grid as the kind of records 187, 351 and 353.
void installOlapGridObjectKind();

// The condition of a group value range that stands for member path `path`
// (steps joined by two backslashes) of the dimension named `dimension`:
// `field` (a formula form), " = " and the quoted member name, rewritten for
// an OLE DB for OLAP cube ("[dim].[a].[b]", "$" suffixes dropped) or for
// another cube ("dim" + "a@b").
CString MakeOlapMemberCondition(const CString& field, const CString& dimension, const CString& path, bool oleDb);
// The number of separator pairs in `path` less one.
int32_t OlapMemberPathDepth(const CString& path);
