/*
 * Supplies a chart based on an OLAP grid with its key texts and its cells. One call turns the
 * current record's field values into texts, one per row or column parameter; the other takes such
 * texts, opens the cube, refreshes the grid and fills the value grid through the chart's query.
 * Both stop with NotSupported when there is no usable OLAP grid, and pass on other failures as
 * they come.
 */
#include "analysis/valuegrid/OlapValueGridFilling.h"

#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/printing/RDOlapKeyApplication.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "data/records/DSDataContext.h"
#include "data/values/DSDataValue.h"
#include "data/values/DSValueTextServices.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "totals/olap/DSOlapValueGridManager.h"

#include <new>

namespace {

// Null also when the grid object has no definition, so callers use getOlapGridDefinition() without
// testing it again.
RDOlapGridObject* olapGridOf(const RDOlapValueGridDefinition& valueGrid)
{
    auto* grid = dynamic_cast<RDOlapGridObject*>(valueGrid.getGridObject());
    return grid && grid->getOlapGridDefinition() ? grid : nullptr;
}

// The field's value at the current record as text; empty without one.
uint32_t fieldValueText(DSDataContext& context, RDFieldDefinition& field, CString& text)
{
    text.Empty();
    DSFieldDataValue* value = nullptr;
    bool owned = false;
    if (uint32_t status = context.getFieldValue(&field, value, DSDataContext::CurrentRecord, owned))
        return status;
    if (!value)
        return 0;
    const void* bytes = nullptr;
    uint32_t status = value->getValuePointer(bytes);
    bool made = false;
    if (!status && bytes)
        status = FormatValueText(field.getValueType(), bytes, text, made);
    // Reached after a failed read or format too, so a value handed over as owned is given back on
    // every path from here.
    if (owned)
        value->release();
    return status;
}

// The grid's cube connected, as the report's rules allow, when it is not
// open yet: a chart may print before its grid.
uint32_t openCube(RDOlapGridObject& grid)
{
    RDOlapCubeInfo* cubeInfo = grid.getOlapGridDefinition()->getCubeInfo();
    if (!cubeInfo)
        return ReportError(Status::NotSupported);
    // The cube is asked for just to learn whether it is open; the reference that comes with it is
    // released at once.
    IUnknown* cube = nullptr;
    cubeInfo->getCube(&cube);
    if (cube) {
        cube->Release();
        return 0;
    }
    IUnknown* connection = nullptr;
    const uint32_t status = cubeInfo->connect(&connection);
    // The connection stays with the cube information; this reference is dropped even when connect
    // failed but still returned one.
    if (connection)
        connection->Release();
    return status;
}

} // namespace

uint32_t GetOlapChartParameterValues(DSDataContext& context, const RDOlapValueGridDefinition& valueGrid,
    std::vector<CString>& values)
{
    values.clear();
    RDOlapGridObject* grid = olapGridOf(valueGrid);
    if (!grid)
        return ReportError(Status::NotSupported);
    const RDOlapGridRowColumnParameterList& parameters = grid->getOlapGridDefinition()->getRowColumnParameters();
    try {
        for (int32_t i = 0; i < parameters.getSize(); ++i) {
            const RDOlapGridRowColumnParameter* parameter = parameters.parameter(i);
            RDFieldDefinitionInterface* bound = parameter ? parameter->getParameterField() : nullptr;
            RDFieldDefinition* field = bound ? bound->asFieldDefinition() : nullptr;
            CString text;
            if (field)
                if (uint32_t status = fieldValueText(context, *field, text))
                    return status;
            // Pushed even when empty, so values[i] belongs to parameter i. With three parameters
            // and no field on the second, the result still has three texts.
            values.push_back(text);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t FillOlapValueGrid(RDOlapValueGridDefinition& valueGrid, const std::vector<CString>& keyValues,
    DSGridValueBase& grid)
{
    RDOlapGridObject* olapGrid = olapGridOf(valueGrid);
    if (!olapGrid)
        return ReportError(Status::NotSupported);
    // The cube has to be open before the grid can be refreshed from it, and the grid refreshed
    // before the chart's query is made in step with it.
    if (uint32_t status = openCube(*olapGrid))
        return status;
    if (uint32_t status = olapGrid->refreshFromCube())
        return status;
    IUnknown* made = nullptr;
    if (uint32_t status = valueGrid.getQuery(made))
        return status;
    // adopt takes over the reference from getQuery, so each return below releases it.
    const ComPtr<IUnknown> query = ComPtr<IUnknown>::adopt(made);
    // No query counts as success and leaves `grid` as the caller passed it.
    if (!query)
        return 0;
    bool changed = false;
    std::vector<CString> captions;
    if (uint32_t status = ApplyOlapKeyToCube(query.get(), olapGrid->getOlapGridDefinition()->getRowColumnParameters(),
            keyValues, changed, captions))
        return status;
    const std::vector<CString>& names = valueGrid.getDimensionNamesList();
    return DSOlapValueGridManager::fillOlapValueGrid(query.get(), names.empty() ? CString() : names[0], grid);
}
