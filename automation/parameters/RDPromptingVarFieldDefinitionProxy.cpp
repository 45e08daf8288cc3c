#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"

#include "automation/shared/FieldValueTypes.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"

#include <new>

IMPLEMENT_DYNAMIC(RDPromptingVarFieldDefinitionProxy, CSProxy)

namespace {

using ParameterValue = RDPromptingVarFieldDefinition::Value;

CSProxy* makeParameterFieldProxy(RDPromptingVarFieldDefinition* field)
{
    return new (std::nothrow) RDPromptingVarFieldDefinitionProxy(field);
}

VARIANT_BOOL parameterBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

VARIANT realVariant(double number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    return value;
}

// A stored value of internal type `type` as hosts see it: numbers and
// currency are kept in hundredths, a boolean goes out as it is kept, a day
// or time of -1 is no value; memo, blob and picture-like values are never
// handed out.
HRESULT parameterValueToVariant(const ParameterValue& stored, int32_t type, VARIANT* out)
{
    VariantInit(out);
    if (stored.isNull)
        return S_OK;
    switch (type) {
    case 0:
    case 1:
        out->vt = VT_UI1;
        out->bVal = static_cast<BYTE>(stored.integer);
        return S_OK;
    case 2:
    case 3:
        out->vt = VT_I2;
        out->iVal = static_cast<SHORT>(stored.integer);
        return S_OK;
    case 4:
    case 5:
        out->vt = VT_I4;
        out->lVal = stored.integer;
        return S_OK;
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        *out = realVariant(stored.number / 100.0);
        return S_OK;
    case RDFieldDefinition::BooleanType:
        out->vt = VT_BOOL;
        out->boolVal = static_cast<VARIANT_BOOL>(stored.integer);
        return S_OK;
    case RDFieldDefinition::DateType:
        *out = DateToVariant(stored.integer);
        return S_OK;
    case RDFieldDefinition::TimeType:
        *out = TimeToVariant(stored.integer);
        return S_OK;
    case RDFieldDefinition::DateTimeType:
        *out = DateTimeToVariant(stored.integer, stored.timePart);
        return S_OK;
    case RDFieldDefinition::StringType: {
        BSTR text = nullptr;
        if (const HRESULT result = ReturnBstr(&text, stored.text); FAILED(result))
            return result;
        out->vt = VT_BSTR;
        out->bstrVal = text;
        return S_OK;
    }
    default:
        return S_OK;
    }
}

} // namespace

RDPromptingVarFieldDefinitionProxy::RDPromptingVarFieldDefinitionProxy(RDPromptingVarFieldDefinition* field)
    : CSProxy(field)
{
}

void RDPromptingVarFieldDefinitionProxy::install()
{
    static const bool installed = [] {
        (void)RDPromptingVarFieldDefinition::setProxyMaker(&makeParameterFieldProxy);
        return true;
    }();
    (void)installed;
}

void* RDPromptingVarFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IParameterFieldDefinition || iid == IID_IDispatch)
        return static_cast<IParameterFieldDefinition*>(&m_xParameterFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSProxy::GetInterfaceHook(iid);
}

RDPromptingVarFieldDefinition* RDPromptingVarFieldDefinitionProxy::getField() const
{
    return static_cast<RDPromptingVarFieldDefinition*>(m_modelObject);
}

HRESULT RDPromptingVarFieldDefinitionProxy::getLimit(bool maximum, VARIANT* value) const
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = getField();
    if (!field)
        return E_POINTER;
    // Dates, times and date-times each keep a minimum and a maximum.
    const int32_t* limits = field->getLimits();
    const int at = maximum ? 1 : 0;
    switch (field->getValueType()) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
    case RDFieldDefinition::StringType:
        *value = realVariant(maximum ? field->getMaximumValue() : field->getMinimumValue());
        break;
    case RDFieldDefinition::BooleanType:
        value->vt = VT_BOOL;
        value->boolVal = maximum ? 1 : 0;
        break;
    case RDFieldDefinition::DateType:
        *value = DateToVariant(limits[at]);
        break;
    case RDFieldDefinition::TimeType:
        *value = TimeToVariant(limits[2 + at]);
        break;
    case RDFieldDefinition::DateTimeType:
        *value = DateTimeToVariant(limits[4 + 2 * at], limits[5 + 2 * at]);
        break;
    default:
        break;
    }
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_Kind(LMFieldKind* kind)
{
    AutomationLock lock;
    if (!kind)
        return E_POINTER;
    *kind = lmParameterField;
    return outer()->getField() ? S_OK : E_POINTER;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    AutomationLock lock;
    if (!type)
        return E_POINTER;
    *type = lmUnknownField;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *type = static_cast<LMFieldValueType>(ToAutomationFieldValueType(field->getValueType()));
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    AutomationLock lock;
    if (!bytes)
        return E_POINTER;
    *bytes = 0;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *bytes = static_cast<SHORT>(field->getValueLength());
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_Name(BSTR* name)
{
    AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return field ? ReturnBstr(name, field->getFormulaForm()) : E_POINTER;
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
    AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    CSDoc* document = outer()->m_document;
    if (!outer()->getField() || !document)
        return E_POINTER;
    return document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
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

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_IsDefaultValueSet(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *value = parameterBool(!field->getDefaultValues().empty());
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
    const bool sub = document && document->IsKindOf(RUNTIME_CLASS(RDReportDocument)) && !document->isTopLevel();
    return ReturnBstr(name, sub ? static_cast<RDReportDocument*>(document)->getSubreportName() : CString());
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_DefaultValue(VARIANT* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    const std::vector<ParameterValue>& values = field->getDefaultValues();
    return values.empty() ? S_OK : parameterValueToVariant(values.front(), field->getValueType(), value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableRangeLimit(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *value = parameterBool(field->getEnableRangeLimit() != 0);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_MinimumValue(VARIANT* value)
{
    AutomationLock lock;
    return outer()->getLimit(false, value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_MaximumValue(VARIANT* value)
{
    AutomationLock lock;
    return outer()->getLimit(true, value);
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

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::GetNthDefaultValue(SHORT index, VARIANT* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    const std::vector<ParameterValue>& values = field->getDefaultValues();
    if (index < 1 || static_cast<size_t>(index) > values.size())
        return DISP_E_BADINDEX;
    return parameterValueToVariant(values[static_cast<size_t>(index - 1)], field->getValueType(), value);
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
    if (field->getDiscreteAndRange())
        *kind = lmDiscreteAndRangeValue;
    else if (!field->getDiscrete())
        *kind = lmRangeValue;
    return S_OK;
}
