/*
 * Lists, adds and removes the condition fields of a chart for automation callers. No condition is
 * cached: the chart is reached through the owner at each call, and the type of its value grid,
 * standard or cross-tab, decides how a position is turned into a field. Reads take the count first
 * and then ask conditionAt. Changes go through reachForChange, the count, an edit of the grid and
 * finally finishChange, and that order matters because later steps rely on what earlier ones have
 * checked. The interface methods at the end take the automation lock and forward to the outer
 * object.
 */
#include "automation/reportobjects/CMFieldDefinitions.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "automation/fielddefinitions/FieldArgument.h"
#include "automation/reportobjects/RDChartObjectProxy.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/strings/TextComparison.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/IReportObject.h"

#include <new>

IMPLEMENT_DYNAMIC(CMFieldDefinitions, CMReportObjectCollection)

namespace {

// The layouts of a chart over a cross-tab: where its first and second
// conditions come from.
constexpr uint32_t chartConditionsTwoRows = 0;
constexpr uint32_t chartConditionsTwoColumns = 1;
constexpr uint32_t chartConditionsRowThenColumn = 2;
constexpr uint32_t chartConditionsColumnThenRow = 3;
// chartCrossTabSource has no case of its own for this value, so it must be ruled out beforehand;
// the count of 0 it gives does that.
constexpr uint32_t chartConditionsNone = 4;

RDValueGridDefinitionBase* chartConditionGrid(const RDChartObject& chart)
{
    const RDChartDefinition* definition = chart.getChartDefinition();
    return definition ? definition->getValueGridDefinition() : nullptr;
}

RDCrossTabDefinition* chartCrossTabDefinition(const RDCrossTabValueGridDefinition& grid)
{
    // The cast gives null when the grid object is missing or is not a cross-tab, and callers treat
    // that as having no groupings.
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(grid.getGridObject());
    return crossTab ? crossTab->getCrossTabDefinition() : nullptr;
}

// Grouping `index` (from 0) of the cross-tab's rows or columns; none past
// the end.
RDGroupOptions* chartCrossTabGrouping(const RDCrossTabDefinition& crossTab, bool rows, int32_t index)
{
    // Only the upper end is tested, as callers pass 0 or 1. With a single row grouping, index 1
    // for rows gives null instead of reading past the end.
    if (index >= (rows ? crossTab.countRowGroupings() : crossTab.countColumnGroupings()))
        return nullptr;
    return rows ? crossTab.getRowGroupCondition(index) : crossTab.getColumnGroupCondition(index);
}

// Where condition `index` (1 or 2) of a cross-tab chart with `layout`
// comes from: a row (else a column) grouping and its position.
void chartCrossTabSource(uint32_t layout, int32_t index, bool& rows, int32_t& position)
{
    // Index 1 is the first condition and any other value counts as the second, so callers check
    // the range. For layout 2, index 1 gives row grouping 0 and index 2 gives column grouping 0;
    // layout 3 gives the reverse.
    const bool first = index == 1;
    switch (layout) {
    case chartConditionsTwoRows:
        rows = true;
        position = first ? 0 : 1;
        break;
    case chartConditionsTwoColumns:
        rows = false;
        position = first ? 0 : 1;
        break;
    case chartConditionsRowThenColumn:
        rows = first;
        position = 0;
        break;
    default:
        rows = !first;
        position = 0;
        break;
    }
}

// The grouping holds a condition field whose formula form is `formula`.
bool chartGroupingMatches(const RDGroupOptions* grouping, const CString& formula)
{
    const RDFieldDefinitionInterface* field = grouping ? grouping->getConditionField() : nullptr;
    // Fields are matched by formula text, not by pointer. A null grouping or one without a field
    // simply does not match, so the result of chartCrossTabGrouping can be passed in unchecked.
    return field && CollateCString(field->getFormulaForm(), formula) == 0;
}

} // namespace

CMFieldDefinitions::CMFieldDefinitions(CSDoc* document, IReportObject* owner)
    : CMReportObjectCollection(document, owner)
{
    RDFieldDefinitionProxy::install();
}

void* CMFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IFieldDefinitions || iid == IID_IDispatch)
        return static_cast<IFieldDefinitions*>(&m_xFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMReportObjectCollection::GetInterfaceHook(iid);
}

CSCollection* CMFieldDefinitions::createClone()
{
    return finishOwnedClone(new (std::nothrow) CMFieldDefinitions(m_document, getOwner()));
}

RDChartObject* CMFieldDefinitions::chart() const
{
    // Null stands both for a chart that is gone and for an owner that is not a chart; code that
    // must tell them apart starts from ownerModel instead.
    return dynamic_cast<RDChartObject*>(ownerModel());
}

HRESULT CMFieldDefinitions::fail(uint32_t stringId) const
{
    // An owner that is not a report object proxy offers no file name, so the message is then built
    // with an empty text in its place.
    const auto* proxy = dynamic_cast<const RDReportObjectProxy*>(CSDualObject::fromInterface(getOwner()));
    return proxy ? proxy->failWithString(IID_IFieldDefinitions, stringId)
                 : SetAutomationErrorFromStringId(IID_IFieldDefinitions, stringId, {CString()});
}

HRESULT CMFieldDefinitions::GetGraphConditionFieldCount(int32_t& count) const
{
    count = 0;
    // The model is fetched first and cast second, which keeps a vanished owner (E_POINTER)
    // distinct from one of another type (E_NOTIMPL).
    CSObjectWithProxy* model = ownerModel();
    if (!model)
        return E_POINTER;
    const RDChartObject* owner = dynamic_cast<RDChartObject*>(model);
    if (!owner)
        return E_NOTIMPL;
    RDValueGridDefinitionBase* grid = chartConditionGrid(*owner);
    if (!grid)
        return E_POINTER;
    if (const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(grid)) {
        count = standard->getGroupCount();
        return S_OK;
    }
    if (const auto* crossTab = dynamic_cast<const RDCrossTabValueGridDefinition*>(grid)) {
        // The layout is tested before the series, so a chart without conditions reports 0 whatever
        // hasSingleSeries says. Otherwise a single series means one condition and anything else
        // two.
        count = crossTab->getLayout() == chartConditionsNone ? 0 : crossTab->hasSingleSeries() ? 1 : 2;
        return S_OK;
    }
    return fail(InvalidGraphDataTypeString);
}

RDFieldDefinition* CMFieldDefinitions::conditionAt(const RDChartObject& owner, int32_t index) const
{
    RDValueGridDefinitionBase* grid = chartConditionGrid(owner);
    // Positions count from 1 here and from 0 in the grid, so condition 1 is group 0. A null grid
    // fails this cast and the next one, and ends as a null result.
    if (const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(grid))
        return standard->getGroupConditionField(index - 1);
    const auto* crossTabGrid = dynamic_cast<const RDCrossTabValueGridDefinition*>(grid);
    const RDCrossTabDefinition* crossTab = crossTabGrid ? chartCrossTabDefinition(*crossTabGrid) : nullptr;
    if (!crossTab)
        return nullptr;
    bool rows = true;
    int32_t position = 0;
    // The grid pointer can be used without a test here, because crossTab is non-null only when the
    // grid cast succeeded.
    chartCrossTabSource(crossTabGrid->getLayout(), index, rows, position);
    const RDGroupOptions* grouping = chartCrossTabGrouping(*crossTab, rows, position);
    return grouping ? dynamic_cast<RDFieldDefinition*>(grouping->getConditionField()) : nullptr;
}

HRESULT CMFieldDefinitions::GetGraphConditionField(int32_t index, IFieldDefinition** field) const
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    int32_t count = 0;
    // Besides giving the range, a successful count proves that the owner is a chart with a value
    // grid. The unchecked *chart() below depends on it.
    if (const HRESULT counted = GetGraphConditionFieldCount(count); FAILED(counted))
        return counted;
    if (index < 1 || index > count)
        return DISP_E_BADINDEX;
    RDFieldDefinition* condition = conditionAt(*chart(), index);
    // A cross-tab that lost the grouping the layout names has no such item.
    if (!condition)
        return DISP_E_BADINDEX;
    return condition->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(field));
}

int32_t CMFieldDefinitions::getCount()
{
    int32_t count = 0;
    // This signature has no room for an error, so a failed count becomes 0; get_Count passes that
    // on with S_OK.
    return SUCCEEDED(GetGraphConditionFieldCount(count)) ? count : 0;
}

IDispatch* CMFieldDefinitions::getItemDispatch(int32_t position)
{
    int32_t count = 0;
    // As in GetGraphConditionField, the count must succeed before *chart() may be dereferenced.
    if (FAILED(GetGraphConditionFieldCount(count)) || position < 1 || position > count)
        return nullptr;
    RDFieldDefinition* condition = conditionAt(*chart(), position);
    IDispatch* dispatch = nullptr;
    if (!condition || FAILED(condition->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

HRESULT CMFieldDefinitions::reachForChange(RDChartObject*& owner) const
{
    owner = chart();
    if (!owner)
        return E_POINTER;
    // The dynamic cast confirms the document type once for the whole change; addCondition and
    // finishChange later use a static cast on the strength of it. A document of another type, or
    // none, ends in E_ACCESSDENIED.
    const auto* document = dynamic_cast<const RDReportDocument*>(m_document);
    const RDSection* section = owner->getSection();
    if (!document || !document->allowsAutomationChanges() || !section
        || (section->getState() & RDSection::DesignState) == 0)
        return E_ACCESSDENIED;
    return S_OK;
}

HRESULT CMFieldDefinitions::finishChange(RDChartObject& owner, bool keepTitles) const
{
    // The default texts are made again before the views are told, so that they do not redraw with
    // titles for the old conditions.
    if (!keepTitles)
        owner.refreshDefaultTexts();
    auto* document = static_cast<RDReportDocument*>(m_document);
    if (const HRESULT cleaned = document->cleanUndoStack(IID_IFieldDefinitions); FAILED(cleaned))
        return cleaned;
    // This step comes last, when grid, titles and history are all in their final state.
    RDChartObjectProxy::announceChartChange(owner, *document);
    return S_OK;
}

HRESULT CMFieldDefinitions::addCondition(const VARIANT& value)
{
    RDChartObject* owner = nullptr;
    if (const HRESULT reached = reachForChange(owner); FAILED(reached))
        return reached;
    int32_t count = 0;
    if (const HRESULT counted = GetGraphConditionFieldCount(count); FAILED(counted))
        return counted;
    // Two is the limit for standard and cross-tab grids alike, and it is tested before the
    // argument is resolved, so a third field gives E_INVALIDARG whatever it is.
    if (count >= 2)
        return E_INVALIDARG;
    const FieldArgument field(static_cast<RDReportDocument*>(m_document), value);
    if (!field)
        return E_INVALIDARG;
    RDValueGridDefinitionBase* grid = chartConditionGrid(*owner);
    HRESULT added = S_OK;
    // No null test is needed for the grid, since the count above would already have failed without
    // one.
    if (auto* standard = dynamic_cast<RDStandardValueGridDefinition*>(grid))
        added = addToStandard(*owner, *standard, *field.get());
    else if (auto* crossTab = dynamic_cast<RDCrossTabValueGridDefinition*>(grid))
        added = addToCrossTab(*crossTab, *field.get());
    else
        added = fail(InvalidGraphDataTypeString);
    if (FAILED(added))
        return added;
    return finishChange(*owner, false);
}

HRESULT CMFieldDefinitions::addToStandard(RDChartObject& owner, RDStandardValueGridDefinition& grid,
    RDFieldDefinition& field)
{
    const RDGroupOptions* options = nullptr;
    // Declared outside the branch because options may point at it until addGroup has run; inside
    // the branch it would be destroyed too early.
    const RDGroupOptions made(&field, 0, 0);
    if (grid.getKind() == RDValueGridDefinitionBase::DetailKind) {
        if (field.isGroupNameField() || field.isParameterField())
            return fail(InvalidFieldNameString);
        options = &made;
    } else {
        // A groups chart plots a group of the report: that group's options.
        const RDReportDefinition* report = owner.getReportDefinition();
        // The loop stops at the first group whose condition is this very field object, compared by
        // pointer and not by formula. If the report groups on Country and then City, adding City
        // stops after n = 1. Without a report definition nothing is found and the field is
        // refused.
        for (int32_t n = 0; report && !options && n < report->getNGroups(); ++n) {
            const RDGroupAreaPair* pair = report->getGroupAreaPair(n);
            if (pair && pair->getGroupOptions().getConditionField() == &field)
                options = &pair->getGroupOptions();
        }
        if (!options)
            return fail(InvalidFieldNameString);
    }
    if (const uint32_t status = grid.addGroup(*options))
        return SetAutomationErrorFromStatus(IID_IFieldDefinitions, status);
    return S_OK;
}

HRESULT CMFieldDefinitions::addToCrossTab(RDCrossTabValueGridDefinition& grid, const RDFieldDefinition& field)
{
    const RDCrossTabDefinition* crossTab = chartCrossTabDefinition(grid);
    // The grid must still have a single series, because a second condition is added further down
    // by turning the subdivision on.
    if (!crossTab || !grid.hasSingleSeries())
        return fail(InvalidCrossTabFieldString);
    const CString formula = field.getFormulaForm();
    const auto matches = [&](bool rows, int32_t position) {
        return chartGroupingMatches(chartCrossTabGrouping(*crossTab, rows, position), formula);
    };
    uint32_t layout = grid.getLayout();
    switch (layout) {
    case chartConditionsNone:
        // A first condition can only be the outermost row or column grouping. A field found in
        // both places is taken as a row, because rows are asked first in choosing the layout.
        if (!matches(true, 0) && !matches(false, 0))
            return fail(InvalidCrossTabFieldString);
        // A lone condition is stored as a two-rows or two-columns layout with a single series: the
        // layout names a second place, but the count stays at 1 until the subdivision is turned
        // on.
        grid.setLayout(matches(true, 0) ? chartConditionsTwoRows : chartConditionsTwoColumns);
        return S_OK;
    case chartConditionsTwoRows:
        // After row grouping 0 the second condition is either the next row grouping or the first
        // column grouping, with the row preferred. With rows Country and City and column Year, a
        // chart on Country keeps layout 0 when City is added and moves to layout 2 for Year.
        if (!matches(true, 1) && !matches(false, 0))
            return fail(InvalidCrossTabFieldString);
        layout = matches(true, 1) ? chartConditionsTwoRows : chartConditionsRowThenColumn;
        break;
    case chartConditionsTwoColumns:
        // The same choice with the axes exchanged: with columns Year and Quarter and row Country,
        // a chart on Year keeps layout 1 for Quarter and moves to layout 3 for Country.
        if (!matches(false, 1) && !matches(true, 0))
            return fail(InvalidCrossTabFieldString);
        layout = matches(false, 1) ? chartConditionsTwoColumns : chartConditionsColumnThenRow;
        break;
    default:
        return fail(InvalidCrossTabFieldString);
    }
    grid.setLayout(layout);
    grid.setSubdivide(1);
    return S_OK;
}

HRESULT CMFieldDefinitions::pickCondition(const RDChartObject& owner, const VARIANT& value, int32_t count,
    int32_t& index) const
{
    // The number is passed on without a range test; deleteCondition makes it, so a wrong position
    // ends as DISP_E_BADINDEX while an unknown name ends as E_INVALIDARG.
    if (IsVariantIntegerLike(value)) {
        index = VariantToLong(value);
        return S_OK;
    }
    CString name;
    if (IsVariantStringLike(value))
        name = VariantToCString(value);
    else if (IsVariantDispatchLike(value) || IsVariantUnknownLike(value)) {
        IUnknown* given = IsVariantDispatchLike(value) ? VariantToDispatch(value) : VariantToUnknown(value);
        const RDFieldDefinition* field = FieldDefinitionFromInterface(given);
        if (!field)
            return E_INVALIDARG;
        // An object is reduced to its formula form, so it selects the same condition as the
        // equivalent string would.
        name = field->getFormulaForm();
    } else
        return E_INVALIDARG;
    // If two conditions share a formula form, the lower position wins. Positions that resolve to
    // no field are passed over.
    for (int32_t i = 1; i <= count; ++i) {
        const RDFieldDefinition* condition = conditionAt(owner, i);
        if (condition && CollateCString(condition->getFormulaForm(), name) == 0) {
            index = i;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT CMFieldDefinitions::deleteCondition(const VARIANT& value)
{
    RDChartObject* owner = nullptr;
    if (const HRESULT reached = reachForChange(owner); FAILED(reached))
        return reached;
    int32_t count = 0;
    if (const HRESULT counted = GetGraphConditionFieldCount(count); FAILED(counted))
        return counted;
    int32_t index = 0;
    if (const HRESULT picked = pickCondition(*owner, value, count, index); FAILED(picked))
        return picked;
    if (index < 1 || index > count)
        return DISP_E_BADINDEX;
    RDValueGridDefinitionBase* grid = chartConditionGrid(*owner);
    if (auto* standard = dynamic_cast<RDStandardValueGridDefinition*>(grid)) {
        standard->removeGroup(index - 1);
        // The count was taken before the removal, so 1 means that no condition is left and the
        // titles are kept; from 2, one condition remains and the default titles are made again.
        return finishChange(*owner, count <= 1);
    }
    auto* crossTab = dynamic_cast<RDCrossTabValueGridDefinition*>(grid);
    if (!crossTab)
        return E_NOTIMPL;
    if (const HRESULT deleted = deleteFromCrossTab(*crossTab, index, count); FAILED(deleted))
        return deleted;
    return finishChange(*owner, count <= 1);
}

HRESULT CMFieldDefinitions::deleteFromCrossTab(RDCrossTabValueGridDefinition& grid, int32_t index, int32_t count)
{
    // The caller has checked the index against the count, so it can only be the sole condition
    // here, and the layout alone records that none is left.
    if (count < 2) {
        grid.setLayout(chartConditionsNone);
        return S_OK;
    }
    const uint32_t layout = grid.getLayout();
    // Each layout takes its first condition from grouping 0 of an axis. With two conditions on the
    // same axis the survivor would be grouping 1, which no layout can express as a lone condition,
    // so the deletion is refused.
    if (index == 1 && (layout == chartConditionsTwoRows || layout == chartConditionsTwoColumns))
        return fail(InvalidCrossTabFieldString);
    // Without its first condition a chart over a row and a column keeps
    // the other one as its only condition.
    if (index == 1)
        grid.setLayout(layout == chartConditionsRowThenColumn ? chartConditionsTwoColumns : chartConditionsTwoRows);
    // Turning the subdivision off leaves just the layout's first condition. For row Country and
    // column Year (layout 2), deleting 1 has switched to layout 1, whose first condition is Year;
    // deleting 2 keeps layout 2, whose first is Country.
    grid.setSubdivide(0);
    return S_OK;
}

HRESULT CMFieldDefinitions::XFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMFieldDefinitions::XFieldDefinitions::get_Item(LONG index, IFieldDefinition** field)
{
    const AutomationLock lock;
    // The null test on the out pointer and the range test are both made in GetGraphConditionField.
    return outer()->GetGraphConditionField(index, field);
}

HRESULT CMFieldDefinitions::XFieldDefinitions::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = outer()->getCount();
    return S_OK;
}

HRESULT CMFieldDefinitions::XFieldDefinitions::get_Parent(IReportObject** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The owner's interface stays referenced after the chart is gone, so the model is tested
    // first. The reference added below belongs to the caller, separate from the one the collection
    // holds.
    if (!outer()->chart())
        return E_POINTER;
    *object = outer()->getOwner();
    (*object)->AddRef();
    return S_OK;
}

HRESULT CMFieldDefinitions::XFieldDefinitions::Add(VARIANT Field)
{
    const AutomationLock lock;
    return outer()->addCondition(Field);
}

HRESULT CMFieldDefinitions::XFieldDefinitions::Delete(VARIANT Field)
{
    const AutomationLock lock;
    // The lock stays held until the whole change is finished, so no other caller that takes it
    // sees the grid changed but the views not yet told.
    return outer()->deleteCondition(Field);
}
