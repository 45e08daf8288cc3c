/*
 * Connects the totals engine's instance and grid managers with the charts and maps of one report
 * document. InstallChartInstanceHost registers a factory that makes a host for a document, and the
 * host then says what kind an object is, which group levels and record place key its instance, and
 * how its value grid is filled. Filling takes one of three paths: OLAP values, the grid of a
 * cross-tab, or the data source's totaller. The context's current record ties these together,
 * since it selects the group whose data is shown. FindChartInstanceKey goes the other way, from a
 * chart and its records to the managers' instance with definition and grid attached.
 */
#include "analysis/chart/RDChartInstanceHost.h"

#include "analysis/chart/ChartGridDefinitionView.h"
#include "analysis/chart/ChartInstanceFaces.h"
#include "analysis/chart/DataSourceGridRecords.h"
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/CrossTabGridComputation.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/object/OlapDependentChartRefresh.h"
#include "analysis/valuegrid/OlapValueGridFilling.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "data/records/DSDataContext.h"
#include "data/records/DSRecord.h"
#include "data/records/GroupNameText.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "totals/chartgrids/DSChartGridFilling.h"
#include "totals/crosstab/DSCrossTabChartFill.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/instances/DSAnalysisManagersInstallation.h"
#include "totals/instances/DSGridManager.h"
#include "totals/instances/DSMapInstance.h"
#include "totals/instances/DSObjectInstanceManager.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"
#include "totals/valuegrids/DSGridValueBase.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <new>

namespace {

// Serves both as the empty entry of a locator and as the answer for a data source that is not
// found. Indexes are accepted only below it, so 65534 is the largest usable one and a real index
// narrowed to 16 bits cannot read as no position.
constexpr uint16_t NoPosition = 0xFFFF;

// Charts and maps (the analysis objects) have instances and value grids.
const RDAnalysisObject* chartOf(const CSObject& object)
{
    return dynamic_cast<const RDAnalysisObject*>(&object);
}

// The OLAP value grid of a chart or map based on an OLAP grid; none for
// another object.
RDOlapValueGridDefinition* olapValueGridOf(const CSObject& object)
{
    const RDAnalysisObject* analysis = chartOf(object);
    return analysis ? dynamic_cast<RDOlapValueGridDefinition*>(analysis->getValueGridDefinition()) : nullptr;
}

} // namespace

// Walks from the object through its report definition and document to the data source manager; a
// missing link leaves both outputs null. The result is true only when both managers were found. On
// false one of them may still be set, so callers must go by the result and not by a single
// pointer.
bool FindAnalysisManagers(const RDAnalysisObject& object, DSObjectInstanceManager*& instances, DSGridManager*& grids)
{
    const RDReportDefinition* definition = object.getReportDefinition();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
    instances = manager ? dynamic_cast<DSObjectInstanceManager*>(manager->getObjectInstanceManager()) : nullptr;
    grids = manager ? dynamic_cast<DSGridManager*>(manager->getGridManager()) : nullptr;
    return instances && grids;
}

namespace {

// Null when there is no data source or when its totaller is not reached through the adapter class.
// Callers treat that as nothing to total, not as an error in itself.
const DSTotaller* totallerOf(DSDataSource* dataSource)
{
    auto* adapter = dataSource ? dynamic_cast<DSDataSourceTotallerAdapter*>(dataSource->getDataSourceTotaller())
                               : nullptr;
    return adapter ? adapter->getTotaller() : nullptr;
}

// The number of the record the context stands on; false before the first
// record and past the last.
bool currentRecordNumber(const DSDataContext& context, uint32_t& number)
{
    // On false the number is left as it was, which is why callers set it to 0 beforehand.
    const DSContextRecord* current = context.getCurrent();
    if (!current || current->isPastEnd() || current->getIndex() == DSContextRecord::NoIndex)
        return false;
    number = current->getIndex();
    return true;
}

std::shared_ptr<DSAnalysisInstanceHost> makeHost(RDReportDocument* document)
{
    if (!document)
        return nullptr;
    return std::shared_ptr<DSAnalysisInstanceHost>(new (std::nothrow) RDChartInstanceHost(*document));
}

} // namespace

DSInstanceKind RDChartInstanceHost::getInstanceKind(const CSObject& object) const
{
    // The chart test must come first: a chart object is an analysis object too, so with the tests
    // swapped charts would be reported as maps.
    if (dynamic_cast<const RDChartObject*>(&object))
        return DSInstanceKind::Chart;
    return chartOf(object) ? DSInstanceKind::Map : DSInstanceKind::None;
}

bool RDChartInstanceHost::isOlapBased(const CSObject& object) const
{
    return olapValueGridOf(object) != nullptr;
}

DSDataSourceBase* RDChartInstanceHost::getDataSource(DSDataContext& context) const
{
    return context.getDataSource();
}

uint16_t RDChartInstanceHost::getGeneration(const DSDataSourceBase&) const
{
    return 0;
}

bool RDChartInstanceHost::hasActiveParameters(const DSDataSourceBase& dataSource) const
{
    return dataSource.hasActiveParameters();
}

// Gives one entry for each group index below the object's area pair level, so level 3 yields
// entries 0, 1 and 2 and level 0 yields none with an Ok status. A group without a condition field
// or value still gets its entry, which keeps the position in the vector equal to the group index.
// When memory runs out, the entries added so far remain.
uint32_t RDChartInstanceHost::getGroupLevels(DSDataContext& context, const CSObject& object,
    std::vector<DSKeyGroupLevel>& levels)
{
    levels.clear();
    const RDAnalysisObject* chart = chartOf(object);
    const RDReportDefinition* definition = chart ? chart->getReportDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    const int32_t level = chart->getAreaPairLevel();
    try {
        for (int32_t group = 0; group < level; ++group) {
            const RDGroupAreaPair* pair = definition->getGroupAreaPair(group);
            RDFieldDefinitionInterface* condition = pair ? pair->getGroupOptions().getConditionField() : nullptr;
            RDFieldDefinition* field = condition ? condition->asFieldDefinition() : nullptr;
            DSKeyGroupLevel entry;
            DSFieldDataValue* value = nullptr;
            bool owned = false;
            if (field && !context.getFieldValue(field, value, DSDataContext::CurrentRecord, owned) && value) {
                // Conditions are record fields: a value the caller would own
                // (a running total or parameter) keys nothing.
                const void* bytes = nullptr;
                // Status calls return zero for success, so the negated call reads as "the pointer
                // was obtained". Type and value are set together; without bytes the entry keeps
                // the defaults it was built with.
                if (!owned && !value->getValuePointer(bytes) && bytes) {
                    entry.valueType = field->getValueType();
                    entry.value = bytes;
                }
                // The bytes of an owned value were not taken above, so releasing it here leaves no
                // level pointing into freed memory.
                if (owned)
                    value->release();
            }
            // A name the group cannot make leaves the title without it.
            DSRecord* record = context.getCurrent();
            // The pair needs no null test here, because a field can only have been reached through
            // a pair. A nonzero result means the name failed, and whatever was written to it is
            // cleared.
            if (field && record && GroupNameText(*record, pair->getGroupOptions(), nullptr, entry.displayName))
                entry.displayName = CString();
            levels.push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// These are the same values fillValueGrid uses as the key of an OLAP grid, so both must keep
// coming from the one function.
uint32_t RDChartInstanceHost::getOlapParameterValues(DSDataContext& context, const CSObject& object,
    std::vector<CString>& values)
{
    values.clear();
    const RDOlapValueGridDefinition* valueGrid = olapValueGridOf(object);
    if (!valueGrid)
        return ReportError(Status::NotSupported);
    return GetOlapChartParameterValues(context, *valueGrid, values);
}

uint32_t RDChartInstanceHost::getCrossTabGroupInstance(DSDataContext&, const CSObject&, uint32_t& instance)
{
    instance = 0;
    return ReportError(Status::NotSupported);
}

// Names the grid by group level and by the first record of the group the context stands in, so all
// records of a group lead to one grid. If a level 2 group starts at record 40, standing on record
// 40 or 57 of it gives level 2, instance 40 both times. On failure the level may already be set
// while the instance is still 0.
uint32_t RDChartInstanceHost::getValueGridPlace(DSDataContext& context, const CSObject& object, uint16_t& level,
    uint32_t& instance)
{
    level = 0;
    instance = 0;
    const RDAnalysisObject* chart = chartOf(object);
    if (!chart)
        return ReportError(Status::NotSupported);
    level = static_cast<uint16_t>(std::max(chart->getAreaPairLevel(), 0));
    // Outside the groups there is a single place, level 0 and instance 0, which needs neither a
    // totaller nor a current record.
    if (level == 0)
        return Status::Ok;
    uint32_t record = 0;
    const DSTotaller* totaller = totallerOf(context.getDataSource());
    if (!totaller || !currentRecordNumber(context, record))
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = totaller->getNodeForRecord(level, record, node, true))
        return status;
    // A successful status does not promise a node, so an empty one is refused separately before it
    // is read.
    if (!node)
        return ReportError(Status::NotSupported);
    instance = node->getFirstRecordNumber();
    return Status::Ok;
}

uint32_t RDChartInstanceHost::fillValueGrid(DSDataContext& context, const CSObject& object, DSGridValueBase& grid)
{
    // The OLAP case is decided first because it needs no totaller and no current record number
    // here; its parameter values alone select the data.
    if (RDOlapValueGridDefinition* olap = olapValueGridOf(object)) {
        std::vector<CString> key;
        if (uint32_t status = GetOlapChartParameterValues(context, *olap, key))
            return status;
        return FillOlapValueGrid(*olap, key, grid);
    }
    DSDataSource* dataSource = context.getDataSource();
    const RDAnalysisObject* analysis = chartOf(object);
    // Only chart objects take the cross-tab path; a map goes on to the totaller below. A missing
    // data source also falls through and ends there as not supported.
    if (const auto* chart = dynamic_cast<const RDChartObject*>(analysis); chart && dataSource) {
        if (auto* crossTab = dynamic_cast<RDCrossTabValueGridDefinition*>(chart->getValueGridDefinition())) {
            uint32_t record = 0;
            const bool standing = currentRecordNumber(context, record);
            // Without a current record a null position is passed, which makes the callee use the
            // grid of all records instead of failing.
            return FillChartFromCrossTabGrid(*crossTab, *dataSource, standing ? &record : nullptr, grid);
        }
    }
    const DSTotaller* totaller = totallerOf(dataSource);
    if (!analysis || !totaller)
        return ReportError(Status::NotSupported);
    uint32_t record = 0;
    // Before the first record or past the last, record 0 stands in. This differs from
    // getValueGridPlace, which refuses a grouped object that has no current record.
    if (!currentRecordNumber(context, record))
        record = 0;
    DataSourceGridRecords records(*dataSource);
    return totaller->fillValueGrid(record, grid, records);
}

bool RDChartInstanceHost::isDetailFlagged(const CSObject&) const
{
    // Only charts have grids here, and their detail grids are kept.
    return false;
}

// Null means either a kind that has no instance here or an allocation that failed; the result does
// not tell the two apart.
std::unique_ptr<DSObjectInstance> RDChartInstanceHost::makeAnalysisInstance(DSInstanceKind kind)
{
    if (kind == DSInstanceKind::Map)
        return std::unique_ptr<DSObjectInstance>(new (std::nothrow) DSMapInstance);
    if (kind != DSInstanceKind::Chart)
        return nullptr;
    return std::unique_ptr<DSObjectInstance>(new (std::nothrow) DSChartInstance);
}

std::unique_ptr<DSOlapViewpoint> RDChartInstanceHost::makeOlapViewpoint(const CSObject&)
{
    return nullptr;
}

DSDataSourceBase* RDChartInstanceHost::getFirstDataSource(const CSObject&) const
{
    return getDataSourceCount() > 0 ? getDataSourceAt(0) : nullptr;
}

// Charts are judged by their chart definition and other analysis objects by their general one. An
// object that is neither is rejected, and charts are tested first because they would pass as
// analysis objects as well.
bool RDChartInstanceHost::isDefinitionRejected(const CSObject& object) const
{
    if (const auto* chart = dynamic_cast<const RDChartObject*>(&object))
        return !chart->getChartDefinition();
    const RDAnalysisObject* map = chartOf(object);
    return !map || !map->getDefinition();
}

void RDChartInstanceHost::getFileVersion(uint16_t& major, uint16_t& minor) const
{
    major = m_document.getVersionMajor();
    minor = m_document.getVersionMinor();
}

// Describes an object by position: entry 0 is the section's index in the report, entry 1 the
// object's index in that section. findObject reverses this, so a locator holds only while sections
// and objects keep their order. On false both entries read as no position.
bool RDChartInstanceHost::locateObject(const CSObject& object, DSObjectLocator& locator) const
{
    locator.fill(NoPosition);
    const auto* reportObject = dynamic_cast<const RDReportObject*>(&object);
    RDSection* section = reportObject ? reportObject->getSection() : nullptr;
    const RDReportDefinition* definition = m_document.getReportDefinition();
    const int32_t sectionIndex = section && definition ? definition->getSectionIndex(section) : -1;
    // An object without a section gets index -1 and leaves here, so the loop below can use the
    // section without a null test.
    if (sectionIndex < 0 || sectionIndex >= NoPosition)
        return false;
    for (int32_t i = 0; i < section->getObjectCount() && i < NoPosition; ++i) {
        if (section->getObject(i) == reportObject) {
            locator[0] = static_cast<uint16_t>(sectionIndex);
            locator[1] = static_cast<uint16_t>(i);
            return true;
        }
    }
    return false;
}

const CSObject* RDChartInstanceHost::findObject(const DSObjectLocator& locator) const
{
    const RDReportDefinition* definition = m_document.getReportDefinition();
    // The range checks here and below also turn away entries left at no position, unless a report
    // really has that many sections or objects.
    if (!definition || locator[0] >= definition->getSections().getSize())
        return nullptr;
    const auto* section = static_cast<const RDSection*>(definition->getSections().getAt(locator[0]));
    if (!section || locator[1] >= section->getObjectCount())
        return nullptr;
    return section->getObject(locator[1]);
}

uint16_t RDChartInstanceHost::getDataSourceIndex(const DSDataSourceBase* dataSource) const
{
    for (int32_t i = 0; i < getDataSourceCount() && i < NoPosition; ++i) {
        if (getDataSourceAt(i) == dataSource)
            return static_cast<uint16_t>(i);
    }
    return NoPosition;
}

int32_t RDChartInstanceHost::getDataSourceCount() const
{
    // Counting works with the base manager class, while getDataSourceAt needs the engine's own. A
    // positive count therefore does not guarantee a non-null data source, and callers must allow
    // for null.
    const DSDataSourceManager* manager = m_document.getDataSourceManager();
    return manager ? manager->getDataSourceCount() : 0;
}

DSDataSourceBase* RDChartInstanceHost::getDataSourceAt(int32_t index) const
{
    const auto* manager = dynamic_cast<const DSEngineDataSourceManager*>(m_document.getDataSourceManager());
    if (!manager || index < 0 || index >= manager->getDataSourceCount())
        return nullptr;
    return manager->getDataSource(index);
}

// Hands the chart side's functions to the engine as pointers, the host factory last. The casts to
// void drop what the calls return, so the caller learns nothing about their outcome.
void InstallChartInstanceHost()
{
    InstallOlapDependentChartRefresh();
    static_cast<void>(InstallChartGridDefinitionView());
    static_cast<void>(SetDSChartInstanceDefinitionMaker(&MakeChartInstanceDefinition));
    static_cast<void>(SetDSChartInstanceStyleReader(&ReadChartInstanceStyle));
    static_cast<void>(InstallDSAnalysisManagers(&makeHost));
}

namespace {

// A group's label: the value its cross-tab heading shows, as text; a
// named or custom-named group by its name, any other by its value as its
// group's period or form names it.
uint32_t crossTabGroupLabel(const DSGridGroup& group, const RDGroupOptions& options, CString& label,
    DSCachedDataValue*& shown)
{
    label.Empty();
    // The label is emptied before this call, so both a failure and a group that shows no value
    // leave it empty. The shown value is also handed back to the caller.
    if (const uint32_t status =
            GetGridCellDataValue(options, group.getValue(1), group.getValue(2), group.getValue(3), shown))
        return status;
    if (!shown)
        return Status::Ok;
    const void* bytes = nullptr;
    CString name;
    const RDFieldDefinition* field = shown->getFieldDefinition();
    // Only a string value supplies a name: a group showing the text Europe passes Europe as its
    // name, while one showing a number passes an empty name and is labelled from the value. The
    // bytes are read as 16-bit text up to its terminating zero.
    if (field && field->getValueType() == DSValueType::String && !shown->getValuePointer(bytes) && bytes)
        name = CString(static_cast<const char16_t*>(bytes));
    return FormatGroupValueText(label, nullptr, shown, &name, options, nullptr);
}

} // namespace

// Finds or computes the cross-tab's grid, then copies one summary field of it into the chart's
// grid, with labels made from the cross-tab's group conditions. The position is the number of the
// current record, or null when there is none.
uint32_t FillChartFromCrossTabGrid(const RDCrossTabValueGridDefinition& valueGrid, DSDataSource& dataSource,
    const uint32_t* position, DSGridValueBase& chart)
{
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(valueGrid.getGridObject());
    const RDCrossTabDefinition* definition = crossTab ? crossTab->getCrossTabDefinition() : nullptr;
    const RDFieldDefinition* summary = valueGrid.getSummaryField();
    if (!definition || !summary)
        return ReportError(Status::NotSupported);
    // A cross-tab in a group section charts the grid its group computed;
    // one of the report, or without a record, the grid of all records.
    const DSTotaller* totaller = totallerOf(&dataSource);
    uint16_t level = 0;
    DSCrossTabGrid* grid = nullptr;
    // Set only when the grid is computed here, and then it must be released here. A grid obtained
    // from the totaller is held in the other pointer alone and is used without being released.
    DSCrossTabGrid* computed = nullptr;
    if (position && totaller && totaller->getTotallerInfo()->findCrossTabLevel(crossTab, level) && level > 0) {
        if (const uint32_t status = totaller->getGroupCrossTabGrid(level, *position, crossTab, grid))
            return status;
        // A group without a record for the cross-tab charts nothing.
        if (!grid || grid->getRowCount() == 0 || grid->getColumnCount() == 0)
            return Status::Ok;
    } else {
        if (const uint32_t status = ComputeCrossTabGrid(*crossTab, dataSource, computed))
            return status;
        grid = computed;
    }
    const uint32_t layout = valueGrid.getLayout();
    // The layout acts as two switches for values 0 to 3: 1 sets the first, 2 the second, 3 both
    // and 0 neither. The values are compared, not masked, so 5 sets neither.
    const DSCrossTabChartLayout chartLayout { layout == 1 || layout == 3, layout == 2 || layout == 3 };
    const int32_t rowLevels = definition->countRowGroupings();
    const DSCrossTabGroupLabel labelOf = [definition, rowLevels](const DSGridGroup& group, CString& label,
                                             DSCachedDataValue*& shown) {
        // Group levels count from 1, with the row groupings before the column groupings. With two
        // row groupings, levels 1 and 2 take row conditions 0 and 1, and level 3 takes column
        // condition 3 - 1 - 2 = 0. This level is the cross-tab's own and hides the section level
        // of the outer function.
        const int32_t level = group.getLevel();
        const RDGroupOptions* options = level <= rowLevels ? definition->getRowGroupCondition(level - 1)
                                                           : definition->getColumnGroupCondition(level - 1 - rowLevels);
        if (!options)
            return ReportError(Status::NotSupported);
        return crossTabGroupLabel(group, *options, label, shown);
    };
    // The status is kept and not returned at once, so that a computed grid is released after a
    // failed fill too.
    const uint32_t status = FillChartFromCrossTab(*grid, *summary, chartLayout, labelOf, chart);
    if (computed)
        computed->release();
    return status;
}

// The key returned is the chart's instance itself, completed with what it needs. Null comes back
// when there are no records, a manager is missing, or the instance or grid is absent or of another
// class; in those cases the instance is not altered.
IChartKey* FindChartInstanceKey(RDChartObject& chart, DSDataContext* records)
{
    DSObjectInstanceManager* instances = nullptr;
    DSGridManager* grids = nullptr;
    if (!records || !FindAnalysisManagers(chart, instances, grids))
        return nullptr;
    auto* instance = dynamic_cast<DSChartInstance*>(instances->findObjectInstance(*records, chart));
    auto* grid = dynamic_cast<DSChartValueGrid*>(grids->getValueGrid(*records, chart));
    if (!instance || !grid)
        return nullptr;
    // The definition is made once and then kept, whereas the grid is set again on each call so
    // that the instance follows the one the manager currently gives.
    if (!instance->getDefinition())
        instance->setDefinition(MakeChartInstanceDefinition(chart));
    instance->setValueGrid(grid);
    return instance;
}

