/*
 * Builds one SELECT statement, its bound values and its result types from the parts of a query.
 * Builder::build enters the tables that the fields and links need, the first of them fixing the
 * connection whose quoting and markers are used, and then writes the FROM and the WHERE. A value
 * is bound at the moment its marker is made, so the order of calls is the order of the bindings.
 * The free functions at the end show a statement with literal values, quote names, choose the
 * dialect for checking raw text, and build a statement around a single expression.
 */
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"

#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEBoundValue.h"
#include "engines/queryengine/common/QECondition.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "engines/queryengine/common/QESelection.h"
#include "engines/queryengine/common/QESummaryField.h"
#include "engines/queryengine/common/QEValues.h"
#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/common/QESqlTextChecks.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteExpressionField.h"
#include "engines/queryengine/sqlite/SqliteField.h"
#include "engines/queryengine/sqlite/SqliteLink.h"
#include "engines/queryengine/sqlite/SqliteParameter.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "engines/queryengine/sqlite/SqliteValues.h"
#include "platform/base/Utf.h"
#include "platform/com/OleDates.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace sqlitequeryengine;

namespace {

// A report's expression text goes into the statement as it is: a ";", a
// comment or an unpaired parenthesis in it could add a statement, hide the
// rest of this one or take it out of the parentheses around it.
HRESULT checkExpressionText(SqliteConnection& connection, const std::u16string& text, std::u16string& failure)
{
    QESqlFault fault;
    // On refusal `failure` receives a message made from the fault and the text, which the callers
    // pass on unchanged.
    if (CheckSqlExpressionText(text, SqliteConnectionDialect(connection), fault))
        return S_OK;
    failure = QESqlFaultText(fault, text);
    return E_INVALIDARG;
}


// The SQL aggregate of a summary's code (the report's summary operations:
// 0 sum, 4 maximum, 5 minimum, 6 count); none for another.
const char16_t* aggregateFunction(LONG aggregate)
{
    switch (aggregate) {
    case 0:
        return u"SUM";
    case 4:
        return u"MAX";
    case 5:
        return u"MIN";
    case 6:
        return u"COUNT";
    default:
        return nullptr;
    }
}

// Terms nested deeper than this are refused: the engine's callers build
// shallower selections, and a walk of its own input stays bounded.
constexpr uint32_t MaxSelectionDepth = 256;

// Null for an object that is not this engine's own selection class, even if it offers the
// interface. The pointer holds no reference: it is good only while the caller keeps `item` alive.
QESelection* asSelection(IDispatch* item)
{
    auto asked = ComPtr<IQESelection>::query(item, IID_IQESelection);
    return dynamic_cast<QESelection*>(asked.get());
}

// The elements of a selection's values: none, one, or those of an array.
HRESULT selectionElements(const VARIANT& values, std::vector<const VARIANT*>& elements)
{
    if (values.vt == VT_EMPTY)
        return S_OK;
    if (values.vt != (VT_ARRAY | VT_VARIANT)) {
        elements.push_back(&values);
        return S_OK;
    }
    SAFEARRAY* array = values.parray;
    LONG lower = 0;
    LONG upper = -1;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower))
        || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return E_INVALIDARG;
    void* data = nullptr;
    // An array with no elements is no error here: the list stays empty, and comparisonText decides
    // whether its operator can do without a value.
    if (upper < lower)
        return S_OK;
    if (FAILED(SafeArrayAccessData(array, &data)) || !data)
        return E_INVALIDARG;
    const auto* items = static_cast<const VARIANT*>(data);
    // The data pointer starts at the array's lower bound, so the index counts from zero: bounds 1
    // to 3 give items 0, 1 and 2.
    for (LONG at = 0; at <= upper - lower; ++at)
        elements.push_back(&items[at]);
    // The array stays alive with the selection that holds it.
    SafeArrayUnaccessData(array);
    return S_OK;
}

// A pattern of the selection ("*" any run, "?" any one character) as a
// LIKE pattern escaped by "!"; a starts-with text as the pattern of its
// prefix. The escape is no backslash: a backslash before a quote ends a
// literal where the server's settings say.
std::u16string likePattern(const std::u16string& text, bool startsWith)
{
    // The pattern 50%* becomes 50!%%, where the first percent sign is literal and the second
    // matches any run. As a starts-with text, a*b becomes a*b%, with its star kept as an ordinary
    // character.
    std::u16string pattern;
    for (char16_t c : text) {
        if (c == u'%' || c == u'_' || c == u'!') {
            pattern += u'!';
            pattern += c;
        } else if (!startsWith && c == u'*') {
            pattern += u'%';
        } else if (!startsWith && c == u'?') {
            pattern += u'_';
        } else {
            pattern += c;
        }
    }
    return startsWith ? pattern + u"%" : pattern;
}

// One entry of the FROM. Its position in m_tables is the number that Join and the `joined` flags
// use, so entries are only appended and never moved.
struct QueryTable {
    std::u16string alias;
    const SqliteTable* table;
};

// A link between two entries of m_tables, held by index because the vector may reallocate as
// tables are added. The link pointer is borrowed from the query's parts and must last until the
// build ends.
struct Join {
    size_t from;
    size_t to;
    const SqliteLink* link;
};

// Serves a single build: the tables, joins and bindings gather in it and are not reset. It writes
// straight into the caller's text and failure. quote() and parameter() go through
// m_text.connection, which is null until tableOf has entered a first table.
class Builder {
public:
    Builder(SqliteQueryText& text, std::u16string& failure) : m_text(text), m_failure(failure) {}

    HRESULT build(const SqliteQueryParts& parts);

private:
    HRESULT refuse(const std::u16string& why)
    {
        m_failure = why;
        return E_INVALIDARG;
    }
    // The field behind `item`, its table entered in the query's tables.
    HRESULT fieldOf(IDispatch* item, SqliteField*& field, size_t& table);
    // Enters `owner` in the query's tables.
    HRESULT tableOf(const SqliteTable* owner, size_t& table);
    std::u16string columnText(const SqliteField* field) const;
    // `name` quoted in the dialect of the query's connection.
    std::u16string quote(const std::u16string& name) const { return m_text.connection->quoteIdentifier(name); }
    std::u16string joinOnText(const Join& join) const;
    std::u16string parameter(QEBoundValue* value);
    HRESULT addLinks(const std::vector<IDispatch*>& links);
    HRESULT fromClause(std::u16string& from, std::vector<std::u16string>& where);
    HRESULT conditionText(IDispatch* item, std::u16string& term);
    HRESULT enterConditionTables(const std::vector<IDispatch*>& conditions);
    void boundValueTerms(const std::vector<QEBoundValue*>& values, std::vector<std::u16string>& where);
    // The selection terms: their fields' tables enter the FROM first, then
    // each becomes a term of the WHERE with its values bound.
    HRESULT enterSelectionTables(IDispatch* item, uint32_t depth);
    HRESULT selectionText(IDispatch* item, uint32_t depth, std::u16string& text);
    HRESULT comparisonText(const QESelection& selection, std::u16string& text);
    // A value or another field as the right side of a comparison.
    HRESULT operandText(const VARIANT& value, std::u16string& text);
    HRESULT boundText(const VARIANT& value, std::u16string& text);
    HRESULT elementText(const std::u16string& column, const VARIANT& element, std::u16string& text);
    HRESULT patternText(const std::u16string& column, const VARIANT& element, bool startsWith, std::u16string& text);

    SqliteQueryText& m_text;
    std::u16string& m_failure;
    std::vector<QueryTable> m_tables;
    std::vector<Join> m_joins;
    // Set at the start of build() and handed to each table when fromClause asks for its source
    // text.
    const SqliteQueryParameters* m_givenParameters = nullptr;
    // The value type of the column a selection term compares.
    int32_t m_comparedType = -1;
};

// Both the interface and the class are asked for, so a field of another engine is refused even
// though it offers IQEField. `field` holds no reference and depends on the caller's `item`. Since
// the table is entered as a side effect, a call made before the FROM is written also brings the
// table into it.
HRESULT Builder::fieldOf(IDispatch* item, SqliteField*& field, size_t& table)
{
    auto asked = ComPtr<IQEField>::query(item, IID_IQEField);
    field = dynamic_cast<SqliteField*>(asked.get());
    if (!field)
        return refuse(u"A field of the query is not a column of this engine.");
    const SqliteTable* owner = field->table();
    if (!owner)
        return refuse(u"The table of field " + field->name() + u" is gone.");
    return tableOf(owner, table);
}

// Gives the table's index, adding it if needed. Two table objects with the same alias and the same
// source text count as one entry, so fields from either share it. The same alias over different
// sources is refused, as a column name could then mean either table.
HRESULT Builder::tableOf(const SqliteTable* owner, size_t& table)
{
    // The first table decides the connection; a statement runs on one database, so every later
    // table must belong to the same connection object.
    if (!m_text.connection)
        m_text.connection = ComPtr<SqliteConnection>(owner->connection());
    else if (m_text.connection.get() != owner->connection())
        return refuse(u"The fields of the query come from more than one database.");
    for (table = 0; table < m_tables.size(); ++table) {
        if (SameNameIgnoringCase(m_tables[table].alias, owner->alias())) {
            if (m_tables[table].table->sourceText() != owner->sourceText())
                return refuse(u"The alias " + owner->alias() + u" names two tables.");
            return S_OK;
        }
    }
    // The loop ended with `table` at the old size, which is the index the new entry now gets: with
    // two entries present it is 2.
    m_tables.push_back({owner->alias(), owner});
    return S_OK;
}

// Qualifies the column with its table's alias, not the table's name. The field must still have its
// table, which fieldOf checks.
std::u16string Builder::columnText(const SqliteField* field) const
{
    return quote(field->table()->alias()) + u"." + quote(field->name());
}

// The value is appended before the marker is made, so the first marker gets number 1. The caller
// must place the marker in the text before any made after it; otherwise a driver that binds by
// position would pair values with the wrong markers.
std::u16string Builder::parameter(QEBoundValue* value)
{
    m_text.bindings.emplace_back(value);
    return m_text.connection->parameterMarker(m_text.bindings.size());
}

// Resolving both ends enters their tables, so a table that only links mention still reaches the
// FROM. The joins keep the order of the links, on which fromClause relies.
HRESULT Builder::addLinks(const std::vector<IDispatch*>& links)
{
    for (IDispatch* item : links) {
        auto asked = ComPtr<IQELink>::query(item, IID_IQELink);
        const auto* link = dynamic_cast<SqliteLink*>(asked.get());
        if (!link)
            return refuse(u"A link of the query is not a link of this engine.");
        SqliteField* from = nullptr;
        SqliteField* to = nullptr;
        size_t fromTable = 0;
        size_t toTable = 0;
        if (!link->fromField() || !link->toField())
            return refuse(u"A link of the query lacks a field.");
        if (const HRESULT result = fieldOf(link->fromField(), from, fromTable); FAILED(result))
            return result;
        if (const HRESULT result = fieldOf(link->toField(), to, toTable); FAILED(result))
            return result;
        // Two ends under one alias are one FROM entry and leave nothing to join. Joining a table
        // with itself takes two table objects with different aliases.
        if (fromTable == toTable)
            return refuse(u"A link of the query joins a table to itself.");
        m_joins.push_back({fromTable, toTable, link});
    }
    return S_OK;
}

// The ends can be cast without a check because addLinks has already resolved both through fieldOf.
// No value is bound here, so writing this text does not disturb the numbering of markers.
std::u16string Builder::joinOnText(const Join& join) const
{
    const auto* from = dynamic_cast<SqliteField*>(ComPtr<IQEField>::query(join.link->fromField(), IID_IQEField).get());
    const auto* to = dynamic_cast<SqliteField*>(ComPtr<IQEField>::query(join.link->toField(), IID_IQEField).get());
    return columnText(from) + u" " + SqlComparisonText(join.link->comparison()) + u" " + columnText(to);
}

// The join keyword for a link met from `fromJoined`'s side.
const char16_t* joinKeyword(LONG type, bool fromJoined)
{
    switch (type) {
    case QELinkLeftOuter:
        return fromJoined ? u"LEFT OUTER JOIN" : u"RIGHT OUTER JOIN";
    case QELinkRightOuter:
        return fromJoined ? u"RIGHT OUTER JOIN" : u"LEFT OUTER JOIN";
    case QELinkFullOuter:
        return u"FULL OUTER JOIN";
    default:
        return u"INNER JOIN";
    }
}

// Needs at least one entry in m_tables, which build() makes sure of, because the starting table is
// used without a test. With links A-B and C-D the result has the shape A JOIN B ON ... CROSS JOIN
// C JOIN D ON ..., each table appearing once.
HRESULT Builder::fromClause(std::u16string& from, std::vector<std::u16string>& where)
{
    // A command's parameter values are bound where its text is placed, so
    // that the markers keep the order of the text.
    const auto tableText = [&](size_t table, std::u16string& text) {
        // `text` is filled even when the source fails, so callers must look at the result before
        // using it.
        std::u16string source;
        const HRESULT result = m_tables[table].table->boundSourceText(
            [&](QEBoundValue* value) { return parameter(value); }, m_givenParameters, source, m_failure);
        text = source + u" AS " + quote(m_tables[table].alias);
        return result;
    };
    // The joins follow the order of the query's links, which is the order
    // the caller wants the tables joined in: the FROM starts at the first
    // link's from-table, each JOIN is the earliest link that reaches one
    // more table, and a link that reaches no joined table starts a new run.
    const auto firstUnjoined = [&](const std::vector<bool>& joined) {
        // A link with both ends still outside is preferred over a lone table, so that a new run
        // begins where further links can extend it. The table count as the answer means that every
        // table is joined.
        for (size_t j = 0; j < m_joins.size(); ++j)
            if (!joined[m_joins[j].from] && !joined[m_joins[j].to])
                return m_joins[j].from;
        for (size_t table = 0; table < m_tables.size(); ++table)
            if (!joined[table])
                return table;
        return m_tables.size();
    };
    std::vector<bool> joined(m_tables.size(), false);
    std::vector<bool> used(m_joins.size(), false);
    const size_t start = firstUnjoined(joined);
    joined[start] = true;
    if (const HRESULT result = tableText(start, from); FAILED(result))
        return result;
    for (;;) {
        // A link from the joined tables to one more table joins it, with
        // every other link between them in the same ON.
        size_t next = m_tables.size();
        const char16_t* keyword = nullptr;
        for (size_t j = 0; j < m_joins.size() && next == m_tables.size(); ++j) {
            // Equal flags mean that both ends are joined or neither is; such a link cannot add
            // exactly one table to the text now.
            if (used[j] || joined[m_joins[j].from] == joined[m_joins[j].to])
                continue;
            const bool fromJoined = joined[m_joins[j].from];
            next = fromJoined ? m_joins[j].to : m_joins[j].from;
            keyword = joinKeyword(m_joins[j].link->linkType(), fromJoined);
        }
        // No link leads from the joined tables to another one. The next run is attached by CROSS
        // JOIN, and the loop goes on so that the links of the new table are tried next.
        if (next == m_tables.size()) {
            next = firstUnjoined(joined);
            if (next == m_tables.size())
                break;
            std::u16string text;
            if (const HRESULT result = tableText(next, text); FAILED(result))
                return result;
            from += u" CROSS JOIN " + text;
            joined[next] = true;
            continue;
        }
        std::u16string on;
        // Takes all unused links between the new table and the joined ones, not just the link that
        // chose it. With A and B joined and links A-C and B-C, C gets both comparisons in its ON,
        // while the keyword comes from the earlier link.
        for (size_t j = 0; j < m_joins.size(); ++j) {
            const bool touches = m_joins[j].from == next || m_joins[j].to == next;
            const size_t other = m_joins[j].from == next ? m_joins[j].to : m_joins[j].from;
            if (used[j] || !touches || !joined[other])
                continue;
            on += (on.empty() ? u"" : u" AND ") + joinOnText(m_joins[j]);
            used[j] = true;
        }
        std::u16string text;
        if (const HRESULT result = tableText(next, text); FAILED(result))
            return result;
        from += u" " + std::u16string(keyword) + u" " + text + u" ON " + on;
        joined[next] = true;
    }
    for (size_t j = 0; j < m_joins.size(); ++j)
        if (!used[j])
            where.push_back(joinOnText(m_joins[j]));
    return S_OK;
}

// Runs before fromClause, since a table entered later would be missing from the FROM. Sides that
// are values are passed over, and an object that is no condition is left for conditionText to
// refuse.
HRESULT Builder::enterConditionTables(const std::vector<IDispatch*>& conditions)
{
    for (IDispatch* item : conditions) {
        auto asked = ComPtr<IQECondition>::query(item, IID_IQECondition);
        const auto* condition = dynamic_cast<QECondition*>(asked.get());
        if (!condition)
            continue;
        for (IDispatch* side : {condition->firstField(), condition->secondField()}) {
            SqliteField* field = nullptr;
            size_t table = 0;
            if (side && ComPtr<IQEField>::query(side, IID_IQEField)
                && FAILED(fieldOf(side, field, table)))
                return E_INVALIDARG;
        }
    }
    return S_OK;
}

// The first side must be a field of this engine; the second may be a bound value or another field.
// The value is bound here, so build() has to call this in the order in which the terms stand in
// the WHERE.
HRESULT Builder::conditionText(IDispatch* item, std::u16string& term)
{
    auto asked = ComPtr<IQECondition>::query(item, IID_IQECondition);
    const auto* condition = dynamic_cast<QECondition*>(asked.get());
    if (!condition || !condition->firstField() || !condition->secondField())
        return refuse(u"A condition of the query is not complete.");
    const char16_t* comparison = SqlComparisonText(condition->comparison());
    if (!comparison)
        return refuse(u"A condition of the query has an unknown comparison.");
    SqliteField* first = nullptr;
    size_t table = 0;
    if (const HRESULT result = fieldOf(condition->firstField(), first, table); FAILED(result))
        return result;
    std::u16string second;
    auto value = ComPtr<IQEValue>::query(condition->secondField(), IID_IQEValue);
    if (auto* bound = dynamic_cast<QEBoundValue*>(value.get())) {
        second = parameter(bound);
    } else {
        SqliteField* field = nullptr;
        if (const HRESULT result = fieldOf(condition->secondField(), field, table); FAILED(result))
            return result;
        second = columnText(field);
    }
    term = columnText(first) + u" " + comparison + u" " + second;
    if (condition->isNegated())
        term = u"NOT (" + term + u")";
    return S_OK;
}

// "{alias.field}" or "alias.field": the alias and the field, false for
// another form.
bool splitFormulaName(std::u16string name, std::u16string& alias, std::u16string& field)
{
    if (name.size() >= 2 && name.front() == u'{' && name.back() == u'}')
        name = name.substr(1, name.size() - 2);
    // The split is at the last dot, so an alias may contain dots but a field name may not: {a.b.c}
    // gives alias a.b and field c. An empty name on either side makes the form invalid.
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0 || dot + 1 == name.size())
        return false;
    alias = name.substr(0, dot);
    field = name.substr(dot + 1);
    return true;
}

// Adds an equality for a value whose name points at a column of an entered table, as {Orders.ID}
// does for the alias Orders. Values with another form of name or an unknown alias are skipped
// without an error. They are skipped before parameter() is called, so they take no number.
void Builder::boundValueTerms(const std::vector<QEBoundValue*>& values, std::vector<std::u16string>& where)
{
    for (QEBoundValue* value : values) {
        std::u16string alias;
        std::u16string fieldName;
        if (!splitFormulaName(value->name(), alias, fieldName))
            continue;
        for (const QueryTable& table : m_tables) {
            if (!SameNameIgnoringCase(table.alias, alias))
                continue;
            where.push_back(quote(table.alias) + u"." + quote(fieldName) + u" = " + parameter(value));
            break;
        }
    }
}

// A first walk over the selection tree, made before the FROM is written; selectionText walks it
// again to make the text. Objects that are not selections are passed over here and refused there
// if they are children.
HRESULT Builder::enterSelectionTables(IDispatch* item, uint32_t depth)
{
    const QESelection* selection = asSelection(item);
    if (!selection)
        return S_OK;
    if (depth >= MaxSelectionDepth)
        return refuse(u"The selection of the query is nested too deeply.");
    for (const ComPtr<IDispatch>& child : selection->children())
        if (const HRESULT result = enterSelectionTables(child.get(), depth + 1); FAILED(result))
            return result;
    if (selection->type() != QESelection::FieldType)
        return S_OK;
    SqliteField* field = nullptr;
    size_t table = 0;
    if (!selection->field())
        return refuse(u"A selection term of the query names no field.");
    if (const HRESULT result = fieldOf(selection->field(), field, table); FAILED(result))
        return result;
    std::vector<const VARIANT*> elements;
    if (FAILED(selectionElements(selection->values(), elements)))
        return refuse(u"A selection term of the query has values of no known form.");
    // A value may itself be a field, as in a comparison of two columns, and then its table is
    // needed too. `field` and `table` serve only as places for results that are not used.
    for (const VARIANT* element : elements) {
        if (element->vt != VT_DISPATCH || !ComPtr<IQEField>::query(element->pdispVal, IID_IQEField))
            continue;
        if (const HRESULT result = fieldOf(element->pdispVal, field, table); FAILED(result))
            return result;
    }
    return S_OK;
}

// Binds the value and returns its marker. A date with a time of day, or a value compared with a
// column that is not a date, is bound as it was given.
HRESULT Builder::boundText(const VARIANT& value, std::u16string& text)
{
    ComPtr<QEBoundValue> bound;
    // A date column holds its days as text without a time: a day compared
    // with it goes over in that form, or the day itself would sort after
    // its own text.
    if (m_comparedType == qevalues::ValueType::Date && value.vt == VT_DATE && value.date == std::floor(value.date)
        && value.date > OleDateLowerLimit && value.date < OleDateUpperLimit) {
        const std::string day = qevalues::IsoDateTimeText(static_cast<int32_t>(value.date) + 2415018, -1);
        VARIANT dayText;
        VariantInit(&dayText);
        dayText.vt = VT_BSTR;
        dayText.bstrVal = SysAllocString(FromUtf8(day).c_str());
        const HRESULT made = dayText.bstrVal ? MakeBoundParameterValue(dayText, u"", bound) : E_OUTOFMEMORY;
        VariantClear(&dayText);
        if (FAILED(made) || !bound)
            return refuse(u"A value of the query's selection cannot be bound.");
        text = parameter(bound.get());
        return S_OK;
    }
    if (FAILED(MakeBoundParameterValue(value, u"", bound)) || !bound)
        return refuse(u"A value of the query's selection cannot be bound.");
    text = parameter(bound.get());
    return S_OK;
}

// An object must be a field and becomes a column name with no binding; anything else is bound as a
// value. Ranges are not accepted, so elementText has to take them apart first.
HRESULT Builder::operandText(const VARIANT& value, std::u16string& text)
{
    if (value.vt == VT_DISPATCH) {
        SqliteField* field = nullptr;
        size_t table = 0;
        if (!value.pdispVal || !ComPtr<IQEField>::query(value.pdispVal, IID_IQEField))
            return refuse(u"A value of the query's selection is an object of no known kind.");
        if (const HRESULT result = fieldOf(value.pdispVal, field, table); FAILED(result))
            return result;
        text = columnText(field);
        return S_OK;
    }
    return boundText(value, text);
}

// Makes an equality for a plain value or field and a bounded comparison for a range. A range from
// 5 included to 10 excluded gives (column >= ?1 AND column < ?2) where markers are numbered. The
// lower end is made first because its marker stands first in the text.
HRESULT Builder::elementText(const std::u16string& column, const VARIANT& element, std::u16string& text)
{
    QERangeEnds ends;
    const HRESULT isRange = element.vt == VT_DISPATCH ? ReadQERange(element, ends) : S_FALSE;
    if (FAILED(isRange))
        return refuse(u"A range of the query's selection cannot be read.");
    if (isRange == S_FALSE) {
        std::u16string operand;
        if (const HRESULT result = operandText(element, operand); FAILED(result))
            return result;
        text = column + u" = " + operand;
        return S_OK;
    }
    std::u16string low;
    std::u16string high;
    if (!ends.lowerOpen())
        if (const HRESULT result = operandText(ends.lower, low); FAILED(result))
            return result;
    if (!ends.upperOpen())
        if (const HRESULT result = operandText(ends.upper, high); FAILED(result))
            return result;
    std::u16string terms;
    if (!ends.lowerOpen())
        terms = column + (ends.lowerIncluded ? u" >= " : u" > ") + low;
    if (!ends.upperOpen())
        terms += (terms.empty() ? u"" : u" AND ") + column + (ends.upperIncluded ? u" <= " : u" < ") + high;
    // With both ends open any value fits, but a null is still not in the range. The parentheses
    // keep the two comparisons together when the term is negated or joined by OR.
    text = terms.empty() ? column + u" IS NOT NULL" : u"(" + terms + u")";
    return S_OK;
}

// The pattern goes over as a bound value and not as part of the statement, so quotes in it need no
// care. The ESCAPE character must stay the one likePattern puts in.
HRESULT Builder::patternText(const std::u16string& column, const VARIANT& element, bool startsWith,
    std::u16string& text)
{
    if (element.vt != VT_BSTR)
        return refuse(u"A pattern of the query's selection is no text.");
    // The length comes from the BSTR itself, so text after an embedded zero is kept, and a null
    // BSTR, which counts as empty text, gives length 0.
    const std::u16string pattern =
        likePattern(std::u16string(element.bstrVal ? element.bstrVal : u"", SysStringLen(element.bstrVal)), startsWith);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(pattern.data(), static_cast<UINT>(pattern.size()));
    if (!value.bstrVal)
        return E_OUTOFMEMORY;
    std::u16string marker;
    const HRESULT result = boundText(value, marker);
    VariantClear(&value);
    if (FAILED(result))
        return result;
    text = column + u" LIKE " + marker + u" ESCAPE '!'";
    return S_OK;
}

// Turns one field term into SQL: null tests take no value, the four order comparisons take exactly
// one, and equality and pattern operators take one or more. The column is already entered, so
// fieldOf serves here to find it again.
HRESULT Builder::comparisonText(const QESelection& selection, std::u16string& text)
{
    SqliteField* field = nullptr;
    size_t table = 0;
    if (const HRESULT result = fieldOf(selection.field(), field, table); FAILED(result))
        return result;
    const std::u16string column = columnText(field);
    m_comparedType = field->valueType();
    std::vector<const VARIANT*> elements;
    if (FAILED(selectionElements(selection.values(), elements)))
        return refuse(u"A selection term of the query has values of no known form.");
    const LONG op = selection.op();
    if (op == 11 || op == 12) {
        text = column + (op == 11 ? u" IS NULL" : u" IS NOT NULL");
        return S_OK;
    }
    if (elements.empty())
        return refuse(u"A selection term of the query compares with no value.");
    if (op >= 3 && op <= 6) {
        // Indexed by op - 3, so the order of the four texts is fixed by the codes: 3 is less than
        // and 6 is greater than or equal.
        static const char16_t* const comparisons[] = {u" < ", u" <= ", u" > ", u" >= "};
        std::u16string operand;
        if (elements.size() != 1)
            return refuse(u"A comparison of the query's selection has more than one value.");
        if (const HRESULT result = operandText(*elements[0], operand); FAILED(result))
            return result;
        text = column + comparisons[op - 3] + operand;
        return S_OK;
    }
    // One of the values or ranges (1, 7, 9), or none of them (2, 8, 10).
    const bool negated = op == 2 || op == 8 || op == 10;
    std::vector<std::u16string> terms;
    // Stays true only for equality over plain values. An object, be it a field or a range, clears
    // it, as a range does not have the form from which the IN list is cut.
    bool allPlain = op <= 2;
    for (const VARIANT* element : elements) {
        std::u16string term;
        HRESULT result = S_OK;
        if (op <= 2) {
            if (element->vt == VT_DISPATCH)
                allPlain = false;
            result = elementText(column, *element, term);
        } else {
            // Codes up to 6 have been dealt with by now, so op <= 8 picks out the starts-with
            // pair, 7 and 8.
            result = patternText(column, *element, op <= 8, term);
        }
        if (FAILED(result))
            return result;
        terms.push_back(std::move(term));
    }
    std::u16string positive;
    if (allPlain && terms.size() > 1) {
        // "column = ?n" each: the markers make the IN list.
        positive = column + u" IN (";
        // Cuts the column and the three characters of " = " off each term. For "T"."ID" = ?1 the
        // column has 8 characters, and what follows position 11 is ?1. The equality text in
        // elementText must therefore keep its exact spacing.
        for (size_t at = 0; at < terms.size(); ++at)
            positive += (at ? u", " : u"") + terms[at].substr(column.size() + 3);
        positive += u")";
    } else if (terms.size() == 1) {
        positive = terms[0];
    } else {
        for (const std::u16string& term : terms)
            positive += (positive.empty() ? u"(" : u" OR ") + term;
        positive += u")";
    }
    // NOT of an unknown result is still unknown in SQL, so a row whose column is null matches
    // neither the positive nor the negated form.
    text = negated ? u"NOT (" + positive + u")" : positive;
    return S_OK;
}

// Writes children depth first and from left to right, which keeps the bound values in the order of
// the text. A group is put in parentheses, so an OR inside an AND keeps its meaning.
HRESULT Builder::selectionText(IDispatch* item, uint32_t depth, std::u16string& text)
{
    const QESelection* selection = asSelection(item);
    if (!selection)
        return refuse(u"A selection term of the query is not of this engine.");
    if (depth >= MaxSelectionDepth)
        return refuse(u"The selection of the query is nested too deeply.");
    switch (selection->type()) {
    case QESelection::NoRowType:
        text = u"1 = 0";
        return S_OK;
    case QESelection::FieldType:
        return comparisonText(*selection, text);
    default:
        break;
    }
    const bool isAnd = selection->type() == QESelection::AndType;
    if (selection->children().empty()) {
        // An empty AND holds for every row and an empty OR for none, as if the join had started
        // from its neutral value.
        text = isAnd ? u"1 = 1" : u"1 = 0";
        return S_OK;
    }
    std::u16string joined;
    for (const ComPtr<IDispatch>& child : selection->children()) {
        std::u16string term;
        if (const HRESULT result = selectionText(child.get(), depth + 1, term); FAILED(result))
            return result;
        joined += (joined.empty() ? u"(" : (isAnd ? u" AND " : u" OR ")) + term;
    }
    text = joined + u")";
    return S_OK;
}

// The steps depend on one another: fields, links, conditions and selections enter tables, the raw
// texts are checked once a connection is known, and only then is the FROM written, followed by the
// WHERE terms. Each result field adds one column and one entry to resultTypes, so the two stay in
// step.
HRESULT Builder::build(const SqliteQueryParts& parts)
{
    m_givenParameters = parts.parameters;
    if (parts.resultFields.empty())
        return refuse(u"The query has no result fields.");
    std::u16string columns;
    bool summaries = false;
    std::vector<const SqliteExpressionField*> expressions;
    for (IDispatch* item : parts.resultFields) {
        SqliteField* field = nullptr;
        size_t table = 0;
        auto asked = ComPtr<IQEField>::query(item, IID_IQEField);
        // An expression's text is taken as it stands, so the fields and tables it uses are entered
        // separately. Its check has to wait, because the dialect comes from a connection that may
        // not be known at this point.
        if (const auto* expression = dynamic_cast<SqliteExpressionField*>(asked.get())) {
            for (const ComPtr<SqliteField>& column : expression->fields())
                if (const HRESULT result = fieldOf(column.get(), field, table); FAILED(result))
                    return result;
            for (const ComPtr<SqliteTable>& source : expression->tables())
                if (const HRESULT result = tableOf(source.get(), table); FAILED(result))
                    return result;
            expressions.push_back(expression);
            columns += (columns.empty() ? u"(" : u", (") + expression->text() + u")";
            m_text.resultTypes.push_back(expression->valueType());
            continue;
        }
        auto summaryAsked = ComPtr<IQESummaryField>::query(item, IID_IQESummaryField);
        if (dynamic_cast<QESummaryField*>(summaryAsked.get())) {
            // A summary the database computes per group of the group fields.
            LONG aggregate = -1;
            ComPtr<IQEFieldBase> summarized;
            summaryAsked->getAggregate(&aggregate);
            summaryAsked->getSummarizedField(summarized.out());
            // `aggregate` starts at -1, which has no function, so a summary that reports no
            // aggregate is refused and not computed as a sum.
            const char16_t* function = aggregateFunction(aggregate);
            if (!function || !summarized)
                return refuse(u"A summary of the query is of an aggregate the database does not compute.");
            if (const HRESULT result = fieldOf(summarized.get(), field, table); FAILED(result))
                return result;
            columns += (columns.empty() ? u"" : u", ") + std::u16string(function) + u"(" + columnText(field) + u")";
            // A count is a whole number whatever it counts; the other aggregates take the type of
            // their column.
            m_text.resultTypes.push_back(aggregate == 6 ? qevalues::ValueType::Int32s : field->valueType());
            summaries = true;
            continue;
        }
        if (const HRESULT result = fieldOf(item, field, table); FAILED(result))
            return result;
        columns += (columns.empty() ? u"" : u", ") + columnText(field);
        m_text.resultTypes.push_back(field->valueType());
    }
    std::u16string grouping;
    // Grouping is written only along with a summary. Without one the group fields merely sort the
    // rows, through the order built below.
    if (summaries) {
        for (IDispatch* item : parts.groupFields) {
            SqliteField* field = nullptr;
            size_t table = 0;
            if (const HRESULT result = fieldOf(item, field, table); FAILED(result))
                return result;
            grouping += (grouping.empty() ? u"" : u", ") + columnText(field);
        }
    }
    std::u16string order;
    std::vector<std::u16string> ordered;
    for (const std::vector<IDispatch*>* list : {&parts.groupFields, &parts.sortFields}) {
        for (size_t index = 0; index < list->size(); ++index) {
            SqliteField* field = nullptr;
            size_t table = 0;
            if (const HRESULT result = fieldOf((*list)[index], field, table); FAILED(result))
                return result;
            // Only sort fields can descend, and a missing flag means ascending. Grouped by Country
            // and sorted by Country descending and then City, the order is Country, City: the
            // group's ascending entry came first and the second Country is dropped.
            const bool descending =
                list == &parts.sortFields && index < parts.sortDescending.size() && parts.sortDescending[index];
            // A column sorted on already keeps its first place.
            const std::u16string column = columnText(field);
            if (std::find(ordered.begin(), ordered.end(), column) != ordered.end())
                continue;
            ordered.push_back(column);
            order += (order.empty() ? u"" : u", ") + column + (descending ? u" DESC" : u"");
        }
    }
    if (const HRESULT result = addLinks(parts.links); FAILED(result))
        return result;
    // The conditions' tables join the FROM, which is written (binding the
    // values of commands' parameters) before the conditions bind theirs:
    // a driver with "?" markers binds in the order of the text.
    if (const HRESULT result = enterConditionTables(parts.conditions); FAILED(result))
        return result;
    // Keeps only the engine's own selections; other objects at the top level are left out, whereas
    // the same object inside a group makes selectionText fail.
    std::vector<IDispatch*> selections;
    for (IDispatch* item : parts.selections)
        if (asSelection(item))
            selections.push_back(item);
    for (IDispatch* item : selections)
        if (const HRESULT result = enterSelectionTables(item, 0); FAILED(result))
            return result;
    // An expression over no column names no table.
    if (m_tables.empty())
        return refuse(u"The query names no table.");
    // Checked in the dialect of the connection, which the tables now give.
    for (const SqliteExpressionField* expression : expressions)
        if (const HRESULT result = checkExpressionText(*m_text.connection, expression->text(), m_failure);
            FAILED(result))
            return result;
    // Each clause is optional: one without a value leaves the built text in place, while a given
    // one replaces it, even when empty. An empty WHERE thus means no filter, and an empty ORDER BY
    // means no sorting.
    const SqliteClauseTexts& clauses = parts.clauses;
    for (const std::optional<std::u16string>* given : {&clauses.from, &clauses.where, &clauses.orderBy})
        if (*given)
            if (const HRESULT result = checkExpressionText(*m_text.connection, **given, m_failure); FAILED(result))
                return result;
    std::u16string from;
    std::vector<std::u16string> where;
    // Runs even when a FROM is given, so a table whose source text cannot be made fails the query
    // in that case as well.
    if (const HRESULT result = fromClause(from, where); FAILED(result))
        return result;
    // The values the tables' commands bound are numbered first: a given
    // FROM drops them before the conditions number theirs.
    if (clauses.from) {
        from = *clauses.from;
        m_text.bindings.clear();
    }
    // A given WHERE stands in for the conditions, the selections and the bound values together.
    // None of them is turned into text, so they bind nothing.
    if (clauses.where) {
        where.clear();
        if (!clauses.where->empty())
            where.push_back(u"(" + *clauses.where + u")");
    } else {
        // Conditions, selections and bound values are made in the order in which they are later
        // joined, which keeps markers and bindings aligned.
        for (IDispatch* item : parts.conditions) {
            std::u16string term;
            if (const HRESULT result = conditionText(item, term); FAILED(result))
                return result;
            where.push_back(std::move(term));
        }
        for (IDispatch* item : selections) {
            std::u16string term;
            if (const HRESULT result = selectionText(item, 0, term); FAILED(result))
                return result;
            where.push_back(std::move(term));
        }
        boundValueTerms(parts.boundValues, where);
    }
    if (clauses.orderBy)
        order = *clauses.orderBy;

    // The parts are only put together here. No marker is made any more, so the bindings are final
    // by this point.
    m_text.sql = std::u16string(u"SELECT ") + (parts.distinct ? u"DISTINCT " : u"") + columns + u" FROM " + from;
    for (size_t term = 0; term < where.size(); ++term)
        m_text.sql += (term == 0 ? u" WHERE " : u" AND ") + where[term];
    if (!grouping.empty())
        m_text.sql += u" GROUP BY " + grouping;
    if (!order.empty())
        m_text.sql += u" ORDER BY " + order;
    return S_OK;
}

} // namespace

namespace {

// Writes a bound value as an SQL literal for display; a buffer that cannot be decoded shows as
// NULL.
std::u16string literalOf(const QEBoundValue& value)
{
    qevalues::BoundData data;
    if (FAILED(qevalues::DecodeBoundBuffer(value.valueType(), value.buffer(), value.length(), data)))
        return u"NULL";
    char buffer[40];
    switch (data.kind) {
    case qevalues::BoundData::Kind::Integer:
        return FromUtf8(std::to_string(data.integer));
    case qevalues::BoundData::Kind::Real:
        // Seventeen significant digits are enough to give back the same double, and the longest
        // such text, with sign, point and exponent, fits the buffer.
        std::snprintf(buffer, sizeof buffer, "%.17g", data.real);
        return FromUtf8(buffer);
    case qevalues::BoundData::Kind::Blob: {
        std::u16string hex = u"X'";
        static const char16_t digits[] = u"0123456789ABCDEF";
        for (uint8_t byte : data.bytes) {
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        return hex + u"'";
    }
    default: {
        std::u16string quoted = u"'";
        // A quote inside the text is doubled, so O'Brien becomes 'O''Brien'.
        for (char16_t c : data.text) {
            quoted += c;
            if (c == u'\'')
                quoted += c;
        }
        return quoted + u"'";
    }
    }
}

} // namespace

// Replaces each marker with the literal of its binding. With 5 and O'Brien bound, a = ?1 AND b =
// ?2 becomes a = 5 AND b = 'O''Brien'. The statement in `text` is left as it was.
std::u16string SqlWithLiteralValues(const SqliteQueryText& text)
{
    std::u16string out;
    const std::u16string& sql = text.sql;
    size_t next = 0;
    for (size_t at = 0; at < sql.size(); ++at) {
        const char16_t c = sql[at];
        if (c == u'\'' || c == u'"') {
            // A quoted literal or name is copied whole.
            const size_t end = sql.find(c, at + 1);
            // A doubled quote needs no case of its own: 'O''Brien' is copied as two quoted runs,
            // one after the other. An unclosed quote takes the rest of the text with it.
            const size_t stop = end == std::u16string::npos ? sql.size() : end + 1;
            out.append(sql, at, stop - at);
            at = stop - 1;
            continue;
        }
        if (c != u'?') {
            out += c;
            continue;
        }
        size_t digits = at + 1;
        size_t number = 0;
        while (digits < sql.size() && sql[digits] >= u'0' && sql[digits] <= u'9')
            number = number * 10 + (sql[digits++] - u'0');
        // A numbered marker counts from 1, so ?2 takes binding 1; a bare one takes the next in
        // turn. A number beyond the bindings shows as NULL, as does ?0, whose index wraps to a
        // huge value.
        const size_t index = digits > at + 1 ? number - 1 : next;
        ++next;
        out += index < text.bindings.size() && text.bindings[index] ? literalOf(*text.bindings[index]) : u"NULL";
        // Stands on the marker's last character, since the loop's own step moves past it.
        at = digits - 1;
    }
    return out;
}

// Doubles an embedded double quote, so a"b becomes "a""b" and cannot end the name early.
std::u16string QuoteSqliteIdentifier(const std::u16string& name)
{
    std::u16string quoted = u"\"";
    for (char16_t c : name) {
        quoted += c;
        if (c == u'"')
            quoted += c;
    }
    return quoted + u"\"";
}

// Both outputs are cleared first, so nothing of an earlier query remains. After a failure `text`
// may hold a connection, types or bindings without a statement, so it is of use only on success.
// `failure` can stay empty, as when memory runs out.
HRESULT BuildSqliteQuery(const SqliteQueryParts& parts, SqliteQueryText& text, std::u16string& failure)
{
    text = SqliteQueryText();
    failure.clear();
    return Builder(text, failure).build(parts);
}

// Asks the open database for its dialect only when the connection reports itself connected.
// Otherwise the kind of connection decides, so the answer for an ODBC connection may differ before
// and after it connects.
QESqlDialect SqliteConnectionDialect(SqliteConnection& connection)
{
    LONG state = QEConnectionNotConnected;
    std::shared_ptr<QEDriverDatabase> database;
    if (SUCCEEDED(connection.getState(&state)) && state == QEConnectionConnected
        && SUCCEEDED(connection.database(database)))
        return database->dialect();
    return connection.isOdbc() ? QESqlDialect::Standard : QESqlDialect::Sqlite;
}

// Makes SELECT (expression) FROM with the tables separated by commas and no join condition. It
// fills only the connection and the statement, leaving the bindings and result types empty.
HRESULT BuildSqliteExpressionDescription(const std::u16string& expression, const std::vector<SqliteTable*>& tables,
    SqliteQueryText& text, std::u16string& failure)
{
    text = SqliteQueryText();
    failure.clear();
    if (tables.empty()) {
        failure = u"The expression is computed over no table.";
        return E_INVALIDARG;
    }
    text.connection = ComPtr<SqliteConnection>(tables.front()->connection());
    std::u16string from;
    for (size_t index = 0; index < tables.size(); ++index) {
        const SqliteTable* table = tables[index];
        if (table->connection() != text.connection.get()) {
            failure = u"The expression uses tables of more than one connection.";
            return E_INVALIDARG;
        }
        // Stricter than Builder::tableOf: a repeated alias is refused even when both tables have
        // the same source, because each table given here is written into the FROM.
        for (size_t before = 0; before < index; ++before) {
            if (SameNameIgnoringCase(tables[before]->alias(), table->alias())) {
                failure = u"The alias " + table->alias() + u" names two tables.";
                return E_INVALIDARG;
            }
        }
        std::u16string source;
        if (const HRESULT result = table->checkedSourceText(source, failure); FAILED(result))
            return result;
        from += (from.empty() ? u"" : u", ") + source + u" AS " + text.connection->quoteIdentifier(table->alias());
    }
    // The text is checked before it is placed between the parentheses, in the dialect of the
    // connection that the first table supplied.
    if (const HRESULT result = checkExpressionText(*text.connection, expression, failure); FAILED(result))
        return result;
    text.sql = u"SELECT (" + expression + u") FROM " + from;
    return S_OK;
}
