#pragma once
// The analysis layer's face of a report document for the instance and
// grid managers of its data: its charts have one instance per printing
// (keyed by the values of the groups they print in) and a value grid
// filled from the totaller of the data source they print with.
//
// A report object is found again from saved data by its section's number
// in the report definition and its number in the section.
#include "totals/instances/DSAnalysisInstanceHost.h"

#include <memory>

class DSDataContext;
class DSDataSource;
class DSGridManager;
class DSGridValueBase;
class DSObjectInstanceManager;
class RDAnalysisObject;
class RDChartObject;
class RDCrossTabValueGridDefinition;
class RDReportDocument;
struct IChartKey;

class RDChartInstanceHost final : public DSAnalysisInstanceHost {
public:
    // The document outlives the host (its data-source manager holds it).
    explicit RDChartInstanceHost(RDReportDocument& document) : m_document(document) {}

    DSInstanceKind getInstanceKind(const CSObject& object) const override;
    bool isOlapBased(const CSObject& object) const override;
    DSDataSourceBase* getDataSource(DSDataContext& context) const override;
    // The data sources keep no generation: every instance stays current.
    uint16_t getGeneration(const DSDataSourceBase& dataSource) const override;
    bool hasActiveParameters(const DSDataSourceBase& dataSource) const override;
    // One level per group the chart's area lies in: the value of the
    // group's condition field at the record and the group's name there.
    [[nodiscard]] uint32_t getGroupLevels(DSDataContext& context, const CSObject& object,
        std::vector<DSKeyGroupLevel>& levels) override;
    // A chart or map on an OLAP grid: per parameter of the grid, its
    // field's value at the record as text; 14596 for another object.
    [[nodiscard]] uint32_t getOlapParameterValues(DSDataContext& context, const CSObject& object,
        std::vector<CString>& values) override;
    // Cross-tabs have no instances here: 14596.
    [[nodiscard]] uint32_t getCrossTabGroupInstance(DSDataContext& context, const CSObject& object,
        uint32_t& instance) override;
    // The chart's group level and the first record of its group at the
    // context's record (0 for a chart of the whole report); 14596 before
    // the first record or without a totaller.
    [[nodiscard]] uint32_t getValueGridPlace(DSDataContext& context, const CSObject& object, uint16_t& level,
        uint32_t& instance) override;
    // From the totaller of the context's data source, the records of a
    // detail chart read from its saved records; a chart of a cross-tab
    // from the cross-tab's grid; a chart or map on an OLAP grid from the
    // grid's cube.
    [[nodiscard]] uint32_t fillValueGrid(DSDataContext& context, const CSObject& object,
        DSGridValueBase& grid) override;
    bool isDetailFlagged(const CSObject& object) const override;
    std::unique_ptr<DSObjectInstance> makeAnalysisInstance(DSInstanceKind kind) override;
    std::unique_ptr<DSOlapViewpoint> makeOlapViewpoint(const CSObject& object) override;
    DSDataSourceBase* getFirstDataSource(const CSObject& object) const override;
    bool isDefinitionRejected(const CSObject& object) const override;
    void getFileVersion(uint16_t& major, uint16_t& minor) const override;

    // ---- DSGridRecordContext ----
    bool locateObject(const CSObject& object, DSObjectLocator& locator) const override;
    const CSObject* findObject(const DSObjectLocator& locator) const override;
    uint16_t getDataSourceIndex(const DSDataSourceBase* dataSource) const override;
    int32_t getDataSourceCount() const override;
    DSDataSourceBase* getDataSourceAt(int32_t index) const override;

private:
    RDReportDocument& m_document;
};

// Every report document made from now on gets instance and grid managers
// over a host of its own; the chart instances take their definitions and
// own styles from the chart objects; the totallers read the charts'
// value-grid definitions; and OLAP grids refresh the charts on them.
void InstallChartInstanceHost();

// The chart key of the printing the record context stands on: the
// printing's instance with its value grid attached; none without data, a
// manager or grid rows. The document's managers keep it alive.
IChartKey* FindChartInstanceKey(RDChartObject& chart, DSDataContext* records);

// Fills `chart` from the grid of `valueGrid`'s cross-tab: for a cross-tab
// in a group section the grid of the group holding output `position` (no
// record charts nothing), otherwise, or without a position, the grid
// computed over all the records `dataSource` kept. Its series and groups
// are the cross-tab's outer groups as its headings name them, each with
// the value shown as its key. 14596 without a cross-tab or summary.
[[nodiscard]] uint32_t FillChartFromCrossTabGrid(const RDCrossTabValueGridDefinition& valueGrid,
    DSDataSource& dataSource, const uint32_t* position, DSGridValueBase& chart);
// The instance and grid managers of the object's document; false without
// either.
bool FindAnalysisManagers(const RDAnalysisObject& object, DSObjectInstanceManager*& instances, DSGridManager*& grids);
