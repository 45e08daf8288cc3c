#pragma once
// The automation object of a running total (IRunningTotalFieldDefinition,
// with IDRunningTotalFieldDefinition for the designer): its operation, its
// fields and its evaluate and reset conditions. Puts and changing methods
// change the model at once, tell the document's views (hint 1058, 1027 for
// the hierarchical type) and mark it modified; they leave the command
// history and property-notify sinks alone. The designer methods run the
// running-total dialogs through the designer host and make their changes by
// undoable commands.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "typelib/Lumora/IDRunningTotalFieldDefinition.h"
#include "typelib/Lumora/IRunningTotalFieldDefinition.h"

class RDRTotalConditionRef;
class RDRunningTotalFieldDefinition;

class RDRunningTotalFieldDefinitionProxy : public RDFieldDefinitionProxy {
    DECLARE_DYNAMIC(RDRunningTotalFieldDefinitionProxy)
public:
    static constexpr int32_t HintRunningTotalChanged = 1058;
    static constexpr int32_t HintSummarySettingsChanged = 1027;
    // "Running total condition for evaluation or reset is mismatched."
    static constexpr uint32_t ConditionMismatchStatus = 31430;
    // The delete questions: the field is used; it could not be deleted.
    static constexpr uint32_t DeleteUsedFieldQuestionId = 24306;
    static constexpr uint32_t FieldNotDeletedId = 24309;

    explicit RDRunningTotalFieldDefinitionProxy(RDRunningTotalFieldDefinition* field);

    // Makes every running total hand out this proxy. Idempotent; whatever
    // hands out running totals calls it first.
    static void install();

    GUID getDualIID() const override { return IID_IRunningTotalFieldDefinition; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The condition a member works on.
    enum class Which { Evaluate, Reset };

    // The frames of the members: readMember and changeMember with the
    // running total; a change that succeeds tells the views with `hint` and
    // marks the document modified.
    template <class Body> HRESULT readRunningTotal(Body body) const;
    template <class Body> HRESULT changeRunningTotal(int32_t hint, Body body) const;
    // The designer methods' frame: changeMember's checks, with what the
    // commands they run tell the views.
    template <class Body> HRESULT designRunningTotal(Body body) const;
    static RDRTotalConditionRef* conditionOf(const RDRunningTotalFieldDefinition& field, Which which);
    // The condition, made empty (kind 0) for a running total that has none.
    static RDRTotalConditionRef* ensureCondition(RDRunningTotalFieldDefinition& field, Which which);

    HRESULT setField(VARIANT value, bool secondary) const;
    HRESULT putSummaryType(LMSummaryType type) const;
    HRESULT getConditionKind(Which which, LMRunningTotalCondition* kind) const;
    HRESULT clearCondition(Which which) const;
    HRESULT getGroupNumber(Which which, SHORT* number) const;
    HRESULT putGroupNumber(Which which, SHORT number) const;
    HRESULT getConditionField(Which which, IDispatch** field) const;
    HRESULT setConditionField(Which which, VARIANT value) const;
    HRESULT getConditionFormula(Which which, BSTR* text) const;
    HRESULT putConditionFormula(Which which, BSTR text) const;

    // The designer methods (RDRunningTotalFieldDefinitionProxyDesigner.cpp).
    HRESULT editRunningTotal(HWND parent) const;
    HRESULT renameRunningTotal(HWND parent) const;
    HRESULT deleteRunningTotal() const;

    struct XRunningTotalFieldDefinition final
        : CSDualPart<RDRunningTotalFieldDefinitionProxy, IRunningTotalFieldDefinition> {
        using CSDualPart::CSDualPart;
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Value(VARIANT* value) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        HRESULT get_RunningTotalFieldName(BSTR* name) override;
        HRESULT get_SummarizedField(IDispatch** field) override;
        // A field that is no summary; E_INVALIDARG for a percentage.
        HRESULT SetSummarizedField(VARIANT field) override;
        HRESULT get_SecondarySummarizedField(IDispatch** field) override;
        HRESULT SetSecondarySummarizedField(VARIANT field) override;
        HRESULT get_SummaryOperationParameter(LONG* parameter) override;
        // 0 to 65535, else E_INVALIDARG.
        HRESULT put_SummaryOperationParameter(LONG parameter) override;
        HRESULT get_SummaryType(LMSummaryType* type) override;
        // 30506 above 19, 31442 for 19 and for a type the summarized field
        // does not fit; nothing changes without a summarized field.
        HRESULT put_SummaryType(LMSummaryType type) override;
        HRESULT get_EvaluateCondition(LMRunningTotalCondition* condition) override;
        HRESULT SetNoEvaluateCondition() override;
        HRESULT get_ResetCondition(LMRunningTotalCondition* condition) override;
        HRESULT SetNoResetCondition() override;
        // 31430 unless the condition is on a group, DISP_E_PARAMNOTFOUND
        // without one; the group's number from 1.
        HRESULT get_EvaluateGroupNumber(SHORT* number) override;
        // E_INVALIDARG for no such group.
        HRESULT put_EvaluateGroupNumber(SHORT number) override;
        HRESULT get_ResetGroupNumber(SHORT* number) override;
        HRESULT put_ResetGroupNumber(SHORT number) override;
        // 31430 unless the condition is on a field.
        HRESULT get_EvaluateConditionField(IDispatch** field) override;
        HRESULT SetEvaluateConditionField(VARIANT field) override;
        HRESULT get_ResetConditionField(IDispatch** field) override;
        HRESULT SetResetConditionField(VARIANT field) override;
        // 31430 unless the condition is on a formula, DISP_E_PARAMNOTFOUND
        // without one; the document's LastGetFormulaSyntax becomes the
        // formula's.
        HRESULT get_EvaluateConditionFormula(BSTR* text) override;
        // A new condition formula each time, in the document's
        // FormulaSyntax; not compiled here.
        HRESULT put_EvaluateConditionFormula(BSTR text) override;
        HRESULT get_ResetConditionFormula(BSTR* text) override;
        HRESULT put_ResetConditionFormula(BSTR text) override;
        HRESULT get_HierarchicalSummaryType(LMHierarchicalSummaryType* type) override;
        // 0 or 1, else E_INVALIDARG.
        HRESULT put_HierarchicalSummaryType(LMHierarchicalSummaryType type) override;
    };
    struct XDesignerRunningTotalFieldDefinition final
        : IDRunningTotalFieldDefinition, CInterfacePart<RDRunningTotalFieldDefinitionProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The running-total dialog; on OK its choices become one undoable
        // step "Edit Running Total".
        HRESULT editRunningTotalField(LONG hWnd) override;
        // The field-name dialog; on OK an undoable rename.
        HRESULT renameRunningTotalField(LONG hWnd) override;
        // Asks first when the running total is used; removes what shows it,
        // then the running total.
        HRESULT deleteRunningTotalField() override;
    };

    XRunningTotalFieldDefinition m_xRunningTotalFieldDefinition{this};
    XDesignerRunningTotalFieldDefinition m_xDesignerRunningTotalFieldDefinition{this};
    CSSupportErrorInfoPart<RDRunningTotalFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
