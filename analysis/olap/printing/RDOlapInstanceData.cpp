#include "analysis/olap/printing/RDOlapInstanceData.h"

#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "totals/instances/DSGridInstance.h"

uint32_t GetOlapQuery(const RDOlapGridObject& grid, IUnknown*& query)
{
    query = nullptr;
    const RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    if (definition)
        definition->getViewpoint(query);
    if (!query)
        return ReportError(DSOlapGridInstance::CubeNotOpened);
    return 0;
}

uint32_t FetchOlapData(const RDOlapGridObject& grid, const std::vector<CString>& keyValues, bool& changed,
    std::vector<CString>& captions)
{
    changed = false;
    captions.clear();
    RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    IUnknown* query = nullptr;
    definition->getViewpoint(query);
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(query);
    return ApplyOlapKeyToCube(query, definition->getRowColumnParameters(),
        keyValues, changed, captions);
}

uint32_t ResolveOlapParameters(RDOlapGridObject& grid, IUnknown* query, const RDOlapParameterValueSource& valuesOf)
{
    RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    uint32_t losses = 0;
    if (uint32_t status = grid.refreshFromServer(losses))
        return status;
    // The refresh may have moved or dropped parameters; the walk reads a
    // copy so that a selection cannot change the list under it.
    RDOlapGridRowColumnParameterList parameters;
    if (!RDOlapGridRowColumnParameterList::copyParameterList(parameters, definition->getRowColumnParameters())) {
        parameters.deleteAll();
        return ReportError(Status::MemoryFull);
    }
    ComPtr<IUnknown> held;
    if (!query) {
        IUnknown* viewpoint = nullptr;
        definition->getViewpoint(viewpoint);
        held = ComPtr<IUnknown>::adopt(viewpoint);
        query = viewpoint;
    }
    const uint32_t status = ResolveOlapParameters(query, parameters, valuesOf);
    parameters.deleteAll();
    return status;
}

uint32_t EnsureOlapGridData(DSOlapGridManager& manager, RDOlapGridObject& grid, const CString& key)
{
    const RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    return definition->ensureGridData(manager, key, [&grid] {
        uint32_t losses = 0;
        return grid.refreshFromServer(losses);
    });
}
