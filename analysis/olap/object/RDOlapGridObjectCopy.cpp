// The OLAP grid object's copy form for undo and the clipboard: the grid
// object's form, the cube, the viewpoint's texts, the parameters, the save
// infos of the row and column dimensions, the rows', columns' and cells'
// forms, the conditions, the instances, the fetch option, the heading and
// the group descriptions. A paste rebuilds the rows and columns from the
// viewpoint's axes and then gives them the copied forms.
#include "analysis/olap/definition/OlapViewpointAxes.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "database/olap/OlapXmlPersistence.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// Item 3 of the form: the viewpoint's texts follow, or the grid had no
// viewpoint to copy.
constexpr int16_t ViewpointFollows = 0;
// Written when the definition yields no viewpoint; the rest of the form still follows. The paste
// goes on only for ViewpointFollows, so this value, or any other but 0, ends it with LoadFailed.
constexpr int16_t NoViewpoint = 1;

// A count read from a copy is outside input; each entry stands for bytes
// of the archive besides.
constexpr uint16_t MostCopiedGridEntries = 4096;

// Finds the instance operations by way of the report's document and data source manager; a null at
// any step gives null. Store and paste both decide by this answer whether the instances are in the
// archive, so it must be the same on both sides for the later items to line up.
DSObjectInstanceOperations* gridInstanceOperationsOf(const RDReportDefinition* report)
{
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
    return manager ? dynamic_cast<DSObjectInstanceOperations*>(manager->getObjectInstanceManager()) : nullptr;
}

// The viewpoint chain as record 353 carries it: the depth, then each
// view's text, innermost first.
uint32_t writeCopiedViewChain(CSArchive& archive, IUnknown* viewpoint)
{
    // All the texts are collected before the count is written, so a chain that cannot be saved
    // leaves no partial chain in the archive.
    std::vector<CString> texts;
    uint32_t status = SaveOlapViewChainTexts(viewpoint, OlapGridRecordLimits::defaults().maxViewpointDepth, texts);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(texts.size()));
    for (auto at = texts.begin(); !status && at != texts.end(); ++at)
        status = archive.writeStringSafe(*at);
    return status;
}

// Reads the depth word and then the texts in the order writeCopiedViewChain wrote them. No view is
// made until every text has been read.
uint32_t readCopiedViewChain(CSArchive& archive, ComPtr<IOlapView>& viewpoint)
{
    uint16_t depth = 0;
    if (uint32_t status = archive.readWordSafe(depth))
        return status;
    // Checked before room is made for the texts. With the default limit of 16, depths 1 to 16
    // pass, while 0 and 17 are refused without reading a string.
    if (depth == 0 || depth > OlapGridRecordLimits::defaults().maxViewpointDepth)
        return ReportError(Status::NotSupported);
    std::vector<CString> texts(depth);
    for (CString& text : texts)
        if (uint32_t status = archive.readStringSafe(text))
            return status;
    return LoadOlapViewChainTexts(texts, viewpoint);
}

// The generations of each dimension run, innermost first.
uint32_t writeCopiedSaveInfos(CSArchive& archive, const RDOlapGridDefinition& definition, bool rows)
{
    // No count goes into the archive: the paste takes it from the dimensions on the viewpoint's
    // row and column axes. The runs counted here must therefore agree with those axes.
    const int32_t runs = rows ? definition.getRowDimensionCount() : definition.getColumnDimensionCount();
    for (int32_t i = 1; i <= runs; ++i) {
        const RDOlapDimensionSelectionSaveInfo* saveInfo =
            rows ? definition.getRowSaveInfo(i) : definition.getColumnSaveInfo(i);
        // A missing entry fails the store instead of being skipped, because the paste reads one
        // per dimension and would take the next item's bytes for the absent one.
        if (!saveInfo)
            return ReportError(Status::NotSupported);
        if (uint32_t status = saveInfo->storeCopy(archive))
            return status;
    }
    return 0;
}

// Save infos read from a copy, one use held until the groups take theirs.
class CopiedSaveInfos {
public:
    CopiedSaveInfos() = default;
    // A copy would hold the same pointers without uses of its own, and both destructors would then
    // release them.
    CopiedSaveInfos(const CopiedSaveInfos&) = delete;
    CopiedSaveInfos& operator=(const CopiedSaveInfos&) = delete;
    ~CopiedSaveInfos()
    {
        // Gives back the use taken in read(). This also runs on every early return of the paste,
        // so entries that no group has taken yet are released as well.
        for (RDOlapDimensionSelectionSaveInfo* saveInfo : m_held)
            saveInfo->releaseUse();
    }
    // Reads exactly `count` entries, which the caller must know beforehand. If one fails, those
    // before it stay in m_held and are released by the destructor.
    uint32_t read(CSArchive& archive, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            RDOlapDimensionSelectionSaveInfo* saveInfo = nullptr;
            if (uint32_t status = RDOlapDimensionSelectionSaveInfo::createFromCopy(archive, saveInfo))
                return status;
            saveInfo->addUse();
            m_held.push_back(saveInfo);
        }
        return 0;
    }
    size_t size() const { return m_held.size(); }
    // Entry `i` (innermost first) to the groups of that dimension run.
    template <typename Group>
    uint32_t giveTo(RDOlapGridDefinition& definition, bool rows) const
    {
        const int32_t runs = rows ? definition.getRowDimensionCount() : definition.getColumnDimensionCount();
        // The two numbers have different sources: the entries were counted on the viewpoint's
        // axis, the runs come from the rebuilt definition. Without this check the index into
        // m_held below could run past its end.
        if (static_cast<size_t>(runs) != m_held.size())
            return ReportError(Status::BadVersion);
        for (int32_t i = 0; i < runs; ++i) {
            // The entries are innermost first while the definition numbers its runs the other way,
            // so the index is turned round. With 3 runs, entry 0 goes to run 2, entry 1 to run 1
            // and entry 2 to run 0.
            const int32_t run = runs - 1 - i;
            const int32_t first = rows ? definition.getFirstRowOfDimension(run)
                                       : definition.getFirstColumnOfDimension(run);
            const int32_t count = rows ? definition.getRowCountOfDimension(run)
                                       : definition.getColumnCountOfDimension(run);
            // The groups of a run are consecutive, and all of them get the same save info object,
            // not one each.
            for (int32_t g = first; g < first + count; ++g) {
                RDGridGroup* group = rows ? static_cast<RDGridGroup*>(definition.getRowGrouping(g))
                                          : static_cast<RDGridGroup*>(definition.getColumnGrouping(g));
                // This cast is not checked at run time, so `Group` must fit `rows`: RDOlapGridRow
                // with true, RDOlapGridColumn with false.
                static_cast<Group*>(group)->setSaveInfo(m_held[static_cast<size_t>(i)]);
            }
        }
        return 0;
    }

private:
    // Plain pointers; each entry stands for one use that this object has to release.
    std::vector<RDOlapDimensionSelectionSaveInfo*> m_held;
};

// Counts the dimensions on one axis of the viewpoint. The paste needs this to know how many save
// infos to read, and it can ask before the definition has any rows or columns.
uint32_t copiedAxisCount(IUnknown* viewpoint, int16_t axis, int32_t& count)
{
    ComPtr<IOlapDimensionList> dimensions;
    if (uint32_t status = olapaxes::axisDimensions(viewpoint, axis, dimensions, OlapStatus::OpenCubeFailed))
        return status;
    return olapaxes::dimensionCount(dimensions.get(), count);
}

uint32_t readCopiedGroupForms(CSArchive& archive, RDOlapGridDefinition& definition, RDSection* section, bool rows)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    const int32_t groups = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
    // The forms are laid over groups that the rebuild has already made; none is added or removed
    // here. If the copy holds 4 rows and the rebuild made 3, it is refused before the first form
    // is read, since the fourth would be taken for the next item.
    if (count != groups)
        return ReportError(Status::BadVersion);
    for (int32_t i = 0; i < groups; ++i) {
        RDGridGroup* group = rows ? static_cast<RDGridGroup*>(definition.getRowGrouping(i))
                                  : static_cast<RDGridGroup*>(definition.getColumnGrouping(i));
        if (uint32_t status = group->readLayout(archive, section))
            return status;
    }
    return 0;
}

// Each copied condition is given its server dimension from the filter
// axis, by its dimension's name; one the axis lacks stays unbound.
uint32_t bindCopiedConditions(RDOlapGridDefinition& definition, IUnknown* viewpoint)
{
    ComPtr<IOlapDimensionList> filter;
    if (uint32_t status =
            olapaxes::axisDimensions(viewpoint, olapaxes::FilterAxis, filter, OlapStatus::OpenCubeFailed))
        return status;
    RDOlapGridQualifyDimConditionList& conditions = definition.getQualifyDimConditions();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
        // A new pointer for each condition, so a dimension that is not found cannot inherit the
        // match of the condition before it.
        ComPtr<IOlapDimension> found;
        if (uint32_t status = FindOlapDimensionInList(condition->getDimensionPreferredName(), filter.get(), found))
            return status;
        condition->setServerDimension(found.get());
    }
    return 0;
}

} // namespace

// The items carry no names or lengths, so their order is the format. loadLegacyForPaste reads them
// in the same order, and an item added, dropped or moved here has to change there too.
uint32_t RDOlapGridObject::storeLegacy(CSArchive& archive)
{
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    RDReportDefinition* report = RDReportObject::getReportDefinition();
    const RDFieldManagerInterface* manager = report ? report->getFieldManager() : nullptr;
    auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(m_sectionHeading.get());
    // Everything the form depends on is checked before the base writes its part, so a refused grid
    // puts nothing in the archive. A heading that is missing or of another class is refused too.
    if (!definition || !definition->getCubeInfo() || !manager || !heading)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDGridObject::storeLegacy(archive))
        return status;
    // From here on the first failure is kept in `status` and each later write is skipped, so that
    // failure is what the caller gets.
    uint32_t status = definition->getCubeInfo()->writeLayout(archive);
    ComPtr<IUnknown> viewpoint;
    definition->getViewpoint(*viewpoint.out());
    // A grid without a viewpoint is written so that its paste is refused.
    status = status ? status : archive.writeShortSafe(viewpoint ? ViewpointFollows : NoViewpoint);
    if (!status && viewpoint)
        status = writeCopiedViewChain(archive, viewpoint.get());
    RDOlapGridRowColumnParameterList& parameters = definition->getRowColumnParameters();
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(parameters.getSize()));
    for (int32_t i = 0; !status && i < parameters.getSize(); ++i)
        status = parameters.parameter(i)->storeCopy(archive, manager);
    // Asked once, so that the flag and the entries after it cannot disagree. With 0 the paste
    // reads no save infos at all and goes straight on to the row count.
    const bool saveInfos = hasConsistentSelections();
    status = status ? status : archive.writeShortSafe(saveInfos ? 1 : 0);
    if (saveInfos) {
        status = status ? status : writeCopiedSaveInfos(archive, *definition, true);
        status = status ? status : writeCopiedSaveInfos(archive, *definition, false);
    }
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(definition->getRowGroupingCount()));
    for (int32_t i = 0; !status && i < definition->getRowGroupingCount(); ++i)
        status = definition->getRowGrouping(i)->writeLayout(archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(definition->getColumnGroupingCount()));
    for (int32_t i = 0; !status && i < definition->getColumnGroupingCount(); ++i)
        status = definition->getColumnGrouping(i)->writeLayout(archive);
    // Cells go row by row: for 2 rows and 3 columns (0,0), (0,1), (0,2), (1,0) and so on. A
    // position without a cell leaves no mark, so the paste depends on the rebuilt grid having
    // cells at the same positions.
    for (int32_t r = 0; !status && r < definition->getRowGroupingCount(); ++r)
        for (int32_t c = 0; !status && c < definition->getColumnGroupingCount(); ++c)
            if (RDGridCell* cell = definition->findCell(definition->getRowGrouping(r), definition->getColumnGrouping(c)))
                status = cell->writeLayout(archive);
    RDOlapGridQualifyDimConditionList& conditions = definition->getQualifyDimConditions();
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(conditions.getSize()));
    for (int32_t i = 0; !status && i < conditions.getSize(); ++i)
        status = conditions.condition(i)->storeCopy(archive, manager);
    // A report without a data engine has no instances to carry; a paste
    // into it reads none.
    if (DSObjectInstanceOperations* instances = gridInstanceOperationsOf(report))
        status = status ? status : instances->storeInstances(this, archive);
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(definition->getFetchOption()));
    status = status ? status : heading->storeLegacy(archive);
    return status ? status : definition->storeGroupDescriptions(archive);
}

// Nothing is rolled back on a failure: what was set before it stays in the object. The grid is
// complete only when 0 is returned.
uint32_t RDOlapGridObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    if (!getOlapGridDefinition())
        if (uint32_t status = createDefinition())
            return status;
    // The grid object's part refuses a paste into another report (17315).
    if (uint32_t status = RDGridObject::loadLegacyForPaste(archive, source, section))
        return status;
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    RDReportDefinition* report = section ? section->getReportDefinition() : nullptr;
    // The concrete manager is needed here, where storing gets by with the interface, because
    // rebuildFromViewpoint and ensureSummaryField work on it.
    auto* manager = report ? dynamic_cast<RDFieldManager*>(report->getFieldManager()) : nullptr;
    RDOLAPCubeManager* cubes = report ? report->getOlapCubeManager() : nullptr;
    if (!manager || !cubes)
        return ReportError(Status::NotSupported);

    RDOlapCubeInfo* cube = nullptr;
    if (uint32_t status = cubes->readFromClipboard(archive, cube))
        return status;
    definition->setCubeInfo(cube);
    int16_t viewpointForm = NoViewpoint;
    if (uint32_t status = archive.readShortSafe(viewpointForm))
        return status;
    if (viewpointForm != ViewpointFollows)
        return ReportError(OlapStatus::LoadFailed);
    ComPtr<IOlapView> viewpoint;
    if (uint32_t status = readCopiedViewChain(archive, viewpoint))
        return status;
    definition->setViewpoint(viewpoint.get());
    ComPtr<IUnknown> connection;
    if (uint32_t status = cube->connect(connection.out()))
        return status;
    ComPtr<IUnknown> cubeObject;
    cube->getCube(cubeObject.out());
    if (!cubeObject)
        return ReportError(OlapStatus::OpenCubeFailed);
    // The views were made from their texts alone. They are joined to the opened cube before their
    // axes are counted and the rows and columns are rebuilt from them.
    if (uint32_t status = AttachOlapViewSource(cubeObject.get(), viewpoint.get()))
        return status;

    uint16_t parameterCount = 0;
    if (uint32_t status = archive.readWordSafe(parameterCount))
        return status;
    // Refused before any entry is made: 4096 passes, 4097 does not.
    if (parameterCount > MostCopiedGridEntries)
        return ReportError(Status::BadVersion);
    for (uint16_t i = 0; i < parameterCount; ++i) {
        auto parameter = std::unique_ptr<RDOlapGridRowColumnParameter>(new (std::nothrow) RDOlapGridRowColumnParameter);
        if (!parameter)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = parameter->loadCopy(archive, manager))
            return status;
        // The list takes over the parameter only when add succeeds. Releasing it after that leaves
        // a parameter that was not added to be deleted by its unique_ptr.
        if (!definition->getRowColumnParameters().add(parameter.get()))
            return ReportError(Status::MemoryFull);
        parameter.release();
    }

    int16_t saveInfoFlag = 0;
    if (uint32_t status = archive.readShortSafe(saveInfoFlag))
        return status;
    // The archive has the save infos ahead of the group forms, but the groups that take them do
    // not exist until the rebuild below. These two objects keep them alive in between.
    CopiedSaveInfos rowInfos;
    CopiedSaveInfos columnInfos;
    if (saveInfoFlag) {
        int32_t rowDimensions = 0;
        int32_t columnDimensions = 0;
        // For a viewpoint with 2 row dimensions and 1 column dimension, 2 entries are read for the
        // rows and then 1 for the columns.
        uint32_t status = copiedAxisCount(viewpoint.get(), olapaxes::RowAxis, rowDimensions);
        status = status ? status : copiedAxisCount(viewpoint.get(), olapaxes::ColumnAxis, columnDimensions);
        status = status ? status : rowInfos.read(archive, rowDimensions);
        status = status ? status : columnInfos.read(archive, columnDimensions);
        if (status)
            return status;
    }
    // Makes the rows and columns that all the steps below look up by index, so it has to come
    // before the save infos, the group forms and the cells.
    if (uint32_t status = definition->rebuildFromViewpoint(*manager))
        return status;
    if (definition->getCornerCell())
        if (uint32_t status = definition->ensureSummaryField(*manager))
            return status;
    if (saveInfoFlag) {
        if (uint32_t status = rowInfos.giveTo<RDOlapGridRow>(*definition, true))
            return status;
        if (uint32_t status = columnInfos.giveTo<RDOlapGridColumn>(*definition, false))
            return status;
    }
    if (uint32_t status = readCopiedGroupForms(archive, *definition, section, true))
        return status;
    if (uint32_t status = readCopiedGroupForms(archive, *definition, section, false))
        return status;
    // The same walk as in storeLegacy, needed because the cells have no count of their own. It
    // relies on both readCopiedGroupForms calls having confirmed that the row and column counts
    // match the copy.
    for (int32_t r = 0; r < definition->getRowGroupingCount(); ++r)
        for (int32_t c = 0; c < definition->getColumnGroupingCount(); ++c)
            if (RDGridCell* cell = definition->findCell(definition->getRowGrouping(r), definition->getColumnGrouping(c)))
                if (uint32_t status = cell->readLayout(archive))
                    return status;

    uint16_t conditionCount = 0;
    if (uint32_t status = archive.readWordSafe(conditionCount))
        return status;
    if (conditionCount > MostCopiedGridEntries)
        return ReportError(Status::BadVersion);
    for (uint16_t i = 0; i < conditionCount; ++i) {
        auto condition =
            std::unique_ptr<RDOlapGridQualifyDimCondition>(new (std::nothrow) RDOlapGridQualifyDimCondition);
        if (!condition)
            return ReportError(Status::MemoryFull);
        // A loaded condition is given its server dimension only by bindCopiedConditions, near the
        // end of the paste.
        if (uint32_t status = condition->loadCopy(archive, manager))
            return status;
        if (!definition->getQualifyDimConditions().add(condition.get()))
            return ReportError(Status::MemoryFull);
        condition.release();
    }
    if (DSObjectInstanceOperations* instances = gridInstanceOperationsOf(report))
        if (uint32_t status = instances->restoreInstances(this, archive))
            return status;
    int16_t fetchOption = 0;
    if (uint32_t status = archive.readShortSafe(fetchOption))
        return status;
    // The form carries the option as a signed short, and the cast restores values above 32767: a
    // stored -1 becomes 65535 again.
    definition->setFetchOption(static_cast<uint16_t>(fetchOption));

    const CRuntimeClass* kind = nullptr;
    UINT schema = 0;
    if (uint32_t status = archive.readClassSafe(kind, schema))
        return status;
    // The class named in the archive is only compared, never used to create an object, so a copy
    // naming any other class ends here.
    if (kind != RUNTIME_CLASS(RDOlapGridSectionHeadingObject))
        return ReportError(Status::BadVersion);
    // The new heading stays in a local until it has loaded, so a failure leaves the grid's present
    // heading in place.
    auto heading = std::unique_ptr<RDOlapGridSectionHeadingObject>(new (std::nothrow) RDOlapGridSectionHeadingObject(this));
    if (!heading)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = heading->loadLegacyForPaste(archive, source, section))
        return status;
    m_sectionHeading = std::move(heading);
    if (uint32_t status = definition->loadGroupDescriptions(archive))
        return status;
    // Reads nothing from the archive; it needs the conditions loaded and the viewpoint joined to
    // its cube, and both are done by now.
    if (uint32_t status = bindCopiedConditions(*definition, viewpoint.get()))
        return status;
    // Comes last because the size depends on the rows, columns and cells with their copied forms
    // and on the heading, whose room is added to the body's.
    layout();
    return 0;
}
