#pragma once
// The SQLite engine's query, its options and logon override; its
// conditions and bound values are the engines' own (QECondition.h,
// QEBoundValue.h). The query keeps what its caller gives it; getSqlText and
// open turn that into one SELECT (SqliteSqlBuilder.h).
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QEQueryLists.h"
#include "engines/queryengine/sqlite/SqliteQueryParameters.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <string>
#include <vector>

class QEBoundValue;
class SqliteCollection;

// A file of SQLite has no logon: the entries are kept and not used.
class SqliteLogonOverride final
    : public QEObject<ComInterface<IQELogonOverride, IID_IQELogonOverride, IID_IDispatch>> {
public:
    static SqliteLogonOverride* create() { return new SqliteLogonOverride; }
    HRESULT setEntry1FirstText(LPCOLESTR) override { return S_OK; }
    HRESULT setEntry1SecondText(LPCOLESTR) override { return S_OK; }
    HRESULT setEntry1Flag(LONG) override { return S_OK; }
    HRESULT setEntry2FirstText(LPCOLESTR) override { return S_OK; }
    HRESULT setEntry2SecondText(LPCOLESTR) override { return S_OK; }
    HRESULT setEntry2Flag(LONG) override { return S_OK; }
    HRESULT setEntry3FirstText(LPCOLESTR) override { return S_OK; }
    HRESULT setEntry3SecondText(LPCOLESTR) override { return S_OK; }
    HRESULT setEntry3Flag(LONG) override { return S_OK; }

private:
    SqliteLogonOverride() = default;
    ~SqliteLogonOverride() override = default;
};

// The report's switches for the query; none of them changes what SQLite is
// asked.
class SqliteQueryOptions final
    : public QEObject<ComInterface<IQEQueryOptions, IID_IQEQueryOptions, IID_IDispatch>> {
public:
    static SqliteQueryOptions* create() { return new SqliteQueryOptions; }
    HRESULT getLogonOverride(IQELogonOverride** override) override;
    HRESULT setFirstReportSwitch(VARIANT_BOOL) override { return S_OK; }
    HRESULT setProcessingOption(LONG, const VARIANT&) override { return S_OK; }
    HRESULT setSecondReportSwitch(VARIANT_BOOL) override { return S_OK; }
    HRESULT setLegacySwitch(VARIANT_BOOL) override { return S_OK; }

private:
    SqliteQueryOptions();
    ~SqliteQueryOptions() override = default;
    ComPtr<SqliteLogonOverride> m_override;
};

// Group fields come first in the ORDER BY, ascending, then the sort fields.
class SqliteQuery final : public QEQueryLists<SqliteCollection> {
public:
    static SqliteQuery* create();
    // Values given for the parameters of the query's command tables are
    // bound in place of the tables' own (SqliteQueryParameters.h).
    HRESULT getParameters(IQECollection** parameters) override;
    // Keeps the clause texts (QueryOptionFromClause and the others);
    // E_INVALIDARG for one that is neither VT_BSTR nor VT_EMPTY. The other
    // options change nothing SQLite is asked.
    HRESULT setOption(LONG option, const VARIANT& value) override;
    // Prepares the SELECT and binds its values; the rowset reads as it is
    // asked (IQERecordCursor). The builder's failure, with its text as the
    // error information, when the query cannot be made.
    HRESULT open(LONG options, IQERowset** rowset) override;
    // The SELECT as SQLite receives it, with ?1, ?2 … where values are bound.
    HRESULT getSqlText(LONG which, BSTR* text) override;
    HRESULT getOptions(IQEQueryOptions** options) override;
    // `values`: VT_ARRAY | VT_UNKNOWN (or VT_DISPATCH) of bound values of
    // this engine; each one naming a field of the query's tables keeps the
    // records whose field equals it.
    HRESULT openWithValues(const VARIANT& values, LONG options, IQERowset** rowset) override;

private:
    SqliteQuery();
    ~SqliteQuery() override = default;

    HRESULT openBound(const std::vector<ComPtr<QEBoundValue>>& bound, IQERowset** rowset);
    // What the query holds, for the builder.
    SqliteQueryParts parts() const;

    ComPtr<SqliteQueryParameters> m_parameters;
    ComPtr<SqliteQueryOptions> m_options;
    SqliteClauseTexts m_clauses;
};
