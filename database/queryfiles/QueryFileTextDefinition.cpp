#include "database/queryfiles/QueryFileTextDefinition.h"

#include "database/engine/DBLegacyDriverNames.h"

namespace {

constexpr const char16_t* SqliteLibrary = u"lmdb_sqlite.dll";

CString quotedName(const CString& name)
{
    CString quoted = name;
    quoted.Replace(u"\"", u"\"\"");
    return u"\"" + quoted + u"\"";
}

CString quotedText(const CString& text)
{
    CString quoted = text;
    quoted.Replace(u"'", u"''");
    return u"'" + quoted + u"'";
}

bool hasControlCharacter(const CString& text)
{
    for (const char16_t c : text.view())
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

CString columnOf(const QueryFieldSpec& field)
{
    if (field.expression)
        return u"(" + field.formulaText + u")";
    return field.tableName.IsEmpty() ? quotedName(field.name)
                                     : quotedName(field.tableName) + u"." + quotedName(field.name);
}

// The aggregate of a summary's operation; empty for one this engine has no
// aggregate for.
CString aggregateOf(int32_t operation, const CString& column)
{
    switch (operation) {
    case 0:
        return u"SUM(" + column + u")";
    case 1:
        return u"AVG(" + column + u")";
    case 4:
        return u"MIN(" + column + u")";
    case 5:
        return u"MAX(" + column + u")";
    case 6:
        return u"COUNT(" + column + u")";
    case 9:
        return u"COUNT(DISTINCT " + column + u")";
    default:
        return CString();
    }
}

const char16_t* joinOf(int32_t kind)
{
    switch (kind) {
    case 1:
        return u" INNER JOIN ";
    case 2:
        return u" LEFT OUTER JOIN ";
    case 4:
        return u" RIGHT OUTER JOIN ";
    case 8:
        return u" FULL OUTER JOIN ";
    default:
        return nullptr;
    }
}

const char16_t* comparisonOf(int32_t comparison)
{
    switch (comparison) {
    case 4:
        return u" = ";
    case 8:
        return u" <> ";
    case 16:
        return u" < ";
    case 32:
        return u" <= ";
    case 64:
        return u" > ";
    case 128:
        return u" >= ";
    default:
        return nullptr;
    }
}

} // namespace

HRESULT QueryFileTextDefinition::refuse(const char16_t* why)
{
    if (m_failure.IsEmpty())
        m_failure = why;
    return E_INVALIDARG;
}

HRESULT QueryFileTextDefinition::getLogon(QueryLogonTarget*& logon)
{
    logon = this;
    return S_OK;
}

HRESULT QueryFileTextDefinition::setUserId(const CString&)
{
    return S_OK;
}

HRESULT QueryFileTextDefinition::setPassword(const CString&)
{
    return S_OK;
}

HRESULT QueryFileTextDefinition::setConnectionProperty(const CString& name, const CString& value)
{
    if (name == CString(u"Database DLL")) {
        // Only the drivers of this engine are reached; of them a query file
        // runs on SQLite's.
        m_library = MapLegacyDriverName(value);
        if (m_library.CompareNoCase(SqliteLibrary) != 0) {
            m_unavailableDriver = value.IsEmpty() ? CString(u"(none)") : value;
            return refuse(u"The query file's database driver is not available.");
        }
    } else if (name == CString(u"Server Name")) {
        m_serverName = value;
    } else if (name == CString(u"Database Name")) {
        m_databaseName = value;
    }
    return S_OK;
}

HRESULT QueryFileTextDefinition::setDefinitionProperty(const CString& name, const CString& value)
{
    if (name == CString(u"Name"))
        m_name = value;
    return S_OK;
}

HRESULT QueryFileTextDefinition::setQueryFilePath(const CString&)
{
    return S_OK;
}

HRESULT QueryFileTextDefinition::setOptionNumber(int32_t)
{
    return S_OK;
}

HRESULT QueryFileTextDefinition::setSqlText(const CString& text)
{
    m_sqlText = text;
    return S_OK;
}

HRESULT QueryFileTextDefinition::addTable(const QueryTableSpec& table)
{
    m_tables.push_back(table);
    return S_OK;
}

HRESULT QueryFileTextDefinition::addLink(const QueryLinkSpec& link)
{
    if (!joinOf(link.joinKind))
        return refuse(u"A link of the query file joins in a way this engine does not.");
    for (const QueryFieldPairSpec& pair : link.pairs)
        if (!comparisonOf(pair.comparison))
            return refuse(u"A link of the query file compares in a way this engine does not.");
    m_links.push_back(link);
    return S_OK;
}

HRESULT QueryFileTextDefinition::addResultField(const QueryResultSpec& field)
{
    if (field.summary && aggregateOf(*field.summary, CString()).IsEmpty())
        return refuse(u"A summary of the query file is of a kind this engine does not compute.");
    m_results.push_back(field);
    return S_OK;
}

HRESULT QueryFileTextDefinition::getResultFieldCount(int32_t& count)
{
    count = static_cast<int32_t>(m_results.size());
    return S_OK;
}

HRESULT QueryFileTextDefinition::addSortField(const QuerySortSpec& sort)
{
    m_sorts.push_back(sort);
    return S_OK;
}

HRESULT QueryFileTextDefinition::setRecordSelection(const std::vector<QueryCriterionSpec>& criteria)
{
    if (!criteria.empty())
        return refuse(u"The record selection of a query file is not supported by this engine; "
                      u"write it into the query's SQL text.");
    return S_OK;
}

HRESULT QueryFileTextDefinition::addParameter(const QueryParameterSpec& parameter)
{
    m_parameters.push_back(parameter);
    return S_OK;
}

HRESULT QueryFileTextDefinition::makeText(CString& text) const
{
    text.Empty();
    auto* self = const_cast<QueryFileTextDefinition*>(this);
    if (!m_failure.IsEmpty())
        return E_INVALIDARG;
    if (m_library.IsEmpty()) {
        self->m_unavailableDriver = u"(none)";
        return self->refuse(u"The query file names no database driver.");
    }
    const CString database = m_databaseName.IsEmpty() ? m_serverName : m_databaseName;
    if (database.IsEmpty())
        return self->refuse(u"The query file names no database.");
    if (hasControlCharacter(database) || hasControlCharacter(m_name))
        return self->refuse(u"The query file's database or name holds a control character.");

    CString sql;
    if (!m_sqlText.IsEmpty()) {
        // Each reference "{?name}" (the name in any case) takes its
        // parameter's value as a literal.
        int from = 0;
        for (int at = m_sqlText.Find(u"{?"); at >= 0; at = m_sqlText.Find(u"{?", from)) {
            const int close = m_sqlText.Find(u'}', at + 2);
            if (close < 0)
                return self->refuse(u"The SQL text holds a prompt reference without its end.");
            const CString name = m_sqlText.Mid(at + 2, close - at - 2);
            const QueryParameterSpec* parameter = nullptr;
            for (const QueryParameterSpec& known : m_parameters)
                if (known.name.CompareNoCase(name) == 0) {
                    parameter = &known;
                    break;
                }
            if (!parameter)
                return self->refuse(u"The SQL text refers to a prompt value that the file does not hold.");
            const std::vector<CString>& values
                = parameter->currentValues.empty() ? parameter->defaultValues : parameter->currentValues;
            if (values.empty())
                return self->refuse(u"A prompt value of the query file has no value.");
            const bool isText = parameter->valueType == 11;
            if (!isText && (parameter->valueType < 0 || parameter->valueType > 7))
                return self->refuse(u"A prompt value of the query file is of a type this engine cannot write.");
            sql += m_sqlText.Mid(from, at - from) + (isText ? quotedText(values.front()) : values.front());
            from = close + 1;
        }
        sql += m_sqlText.Mid(from);
    } else {
        if (m_tables.empty() || m_results.empty())
            return self->refuse(u"The query file names no tables or fields.");
        CString select;
        CString groupBy;
        bool summed = false;
        for (const QueryResultSpec& result : m_results) {
            const CString column = columnOf(result.field);
            CString item = result.summary ? aggregateOf(*result.summary, column) : column;
            if (result.summary)
                summed = true;
            else
                groupBy += (groupBy.IsEmpty() ? u"" : u", ") + column;
            if (result.field.expression || result.summary)
                item += u" AS " + quotedName(result.field.name);
            select += (select.IsEmpty() ? u"" : u", ") + item;
        }
        const auto tableOf = [this](const CString& alias) -> const QueryTableSpec* {
            for (const QueryTableSpec& table : m_tables)
                if (table.alias == alias)
                    return &table;
            return nullptr;
        };
        const auto fromItem = [](const QueryTableSpec& table) {
            return quotedName(table.name) + u" AS " + quotedName(table.alias);
        };
        CString from = fromItem(m_tables.front());
        std::vector<CString> joined = {m_tables.front().alias};
        const auto isJoined = [&joined](const CString& alias) {
            for (const CString& done : joined)
                if (done == alias)
                    return true;
            return false;
        };
        for (const QueryLinkSpec& link : m_links) {
            const bool fromJoined = isJoined(link.fromAlias);
            const CString& adding = fromJoined ? link.toAlias : link.fromAlias;
            const QueryTableSpec* table = tableOf(adding);
            if (!table || (!fromJoined && !isJoined(link.toAlias)) || isJoined(adding) || link.pairs.empty())
                return self->refuse(u"The links of the query file do not join its tables one after another.");
            CString on;
            for (const QueryFieldPairSpec& pair : link.pairs)
                on += (on.IsEmpty() ? u"" : u" AND ") + columnOf(pair.from) + comparisonOf(pair.comparison)
                    + columnOf(pair.to);
            from += joinOf(link.joinKind) + fromItem(*table) + u" ON " + on;
            joined.push_back(adding);
        }
        if (joined.size() != m_tables.size())
            return self->refuse(u"The tables of the query file are not all linked.");
        sql = u"SELECT " + select + u" FROM " + from;
        if (summed && !groupBy.IsEmpty())
            sql += u" GROUP BY " + groupBy;
        CString orderBy;
        for (const QuerySortSpec& sort : m_sorts)
            orderBy += (orderBy.IsEmpty() ? u"" : u", ") + columnOf(sort.field) + (sort.descending ? u" DESC" : u" ASC");
        if (!orderBy.IsEmpty())
            sql += u" ORDER BY " + orderBy;
    }

    text = u"#lumora-query 1\n";
    if (!m_name.IsEmpty())
        text += u"Name: " + m_name + u"\n";
    text += u"Property: Database=" + database + u"\n";
    text += u"SQL:\n" + sql + u"\n";
    return S_OK;
}
