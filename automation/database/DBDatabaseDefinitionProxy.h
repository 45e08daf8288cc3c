#pragma once
// The IDatabase face of a report's database: the automation proxy of the
// report's data interface. It holds no database state: every member works
// on the data interface, the report definition and the document, or
// forwards to the report's application. Made by the data interface on the
// first request (InstallDatabaseAutomation installs the maker) and
// orphaned, answering E_POINTER, once the data interface is gone.
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IDatabase.h"

class DBDataInterface;
class DBDataInterfaceProxyOwner;
class RDReportDocument;

class DBDatabaseDefinitionProxy : public CSProxy {
    DECLARE_DYNAMIC(DBDatabaseDefinitionProxy)
public:
    explicit DBDatabaseDefinitionProxy(DBDataInterfaceProxyOwner& owner);

    // The data interface's proxy maker.
    static CSProxy* make(DBDataInterfaceProxyOwner& owner);

    GUID getDualIID() const override { return IID_IDatabase; }
    // The data interface; null for an orphan.
    DBDataInterface* getDataInterface() const;
    RDReportDocument* getReportDocument() const;
    // The dual part, without a reference.
    IDatabase* getDatabase() { return &m_xDatabase; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XDatabase final : CSDualPart<DBDatabaseDefinitionProxy, IDatabase> {
        using CSDualPart::CSDualPart;
        HRESULT get_Tables(IDatabaseTables** tables) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT LogOnServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
            VARIANT pPassword) override;
        HRESULT LogOffServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
            VARIANT pPassword) override;
        HRESULT SetDataSource(VARIANT data, VARIANT dataTag, VARIANT tableNumber) override;
        HRESULT Verify() override;
        HRESULT get_Links(ITableLinks** links) override;
        HRESULT AddOLEDBSource(BSTR pConnectionString, BSTR pTableName) override;
        HRESULT AddADOCommand(VARIANT pConnection, VARIANT pCommand) override;
        HRESULT LogOnServerEx(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
            VARIANT pPassword, VARIANT pServerType, VARIANT pConnectionString) override;
        HRESULT get_DictionaryLocation(BSTR* location) override;
        HRESULT put_DictionaryLocation(BSTR location) override;
        HRESULT LogOnServerWithPrivateInfo(BSTR pDllName, VARIANT privateInfo) override;
        HRESULT ConvertDatabaseDriver(BSTR pDllName, VARIANT_BOOL blDoImmediateConvert) override;
    };

    // The orphan test, then the read-only test, of the members that change
    // the report.
    HRESULT checkChangeAllowed() const;

    XDatabase m_xDatabase{this};
    CSSupportErrorInfoPart<DBDatabaseDefinitionProxy> m_xSupportErrorInfo{this};
};
