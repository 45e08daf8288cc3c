#pragma once
// The engine component, one per process: it makes connections, properties,
// queries, links, session readers and writers, bound values and conditions.
#include "platform/com/IDispatch.h"

struct IQECollection;
struct IQECondition;
struct IQEConnection;
struct IQELink;
struct IQEParameterRange;
struct IQEProperty;
struct IQEQuery;
struct IQESelection;
struct IQESessionReader;
struct IQESessionWriter;
struct IQESummaryField;
struct IQEValue;

struct IQEField;

// The methods keep the positions that callers name them by
// (QEMethodPositions.h).
struct IQEEngine : IDispatch {
    // Every connection the engine has made.
    virtual HRESULT getConnections(IQECollection** connections) = 0;
    // The connection to use in place of `connection`: another one of the
    // engine that reaches the same server and database as the same user with
    // the same credential when `match` is 1; `connection` itself otherwise.
    virtual HRESULT findMatchingConnection(IQEConnection* connection, LONG match, IQEConnection** shared) = 0;
    // The user's language as its abbreviated name ("ENU", "DEU"), for the
    // engine's own texts; the engine keeps it as its global property
    // "Locale".
    virtual HRESULT setLocale(LPCOLESTR locale) = 0;
    virtual HRESULT newConnection(IQEConnection** connection) = 0;
    // The engine's named settings ("Runtime Location", "ThreadSafe Mode",
    // "Locale" ...).
    virtual HRESULT getGlobalProperties(IQECollection** properties) = 0;
    virtual HRESULT newQuery(IQEQuery** query) = 0;
    virtual HRESULT newLink(IQELink** link) = 0;
    virtual HRESULT newSessionWriter(IQESessionWriter** writer) = 0;
    virtual HRESULT newSessionReader(IQESessionReader** reader) = 0;
    // A new property without a name, in no collection.
    virtual HRESULT newProperty(IQEProperty** property) = 0;
    // A new range for a parameter's value, open at both ends, both ends
    // included.
    virtual HRESULT newRange(IQEParameterRange** range) = 0;
    // A new summary field with no aggregate (0) and no summarized field.
    virtual HRESULT newSummaryField(IQESummaryField** field) = 0;
    // Looks at the drivers that are there again.
    virtual HRESULT refreshDrivers() = 0;
    // A value bound to the caller's buffer, which must outlive it.
    virtual HRESULT newBoundValue(void* buffer, LONG length, LPCOLESTR name, IQEValue** value) = 0;
    virtual HRESULT newCondition(IQECondition** condition) = 0;
    // A result field the database computes from the SQL expression `text`
    // over the `fieldCount` columns `fields` it refers to (which say the
    // tables it needs), of the report's value type `valueType` and
    // `length`. E_NOTIMPL for an engine that computes no SQL.
    virtual HRESULT newExpressionField(LPCOLESTR text, LONG valueType, LONG length, LONG fieldCount,
        IDispatch* const* fields, IQEField** field) = 0;
    // A new selection term of type 3 without field, operator 1, no values.
    virtual HRESULT newSelection(IQESelection** selection) = 0;

protected:
    ~IQEEngine() = default;
};
