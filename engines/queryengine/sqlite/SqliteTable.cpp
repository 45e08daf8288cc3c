/*
 * Presents one database table, or one command standing in for a table, to the report engine as a
 * COM object. Fields are read from the database on first need and kept until m_fieldsKnown is
 * cleared; setFields then swaps in the new columns while keeping the field objects that did not
 * change. Parameters are rebuilt from the command text when m_parametersFor no longer matches it.
 * A command must have been described by the database once, which m_commandChecked remembers,
 * before checkedSourceText or boundSourceText gives its text for a query. Failures that have a
 * message go through the connection's fail.
 */
#include "engines/queryengine/sqlite/SqliteTable.h"

#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/common/QEBoundValue.h"
#include "engines/queryengine/sqlite/SqliteCollection.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/sqlite/SqliteField.h"
#include "engines/queryengine/sqlite/SqliteLink.h"
#include "engines/queryengine/sqlite/SqliteParameter.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "engines/queryengine/sqlite/SqliteQueryParameters.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteValues.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace sqlitequeryengine;

namespace {

// The column behind an item of a fields collection; null for anything a
// caller added there that is not one.
SqliteField* columnOf(const ComPtr<IDispatch>& item)
{
    // The reference taken here ends with this function, so the pointer returned is borrowed: it
    // lasts as long as the item or another holder keeps the field alive.
    auto field = ComPtr<IQEField>::query(item.get(), IID_IQEField);
    return dynamic_cast<SqliteField*>(field.get());
}

std::u16string countText(size_t count)
{
    std::u16string text;
    // Decimal digits have the same codes in char and char16_t, so widening them one by one is
    // enough.
    for (char c : std::to_string(count))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

// A qualified text longer than this is no schema and table name.
constexpr size_t SqliteQualifiedTextLimit = 512;

// Letters, digits, "_" and "$", not starting with a digit.
bool IsSqliteQualifiedIdentifier(const std::u16string& part)
{
    // An empty part is refused too, so ".orders" fails here: it splits into "" and "orders".
    if (part.empty() || (part[0] >= u'0' && part[0] <= u'9'))
        return false;
    return std::all_of(part.begin(), part.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
            c == u'$';
    });
}

} // namespace

SqliteTable* SqliteTable::create(SqliteConnection* connection, const std::u16string& name, const std::u16string& alias,
    LONG kind)
{
    return new SqliteTable(connection, name, alias, kind);
}

// Both collections exist from the start and are later refilled in place, never replaced, so one
// already handed to a caller shows the new items.
SqliteTable::SqliteTable(SqliteConnection* connection, const std::u16string& name, const std::u16string& alias,
    LONG kind)
    : QETable(name, alias, kind), m_connection(connection),
      m_fields(ComPtr<SqliteCollection>::adopt(SqliteCollection::create())),
      m_parameters(ComPtr<SqliteCollection>::adopt(SqliteCollection::create()))
{
}

// Callers may hold fields and parameters longer than the table lives, and neither keeps the table
// alive. Each one that still points back here is detached first. The test on table() spares a
// field of another table that a caller added to the collection.
SqliteTable::~SqliteTable()
{
    for (const ComPtr<IDispatch>& item : m_fields->items())
        if (SqliteField* field = columnOf(item); field && field->table() == this)
            field->detachTable();
    // Retired fields have left the collection but still name this table, so they need the same
    // detaching.
    for (const ComPtr<IDispatch>& item : m_retiredFields)
        if (SqliteField* field = columnOf(item); field && field->table() == this)
            field->detachTable();
    for (const ComPtr<IDispatch>& item : m_parameters->items())
        if (auto* parameter = dynamic_cast<SqliteParameter*>(item.get()))
            parameter->detachTable();
}

HRESULT SqliteTable::getConnection(IQEConnection** connection)
{
    return HandOutObject<IQEConnection>(m_connection.get(), connection);
}

HRESULT SqliteTable::getQualifiedName(BSTR* name)
{
    return HandOutText(this->name(), name);
}

HRESULT SqliteTable::getInfoCode(LONG* code)
{
    return HandOutNumber(0, code);
}

HRESULT SqliteTable::getIndexedText(LONG, BSTR* text)
{
    return HandOutText(std::u16string(), text);
}

HRESULT SqliteTable::getSecondName(BSTR* name)
{
    return HandOutText(std::u16string(), name);
}

// Reads the columns once, from the description of the command or from the schema by table name,
// and hands them to setFields. A failure leaves m_fieldsKnown false, so the next call tries again.
HRESULT SqliteTable::loadFields()
{
    if (m_fieldsKnown)
        return S_OK;
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = m_connection->database(database); FAILED(result))
        return result;
    std::vector<QEColumnSchema> columns;
    if (kind() == CommandTableKind) {
        std::u16string failure;
        if (const HRESULT result = describeCommand(*database, columns, failure); FAILED(result))
            return m_connection->fail(result, failure);
    } else if (const HRESULT result = database->columns(name(), columns); FAILED(result)) {
        return m_connection->fail(result, database->lastError());
    }
    std::vector<SqliteFieldSpec> specs;
    specs.reserve(columns.size());
    for (const QEColumnSchema& column : columns)
        specs.push_back({column.name, column.valueType, column.length});
    return setFields(specs);
}

// Makes the collection match `specs`, in their order. If Id stays the same and Name goes from
// length 50 to 80, Id keeps its object, Name gets a new one and the old Name is retired. It needs
// no database, so copy, addColumn and verify use it with lists of their own.
HRESULT SqliteTable::setFields(const std::vector<SqliteFieldSpec>& specs)
{
    // A column that stays as it was keeps its field, so that the links and
    // queries holding it go on working; the others are retired, still
    // naming this table to those that hold them.
    std::vector<ComPtr<IDispatch>> previous = m_fields->items();
    // `previous` is a copy and holds its own references, so clearing the collection destroys no
    // field that may be kept.
    m_fields->clear();
    for (const SqliteFieldSpec& spec : specs) {
        auto kept = std::find_if(previous.begin(), previous.end(), [&](const ComPtr<IDispatch>& item) {
            const SqliteField* field = columnOf(item);
            return field && field->table() == this && field->name() == spec.name
                && field->valueType() == spec.valueType && field->length() == spec.length;
        });
        if (kept != previous.end()) {
            m_fields->add(kept->get());
            // A field once reused leaves the candidates, so two equal specs cannot both take the
            // same object.
            previous.erase(kept);
            continue;
        }
        auto field = ComPtr<SqliteField>::adopt(SqliteField::create(this, spec.name, spec.valueType, spec.length));
        m_fields->add(static_cast<IQEField*>(field.get()));
    }
    // What is left matched no spec. Items that are not fields are dropped here rather than
    // retired.
    for (ComPtr<IDispatch>& item : previous)
        if (columnOf(item))
            m_retiredFields.push_back(std::move(item));
    m_fieldsKnown = true;
    return S_OK;
}

HRESULT SqliteTable::fieldSpecs(std::vector<SqliteFieldSpec>& specs)
{
    specs.clear();
    if (const HRESULT result = loadFields(); FAILED(result))
        return result;
    for (const ComPtr<IDispatch>& item : m_fields->items())
        if (const SqliteField* field = columnOf(item))
            specs.push_back({field->name(), field->valueType(), field->length()});
    return S_OK;
}

// Null means either that no column has the name or that the columns could not be loaded; a caller
// that must tell these apart calls loadFields or fieldSpecs itself. The pointer is borrowed from
// the collection, so take a reference before keeping it.
SqliteField* SqliteTable::findField(const std::u16string& name)
{
    if (FAILED(loadFields()))
        return nullptr;
    for (const ComPtr<IDispatch>& item : m_fields->items()) {
        SqliteField* field = columnOf(item);
        if (field && SameNameIgnoringCase(field->name(), name))
            return field;
    }
    return nullptr;
}

HRESULT SqliteTable::getFields(IQECollection** fields)
{
    if (!fields)
        return E_POINTER;
    *fields = nullptr;
    if (const HRESULT result = loadFields(); FAILED(result))
        return result;
    return HandOutObject<IQECollection>(m_fields.get(), fields);
}

// Rebuilds the parameter objects when the command text has changed since they were made. The
// setters of the text do not call it, so a method that relies on m_parameters must either call it
// first or compare m_parametersFor with m_commandText, as boundSourceText does.
void SqliteTable::refreshParameters()
{
    if (kind() != CommandTableKind || m_parametersFor == m_commandText)
        return;
    // Old parameters may still be held by callers, so they are cut off from the table before the
    // collection lets go of them. Their values go too, since values are matched to parameters by
    // position.
    for (const ComPtr<IDispatch>& item : m_parameters->items())
        if (auto* parameter = dynamic_cast<SqliteParameter*>(item.get()))
            parameter->detachTable();
    m_parameters->clear();
    m_parameterValues.clear();
    const SqliteCommandMarkers markers = FindCommandMarkers(m_commandText);
    for (size_t index = 0; index < markers.names.size(); ++index) {
        auto parameter = ComPtr<SqliteParameter>::adopt(
            SqliteParameter::create(this, markers.names[index], markers.takesRange[index]));
        m_parameters->add(static_cast<IQEParameter*>(parameter.get()));
    }
    m_parametersFor = m_commandText;
}

HRESULT SqliteTable::getParameters(IQECollection** parameters)
{
    if (!parameters)
        return E_POINTER;
    refreshParameters();
    return HandOutObject<IQECollection>(m_parameters.get(), parameters);
}

// Takes the values by position, one for each parameter. All of them are checked before any is
// stored, so a refused call leaves the earlier values in place.
HRESULT SqliteTable::setParameterValues(const VARIANT& values, LONG* first, LONG* second, LONG* third, LONG* fourth)
{
    for (LONG* answer : {first, second, third, fourth})
        if (answer)
            *answer = 0;
    refreshParameters();
    std::vector<QEHeldValue> given;
    if (const HRESULT result = ReadQEParameterValues(values, given); FAILED(result))
        return result;
    const std::vector<ComPtr<IDispatch>>& items = m_parameters->items();
    // An empty VARIANT skips the count check; otherwise two values for a command of three
    // parameters are refused.
    if (values.vt != VT_EMPTY && given.size() != items.size())
        return m_connection->fail(E_INVALIDARG, u"The command takes " + countText(items.size()) + u" values.");
    for (size_t index = 0; index < given.size(); ++index) {
        const auto* parameter = dynamic_cast<SqliteParameter*>(items[index].get());
        const VARIANT& value = given[index].get();
        QERangeEnds ends;
        // Three outcomes: a failure code ends the call, S_OK means the value is a range, and any
        // other success code means it is a single value.
        const HRESULT range = ReadQERange(value, ends);
        if (FAILED(range))
            return range;
        const std::u16string name = parameter ? parameter->name() : std::u16string();
        if (range == S_OK) {
            if (!parameter || !parameter->takesRange())
                return m_connection->fail(E_INVALIDARG, u"The parameter " + name + u" takes no range.");
            // boundSourceText writes a range as "lower AND upper", a form with no place for a
            // missing or an excluded end, so such a range is turned away here.
            if (ends.lowerOpen() || ends.upperOpen() || !ends.lowerIncluded || !ends.upperIncluded)
                return m_connection->fail(E_INVALIDARG,
                    u"The range of parameter " + name + u" must have both its ends, each included.");
            continue;
        }
        if ((value.vt & VT_ARRAY) || value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN)
            return m_connection->fail(E_INVALIDARG, u"The parameter " + name + u" takes one value.");
    }
    m_parameterValues = std::move(given);
    return S_OK;
}

HRESULT SqliteTable::getSourceText(BSTR* text)
{
    return HandOutText(m_connection->databasePath(), text);
}

HRESULT SqliteTable::getCommandState(const VARIANT&, IQECommandState** state)
{
    if (state)
        *state = nullptr;
    return E_NOTIMPL;
}

// The copy shares the connection but gets field and parameter objects of its own, each naming the
// copy as its table.
HRESULT SqliteTable::copy(IQETable** copy)
{
    if (!copy)
        return E_POINTER;
    auto* table = SqliteTable::create(m_connection.get(), name(), alias(), kind());
    if (!table)
        return E_OUTOFMEMORY;
    table->setDescription(description());
    table->m_commandText = m_commandText;
    table->m_commandChecked = m_commandChecked;
    table->m_qualifiedParts = m_qualifiedParts;
    table->refreshParameters();
    // Values are carried over only when they were given for the present command text. If this
    // table's parameters are still those of an older text, the copy starts without values.
    if (table->m_parametersFor == m_parametersFor)
        table->m_parameterValues = m_parameterValues;
    // With the fields known, fieldSpecs answers from memory, so copying does not ask the database.
    // Otherwise the copy loads its fields when first asked.
    if (m_fieldsKnown) {
        std::vector<SqliteFieldSpec> specs;
        (void)fieldSpecs(specs);
        (void)table->setFields(specs);
    }
    *copy = table;
    return S_OK;
}

HRESULT SqliteTable::addColumn(LPCOLESTR name, LONG valueType, LONG length, IQEField** field)
{
    if (field)
        *field = nullptr;
    // Only a table whose connection names no database takes its columns
    // from the caller; the others have the database's.
    if (!m_connection->namesNoDatabase())
        return E_NOTIMPL;
    const std::u16string column = TextOf(name);
    if (column.empty() || length < 0)
        return E_INVALIDARG;
    // Names are compared without regard to case, so "ID" is refused beside "Id". A null here may
    // also mean that loading failed; fieldSpecs below then reports that.
    if (findField(column))
        return E_INVALIDARG;
    std::vector<SqliteFieldSpec> specs;
    if (const HRESULT result = fieldSpecs(specs); FAILED(result))
        return result;
    specs.push_back({column, valueType, length});
    if (const HRESULT result = setFields(specs); FAILED(result))
        return result;
    SqliteField* added = findField(column);
    if (field && added) {
        // findField lends its pointer, so the caller's reference is added here.
        added->AddRef();
        *field = added;
    }
    return S_OK;
}

HRESULT SqliteTable::addValueColumn(LPCOLESTR, const VARIANT&, IQEField** field)
{
    if (field)
        *field = nullptr;
    return E_NOTIMPL;
}

HRESULT SqliteTable::getCommandText(BSTR* text)
{
    return HandOutText(m_commandText, text);
}

// Describes the new command before storing it: one the database refuses leaves the old text, its
// fields and its checked state untouched.
HRESULT SqliteTable::setCommandText(LPCOLESTR text)
{
    if (kind() != CommandTableKind)
        return E_NOTIMPL;
    const std::u16string command = TextOf(text);
    if (command.empty())
        return E_INVALIDARG;
    // Without a database it is kept as given, to be checked once the table
    // has one.
    if (m_connection->namesNoDatabase()) {
        restoreCommandText(command);
        return S_OK;
    }
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = m_connection->database(database); FAILED(result))
        return result;
    std::vector<QEColumnSchema> columns;
    std::u16string failure;
    if (const HRESULT result = database->commandColumns(DescribedCommand(command), columns, failure); FAILED(result))
        return m_connection->fail(result, failure);
    m_commandText = command;
    m_commandChecked = true;
    // Forces loadFields to read the columns of the new text. Columns that are the same in both
    // commands keep their field objects through setFields.
    m_fieldsKnown = false;
    return loadFields();
}

HRESULT SqliteTable::describeCommand(QEDriverDatabase& database, std::vector<QEColumnSchema>& columns,
    std::u16string& failure) const
{
    // Set in advance for the empty command, which is refused without asking the database.
    failure = u"The command table has no command.";
    const HRESULT result =
        m_commandText.empty() ? E_INVALIDARG : database.commandColumns(DescribedCommand(m_commandText), columns, failure);
    // Success is remembered and a later failure does not take it back; only restoreCommandText
    // clears it.
    m_commandChecked = m_commandChecked || SUCCEEDED(result);
    return result;
}

// Describes the command only if that has not succeeded before for this text, and throws the
// columns away: only the answer and `failure` matter here. The fields of the table stay as they
// are.
HRESULT SqliteTable::checkCommand(std::u16string& failure) const
{
    if (m_commandChecked)
        return S_OK;
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = m_connection->database(database); FAILED(result)) {
        failure = u"The database of the command is not open.";
        return result;
    }
    std::vector<QEColumnSchema> columns;
    return describeCommand(*database, columns, failure);
}

// A command goes in parentheses so that it can stand as a subquery where a table name would. It is
// not checked here; callers that build a query from it use checkedSourceText or boundSourceText.
std::u16string SqliteTable::sourceText() const
{
    if (kind() == CommandTableKind)
        return u"(" + m_commandText + u")";
    if (m_qualifiedParts.empty())
        return m_connection->quoteIdentifier(name());
    // Each part is quoted by itself and the dot stays outside the quotes. Quoting "main.orders" as
    // a whole would name a single table with a dot in its name.
    std::u16string text;
    for (const std::u16string& part : m_qualifiedParts)
        text += (text.empty() ? u"" : u".") + m_connection->quoteIdentifier(part);
    return text;
}

HRESULT SqliteTable::checkedSourceText(std::u16string& text, std::u16string& failure) const
{
    if (kind() == CommandTableKind)
        if (const HRESULT checked = checkCommand(failure); FAILED(checked))
            return checked;
    text = sourceText();
    return S_OK;
}

// Gives the source with each parameter marker of the command replaced by what `bind` returns for
// its value, or by a literal NULL. A value from `given` comes before the one stored by
// setParameterValues. `text` is set only on success.
HRESULT SqliteTable::boundSourceText(const std::function<std::u16string(QEBoundValue*)>& bind,
    const SqliteQueryParameters* given, std::u16string& text, std::u16string& failure) const
{
    if (kind() != CommandTableKind) {
        text = sourceText();
        return S_OK;
    }
    if (const HRESULT checked = checkCommand(failure); FAILED(checked))
        return checked;
    const SqliteCommandMarkers markers = FindCommandMarkers(m_commandText);
    // The callback below can only return text, so a failure is kept in `result`; the markers after
    // it yield empty text and the function returns before using the command.
    HRESULT result = S_OK;
    const auto bindValue = [&](const VARIANT& value, const std::u16string& name) {
        ComPtr<QEBoundValue> bound;
        if (const HRESULT made = MakeBoundParameterValue(value, name, bound); FAILED(made)) {
            failure = u"The value of parameter " + name + u" cannot be bound.";
            result = made;
            return std::u16string();
        }
        return bind(bound.get());
    };
    const std::u16string command = ReplaceCommandMarkers(m_commandText, markers,
        [&](const SqliteParameterMarker& marker) -> std::u16string {
            const std::u16string& name = markers.names[marker.parameter];
            if (FAILED(result))
                return std::u16string();
            // A marker's number is an index into m_parameters and m_parameterValues, which fits
            // only if both were made from this very text. When they were not, the parameter counts
            // as having no value.
            const bool current = m_parametersFor == m_commandText;
            const VARIANT* queried = given && current && marker.parameter < m_parameters->items().size()
                ? given->valueOf(m_parameters->items()[marker.parameter].get())
                : nullptr;
            if (!queried && (!current || marker.parameter >= m_parameterValues.size())) {
                failure = u"The parameter " + name + u" has no value.";
                result = E_INVALIDARG;
                return std::u16string();
            }
            const VARIANT& value = queried ? *queried : m_parameterValues[marker.parameter].get();
            // An empty VARIANT is treated as null. A range marker needs both sides of its AND even
            // then.
            if (value.vt == VT_NULL || value.vt == VT_EMPTY)
                return marker.range ? u"NULL AND NULL" : u"NULL";
            QERangeEnds ends;
            if (ReadQERange(value, ends) == S_OK) {
                if (!marker.range) {
                    failure = u"The parameter " + name + u" is given a range where it takes one value.";
                    result = E_INVALIDARG;
                    return std::u16string();
                }
                // The lower end is bound in a statement of its own because C++ does not fix which
                // operand of + runs first, and the ends must be bound in the order they appear in
                // the text.
                const std::u16string lower = bindValue(ends.lower, name);
                return lower + u" AND " + bindValue(ends.upper, name);
            }
            if (marker.range) {
                // A single value at a range marker becomes a range of one: 5 is bound twice, as "5
                // AND 5", which with both ends included matches just 5.
                const std::u16string lower = bindValue(value, name);
                return lower + u" AND " + bindValue(value, name);
            }
            return bindValue(value, name);
        });
    if (FAILED(result))
        return result;
    text = u"(" + command + u")";
    return S_OK;
}

// Stores the text without asking the database. Clearing the flag makes checkCommand describe the
// command before it is next used in a query.
void SqliteTable::restoreCommandText(const std::u16string& text)
{
    m_commandText = text;
    m_commandChecked = false;
}

HRESULT SqliteTable::setIndexText(LONG, LPCOLESTR)
{
    return E_NOTIMPL;
}

HRESULT SqliteTable::setReportSetting(const VARIANT&)
{
    return S_OK;
}

HRESULT SqliteTable::getProcedureChanges(LONG* state, VARIANT_BOOL* changed)
{
    if (state)
        *state = 0;
    return HandOutFlag(false, changed);
}

// Gives the qualified name as it was set, without quotes; sourceText builds the quoted form for
// queries.
HRESULT SqliteTable::getTableText(BSTR* text)
{
    if (m_qualifiedParts.empty())
        return HandOutText(name(), text);
    std::u16string joined;
    for (const std::u16string& part : m_qualifiedParts)
        joined += (joined.empty() ? u"" : u".") + part;
    return HandOutText(joined, text);
}

// Accepts the table's own name with at most one qualifier before it. For a table "orders",
// "main.Orders" is taken, while "main.items" names another table and "a.b.orders" has too many
// parts. A refused text leaves the earlier qualifier in place.
HRESULT SqliteTable::setTableText(LPCOLESTR text)
{
    if (kind() == CommandTableKind)
        return E_INVALIDARG;
    const std::u16string given = text ? std::u16string(text) : std::u16string();
    // Compared before the split, so a table whose own name contains a dot can still be set back to
    // its plain name.
    if (given.empty() || given == name()) {
        m_qualifiedParts.clear();
        return S_OK;
    }
    if (given.size() > SqliteQualifiedTextLimit)
        return E_INVALIDARG;
    std::vector<std::u16string> parts;
    for (size_t start = 0;;) {
        const size_t dot = given.find(u'.', start);
        parts.push_back(given.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start));
        if (dot == std::u16string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() > 2 || !SameNameIgnoringCase(parts.back(), name()))
        return E_INVALIDARG;
    for (const std::u16string& part : parts)
        if (!IsSqliteQualifiedIdentifier(part))
            return E_INVALIDARG;
    m_qualifiedParts = std::move(parts);
    return S_OK;
}

HRESULT SqliteTable::getExtraText(BSTR* text)
{
    return HandOutText(std::u16string(), text);
}

HRESULT SqliteTable::setTableProperty(LPCOLESTR)
{
    return E_NOTIMPL;
}

// Reads a one-dimensional byte array as UTF-16 units in the machine's byte order and passes the
// text to setCommandText, whose rules then apply. Ten bytes make five units; if the last is zero,
// the command has four characters.
HRESULT SqliteTable::setCommandBytes(const VARIANT& bytes)
{
    if (bytes.vt != (VT_ARRAY | VT_UI1) || !bytes.parray || SafeArrayGetDim(bytes.parray) != 1)
        return E_INVALIDARG;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(bytes.parray, 1, &lower);
    SafeArrayGetUBound(bytes.parray, 1, &upper);
    const auto size = static_cast<size_t>(upper - lower + 1);
    void* data = nullptr;
    // The size is tested first, so an odd count returns before the array is locked and needs no
    // unlocking.
    if (size % sizeof(char16_t) != 0 || FAILED(SafeArrayAccessData(bytes.parray, &data)))
        return E_INVALIDARG;
    std::u16string text(size / sizeof(char16_t), u'\0');
    if (size)
        std::memcpy(text.data(), data, size);
    SafeArrayUnaccessData(bytes.parray);
    while (!text.empty() && text.back() == 0)
        text.pop_back();
    return setCommandText(text.c_str());
}

// Compares the table with the database as it is now. A missing table is an answer, not an error:
// `tableChange` is set and the call returns S_OK. With QEVerifyFields the columns are compared
// too, and the fields are updated if they differ.
HRESULT SqliteTable::verify(const VARIANT& values, LONG option, LONG* tableChange, LONG* fieldChange,
    LONG* parameterChange, VARIANT* fifth)
{
    for (LONG* answer : {tableChange, fieldChange, parameterChange})
        if (answer)
            *answer = 0;
    if (fifth)
        VariantInit(fifth);
    if (values.vt != VT_EMPTY)
        if (const HRESULT result = setParameterValues(values, nullptr, nullptr, nullptr, nullptr); FAILED(result))
            return result;
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = m_connection->database(database); FAILED(result))
        return result;
    std::vector<QEColumnSchema> columns;
    HRESULT result = S_OK;
    if (kind() == CommandTableKind) {
        std::u16string failure;
        result = m_commandText.empty() ? DISP_E_BADINDEX : describeCommand(*database, columns, failure);
        // A command the engine refuses to run is not one whose tables went:
        // the caller is told why rather than asked to drop it.
        if (result == E_ACCESSDENIED)
            return m_connection->fail(result, failure);
    } else {
        result = database->columns(name(), columns);
    }
    // For a command, any failure but the refusal above counts as its tables being gone. For a
    // plain table only DISP_E_BADINDEX does, and other errors are reported.
    if (result == DISP_E_BADINDEX || (kind() == CommandTableKind && FAILED(result))) {
        if (tableChange)
            *tableChange = QETableMissing;
        return S_OK;
    }
    if (FAILED(result))
        return m_connection->fail(result, database->lastError());
    if (!(option & QEVerifyFields))
        return S_OK;
    std::vector<SqliteFieldSpec> before;
    // If the fields were never loaded, this reads them now, so the comparison finds what the
    // database has just given and reports no change.
    if (const HRESULT known = fieldSpecs(before); FAILED(known))
        return known;
    std::vector<SqliteFieldSpec> now;
    now.reserve(columns.size());
    for (const QEColumnSchema& column : columns)
        now.push_back({column.name, column.valueType, column.length});
    LONG changes = 0;
    // The flags add up over all columns, but one column gives at most one here: if both its type
    // and its length changed, only QEFieldRetyped is set for it.
    for (const SqliteFieldSpec& old : before) {
        auto match = std::find_if(now.begin(), now.end(),
            [&](const SqliteFieldSpec& spec) { return SameNameIgnoringCase(spec.name, old.name); });
        if (match == now.end())
            changes |= QEFieldRemoved;
        else if (match->valueType != old.valueType)
            changes |= QEFieldRetyped;
        else if (match->length != old.length)
            changes |= QEFieldResized;
    }
    for (const SqliteFieldSpec& spec : now) {
        if (std::none_of(before.begin(), before.end(),
                [&](const SqliteFieldSpec& old) { return SameNameIgnoringCase(spec.name, old.name); }))
            changes |= QEFieldAdded;
    }
    if (fieldChange)
        *fieldChange = changes;
    return changes ? setFields(now) : S_OK;
}

// For a table "Orders", "Orders/Lines" is related if one of its foreign keys refers to "Orders";
// "Orders/Lines/Parts" lies a level too deep and is passed over. The path is compared with regard
// to case, the key's target without.
HRESULT SqliteTable::getRelatedTables(IQECollection** tables)
{
    if (!tables)
        return E_POINTER;
    *tables = nullptr;
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = m_connection->database(database); FAILED(result))
        return result;
    std::vector<std::u16string> names;
    if (const HRESULT result = database->tableNames(names); FAILED(result))
        return m_connection->fail(result, database->lastError());
    ComPtr<IQECollection> catalog;
    if (const HRESULT result = m_connection->getTables(catalog.out()); FAILED(result))
        return result;
    auto related = ComPtr<SqliteCollection>::adopt(SqliteCollection::create());
    if (!related)
        return E_OUTOFMEMORY;
    // A detail table sits directly under this one by name path and refers
    // to it; a table this one merely refers to is a table of its own.
    const std::u16string prefix = name() + u"/";
    for (const std::u16string& name : names) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0
            || name.find(u'/', prefix.size()) != std::u16string::npos)
            continue;
        std::vector<QEForeignKey> keys;
        if (const HRESULT result = database->foreignKeys(name, keys); FAILED(result))
            return m_connection->fail(result, database->lastError());
        if (std::none_of(keys.begin(), keys.end(),
                [&](const QEForeignKey& key) { return SameNameIgnoringCase(key.toTable, this->name()); }))
            continue;
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_BSTR;
        key.bstrVal = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        ComPtr<IDispatch> table;
        const HRESULT found = key.bstrVal ? catalog->getItem(key, table.out()) : E_OUTOFMEMORY;
        VariantClear(&key);
        // Running out of memory ends the call. A name the connection's collection does not give an
        // item for is just left out.
        if (found == E_OUTOFMEMORY)
            return found;
        if (SUCCEEDED(found))
            related->addOnce(table.get());
    }
    *tables = related.handOut();
    return S_OK;
}

HRESULT SqliteTable::getOptionProperties(IQECollection** properties)
{
    if (!properties)
        return E_POINTER;
    *properties = SqliteCollection::create();
    return S_OK;
}

// A command table answers S_OK with no keys: the list is emptied here and readKeys returns before
// calling the reader. getForeignKeys works the same way.
HRESULT SqliteTable::getColumnKeys(std::vector<QEColumnKey>& keys)
{
    keys.clear();
    return readKeys([&](const QEDriverDatabase& database) { return database.columnKeys(name(), keys); });
}

HRESULT SqliteTable::getForeignKeys(std::vector<QEForeignKey>& keys)
{
    keys.clear();
    return readKeys([&](const QEDriverDatabase& database) { return database.foreignKeys(name(), keys); });
}

HRESULT SqliteTable::readKeys(const std::function<HRESULT(const QEDriverDatabase&)>& read)
{
    if (kind() == CommandTableKind)
        return S_OK;
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = m_connection->database(database); FAILED(result))
        return result;
    if (const HRESULT result = read(*database); FAILED(result))
        return m_connection->fail(result, database->lastError());
    return S_OK;
}

// Adds a link for each foreign key entry of one table that refers to the other, and does not clear
// `links`, so that foreignKeyLinks can gather both directions. `fromThis` chooses which table's
// keys are read.
HRESULT SqliteTable::linksTo(SqliteTable* other, bool fromThis, std::vector<ComPtr<SqliteLink>>& links)
{
    SqliteTable* from = fromThis ? this : other;
    SqliteTable* to = fromThis ? other : this;
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = from->m_connection->database(database); FAILED(result))
        return result;
    std::vector<QEForeignKey> keys;
    if (const HRESULT result = database->foreignKeys(from->name(), keys); FAILED(result))
        return from->m_connection->fail(result, database->lastError());
    for (const QEForeignKey& key : keys) {
        if (!SameNameIgnoringCase(key.toTable, to->name()))
            continue;
        // Each entry names one column on either side. If a table has no field of that name, or its
        // fields cannot be loaded, the entry is skipped and the call goes on.
        SqliteField* fromField = from->findField(key.fromColumn);
        SqliteField* toField = to->findField(key.toColumn);
        if (!fromField || !toField)
            continue;
        auto link = ComPtr<SqliteLink>::adopt(SqliteLink::create());
        (void)link->setFromField(static_cast<IQEField*>(fromField));
        (void)link->setToField(static_cast<IQEField*>(toField));
        links.push_back(std::move(link));
    }
    return S_OK;
}

// Both tables must be different objects on the same connection. Keys are read both ways, so a key
// from Orders to Customers is found whichever of the two is asked, and its link runs from Orders
// either way. If the second reading fails, `links` still holds what the first one found.
HRESULT SqliteTable::foreignKeyLinks(SqliteTable* other, std::vector<ComPtr<SqliteLink>>& links)
{
    links.clear();
    if (!other || other == this || other->m_connection.get() != m_connection.get())
        return E_INVALIDARG;
    if (const HRESULT result = linksTo(other, true, links); FAILED(result))
        return result;
    return linksTo(other, false, links);
}
