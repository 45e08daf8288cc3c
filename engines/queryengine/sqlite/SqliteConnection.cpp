/*
 * Keeps one connection's logon properties and opens from them a SQLite file or an ODBC source, or
 * holds a record source's rows loaded into a SQLite database. The path, the read-only flag and the
 * source kind are read back from the properties whenever they are needed. Changing a property
 * leaves an open database alone; for a file or an ODBC source, connect compares the settings with
 * those last opened and reopens on a difference. Calls that need the catalog go through
 * database(), which fails until connect or attachRecordSource has succeeded.
 */
#include "engines/queryengine/sqlite/SqliteConnection.h"

#include "engines/queryengine/sqlite/SqliteExpressionField.h"

#include "engines/queryengine/IQERecordSource.h"
#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QEConnectionText.h"
#include "engines/queryengine/QEDriverCatalog.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "engines/queryengine/common/QELogonDescription.h"
#include "engines/queryengine/odbc/OdbcConnectionText.h"
#include "engines/queryengine/odbc/OdbcDatabase.h"
#include "engines/queryengine/odbc/OdbcDrivers.h"
#include "engines/queryengine/sqlite/SqliteCollection.h"
#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "engines/queryengine/sqlite/SqliteProperty.h"
#include "engines/queryengine/sqlite/SqliteRecordSource.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "platform/base/Utf.h"

#include <filesystem>

namespace {

// The caller owns the string and must VariantClear it. An empty text is still an allocated BSTR,
// so a null bstrVal means that memory ran out.
VARIANT textValue(const std::u16string& text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return value;
}

VARIANT flagValue(bool flag)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

// Anything but empty, 0, false and no counts as true, so "1", "yes" and "-1" all do.
bool isTrueText(const std::u16string& text)
{
    return !(text.empty() || text == u"0" || SameNameIgnoringCase(text, u"false") || SameNameIgnoringCase(text, u"no"));
}

} // namespace

SqliteConnection* SqliteConnection::create(SqliteEngine* engine)
{
    return new SqliteConnection(engine);
}

SqliteConnection::SqliteConnection(SqliteEngine* engine)
    : m_engine(engine), m_logonProperties(ComPtr<SqliteCollection>::adopt(SqliteCollection::create()))
{
    // Both properties exist from the start, so a new connection is read-only with an empty path,
    // and later calls replace these values instead of adding to the list.
    VARIANT path = textValue(u"");
    VARIANT readOnly = flagValue(true);
    (void)setLogonValue(SqliteLogonNames::Database, path);
    (void)setLogonValue(SqliteLogonNames::ReadOnly, readOnly);
    // Only the text needs clearing; a VT_BOOL owns no memory.
    VariantClear(&path);
}

SqliteConnection::~SqliteConnection() = default;

// Gives null for another engine's connection. The pointer is borrowed: the reference taken for the
// cast ends with this function, so the caller's own must keep the object alive.
SqliteConnection* AsSqliteConnection(IUnknown* connection)
{
    auto asked = ComPtr<IQEConnection>::query(connection, IID_IQEConnection);
    return dynamic_cast<SqliteConnection*>(asked.get());
}

// The error names the driver set at the moment, so m_odbc has to be right before anything can
// fail.
HRESULT SqliteConnection::fail(HRESULT result, const std::u16string& text) const
{
    return FailWithSourceText(result, m_odbc ? OdbcDriverBaseName : SqliteDriverBaseName, text);
}

HRESULT SqliteConnection::setLogonText(const std::u16string& name, const std::u16string& text)
{
    VARIANT value = textValue(text);
    const HRESULT result = value.bstrVal ? setLogonValue(name, value) : E_OUTOFMEMORY;
    VariantClear(&value);
    return result;
}

// Names match whatever their case, so a name set twice keeps one property with the last value. An
// unknown name is added at the end, which also fixes its place in getConnectionText and identity.
HRESULT SqliteConnection::setLogonValue(const std::u16string& name, const VARIANT& value)
{
    for (const ComPtr<IDispatch>& item : m_logonProperties->items()) {
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        if (property && SameNameIgnoringCase(SqliteNameOfItem(item.get()), name))
            return property->setValue(value);
    }
    SqliteProperty* made = SqliteProperty::create(name, value);
    if (!made)
        return E_OUTOFMEMORY;
    // Owned here until it is added: when hiding it fails, it is released and the collection stays
    // as it was.
    auto property = ComPtr<SqliteProperty>::adopt(made);
    // The engine's own settings of a query or dictionary connection are not
    // the user's to see or copy.
    if (IsSqliteSourceSetting(name))
        if (const HRESULT result = property->setAttributes(QEPropertyHidden); FAILED(result))
            return result;
    return m_logonProperties->add(static_cast<IQEProperty*>(property.get()));
}

// A path that cannot be read comes out the same as an empty one.
std::u16string SqliteConnection::databasePath() const
{
    std::u16string path;
    return ReadPropertyText(m_logonProperties.get(), SqliteLogonNames::Database, path) ? path : std::u16string();
}

// True for a connection that only describes a report's tables: nothing open, no path, no DSN.
// addTable then takes tables on trust of the description, without a catalog.
bool SqliteConnection::namesNoDatabase() const
{
    std::u16string source;
    return !m_database && !m_odbc && sourceKind() == SqliteSourceKind::Database && databasePath().empty()
        && !ReadPropertyText(m_logonProperties.get(), u"DSN", source);
}

// Without a readable flag the answer is read-only, so a database is opened for writing only when a
// property says so.
bool SqliteConnection::isReadOnly() const
{
    std::u16string text;
    return !ReadPropertyText(m_logonProperties.get(), SqliteLogonNames::ReadOnly, text) || isTrueText(text);
}

// Worked out from the SourceDriver property at each call; Database stands when that property is
// absent.
SqliteSourceKind SqliteConnection::sourceKind() const
{
    std::u16string driver;
    SqliteSourceKind kind = SqliteSourceKind::Database;
    if (ReadPropertyText(m_logonProperties.get(), SqliteLogonNames::SourceDriver, driver))
        (void)SqliteSourceKindOfDriver(driver, kind);
    return kind;
}

std::u16string SqliteConnection::driverBaseName() const
{
    return m_odbc ? OdbcDriverBaseName : SqliteDriverBaseName;
}

// Two connections are the same exactly when these texts are equal. The prefix keeps the kinds
// apart, and the r or w keeps a read-only connection from being taken for a writable one.
std::u16string SqliteConnection::identity() const
{
    // A data object's rows are its own: shared with no other connection.
    if (m_recordSource) {
        std::u16string address;
        // Writes the address in hexadecimal, lowest digit first, each put in front of the last:
        // 419 gives 3, then a, then 1, so "1a3".
        for (auto rest = reinterpret_cast<uintptr_t>(m_recordSource.get()); rest != 0; rest /= 16)
            address.insert(address.begin(), u"0123456789abcdef"[rest % 16]);
        return u"records:" + address;
    }
    if (m_odbc) {
        // Without secrets: two logons differing only by password share.
        BSTR text = nullptr;
        std::u16string pairs;
        // The cast is needed because the interface's method is not const; it only reads the
        // properties. If it fails, the pairs stay empty.
        if (SUCCEEDED(const_cast<SqliteConnection*>(this)->getConnectionText(&text)))
            pairs = TakeText(text);
        return (isReadOnly() ? u"odbc:r:" : u"odbc:w:") + pairs;
    }
    std::error_code error;
    // Resolves links and dot segments, so two spellings of one file's path compare equal. The file
    // need not exist, and on an error the path is used as it was given.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(ToUtf8(databasePath()), error);
    const std::u16string path = error ? databasePath() : FromUtf8(canonical.string());
    // A query or dictionary connection is told apart by all it was given.
    std::u16string source;
    if (sourceKind() != SqliteSourceKind::Database) {
        for (const ComPtr<IDispatch>& item : m_logonProperties->items()) {
            const std::u16string name = SqliteNameOfItem(item.get());
            std::u16string text;
            if (ReadPropertyText(m_logonProperties.get(), name, text))
                source += name + u"=" + text + u"|";
        }
    }
    return source + (isReadOnly() ? u"r:" : u"w:") + path;
}

// Before connect there is no source to ask, so SQLite's quoting is used, for an ODBC connection
// too. The text for one name can therefore differ before and after connecting.
std::u16string SqliteConnection::quoteIdentifier(const std::u16string& name) const
{
    return m_database ? m_database->quoteIdentifier(name) : QuoteSqliteIdentifier(name);
}

// SQLite takes numbered markers, so parameter 3 is "?3" and may be used more than once. ODBC knows
// only a bare "?", bound by position, so there the values must follow the order of the markers.
std::u16string SqliteConnection::parameterMarker(size_t number) const
{
    std::u16string marker = u"?";
    if (!m_odbc)
        for (char digit : std::to_string(number))
            marker += static_cast<char16_t>(digit);
    return marker;
}

// Hands out a shared reference, so a caller can finish its work on the database even if the
// connection is disconnected or reopened meanwhile.
HRESULT SqliteConnection::database(std::shared_ptr<QEDriverDatabase>& database) const
{
    database = m_database;
    return database ? S_OK : fail(QE_E_LOGON_REQUIRED, u"The database is not open.");
}

HRESULT SqliteConnection::getEngine(IQEEngine** engine)
{
    return HandOutObject<IQEEngine>(m_engine, engine);
}

HRESULT SqliteConnection::getDriverName(BSTR* name)
{
    if (m_odbc)
        return HandOutText(OdbcDriverName, name);
    return HandOutText(SqliteDriverNameOf(sourceKind()), name);
}

// The names of the SQLite source kinds are accepted as they are; any other name must be allowed by
// the driver catalog. A refused name changes nothing.
HRESULT SqliteConnection::setDriverName(LPCOLESTR name)
{
    const std::u16string text = TextOf(name);
    SqliteSourceKind kind = SqliteSourceKind::Database;
    const bool fileSource = SqliteSourceKindOfDriver(text, kind);
    if (!fileSource && !QEDriverCatalog().isAllowed(text))
        return E_INVALIDARG;
    const bool odbc = !fileSource && SameNameIgnoringCase(QEDriverCatalog::baseName(text), OdbcDriverBaseName);
    // An open database belongs to the driver that opened it, so moving to or from ODBC closes it.
    // Choosing the same side again keeps it open.
    if (odbc != m_odbc)
        m_database.reset();
    m_odbc = odbc;
    // With the kind unchanged nothing is written, so a plain database connection gains no
    // SourceDriver property. Going back to a plain database empties the property, as there is no
    // call here to remove one.
    if (kind == sourceKind())
        return S_OK;
    return setLogonText(SqliteLogonNames::SourceDriver,
        kind == SqliteSourceKind::Database ? std::u16string() : SqliteDriverNameOf(kind));
}

HRESULT SqliteConnection::getServerType(BSTR* text)
{
    return HandOutText(m_odbc ? u"ODBC" : u"SQLite", text);
}

HRESULT SqliteConnection::getServerText(BSTR* text)
{
    std::u16string server = databasePath();
    // The path comes first; the DSN is shown only for an ODBC connection without one.
    if (m_odbc && server.empty())
        (void)ReadPropertyText(m_logonProperties.get(), u"DSN", server);
    return HandOutText(server, text);
}

HRESULT SqliteConnection::getLogonProperties(IQECollection** properties)
{
    return HandOutObject<IQECollection>(m_logonProperties.get(), properties);
}

// Items are written in collection order. One is left out when it is no property, is marked secret,
// cannot be read, or looks secret by its name and value, so this text alone may not be enough to
// log on again.
HRESULT SqliteConnection::getConnectionText(BSTR* text)
{
    std::u16string result;
    for (const ComPtr<IDispatch>& item : m_logonProperties->items()) {
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        LONG attributes = 0;
        const std::u16string name = SqliteNameOfItem(item.get());
        std::u16string value;
        if (!property || FAILED(property->getAttributes(&attributes)) || (attributes & QEPropertySecret)
            || !ReadPropertyText(m_logonProperties.get(), name, value) || IsSecretConnectionProperty(name, value))
            continue;
        // The flag is written as 1 or 0 whatever its stored form, so that connections holding it
        // as "yes" and as a Boolean give the same text, which identity relies on for ODBC.
        if (SameNameIgnoringCase(name, SqliteLogonNames::ReadOnly))
            value = isReadOnly() ? u"1" : u"0";
        result += name + u"=" + ConnectionTextValue(value) + u";";
    }
    return HandOutText(result, text);
}

// Adds to the properties already there: names the text does not mention keep their values. An open
// database is not touched; the next connect sees the change.
HRESULT SqliteConnection::putConnectionText(LPCOLESTR text)
{
    QEConnectionPairs pairs;
    if (!ParseConnectionText(TextOf(text), pairs))
        return E_INVALIDARG;
    for (const auto& [name, value] : pairs) {
        // The read-only flag is stored as a Boolean, so "no" becomes VARIANT_FALSE; every other
        // value stays text.
        VARIANT held = SameNameIgnoringCase(name, SqliteLogonNames::ReadOnly) ? flagValue(isTrueText(value))
                                                                              : textValue(value);
        const HRESULT result = held.vt == VT_BSTR && !held.bstrVal ? E_OUTOFMEMORY : setLogonValue(name, held);
        VariantClear(&held);
        // Pairs before the failing one have been set already and are not undone.
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

namespace {

// The report's log-on information names the user and the password in the
// engine's words; a driver reads them by the ODBC keywords.
std::u16string odbcKeyOf(const std::u16string& name)
{
    if (SameNameIgnoringCase(name, u"UserId"))
        return u"UID";
    if (SameNameIgnoringCase(name, u"Password"))
        return u"PWD";
    return name;
}

} // namespace

// Unlike getConnectionText this keeps the password in, since the driver needs it; the result is
// meant for connecting, not for showing. The read-only flag is left out because connectOdbc passes
// it to the open as an argument.
std::vector<std::pair<std::u16string, std::u16string>> SqliteConnection::odbcPairs() const
{
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (const ComPtr<IDispatch>& item : m_logonProperties->items()) {
        auto asked = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        const auto* property = dynamic_cast<const QEPropertyValue*>(asked.get());
        if (property && !SameNameIgnoringCase(property->name(), SqliteLogonNames::ReadOnly))
            pairs.emplace_back(odbcKeyOf(property->name()), property->textValue());
    }
    return pairs;
}

HRESULT SqliteConnection::connectOdbc()
{
    std::u16string text;
    std::u16string failure;
    // The keys that would have the driver manager load a library or read or
    // write a file are refused here too, whoever gave them, and a driver
    // only by a name registered with the driver manager.
    if (const HRESULT result = BuildOdbcConnectionText(odbcPairs(), RegisteredOdbcDrivers(), text, failure);
        FAILED(result))
        return fail(result == QE_E_DRIVER_MISSING ? result : QE_E_LOGON_REQUIRED, failure);
    // The same text and mode reuse the open database, so connecting again costs no second logon. A
    // changed user or password changes the text and so opens anew.
    if (m_database && m_openedWith == text && m_openedReadOnly == isReadOnly())
        return S_OK;
    // Opened into a local first: if that fails, the earlier database and the settings recorded for
    // it stay in place together.
    std::shared_ptr<OdbcDatabase> opened;
    if (const HRESULT result = OdbcDatabase::open(text, !isReadOnly(), opened, failure); FAILED(result))
        return fail(result, failure);
    m_database = std::move(opened);
    m_openedWith = std::move(text);
    m_openedReadOnly = isReadOnly();
    return S_OK;
}

// The order decides the source: an attached record source goes before ODBC, and ODBC before a
// file, whatever the other properties say.
HRESULT SqliteConnection::connect(LONG)
{
    // Rows already loaded are kept as they are; only after a disconnect does connecting load them
    // from the record source again.
    if (m_recordSource)
        return m_database ? S_OK : attachRecordSource(m_recordSource.get(), m_recordTableName);
    if (m_odbc)
        return connectOdbc();
    // Must come before the comparison below, so that the path and flag are read after the source
    // has been prepared.
    if (sourceKind() != SqliteSourceKind::Database)
        if (const HRESULT result = PrepareSqliteQuerySource(*this); FAILED(result))
            return result;
    if (m_database && m_openedWith == databasePath() && m_openedReadOnly == isReadOnly())
        return S_OK;
    std::u16string failure;
    std::shared_ptr<SqliteDatabase> opened;
    const HRESULT result = SqliteDatabase::open(databasePath(), !isReadOnly(), opened, failure);
    // An argument the open rejects is reported as a logon that is still required; other failures
    // pass unchanged.
    if (FAILED(result))
        return fail(result == E_INVALIDARG ? QE_E_LOGON_REQUIRED : result, failure);
    m_database = std::move(opened);
    m_openedWith = databasePath();
    m_openedReadOnly = isReadOnly();
    return S_OK;
}

// The recorded settings stay, but connect looks at them only while a database is held, so the next
// one opens again. The database itself closes when the last holder of a shared reference lets go.
HRESULT SqliteConnection::disconnect()
{
    m_database.reset();
    return S_OK;
}

// Tells whether a database is held, not whether it matches the properties: after a new path is
// set, this still says connected until the next connect.
HRESULT SqliteConnection::getState(LONG* state)
{
    return HandOutNumber(m_database ? QEConnectionConnected : QEConnectionNotConnected, state);
}

HRESULT SqliteConnection::getSqlQueryInfo(LONG* first, LONG* second)
{
    if (!first || !second)
        return E_POINTER;
    *first = 0;
    *second = 0;
    return S_OK;
}

HRESULT SqliteConnection::getTables(IQECollection** tables)
{
    if (!tables)
        return E_POINTER;
    *tables = nullptr;
    std::shared_ptr<QEDriverDatabase> open;
    if (const HRESULT result = database(open); FAILED(result))
        return result;
    // Query and dictionary connections list their own tables, but they too must be connected
    // first.
    if (sourceKind() != SqliteSourceKind::Database)
        return SqliteQuerySourceTables(*this, tables);
    std::vector<QECatalogTable> listed;
    if (const HRESULT result = open->catalogTables(listed); FAILED(result))
        return fail(result, open->lastError());
    auto catalog = ComPtr<SqliteCollection>::adopt(SqliteCollection::create());
    for (const QECatalogTable& entry : listed) {
        auto table = ComPtr<SqliteTable>::adopt(SqliteTable::create(this, entry.name, entry.name, entry.kind));
        if (!table)
            return E_OUTOFMEMORY;
        table->setDescription(entry.description);
        catalog->add(static_cast<IQETable*>(table.get()));
    }
    *tables = catalog.handOut();
    // A notice does not undo the listing: the tables are handed out with S_FALSE, which passes
    // SUCCEEDED, so a caller comparing with S_OK would miss them.
    const std::u16string notice = open->catalogNotice();
    return notice.empty() ? S_OK : fail(S_FALSE, notice);
}

HRESULT SqliteConnection::getServerFunctionCategories(LONG, LONG, IQECollection** categories)
{
    if (!categories)
        return E_POINTER;
    *categories = SqliteCollection::create();
    return S_OK;
}

HRESULT SqliteConnection::createExpressionField(LPCOLESTR text, LPCOLESTR name, LONG valueType, LONG length,
    LONG, LONG, IQEExpressionField** field)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    // Only a missing or empty text is refused here; the two unnamed numbers are ignored.
    if (!text || !*text)
        return E_INVALIDARG;
    *field = SqliteExpressionField::create(this, TextOf(text), TextOf(name), valueType, length);
    return S_OK;
}

HRESULT SqliteConnection::getCapabilities(IQECollection** capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = nullptr;
    auto collection = ComPtr<SqliteCollection>::adopt(SqliteCollection::create());
    const std::u16string quoteText = quoteIdentifier(u"");
    // Quoting an empty name leaves just the marks, and the first half is the opening one: a pair
    // of double quotes gives one, [] gives [, and a source that quotes nothing gives an empty
    // text.
    VARIANT quote = textValue(quoteText.substr(0, quoteText.size() / 2));
    VARIANT yes = flagValue(true);
    VARIANT no = flagValue(false);
    const std::pair<const char16_t*, const VARIANT*> answers[] = {{u"Quote Prefix", &quote},
        {u"Can Show Sql Query", &yes}, {u"Expressions Supported", &yes}, {u"Can Handle Parameterized Command", &yes},
        {u"Apply Inner Joins First", &no}, {u"Sort Links By Join Type", &no}, {u"Sort Links By Level", &no},
        // A query's selection, sort and groups become its WHERE, ORDER BY
        // and GROUP BY with the sums, extremes and counts of its summaries.
        {u"Can Push Down Sorting", &yes}, {u"Can Push Down Grouping", &yes}, {u"Can Push Down Selection", &yes},
        {u"Can Push Down Or Selections", &yes}, {u"Can Push Down Select Is Null", &yes},
        {u"Can Do Select Distinct", &yes}};
    HRESULT result = quote.bstrVal ? S_OK : E_OUTOFMEMORY;
    for (const auto& [name, value] : answers) {
        // A failure from the quote text stops the loop on its first round, so no partly filled
        // collection is handed out.
        SqliteProperty* made = SUCCEEDED(result) ? SqliteProperty::create(name, *value) : nullptr;
        if (!made) {
            result = E_OUTOFMEMORY;
            break;
        }
        auto property = ComPtr<SqliteProperty>::adopt(made);
        property->setConnectionKeyed(false);
        collection->add(static_cast<IQEProperty*>(property.get()));
    }
    // The answers point at these variants, so the quote is cleared only once the loop is done, on
    // success and failure alike.
    VariantClear(&quote);
    if (FAILED(result))
        return result;
    *capabilities = collection.handOut();
    return S_OK;
}

HRESULT SqliteConnection::addDataObjectTable(const VARIANT& object, LONG, const VARIANT&, IQEDataObjectTable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    // Takes only an object held directly in the variant; one passed by reference (VT_BYREF) does
    // not match.
    IUnknown* given = object.vt == VT_UNKNOWN ? object.punkVal : object.vt == VT_DISPATCH ? object.pdispVal : nullptr;
    auto source = ComPtr<IQERecordSource>::query(given, IID_IQERecordSource);
    if (!source)
        return QE_E_DATA_OBJECT_UNAVAILABLE;
    *table = SqliteDataObjectTable::create(this, source.get());
    return S_OK;
}

// Loads the rows before changing any member, so a failed load leaves the connection as it was.
// From then on connect uses the record source and no longer looks at the path or the ODBC
// settings.
HRESULT SqliteConnection::attachRecordSource(IQERecordSource* source, const std::u16string& tableName)
{
    std::u16string failure;
    std::shared_ptr<SqliteDatabase> loaded;
    if (const HRESULT result = LoadRecordSource(source, tableName, {}, loaded, failure); FAILED(result))
        return fail(result, failure);
    // When connect calls this, source and tableName are the connection's own members, so the new
    // reference is taken before the old one is released.
    m_recordSource = ComPtr<IQERecordSource>(source);
    m_recordTableName = tableName;
    m_database = std::move(loaded);
    return S_OK;
}

HRESULT SqliteConnection::rebuildTables(LONG* first, LONG* second)
{
    if (first)
        *first = 0;
    if (second)
        *second = 0;
    return S_OK;
}

// Without a database the table is made as described; with one, the name must be in the catalog,
// unless it is a command. Kind 0 means that the caller named none.
HRESULT SqliteConnection::addTable(LPCOLESTR, LPCOLESTR, LPCOLESTR name, LPCOLESTR alias, LONG kind, SHORT,
    IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    const std::u16string tableName = TextOf(name);
    if (tableName.empty() || kind < 0 || kind > SqliteTable::CommandTableKind)
        return E_INVALIDARG;
    // Described tables keep the kind the report gave them (a stored
    // procedure's among them), which only a database can check.
    if (namesNoDatabase()) {
        auto described = ComPtr<SqliteTable>::adopt(SqliteTable::create(this, tableName, TextOf(alias),
            kind == 0 ? SqliteTable::DatabaseTableKind : kind));
        if (const HRESULT result = described->setFields({}); FAILED(result))
            return result;
        *table = described.handOut();
        return S_OK;
    }
    // With a database only base tables, views and commands can be added, so a kind accepted for a
    // described table may be refused here.
    if (kind != 0 && kind != QECatalogTable::BaseTable && kind != QECatalogTable::View
        && kind != SqliteTable::CommandTableKind)
        return E_INVALIDARG;
    std::shared_ptr<QEDriverDatabase> open;
    if (const HRESULT result = database(open); FAILED(result))
        return result;
    // A command is not looked up in the catalog, so its name can be any text that is not empty.
    if (kind == SqliteTable::CommandTableKind) {
        *table = SqliteTable::create(this, tableName, TextOf(alias), kind);
        return S_OK;
    }
    // The catalog's kind holds: a report saved before views had a kind of
    // their own names a view as a table.
    std::vector<QECatalogTable> listed;
    if (const HRESULT result = open->catalogTables(listed); FAILED(result))
        return fail(result, open->lastError());
    for (const QECatalogTable& known : listed) {
        // Case is ignored and the catalog's spelling is kept: asking for "orders" where the
        // database has "Orders" makes a table named "Orders", under the alias as given.
        if (SameNameIgnoringCase(known.name, tableName)) {
            auto made = ComPtr<SqliteTable>::adopt(SqliteTable::create(this, known.name, TextOf(alias), known.kind));
            if (!made)
                return E_OUTOFMEMORY;
            made->setDescription(known.description);
            std::vector<SqliteFieldSpec> specs;
            // The specs are not used further; reading them here makes a table whose columns cannot
            // be read fail now, not at a later use.
            if (const HRESULT result = made->fieldSpecs(specs); FAILED(result))
                return result;
            *table = made.handOut();
            return S_OK;
        }
    }
    // The catalog's notice is added to the message, as it may tell why the table was not listed.
    const std::u16string notice = open->catalogNotice();
    const std::u16string missing = u"The database has no table " + ShownSqliteName(tableName) + u".";
    return fail(DISP_E_BADINDEX, notice.empty() ? missing : missing + u" " + notice);
}

HRESULT SqliteConnection::setReportLocation(LPCOLESTR path)
{
    m_reportLocation = TextOf(path);
    return S_OK;
}

// Another engine's connection is never the same. The mode counts, so one file opened read-only and
// writable gives two different connections.
HRESULT SqliteConnection::isSameConnection(IQEConnection* other, LONG, VARIANT_BOOL* same)
{
    const SqliteConnection* theirs = AsSqliteConnection(other);
    return HandOutFlag(theirs && theirs->identity() == identity(), same);
}

HRESULT SqliteConnection::getQueryObject(VARIANT* object)
{
    if (sourceKind() == SqliteSourceKind::QueryFile)
        return GetSqliteStoredQuery(*this, object);
    if (!object)
        return E_POINTER;
    // Other kinds answer an empty variant and succeed, though setting a query on them is refused.
    // The variant is overwritten without being cleared, so it must not hold a value that needs
    // freeing.
    VariantInit(object);
    return S_OK;
}

HRESULT SqliteConnection::setQueryObject(const VARIANT& object)
{
    return sourceKind() == SqliteSourceKind::QueryFile ? SetSqliteStoredQuery(*this, object) : E_NOTIMPL;
}

HRESULT SqliteConnection::getParameters(IQECollection** parameters)
{
    // A new empty collection at each call, which the caller must release; changes made to it do
    // not reach the connection.
    if (!parameters)
        return E_POINTER;
    *parameters = SqliteCollection::create();
    return S_OK;
}

HRESULT SqliteConnection::getChangedParameters(IDispatch** changed)
{
    if (!changed)
        return E_POINTER;
    *changed = nullptr;
    return S_OK;
}

// Accepts and drops whatever is given, in keeping with getParameters, which lists none.
HRESULT SqliteConnection::setParameterValues(const VARIANT&)
{
    return S_OK;
}

HRESULT SqliteConnection::getSubConnections(IQECollection** connections)
{
    if (!connections)
        return E_POINTER;
    *connections = SqliteCollection::create();
    return S_OK;
}

// The fields follow the driver now set, so the description should be fetched again after
// setDriverName. The ODBC names are already the driver's keywords, which odbcKeyOf passes through
// unchanged.
HRESULT SqliteConnection::getLogonPropertyDescription(IQECollection** description)
{
    std::vector<QELogonField> fields;
    if (m_odbc) {
        fields = {
            {u"DSN", u"Data Source", u"The ODBC data source", QELogonTypeText, 0, {}, false, {}},
            {u"Database", u"Database", u"The database of the data source", QELogonTypeText, 0, {}, false, {}},
            {u"UID", u"User ID", u"The user the data source is logged on as", QELogonTypeText, 0, {}, false, {}},
            {u"PWD", u"Password", u"The user's password", QELogonTypeText, 0, {}, true, {}},
        };
    } else {
        fields = {
            {SqliteLogonNames::Database, u"Database File", u"The SQLite database file", QELogonTypeText,
                QELogonControlFileBrowse, u"SQLite Databases|*.db;*.sqlite;*.sqlite3|All Files|*.*", false, {}},
            {SqliteLogonNames::ReadOnly, u"Read Only", u"Whether the file is opened read-only",
                QELogonTypeBoolean, 0, {}, false, isReadOnly()},
        };
    }
    return BuildLogonDescription(m_odbc ? u"ODBC Logon" : u"SQLite Logon", u"Connection", fields,
        m_logonProperties.get(), description);
}

// Works from the given code and description alone; the connection's own properties are not passed
// on, so nothing is stored in them here.
HRESULT SqliteConnection::handleLogonRequest(const VARIANT& code, LPCOLESTR, IQECollection* description,
    IQECollection** updates)
{
    return AnswerLogonRequest(code, description, updates);
}
