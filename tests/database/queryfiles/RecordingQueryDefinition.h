/*
 * Plays both the query definition and its logon, so calls on either land in one list in the order
 * they were made. Most methods that take a spec keep a copy of it and then hand a line to
 * record(), which stores the line and decides the result. A test sets the failure and logon
 * switches first, lets the code under test run, and then reads the public lists.
 */
#pragma once
// A query definition that keeps every call made on it, as a line of text,
// and can fail a chosen call or give no logon.
#include "database/queryfiles/QueryDefinitionTarget.h"

#include <string>
#include <vector>

class RecordingQueryDefinition final : public QueryDefinitionTarget, public QueryLogonTarget {
public:
    // The call, counted from 1, that fails with `failure`; 0 for none.
    int failingCall = 0;
    HRESULT failure = E_FAIL;
    // When false, getLogon() still succeeds but gives a null logon, which is a different case from
    // a failed call.
    bool givesLogon = true;

    std::vector<std::string> calls;
    std::vector<QueryTableSpec> tables;
    std::vector<QueryLinkSpec> links;
    std::vector<QueryResultSpec> results;
    std::vector<QuerySortSpec> sorts;
    std::vector<QueryCriterionSpec> criteria;
    bool selectionSet = false;
    std::vector<QueryParameterSpec> parameters;

    static std::string text(const CString& value) { return value.ToUtf8(); }
    // Type and length appear only when the field has them, as in "Orders.Total type 7 length 8".
    static std::string describe(const QueryFieldSpec& field)
    {
        std::string line = field.expression ? "expression " + text(field.formulaText) : text(field.tableName) + "." + text(field.name);
        if (field.valueType)
            line += " type " + std::to_string(*field.valueType);
        if (field.length)
            line += " length " + std::to_string(*field.length);
        return line;
    }

    HRESULT getLogon(QueryLogonTarget*& logon) override
    {
        // Cleared first, so a failing call leaves null. Otherwise the caller gets this same
        // object, which it must not delete.
        logon = nullptr;
        const HRESULT result = record("logon");
        if (SUCCEEDED(result) && givesLogon)
            logon = this;
        return result;
    }
    HRESULT setUserId(const CString& userId) override { return record("user " + text(userId)); }
    HRESULT setPassword(const CString& password) override { return record("password " + text(password)); }
    HRESULT setConnectionProperty(const CString& name, const CString& value) override
    {
        return record("connection " + text(name) + "=" + text(value));
    }
    HRESULT setDefinitionProperty(const CString& name, const CString& value) override
    {
        return record("property " + text(name) + "=" + text(value));
    }
    HRESULT setQueryFilePath(const CString& path) override { return record("path " + text(path)); }
    HRESULT setOptionNumber(int32_t number) override { return record("option " + std::to_string(number)); }
    HRESULT setSqlText(const CString& value) override { return record("sql " + text(value)); }
    HRESULT addTable(const QueryTableSpec& table) override
    {
        // Kept before the result is known, so a table whose call fails is in the list too; links,
        // results, sorts and parameters work alike.
        tables.push_back(table);
        return record("table " + text(table.name) + " as " + text(table.alias));
    }
    HRESULT addLink(const QueryLinkSpec& link) override
    {
        links.push_back(link);
        return record("link " + text(link.fromAlias) + " to " + text(link.toAlias));
    }
    HRESULT addResultField(const QueryResultSpec& field) override
    {
        results.push_back(field);
        return record("result " + describe(field.field));
    }
    HRESULT getResultFieldCount(int32_t& count) override
    {
        // Counts every result field given so far, also one whose call was made to fail. Asking is
        // itself a recorded call.
        count = static_cast<int32_t>(results.size());
        return record("result count");
    }
    HRESULT addSortField(const QuerySortSpec& sort) override
    {
        sorts.push_back(sort);
        return record(std::string(sort.descending ? "sort down " : "sort up ") + describe(sort.field));
    }
    HRESULT setRecordSelection(const std::vector<QueryCriterionSpec>& given) override
    {
        criteria = given;
        // Tells a selection set with no criteria from one never set; a second call replaces the
        // criteria.
        selectionSet = true;
        return record("selection " + std::to_string(given.size()));
    }
    HRESULT addParameter(const QueryParameterSpec& parameter) override
    {
        parameters.push_back(parameter);
        return record("parameter " + text(parameter.name));
    }

private:
    HRESULT record(std::string line)
    {
        calls.push_back(std::move(line));
        // The line is already added, so the first call counts as 1 and a `failingCall` of 0 never
        // matches. With 3, the third call fails and the fourth succeeds again.
        return static_cast<int>(calls.size()) == failingCall ? failure : S_OK;
    }
};
