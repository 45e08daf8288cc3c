#pragma once
// The automation object of a special field (ISpecialVarFieldDefinition, also
// IFieldDefinition): which special variable it is, besides the common
// members; its Name is the bare keyword ("PageNumber") and the designer's
// formula name the display string ("Page Number"). Read only; once the
// field is gone every member answers E_POINTER.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "typelib/Lumora/ISpecialVarFieldDefinition.h"

class RDSpecialVarFieldDefinition;

class RDSpecialVarFieldDefinitionProxy : public RDFieldDefinitionProxy {
    DECLARE_DYNAMIC(RDSpecialVarFieldDefinitionProxy)
public:
    explicit RDSpecialVarFieldDefinitionProxy(RDSpecialVarFieldDefinition* field);

    // Makes every special field hand out this proxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_ISpecialVarFieldDefinition; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XSpecialVarFieldDefinition final
        : CSDualPart<RDSpecialVarFieldDefinitionProxy, ISpecialVarFieldDefinition> {
        using CSDualPart::CSDualPart;
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Value(VARIANT* value) override;
        // The stored type as it is: 18 to 20 have no constant of their own.
        HRESULT get_specialVarType(LMSpecialVarType* type) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
    };

    XSpecialVarFieldDefinition m_xSpecialVarFieldDefinition{this};
    CSSupportErrorInfoPart<RDSpecialVarFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
