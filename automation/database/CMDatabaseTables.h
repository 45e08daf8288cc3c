#pragma once
// The tables of a report's database as an automation collection
// (IDatabaseTables): counted and enumerated, handed out as table objects,
// added (tables and stored procedures) and deleted. Made per request on
// the database's IDatabase, which it keeps referenced; it owns nothing of
// the model and resolves the data interface afresh in every member.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IDatabaseTables.h"

class DBDataInterface;
class RDReportDocument;
struct IDatabase;

class CMDatabaseTables : public CSCollection {
    DECLARE_DYNAMIC(CMDatabaseTables)
public:
    // Takes a reference on `database`.
    CMDatabaseTables(RDReportDocument* document, IDatabase* database);
    ~CMDatabaseTables() override;

    GUID getDualIID() const override { return IID_IDatabaseTables; }
    // The dual part, without a reference.
    IDatabaseTables* getDatabaseTables() { return &m_xDatabaseTables; }

    CSCollection* createClone() override;
    // 0 for an orphaned database, so that its enumeration ends at once.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XDatabaseTables final : CSDualPart<CMDatabaseTables, IDatabaseTables> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IDatabaseTable** table) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IDatabase** database) override;
        HRESULT Add(BSTR pLocation, VARIANT pSubLocation, VARIANT pConnectInfo, VARIANT tableType, VARIANT pDllName,
            VARIANT pServerName, VARIANT pServerType, VARIANT pDatabaseName, VARIANT pUserID,
            VARIANT pPassword) override;
        HRESULT Delete(LONG index) override;
        HRESULT AddStoredProcedure(BSTR pLocation, VARIANT pSubLocation, VARIANT pConnectInfo, VARIANT tableType,
            VARIANT pDllName, VARIANT pServerName, VARIANT pServerType, VARIANT pDatabaseName, VARIANT pUserID,
            VARIANT pPassword, VARIANT paramValueInfos) override;
    };

    // The orphan test, then the read-only test.
    HRESULT checkChangeAllowed(DBDataInterface*& data) const;
    RDReportDocument* getReportDocument() const;

    IDatabase* m_database;
    XDatabaseTables m_xDatabaseTables{this};
    CSSupportErrorInfoPart<CMDatabaseTables> m_xSupportErrorInfo{this};
};
