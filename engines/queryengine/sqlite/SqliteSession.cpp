/*
 * Saves a set of tables, links and queries, and rebuilds tables and links from a saved stream. The
 * writer gathers objects through writeObjects and produces output only in close: XML if a file was
 * set, otherwise encoded bytes for the stream. Both forms start from image, which flattens the
 * objects into lists that refer to each other by position. The reader takes the stream in up to
 * its byte limit, decodes it to the same kind of image, and build makes connections, tables and
 * links in that order, since each needs the ones before. The objects are then handed out by
 * number.
 */
#include "engines/queryengine/sqlite/SqliteSession.h"

#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "engines/queryengine/sqlite/SqliteCollection.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "engines/queryengine/sqlite/SqliteField.h"
#include "engines/queryengine/sqlite/SqliteLink.h"
#include "engines/queryengine/sqlite/SqliteProperty.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "engines/queryengine/sqlite/SqliteXmlFile.h"
#include "platform/base/Utf.h"
#include "platform/com/SafeArray.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <algorithm>

namespace {

// Gives null for an object that is not a table or is another implementation of IQETable. The local
// reference ends on return, so the pointer is borrowed and valid only while the caller's object is
// held. The helpers for links, queries and fields work the same way.
SqliteTable* asTable(IUnknown* object)
{
    auto table = ComPtr<IQETable>::query(object, IID_IQETable);
    return dynamic_cast<SqliteTable*>(table.get());
}

SqliteLink* asLink(IUnknown* object)
{
    auto link = ComPtr<IQELink>::query(object, IID_IQELink);
    return dynamic_cast<SqliteLink*>(link.get());
}

SqliteQuery* asQuery(IUnknown* object)
{
    auto query = ComPtr<IQEQuery>::query(object, IID_IQEQuery);
    return dynamic_cast<SqliteQuery*>(query.get());
}

// The text starts with a space, so calls can be chained straight after an element name. The value
// is escaped here, and callers pass it raw; the name is written as it stands.
std::string attribute(const char* name, const std::u16string& value)
{
    return std::string(" ") + name + "=\"" + SqliteXmlFile::escaped(ToUtf8(value)) + "\"";
}

// Digits and a sign need no escaping: name "length" with 20 gives a space and then length="20".
std::string attribute(const char* name, int64_t value)
{
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

SqliteField* asField(IUnknown* object)
{
    auto field = ComPtr<IQEField>::query(object, IID_IQEField);
    return dynamic_cast<SqliteField*>(field.get());
}

// These two values have their own fields in the image. The writer leaves them out of the property
// list and build ignores them there, so each has one source.
bool isConnectionSetting(const std::u16string& name)
{
    return SameNameIgnoringCase(name, SqliteLogonNames::Database) || SameNameIgnoringCase(name, SqliteLogonNames::ReadOnly);
}

// The logon properties worth keeping: neither the settings written apart
// nor anything secret, which is all that is not public.
HRESULT keptProperties(const SqliteConnection& connection,
    std::vector<std::pair<std::u16string, std::u16string>>& properties)
{
    for (const ComPtr<IDispatch>& item : connection.logonProperties()->items()) {
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        const std::u16string name = SqliteNameOfItem(item.get());
        LONG attributes = 0;
        // A property whose attributes cannot be read is left out, just like one marked secret.
        if (!property || isConnectionSetting(name) || FAILED(property->getAttributes(&attributes))
            || (attributes & QEPropertySecret))
            continue;
        std::u16string value;
        // The second test looks at the name and value themselves, so a property without the secret
        // attribute can still be held back.
        if (ReadPropertyText(connection.logonProperties(), name, value) && !IsSecretConnectionProperty(name, value))
            properties.emplace_back(name, value);
    }
    return S_OK;
}

// Whether every connection of `image` holds only what a saved connection
// may hold; E_INVALIDARG, with the key named as the error information,
// for the first that does not. An ODBC connection's path is its database.
HRESULT checkSavedKeys(const SqliteSessionImage& image)
{
    std::u16string failure;
    for (const SqliteSessionImage::Connection& connection : image.connections) {
        // The path of an ODBC connection goes through the same check as a property value, under
        // the database key. For the other driver only the properties are checked.
        if (connection.driver == SqliteSessionImage::OdbcDriver)
            if (const HRESULT result = CheckSavedConnectionKey(SqliteLogonNames::Database, connection.path, failure);
                FAILED(result))
                return FailWithSourceText(result, SqliteDriverBaseName, failure);
        for (const auto& [name, value] : connection.properties)
            if (const HRESULT result = CheckSavedConnectionKey(name, value, failure); FAILED(result))
                return FailWithSourceText(result, SqliteDriverBaseName, failure);
    }
    return S_OK;
}

} // namespace

SqliteSessionWriter* SqliteSessionWriter::create()
{
    return new SqliteSessionWriter;
}

SqliteSessionWriter::SqliteSessionWriter() = default;
SqliteSessionWriter::~SqliteSessionWriter() = default;

HRESULT SqliteSessionWriter::setFile(LPCOLESTR xmlPath)
{
    // The new text replaces the old even when it is refused, so after an empty path close falls
    // back to the stream.
    m_file = TextOf(xmlPath);
    return m_file.empty() ? E_INVALIDARG : S_OK;
}

HRESULT SqliteSessionWriter::setStream(IStream* stream)
{
    m_stream = ComPtr<IStream>(stream);
    return S_OK;
}

HRESULT SqliteSessionWriter::writeObjects(const VARIANT& objects, LONG, LONG)
{
    // Only this engine's own tables, links and queries are accepted. The image method relies on
    // that: whatever is neither a query nor a table it treats as a link without a further test.
    return m_objects.addAll(
        objects, [](IUnknown* object) { return asTable(object) || asLink(object) || asQuery(object); });
}

HRESULT SqliteSessionWriter::image(SqliteSessionImage& image, bool withoutQueries) const
{
    // The local pointer lists run in step with image.connections and image.tables, so a position
    // in one is the index in the other. Each push to one must be matched by a push to its partner.
    image = SqliteSessionImage();
    std::vector<SqliteConnection*> connections;
    std::vector<SqliteTable*> tables;
    // Connections are told apart by address. For two tables on one connection, the first call
    // appends it and returns 0, and the second finds it and returns 0 again.
    const auto connectionIndex = [&](SqliteConnection* connection) {
        auto found = std::find(connections.begin(), connections.end(), connection);
        if (found != connections.end())
            return static_cast<uint32_t>(found - connections.begin());
        connections.push_back(connection);
        SqliteSessionImage::Connection entry;
        entry.path = connection->databasePath();
        entry.readOnly = connection->isReadOnly();
        entry.driver = connection->isOdbc() ? SqliteSessionImage::OdbcDriver : SqliteSessionImage::SqliteDriver;
        (void)keptProperties(*connection, entry.properties);
        image.connections.push_back(std::move(entry));
        return static_cast<uint32_t>(connections.size() - 1);
    };
    // Adds a table on first sight and returns its position. Links call this too, so a table can
    // enter the image without having been passed to the writer itself.
    const auto tableIndex = [&](SqliteTable* table, uint32_t& index) -> HRESULT {
        auto found = std::find(tables.begin(), tables.end(), table);
        if (found != tables.end()) {
            index = static_cast<uint32_t>(found - tables.begin());
            return S_OK;
        }
        // The fields are read before anything is appended, so a failure here adds neither the
        // table nor its connection.
        std::vector<SqliteFieldSpec> specs;
        if (const HRESULT result = table->fieldSpecs(specs); FAILED(result))
            return result;
        SqliteSessionImage::Table entry;
        entry.connection = connectionIndex(table->connection());
        entry.kind = static_cast<uint8_t>(table->kind());
        entry.name = table->name();
        entry.alias = table->alias();
        entry.command = table->commandText();
        // The order matters: links store a column as its position in this list, and build sets the
        // fields in the same order.
        for (const SqliteFieldSpec& spec : specs)
            entry.columns.push_back({spec.name, spec.valueType, spec.length});
        tables.push_back(table);
        image.tables.push_back(std::move(entry));
        index = static_cast<uint32_t>(tables.size() - 1);
        return S_OK;
    };
    // Turns a field into a table position and a column position. With columns ID, Name and City,
    // the field City gives column 2. A field without a table, or whose exact name is not among the
    // table's columns, gives E_INVALIDARG.
    const auto columnIndex = [&](IDispatch* item, uint32_t& table, uint32_t& column) -> HRESULT {
        SqliteField* field = asField(item);
        if (!field || !field->table())
            return E_INVALIDARG;
        if (const HRESULT result = tableIndex(field->table(), table); FAILED(result))
            return result;
        // The reference is taken only after tableIndex, which may append to image.tables and so
        // move its elements.
        const auto& columns = image.tables[table].columns;
        for (column = 0; column < columns.size(); ++column)
            if (columns[column].name == field->name())
                return S_OK;
        return E_INVALIDARG;
    };
    for (const ComPtr<IDispatch>& object : m_objects.objects()) {
        // A query has no entry in the image. The caller either asks for queries to be passed over,
        // as writeXml does, or has the whole image refused.
        if (asQuery(object.get())) {
            if (withoutQueries)
                continue;
            return E_INVALIDARG;
        }
        SqliteSessionImage::Object entry;
        if (SqliteTable* table = asTable(object.get())) {
            entry.kind = SqliteSessionImage::TableObject;
            // If a link between A and B came first, A is already table 0 and B table 1, so a later
            // object entry for A simply gets index 0.
            if (const HRESULT result = tableIndex(table, entry.index); FAILED(result))
                return result;
        } else {
            const SqliteLink* link = asLink(object.get());
            SqliteSessionImage::Link written;
            if (const HRESULT result = columnIndex(link->fromField(), written.fromTable, written.fromColumn); FAILED(result))
                return result;
            if (const HRESULT result = columnIndex(link->toField(), written.toTable, written.toColumn); FAILED(result))
                return result;
            written.comparison = link->comparison();
            written.linkType = link->linkType();
            entry.kind = SqliteSessionImage::LinkObject;
            // The index is taken before the push, so it is the position the link is about to get.
            entry.index = static_cast<uint32_t>(image.links.size());
            image.links.push_back(written);
        }
        image.objects.push_back(entry);
    }
    return S_OK;
}

HRESULT SqliteSessionWriter::writeXml() const
{
    SqliteSessionImage written;
    // The image is made before the file is opened, so an object that cannot be described leaves no
    // file behind.
    if (const HRESULT result = image(written, true); FAILED(result))
        return result;
    SqliteXmlFile file;
    if (const HRESULT result = file.open(m_file); FAILED(result))
        return result;
    file.write("<session>\n");
    for (const SqliteSessionImage::Connection& connection : written.connections) {
        file.write("  <connection"
            + attribute("driver", connection.driver == SqliteSessionImage::OdbcDriver ? OdbcDriverBaseName : SqliteDriverBaseName)
            + attribute("database", connection.path)
            + attribute("readOnly", connection.readOnly ? 1 : 0) + ">\n");
        for (const auto& [name, value] : connection.properties)
            file.write("    <property" + attribute("name", name) + attribute("value", value) + "/>\n");
        file.write("  </connection>\n");
    }
    for (const SqliteSessionImage::Table& table : written.tables) {
        // The connection attribute is the position of a connection element above, counted from 0.
        // The command attribute appears only for a table that has command text.
        file.write("  <table" + attribute("connection", table.connection) + attribute("name", table.name)
            + attribute("alias", table.alias)
            + (table.command.empty() ? std::string() : attribute("command", table.command)) + ">\n");
        for (const SqliteSessionImage::Column& column : table.columns)
            file.write("    <column" + attribute("name", column.name) + attribute("type", column.valueType)
                + attribute("length", column.length) + "/>\n");
        file.write("  </table>\n");
    }
    // Tables and columns are given as positions from 0, so a reader of the XML must count the
    // elements in the order they were written.
    for (const SqliteSessionImage::Link& link : written.links)
        file.write("  <link" + attribute("fromTable", link.fromTable) + attribute("fromColumn", link.fromColumn)
            + attribute("toTable", link.toTable) + attribute("toColumn", link.toColumn)
            + attribute("comparison", link.comparison) + attribute("type", link.linkType) + "/>\n");
    // The image was made without queries, so they are taken from the object list and written as
    // their SQL text.
    for (const ComPtr<IDispatch>& object : m_objects.objects()) {
        SqliteQuery* query = asQuery(object.get());
        if (!query)
            continue;
        BSTR text = nullptr;
        const HRESULT built = query->getSqlText(-1, &text);
        const std::u16string sql = TakeText(text);
        // A query whose SQL cannot be built is marked as such, and the rest of the session is
        // still written.
        file.write(SUCCEEDED(built) ? "  <query" + attribute("sql", sql) + "/>\n" : "  <query unbuilt=\"1\"/>\n");
    }
    file.write("</session>\n");
    return file.close();
}

HRESULT SqliteSessionWriter::close()
{
    // The file takes precedence: when both a file and a stream were set, only the XML is written.
    if (!m_file.empty())
        return writeXml();
    if (!m_stream)
        return E_UNEXPECTED;
    SqliteSessionImage written;
    if (const HRESULT result = image(written); FAILED(result))
        return result;
    const std::vector<uint8_t> bytes = EncodeSqliteSession(written);
    ULONG count = 0;
    if (const HRESULT result = m_stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &count); FAILED(result))
        return result;
    // A stream may report success and still take fewer bytes. If 500 bytes were encoded and 400
    // accepted, the session is incomplete and the caller gets STG_E_MEDIUMFULL.
    return count == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT SqliteSessionWriter::getObjectId(IDispatch* object, LONG* id)
{
    return m_objects.numberOf(object, id);
}

SqliteSessionReader* SqliteSessionReader::create(SqliteEngine* engine, const SqliteSessionLimits& limits)
{
    return new SqliteSessionReader(engine, limits);
}

SqliteSessionReader::SqliteSessionReader(SqliteEngine* engine, const SqliteSessionLimits& limits)
    : m_engine(engine), m_limits(limits)
{
}

SqliteSessionReader::~SqliteSessionReader() = default;

HRESULT SqliteSessionReader::setStream(IStream* stream)
{
    m_stream = ComPtr<IStream>(stream);
    return S_OK;
}

HRESULT SqliteSessionReader::read(LONG)
{
    // Emptied before anything can fail, so objects from an earlier read do not remain after a
    // failed one.
    m_objects.clear();
    if (!m_stream)
        return E_UNEXPECTED;
    std::vector<uint8_t> bytes;
    uint8_t chunk[8192];
    // Reads until the stream returns no bytes; a short chunk does not end the loop.
    for (;;) {
        ULONG got = 0;
        if (const HRESULT result = m_stream->Read(chunk, sizeof chunk, &got); FAILED(result))
            return result;
        if (got == 0)
            break;
        // Tested before the chunk is added, so the buffer does not grow past the limit. With a
        // limit of 10000, a first chunk of 8192 is kept and a second full one would make 16384,
        // which is refused. A total equal to the limit is accepted.
        if (bytes.size() + got > m_limits.maxBytes)
            return E_FAIL;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    SqliteSessionImage image;
    if (const HRESULT result = DecodeSqliteSession(bytes.data(), bytes.size(), image, m_limits); FAILED(result))
        return result;
    return build(image);
}

// Makes live objects from an image. Positions in the image are used directly as indexes, so each
// must lie within the list it refers to. Objects are appended only in the last loop, so a failure
// on the way leaves the object list empty.
HRESULT SqliteSessionReader::build(const SqliteSessionImage& image)
{
    m_objects.clear();
    // Comparisons and link types are checked before any connection is added to the engine.
    for (const SqliteSessionImage::Link& entry : image.links)
        if (!SqlComparisonText(entry.comparison) || !IsSqliteLinkType(entry.linkType))
            return E_FAIL;
    // Also done ahead of addConnection, so an image with a refused key adds no connection to the
    // engine.
    if (const HRESULT result = checkSavedKeys(image); FAILED(result))
        return result;
    std::vector<ComPtr<SqliteConnection>> connections;
    for (const SqliteSessionImage::Connection& entry : image.connections) {
        auto connection = ComPtr<SqliteConnection>(m_engine->addConnection());
        // From here each step runs only while the result is still a success, and the first error
        // is returned once the variants have been cleared.
        HRESULT result = entry.driver == SqliteSessionImage::OdbcDriver
            ? connection->setDriverName(SqliteConnection::OdbcDriverName)
            : S_OK;
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocStringLen(entry.path.data(), static_cast<UINT>(entry.path.size()));
        if (SUCCEEDED(result))
            result = value.bstrVal ? connection->setLogonValue(SqliteLogonNames::Database, value) : E_OUTOFMEMORY;
        // Clearing frees the string, after which the same variant is reused for the flag. A
        // VT_BOOL owns nothing, so it needs no clearing.
        VariantClear(&value);
        value.vt = VT_BOOL;
        value.boolVal = entry.readOnly ? VARIANT_TRUE : VARIANT_FALSE;
        if (SUCCEEDED(result))
            result = connection->setLogonValue(SqliteLogonNames::ReadOnly, value);
        for (const auto& [name, text] : entry.properties) {
            // A saved property named like the database or read-only setting is passed over, so it
            // cannot replace the values set just above. After a failure the remaining properties
            // are skipped.
            if (FAILED(result) || isConnectionSetting(name))
                continue;
            VARIANT held;
            VariantInit(&held);
            held.vt = VT_BSTR;
            held.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            result = held.bstrVal ? connection->setLogonValue(name, held) : E_OUTOFMEMORY;
            VariantClear(&held);
        }
        if (FAILED(result))
            return result;
        connections.push_back(std::move(connection));
    }
    std::vector<ComPtr<SqliteTable>> tables;
    for (const SqliteSessionImage::Table& entry : image.tables) {
        // Tables are made in image order, so tables[n] stands for image.tables[n] when links and
        // objects refer to it.
        auto table = ComPtr<SqliteTable>::adopt(
            SqliteTable::create(connections[entry.connection].get(), entry.name, entry.alias, entry.kind));
        table->restoreCommandText(entry.command);
        std::vector<SqliteFieldSpec> specs;
        for (const SqliteSessionImage::Column& column : entry.columns)
            specs.push_back({column.name, column.valueType, column.length});
        if (const HRESULT result = table->setFields(specs); FAILED(result))
            return result;
        tables.push_back(std::move(table));
    }
    // Finds a field by the positions saved in a link, using the column position as the
    // collection's key. The pointer stays empty if the fields or the item cannot be had.
    const auto columnOf = [&](uint32_t table, uint32_t column) {
        ComPtr<IQECollection> fields;
        ComPtr<IDispatch> field;
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = static_cast<LONG>(column);
        if (SUCCEEDED(tables[table]->getFields(fields.out())))
            (void)fields->getItem(key, field.out());
        return field;
    };
    std::vector<ComPtr<SqliteLink>> links;
    for (const SqliteSessionImage::Link& entry : image.links) {
        auto link = ComPtr<SqliteLink>::adopt(SqliteLink::create());
        // The temporary pointer from columnOf lives until the end of the statement, so the field
        // stays held throughout the call.
        HRESULT result = link->setFromField(columnOf(entry.fromTable, entry.fromColumn).get());
        if (SUCCEEDED(result))
            result = link->setToField(columnOf(entry.toTable, entry.toColumn).get());
        if (SUCCEEDED(result))
            result = link->setOperator(entry.comparison);
        if (SUCCEEDED(result))
            result = link->setLinkType(entry.linkType);
        // Whatever a setter answered, the caller sees E_FAIL, the same result as for a link
        // refused at the start.
        if (FAILED(result))
            return E_FAIL;
        links.push_back(std::move(link));
    }
    // Only the listed objects become available by number. An image with a single link between two
    // tables holds two tables but yields one object. Entries keep their saved order, and any kind
    // other than a table is taken as a link.
    for (const SqliteSessionImage::Object& entry : image.objects) {
        if (entry.kind == SqliteSessionImage::TableObject)
            m_objects.append(ComPtr<IDispatch>(static_cast<IQETable*>(tables[entry.index].get())));
        else
            m_objects.append(ComPtr<IDispatch>(static_cast<IQELink*>(links[entry.index].get())));
    }
    return S_OK;
}

HRESULT SqliteSessionReader::getObject(LONG id, IDispatch** object)
{
    return m_objects.handOut(id, object);
}
