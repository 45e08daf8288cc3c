#pragma once
// A query over the engine's tables, its options and logon override, its
// conditions and bound values, and the rowset it opens.
#include "platform/com/IDispatch.h"

struct IQECollection;

constexpr LONG SqlTextWithValues = 2;

// Options of a query (IQEQuery::setOption) that give the text of one clause
// of its statement in place of the one the query builds (VT_BSTR; an empty
// text leaves the clause out), or the query's own again (VT_EMPTY). A text
// must pass as one expression of the statement (CheckSqlExpressionText in
// the connection's dialect: no ";", comment or parameter marker, its
// parentheses paired, nothing left open), else the query refuses to build.
// A WHERE text stands in parentheses and takes the place of every condition
// and selection term, whose values are then not bound; a FROM text drops
// the values of the tables' commands.
constexpr LONG QueryOptionFromClause = 0x101;
constexpr LONG QueryOptionWhereClause = 0x102;
constexpr LONG QueryOptionOrderByClause = 0x103;

struct IQELogonOverride : IDispatch {
    virtual HRESULT setEntry1FirstText(LPCOLESTR text) = 0;
    virtual HRESULT setEntry1SecondText(LPCOLESTR text) = 0;
    virtual HRESULT setEntry1Flag(LONG flag) = 0;
    virtual HRESULT setEntry2FirstText(LPCOLESTR text) = 0;
    virtual HRESULT setEntry2SecondText(LPCOLESTR text) = 0;
    virtual HRESULT setEntry2Flag(LONG flag) = 0;
    virtual HRESULT setEntry3FirstText(LPCOLESTR text) = 0;
    virtual HRESULT setEntry3SecondText(LPCOLESTR text) = 0;
    virtual HRESULT setEntry3Flag(LONG flag) = 0;

protected:
    ~IQELogonOverride() = default;
};

struct IQEQueryOptions : IDispatch {
    virtual HRESULT getLogonOverride(IQELogonOverride** override) = 0;
    virtual HRESULT setFirstReportSwitch(VARIANT_BOOL value) = 0;
    virtual HRESULT setProcessingOption(LONG option, const VARIANT& value) = 0;
    virtual HRESULT setSecondReportSwitch(VARIANT_BOOL value) = 0;
    virtual HRESULT setLegacySwitch(VARIANT_BOOL value) = 0;

protected:
    ~IQEQueryOptions() = default;
};

struct IQECondition : IDispatch {
    virtual HRESULT setFirstField(IDispatch* field) = 0;
    virtual HRESULT setSecondField(IDispatch* field) = 0;
    virtual HRESULT setFirstFlag(LONG flag) = 0;
    virtual HRESULT setNumber(LONG number) = 0;
    virtual HRESULT setSecondFlag(LONG flag) = 0;
    virtual HRESULT setThirdFlag(LONG flag) = 0;

protected:
    ~IQECondition() = default;
};

// A term of a query's selection, which the query keeps among its
// restrictions: an "and" (type 1) or "or" (2) of its children, a
// comparison (3) of one field by an operator with values, or a term that
// no row passes (4). Operators: 1 one of the values, 2 none of them, 3
// less than, 4 less or equal, 5 greater than, 6 greater or equal, 7 starts
// with one of, 8 starts with none of, 9 like one of, 10 like none of (the
// patterns' "*" any run of characters, "?" any one), 11 null, 12 not null.
// The values: none (VT_EMPTY), one value, a field of the engine
// (VT_DISPATCH), a range (VT_DISPATCH answering IQEParameterRange), or an
// array of these (VT_ARRAY | VT_VARIANT).
struct IQESelection : IDispatch {
    virtual HRESULT setType(LONG type) = 0;
    virtual HRESULT addChild(IDispatch* child) = 0;
    virtual HRESULT setField(IDispatch* field) = 0;
    virtual HRESULT setOperator(LONG op) = 0;
    virtual HRESULT setValues(const VARIANT& values) = 0;

protected:
    ~IQESelection() = default;
};

// A value bound to a caller's buffer.
struct IQEValue : IDispatch {
    virtual HRESULT setValueType(LONG type) = 0;

protected:
    ~IQEValue() = default;
};

struct IQERowset : IDispatch {
    virtual HRESULT cancel() = 0;
    virtual HRESULT isReady(VARIANT_BOOL* ready) = 0;
    virtual HRESULT rewind() = 0;
    virtual HRESULT saveAsXml(LPCOLESTR path, LONG rows, LONG first, LONG second) = 0;
    // The rowset's columns, one for each result field in the query's
    // order (IQERowsetColumns.h), with a reference.
    virtual HRESULT getColumns(IQECollection** columns) = 0;
    // The number of records, -1 when the engine does not know it before
    // they are read.
    virtual HRESULT getRecordCount(LONG* count) = 0;

protected:
    ~IQERowset() = default;
};

struct IQEQuery : IDispatch {
    virtual HRESULT getResultFields(IQECollection** fields) = 0;
    virtual HRESULT getSortFields(IQECollection** fields) = 0;
    virtual HRESULT getGroupFields(IQECollection** fields) = 0;
    virtual HRESULT getParameters(IQECollection** parameters) = 0;
    virtual HRESULT setOption(LONG option, const VARIANT& value) = 0;
    virtual HRESULT getLinks(IQECollection** links) = 0;
    virtual HRESULT setDistinct(VARIANT_BOOL distinct) = 0;
    virtual HRESULT open(LONG options, IQERowset** rowset) = 0;
    // `which` SqlTextWithValues: the text with the bound values written
    // in as literals, for display; any other: the text the engine runs.
    virtual HRESULT getSqlText(LONG which, BSTR* text) = 0;
    virtual HRESULT getRestrictions(IQECollection** restrictions) = 0;
    virtual HRESULT getOptions(IQEQueryOptions** options) = 0;
    virtual HRESULT openWithValues(const VARIANT& values, LONG options, IQERowset** rowset) = 0;
    virtual HRESULT getConditions(IQECollection** conditions) = 0;

protected:
    ~IQEQuery() = default;
};
