// The default values, their descriptions and order, and the value intake of
// a parameter field's automation object.
#include "automation/parameters/ParameterValueIntake.h"
#include "automation/parameters/ParameterValueVariant.h"
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

using DefaultParameterValue = RDPromptingVarFieldDefinition::Value;

// Indexes from clients count from 1. Both bounds are needed: without the lower one 0 would pass
// and `index - 1` would become -1. With three values 1 to 3 pass, 0 and 4 fail; an empty list
// refuses every index.
bool inDescriptionRange(SHORT index, const RDPromptingVarFieldDefinition& field)
{
    return index >= 1 && static_cast<size_t>(index) <= field.getDefaultValues().size();
}

} // namespace

// The edit mask decides, not the value: a field with a password mask gives none of its default
// values to the getters that call this first.
HRESULT RDPromptingVarFieldDefinitionProxy::checkValuesReadable(const RDPromptingVarFieldDefinition& field)
{
    return RDPromptingVarFieldDefinition::isPasswordMask(field.getEditMask()) ? E_ACCESSDENIED : S_OK;
}

// `index` counts from 0 here, unlike the SHORT indexes of the interface methods. For default
// values an index equal to the size of the list means append. A null `valueType` leaves the type
// to the field.
HRESULT RDPromptingVarFieldDefinitionProxy::takeValue(const VARIANT& value, const VARIANT* valueType,
    bool toCurrentValues, int32_t index, const VARIANT* rangeEnd, uint8_t inclusion)
{
    // Texts copied on the way may run out of memory; no exception leaves
    // the COM method.
    try {
        return intakeValue(value, valueType, toCurrentValues, index, rangeEnd, inclusion);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The type, the password rule, the conversion and the target entry are all settled before the
// first setter is called, so a refusal up to there returns with nothing stored. Only then are the
// type and the value written, in that order, and the change announced.
HRESULT RDPromptingVarFieldDefinitionProxy::intakeValue(const VARIANT& value, const VARIANT* valueType,
    bool toCurrentValues, int32_t index, const VARIANT* rangeEnd, uint8_t inclusion)
{
    RDPromptingVarFieldDefinition* field = getField();
    if (!field)
        return E_POINTER;
    // An empty VARIANT takes the place of a type the caller did not give, so that the type lookup
    // has one form of call.
    VARIANT missing;
    VariantInit(&missing);
    int32_t type = 0;
    if (const HRESULT result = ParameterValueTypeOf(valueType ? *valueType : missing, field->getValueType(), type);
        FAILED(result))
        return result;
    // A password typed as a default value would be saved with the report.
    if (!toCurrentValues && RDPromptingVarFieldDefinition::isPasswordMask(field->getEditMask()))
        return E_ACCESSDENIED;
    // The converted value waits in this local until the target and the type are ready; a value
    // that cannot be converted returns before either is touched.
    ParameterIntake taken;
    if (const HRESULT result = TakeParameterValue(*field, type, value, rangeEnd, IID_IParameterFieldDefinition, taken);
        FAILED(result))
        return result;
    DSPromptingVarValue* entry = nullptr;
    if (toCurrentValues) {
        // Two outcomes must be told apart: a failed lookup returns its own error, while a
        // successful one may still leave `entry` null.
        if (const HRESULT result = findEntry(entry); FAILED(result))
            return result;
        // Without a data context the value has nowhere to go; it is never
        // taken for a default value instead.
        if (!entry)
            return SetAutomationErrorFromStatus(IID_IParameterFieldDefinition, Status::NotSupported);
    }
    // The value was converted to `type` above, so the field has to take on that type before it
    // stores the value. A value of the field's present type skips this step.
    if (type != field->getValueType()) {
        if (const uint32_t status = field->setValueType(type))
            return SetAutomationErrorFromStatus(IID_IParameterFieldDefinition, status);
        // The entry let go of the parameter when its type changed.
        if (entry)
            entry->setFieldDefinition(field);
    }
    // A null entry can only mean a default value here, because a request for current values
    // without an entry has already returned. The range flag and the inclusion go only to the
    // current values; the callers for default values pass no range end and 0.
    const HRESULT applied = entry ? applyToCurrentValues(*entry, index, taken, rangeEnd != nullptr, inclusion)
                                  : applyToDefaultValues(*field, index, taken);
    if (FAILED(applied))
        return applied;
    noteChange(HintParameterChanged);
    return S_OK;
}

// Replaces the value at `index`, or appends when `index` is one past the last. With two values,
// index 1 replaces the second and index 2 adds a third. Index 0 on an empty list appends as well,
// which is how SetDefaultValue sets a first value.
HRESULT RDPromptingVarFieldDefinitionProxy::applyToDefaultValues(RDPromptingVarFieldDefinition& field, int32_t index,
    const ParameterIntake& taken)
{
    // The size is read here, after any change of type in intakeValue, so the choice follows the
    // list as it stands now.
    const bool append = static_cast<size_t>(index) == field.getDefaultValues().size();
    // An appended value starts with an empty description. A null value is handed over in two ways:
    // as the value itself when appending, as a null pointer when replacing.
    const uint32_t status = append ? field.addDefaultValue(taken.value, CString())
                                   : field.setDefaultValue(index, taken.value.isNull ? nullptr : &taken.value);
    return status ? SetAutomationErrorFromStatus(IID_IParameterFieldDefinition, status) : S_OK;
}

// Asks for the value at position 0 and keeps only whether there was one; the value itself is
// dropped, so no password check is made. FALSE is written before the field is looked up, so a
// missing field leaves a defined answer.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_IsDefaultValueSet(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    DefaultParameterValue first;
    *value = field->getDefaultValue(0, first) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// A field without default values answers S_OK with an empty VARIANT, so a client tells "none" by
// VT_EMPTY and not by an error.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_DefaultValue(VARIANT* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    // Initialised, not cleared: the caller's VARIANT is treated as raw storage, and nothing it
    // held before is released.
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    // Comes before the test for an empty list, so a password field answers E_ACCESSDENIED whether
    // or not it has a value.
    if (const HRESULT result = checkValuesReadable(*field); FAILED(result))
        return result;
    const std::vector<DefaultParameterValue>& values = field->getDefaultValues();
    return values.empty() ? S_OK : ParameterValueToVariant(values.front(), field->getValueType(), value);
}

// Sets position 0: the first value is replaced, or added when there is none, and later values are
// not addressed. It is the one default value setter here that passes on a type from the client, so
// it can change the field's type.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::SetDefaultValue(VARIANT value,
    VARIANT valueType)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    // Used for its refusal only; takeValue looks up the field again for itself.
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    return outer()->takeValue(value, &valueType, false, 0, nullptr, 0);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NumberOfDefaultValues(SHORT* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *count = static_cast<SHORT>(field->getDefaultValues().size());
    return S_OK;
}

// The index is checked before the password mask, so a bad index answers DISP_E_BADINDEX even on a
// password field. Index 3 reads element 2 of the list.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::GetNthDefaultValue(SHORT index, VARIANT* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    if (!inDescriptionRange(index, *field))
        return DISP_E_BADINDEX;
    if (const HRESULT result = checkValuesReadable(*field); FAILED(result))
        return result;
    return ParameterValueToVariant(field->getDefaultValues()[static_cast<size_t>(index - 1)], field->getValueType(),
        value);
}

// The upper bound is one wider than in inDescriptionRange, so that the position after the last
// value can be filled. With two values, 3 appends and 4 is refused.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::SetNthDefaultValue(SHORT index, VARIANT value)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    if (index < 1 || static_cast<size_t>(index) > field->getDefaultValues().size() + 1)
        return DISP_E_BADINDEX;
    return outer()->takeValue(value, nullptr, false, index - 1, nullptr, 0);
}

// Passing the current size as the index makes applyToDefaultValues append.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::AddDefaultValue(VARIANT value)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    return outer()->takeValue(value, nullptr, false, static_cast<int32_t>(field->getDefaultValues().size()), nullptr,
        0);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::DeleteNthDefaultValue(SHORT index)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    // The range has to be checked here, since the removal below reports nothing back and the
    // change is announced after it in any case.
    if (!inDescriptionRange(index, *field))
        return DISP_E_BADINDEX;
    field->removeDefaultValue(index - 1);
    outer()->noteChange(HintParameterChanged);
    return S_OK;
}

// The outcome of the lookup is not looked at: the text handed back is whatever `description`
// holds, and that starts out empty.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NthValueDescription(SHORT index,
    BSTR* text)
{
    AutomationLock lock;
    if (!text)
        return E_POINTER;
    *text = nullptr;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    if (!inDescriptionRange(index, *field))
        return DISP_E_BADINDEX;
    CString description;
    (void)field->getValueDescription(index - 1, description);
    return ReturnBstr(text, description);
}

// A description belongs to an existing value, so the index may not go one past the end as in
// SetNthDefaultValue.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_NthValueDescription(SHORT index, BSTR text)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    if (!inDescriptionRange(index, *field))
        return DISP_E_BADINDEX;
    (void)field->setValueDescription(index - 1, CString(text ? text : u""));
    // Descriptions, sorting and the description-only switch announce a picklist change; setting or
    // deleting a value announces a parameter change.
    outer()->noteChange(HintPicklistChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableShowDescriptionOnly(
    VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *value = field->getShowDescriptionOnly() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// The 0 for a missing field only keeps this line from reading through a null pointer; the field is
// left for putFlag to deal with.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EnableShowDescriptionOnly(
    VARIANT_BOOL value)
{
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return outer()->putFlag(field ? field->getShowDescriptionOnly() : 0, value, HintPicklistChanged,
        [](auto& changed, int16_t on) { changed.setShowDescriptionOnly(on); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_PicklistSortMethod(
    LMParameterPicklistSortMethod* method)
{
    AutomationLock lock;
    if (!method)
        return E_POINTER;
    *method = lmNoSort;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *method = static_cast<LMParameterPicklistSortMethod>(field->getPicklistSortMethod());
    return S_OK;
}

// Permission is checked before the argument, so a method out of range on a locked report answers
// E_ACCESSDENIED or whatever fieldForChange refuses with, not E_INVALIDARG.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_PicklistSortMethod(
    LMParameterPicklistSortMethod method)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    // The check relies on the enumeration running without gaps from lmNoSort to
    // lmNumericDescending.
    if (method < lmNoSort || method > lmNumericDescending)
        return E_INVALIDARG;
    // Setting the method already in force ends here, without a new sort or a notification.
    if (field->getPicklistSortMethod() == static_cast<uint32_t>(method))
        return S_OK;
    // The setter takes the method and the description flag together, so the present flag is passed
    // back in to keep it.
    field->setPicklistSortMethod(static_cast<uint32_t>(method), field->getSortBasedOnDescription(), true);
    outer()->noteChange(HintPicklistChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableSortBasedOnDesc(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *value = field->getSortBasedOnDescription() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// The counterpart of put_PicklistSortMethod: the flag changes and the present method is passed
// back in unchanged.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EnableSortBasedOnDesc(VARIANT_BOOL value)
{
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return outer()->putFlag(field ? field->getSortBasedOnDescription() : 0, value, HintPicklistChanged,
        [](auto& changed, int16_t on) { changed.setPicklistSortMethod(changed.getPicklistSortMethod(), on, true); });
}
