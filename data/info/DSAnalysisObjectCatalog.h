#pragma once
// What the data engine needs of a report's cross-tabs and analysis objects
// (charts, maps, cross-tabs, OLAP grids) before they live in the report
// definition: a cross-tab's groupings, its validation and its place; an
// analysis object's place, its definition and its layers. The objects
// derive from these faces; the catalog, installed by the layer that knows
// the objects, lists them for a report in section and object order. Without
// a catalog a report has none.
#include "foundation/containers/CSObjectWithDependencies.h"

#include <cstdint>
#include <vector>

class CSRecordArchive;
class RDAreaPair;
class RDFieldDefinitionInterface;
class RDGroupOptions;
class RDReportDefinition;
class RDSection;
class DSValueGridDefinition;

class DSCrossTabSource : public CSObjectWithDependencies {
public:
    // The section holding the cross-tab; none when it lies in none.
    virtual RDSection* getSection() const = 0;
    virtual RDAreaPair* getAreaPair() const = 0;
    virtual int32_t getRowGroupingCount() const = 0;
    virtual int32_t getColumnGroupingCount() const = 0;
    // The options of row or column grouping `index` (from 0); none outside.
    virtual const RDGroupOptions* getRowGroupOptions(int32_t index) const = 0;
    virtual const RDGroupOptions* getColumnGroupOptions(int32_t index) const = 0;
    // 0 when the definition is valid.
    virtual uint16_t validateDefinition() = 0;
    virtual void resetGroupingState() = 0;
    virtual uint8_t getIdentifierByte() const = 0;
};

// A layer of a map: compared, stored and copied through its own operations.
class DSAnalysisLayer : public CSObject {
public:
    virtual bool equals(const DSAnalysisLayer& other) const = 0;
    // None when memory runs out.
    virtual DSAnalysisLayer* copy() const = 0;
};

class DSAnalysisObjectSource : public CSObjectWithDependencies {
public:
    virtual RDSection* getSection() const = 0;
    // Its index in its section's object list.
    virtual int32_t getIndexInSection() const = 0;
    virtual RDAreaPair* getAreaPair() const = 0;
    // The kind code of the object's definition.
    virtual uint32_t getDefinitionKind() const = 0;
    // The grid definition the object is computed into; none without.
    virtual DSValueGridDefinition* getGridDefinition() const = 0;
    virtual bool hasLayers() const { return false; }
    virtual const std::vector<const DSAnalysisLayer*>& getLayers() const;
    // A new layer read from its own record; 14596 for an object without.
    [[nodiscard]] virtual uint32_t loadLayer(CSRecordArchive& archive, DSAnalysisLayer*& outLayer);
    // Whether the object is computed in the first pass, and its
    // definition's data test.
    virtual bool isComputedInFirstPass() const = 0;
    virtual bool hasUsableData() const = 0;
    // The object's own changed test.
    virtual bool isChanged() const = 0;
    virtual uint32_t getKind() const = 0;
    // Told when saved groupings or values no longer fit; status codes.
    [[nodiscard]] virtual uint32_t resetGrouping() = 0;
    [[nodiscard]] virtual uint32_t resetValues() = 0;
    virtual void infoReplaced() {}
};

class DSAnalysisObjectCatalog {
public:
    virtual ~DSAnalysisObjectCatalog() = default;
    // The report's cross-tabs and analysis objects, in section and object
    // order.
    virtual std::vector<DSCrossTabSource*> getCrossTabs(const RDReportDefinition* definition) const = 0;
    virtual std::vector<DSAnalysisObjectSource*> getAnalysisObjects(const RDReportDefinition* definition) const = 0;
    // The index of an object in the report's list of analysis objects; -1
    // when it is not listed.
    virtual int32_t getAnalysisObjectIndex(const RDReportDefinition* definition, const CSObject* object) const = 0;
    // The object at `index` of that list; none outside.
    virtual CSObject* getAnalysisObjectAt(const RDReportDefinition* definition, int32_t index) const = 0;
    // The OLAP grid at `index` of the report's OLAP grids; none outside.
    virtual CSObject* getOlapGridAt(const RDReportDefinition*, int32_t) const { return nullptr; }
    // The report's OLAP grids, in order, each with whether it has a first
    // column dimension.
    virtual std::vector<bool> getOlapGridColumnDimensions(const RDReportDefinition*) const { return {}; }
    // Whether an object of a section of the report is a chart or a map.
    virtual bool hasChartOrMap(const RDReportDefinition*) const { return false; }
};

// The installed catalog (none: reports have no such objects). Not owned.
void SetAnalysisObjectCatalog(const DSAnalysisObjectCatalog* catalog);
const DSAnalysisObjectCatalog* GetAnalysisObjectCatalog();
