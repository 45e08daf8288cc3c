#pragma once
// What every field-like engine object answers (columns, parameters, SQL
// expressions and server summaries), the column of a table, and the
// expression and summary fields the database computes.
#include "platform/com/IDispatch.h"

struct IQETable;

// The methods keep the positions that callers name them by
// (QEMethodPositions.h). The slots between them are methods the report
// never calls; they answer E_NOTIMPL unless an engine gives them a use.
struct IQEFieldBase : IDispatch {
    virtual HRESULT unusedSlot7() { return E_NOTIMPL; }
    virtual HRESULT getName(BSTR* name) = 0;
    // The field's description; a parameter's prompt text.
    virtual HRESULT getDescription(BSTR* text) = 0;
    virtual HRESULT getFlag(VARIANT_BOOL* flag) = 0;
    // The engine's value-type code: the report's internal field value types
    // 0 to 15, 255 for none of them.
    virtual HRESULT getValueType(LONG* type) = 0;
    virtual HRESULT getLength(LONG* length) = 0;
    virtual HRESULT unusedSlot13() { return E_NOTIMPL; }
    // The second name a result column may come back under: a column's
    // qualified name, an expression's or a summary's name in the query.
    virtual HRESULT getAlternateName(BSTR* name) = 0;
    virtual HRESULT unusedSlot15() { return E_NOTIMPL; }
    virtual HRESULT unusedSlot16() { return E_NOTIMPL; }
    // The text the engine matches the field by in saved queries.
    virtual HRESULT getMatchText(BSTR* text) = 0;
    virtual HRESULT unusedSlot18() { return E_NOTIMPL; }
    virtual HRESULT unusedSlot19() { return E_NOTIMPL; }
    virtual HRESULT unusedSlot20() { return E_NOTIMPL; }
    virtual HRESULT unusedSlot21() { return E_NOTIMPL; }
    virtual HRESULT unusedSlot22() { return E_NOTIMPL; }
    virtual HRESULT unusedSlot23() { return E_NOTIMPL; }
    virtual HRESULT unusedSlot24() { return E_NOTIMPL; }
    // The table the field belongs to; a failure for a field of none.
    virtual HRESULT getTable(IQETable** table) = 0;

protected:
    ~IQEFieldBase() = default;
};

struct IQEField : IQEFieldBase {
    virtual HRESULT getColumnFlag(VARIANT_BOOL* flag) = 0;

protected:
    ~IQEField() = default;
};

// The tables an SQL expression is computed over. The methods keep the
// positions that callers name them by (QEMethodPositions.h).
struct IQEExpressionTables : IDispatch {
    virtual HRESULT getCount(LONG* count) = 0;
    // The table at `index`, from 0, with a reference; DISP_E_BADINDEX past
    // the end.
    virtual HRESULT getItem(LONG index, IQETable** table) = 0;
    // Adds the table in `item` (VT_DISPATCH); `added` gets it with a
    // reference. E_INVALIDARG for anything but a table of the expression's
    // engine and connection; a table already there is not added twice.
    virtual HRESULT add(const VARIANT& item, IDispatch** added) = 0;
    virtual HRESULT clear() = 0;
    // Adds `table` as add does, for a caller that holds no VARIANT.
    virtual HRESULT addTable(IDispatch* table) = 0;

protected:
    ~IQEExpressionTables() = default;
};

// A field of the value an SQL expression computes, made by its connection
// (IQEConnection::createExpressionField). The methods keep the positions
// that callers name them by (QEMethodPositions.h).
struct IQEExpressionField : IQEFieldBase {
    virtual HRESULT getTables(IQEExpressionTables** tables) = 0;
    // The expression's text.
    virtual HRESULT getText(BSTR* text) = 0;
    virtual HRESULT unusedSlot28() { return E_NOTIMPL; }
    // Checks that the database can compute the expression over its tables;
    // an expression made without a value type (255) takes the database's
    // type and length. The database's failure with its text.
    virtual HRESULT validate() = 0;

protected:
    ~IQEExpressionField() = default;
};

// A summary the database computes: an aggregate over one field, made by
// the engine (IQEEngine::newSummaryField). The methods keep the positions
// that callers name them by (QEMethodPositions.h).
struct IQESummaryField : IQEFieldBase {
    // The engine's aggregate code (SummaryTypeToEngineAggregate).
    virtual HRESULT setAggregate(LONG aggregate) = 0;
    virtual HRESULT getAggregate(LONG* aggregate) = 0;
    // The field summarized; E_INVALIDARG for an object that is no field.
    virtual HRESULT setSummarizedField(IDispatch* field) = 0;
    // With a reference; null before one is set.
    virtual HRESULT getSummarizedField(IQEFieldBase** field) = 0;

protected:
    ~IQESummaryField() = default;
};
