#pragma once
// What an engine that computes SQL answers of the report's SQL expressions,
// beside IQEEngine (by QueryInterface of the engine): the dialect a
// connection's expressions are written in, and the value an expression
// computes over tables. The engine builds every statement itself, quoted
// in the connection's dialect, so the report's layers write no SQL. An
// engine that computes no SQL does not answer this interface.
#include "platform/com/IDispatch.h"

struct IQEConnection;
struct IQEField;

struct IQESqlExpressions : IDispatch {
    // The name of the SQL dialect of `connection` (QESqlDialectName): its
    // database's, or the driver's default while it is not connected.
    // E_INVALIDARG for a connection of another engine.
    virtual HRESULT getSqlDialect(IQEConnection* connection, BSTR* name) = 0;
    // A field of the value the SQL expression `text` computes over the
    // `tableCount` tables `tables` of one connection, each under its alias:
    // its value type and length are those the database gives for the
    // statement the engine builds to compute it. E_INVALIDARG, with the
    // reason as the error information, for text that cannot stand inside a
    // statement (QESqlTextChecks.h) and for tables of two connections or of
    // another engine; the database's failure with its text.
    virtual HRESULT describeExpression(LPCOLESTR text, LONG tableCount, IDispatch* const* tables,
        IQEField** field) = 0;

protected:
    ~IQESqlExpressions() = default;
};
