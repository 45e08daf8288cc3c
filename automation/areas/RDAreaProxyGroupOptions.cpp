// The group members of RDAreaProxy: the grouping of a group header's or
// footer's group, read from its pair and its options and changed on a copy
// of the options that the pair takes back.
#include "automation/areas/RDAreaProxy.h"

#include "automation/shared/FieldDefinitionArguments.h"
#include "automation/shared/GroupConditionForValueType.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/containers/CSObArray.h"
#include "platform/com/SafeArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/document/ReportStatus.h"
#include "report/fields/RDSortField.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <memory>
#include <new>
#include <vector>

// The top-N state of a group as its members read and write it.
struct AreaGroupTopN {
    int32_t order = lmAllGroupsUnsorted;
    int16_t count = 0;
    bool discard = false;
    RDSummaryFieldDefinition* sortField = nullptr;
};

namespace {

// The internal value types the group condition depends on.
constexpr int32_t GroupBooleanValueType = 8;
constexpr int32_t GroupDateValueType = 9;
constexpr int32_t GroupTimeValueType = 10;
constexpr int32_t GroupDateTimeValueType = 15;

int32_t groupConditionValueType(const RDGroupOptions& options)
{
    const RDFieldDefinitionInterface* field = options.getConditionField();
    return field ? field->getValueType() : -1;
}

// The stored condition code as the automation reads it.
LMGroupCondition automationCondition(int32_t valueType, int32_t code)
{
    const bool dateCode = code >= 0 && code <= 7;
    switch (valueType) {
    case GroupDateValueType:
        return dateCode ? static_cast<LMGroupCondition>(code) : lmGCAnyValue;
    case GroupTimeValueType:
        return code >= 0 && code <= 3 ? static_cast<LMGroupCondition>(lmGCBySecond + code) : lmGCAnyValue;
    case GroupDateTimeValueType:
        if (dateCode)
            return static_cast<LMGroupCondition>(code);
        return code >= 8 && code <= 11 ? static_cast<LMGroupCondition>(lmGCBySecond + code - 8) : lmGCAnyValue;
    case GroupBooleanValueType:
        return code >= 1 && code <= 6 ? static_cast<LMGroupCondition>(lmGCToYes + code - 1) : lmGCAnyValue;
    default:
        return lmGCAnyValue;
    }
}

// Among the summaries placed in the group's header or footer, the first one
// (`first`) or `summary` itself; false when there is no such summary.
bool findPlacedSummary(const RDGroupAreaPair& pair, const RDSummaryFieldDefinition* summary, bool first,
    RDSummaryFieldDefinition*& found)
{
    CSObArray list;
    found = nullptr;
    if (!pair.collectGroupFields(list, true))
        return false;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* placed = dynamic_cast<RDSummaryFieldDefinition*>(list.getAt(i));
        if (placed && (first || placed == summary)) {
            found = placed;
            return true;
        }
    }
    return false;
}

bool sortEntryBelongsTo(const RDSortField* entry, const RDGroupAreaPair& pair)
{
    const auto* summary = entry ? dynamic_cast<const RDSummaryFieldDefinition*>(entry->getField()) : nullptr;
    return summary && summary->getAreaPair() == &pair;
}

// The group's first entry in the report's group sort fields; none.
RDSortField* groupSortEntry(const RDReportDefinition& definition, const RDGroupAreaPair& pair)
{
    for (int32_t i = 0; i < definition.getNGroupSortFields(); ++i) {
        if (sortEntryBelongsTo(definition.getGroupSortField(i), pair))
            return definition.getGroupSortField(i);
    }
    return nullptr;
}

// A field's automation interface `iid`, with a reference; null for none.
template <typename Interface>
HRESULT groupFieldInterface(RDFieldDefinitionInterface* field, REFIID iid, Interface** out)
{
    RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
    if (!definition)
        return S_OK;
    return definition->queryProxyInterface(iid, reinterpret_cast<void**>(out));
}

int16_t repeatGroupHeaderOf(const RDGroupAreaPair& pair)
{
    return pair.getRepeatGroupHeader();
}
void setRepeatGroupHeaderOf(RDGroupAreaPair& pair, int16_t on)
{
    pair.setRepeatGroupHeader(on);
}
int16_t keepGroupTogetherOf(const RDGroupAreaPair& pair)
{
    return pair.getKeepGroupTogether();
}
void setKeepGroupTogetherOf(RDGroupAreaPair& pair, int16_t on)
{
    pair.setKeepGroupTogether(on);
}

} // namespace

// ---- shared steps ----

HRESULT RDAreaProxy::reachGroup(RDGroupAreaPair*& pair, RDReportDocument*& document) const
{
    RDArea* area = nullptr;
    if (HRESULT result = reach(area, document); FAILED(result))
        return result;
    pair = dynamic_cast<RDGroupAreaPair*>(area->getOwner());
    if (area->getAreaCode().getKind() != RDAreaPairCode::GroupKind || !pair)
        return SetAutomationErrorFromStringId(IID_IArea, ReportStatus::NotGroupArea);
    return S_OK;
}

HRESULT RDAreaProxy::reachGroupForChange(RDGroupAreaPair*& pair, RDReportDocument*& document) const
{
    RDArea* area = nullptr;
    if (HRESULT result = reachForChange(area, document); FAILED(result))
        return result;
    return reachGroup(pair, document);
}

HRESULT RDAreaProxy::finishGroupChange(RDGroupAreaPair& pair, const RDGroupOptions* options,
    RDReportDocument& document)
{
    if (options)
        pair.setGroupOptions(*options);
    if (HRESULT cleaned = document.cleanUndoStack(IID_IArea); FAILED(cleaned))
        return cleaned;
    document.fireChange(nullptr, HintGroupOptions, nullptr);
    document.setModified(TRUE, FALSE);
    return S_OK;
}

// ---- sort direction and the pair's flags ----

HRESULT RDAreaProxy::XArea::get_SortDirection(LMSortDirection* direction)
{
    const AutomationLock lock;
    if (!direction)
        return E_POINTER;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reachGroup(pair, document); FAILED(result))
        return result;
    *direction = static_cast<LMSortDirection>(pair->getGroupOptions().getSortDirection());
    return S_OK;
}

HRESULT RDAreaProxy::XArea::put_SortDirection(LMSortDirection direction)
{
    const AutomationLock lock;
    return outer()->putSortDirection(direction);
}

HRESULT RDAreaProxy::putSortDirection(LMSortDirection direction)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    if (direction < lmAscendingOrder || direction > lmSpecifiedOrder)
        return SetAutomationErrorFromStringId(IID_IArea, InvalidSortDirectionStatus);
    if (direction == pair->getGroupOptions().getSortDirection())
        return S_OK;
    RDGroupOptions options(pair->getGroupOptions());
    options.setSortDirection(direction);
    return finishGroupChange(*pair, &options, *document);
}

HRESULT RDAreaProxy::getGroupFlag(int16_t (*read)(const RDGroupAreaPair&), VARIANT_BOOL* value) const
{
    if (!value)
        return E_POINTER;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroup(pair, document); FAILED(result))
        return result;
    *value = read(*pair) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RDAreaProxy::putGroupFlag(int16_t (*read)(const RDGroupAreaPair&), void (*write)(RDGroupAreaPair&, int16_t),
    VARIANT_BOOL value)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    const bool on = value != 0;
    if ((read(*pair) != 0) == on)
        return S_OK;
    write(*pair, on ? 1 : 0);
    return finishGroupChange(*pair, nullptr, *document);
}

HRESULT RDAreaProxy::XArea::get_RepeatGroupHeader(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getGroupFlag(repeatGroupHeaderOf, value);
}

HRESULT RDAreaProxy::XArea::put_RepeatGroupHeader(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putGroupFlag(repeatGroupHeaderOf, setRepeatGroupHeaderOf, value);
}

HRESULT RDAreaProxy::XArea::get_KeepGroupTogether(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getGroupFlag(keepGroupTogetherOf, value);
}

HRESULT RDAreaProxy::XArea::put_KeepGroupTogether(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putGroupFlag(keepGroupTogetherOf, setKeepGroupTogetherOf, value);
}

// ---- group condition and its field ----

HRESULT RDAreaProxy::XArea::get_GroupCondition(LMGroupCondition* condition)
{
    const AutomationLock lock;
    return outer()->getGroupCondition(condition);
}

HRESULT RDAreaProxy::getGroupCondition(LMGroupCondition* condition) const
{
    if (!condition)
        return E_POINTER;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroup(pair, document); FAILED(result))
        return result;
    const RDGroupOptions& options = pair->getGroupOptions();
    *condition = automationCondition(groupConditionValueType(options), options.getCondition());
    return S_OK;
}

HRESULT RDAreaProxy::XArea::put_GroupCondition(LMGroupCondition condition)
{
    const AutomationLock lock;
    return outer()->putGroupCondition(condition);
}

HRESULT RDAreaProxy::putGroupCondition(LMGroupCondition condition)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    RDGroupOptions options(pair->getGroupOptions());
    const int32_t valueType = groupConditionValueType(options);
    if (HRESULT result = SetGroupConditionForValueType(valueType, condition, options, IID_IArea); FAILED(result))
        return result;
    // An accepted condition always tells, changed or not.
    return finishGroupChange(*pair, &options, *document);
}

HRESULT RDAreaProxy::XArea::get_GroupConditionField(IDispatch** field)
{
    const AutomationLock lock;
    return outer()->getGroupConditionField(field);
}

HRESULT RDAreaProxy::getGroupConditionField(IDispatch** field) const
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroup(pair, document); FAILED(result))
        return result;
    return groupFieldInterface(pair->getGroupOptions().getConditionField(), IID_IDispatch, field);
}

HRESULT RDAreaProxy::XArea::put_GroupConditionField(IDispatch* field)
{
    const AutomationLock lock;
    return outer()->putGroupConditionField(field);
}

HRESULT RDAreaProxy::putGroupConditionField(IDispatch* field)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    RDFieldDefinition* definition = FieldDefinitionFromInterface(field);
    if (!definition || !definition->isGroupable())
        return E_INVALIDARG;
    RDGroupOptions options(pair->getGroupOptions());
    options.setConditionField(definition);
    // Boolean groups have no specified order.
    if (definition->getValueType() == GroupBooleanValueType
        && options.getSortDirection() == RDGroupOptions::SpecifiedOrder)
        options.setSortDirection(RDGroupOptions::Ascending);
    return finishGroupChange(*pair, &options, *document);
}

// ---- top or bottom N groups ----

HRESULT RDAreaProxy::readTopN(AreaGroupTopN& state, RDGroupAreaPair*& pair, RDReportDocument*& document) const
{
    if (HRESULT result = reachGroup(pair, document); FAILED(result))
        return result;
    const RDReportDefinition* definition = document->getReportDefinition();
    const RDSortField* entry = definition ? groupSortEntry(*definition, *pair) : nullptr;
    const RDGroupOptions& options = pair->getGroupOptions();
    const int16_t topN = options.getTopN();
    const bool percentage = options.getTopNPercent() != 0;
    state = AreaGroupTopN{};
    if (entry && topN == 0)
        state.order = percentage ? lmUnknownGroupsSortOrder : lmAllGroupsSorted;
    else if (entry)
        state.order = entry->getDirection() == RDSortField::Descending ? lmTopNGroups : lmBottomNGroups;
    state.count = entry ? topN : 0;
    state.discard = options.getDiscardOthers() != 0;
    if (entry && (topN != 0 || percentage))
        state.sortField = dynamic_cast<RDSummaryFieldDefinition*>(entry->getField());
    return S_OK;
}

HRESULT RDAreaProxy::writeTopN(const AreaGroupTopN& state)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    RDReportDefinition* definition = document->getReportDefinition();
    if (state.order == lmUnknownGroupsSortOrder)
        return E_NOTIMPL;
    if (state.order < lmAllGroupsUnsorted || state.order > lmBottomNGroups || !definition)
        return SetAutomationErrorFromStringId(IID_IArea, InvalidSortDirectionStatus);
    RDGroupOptions options(pair->getGroupOptions());
    if (state.order == lmAllGroupsUnsorted) {
        options.setGroupSortOptions(0, 0, 0);
        pair->setGroupOptions(options);
        document->setModified(TRUE, FALSE);
        document->fireChange(nullptr, HintGroupSortFields, nullptr);
        return S_OK;
    }
    int16_t count = state.count;
    int32_t direction = RDSortField::Descending;
    if (state.order == lmAllGroupsSorted) {
        count = 0;
        direction = options.getSortDirection() == RDGroupOptions::Descending ? RDSortField::Descending
                                                                            : RDSortField::Ascending;
    } else {
        count = count == 0 ? 1 : count;
        direction = state.order == lmTopNGroups ? RDSortField::Descending : RDSortField::Ascending;
    }
    RDSummaryFieldDefinition* sortField = state.sortField;
    if (!sortField) {
        if (state.order == lmAllGroupsSorted)
            return S_OK;
        if (!findPlacedSummary(*pair, nullptr, true, sortField))
            return SetAutomationErrorFromStringId(IID_IArea, InvalidSummaryFieldStatus);
    }
    std::unique_ptr<RDSortField> entry(new (std::nothrow) RDSortField(sortField, direction));
    if (!entry)
        return E_OUTOFMEMORY;
    options.setGroupSortOptions(count, state.discard ? 1 : 0, 0);
    pair->setGroupOptions(options);
    for (int32_t i = definition->getNGroupSortFields() - 1; i >= 0; --i) {
        if (sortEntryBelongsTo(definition->getGroupSortField(i), *pair))
            (void)definition->deleteGroupSortField(i, false);
    }
    if (!definition->insertGroupSortField(definition->getNGroupSortFields(), entry.get()))
        return E_OUTOFMEMORY;
    (void)entry.release();
    if (HRESULT cleaned = document->cleanUndoStack(IID_IArea); FAILED(cleaned))
        return cleaned;
    document->setModified(TRUE, FALSE);
    document->fireChange(nullptr, HintGroupSortFields, nullptr);
    return S_OK;
}

template <class Change>
HRESULT RDAreaProxy::changeTopN(Change change)
{
    AreaGroupTopN state;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = readTopN(state, pair, document); FAILED(result))
        return result;
    return change(state) ? writeTopN(state) : S_OK;
}

template <class Value, class Read>
HRESULT RDAreaProxy::readTopNPart(Value* value, Read read) const
{
    if (!value)
        return E_POINTER;
    AreaGroupTopN state;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = readTopN(state, pair, document); FAILED(result))
        return result;
    *value = read(state);
    return S_OK;
}

HRESULT RDAreaProxy::XArea::get_TopOrBottomNGroupSortOrder(LMTopBottomNGroupSortOrder* order)
{
    const AutomationLock lock;
    return outer()->readTopNPart(
        order, [](const AreaGroupTopN& state) { return static_cast<LMTopBottomNGroupSortOrder>(state.order); });
}

HRESULT RDAreaProxy::XArea::put_TopOrBottomNGroupSortOrder(LMTopBottomNGroupSortOrder order)
{
    const AutomationLock lock;
    return outer()->changeTopN([order](AreaGroupTopN& state) {
        if (state.order == order)
            return false;
        state.order = order;
        return true;
    });
}

HRESULT RDAreaProxy::XArea::get_NumberOfTopOrBottomNGroups(SHORT* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reachGroup(pair, document); FAILED(result))
        return result;
    *count = pair->getGroupOptions().getTopN();
    return S_OK;
}

HRESULT RDAreaProxy::XArea::put_NumberOfTopOrBottomNGroups(SHORT count)
{
    const AutomationLock lock;
    return outer()->changeTopN([count](AreaGroupTopN& state) {
        if (state.count == count)
            return false;
        state.count = count;
        return true;
    });
}

HRESULT RDAreaProxy::XArea::get_DiscardOtherGroups(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->readTopNPart(
        value, [](const AreaGroupTopN& state) { return state.discard ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT RDAreaProxy::XArea::put_DiscardOtherGroups(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->changeTopN([on = value != 0](AreaGroupTopN& state) {
        if (state.discard == on)
            return false;
        state.discard = on;
        return true;
    });
}

HRESULT RDAreaProxy::XArea::get_TopOrBottomNSortField(ISummaryFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    AreaGroupTopN state;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->readTopN(state, pair, document); FAILED(result))
        return result;
    return groupFieldInterface(state.sortField, IID_ISummaryFieldDefinition, field);
}

HRESULT RDAreaProxy::XArea::put_TopOrBottomNSortField(ISummaryFieldDefinition* field)
{
    const AutomationLock lock;
    return outer()->putTopNSortField(field);
}

HRESULT RDAreaProxy::putTopNSortField(ISummaryFieldDefinition* field)
{
    AreaGroupTopN state;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = readTopN(state, pair, document); FAILED(result))
        return result;
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(FieldDefinitionFromInterface(field));
    RDSummaryFieldDefinition* placed = nullptr;
    if (!summary || !findPlacedSummary(*pair, summary, false, placed))
        return SetAutomationErrorFromStringId(IID_IArea, InvalidSummaryFieldStatus);
    if (summary == state.sortField)
        return S_OK;
    state.sortField = summary;
    return writeTopN(state);
}

// ---- hierarchical grouping ----

HRESULT RDAreaProxy::XArea::get_EnableHierarchicalGroupSorting(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reachGroup(pair, document); FAILED(result))
        return result;
    *value = pair->getGroupOptions().getHierarchicalSorting() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RDAreaProxy::XArea::put_EnableHierarchicalGroupSorting(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putHierarchicalSorting(value);
}

HRESULT RDAreaProxy::putHierarchicalSorting(VARIANT_BOOL value)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    const bool on = value != 0;
    if ((pair->getGroupOptions().getHierarchicalSorting() != 0) == on)
        return S_OK;
    RDGroupOptions options(pair->getGroupOptions());
    options.setHierarchicalSorting(on ? 1 : 0);
    return finishGroupChange(*pair, &options, *document);
}

HRESULT RDAreaProxy::XArea::get_ParentIDField(IFieldDefinition** field)
{
    const AutomationLock lock;
    return outer()->getHierarchyField(true, field);
}

HRESULT RDAreaProxy::XArea::get_InstanceIDField(IFieldDefinition** field)
{
    const AutomationLock lock;
    return outer()->getHierarchyField(false, field);
}

HRESULT RDAreaProxy::getHierarchyField(bool parent, IFieldDefinition** field) const
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroup(pair, document); FAILED(result))
        return result;
    const RDGroupOptions& options = pair->getGroupOptions();
    RDFieldDefinitionInterface* set = parent ? options.getParentField() : options.getInstanceField();
    if (!set)
        return SetAutomationErrorFromStringId(IID_IArea, HierarchyFieldNotSetStatus);
    return groupFieldInterface(set, IID_IFieldDefinition, field);
}

HRESULT RDAreaProxy::XArea::SetParentIDField(VARIANT field)
{
    const AutomationLock lock;
    return outer()->setHierarchyField(true, field);
}

HRESULT RDAreaProxy::XArea::SetInstanceIDField(VARIANT field)
{
    const AutomationLock lock;
    return outer()->setHierarchyField(false, field);
}

HRESULT RDAreaProxy::setHierarchyField(bool parent, const VARIANT& argument)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    const RDFieldDefinitionInterface* instance = pair->getGroupOptions().getInstanceField();
    if (parent && !instance)
        return SetAutomationErrorFromStringId(IID_IArea, InstanceFieldFirstStatus);
    RDFieldDefinition* field = nullptr;
    bool held = false;
    if (!VariantToFieldDefinition(document, argument, field, held))
        return E_INVALIDARG;
    // The lookup's hold goes on every way out; the options take their own
    // reference.
    const std::unique_ptr<RDFieldDefinition, void (*)(RDFieldDefinition*)> hold(held ? field : nullptr,
        [](RDFieldDefinition* kept) {
            if (kept)
                kept->releaseHold();
        });
    if (parent && (!field->isDatabaseField() || field->getValueType() != instance->getValueType()))
        return SetAutomationErrorFromStringId(IID_IArea, ParentFieldTypeStatus);
    if (!field->isDatabaseField())
        return E_INVALIDARG;
    const RDGroupOptions& current = pair->getGroupOptions();
    if ((parent ? current.getParentField() : current.getInstanceField()) == field)
        return S_OK;
    RDGroupOptions options(current);
    if (parent)
        options.setParentField(field);
    else
        options.setInstanceField(field);
    return finishGroupChange(*pair, &options, *document);
}

// ---- indent ----

HRESULT RDAreaProxy::XArea::get_GroupIndent(LONG* indent)
{
    const AutomationLock lock;
    if (!indent)
        return E_POINTER;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reachGroup(pair, document); FAILED(result))
        return result;
    *indent = pair->getGroupIndent();
    return S_OK;
}

HRESULT RDAreaProxy::XArea::put_GroupIndent(LONG indent)
{
    const AutomationLock lock;
    return outer()->putGroupIndent(indent);
}

HRESULT RDAreaProxy::putGroupIndent(LONG indent)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    if (pair->getGroupIndent() == indent)
        return S_OK;
    pair->setGroupIndent(indent);
    return finishGroupChange(*pair, nullptr, *document);
}

// ---- specified groups ----

HRESULT RDAreaProxy::XArea::get_SpecifiedGroups(VARIANT* groups)
{
    const AutomationLock lock;
    return outer()->getSpecifiedGroups(groups);
}

HRESULT RDAreaProxy::getSpecifiedGroups(VARIANT* groups) const
{
    if (!groups)
        return E_POINTER;
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    const RDGroupOptions& options = pair->getGroupOptions();
    if (options.getSortDirection() != RDGroupOptions::SpecifiedOrder)
        return SetAutomationErrorFromStringId(IID_IArea, NotSpecifiedOrderStatus);
    const RDValueRangeList* list = options.getValueRangeList();
    const int32_t count = list ? list->getCount() : 0;
    const SAFEARRAYBOUND bounds[2] = {{2, 0}, {static_cast<ULONG>(count), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 2, bounds);
    if (!array)
        return E_OUTOFMEMORY;
    for (int32_t i = 0; i < count; ++i) {
        const auto* range = static_cast<const RDValueRange*>(list->ranges.getAt(i));
        const CString* texts[2] = {&range->name, &range->condition};
        for (LONG part = 0; part < 2; ++part) {
            const LONG indexes[2] = {part, i};
            BSTR text = SysAllocString(texts[part]->GetString());
            const HRESULT put = text ? SafeArrayPutElement(array, indexes, text) : E_OUTOFMEMORY;
            SysFreeString(text);
            if (FAILED(put)) {
                (void)SafeArrayDestroy(array);
                return put;
            }
        }
    }
    VariantInit(groups);
    groups->vt = VT_ARRAY | VT_BSTR;
    groups->parray = array;
    return S_OK;
}

HRESULT RDAreaProxy::XArea::put_SpecifiedGroups(VARIANT* groups)
{
    const AutomationLock lock;
    return outer()->putSpecifiedGroups(groups);
}

namespace {

// The text of one element of an array of VARIANT or of BSTR; false for an
// element of another kind.
bool specifiedGroupText(SAFEARRAY* array, VARTYPE type, const LONG* indexes, CString& text)
{
    text.Empty();
    if (type == VT_BSTR) {
        BSTR value = nullptr;
        if (FAILED(SafeArrayGetElement(array, indexes, &value)))
            return false;
        text = value ? CString(value) : CString();
        SysFreeString(value);
        return true;
    }
    VARIANT value;
    VariantInit(&value);
    if (FAILED(SafeArrayGetElement(array, indexes, &value)))
        return false;
    bool ok = true;
    if (value.vt == VT_BSTR)
        text = value.bstrVal ? CString(value.bstrVal) : CString();
    else if (value.vt == (VT_BSTR | VT_BYREF))
        text = value.pbstrVal && *value.pbstrVal ? CString(*value.pbstrVal) : CString();
    else
        ok = value.vt == VT_EMPTY;
    VariantClear(&value);
    return ok;
}

} // namespace

HRESULT RDAreaProxy::putSpecifiedGroups(const VARIANT* groups)
{
    RDGroupAreaPair* pair = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachGroupForChange(pair, document); FAILED(result))
        return result;
    if (pair->getGroupOptions().getSortDirection() != RDGroupOptions::SpecifiedOrder)
        return SetAutomationErrorFromStringId(IID_IArea, NotSpecifiedOrderStatus);
    if (groups && groups->vt == (VT_VARIANT | VT_BYREF))
        groups = groups->pvarVal;
    if (!groups || groups->vt == VT_EMPTY)
        return E_INVALIDARG;
    const bool byReference = (groups->vt & VT_BYREF) != 0;
    const VARTYPE type = static_cast<VARTYPE>(groups->vt & ~(VT_ARRAY | VT_BYREF));
    if ((groups->vt & VT_ARRAY) == 0 || (type != VT_VARIANT && type != VT_BSTR))
        return E_INVALIDARG;
    SAFEARRAY* array = byReference ? (groups->pparray ? *groups->pparray : nullptr) : groups->parray;
    LONG first[2] = {};
    LONG last[2] = {};
    if (!array || SafeArrayGetDim(array) < 2)
        return E_INVALIDARG;
    for (UINT dimension = 0; dimension < 2; ++dimension) {
        if (FAILED(SafeArrayGetLBound(array, dimension + 1, &first[dimension]))
            || FAILED(SafeArrayGetUBound(array, dimension + 1, &last[dimension])))
            return E_INVALIDARG;
    }
    if (last[0] - first[0] + 1 < 2 || last[1] - first[1] + 1 < 1)
        return E_INVALIDARG;
    RDValueRangeList list;
    if (const RDValueRangeList* current = pair->getGroupOptions().getValueRangeList())
        list.othersOption = current->othersOption;
    for (LONG j = first[1]; j <= last[1]; ++j) {
        CString texts[2];
        for (LONG part = 0; part < 2; ++part) {
            // The further dimensions, if any, are read at their lower bounds.
            std::vector<LONG> indexes(SafeArrayGetDim(array), 0);
            for (UINT d = 2; d < indexes.size(); ++d)
                (void)SafeArrayGetLBound(array, d + 1, &indexes[d]);
            indexes[0] = first[0] + part;
            indexes[1] = j;
            if (!specifiedGroupText(array, type, indexes.data(), texts[part]))
                return E_INVALIDARG;
        }
        if (!texts[1].IsEmpty() && !list.addRange(texts[0], texts[1]))
            return E_OUTOFMEMORY;
    }
    RDGroupOptions options(pair->getGroupOptions());
    options.setValueRangeList(&list);
    pair->setGroupOptions(options);
    if (HRESULT cleaned = document->cleanUndoStack(IID_IArea); FAILED(cleaned))
        return cleaned;
    document->setModified(TRUE, FALSE);
    document->fireChange(nullptr, HintGroupOptions, nullptr);
    return S_OK;
}
