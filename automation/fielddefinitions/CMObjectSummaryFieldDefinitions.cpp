/*
 * Lets automation clients list, add and delete the summaries of a single chart or cross-tab. Calls
 * arrive at the interface part, which takes the automation lock and passes to the outer object;
 * that object looks up the report object's model anew and picks the cross-tab definition or the
 * chart's value grid. Reads go through countSummaries and summaryAt. Changes must pass
 * reachForChange first, because the later casts of the document rely on its checks. Hosts count
 * from 1 and the model from 0, and the conversion is made where a call enters the model.
 */
#include "automation/fielddefinitions/CMObjectSummaryFieldDefinitions.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/gridobject/RDGridObject.h"
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "automation/fielddefinitions/FieldArgument.h"
#include "automation/fielddefinitions/RDSummaryFieldDefinitionProxy.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/CSProxy.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISummaryFieldDefinition.h"

#include <memory>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(CMObjectSummaryFieldDefinitions, CMReportObjectCollection)

namespace {

// Null both for an object that is not a chart and for a chart without a value grid, so callers
// need a single test.
RDValueGridDefinitionBase* chartValueGrid(RDReportObject& owner)
{
    auto* chart = owner.isChartObject() ? dynamic_cast<RDAnalysisObject*>(&owner) : nullptr;
    return chart ? chart->getValueGridDefinition() : nullptr;
}

// The value grid of a chart over the report's records or groups.
RDStandardValueGridDefinition* standardValueGrid(RDReportObject& owner)
{
    RDValueGridDefinitionBase* grid = chartValueGrid(owner);
    // The comparison relies on the order of the kind values: the grids over records or groups must
    // stay at or below GroupKind, and other kinds above it. A chart of another kind gives null
    // here, which countSummaries and deleteSummary treat as a chart without a summary list of its
    // own.
    return grid && grid->getKind() <= RDValueGridDefinitionBase::GroupKind
        ? dynamic_cast<RDStandardValueGridDefinition*>(grid)
        : nullptr;
}

RDCrossTabDefinition* crossTabOf(RDReportObject& owner)
{
    auto* crossTab = owner.isCrossTabObject() ? dynamic_cast<RDCrossTabObject*>(&owner) : nullptr;
    return crossTab ? crossTab->getCrossTabDefinition() : nullptr;
}

} // namespace

CMObjectSummaryFieldDefinitions::CMObjectSummaryFieldDefinitions(CSDoc* document, IReportObject* owner)
    : CMReportObjectCollection(document, owner)
{
    RDSummaryFieldDefinitionProxy::install();
    RDFieldDefinitionProxy::install();
}

void* CMObjectSummaryFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IObjectSummaryFieldDefinitions || iid == IID_IDispatch)
        return static_cast<IObjectSummaryFieldDefinitions*>(&m_xObjectSummaryFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMReportObjectCollection::GetInterfaceHook(iid);
}

CSCollection* CMObjectSummaryFieldDefinitions::createClone()
{
    // The clone shares the document and the owner, so it reaches the same report object and not a
    // copy of its summaries.
    return finishOwnedClone(new (std::nothrow) CMObjectSummaryFieldDefinitions(m_document, getOwner()));
}

RDReportObject* CMObjectSummaryFieldDefinitions::object() const
{
    // Looked up at each call and not kept, so no stale pointer survives the object. A dynamic_cast
    // of null is null, so a model that is gone and one of another type look alike to the callers.
    return dynamic_cast<RDReportObject*>(ownerModel());
}

HRESULT CMObjectSummaryFieldDefinitions::countSummaries(int32_t& count) const
{
    // Set before the first return, so a caller may ignore the result and still read 0.
    count = 0;
    RDReportObject* owner = object();
    if (!owner)
        return E_POINTER;
    if (owner->isChartObject()) {
        RDStandardValueGridDefinition* grid = standardValueGrid(*owner);
        // A chart without a standard grid counts as having one summary, even when summaryAt then
        // finds none for it.
        count = grid ? grid->getSummaryCount() : 1;
        return S_OK;
    }
    if (RDCrossTabDefinition* crossTab = crossTabOf(*owner)) {
        count = crossTab->getSummaryCount();
        return S_OK;
    }
    return E_NOTIMPL;
}

// The index must not be negative, since the cross-tab branch tests only the upper bound; the
// callers make sure of it by checking for at least 1 before they subtract.
RDFieldDefinition* CMObjectSummaryFieldDefinitions::summaryAt(int32_t index) const
{
    RDReportObject* owner = object();
    if (!owner)
        return nullptr;
    if (RDCrossTabDefinition* crossTab = crossTabOf(*owner))
        return index < crossTab->getSummaryCount() ? crossTab->getSummaryField(index) : nullptr;
    if (RDStandardValueGridDefinition* grid = standardValueGrid(*owner))
        return grid->getSummaryField(index);
    // A chart over a cross-tab holds the cross-tab's summaries from the one
    // it plots: item 1 is the plotted summary.
    auto* fromCrossTab = dynamic_cast<RDCrossTabValueGridDefinition*>(chartValueGrid(*owner));
    const RDGridObject* source = fromCrossTab ? fromCrossTab->getGridObject() : nullptr;
    const RDGridObjectDefinition* grid = source ? source->getDefinition() : nullptr;
    // If the chart plots summary 2 of a cross-tab with 4 summaries, index 0 gives position 2,
    // index 1 gives 3, and index 2 gives 4, which is past the end and yields null. For another
    // kind of grid the position is -1 and fails the same test.
    const int32_t position = fromCrossTab ? fromCrossTab->getSummaryIndex() + index : -1;
    return grid && position >= 0 && position < grid->getSummaryCount() ? grid->getSummaryField(position) : nullptr;
}

int32_t CMObjectSummaryFieldDefinitions::getCount()
{
    int32_t count = 0;
    // This signature has no room for an error, so a missing or unsuitable object counts as empty.
    return SUCCEEDED(countSummaries(count)) ? count : 0;
}

IDispatch* CMObjectSummaryFieldDefinitions::getItemDispatch(int32_t position)
{
    // Positions start at 1; 0 and negative ones give null without reaching summaryAt.
    RDFieldDefinition* summary = position >= 1 ? summaryAt(position - 1) : nullptr;
    IDispatch* dispatch = nullptr;
    if (!summary || FAILED(summary->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

HRESULT CMObjectSummaryFieldDefinitions::reachForChange(RDReportObject*& owner) const
{
    owner = object();
    if (!owner)
        return E_POINTER;
    // This dynamic_cast is what allows addSummary, deleteSummary and their helpers to use a plain
    // static_cast on m_document afterwards. A document of another type is refused in the same way
    // as one that takes no edits.
    const auto* document = dynamic_cast<const RDReportDocument*>(m_document);
    const RDSection* section = owner->getSection();
    if (!document || !document->allowsAutomationChanges() || !section
        || (section->getState() & RDSection::DesignState) == 0)
        return E_ACCESSDENIED;
    return S_OK;
}

void CMObjectSummaryFieldDefinitions::tellContentsChanged(RDReportObject& owner) const
{
    auto* document = static_cast<RDReportDocument*>(m_document);
    // The record lives on the stack, so it is valid only while fireChange runs.
    RDChangeObjectContentsData record(&owner);
    document->fireChange(nullptr, HintObjectContentsChanged, &record);
    document->setModified(TRUE, FALSE);
}

// What is accepted depends on the kind of grid. One over groups takes only existing summary
// fields, one over records gets a new summary built from the field, and the rest, including a
// chart without a grid, give the invalid graph type error.
HRESULT CMObjectSummaryFieldDefinitions::addToChart(RDReportObject& owner, RDFieldDefinition& field)
{
    RDValueGridDefinitionBase* grid = chartValueGrid(owner);
    // A missing grid is given a kind that neither branch below accepts, so it ends in the graph
    // type error without a test of its own.
    const uint32_t kind = grid ? grid->getKind() : RDValueGridDefinitionBase::OlapKind;
    auto* standard = dynamic_cast<RDStandardValueGridDefinition*>(grid);
    if (kind == RDValueGridDefinitionBase::GroupKind && standard) {
        if (!field.isSummaryField())
            return SetAutomationErrorFromStringId(IID_IObjectSummaryFieldDefinitions, InvalidFieldNameStatus);
        standard->addSummaryField(&field);
        return S_OK;
    }
    if (kind != RDValueGridDefinitionBase::DetailKind || !standard)
        return SetAutomationErrorFromStringId(IID_IObjectSummaryFieldDefinitions, InvalidGraphTypeStatus);
    const auto* given = field.isSummaryField() ? dynamic_cast<const RDSummaryFieldDefinitionBase*>(&field) : nullptr;
    // A summary passed in hands on its own operation. Otherwise the field's type decides: a
    // numeric amount is summed, a text name is counted.
    const int32_t operation = given ? given->getOperation()
        : field.isNumericField()   ? RDSummaryFieldDefinitionBase::SumOperation
                                   : RDSummaryFieldDefinitionBase::CountOperation;
    auto* records = dynamic_cast<RDDetailValueGridDefinition*>(standard);
    // Held by a unique_ptr, so the early returns below free the summary until adoptSummary takes
    // it over.
    std::unique_ptr<RDSummaryFieldDefinition> made(
        new (std::nothrow) RDSummaryFieldDefinition(field.getFieldManager(), CString(), &field, nullptr));
    // Two failures share this test: no memory for the summary, or a grid that is not a detail grid
    // in spite of its kind.
    if (!made || !records)
        return made ? SetAutomationErrorFromStringId(IID_IObjectSummaryFieldDefinitions, InvalidGraphTypeStatus)
                    : E_OUTOFMEMORY;
    // The operation comes before the refresh because the value type depends on it: a count of text
    // values is a number, not text.
    made->setSummaryOperation(operation, false);
    if (const uint32_t status = made->refreshValueType())
        return SetAutomationErrorFromStatus(IID_IObjectSummaryFieldDefinitions, status);
    // The grid owns the summaries it makes for itself.
    if (const uint32_t status = records->adoptSummary(std::move(made)))
        return SetAutomationErrorFromStatus(IID_IObjectSummaryFieldDefinitions, status);
    return S_OK;
}

HRESULT CMObjectSummaryFieldDefinitions::addToCrossTab(RDReportObject& owner, RDFieldDefinition& field)
{
    if (!field.isGroupable())
        return SetAutomationErrorFromStringId(IID_ISection, InvalidFieldNameStatus);
    // Not tested for null: addSummary calls this method only after crossTabOf has found a
    // definition for the same owner.
    RDCrossTabDefinition* crossTab = crossTabOf(owner);
    // Unlike in addToChart, the operation of a summary passed in is not taken over; only whether
    // the field is numeric counts.
    const int32_t operation = field.isNumericField() ? RDSummaryFieldDefinitionBase::SumOperation
                                                     : RDSummaryFieldDefinitionBase::CountOperation;
    if (const uint32_t status = crossTab->addSummary(&field, operation, nullptr, 0, 0, 0))
        return SetAutomationErrorFromStatus(IID_IObjectSummaryFieldDefinitions, status);
    RDSection* section = owner.getSection();
    const int32_t bottom = section ? section->getLowestObjectBottom() : 0;
    // The new summary can make the cross-tab taller than its section. With a height of 1000 and a
    // lowest bottom of 1300 the section grows to 1300; at 1300 or more it is left alone, and it is
    // not shrunk here.
    if (section && section->getHeight() < bottom) {
        // Made before setHeight, so that the record carries the old height to the views.
        RDChangeSectionHeightData record(section, section->getHeight());
        section->setHeight(bottom);
        static_cast<RDReportDocument*>(m_document)->fireChange(nullptr, HintSectionGrew, &record);
    }
    return S_OK;
}

HRESULT CMObjectSummaryFieldDefinitions::addSummary(const VARIANT& value)
{
    RDReportObject* owner = nullptr;
    if (const HRESULT result = reachForChange(owner); FAILED(result))
        return result;
    // The cast relies on reachForChange having succeeded. An argument that yields no field ends in
    // E_INVALIDARG before the object is touched.
    const FieldArgument field(static_cast<RDReportDocument*>(m_document), value);
    if (!field)
        return E_INVALIDARG;
    // Stays as the answer for an object that is neither a chart nor a cross-tab.
    HRESULT result = E_NOTIMPL;
    if (owner->isChartObject())
        result = addToChart(*owner, *field.get());
    else if (crossTabOf(*owner))
        result = addToCrossTab(*owner, *field.get());
    // A failed addition sends no contents hint and does not mark the document modified.
    if (result == S_OK)
        tellContentsChanged(*owner);
    return result;
}

HRESULT CMObjectSummaryFieldDefinitions::deleteSummary(LONG index)
{
    RDReportObject* owner = nullptr;
    if (const HRESULT result = reachForChange(owner); FAILED(result))
        return result;
    int32_t count = 0;
    if (const HRESULT result = countSummaries(count); FAILED(result))
        return result;
    if (index < 1 || index > count)
        return DISP_E_BADINDEX;
    RDCrossTabDefinition* crossTab = crossTabOf(*owner);
    RDStandardValueGridDefinition* grid = crossTab ? nullptr : standardValueGrid(*owner);
    // A chart over a cross-tab passes the range check with index 1, because it counts as one
    // summary, but it has no list of its own to remove from and ends here.
    if (!crossTab && !grid)
        return E_NOTIMPL;
    // The views hear of the change while the summary is still there.
    RDChangeObjectContentsData record(owner);
    // tellContentsChanged does not fit here: the hint has to go out before the removal, whereas
    // the document is marked modified only after the removal has succeeded.
    static_cast<RDReportDocument*>(m_document)->fireChange(nullptr, HintObjectContentsChanged, &record);
    if (crossTab) {
        // The host's index 1 is the model's 0. The range check above keeps the result between 0
        // and count - 1.
        if (const uint32_t status = crossTab->removeSummary(index - 1))
            return SetAutomationErrorFromStatus(IID_IObjectSummaryFieldDefinitions, status);
    } else {
        grid->removeSummaryField(index - 1);
    }
    static_cast<RDReportDocument*>(m_document)->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT CMObjectSummaryFieldDefinitions::XObjectSummaryFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMObjectSummaryFieldDefinitions::XObjectSummaryFieldDefinitions::get_Item(LONG index,
    ISummaryFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    int32_t count = 0;
    if (const HRESULT result = outer()->countSummaries(count); FAILED(result))
        return result;
    if (index < 1 || index > count)
        return DISP_E_BADINDEX;
    RDFieldDefinition* summary = outer()->summaryAt(index - 1);
    // An index within the count can still have no field, for example when a chart over a cross-tab
    // no longer finds its source grid.
    if (!summary)
        return E_NOTIMPL;
    return summary->queryProxyInterface(IID_ISummaryFieldDefinition, reinterpret_cast<void**>(field));
}

HRESULT CMObjectSummaryFieldDefinitions::XObjectSummaryFieldDefinitions::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    // The result is dropped on purpose: countSummaries has already put 0 in `counted` when it
    // fails.
    int32_t counted = 0;
    (void)outer()->countSummaries(counted);
    *count = counted;
    return S_OK;
}

HRESULT CMObjectSummaryFieldDefinitions::XObjectSummaryFieldDefinitions::get_Parent(IReportObject** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The model is tested, not the owner pointer, so a deleted object gives E_POINTER although its
    // automation object still exists. getOwner adds no reference, so the one the host will release
    // is taken here.
    if (!outer()->object())
        return E_POINTER;
    *object = outer()->getOwner();
    (*object)->AddRef();
    return S_OK;
}

HRESULT CMObjectSummaryFieldDefinitions::XObjectSummaryFieldDefinitions::Add(VARIANT summaryField)
{
    const AutomationLock lock;
    return outer()->addSummary(summaryField);
}

HRESULT CMObjectSummaryFieldDefinitions::XObjectSummaryFieldDefinitions::Delete(LONG index)
{
    // Held until deleteSummary returns, so the range check, the notice to the views and the
    // removal form one step for other calls that take this lock.
    const AutomationLock lock;
    return outer()->deleteSummary(index);
}
