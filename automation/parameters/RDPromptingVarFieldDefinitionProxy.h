#pragma once
// The automation object of a report's parameter field
// (IParameterFieldDefinition, IDParameterFieldDefinition): its kind, value
// type and names, its prompt and options, its default values, range limit
// and pick list, and the current values and ranges with which the report
// runs, which the report's data context keeps.
//
// It holds its parameter and the parameter's document by plain pointer;
// once the parameter is deleted every member answers E_POINTER. Changes
// leave the command history alone; those that change the parameter tell
// the document's views (hint 1014, or 1065 for the pick list) and mark the
// document modified. Changes are refused with E_ACCESSDENIED while the
// document takes no automation edits.
//
// A parameter with a password mask hands out neither default nor current
// values (E_ACCESSDENIED) and takes no default value: what a user types
// there is never kept where the report file or a host could read it back.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "typelib/Lumora/IDParameterFieldDefinition.h"
#include "typelib/Lumora/IParameterFieldDefinition.h"

class DSPromptingVarValue;
class RDPromptingVarFieldDefinition;
struct ParameterIntake;

class RDPromptingVarFieldDefinitionProxy : public RDFieldDefinitionProxy {
    DECLARE_DYNAMIC(RDPromptingVarFieldDefinitionProxy)
public:
    // The hints the document's views hear: a parameter's settings or values
    // changed, its pick list or value descriptions changed.
    static constexpr int32_t HintParameterChanged = 1014;
    static constexpr int32_t HintPicklistChanged = 1065;
    // The refusals by message.
    static constexpr uint32_t NotReportParameterMessage = 31417;
    static constexpr uint32_t NotDiscreteMessage = 31419;
    static constexpr uint32_t NotRangeMessage = 31422;
    static constexpr uint32_t ValueExistsMessage = 31439;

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
        // The field's value in the current, previous and next record while
        // the document fires a formatting event; empty otherwise.
        HRESULT get_Value(VARIANT* value) override;
        // The plain name.
        HRESULT get_ParameterFieldName(BSTR* name) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        HRESULT get_Prompt(BSTR* text) override;
        // 31417 for a stored-procedure or connection parameter.
        HRESULT put_Prompt(BSTR text) override;
        HRESULT get_IsDefaultValueSet(VARIANT_BOOL* value) override;
        // The subreport's name for a subreport's parameter, else empty.
        HRESULT get_ReportName(BSTR* name) override;
        // True when something uses the parameter, no subreport link feeds
        // it and the data context holds no first value (or range start).
        HRESULT get_NeedsCurrentValue(VARIANT_BOOL* value) override;
        HRESULT get_IsCurrentValueSet(VARIANT_BOOL* value) override;
        // The first current value; empty without one.
        HRESULT get_CurrentValue(VARIANT* value) override;
        // The first default value; empty without one.
        HRESULT get_DefaultValue(VARIANT* value) override;
        // The one current value from now on; the value type, when given,
        // becomes the parameter's once the value is accepted. Without a
        // data context, the context's status.
        HRESULT SetCurrentValue(VARIANT value, VARIANT valueType) override;
        // The first default value, as SetCurrentValue takes a value type.
        HRESULT SetDefaultValue(VARIANT value, VARIANT valueType) override;
        HRESULT get_EnableRangeLimit(VARIANT_BOOL* value) override;
        // 31417 for a stored-procedure or connection parameter.
        HRESULT put_EnableRangeLimit(VARIANT_BOOL value) override;
        // The limits by value type: numbers, currency and string lengths as
        // VT_R8, booleans 0 and 1, dates and times as VT_DATE (empty where
        // none is set); empty for any other type.
        HRESULT get_MinimumValue(VARIANT* value) override;
        // A limit of the parameter's type (a string's length within 0 to
        // 255); a minimum above the maximum or the reverse is 31435. An
        // accepted limit turns the range limit on and drops the default
        // values outside it; a refused one changes nothing.
        HRESULT put_MinimumValue(VARIANT value) override;
        HRESULT get_MaximumValue(VARIANT* value) override;
        HRESULT put_MaximumValue(VARIANT value) override;
        HRESULT get_EditMask(BSTR* mask) override;
        // A changed mask goes to the parameter, which takes a non-empty one
        // only for a string; the views hear of it either way.
        HRESULT put_EditMask(BSTR mask) override;
        HRESULT get_ParameterType(LMParameterFieldType* type) override;
        HRESULT get_DisallowEditing(VARIANT_BOOL* value) override;
        HRESULT put_DisallowEditing(VARIANT_BOOL value) override;
        HRESULT get_NumberOfDefaultValues(SHORT* count) override;
        // From 1; DISP_E_BADINDEX outside 1 to NumberOfDefaultValues.
        HRESULT GetNthDefaultValue(SHORT index, VARIANT* value) override;
        // From 1; one past the last appends.
        HRESULT SetNthDefaultValue(SHORT index, VARIANT value) override;
        HRESULT AddDefaultValue(VARIANT value) override;
        // The value and its description.
        HRESULT DeleteNthDefaultValue(SHORT index) override;
        HRESULT get_EnableNullValue(VARIANT_BOOL* value) override;
        HRESULT put_EnableNullValue(VARIANT_BOOL value) override;
        HRESULT get_EnableMultipleValues(VARIANT_BOOL* value) override;
        HRESULT put_EnableMultipleValues(VARIANT_BOOL value) override;
        HRESULT get_DiscreteOrRangeKind(LMDiscreteOrRangeKind* kind) override;
        // A changed kind clears the current values and ranges first.
        HRESULT put_DiscreteOrRangeKind(LMDiscreteOrRangeKind kind) override;
        HRESULT get_PlaceInGroup(VARIANT_BOOL* value) override;
        HRESULT put_PlaceInGroup(VARIANT_BOOL value) override;
        HRESULT get_GroupNumber(SHORT* number) override;
        // A negative number is E_INVALIDARG; a change empties the command
        // history.
        HRESULT put_GroupNumber(SHORT number) override;
        HRESULT get_EnableExclusiveGroup(VARIANT_BOOL* value) override;
        HRESULT put_EnableExclusiveGroup(VARIANT_BOOL value) override;
        HRESULT get_NumberOfCurrentValues(SHORT* count) override;
        HRESULT get_NumberOfCurrentRanges(SHORT* count) override;
        HRESULT GetNthCurrentValue(SHORT index, VARIANT* value) override;
        // 31422 for a parameter that takes ranges only; 31439 for a value
        // already there.
        HRESULT AddCurrentValue(VARIANT value) override;
        HRESULT GetNthCurrentRange(SHORT index, VARIANT* start, VARIANT* end, LMRangeInfo* inclusion) override;
        // 31419 for a parameter that takes discrete values only; start and
        // end of one VARIANT type; inclusion flags below 16 that do not
        // both include and leave open one bound, nor leave open both.
        HRESULT AddCurrentRange(VARIANT start, VARIANT end, LMRangeInfo inclusion) override;
        HRESULT ClearCurrentValueAndRange() override;
        HRESULT get_NthValueDescription(SHORT index, BSTR* text) override;
        HRESULT put_NthValueDescription(SHORT index, BSTR text) override;
        HRESULT get_EnableShowDescriptionOnly(VARIANT_BOOL* value) override;
        HRESULT put_EnableShowDescriptionOnly(VARIANT_BOOL value) override;
        HRESULT get_PicklistSortMethod(LMParameterPicklistSortMethod* method) override;
        // 0 to 4; a change reorders the default values with their
        // descriptions, merging equal values.
        HRESULT put_PicklistSortMethod(LMParameterPicklistSortMethod method) override;
        HRESULT get_EnableSortBasedOnDesc(VARIANT_BOOL* value) override;
        HRESULT put_EnableSortBasedOnDesc(VARIANT_BOOL value) override;
    };

    // The designer's interface; its IUnknown is the object's. Asks the user
    // through the host and runs the parameter commands through the
    // document's command executor.
    struct XDesignerParameterFieldDefinition final : IDParameterFieldDefinition,
                                                      CInterfacePart<RDPromptingVarFieldDefinitionProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The parameter dialog; a confirmed one runs its edit command.
        HRESULT editParameterField(LONG hWnd) override;
        // The name dialog; a confirmed name runs the rename command.
        HRESULT renameParameterField(LONG hWnd) override;
        // Asks first when the parameter is in use; a parameter still in use
        // afterwards stays, with a message saying so.
        HRESULT deleteParameterField() override;
    };

    // The parameter for a change: E_POINTER for an orphan, E_ACCESSDENIED
    // while the document takes no automation edits.
    HRESULT fieldForChange(RDPromptingVarFieldDefinition*& field) const;
    // Hint `hint` to the document's views, and the document modified.
    void noteChange(int32_t hint) const;
    // The put road of a 16-bit flag: stored through `set` when it differs.
    template <typename Setter> HRESULT putFlag(int16_t current, VARIANT_BOOL value, int32_t hint, Setter&& set)
    {
        RDPromptingVarFieldDefinition* field = nullptr;
        if (const HRESULT result = fieldForChange(field); FAILED(result))
            return result;
        const int16_t stored = value ? 1 : 0;
        if (stored == (current != 0 ? 1 : 0))
            return S_OK;
        set(*field, stored);
        noteChange(hint);
        return S_OK;
    }
    // The limit of the parameter's value type into `value`.
    HRESULT getLimit(bool maximum, VARIANT* value) const;
    HRESULT putLimit(bool maximum, const VARIANT& value);
    // E_ACCESSDENIED for a password parameter's values.
    static HRESULT checkValuesReadable(const RDPromptingVarFieldDefinition& field);

    // The value intake: the value type (none: the parameter's), the value
    // (and for a range its end and inclusion flags) checked for the
    // parameter, then the value type given to the parameter and the value
    // applied to the default values or to the current values at `index`.
    HRESULT takeValue(const VARIANT& value, const VARIANT* valueType, bool toCurrentValues, int32_t index,
        const VARIANT* rangeEnd, uint8_t inclusion);
    HRESULT intakeValue(const VARIANT& value, const VARIANT* valueType, bool toCurrentValues, int32_t index,
        const VARIANT* rangeEnd, uint8_t inclusion);
    HRESULT applyToDefaultValues(RDPromptingVarFieldDefinition& field, int32_t index, const ParameterIntake& taken);
    // A range (`range`) with its inclusion flags, or a discrete value; 31439
    // for one already there before `index`.
    HRESULT applyToCurrentValues(DSPromptingVarValue& entry, int32_t index, const ParameterIntake& taken, bool range,
        uint8_t inclusion) const;
    // The parameter's current-values entry of the report's data context
    // (none without a context or an entry for it).
    HRESULT findEntry(DSPromptingVarValue*& entry) const;
    // The first discrete value, or the start of the first range, of the
    // entry for the parameter's kind.
    static bool hasFirstCurrentValue(const RDPromptingVarFieldDefinition& field, const DSPromptingVarValue& entry);
    // Whether a subreport link of the main report feeds this subreport
    // parameter.
    bool isFedByLink(const RDPromptingVarFieldDefinition& field) const;

    XParameterFieldDefinition m_xParameterFieldDefinition{this};
    XDesignerParameterFieldDefinition m_xDesignerParameterFieldDefinition{this};
    CSSupportErrorInfoPart<RDPromptingVarFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
