// IGraphObject: what the chart shows: its conditions with their sort order
// and specified groups, its summaries, the detail layout switches, the
// cross-tab it is built on and its condition formulas.
#include "automation/reportobjects/RDChartObjectProxy.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/gridobject/RDGridObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "automation/reportobjects/CMFieldDefinitions.h"
#include "automation/reportobjects/KindMembers.h"
#include "automation/reportobjects/ObjectCollectionMembers.h"
#include "automation/reportobjects/SpecifiedGroupArrays.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "typelib/Lumora/ICrossTabObject.h"

#include <memory>
#include <new>

namespace {

// "...Invalid graph data type."; "...Invalid group number."; "lmSpecified
// is not set for sortDirection.."
constexpr uint32_t chartDataTypeString = 30480;
// The condition lookup gives this message for an index with no group options, on reads and puts
// alike.
constexpr uint32_t chartGroupNumberString = 30473;
constexpr uint32_t chartNotSpecifiedOrderString = 31441;
// Specified order is the highest direction a put accepts, and also the one the specified groups
// require.
constexpr int32_t chartLastSortDirection = RDGroupOptions::SpecifiedOrder;

// Gives null for every other kind of grid, which the callers must test before use; they answer it
// with E_INVALIDARG. The grid returned is the chart's own, so a put through it changes the chart
// directly.
RDDetailValueGridDefinition* chartDetailGrid(const RDChartObjectProxy::ChartParts& parts)
{
    return parts.valueGrid->getKind() == RDValueGridDefinitionBase::DetailKind
        ? dynamic_cast<RDDetailValueGridDefinition*>(parts.valueGrid)
        : nullptr;
}

// The summaries are summarised when there are none or the first says so.
bool chartSummarizesValues(const RDDetailValueGridDefinition& grid)
{
    // The stored flag is inverted: 0 means summarised and 1 means not. The count is tested first
    // so that flag 0 is not asked for when there are no summaries.
    return grid.getSummaryCount() == 0 || grid.getSummarizeFlag(0) == 0;
}

// The formula types a chart has beside the common ones it refuses.
const std::initializer_list<int32_t> chartRefusedFormulaTypes = {
    HorizontalAlignmentFormulaType, CanGrowFormulaType, CssClassFormulaType};

// The group options of condition `index` (from 1) of a detail chart:
// E_INVALIDARG for another kind, 30473 for another index.
HRESULT chartConditionOptions(const RDChartObjectProxy& proxy, const RDChartObjectProxy::ChartParts& parts,
    INT index, RDGroupOptions*& options)
{
    const RDDetailValueGridDefinition* grid = chartDetailGrid(parts);
    if (!grid)
        return E_INVALIDARG;
    // Callers count from 1 and the grid from 0. With three groups, index 3 asks for options 2,
    // while 0 and 4 never reach the grid and end as null, which the next line turns into the
    // error.
    options = index >= 1 && index <= grid->getGroupCount() ? grid->getGroupOptions(index - 1) : nullptr;
    return options ? S_OK : proxy.failWithString(IID_IGraphObject, chartGroupNumberString);
}

// A put of the chart's data, which asks no sink: the chart reached and its
// section open to design, then `body(parts)`.
template <typename Body> HRESULT chartDataChange(RDChartObjectProxy& proxy, Body&& body)
{
    // The parts live only inside this call, so a body must not keep references to them. The body
    // decides itself whether anything changed, and calls finishSettingChange only then.
    return proxy.runGet([&] {
        RDChartObjectProxy::ChartParts parts;
        if (const HRESULT reached = proxy.reachChart(parts); FAILED(reached))
            return reached;
        // The section is tested before the body runs, so in a section that is not editable a bad
        // index or value is not looked at.
        if (const HRESULT open = RDChartObjectProxy::testSection(*parts.chart, RDChartObjectProxy::EditableSection);
            FAILED(open))
            return open;
        return body(parts);
    });
}

} // namespace

HRESULT RDChartObjectProxy::XGraphObject::get_ConditionFields(IFieldDefinitions** fields)
{
    return outer()->readChart(fields, [&](const ChartParts& parts) {
        *fields = nullptr;
        // The kinds are compared by order, so where a new kind stands in the enumeration decides
        // whether it is refused here. The result is already null at this point.
        if (parts.valueGrid->getKind() > RDValueGridDefinitionBase::CrossTabKind)
            return outer()->failWithString(IID_IGraphObject, chartDataTypeString);
        ComPtr<IReportObject> owner;
        if (const HRESULT found = OwnerReportObject(*outer(), *this, owner); FAILED(found))
            return found;
        // The non-throwing new turns a lack of memory into E_OUTOFMEMORY, so no exception leaves
        // through the COM call.
        auto* made = new (std::nothrow) CMFieldDefinitions(outer()->getDocument(), owner.get());
        if (!made)
            return E_OUTOFMEMORY;
        // The count is taken before the interface is handed out and is not dropped here, so it
        // passes to the caller with the pointer.
        made->addRefAndLock();
        *fields = made->getFieldDefinitions();
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_SummaryFields(IObjectSummaryFieldDefinitions** fields)
{
    return MakeObjectSummaryFields(*outer(), *this, fields);
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableForEachRecord(VARIANT_BOOL* value)
{
    return outer()->readChart(value, [&](const ChartParts& parts) {
        const RDDetailValueGridDefinition* grid = chartDetailGrid(parts);
        if (!grid)
            return E_INVALIDARG;
        *value = grid->getForEachRecord() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableForEachRecord(VARIANT_BOOL value)
{
    return chartDataChange(*outer(), [&](const ChartParts& parts) {
        RDDetailValueGridDefinition* grid = chartDetailGrid(parts);
        if (!grid)
            return E_INVALIDARG;
        // Any non-zero value becomes 1, so that VARIANT_TRUE (-1) compares equal to a stored 1 and
        // a repeated put ends without a change.
        const uint16_t flag = value != 0 ? 1 : 0;
        if (grid->getForEachRecord() == flag)
            return S_OK;
        grid->setForEachRecord(flag);
        return outer()->finishSettingChange(parts);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableSummarizeValues(VARIANT_BOOL* value)
{
    return outer()->readChart(value, [&](const ChartParts& parts) {
        // The grid need only be a detail grid; one without summaries is no error and reads as
        // true.
        const RDDetailValueGridDefinition* grid = chartDetailGrid(parts);
        if (!grid)
            return E_INVALIDARG;
        *value = chartSummarizesValues(*grid) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableSummarizeValues(VARIANT_BOOL value)
{
    return chartDataChange(*outer(), [&](const ChartParts& parts) {
        RDDetailValueGridDefinition* grid = chartDetailGrid(parts);
        if (!grid)
            return E_INVALIDARG;
        const bool summarize = value != 0;
        // The comparison uses the same rule as the read, so on a grid without summaries putting
        // true ends here.
        if (chartSummarizesValues(*grid) == summarize)
            return S_OK;
        // The read looks at the first flag only, but the put writes them all. Putting false with
        // three summaries stores 1, 1, 1, and the next read finds 1 first and answers false.
        for (int32_t i = 0; i < grid->getSummaryCount(); ++i)
            grid->setSummarizeFlag(i, summarize ? 0 : 1);
        return outer()->finishSettingChange(parts);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_CrossTabObject(ICrossTabObject** crossTab)
{
    return outer()->readChart(crossTab, [&](const ChartParts& parts) {
        *crossTab = nullptr;
        // A grid of another type and a cross-tab grid without its grid object both leave the
        // source null, and both end in E_INVALIDARG.
        const auto* grid = dynamic_cast<const RDCrossTabValueGridDefinition*>(parts.valueGrid);
        RDGridObject* source = grid ? grid->getGridObject() : nullptr;
        if (!source)
            return E_INVALIDARG;
        return source->queryProxyInterface(IID_ICrossTabObject, reinterpret_cast<void**>(crossTab));
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_ConditionFieldSortOrder(INT index, LMSortDirection* direction)
{
    return outer()->readChart(direction, [&](const ChartParts& parts) {
        RDGroupOptions* options = nullptr;
        if (const HRESULT found = chartConditionOptions(*outer(), parts, index, options); FAILED(found))
            return found;
        *direction = static_cast<LMSortDirection>(options->getSortDirection());
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_ConditionFieldSortOrder(INT index, LMSortDirection direction)
{
    return chartDataChange(*outer(), [&](const ChartParts& parts) {
        RDGroupOptions* options = nullptr;
        if (const HRESULT found = chartConditionOptions(*outer(), parts, index, options); FAILED(found))
            return found;
        // The index is checked first, so a bad index gives the group number error even when the
        // direction is bad too.
        if (direction < RDGroupOptions::Ascending || direction > chartLastSortDirection)
            return E_INVALIDARG;
        if (options->getSortDirection() == direction)
            return S_OK;
        options->setSortDirection(direction);
        return outer()->finishSettingChange(parts);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_SpecifiedGroups(INT index, VARIANT* groups)
{
    return outer()->readChart(groups, [&](const ChartParts& parts) {
        // VariantInit only marks the variant empty and frees nothing, which suits an output the
        // caller may not have initialised. The failures below then leave it empty.
        VariantInit(groups);
        RDGroupOptions* options = nullptr;
        if (const HRESULT found = chartConditionOptions(*outer(), parts, index, options); FAILED(found))
            return found;
        // The groups can be read only while the condition is in specified order; a caller sets
        // that through put_ConditionFieldSortOrder first.
        if (options->getSortDirection() != RDGroupOptions::SpecifiedOrder)
            return SetAutomationErrorFromStringId(IID_IGraphObject, chartNotSpecifiedOrderString);
        return SpecifiedGroupsToVariant(*options, groups);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_SpecifiedGroups(INT index, VARIANT groups)
{
    return chartDataChange(*outer(), [&](const ChartParts& parts) {
        RDGroupOptions* options = nullptr;
        if (const HRESULT found = chartConditionOptions(*outer(), parts, index, options); FAILED(found))
            return found;
        if (options->getSortDirection() != RDGroupOptions::SpecifiedOrder)
            return SetAutomationErrorFromStringId(IID_IGraphObject, chartNotSpecifiedOrderString);
        std::unique_ptr<RDValueRangeList> list;
        // The whole array is read into a list before the options are given one, so
        // setValueRangeList is not called for an array that fails.
        if (const HRESULT read = SpecifiedGroupsFromVariant(&groups, options->getValueRangeList(), list);
            FAILED(read))
            return read;
        // The unique_ptr keeps ownership and frees the list when the body returns, so the pointer
        // passed here is good only during the call.
        options->setValueRangeList(list.get());
        return outer()->finishSettingChange(parts);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    // The text is cleared before the type is checked, so a refused type leaves null behind. A null
    // pointer is skipped here and handed on as it is.
    if (text)
        *text = nullptr;
    if (const HRESULT accepted = CheckKindConditionFormulaType(*outer(), FormulaType, chartRefusedFormulaTypes);
        FAILED(accepted))
        return accepted;
    return outer()->getConditionFormula(IID_IGraphObject, FormulaType, text);
}

HRESULT RDChartObjectProxy::XGraphObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    // The same refused types apply as in the read, and they are turned away before the text is
    // looked at.
    if (const HRESULT accepted = CheckKindConditionFormulaType(*outer(), FormulaType, chartRefusedFormulaTypes);
        FAILED(accepted))
        return accepted;
    return outer()->putConditionFormula(IID_IGraphObject, FormulaType, text);
}
