/*
 * Reads and changes one row or column grouping of a cross-tab for automation clients. The object
 * keeps no pointer to the grouping: each member that needs it takes the automation mutex, finds
 * the row or column anew from the direction and position, and works on what it finds there. Most
 * puts change a copy of the group options, hand it back to the row or column, and then clear the
 * undo history, send a contents hint and mark the document modified. The background colour is kept
 * on the group itself, outside the options, and the specified groups are put back without a hint.
 */
#include "automation/reportobjects/CMCrossTabGroup.h"

#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/reportobjects/CMCrossTabGroups.h"
#include "automation/reportobjects/CrossTabGroupingField.h"
#include "automation/reportobjects/RDCrossTabObjectProxy.h"
#include "automation/reportobjects/SpecifiedGroupArrays.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IFieldDefinition.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(CMCrossTabGroup, CSDualWrapperObject)

namespace {

// "lmSpecified is not set for sortDirection.."
constexpr uint32_t notSpecifiedOrderString = 31441;
constexpr int32_t crossTabSpecifiedOrder = 3;
constexpr int32_t crossTabOriginalOrder = 2;

// The internal value types whose groupings take a condition.
constexpr int32_t crossTabBooleanType = 8;
constexpr int32_t crossTabDateType = 9;
constexpr int32_t crossTabTimeType = 10;
constexpr int32_t crossTabDateTimeType = 15;

// The automation condition of each stored code, by the field's value type;
// a type not listed has none but lmGCDaily.
struct CrossTabConditionCodes {
    int32_t valueType;
    std::initializer_list<int32_t> conditions;
};

// A condition's place in its list is its stored code, so the order of the entries must stay as it
// is. Code 1 is lmGCWeekly for a date but lmGCByMinute for a time, and lmGCByMinute is code 9 for
// a date-time, after the eight date periods.
const CrossTabConditionCodes crossTabConditionTable[] = {
    {crossTabBooleanType,
        {lmGCAnyValue, lmGCToYes, lmGCToNo, lmGCEveryYes, lmGCEveryNo, lmGCNextIsYes, lmGCNextIsNo}},
    {crossTabDateType,
        {lmGCDaily, lmGCWeekly, lmGCBiweekly, lmGCSemimonthly, lmGCMonthly, lmGCQuarterly, lmGCSemiAnnually,
            lmGCAnnually}},
    {crossTabTimeType, {lmGCBySecond, lmGCByMinute, lmGCByHour, lmGCByAMPM}},
    {crossTabDateTimeType,
        {lmGCDaily, lmGCWeekly, lmGCBiweekly, lmGCSemimonthly, lmGCMonthly, lmGCQuarterly, lmGCSemiAnnually,
            lmGCAnnually, lmGCBySecond, lmGCByMinute, lmGCByHour, lmGCByAMPM}},
};

const CrossTabConditionCodes* crossTabConditionsOf(int32_t valueType)
{
    for (const CrossTabConditionCodes& entry : crossTabConditionTable)
        if (entry.valueType == valueType)
            return &entry;
    return nullptr;
}

// Without a condition field the answer is -1, which matches no table entry, so such a grouping is
// treated like a type that takes no condition.
int32_t conditionFieldType(const RDGroupOptions& options)
{
    const RDFieldDefinitionInterface* field = options.getConditionField();
    return field ? field->getValueType() : -1;
}

} // namespace

CMCrossTabGroup::CMCrossTabGroup(RDReportDocument* document, ICrossTabObject* crossTab, bool rows, uint16_t index)
    : CSDualWrapperObject(document), m_crossTab(crossTab), m_rows(rows ? 1 : 0), m_index(index)
{
    // The reference keeps the interface pointer valid for this object's whole life. It does not
    // keep the cross-tab from being deleted, which is why reachGroup asks for the object again on
    // each call.
    m_crossTab->AddRef();
}

CMCrossTabGroup::~CMCrossTabGroup()
{
    m_crossTab->Release();
}

RDReportDocument* CMCrossTabGroup::getReportDocument() const
{
    return static_cast<RDReportDocument*>(m_document);
}

void* CMCrossTabGroup::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ICrossTabGroup || iid == IID_IDispatch)
        return static_cast<ICrossTabGroup*>(&m_xCrossTabGroup);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

// Takes no lock itself: callers hold the automation mutex before they call and for as long as they
// use the two pointers. Neither pointer may be kept beyond the call, since a later deletion can
// change what the position holds.
HRESULT CMCrossTabGroup::reachGroup(RDCrossTabObject*& crossTab, RDGridGroup*& group) const
{
    crossTab = CrossTabObjectOfInterface(m_crossTab);
    group = nullptr;
    // A position that no grouping holds any more (after deletions) reaches
    // nothing: the definition's lists are never read past their end.
    if (!crossTab || m_index < 1 || m_index > CrossTabGroupCount(*crossTab, m_rows != 0))
        return E_POINTER;
    // Rows and columns share the base RDGridGroup, so the callers need not know the direction.
    // With three rows, positions 1 to 3 get here and 4 has already been refused above.
    group = m_rows ? static_cast<RDGridGroup*>(crossTab->getRow(m_index))
                   : static_cast<RDGridGroup*>(crossTab->getColumn(m_index));
    return group ? S_OK : E_POINTER;
}

HRESULT CMCrossTabGroup::reachGroupForChange(RDCrossTabObject*& crossTab, RDGridGroup*& group) const
{
    if (const HRESULT reached = reachGroup(crossTab, group); FAILED(reached))
        return reached;
    // A cross-tab that is in no section is refused in the same way as one whose section is not in
    // design.
    const RDSection* section = crossTab->getSection();
    return section && (section->getState() & RDSection::DesignState) ? S_OK : E_ACCESSDENIED;
}

const RDGroupOptions* CMCrossTabGroup::optionsOf(const RDGridGroup& group)
{
    // A missing condition and a condition of another class both end as null here, so callers have
    // a single case to test. The pointer returned leads into the group's own condition.
    const auto* condition = dynamic_cast<const RDCrossTabGroupCondition*>(group.getCondition());
    return condition ? &condition->getOptions() : nullptr;
}

HRESULT CMCrossTabGroup::reachOptionsForChange(RDCrossTabObject*& crossTab, RDGridGroup*& group,
    const RDGroupOptions*& options) const
{
    if (const HRESULT reached = reachGroupForChange(crossTab, group); FAILED(reached))
        return reached;
    options = optionsOf(*group);
    return options ? S_OK : E_POINTER;
}

HRESULT CMCrossTabGroup::announceChange(RDCrossTabObject& crossTab)
{
    RDReportDocument* document = getReportDocument();
    if (!document)
        return E_POINTER;
    // The history is cleared before the hint goes out. If clearing fails, no hint is sent and the
    // modified mark is not set here.
    if (const HRESULT cleaned = document->cleanUndoStack(IID_ICrossTabGroup); FAILED(cleaned))
        return cleaned;
    // The record lives on the stack, so it is valid only while fireChange runs.
    RDChangeObjectContentsData record(&crossTab);
    document->fireChange(nullptr, RDEditHints::ObjectContents, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

// Setting the options is done on the row or the column class, so the group's real class is looked
// up first. A group that is neither is left as it was.
void CMCrossTabGroup::handBack(RDGridGroup& group, const RDGroupOptions& options)
{
    if (auto* row = dynamic_cast<RDCrossTabRow*>(&group))
        row->setGroupOptions(options);
    else if (auto* column = dynamic_cast<RDCrossTabColumn*>(&group))
        column->setGroupOptions(options);
}

HRESULT CMCrossTabGroup::applyOptions(RDCrossTabObject& crossTab, RDGridGroup& group, const RDGroupOptions& options)
{
    handBack(group, options);
    return announceChange(crossTab);
}

HRESULT CMCrossTabGroup::getOptionFlag(int32_t word, VARIANT_BOOL* value) const
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    if (const HRESULT reached = reachGroup(crossTab, group); FAILED(reached))
        return reached;
    // A group without options reads as false and not as an error, whereas putOptionFlag answers
    // E_POINTER for it.
    const RDGroupOptions* options = optionsOf(*group);
    *value = options && options->getOptionWord(word) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMCrossTabGroup::putOptionFlag(int32_t word, VARIANT_BOOL value)
{
    const AutomationLock lock;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    const RDGroupOptions* options = nullptr;
    if (const HRESULT reached = reachOptionsForChange(crossTab, group, options); FAILED(reached))
        return reached;
    // Brought to 0 or 1 before the comparison: VARIANT_TRUE is -1, which would never equal a
    // stored 1, and setting the current value again would then clear the undo history for nothing.
    const int16_t flag = value != 0 ? 1 : 0;
    if (options->getOptionWord(word) == flag)
        return S_OK;
    RDGroupOptions copy(*options);
    copy.setOptionWord(word, flag);
    return applyOptions(*crossTab, *group, copy);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::get_Parent(ICrossTabObject** crossTab)
{
    const AutomationLock lock;
    if (!crossTab)
        return E_POINTER;
    *crossTab = nullptr;
    RDCrossTabObject* object = CrossTabObjectOfInterface(outer()->m_crossTab);
    if (!object)
        return E_POINTER;
    return object->queryProxyInterface(IID_ICrossTabObject, reinterpret_cast<void**>(crossTab));
}

HRESULT CMCrossTabGroup::XCrossTabGroup::get_Field(IFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    if (const HRESULT reached = outer()->reachGroup(crossTab, group); FAILED(reached))
        return reached;
    const RDGroupOptions* options = optionsOf(*group);
    // Null options, no condition field and a field of another class all lead to the one E_POINTER
    // below.
    auto* condition = options ? dynamic_cast<RDFieldDefinition*>(options->getConditionField()) : nullptr;
    if (!condition)
        return E_POINTER;
    return condition->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(field));
}

HRESULT CMCrossTabGroup::XCrossTabGroup::put_Field(VARIANT field)
{
    const AutomationLock lock;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    const RDGroupOptions* options = nullptr;
    if (const HRESULT reached = outer()->reachOptionsForChange(crossTab, group, options); FAILED(reached))
        return reached;
    RDGroupOptions copy(*options);
    // The field is read before anything is handed back, so an argument that names no usable field
    // leaves the grouping and the undo history untouched.
    CrossTabGroupingField named;
    if (!named.read(outer()->getReportDocument(), field))
        return E_INVALIDARG;
    copy.setConditionField(named.get());
    return outer()->applyOptions(*crossTab, *group, copy);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::get_Condition(LMGroupCondition* condition)
{
    const AutomationLock lock;
    if (!condition)
        return E_POINTER;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    if (const HRESULT reached = outer()->reachGroup(crossTab, group); FAILED(reached))
        return reached;
    const RDGroupOptions* options = optionsOf(*group);
    const CrossTabConditionCodes* codes = options ? crossTabConditionsOf(conditionFieldType(*options)) : nullptr;
    // For a date field, stored code 4 answers lmGCMonthly. A code outside the list, negative or
    // too large, answers lmGCDaily and is never used as an index.
    const int32_t code = options ? options->getCondition() : 0;
    *condition = codes && code >= 0 && code < static_cast<int32_t>(codes->conditions.size())
        ? static_cast<LMGroupCondition>(codes->conditions.begin()[code])
        : lmGCDaily;
    return S_OK;
}

HRESULT CMCrossTabGroup::XCrossTabGroup::put_Condition(LMGroupCondition condition)
{
    const AutomationLock lock;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    const RDGroupOptions* options = nullptr;
    if (const HRESULT reached = outer()->reachOptionsForChange(crossTab, group, options); FAILED(reached))
        return reached;
    RDGroupOptions copy(*options);
    // Stays 0 for a type that is not in the table, so whatever value the client gave is stored as
    // code 0.
    int32_t code = 0;
    if (const CrossTabConditionCodes* codes = crossTabConditionsOf(conditionFieldType(copy))) {
        // For a listed type the value must be found: lmGCMonthly on a date field gives 4, while
        // lmGCByHour on a date field leaves -1 and is refused before any change.
        code = -1;
        for (size_t i = 0; i < codes->conditions.size(); ++i)
            if (codes->conditions.begin()[i] == condition)
                code = static_cast<int32_t>(i);
        if (code < 0)
            return E_INVALIDARG;
    }
    copy.setCondition(code);
    return outer()->applyOptions(*crossTab, *group, copy);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::get_SortDirection(LMSortDirection* direction)
{
    const AutomationLock lock;
    if (!direction)
        return E_POINTER;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    if (const HRESULT reached = outer()->reachGroup(crossTab, group); FAILED(reached))
        return reached;
    const RDGroupOptions* options = optionsOf(*group);
    *direction = static_cast<LMSortDirection>(options ? options->getSortDirection() : 0);
    return S_OK;
}

HRESULT CMCrossTabGroup::XCrossTabGroup::put_SortDirection(LMSortDirection direction)
{
    const AutomationLock lock;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    const RDGroupOptions* options = nullptr;
    if (const HRESULT reached = outer()->reachOptionsForChange(crossTab, group, options); FAILED(reached))
        return reached;
    // Original order lies inside the range of the other two tests, so it needs a test of its own.
    // The value is checked only after the grouping was reached, so outside design even a bad value
    // answers E_ACCESSDENIED.
    if (direction < lmAscendingOrder || direction > lmSpecifiedOrder || direction == crossTabOriginalOrder)
        return E_INVALIDARG;
    // Returning here keeps the undo history and the modified state when nothing would change.
    if (options->getSortDirection() == direction)
        return S_OK;
    RDGroupOptions copy(*options);
    copy.setSortDirection(direction);
    return outer()->applyOptions(*crossTab, *group, copy);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::get_BackColor(LONG* colour)
{
    const AutomationLock lock;
    if (!colour)
        return E_POINTER;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    if (const HRESULT reached = outer()->reachGroup(crossTab, group); FAILED(reached))
        return reached;
    *colour = static_cast<LONG>(group->getColour());
    return S_OK;
}

HRESULT CMCrossTabGroup::XCrossTabGroup::put_BackColor(LONG colour)
{
    const AutomationLock lock;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    // The options are not needed, so a group without them can still be given a colour.
    if (const HRESULT reached = outer()->reachGroupForChange(crossTab, group); FAILED(reached))
        return reached;
    // The cast keeps all 32 bits, so a client's -1 is compared and stored as 0xFFFFFFFF and reads
    // back as -1.
    if (group->getColour() == static_cast<uint32_t>(colour))
        return S_OK;
    group->setColour(static_cast<uint32_t>(colour));
    return outer()->announceChange(*crossTab);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::get_EnableSuppressSubtotal(VARIANT_BOOL* value)
{
    // The mutex is taken and `value` checked inside getOptionFlag; the put below relies on
    // putOptionFlag in the same way.
    return outer()->getOptionFlag(RDCrossTabGroupCondition::EnableSuppressSubtotal, value);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::put_EnableSuppressSubtotal(VARIANT_BOOL value)
{
    return outer()->putOptionFlag(RDCrossTabGroupCondition::EnableSuppressSubtotal, value);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::get_EnableSuppressLabel(VARIANT_BOOL* value)
{
    return outer()->getOptionFlag(RDCrossTabGroupCondition::EnableSuppressLabel, value);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::put_EnableSuppressLabel(VARIANT_BOOL value)
{
    return outer()->putOptionFlag(RDCrossTabGroupCondition::EnableSuppressLabel, value);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::get_SpecifiedGroups(VARIANT* groups)
{
    const AutomationLock lock;
    if (!groups)
        return E_POINTER;
    // Initialised, not cleared: whatever the caller's variant held is overwritten without being
    // freed. The early failures below therefore leave it empty.
    VariantInit(groups);
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    if (const HRESULT reached = outer()->reachGroup(crossTab, group); FAILED(reached))
        return reached;
    const RDGroupOptions* options = optionsOf(*group);
    if (!options || options->getSortDirection() != crossTabSpecifiedOrder)
        return SetAutomationErrorFromStringId(IID_ICrossTabGroup, notSpecifiedOrderString);
    return SpecifiedGroupsToVariant(*options, groups);
}

HRESULT CMCrossTabGroup::XCrossTabGroup::put_SpecifiedGroups(VARIANT* groups)
{
    const AutomationLock lock;
    RDCrossTabObject* crossTab = nullptr;
    RDGridGroup* group = nullptr;
    // Not reachOptionsForChange, which would answer E_POINTER for a group without options; here
    // such a group gets the same specified-order error as in the get.
    if (const HRESULT reached = outer()->reachGroupForChange(crossTab, group); FAILED(reached))
        return reached;
    const RDGroupOptions* options = optionsOf(*group);
    if (!options || options->getSortDirection() != crossTabSpecifiedOrder)
        return SetAutomationErrorFromStringId(IID_ICrossTabGroup, notSpecifiedOrderString);
    // The new list is built completely before the options are copied, so an array that cannot be
    // read leaves the present groups in place.
    std::unique_ptr<RDValueRangeList> list;
    if (const HRESULT read = SpecifiedGroupsFromVariant(groups, options->getValueRangeList(), list); FAILED(read))
        return read;
    RDGroupOptions copy(*options);
    // `list` remains the owner and frees its ranges when the method returns; only a plain pointer
    // is passed here.
    copy.setValueRangeList(list.get());
    // Handed back directly because applyOptions would also send the contents hint. The steps that
    // follow are those of announceChange without the hint, so a change made there may be needed
    // here too.
    handBack(*group, copy);
    RDReportDocument* document = outer()->getReportDocument();
    if (!document)
        return E_POINTER;
    if (const HRESULT cleaned = document->cleanUndoStack(IID_ICrossTabGroup); FAILED(cleaned))
        return cleaned;
    document->setModified(TRUE, FALSE);
    return S_OK;
}
