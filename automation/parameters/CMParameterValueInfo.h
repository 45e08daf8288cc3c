#pragma once
// A report parameter's name with the collection of its values, as a host
// hands them in. Made through the module's class factory; owned by no
// document.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/mfc/com/COleObjectFactory.h"
#include "typelib/Lumora/IParameterValueInfo.h"
#include "platform/mfc/core/CString.h"

class CMParameterValueInfo : public CSDualWrapperObject {
    DECLARE_DYNCREATE(CMParameterValueInfo)
    DECLARE_OLECREATE(CMParameterValueInfo)
public:
    CMParameterValueInfo();
    // Releases the held collection.
    ~CMParameterValueInfo() override;

    const CString& getParameterName() const { return m_parameterName; }
    // The held collection of values (no reference added), or null.
    IDispatch* getParameterValues() const { return m_parameterValues; }

    GUID getDualIID() const override { return IID_IParameterValueInfo; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XParameterValueInfo final : CSDualPart<CMParameterValueInfo, IParameterValueInfo> {
        using CSDualPart::CSDualPart;
        HRESULT get_ParameterValues(IParameterValues** values) override;
        HRESULT put_ParameterValues(IParameterValues* values) override;
        HRESULT get_parameterName(BSTR* name) override;
        HRESULT put_parameterName(BSTR name) override;
    };

    COleAppLock m_moduleLock;
    CString m_parameterName;
    IDispatch* m_parameterValues = nullptr;
    XParameterValueInfo m_xParameterValueInfo{this};
    CSSupportErrorInfoPart<CMParameterValueInfo> m_xSupportErrorInfo{this};
};
