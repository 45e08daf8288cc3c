#pragma once
// A collection of the parameter names with their values, as a host hands them in.
// Made through the module's class factory; owned by no document.
#include "automation/parameters/CMDispatchCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IParameterValueInfos.h"

class CMParameterValueInfos : public CMDispatchCollection {
    DECLARE_DYNCREATE(CMParameterValueInfos)
    DECLARE_OLECREATE(CMParameterValueInfos)
public:
    CMParameterValueInfos() = default;

    CSCollection* createClone() override;
    GUID getDualIID() const override { return IID_IParameterValueInfos; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // Item and Delete answer DISP_E_BADINDEX outside 1 to Count.
    struct XParameterValueInfos final : CSDualPart<CMParameterValueInfos, IParameterValueInfos> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IParameterValueInfo** info) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT Add(IParameterValueInfo* info) override;
        HRESULT Delete(LONG index) override;
    };

    XParameterValueInfos m_xParameterValueInfos{this};
    CSSupportErrorInfoPart<CMParameterValueInfos> m_xSupportErrorInfo{this};
};
