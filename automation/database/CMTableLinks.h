#pragma once
// The links between a report's tables as an automation collection
// (ITableLinks), in its least form: how many there are and the database
// they belong to. Made per request on the database's IDatabase, which it
// keeps referenced; it owns nothing of the model.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ITableLinks.h"

struct IDatabase;

class CMTableLinks : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMTableLinks)
public:
    // Takes a reference on `database`.
    CMTableLinks(CSDoc* document, IDatabase* database);
    ~CMTableLinks() override;

    GUID getDualIID() const override { return IID_ITableLinks; }
    // The dual part, without a reference.
    ITableLinks* getTableLinks() { return &m_xTableLinks; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XTableLinks final : CSDualPart<CMTableLinks, ITableLinks> {
        using CSDualPart::CSDualPart;
        // E_POINTER once the database is orphaned.
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IDatabase** database) override;
    };

    IDatabase* m_database;
    XTableLinks m_xTableLinks{this};
    CSSupportErrorInfoPart<CMTableLinks> m_xSupportErrorInfo{this};
};
