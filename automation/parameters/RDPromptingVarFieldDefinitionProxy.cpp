/*
 * Answers a host's calls on a parameter field by passing them from the inner interface parts to
 * the outer proxy, which reads or changes the RDPromptingVarFieldDefinition behind it. The proxies
 * come from a maker function that install() registers with the field class. A setter here runs
 * under AutomationLock, gets the parameter through fieldForChange, stores the new setting and then
 * calls noteChange; several return early when nothing would differ. Setters that change how many
 * or what kind of values the parameter takes also rebind its current-values entry in the data
 * context.
 */
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDPromptingVarFieldDefinitionProxy, RDFieldDefinitionProxy)

namespace {

CSProxy* makeParameterFieldProxy(RDPromptingVarFieldDefinition* field)
{
    // When memory runs out the maker returns null instead of throwing through the field class that
    // calls it.
    return new (std::nothrow) RDPromptingVarFieldDefinitionProxy(field);
}

VARIANT_BOOL parameterBool(bool value)
{
    // VARIANT_TRUE is -1, not 1, so a flag kept as 1 has to be mapped and cannot simply be cast.
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The getter of a 16-bit flag of the parameter.
template <typename Getter>
HRESULT getParameterFlag(const RDPromptingVarFieldDefinition* field, VARIANT_BOOL* value, Getter&& get)
{
    // The out pointer is tested before the parameter, so an orphan still leaves VARIANT_FALSE
    // behind along with its E_POINTER. No lock is taken here; the calling getters already hold it.
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    if (!field)
        return E_POINTER;
    *value = parameterBool(get(*field) != 0);
    return S_OK;
}

} // namespace

RDPromptingVarFieldDefinitionProxy::RDPromptingVarFieldDefinitionProxy(RDPromptingVarFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

void RDPromptingVarFieldDefinitionProxy::install()
{
    // A function-local static is initialized once, even with several threads calling, so the maker
    // is registered on the first call and later calls do nothing.
    static const bool installed = [] {
        (void)RDPromptingVarFieldDefinition::setProxyMaker(&makeParameterFieldProxy);
        return true;
    }();
    (void)installed;
}

void* RDPromptingVarFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    // IDispatch is claimed here before the base class is asked, so a late-bound caller reaches the
    // parameter members. Identifiers not tested here, IUnknown among them, go to the base class.
    if (iid == IID_IParameterFieldDefinition || iid == IID_IDispatch)
        return static_cast<IParameterFieldDefinition*>(&m_xParameterFieldDefinition);
    if (iid == IID_IDParameterFieldDefinition)
        return static_cast<IDParameterFieldDefinition*>(&m_xDesignerParameterFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

RDPromptingVarFieldDefinition* RDPromptingVarFieldDefinitionProxy::getField() const
{
    // The cast is unchecked. It holds because the constructor accepts only an
    // RDPromptingVarFieldDefinition, and a null pointer stays null, which is what the callers test
    // for.
    return static_cast<RDPromptingVarFieldDefinition*>(m_modelObject);
}

HRESULT RDPromptingVarFieldDefinitionProxy::fieldForChange(RDPromptingVarFieldDefinition*& field) const
{
    // `field` is filled in even when the edit is then refused, so callers must go by the result
    // and not by the pointer.
    field = getField();
    if (!field)
        return E_POINTER;
    return acceptsAutomationEdits(m_document) ? S_OK : E_ACCESSDENIED;
}

void RDPromptingVarFieldDefinitionProxy::noteChange(int32_t hint) const
{
    // Without a document there is nobody to tell, but the change already made to the parameter
    // stands.
    if (!m_document)
        return;
    m_document->fireChange(nullptr, hint, nullptr);
    m_document->setModified(TRUE, FALSE);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_Kind(LMFieldKind* kind)
{
    return outer()->answerKind(lmParameterField, kind);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_Value(VARIANT* value)
{
    // This getter and the ones for the previous and next value share getFieldValue and differ only
    // in the record they name.
    return outer()->getFieldValue(value, IID_IParameterFieldDefinition, CurrentRecord);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IParameterFieldDefinition, PreviousRecord);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IParameterFieldDefinition, NextRecord);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_ParameterFieldName(BSTR* name)
{
    AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return field ? ReturnBstr(name, field->getName()) : E_POINTER;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_Prompt(BSTR* text)
{
    AutomationLock lock;
    if (!text)
        return E_POINTER;
    *text = nullptr;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return field ? ReturnBstr(text, field->getPromptText()) : E_POINTER;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_Prompt(BSTR text)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    // The comparison takes in the stored-procedure type and every type numbered above it, so the
    // order of that enumeration matters here. It needs a valid parameter and therefore follows
    // fieldForChange.
    if (field->getParameterType() >= RDPromptingVarFieldDefinition::StoredProcedureParameter)
        return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, NotReportParameterMessage);
    // A null BSTR counts as an empty string in COM, hence the substitute. The old prompt is not
    // compared, so putting the same text again still notifies the views and marks the document
    // modified.
    field->setPromptText(CString(text ? text : u""));
    outer()->noteChange(HintParameterChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_ReportName(BSTR* name)
{
    AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    if (!outer()->getField())
        return E_POINTER;
    CSDoc* document = outer()->m_document;
    // The kind test guards the cast in the next statement, which is evaluated only when `sub` is
    // true. With no document, or a top-level one, the answer is S_OK with an empty string.
    const bool sub = document && document->IsKindOf(RUNTIME_CLASS(RDReportDocument)) && !document->isTopLevel();
    return ReturnBstr(name, sub ? static_cast<RDReportDocument*>(document)->getSubreportName() : CString());
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EditMask(BSTR* mask)
{
    AutomationLock lock;
    if (!mask)
        return E_POINTER;
    *mask = nullptr;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return field ? ReturnBstr(mask, field->getEditMask()) : E_POINTER;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EditMask(BSTR mask)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    const CString text(mask ? mask : u"");
    // An unchanged mask ends here, so the document is not marked modified for nothing.
    if (field->getEditMask() == text)
        return S_OK;
    (void)field->setEditMask(text);
    outer()->noteChange(HintParameterChanged);
    return S_OK;
}

// The stored type is cast straight to LMParameterFieldType, so both enumerations have to keep the
// same numbering.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_ParameterType(LMParameterFieldType* type)
{
    AutomationLock lock;
    if (!type)
        return E_POINTER;
    *type = lmReportParameter;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *type = static_cast<LMParameterFieldType>(field->getParameterType());
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_DisallowEditing(VARIANT_BOOL* value)
{
    AutomationLock lock;
    return getParameterFlag(outer()->getField(), value, [](const auto& field) { return field.getDisallowEditing(); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_DisallowEditing(VARIANT_BOOL value)
{
    // The lock is taken before the current flag is read, so that putFlag compares against a state
    // no other automation call has changed in between.
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    // The 0 for a missing parameter is only a filler: putFlag looks the parameter up again and
    // returns E_POINTER before it uses the current flag.
    return outer()->putFlag(field ? field->getDisallowEditing() : 0, value, HintParameterChanged,
        [](auto& changed, int16_t on) { changed.setDisallowEditing(on); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableNullValue(VARIANT_BOOL* value)
{
    AutomationLock lock;
    return getParameterFlag(outer()->getField(), value, [](const auto& field) { return field.getEnableNullValue(); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EnableNullValue(VARIANT_BOOL value)
{
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return outer()->putFlag(field ? field->getEnableNullValue() : 0, value, HintParameterChanged,
        [](auto& changed, int16_t on) { changed.setEnableNullValue(on); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableMultipleValues(VARIANT_BOOL* value)
{
    AutomationLock lock;
    return getParameterFlag(outer()->getField(), value,
        [](const auto& field) { return field.getEnableMultipleValues(); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EnableMultipleValues(VARIANT_BOOL value)
{
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    // The parameter's option change makes its current-values entry let go of
    // it; the entry is bound again so that the context keeps finding it.
    return outer()->putFlag(field ? field->getEnableMultipleValues() : 0, value, HintParameterChanged,
        [proxy = outer()](auto& changed, int16_t on) {
            // The search has to come before the option changes, since the entry is detached by
            // that change. A failed search is ignored: with no entry there is nothing to rebind,
            // and the flag is stored all the same.
            DSPromptingVarValue* entry = nullptr;
            (void)proxy->findEntry(entry);
            changed.setEnableMultipleValues(on);
            if (entry)
                entry->setFieldDefinition(&changed);
        });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_DiscreteOrRangeKind(
    LMDiscreteOrRangeKind* kind)
{
    AutomationLock lock;
    if (!kind)
        return E_POINTER;
    *kind = lmDiscreteValue;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    // The combined kind must be tested first. The setter stores it as 0, 1, 1 and a plain range as
    // 0, 1, 0, so the discrete flag is off in both and testing that first would report a combined
    // parameter as a range.
    if (field->getDiscreteAndRange())
        *kind = lmDiscreteAndRangeValue;
    else if (!field->getDiscrete())
        *kind = lmRangeValue;
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_DiscreteOrRangeKind(
    LMDiscreteOrRangeKind kind)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    // A host can pass any number as the enumeration, and the final else below would take an
    // unknown one for the combined kind.
    if (kind != lmDiscreteValue && kind != lmRangeValue && kind != lmDiscreteAndRangeValue)
        return E_INVALIDARG;
    LMDiscreteOrRangeKind current = lmDiscreteValue;
    // Asking for the kind already set returns S_OK here, which keeps the current values from being
    // cleared. The getter takes the automation lock again while this member holds it, so the lock
    // has to be re-entrant.
    if (const HRESULT result = get_DiscreteOrRangeKind(&current); FAILED(result) || current == kind)
        return result;
    // Values go before the kind changes, because a discrete value has no place in a range-only
    // parameter and the reverse. If clearing fails, the kind stays as it was.
    if (const HRESULT result = ClearCurrentValueAndRange(); FAILED(result))
        return result;
    // The entry is fetched while the context can still match it to the parameter. Unlike in
    // put_EnableMultipleValues, a failure here ends the call before the kind is touched.
    DSPromptingVarValue* entry = nullptr;
    if (const HRESULT result = outer()->findEntry(entry); FAILED(result))
        return result;
    if (kind == lmDiscreteValue)
        field->setDiscreteOrRangeKind(1, 0, 0);
    else if (kind == lmRangeValue)
        field->setDiscreteOrRangeKind(0, 1, 0);
    else
        field->setDiscreteOrRangeKind(0, 1, 1);
    // The cleared entry let go of the parameter when its kind changed; bound
    // again it takes the new kind, and the context keeps finding it.
    if (entry)
        entry->setFieldDefinition(field);
    outer()->noteChange(HintParameterChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_PlaceInGroup(VARIANT_BOOL* value)
{
    AutomationLock lock;
    return getParameterFlag(outer()->getField(), value, [](const auto& field) { return field.getPlaceInGroup(); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_PlaceInGroup(VARIANT_BOOL value)
{
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return outer()->putFlag(field ? field->getPlaceInGroup() : 0, value, HintParameterChanged,
        [](auto& changed, int16_t on) { changed.setPlaceInGroup(on); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_GroupNumber(SHORT* number)
{
    AutomationLock lock;
    if (!number)
        return E_POINTER;
    *number = 0;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *number = static_cast<SHORT>(field->getGroupNumber());
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_GroupNumber(SHORT number)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    // Tested before the casts to uint16_t below, where -1 would become group 65535. Accepted
    // numbers run from 0 to 32767 and read back unchanged through get_GroupNumber.
    if (number < 0)
        return E_INVALIDARG;
    // Putting the number already stored returns before the undo stack is cleaned, so it costs the
    // user no history.
    if (field->getGroupNumber() == static_cast<uint16_t>(number))
        return S_OK;
    // A changed grouping is a change of the report like any other: the
    // history cannot undo it and the views and the saved state hear of it.
    RDReportDocument* document = outer()->getReportDocument();
    // The history belongs to the document, so without one the call stops before anything is
    // changed.
    if (!document)
        return E_POINTER;
    // The history is emptied before the number is stored; if that fails, the old group number
    // stays and no view is notified.
    if (const HRESULT result = document->cleanUndoStack(IID_IParameterFieldDefinition); FAILED(result))
        return result;
    field->setGroupNumber(static_cast<uint16_t>(number));
    outer()->noteChange(HintParameterChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableExclusiveGroup(VARIANT_BOOL* value)
{
    AutomationLock lock;
    return getParameterFlag(outer()->getField(), value,
        [](const auto& field) { return field.getEnableExclusiveGroup(); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EnableExclusiveGroup(VARIANT_BOOL value)
{
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    // Only a real difference reaches the setter. VARIANT_TRUE (-1) over a stored 0 is normalized
    // to 1 and saved, while VARIANT_TRUE over a stored 1 returns S_OK with no notification.
    return outer()->putFlag(field ? field->getEnableExclusiveGroup() : 0, value, HintParameterChanged,
        [](auto& changed, int16_t on) { changed.setExclusiveGroup(on); });
}
