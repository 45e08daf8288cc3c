#pragma once
// One table of a report's database as an automation object (IDatabaseTable,
// and the designer's IDDatabaseTable). Made per request on the database's
// IDatabase, which it keeps referenced. It addresses its table by the
// table's identity, not by its position: after tables before it are
// deleted it still works on the same table, and once its own table is gone
// every member fails with "The table ... could not be found.".
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/IDDatabaseTable.h"
#include "typelib/Lumora/IDatabaseTable.h"

#include <cstdint>

class DBDataInterface;
class DBDatabaseTable;
class RDReportDocument;
struct IDatabase;

class CMDatabaseTable : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMDatabaseTable)
public:
    // The table at `tableIndex` (0-based) of the data interface behind
    // `database`; takes a reference on `database`.
    CMDatabaseTable(RDReportDocument* document, IDatabase* database, int32_t tableIndex);
    ~CMDatabaseTable() override;

    GUID getDualIID() const override { return IID_IDatabaseTable; }
    // The dual part, without a reference.
    IDatabaseTable* getDatabaseTable() { return &m_xDatabaseTable; }

    // The data interface and the table's present 0-based position: S_OK,
    // E_POINTER for an orphaned database, or (error information set for
    // IDatabaseTable) the failure of a table that is gone.
    HRESULT findTable(DBDataInterface*& data, int32_t& index, DBDatabaseTable*& table);

    // The private-data step shared with IDatabase's SetDataSource: the data
    // (a string, or an object passed with the size of its pointer) handed
    // to the table at `tableIndex`; E_NOTIMPL for another type; the engine's
    // status reported for `iid`; on success the document marked modified
    // and hint 1043.
    static HRESULT setPrivateData(RDReportDocument* document, DBDataInterface& data, int32_t tableIndex, LONG tag,
        const VARIANT& value, REFIID iid);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XDatabaseTable final : CSDualPart<CMDatabaseTable, IDatabaseTable> {
        using CSDualPart::CSDualPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_Location(BSTR* location) override;
        HRESULT put_Location(BSTR location) override;
        HRESULT get_Fields(IDatabaseFieldDefinitions** fields) override;
        HRESULT SetPrivateData(LONG dataTag, VARIANT data) override;
        HRESULT get_Parent(IDatabase** database) override;
        HRESULT SetDataSource(VARIANT data, VARIANT dataTag) override;
        HRESULT get_DllName(BSTR* name) override;
        HRESULT get_DecriptiveName(BSTR* name) override;
        HRESULT get_LogOnServerName(BSTR* name) override;
        HRESULT get_LogOnDatabaseName(BSTR* name) override;
        HRESULT get_LogOnUserID(BSTR* name) override;
        HRESULT get_SessionUserID(BSTR* name) override;
        HRESULT TestConnectivity(VARIANT_BOOL* pBool) override;
        HRESULT SetLogOnInfo(BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID, VARIANT pPassword) override;
        HRESULT SetSessionInfo(BSTR pSessionUserID, BSTR pSessionPassword) override;
        HRESULT get_DatabaseType(LMDatabaseType* type) override;
        // Answers E_NOTIMPL: no comparison with the database is made, so no
        // difference word is claimed.
        HRESULT CheckDifferences(LONG* pDifferences, VARIANT* reserved) override;
        HRESULT get_SubLocation(BSTR* location) override;
        HRESULT SetTableLocation(BSTR pLocation, BSTR pSubLocation, BSTR pConnectBufferSting) override;
        // The engine's connection text, which holds no secret property.
        HRESULT get_ConnectBufferString(BSTR* text) override;
        HRESULT put_ConnectBufferString(BSTR text) override;
        // Only a driver of the engine's allow-list (CheckHostDriverName).
        HRESULT put_DllName(BSTR name) override;
        HRESULT get_ConnectionProperties(INameValuePairs** properties) override;
    };
    struct XDesignerDatabaseTable final : IDDatabaseTable, CInterfacePart<CMDatabaseTable> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The 1-based position of the table's parent, 0 without one.
        HRESULT getParentTable(LONG* parent) override;
    };

    // One of the table's location texts (RDReportDefinition::getTableLocation).
    enum class LocationPart { Location, SubLocation, ConnectBuffer };
    HRESULT readLocation(LocationPart part, BSTR* out);
    // The table's connection's log-on texts.
    enum class LogOnPart { Server, Database, User };
    HRESULT readLogOn(LogOnPart part, BSTR* out);
    // The orphan test, the table's lookup, then the read-only test.
    HRESULT findTableToChange(DBDataInterface*& data, int32_t& index, DBDatabaseTable*& table);
    RDReportDocument* getReportDocument() const;

    IDatabase* m_database;
    uint64_t m_tableIdentity = 0;
    // The alias last seen, for the failure of a table that is gone.
    CString m_lastAlias;
    XDatabaseTable m_xDatabaseTable{this};
    XDesignerDatabaseTable m_xDesignerDatabaseTable{this};
    CSSupportErrorInfoPart<CMDatabaseTable> m_xSupportErrorInfo{this};
};
