// The current values and ranges of a parameter field's automation object:
// the entry the report's data context keeps for the parameter.
#include "automation/parameters/CMParameterContext.h"
#include "automation/parameters/ParameterValueIntake.h"
#include "automation/parameters/ParameterValueVariant.h"
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"

namespace {

// Reads, replaces, adds and clears a parameter's current values and ranges for automation clients.
// The interface methods first take the automation lock, then reach the stored values through
// findEntry, where success with a null entry means that nothing is kept for the parameter. Methods
// that change values start with fieldForChange, and the set and add methods then pass their
// VARIANTs to takeValue with the position to write. applyToCurrentValues is the step that changes
// the entry: it refuses a duplicate, then replaces or appends. Clients count values and ranges
// from 1, the entry from 0.
constexpr uint8_t IncludeUpperBound = 1;
constexpr uint8_t IncludeLowerBound = 2;
constexpr uint8_t NoUpperBound = 4;
constexpr uint8_t NoLowerBound = 8;

// Goes through the constants because VARIANT_TRUE is -1, while a plain conversion of true would
// give 1.
VARIANT_BOOL currentBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Flags that both include and leave open one bound, or leave open both,
// describe no range.
bool validInclusion(LONG inclusion)
{
    // Also rejects bits above the four flags, which AddCurrentRange would lose when it narrows to
    // uint8_t: 256 would turn into 0 and pass as a range with both bounds excluded.
    if (inclusion < 0 || inclusion >= 16)
        return false;
    const auto has = [&](uint8_t flag) { return (inclusion & flag) != 0; };
    // For example 3 (both bounds included), 6 (from the lower bound up) and 0 (both bounds
    // excluded) pass, while 5, 10 and 12 each hold a contradictory pair.
    return !(has(NoLowerBound) && has(IncludeLowerBound)) && !(has(NoUpperBound) && has(IncludeUpperBound))
        && !(has(NoUpperBound) && has(NoLowerBound));
}

} // namespace

// S_OK does not promise an entry: callers must test the pointer as well as the result. It is
// cleared first, so it is also null when the field or the document is gone and E_POINTER comes
// back.
HRESULT RDPromptingVarFieldDefinitionProxy::findEntry(DSPromptingVarValue*& entry) const
{
    entry = nullptr;
    const RDPromptingVarFieldDefinition* field = getField();
    RDReportDocument* document = getReportDocument();
    if (!field || !document)
        return E_POINTER;
    return CMParameterContext::findEntry(*document, field->getNumber(), IID_IParameterFieldDefinition, entry);
}

// Only the first stored item is looked at. A discrete parameter needs a discrete value at position
// 0; with any other kind the first range decides, and it counts only if it has a start value.
bool RDPromptingVarFieldDefinitionProxy::hasFirstCurrentValue(const RDPromptingVarFieldDefinition& field,
    const DSPromptingVarValue& entry)
{
    if (field.getDiscreteOrRangeKind() == RDPromptingVarFieldDefinition::DiscreteKind)
        return entry.getNthDiscreteValue(0) != nullptr;
    const RDPromptingVarFieldDefinition::Value* start = nullptr;
    const RDPromptingVarFieldDefinition::Value* end = nullptr;
    uint8_t flags = 0;
    return entry.getNthRange(0, start, end, flags) && start;
}

// Tells whether the main report supplies this parameter. That is possible only in a subreport: the
// link object the main report's definition holds for this document is searched for the field's
// number.
bool RDPromptingVarFieldDefinitionProxy::isFedByLink(const RDPromptingVarFieldDefinition& field) const
{
    RDReportDocument* document = getReportDocument();
    if (!document || document->isTopLevel())
        return false;
    const RDReportDefinition* main = document->getTopLevelReportDocument()->getReportDefinition();
    const RDSubreportPromptingVarLinkObject* links = main ? main->getLinkObject(document) : nullptr;
    const uint16_t id = field.getNumber();
    return links && links->getLinks().find(&id);
}

// Writes one converted value or range at `index`, which counts from 0. An index equal to the
// number of stored items appends; any other index replaces through setValue. With two values
// stored, index 2 adds a third, while index 0 sets the value anew. The caller must have made sure
// that the field exists, as getField is not tested here.
HRESULT RDPromptingVarFieldDefinitionProxy::applyToCurrentValues(DSPromptingVarValue& entry, int32_t index,
    const ParameterIntake& taken, bool range, uint8_t inclusion) const
{
    const int32_t type = getField()->getValueType();
    const int32_t count = range ? entry.getNumberOfRanges() : entry.getNumberOfValues();
    // Compares only with the items before `index`, so index 0 skips the check and setting a value
    // equal to the present one is no error. When appending, index equals the count and each stored
    // item is compared.
    for (int32_t i = 0; i < index && i < count; ++i) {
        bool same = false;
        if (range) {
            const RDPromptingVarFieldDefinition::Value* start = nullptr;
            const RDPromptingVarFieldDefinition::Value* end = nullptr;
            uint8_t flags = 0;
            // Ranges are the same only if their flags match too: 1 to 5 with both bounds included
            // (3) and 1 to 5 with both excluded (0) can stand side by side.
            if (entry.getNthRange(i, start, end, flags) && flags == inclusion) {
                // A missing bound takes part in the comparison as a default-constructed Value, so
                // that SameParameterValue always gets an object to refer to.
                const RDPromptingVarFieldDefinition::Value none;
                same = SameParameterValue(type, start ? *start : none, taken.value)
                    && SameParameterValue(type, end ? *end : none, taken.end);
            }
        } else {
            const RDPromptingVarFieldDefinition::Value* stored = entry.getNthDiscreteValue(i);
            same = SameParameterValue(type, stored ? *stored : RDPromptingVarFieldDefinition::Value(), taken.value);
        }
        if (same)
            return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, ValueExistsMessage);
    }
    // The entry takes null as a null pointer, not as a Value with isNull set; the end of a range
    // is passed the same way.
    const RDPromptingVarFieldDefinition::Value* value = taken.value.isNull ? nullptr : &taken.value;
    // A database parameter's null is its one value, not one more.
    const bool databaseNull = !value && getField()->getParameterType() >= RDPromptingVarFieldDefinition::StoredProcedureParameter;
    uint32_t status = 0;
    // The second test sends a database parameter's null to setValue even where the index asks for
    // an append.
    if (index != count || (databaseNull && !range))
        status = entry.setValue(value);
    else if (range)
        status = entry.addRange(value, taken.end.isNull ? nullptr : &taken.end, inclusion);
    else
        status = entry.addValue(value);
    return status ? SetAutomationErrorFromStatus(IID_IParameterFieldDefinition, status) : S_OK;
}

// True when the field is in use, has no first value and is not supplied by a link. An unused
// parameter never needs a value, whatever is stored for it.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NeedsCurrentValue(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    DSPromptingVarValue* entry = nullptr;
    if (const HRESULT result = outer()->findEntry(entry); FAILED(result))
        return result;
    // The link counts only while there is no entry. Once one exists, its contents decide, so a
    // linked parameter in use whose entry is empty does report a need.
    const bool linked = !entry && outer()->isFedByLink(*field);
    const bool hasFirst = entry && hasFirstCurrentValue(*field, *entry);
    *value = currentBool(!linked && field->getUseCount() != 0 && !hasFirst);
    return S_OK;
}

// Unlike get_NeedsCurrentValue, this ignores use count and links: it reports just whether a first
// value or range is stored.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_IsCurrentValueSet(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    DSPromptingVarValue* entry = nullptr;
    if (const HRESULT result = outer()->findEntry(entry); FAILED(result))
        return result;
    *value = currentBool(entry && hasFirstCurrentValue(*field, *entry));
    return S_OK;
}

// Gives the first discrete value. Having none is no error here: the bad index from
// GetNthCurrentValue becomes S_OK, and the VARIANT stays VT_EMPTY. The lock is taken again in the
// inner call, so it must allow the same thread to enter twice.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_CurrentValue(VARIANT* value)
{
    AutomationLock lock;
    const HRESULT result = GetNthCurrentValue(1, value);
    return result == DISP_E_BADINDEX ? S_OK : result;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::SetCurrentValue(VARIANT value,
    VARIANT valueType)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    // Position 0 asks for the value to be set, not added to the others. This is the one call here
    // that hands on the client's value type; the add methods pass null for it.
    return outer()->takeValue(value, &valueType, true, 0, nullptr, 0);
}

// A parameter without an entry has zero values and still returns S_OK. Ranges are counted apart,
// by get_NumberOfCurrentRanges.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NumberOfCurrentValues(SHORT* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    DSPromptingVarValue* entry = nullptr;
    if (const HRESULT result = outer()->findEntry(entry); FAILED(result))
        return result;
    *count = entry ? static_cast<SHORT>(entry->getNumberOfValues()) : 0;
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NumberOfCurrentRanges(SHORT* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    DSPromptingVarValue* entry = nullptr;
    if (const HRESULT result = outer()->findEntry(entry); FAILED(result))
        return result;
    *count = entry ? static_cast<SHORT>(entry->getNumberOfRanges()) : 0;
    return S_OK;
}

// With three values stored, indexes 1 to 3 are valid and read positions 0 to 2; 0 and 4 give
// DISP_E_BADINDEX.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::GetNthCurrentValue(SHORT index, VARIANT* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    // Initialised before the further checks, so each later failure leaves the client a valid empty
    // VARIANT. VariantInit releases nothing, so whatever the VARIANT held before is not freed.
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    if (const HRESULT result = checkValuesReadable(*field); FAILED(result))
        return result;
    SHORT count = 0;
    if (const HRESULT result = get_NumberOfCurrentValues(&count); FAILED(result))
        return result;
    if (index < 1 || index > count)
        return DISP_E_BADINDEX;
    DSPromptingVarValue* entry = nullptr;
    if (const HRESULT result = outer()->findEntry(entry); FAILED(result) || !entry)
        return result;
    const RDPromptingVarFieldDefinition::Value* stored = entry->getNthDiscreteValue(index - 1);
    // A stored null comes back as VT_EMPTY with S_OK, so the client cannot tell it from an unset
    // value by the VARIANT alone.
    return stored ? ParameterValueToVariant(*stored, field->getValueType(), value) : S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::AddCurrentValue(VARIANT value)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    LMDiscreteOrRangeKind kind = lmDiscreteValue;
    if (const HRESULT result = get_DiscreteOrRangeKind(&kind); FAILED(result))
        return result;
    // Only a pure range parameter is turned away. A parameter that takes both kinds passes here
    // and in AddCurrentRange.
    if (kind == lmRangeValue)
        return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, NotRangeMessage);
    SHORT count = 0;
    if (const HRESULT result = get_NumberOfCurrentValues(&count); FAILED(result))
        return result;
    // The present count is the position after the last value, which means append.
    return outer()->takeValue(value, nullptr, true, count, nullptr, 0);
}

// Returns both bounds and the flags together. A bound that is not stored leaves its VARIANT empty,
// so the client needs the flags to read the range correctly. If converting the end fails, the
// start has already been filled in.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::GetNthCurrentRange(SHORT index,
    VARIANT* start, VARIANT* end, LMRangeInfo* inclusion)
{
    AutomationLock lock;
    if (!start || !end || !inclusion)
        return E_POINTER;
    VariantInit(start);
    VariantInit(end);
    *inclusion = lmRangeNotIncludeUpperLowerBound;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    if (const HRESULT result = checkValuesReadable(*field); FAILED(result))
        return result;
    SHORT count = 0;
    if (const HRESULT result = get_NumberOfCurrentRanges(&count); FAILED(result))
        return result;
    if (index < 1 || index > count)
        return DISP_E_BADINDEX;
    DSPromptingVarValue* entry = nullptr;
    if (const HRESULT result = outer()->findEntry(entry); FAILED(result) || !entry)
        return result;
    const RDPromptingVarFieldDefinition::Value* first = nullptr;
    const RDPromptingVarFieldDefinition::Value* last = nullptr;
    uint8_t flags = 0;
    if (!entry->getNthRange(index - 1, first, last, flags))
        return S_OK;
    *inclusion = static_cast<LMRangeInfo>(flags);
    if (first) {
        if (const HRESULT result = ParameterValueToVariant(*first, field->getValueType(), start); FAILED(result))
            return result;
    }
    return last ? ParameterValueToVariant(*last, field->getValueType(), end) : S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::AddCurrentRange(VARIANT start, VARIANT end,
    LMRangeInfo inclusion)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    LMDiscreteOrRangeKind kind = lmDiscreteValue;
    if (const HRESULT result = get_DiscreteOrRangeKind(&kind); FAILED(result))
        return result;
    if (kind == lmDiscreteValue)
        return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, NotDiscreteMessage);
    // Both VARIANTs must have the same type even when one end is open and its VARIANT is not used.
    if (start.vt != end.vt)
        return DISP_E_TYPEMISMATCH;
    if (!validInclusion(inclusion))
        return E_INVALIDARG;
    SHORT count = 0;
    if (const HRESULT result = get_NumberOfCurrentRanges(&count); FAILED(result))
        return result;
    const auto flags = static_cast<uint8_t>(inclusion);
    // An open end takes the given bound for both ends.
    const VARIANT& value = (flags & NoUpperBound) || !(flags & NoLowerBound) ? start : end;
    // With flags 6 (no upper bound) both references name `start`, with 9 (no lower bound) both
    // name `end`, and with 3 each names its own. The value given for the open side is thus
    // ignored, and the flags alone record that the side is open.
    const VARIANT& last = (flags & NoUpperBound) ? start : end;
    return outer()->takeValue(value, nullptr, true, count, &last, flags);
}

// Clears the contents through the entry and leaves the entry itself in place. Without an entry
// there is nothing to clear, and the call succeeds.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::ClearCurrentValueAndRange()
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    DSPromptingVarValue* entry = nullptr;
    if (const HRESULT result = outer()->findEntry(entry); FAILED(result))
        return result;
    if (entry)
        entry->clearValues();
    return S_OK;
}
