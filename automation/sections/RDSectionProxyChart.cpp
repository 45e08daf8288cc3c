/*
 * Adds a chart to a report or group section for an automation caller. The data type picks the
 * value grid that feeds the chart; grid and style go into a chart definition, and the definition
 * into the chart object. Ownership moves along that chain, so a failure has to free just what has
 * not been passed on yet. The finished object goes through the shared finishAdd, which places it
 * or deletes it.
 */
#include "automation/sections/RDSectionProxy.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

namespace {

constexpr LONG chartWidth = 5760;
constexpr LONG chartHeight = 2880;

// The cross-tab a cross-tab chart reads; none for a missing argument or
// another object.
RDCrossTabObject* crossTabOfArgument(const VARIANT& argument)
{
    if (!IsVariantDispatchLike(argument) && !IsVariantUnknownLike(argument))
        return nullptr;
    // Either interface kind leads to the model object behind it; an object that is no cross-tab
    // ends as null through the cast.
    IUnknown* given = IsVariantDispatchLike(argument) ? VariantToDispatch(argument) : VariantToUnknown(argument);
    CSObjectWithProxy* model = given ? GetModelObject(given) : nullptr;
    return dynamic_cast<RDCrossTabObject*>(model);
}

} // namespace

HRESULT RDSectionProxy::addGraphObject(LMGraphDataType dataType, LONG left, LONG top, const VARIANT& crossTab,
    IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    RDReportDefinition* definition = section->getReportDefinition();
    RDAreaPair* pair = section->getAreaPair();
    // A chart summarises a report or a group, as a cross-tab does.
    if (!definition || !pair || (pair != definition->getReportAreaPair() && !dynamic_cast<RDGroupAreaPair*>(pair)))
        return E_INVALIDARG;
    // Holds the grid until the chart definition takes it, so the early returns below free it.
    std::unique_ptr<RDValueGridDefinitionBase> grid;
    switch (dataType) {
    case lmGroupGraph:
        grid.reset(new (std::nothrow) RDGroupValueGridDefinition(definition));
        break;
    case lmDetailGraph:
        grid.reset(new (std::nothrow) RDDetailValueGridDefinition(definition));
        break;
    case lmCrossTabGraph: {
        // The crossTab argument is read for this type only; group and detail charts ignore it.
        RDCrossTabObject* source = crossTabOfArgument(crossTab);
        if (!source)
            return E_INVALIDARG;
        grid.reset(new (std::nothrow) RDCrossTabValueGridDefinition(definition, source, 0, 0, 0));
        break;
    }
    default:
        return E_INVALIDARG;
    }
    if (!grid)
        return E_OUTOFMEMORY;
    // Checked before the style is made, so that this return has only the grid to free.
    if (!document->getChartInterface())
        return E_OUTOFMEMORY;
    auto* style = new (std::nothrow) RDChartStyle(definition);
    if (!style)
        return E_OUTOFMEMORY;
    // A side-by-side bar chart.
    style->graphType = 0;
    style->graphSubtype = 0;
    style->applyTypeDefaults();
    // The definition takes both parts. If its allocation fails, release() is not reached and the
    // grid stays with its unique_ptr, while the style is a plain pointer and must be deleted by
    // hand.
    auto* chartDefinition = new (std::nothrow) RDChartDefinition(definition, grid.release(), style);
    if (!chartDefinition) {
        delete style;
        return E_OUTOFMEMORY;
    }
    auto* made = new (std::nothrow) RDChartObject(section, chartDefinition);
    if (!made) {
        // The definition is reference counted, so it is dropped by taking and giving back a
        // reference and not by delete.
        chartDefinition->addReference();
        chartDefinition->release();
        return E_OUTOFMEMORY;
    }
    made->setSize(SIZE{chartWidth, chartHeight});
    const HRESULT placed = finishAdd(made, left, top, chartWidth, chartHeight, result);
    // After a failure finishAdd may have deleted the chart, so it is touched only on success, when
    // it stands in the section.
    if (SUCCEEDED(placed))
        made->refreshDefaultTexts();
    return placed;
}

HRESULT RDSectionProxy::XSection::AddGraphObject(LMGraphDataType graphDataType, LONG left, LONG top,
    VARIANT crossTabObject, IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addGraphObject(graphDataType, left, top, crossTabObject, object);
}
