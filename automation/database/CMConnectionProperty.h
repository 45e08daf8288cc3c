#pragma once
// One connection property of the query engine as a host sees it: its name,
// localized name, description, value and child properties, read from and
// written to the engine's property object. The value of a secret property
// (QEPropertySecret) is write-only: reading it answers an empty string.
#include "engines/queryengine/IQECollection.h"
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "typelib/Lumora/IConnectionProperty.h"

class CMConnectionProperty : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMConnectionProperty)
public:
    // Takes a reference on `property`. Made without references.
    CMConnectionProperty(CSDoc* document, IQEProperty* property);
    ~CMConnectionProperty() override;

    GUID getDualIID() const override;
    IConnectionProperty* getConnectionProperty() { return &m_xConnectionProperty; }
    IQEProperty* getEngineProperty() const { return m_property.get(); }
    // Whether the value is secret (QEPropertySecret); true when the engine
    // cannot say, so that a failure never shows a value.
    bool isSecret() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // An engine failure reported for IConnectionProperty.
    static HRESULT engineFailure(HRESULT result);

    struct XConnectionProperty final : CSDualPart<CMConnectionProperty, IConnectionProperty> {
        using CSDualPart::CSDualPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_LocalizedName(BSTR* name) override;
        HRESULT put_LocalizedName(BSTR name) override;
        HRESULT get_Description(BSTR* description) override;
        HRESULT put_Description(BSTR description) override;
        HRESULT get_Value(VARIANT* value) override;
        HRESULT put_Value(VARIANT value) override;
        HRESULT get_ChildProperties(INameValuePairs** properties) override;
    };
    ComPtr<IQEProperty> m_property;
    XConnectionProperty m_xConnectionProperty{this};
    CSSupportErrorInfoPart<CMConnectionProperty> m_xSupportErrorInfo{this};
};
