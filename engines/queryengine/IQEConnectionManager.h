#pragma once
// What a data explorer browses: the engine's connection manager, one a
// process, with its sources of the open connections and of the drivers, the
// options that steer which tables a connection lists, and the info objects
// those sources hand out (a folder, a driver, a connection, a table), each
// with the children it lists once refreshed.
#include "platform/com/IDispatch.h"

struct IQECollection;
struct IQEConnection;
struct IQETable;

// The info types of an info object.
constexpr LONG QEInfoObject = 0;
constexpr LONG QEInfoFolder = 1;
constexpr LONG QEInfoDriver = 2;
constexpr LONG QEInfoConnection = 3;
constexpr LONG QEInfoQualifier = 4;
constexpr LONG QEInfoTable = 5;

// The include bits of the fetch options, one a table kind (IQETable::getKind)
// or group of kinds: base tables are kind 1, views 2, system tables 3,
// synonyms 4, stored procedures 5; kinds 6 (alias) and 7 (command and data
// object tables) go with the synonyms-and-aliases switch and are always
// listed, respectively.
constexpr LONG QEFetchBaseTables = 0x01;
constexpr LONG QEFetchViews = 0x02;
constexpr LONG QEFetchSystemTables = 0x04;
constexpr LONG QEFetchSynonyms = 0x08;
constexpr LONG QEFetchStoredProcedures = 0x10;
// What a new manager's options include: base tables, views and stored
// procedures, at most 8000 tables, every name.
constexpr LONG QEFetchDefaultIncludes = QEFetchBaseTables | QEFetchViews | QEFetchStoredProcedures;
constexpr LONG QEFetchDefaultMaximum = 8000;

struct IQEFetchOptions : IDispatch {
    virtual HRESULT getIncludes(LONG* includes) = 0;
    virtual HRESULT setIncludes(LONG includes) = 0;
    // One switch for synonyms (kind 4) and aliases (kind 6): on (any
    // non-zero value, -1 as passed) lists both whatever the include bits
    // say of synonyms.
    virtual HRESULT getSynonymsAndAliases(VARIANT_BOOL* on) = 0;
    virtual HRESULT setSynonymsAndAliases(VARIANT_BOOL on) = 0;
    // The most tables one listing gives; 0 or less: no limit.
    virtual HRESULT getMaximumTables(LONG* most) = 0;
    virtual HRESULT setMaximumTables(LONG most) = 0;
    // The patterns a listed table's name and its owner must match, as SQL's
    // LIKE matches them ("%" any run, "_" any one character, ASCII letters
    // of either case); empty matches every name. A table without an owner
    // has the empty owner, which only "", "%" and runs of "%" match.
    virtual HRESULT getTableNamePattern(BSTR* pattern) = 0;
    virtual HRESULT setTableNamePattern(LPCOLESTR pattern) = 0;
    virtual HRESULT getOwnerNamePattern(BSTR* pattern) = 0;
    virtual HRESULT setOwnerNamePattern(LPCOLESTR pattern) = 0;

protected:
    ~IQEFetchOptions() = default;
};

struct IQEDriverInfo : IDispatch {
    virtual HRESULT getName(BSTR* name) = 0;
    virtual HRESULT getDescription(BSTR* description) = 0;
    // QEInfoObject to QEInfoTable.
    virtual HRESULT getInfoType(LONG* type) = 0;
    // The driver's module name ("lmdb_sqlite.dll"); empty for a folder.
    virtual HRESULT getDatabaseDllName(BSTR* name) = 0;
    // The connection behind a connection or a table; null for the others.
    virtual HRESULT getConnection(IQEConnection** connection) = 0;
    // The table behind a table's info; null for the others.
    virtual HRESULT getTable(IQETable** table) = 0;
    // Lists the children again: a folder's and a driver's open connections,
    // a connection's tables as the manager's fetch options choose them (the
    // connection's own failure when it cannot list them), none for a table.
    virtual HRESULT refresh() = 0;
    // The children of the last refresh, a collection of IQEDriverInfo;
    // empty before the first.
    virtual HRESULT getChildren(IQECollection** children) = 0;

protected:
    ~IQEDriverInfo() = default;
};

struct IQEDriverList : IDispatch {
    virtual HRESULT getCount(LONG* count) = 0;
    // Item `index` from 0; DISP_E_BADINDEX past the end.
    virtual HRESULT getItem(LONG index, IQEDriverInfo** item) = 0;

protected:
    ~IQEDriverList() = default;
};

struct IQEConnectionManager : IDispatch {
    // The folder of the engine's open connections ("Current Connections").
    virtual HRESULT getCurrentConnections(IQEDriverInfo** source) = 0;
    // The engine's drivers, one info of type QEInfoDriver each.
    virtual HRESULT getDriverList(IQEDriverList** drivers) = 0;
    // The options every connection listing of the manager's infos follows;
    // one object, changed in place.
    virtual HRESULT getFetchOptions(IQEFetchOptions** options) = 0;
    // `connection` (VT_UNKNOWN or VT_DISPATCH, one of the engine's
    // connections) as a connection info; E_INVALIDARG for anything else.
    virtual HRESULT wrapConnection(const VARIANT& connection, IQEDriverInfo** info) = 0;

protected:
    ~IQEConnectionManager() = default;
};

// What an engine answers beside IQEEngine for its session's callers: the
// process's one connection manager, made on the first request.
struct IQEConnectionManagerSource : IUnknown {
    virtual HRESULT getConnectionManager(IQEConnectionManager** manager) = 0;

protected:
    ~IQEConnectionManagerSource() = default;
};
