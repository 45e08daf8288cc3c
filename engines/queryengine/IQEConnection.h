#pragma once
// A connection of the engine to one database through one driver, and the
// table the engine builds from a caller's data object on it.
#include "platform/com/IDispatch.h"

struct IQECollection;
struct IQEDataObjectTable;
struct IQEExpressionField;
struct IQEEngine;
struct IQETable;

// The methods keep the positions that callers name them by
// (QEMethodPositions.h).
struct IQEConnection : IDispatch {
    virtual HRESULT getEngine(IQEEngine** engine) = 0;
    // The driver's module name, such as "lmdb_odbc.dll".
    virtual HRESULT getDriverName(BSTR* name) = 0;
    // Refuses (E_INVALIDARG) a name outside the engine's drivers or one
    // that holds a path separator.
    virtual HRESULT setDriverName(LPCOLESTR name) = 0;
    virtual HRESULT getServerType(BSTR* text) = 0;
    virtual HRESULT getServerText(BSTR* text) = 0;
    virtual HRESULT getLogonProperties(IQECollection** properties) = 0;
    virtual HRESULT getConnectionText(BSTR* text) = 0;
    virtual HRESULT putConnectionText(LPCOLESTR text) = 0;
    // QEConnectNormal or QEConnectPartial. QE_E_DRIVER_MISSING when the
    // driver is not there, QE_E_LOGON_REQUIRED when the logon properties do
    // not let it in.
    virtual HRESULT connect(LONG mode) = 0;
    virtual HRESULT disconnect() = 0;
    // QEConnectionConnected, QEConnectionNotConnected or
    // QEConnectionPartlyConnected.
    virtual HRESULT getState(LONG* state) = 0;
    virtual HRESULT getSqlQueryInfo(LONG* first, LONG* second) = 0;
    virtual HRESULT getTables(IQECollection** tables) = 0;
    virtual HRESULT getServerFunctionCategories(LONG first, LONG second, IQECollection** categories) = 0;
    virtual HRESULT getCapabilities(IQECollection** capabilities) = 0;
    // A field of the value the SQL expression `text` computes, named `name`
    // (null: the text names it), of the engine's value type `valueType`
    // and `length` (255 and 0: the database's, learnt by validate). Its
    // tables are added to it afterwards. `first` and `second` are 0.
    // E_NOTIMPL for a connection that computes no SQL; E_INVALIDARG for an
    // empty text.
    virtual HRESULT createExpressionField(LPCOLESTR text, LPCOLESTR name, LONG valueType, LONG length, LONG first,
        LONG second, IQEExpressionField** field) = 0;
    // A table over `object` (VT_UNKNOWN); `kind` and `options` are passed
    // through.
    virtual HRESULT addDataObjectTable(const VARIANT& object, LONG kind, const VARIANT& options,
        IQEDataObjectTable** table) = 0;
    virtual HRESULT rebuildTables(LONG* first, LONG* second) = 0;
    virtual HRESULT addTable(LPCOLESTR location, LPCOLESTR subLocation, LPCOLESTR name, LPCOLESTR alias, LONG kind,
        SHORT value, IQETable** table) = 0;
    virtual HRESULT setReportLocation(LPCOLESTR path) = 0;
    // Whether `other` reaches the same database as the same user.
    virtual HRESULT isSameConnection(IQEConnection* other, LONG flag, VARIANT_BOOL* same) = 0;
    // The stored query object of a query-file connection.
    virtual HRESULT getQueryObject(VARIANT* object) = 0;
    virtual HRESULT setQueryObject(const VARIANT& object) = 0;
    virtual HRESULT getParameters(IQECollection** parameters) = 0;
    // *changed is null unless the parameters changed.
    virtual HRESULT getChangedParameters(IDispatch** changed) = 0;
    virtual HRESULT setParameterValues(const VARIANT& values) = 0;
    virtual HRESULT getSubConnections(IQECollection** connections) = 0;

protected:
    ~IQEConnection() = default;
};

struct IQEDataObjectTable : IDispatch {
    virtual HRESULT setName(LPCOLESTR name) = 0;
    virtual HRESULT getTable(IQETable** table) = 0;

protected:
    ~IQEDataObjectTable() = default;
};
