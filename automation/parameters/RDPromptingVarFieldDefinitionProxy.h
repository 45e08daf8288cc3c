#pragma once
// The automation object of a report's parameter field
// (IParameterFieldDefinition): its kind, value type and size, its names,
// its report, its prompt text, its default values, its range limit and the
// kinds of value it takes, as hosts read them.
//
// It holds its parameter and the parameter's document by plain pointer;
// once the parameter is deleted every member answers E_POINTER.
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IParameterFieldDefinition.h"

class RDPromptingVarFieldDefinition;

class RDPromptingVarFieldDefinitionProxy : public CSProxy {
    DECLARE_DYNAMIC(RDPromptingVarFieldDefinitionProxy)
public:
    explicit RDPromptingVarFieldDefinitionProxy(RDPromptingVarFieldDefinition* field);

    // Makes every parameter field hand out this proxy as its automation
    // object. Idempotent; whatever hands out a parameter field calls it
    // first.
    static void install();

    GUID getDualIID() const override { return IID_IParameterFieldDefinition; }
    // The parameter; none for an orphan.
    RDPromptingVarFieldDefinition* getField() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // Each member clears its out value first (E_POINTER without one) and
    // answers E_POINTER for an orphan.
    struct XParameterFieldDefinition final : CSDualPart<RDPromptingVarFieldDefinitionProxy, IParameterFieldDefinition> {
        using CSDualPart::CSDualPart;
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        // The formula form: "{?" + name + "}".
        HRESULT get_Name(BSTR* name) override;
        // The plain name.
        HRESULT get_ParameterFieldName(BSTR* name) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_Prompt(BSTR* text) override;
        HRESULT get_IsDefaultValueSet(VARIANT_BOOL* value) override;
        // The subreport's name for a subreport's parameter, else empty.
        HRESULT get_ReportName(BSTR* name) override;
        // The first default value; empty without one.
        HRESULT get_DefaultValue(VARIANT* value) override;
        HRESULT get_EnableRangeLimit(VARIANT_BOOL* value) override;
        // The limits by value type: numbers, currency and string lengths as
        // VT_R8, booleans 0 and 1, dates and times as VT_DATE (empty where
        // none is set); empty for any other type.
        HRESULT get_MinimumValue(VARIANT* value) override;
        HRESULT get_MaximumValue(VARIANT* value) override;
        HRESULT get_NumberOfDefaultValues(SHORT* count) override;
        // From 1; DISP_E_BADINDEX outside 1 to NumberOfDefaultValues.
        HRESULT GetNthDefaultValue(SHORT index, VARIANT* value) override;
        HRESULT get_DiscreteOrRangeKind(LMDiscreteOrRangeKind* kind) override;
    };

    // The limit of the parameter's value type into `value`.
    HRESULT getLimit(bool maximum, VARIANT* value) const;

    XParameterFieldDefinition m_xParameterFieldDefinition{this};
    CSSupportErrorInfoPart<RDPromptingVarFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
