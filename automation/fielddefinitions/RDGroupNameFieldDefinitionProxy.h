#pragma once
// The automation object of a group's name field (IGroupNameFieldDefinition,
// also IFieldDefinition): its group number, its formula name and the
// condition formula whose result replaces the group's name. It lives as
// long as its group; once the group is gone every member but Kind answers
// E_POINTER.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/IGroupNameFieldDefinition.h"

class RDGroupNameFieldDefinition;

class RDGroupNameFieldDefinitionProxy : public RDFieldDefinitionProxy {
    DECLARE_DYNAMIC(RDGroupNameFieldDefinitionProxy)
public:
    // The name of the condition formula a put makes.
    static constexpr const char16_t* ConditionFormulaName = u"Group Name Formula";

    explicit RDGroupNameFieldDefinitionProxy(RDGroupNameFieldDefinition* field);

    // Makes every group-name field hand out this proxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_IGroupNameFieldDefinition; }
    RDGroupNameFieldDefinition* getGroupNameField() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XGroupNameFieldDefinition final
        : CSDualPart<RDGroupNameFieldDefinitionProxy, IGroupNameFieldDefinition> {
        using CSDualPart::CSDualPart;
        // lmGroupNameField, also for an orphan.
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Value(VARIANT* value) override;
        // "Group #n Name", "Column #n Name" or "Row #n Name".
        HRESULT get_GroupNameFieldName(BSTR* name) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        // From 1.
        HRESULT get_GroupNumber(SHORT* number) override;
        // The condition formula's text (empty without one); the document's
        // LastGetFormulaSyntax becomes its syntax.
        HRESULT get_GroupNameConditionFormula(BSTR* text) override;
        // Made on the first put (use kind 9), then given the text in the
        // document's FormulaSyntax, uncompiled; the document's formatted
        // pages are dropped and it is marked modified.
        HRESULT put_GroupNameConditionFormula(BSTR text) override;
    };

    HRESULT putConditionFormula(RDGroupNameFieldDefinition& field, const CString& text) const;

    XGroupNameFieldDefinition m_xGroupNameFieldDefinition{this};
    CSSupportErrorInfoPart<RDGroupNameFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
