#pragma once
// The name/value pairs of one property bag of the query engine: a table
// connection's properties, or a property's child properties. A thin
// wrapper: it keeps no names or values, every member goes to the engine's
// bag. A password is held only in a secret property (QEPropertySecret),
// whose value no member here hands out.
#include "engines/queryengine/IQECollection.h"
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/INameValuePairs.h"

class RDReportDocument;

class CMConnectionProperties : public CSCollection {
    DECLARE_DYNAMIC(CMConnectionProperties)
public:
    // Takes a reference on `bag` for the object's life; `document` is the
    // report the bag belongs to. Made without references.
    CMConnectionProperties(CSDoc* document, IQECollection* bag);
    ~CMConnectionProperties() override;

    // A new object on `document` and `bag` as the caller's INameValuePairs
    // (a reference added, the document locked); E_OUTOFMEMORY when it
    // cannot be made, E_POINTER without `out`.
    static HRESULT create(CSDoc* document, IQECollection* bag, INameValuePairs** out);

    GUID getDualIID() const override;
    CSCollection* createClone() override;
    // The bag's count; 0 when the engine cannot count.
    int32_t getCount() override;
    // The bag's item at position - 1 as a new CMConnectionProperty; null
    // when the engine refuses the position.
    IDispatch* getItemDispatch(int32_t position) override;

    INameValuePairs* getNameValuePairs() { return &m_xConnectionProperties; }
    IQECollection* getBag() const { return m_bag.get(); }

    // Whether `name` ends with "Password", ignoring case: such a property is
    // made secret.
    static bool isPasswordName(const CString& name);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    RDReportDocument* getReportDocument() const;
    // The bag's item named `name`; its failure as the engine answers it.
    HRESULT lookUp(const CString& name, ComPtr<IDispatch>& item) const;
    // A new property of the report's engine session with, in this order,
    // the name, the engine type code, the value and the flags, added to the
    // bag. The first failing call ends it, reported for INameValuePairs.
    HRESULT makeProperty(const CString& name, const VARIANT& value, LONG engineType, LONG flags);
    // The document's change test: E_ACCESSDENIED while it prints, S_OK
    // otherwise.
    HRESULT checkChangesAllowed() const;

    struct XConnectionProperties final : CSDualPart<CMConnectionProperties, INameValuePairs> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(BSTR Name, VARIANT* pValue) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT Add(BSTR Name, VARIANT Value) override;
        HRESULT Delete(VARIANT index) override;
        HRESULT DeleteAll() override;
        HRESULT get_NameIDs(VARIANT* pIDs) override;
    };
    ComPtr<IQECollection> m_bag;
    XConnectionProperties m_xConnectionProperties{this};
    CSSupportErrorInfoPart<CMConnectionProperties> m_xSupportErrorInfo{this};
};
