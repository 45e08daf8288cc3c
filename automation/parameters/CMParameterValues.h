#pragma once
// A collection of the values of one report parameter, as a host hands them in.
// Made through the module's class factory; owned by no document.
#include "automation/parameters/CMDispatchCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IParameterValues.h"

class CMParameterValues : public CMDispatchCollection {
    DECLARE_DYNCREATE(CMParameterValues)
    DECLARE_OLECREATE(CMParameterValues)
public:
    CMParameterValues() = default;

    CSCollection* createClone() override;
    GUID getDualIID() const override { return IID_IParameterValues; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // Item and Delete answer DISP_E_BADINDEX outside 1 to Count.
    struct XParameterValues final : CSDualPart<CMParameterValues, IParameterValues> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IParameterValue** value) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT Add(IParameterValue* value) override;
        HRESULT Delete(LONG index) override;
    };

    XParameterValues m_xParameterValues{this};
    CSSupportErrorInfoPart<CMParameterValues> m_xSupportErrorInfo{this};
};
