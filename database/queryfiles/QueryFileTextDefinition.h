#pragma once
// The query definition of a binary query file as this engine runs it: the
// query-file text ("#lumora-query 1") of a SQLite database, with the file's
// SQL text, or SQL made from its tables, links, result fields and sorts. The
// driver library must be SQLite's: the file's database (its database name,
// else its server name) becomes the query's "Database". Prompt references of
// the SQL text take the current (else default) value of their parameter as
// a literal.
#include "database/queryfiles/QueryDefinitionTarget.h"

#include <string>
#include <vector>

class QueryFileTextDefinition final : public QueryDefinitionTarget, public QueryLogonTarget {
public:
    HRESULT getLogon(QueryLogonTarget*& logon) override;
    HRESULT setUserId(const CString& userId) override;
    HRESULT setPassword(const CString& password) override;
    HRESULT setConnectionProperty(const CString& name, const CString& value) override;
    HRESULT setDefinitionProperty(const CString& name, const CString& value) override;
    HRESULT setQueryFilePath(const CString& path) override;
    HRESULT setOptionNumber(int32_t number) override;
    HRESULT setSqlText(const CString& text) override;
    HRESULT addTable(const QueryTableSpec& table) override;
    HRESULT addLink(const QueryLinkSpec& link) override;
    HRESULT addResultField(const QueryResultSpec& field) override;
    HRESULT getResultFieldCount(int32_t& count) override;
    HRESULT addSortField(const QuerySortSpec& sort) override;
    HRESULT setRecordSelection(const std::vector<QueryCriterionSpec>& criteria) override;
    HRESULT addParameter(const QueryParameterSpec& parameter) override;

    // The query-file text; E_INVALIDARG with getFailure when the definition
    // cannot be run here, and getUnavailableDriver set when its driver is
    // the reason.
    HRESULT makeText(CString& text) const;
    const CString& getFailure() const { return m_failure; }
    const CString& getUnavailableDriver() const { return m_unavailableDriver; }

private:
    HRESULT refuse(const char16_t* why);

    CString m_failure;
    CString m_unavailableDriver;
    CString m_name;
    CString m_library;
    CString m_serverName;
    CString m_databaseName;
    CString m_sqlText;
    std::vector<QueryTableSpec> m_tables;
    std::vector<QueryLinkSpec> m_links;
    std::vector<QueryResultSpec> m_results;
    std::vector<QuerySortSpec> m_sorts;
    std::vector<QueryParameterSpec> m_parameters;
};
