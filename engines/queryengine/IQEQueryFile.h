#pragma once
// The query object of a query file (what a query-file connection stores)
// and the query-definition object that takes a command's query.
#include "platform/com/IDispatch.h"

struct IQEQueryFile : IDispatch {
    virtual HRESULT getConnectionInfo(BSTR* text) = 0;
    virtual HRESULT getQueryText(BSTR* text) = 0;

protected:
    ~IQEQueryFile() = default;
};

struct IQEQueryDefinition : IDispatch {
    virtual HRESULT setQuery(IDispatch* query) = 0;

protected:
    ~IQEQueryDefinition() = default;
};
