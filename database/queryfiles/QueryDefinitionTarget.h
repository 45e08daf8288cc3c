#pragma once
// What a query file is turned into: the query definition of an engine,
// filled call by call. Every call gives an HRESULT; the builder stops at the
// first failure it looks at. The engine's objects are handed over as
// records of what was set on them.
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <optional>
#include <vector>

// The field of a table, or an SQL expression, as the definition takes it.
struct QueryFieldSpec {
    bool expression = false;
    CString tableName;
    CString name;
    // Absent when not set.
    std::optional<int32_t> valueType;
    std::optional<int32_t> length;
    CString description;
    // Expressions only.
    CString formulaText;
    std::optional<int32_t> optionNumber;
};

struct QueryTableSpec {
    CString name;
    CString alias;
    CString qualifier;
};

struct QueryFieldPairSpec {
    QueryFieldSpec from;
    QueryFieldSpec to;
    int32_t comparison = 4;
};

struct QueryLinkSpec {
    CString fromAlias;
    CString toAlias;
    int32_t joinKind = 1;
    std::vector<QueryFieldPairSpec> pairs;
};

// A result field, with the summary that sums it up when `summary` is set.
struct QueryResultSpec {
    QueryFieldSpec field;
    std::optional<int32_t> summary;
};

struct QuerySortSpec {
    bool descending = false;
    QueryFieldSpec field;
};

struct QueryCriterionSpec {
    QueryFieldSpec field;
    int32_t optionNumber = 0;
    int32_t op = 0;
    std::vector<CString> values;
};

struct QueryParameterSpec {
    CString name;
    int32_t valueType = 11;
    int32_t optionNumber = 0;
    CString promptText;
    bool option = false;
    std::optional<QueryFieldSpec> boundField;
    // The values as text (strings as they are; other types in the form the
    // value conversions write them).
    std::vector<CString> defaultValues;
    std::vector<CString> currentValues;
};

// The logon object of a definition and its connection properties.
class QueryLogonTarget {
public:
    virtual HRESULT setUserId(const CString& userId) = 0;
    virtual HRESULT setPassword(const CString& password) = 0;
    virtual HRESULT setConnectionProperty(const CString& name, const CString& value) = 0;

protected:
    ~QueryLogonTarget() = default;
};

class QueryDefinitionTarget {
public:
    // The logon object; a success that gives none is a fault the builder
    // reports.
    virtual HRESULT getLogon(QueryLogonTarget*& logon) = 0;
    virtual HRESULT setDefinitionProperty(const CString& name, const CString& value) = 0;
    virtual HRESULT setQueryFilePath(const CString& path) = 0;
    virtual HRESULT setOptionNumber(int32_t number) = 0;
    virtual HRESULT setSqlText(const CString& text) = 0;
    virtual HRESULT addTable(const QueryTableSpec& table) = 0;
    virtual HRESULT addLink(const QueryLinkSpec& link) = 0;
    virtual HRESULT addResultField(const QueryResultSpec& field) = 0;
    virtual HRESULT getResultFieldCount(int32_t& count) = 0;
    virtual HRESULT addSortField(const QuerySortSpec& sort) = 0;
    virtual HRESULT setRecordSelection(const std::vector<QueryCriterionSpec>& criteria) = 0;
    virtual HRESULT addParameter(const QueryParameterSpec& parameter) = 0;

protected:
    ~QueryDefinitionTarget() = default;
};
