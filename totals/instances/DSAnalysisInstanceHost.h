#pragma once
// What the instance and grid managers ask of the report objects, the data
// context and the document: the analysis objects and their definitions
// live in the analysis subsystem, above this one, which installs this face
// in the managers.
#include "platform/mfc/core/CString.h"
#include "totals/valuegrids/DSGridRecordContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CSObject;
class DSDataContext;
class DSDataSourceBase;
class DSGridStreamContext;
class DSGridValueBase;
class DSObjectInstance;

// The OLAP viewpoint of an OLAP grid's printing, as far as the instances
// use it: its saved state as text, and its build on the object's cube.
class DSOlapViewpoint {
public:
    virtual ~DSOlapViewpoint() = default;
    [[nodiscard]] virtual uint32_t save(CString& state) = 0;
    [[nodiscard]] virtual uint32_t restore(const CString& state) = 0;
    [[nodiscard]] virtual uint32_t build() = 0;
};

// The kinds of report object that have instances.
enum class DSInstanceKind { None, Chart, Map, OtherAnalysis, CrossTab, OlapGrid };

// One enclosing group level of a chart or map at the current record.
struct DSKeyGroupLevel {
    // The group options name a second field and their selection test holds.
    bool numberFromField = false;
    // The second field has a value (used with numberFromField).
    bool hasNumber = false;
    double number = 0.0;
    // The condition field's internal value type and its value (null: none).
    int32_t valueType = -1;
    const void* value = nullptr;
    // The group's name as its header shows it (empty: none); it titles the
    // printing but keys nothing.
    CString displayName;
};

class DSAnalysisInstanceHost : public DSGridRecordContext {
public:
    virtual ~DSAnalysisInstanceHost() = default;

    virtual DSInstanceKind getInstanceKind(const CSObject& object) const = 0;
    // An analysis object based on an OLAP grid, or an OLAP grid object.
    virtual bool isOlapBased(const CSObject& object) const = 0;
    // The data source the context reads.
    virtual DSDataSourceBase* getDataSource(DSDataContext& context) const = 0;
    virtual uint16_t getGeneration(const DSDataSourceBase& dataSource) const = 0;
    virtual bool hasActiveParameters(const DSDataSourceBase& dataSource) const = 0;

    // The enclosing group levels of a chart or map, outermost first, at the
    // context's record.
    [[nodiscard]] virtual uint32_t getGroupLevels(DSDataContext& context, const CSObject& object,
        std::vector<DSKeyGroupLevel>& levels) = 0;
    // One text per row and column parameter of the object's OLAP grid;
    // 14596 for a parameter bound to a report parameter that has no field.
    [[nodiscard]] virtual uint32_t getOlapParameterValues(DSDataContext& context, const CSObject& object,
        std::vector<CString>& values) = 0;
    // The group instance of a cross-tab's containing group at the record;
    // 14596 when the data source gives no node.
    [[nodiscard]] virtual uint32_t getCrossTabGroupInstance(DSDataContext& context, const CSObject& object,
        uint32_t& instance) = 0;

    // The value grid of a chart or map at the context: its group level and
    // instance; false when there is none (no node, no data index).
    [[nodiscard]] virtual uint32_t getValueGridPlace(DSDataContext& context, const CSObject& object, uint16_t& level,
        uint32_t& instance) = 0;
    // Fills a new value grid from the context; a status.
    [[nodiscard]] virtual uint32_t fillValueGrid(DSDataContext& context, const CSObject& object,
        DSGridValueBase& grid) = 0;
    // The object's value grid definition is of the detail kind with its
    // detail flag set.
    virtual bool isDetailFlagged(const CSObject& object) const = 0;
    // The instance of a chart or map (the kinds that draw through their own
    // engines); none when the kind has none.
    virtual std::unique_ptr<DSObjectInstance> makeAnalysisInstance(DSInstanceKind kind) = 0;
    // An OLAP grid object's viewpoint; none when it cannot be made.
    virtual std::unique_ptr<DSOlapViewpoint> makeOlapViewpoint(const CSObject& object) = 0;
    // The first data source of the object's report (of the report's own
    // list when it has one); none.
    virtual DSDataSourceBase* getFirstDataSource(const CSObject& object) const = 0;
    // The object's analysis definition fails its check.
    virtual bool isDefinitionRejected(const CSObject& object) const = 0;
    // The document's file version.
    virtual void getFileVersion(uint16_t& major, uint16_t& minor) const = 0;
    // How the saved cross-tab grids name their fields and find their grid
    // objects; none keeps no cross-tab grids.
    virtual const DSGridStreamContext* getGridStreamContext() const { return nullptr; }
};
