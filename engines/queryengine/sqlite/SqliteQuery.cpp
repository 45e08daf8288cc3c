/*
 * Holds a query's lists, options and clause texts, and turns them into SQL text or an open rowset
 * when asked. Nothing is built ahead: getSqlText and openBound each gather the present state
 * through parts(), hand it to BuildSqliteQuery and pass on a failure with its text. open and
 * openWithValues both end in openBound, the latter after checking and unpacking the caller's
 * array.
 */
#include "engines/queryengine/sqlite/SqliteQuery.h"

#include "engines/queryengine/common/QEBoundValue.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "engines/queryengine/sqlite/SqliteCollection.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteRowset.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"

namespace {

// The pointers are borrowed, with no reference added, so they are good only while the list keeps
// its items.
std::vector<IDispatch*> itemsOf(const SqliteCollection& list)
{
    std::vector<IDispatch*> items;
    for (const ComPtr<IDispatch>& item : list.items())
        items.push_back(item.get());
    return items;
}

} // namespace

SqliteQueryOptions::SqliteQueryOptions() : m_override(ComPtr<SqliteLogonOverride>::adopt(SqliteLogonOverride::create()))
{
}

HRESULT SqliteQueryOptions::getLogonOverride(IQELogonOverride** override)
{
    return HandOutObject<IQELogonOverride>(m_override.get(), override);
}

SqliteQuery* SqliteQuery::create()
{
    return new SqliteQuery;
}

SqliteQuery::SqliteQuery()
    : m_parameters(ComPtr<SqliteQueryParameters>::adopt(SqliteQueryParameters::create())),
      m_options(ComPtr<SqliteQueryOptions>::adopt(SqliteQueryOptions::create()))
{
}

HRESULT SqliteQuery::getParameters(IQECollection** parameters)
{
    return HandOutObject<IQECollection>(m_parameters.get(), parameters);
}

HRESULT SqliteQuery::setOption(LONG option, const VARIANT& value)
{
    std::optional<std::u16string>* clause = nullptr;
    switch (option) {
    case QueryOptionFromClause:
        clause = &m_clauses.from;
        break;
    case QueryOptionWhereClause:
        clause = &m_clauses.where;
        break;
    case QueryOptionOrderByClause:
        clause = &m_clauses.orderBy;
        break;
    default:
        // Other options are accepted before the value is looked at, so a value of any type passes
        // for them.
        return S_OK;
    }
    // VT_EMPTY leaves no clause at all, while an empty or null BSTR stores an empty text; the
    // optional keeps the two cases apart.
    if (value.vt == VT_EMPTY) {
        clause->reset();
        return S_OK;
    }
    if (value.vt != VT_BSTR)
        return E_INVALIDARG;
    *clause = value.bstrVal ? std::u16string(value.bstrVal, SysStringLen(value.bstrVal)) : std::u16string();
    return S_OK;
}

HRESULT SqliteQuery::getOptions(IQEQueryOptions** options)
{
    return HandOutObject<IQEQueryOptions>(m_options.get(), options);
}

// The clause texts are copied but the list items are borrowed, so the result must be used before
// the query's lists change.
SqliteQueryParts SqliteQuery::parts() const
{
    SqliteQueryParts parts;
    parts.resultFields = itemsOf(list(ResultFields));
    parts.groupFields = itemsOf(list(GroupFields));
    parts.sortFields = itemsOf(list(SortFields));
    // Keeps one flag per sort field, at the same index as the field.
    for (size_t index = 0; index < parts.sortFields.size(); ++index)
        parts.sortDescending.push_back(list(SortFields).isDescending(index));
    parts.links = itemsOf(list(Links));
    parts.conditions = itemsOf(list(Conditions));
    parts.selections = itemsOf(list(Restrictions));
    parts.distinct = isDistinct();
    parts.parameters = m_parameters.get();
    parts.clauses = m_clauses;
    return parts;
}

HRESULT SqliteQuery::getSqlText(LONG which, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    SqliteQueryParts parts = this->parts();
    SqliteQueryText built;
    std::u16string failure;
    if (const HRESULT result = BuildSqliteQuery(parts, built, failure); FAILED(result))
        return FailWithSourceText(result, SqliteDriverBaseName, failure);
    // The text is built anew on each call; a `which` other than SqlTextWithValues gives the SQL
    // with its placeholders.
    return HandOutText(which == SqlTextWithValues ? SqlWithLiteralValues(built) : built.sql, text);
}

HRESULT SqliteQuery::openBound(const std::vector<ComPtr<QEBoundValue>>& bound, IQERowset** rowset)
{
    if (!rowset)
        return E_POINTER;
    *rowset = nullptr;
    SqliteQueryParts parts = this->parts();
    for (const ComPtr<QEBoundValue>& value : bound)
        parts.boundValues.push_back(value.get());
    SqliteQueryText built;
    std::u16string failure;
    if (const HRESULT result = BuildSqliteQuery(parts, built, failure); FAILED(result))
        return FailWithSourceText(result, SqliteDriverBaseName, failure);
    // The new rowset goes to the caller without a further AddRef, and `*rowset` stays null on
    // failure.
    SqliteRowset* opened = nullptr;
    if (const HRESULT result = SqliteRowset::open(built, parts.resultFields, opened, failure); FAILED(result))
        return FailWithSourceText(result, SqliteDriverBaseName, failure);
    *rowset = opened;
    return S_OK;
}

HRESULT SqliteQuery::open(LONG, IQERowset** rowset)
{
    return openBound({}, rowset);
}

HRESULT SqliteQuery::openWithValues(const VARIANT& values, LONG, IQERowset** rowset)
{
    const VARTYPE element = values.vt & VT_TYPEMASK;
    if (!(values.vt & VT_ARRAY) || !values.parray || SafeArrayGetDim(values.parray) != 1
        || (element != VT_UNKNOWN && element != VT_DISPATCH))
        return E_INVALIDARG;
    LONG lower = 0;
    // The upper bound starts below the lower one, so nothing is read if the bounds cannot be had.
    // An empty array opens the query with no bound values.
    LONG upper = -1;
    SafeArrayGetLBound(values.parray, 1, &lower);
    SafeArrayGetUBound(values.parray, 1, &upper);
    std::vector<ComPtr<QEBoundValue>> bound;
    for (LONG index = lower; index <= upper; ++index) {
        ComPtr<IUnknown> object;
        if (FAILED(SafeArrayGetElement(values.parray, &index, object.out())))
            return E_INVALIDARG;
        auto value = ComPtr<IQEValue>::query(object.get(), IID_IQEValue);
        // Another class that implements IQEValue is refused, and one such element refuses the
        // whole call before anything is opened.
        auto* ours = dynamic_cast<QEBoundValue*>(value.get());
        if (!ours)
            return E_INVALIDARG;
        bound.emplace_back(ours);
    }
    return openBound(bound, rowset);
}
