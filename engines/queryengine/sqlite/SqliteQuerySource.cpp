/*
 * Turns a query file or dictionary into logon settings before connecting and into command tables
 * afterwards. Both steps go through loadSource, which parses the text anew on each call; what
 * lasts between calls are logon properties of the connection. A query file's text, once read from
 * disk, is kept as the StoredQuery property, which later calls use in place of the file.
 * GetSqliteStoredQuery and SetSqliteStoredQuery carry that same text out and in as a byte array.
 */
#include "engines/queryengine/sqlite/SqliteQuerySource.h"

#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QENamedFileRule.h"
#include "engines/queryengine/sqlite/SqliteCollection.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteProperty.h"
#include "engines/queryengine/sqlite/SqliteQueryFile.h"
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "platform/base/Utf.h"
#include "platform/com/SafeArray.h"

#include <cstring>
#include <filesystem>


namespace {

constexpr const char16_t* DefaultQueryName = u"Query";

// The stored query travels in the report's session, which refuses longer
// texts.
HRESULT checkStoredLength(const SqliteConnection& connection, const std::u16string& text)
{
    if (text.size() <= SqliteSessionLimits().maxTextUnits)
        return S_OK;
    return connection.fail(E_INVALIDARG, u"The query file is too long to be kept with the report.");
}

std::u16string logonText(const SqliteConnection& connection, const char16_t* name)
{
    // A missing property and an empty one look the same to the callers, which test only for empty
    // text.
    std::u16string text;
    return ReadPropertyText(connection.logonProperties(), name, text) ? text : std::u16string();
}

// `path` from `folder` when it is relative.
std::u16string resolvedFrom(const std::u16string& folder, const std::u16string& path)
{
    // Works on the path's text alone and touches no disk: from folder /reports/a,
    // ../data/sample.sqlite becomes /reports/data/sample.sqlite. An absolute path, or any path
    // when the folder is empty, comes back unchanged and not normalized.
    const std::filesystem::path named(ToUtf8(path));
    if (named.is_absolute() || folder.empty())
        return path;
    return FromUtf8((std::filesystem::path(ToUtf8(folder)) / named).lexically_normal().string());
}

std::u16string folderOf(const std::u16string& path)
{
    return FromUtf8(std::filesystem::path(ToUtf8(path)).parent_path().string());
}

// QE_E_FILE_NOT_ALLOWED, with the rule's reason, for a file the
// application's rule keeps the engine from opening. The rule is the
// application's, not the driver's: the text has no source, so that the
// report's message names the file alone.
HRESULT checkNamedFile(const SqliteConnection& connection, const std::u16string& path)
{
    std::u16string failure;
    if (QENamedFileAllowed(connection.reportLocation(), path, failure))
        return S_OK;
    // When the rule refuses without giving a reason, the path stands in, so the message is not
    // blank.
    return FailWithSourceText(QE_E_FILE_NOT_ALLOWED, nullptr, failure.empty() ? path : failure);
}

std::u16string sourceFile(const SqliteConnection& connection)
{
    // QueryFile wins over DataFile for both kinds of source. An empty result means that neither is
    // set; it is returned as it is, since joining it to the report's folder would yield the folder
    // itself.
    std::u16string path = logonText(connection, SqliteLogonNames::QueryFile);
    if (path.empty())
        path = logonText(connection, SqliteLogonNames::DataFile);
    return path.empty() ? path : resolvedFrom(connection.reportLocation(), path);
}

// The connection's query file or dictionary, and the folder its relative
// paths start from.
HRESULT loadSource(SqliteConnection& connection, SqliteQueryFileImage& image, std::u16string& folder)
{
    const SqliteSourceKind kind = connection.sourceKind();
    const std::u16string file = sourceFile(connection);
    // Only a query file has stored text; for a dictionary the text starts empty, which sends it to
    // the disk on each call.
    std::u16string text = kind == SqliteSourceKind::QueryFile ? logonText(connection, SqliteLogonNames::StoredQuery)
                                                              : std::u16string();
    std::u16string failure;
    // Noted before the read below fills the text, because only text fresh from disk is written
    // back to the connection. Stored text is used without opening the file, so the file may have
    // moved or gone since.
    const bool stored = !text.empty();
    if (!stored) {
        if (file.empty())
            return connection.fail(QE_E_LOGON_REQUIRED, u"The connection names no query file or dictionary.");
        if (const HRESULT result = checkNamedFile(connection, file); FAILED(result))
            return result;
        if (FAILED(ReadSqliteQueryFileText(file, text, failure)))
            return connection.fail(QE_E_LOGON_REQUIRED, failure);
    }
    if (FAILED(ParseSqliteQueryFile(text, image, failure)))
        return connection.fail(QE_E_LOGON_REQUIRED, (file.empty() ? u"The stored query" : file) + u": " + failure);
    // The connection's driver and the text must agree on the kind. Without this test a dictionary
    // opened by the query-file driver would go on to be stored as the connection's query, which
    // SetSqliteStoredQuery refuses.
    const bool wantsQuery = kind == SqliteSourceKind::QueryFile;
    if (wantsQuery != (image.kind == SqliteQueryFileImage::Kind::Query))
        return connection.fail(QE_E_LOGON_REQUIRED,
            file + (wantsQuery ? u" is a dictionary, not a query file." : u" is a query file, not a dictionary."));
    if (!stored && wantsQuery) {
        if (FAILED(checkStoredLength(connection, text)))
            return connection.fail(QE_E_LOGON_REQUIRED, file + u" is too long to be kept with the report.");
        if (const HRESULT result = connection.setLogonText(SqliteLogonNames::StoredQuery, text); FAILED(result))
            return result;
    }
    // The folder follows the file's name even when stored text was used, so a relative database is
    // looked for in the same place either way: for /reports/big.txt it is /reports. Stored text
    // without a file name falls back to the report's location.
    folder = file.empty() ? connection.reportLocation() : folderOf(file);
    return S_OK;
}

std::u16string dictionaryCommand(const SqliteQueryFileImage::Table& table)
{
    std::u16string command = u"SELECT ";
    // Fields Company = company and Town = city of table customers give SELECT company AS Company,
    // city AS Town FROM customers, with the names quoted. The format demands at least one field
    // per table, so the list is not empty.
    for (size_t index = 0; index < table.fields.size(); ++index) {
        if (index)
            command += u", ";
        command += QuoteSqliteIdentifier(table.fields[index].column) + u" AS "
            + QuoteSqliteIdentifier(table.fields[index].name);
    }
    return command + u" FROM " + QuoteSqliteIdentifier(table.source);
}

HRESULT addCommandTable(SqliteConnection& connection, SqliteCollection& tables, const std::u16string& name,
    const std::u16string& command)
{
    // The table gets its command before it joins the collection, so a refused command adds
    // nothing.
    auto table = ComPtr<SqliteTable>::adopt(
        SqliteTable::create(&connection, name, name, SqliteTable::CommandTableKind));
    if (const HRESULT result = table->setCommandText(command.c_str()); FAILED(result))
        return result;
    return tables.add(static_cast<IQETable*>(table.get()));
}

} // namespace

bool IsSqliteSourceSetting(const std::u16string& name)
{
    return SameNameIgnoringCase(name, SqliteLogonNames::StoredQuery)
        || SameNameIgnoringCase(name, SqliteLogonNames::SourceDriver);
}

bool SqliteSourceKindOfDriver(const std::u16string& driverName, SqliteSourceKind& kind)
{
    // Goes through SqliteDriverNameOf, so the two directions cannot drift apart; a new kind must
    // be added to this list as well as to the switch there. The output is left untouched when no
    // name matches.
    for (SqliteSourceKind known : {SqliteSourceKind::Database, SqliteSourceKind::QueryFile,
             SqliteSourceKind::Dictionary}) {
        if (SameNameIgnoringCase(driverName, SqliteDriverNameOf(known))) {
            kind = known;
            return true;
        }
    }
    return false;
}

const char16_t* SqliteDriverNameOf(SqliteSourceKind kind)
{
    switch (kind) {
    case SqliteSourceKind::QueryFile:
        return u"lmdb_query.dll";
    case SqliteSourceKind::Dictionary:
        return u"lmdb_dictionary.dll";
    case SqliteSourceKind::Database:
        break;
    }
    return SqliteConnection::DriverName;
}

HRESULT PrepareSqliteQuerySource(SqliteConnection& connection)
{
    SqliteQueryFileImage image;
    std::u16string folder;
    if (const HRESULT result = loadSource(connection, image, folder); FAILED(result))
        return result;
    const std::u16string database = image.property(SqliteLogonNames::Database);
    if (database.empty())
        return connection.fail(QE_E_LOGON_REQUIRED, u"The query file or dictionary names no database.");
    const std::u16string databaseFile = resolvedFrom(folder, database);
    // The database needs a check of its own: it is named inside the text and may lie elsewhere
    // than the query file. Stored text, which opens no query file, is held to the rule here too.
    if (const HRESULT result = checkNamedFile(connection, databaseFile); FAILED(result))
        return result;
    if (const HRESULT result = connection.setLogonText(SqliteLogonNames::Database, databaseFile); FAILED(result))
        return result;
    const std::u16string readOnly = image.property(SqliteLogonNames::ReadOnly);
    // A file without the property yields 1, read-only; a value that is given is passed on as
    // written.
    return connection.setLogonText(SqliteLogonNames::ReadOnly, readOnly.empty() ? u"1" : readOnly);
}

HRESULT SqliteQuerySourceTables(SqliteConnection& connection, IQECollection** tables)
{
    if (!tables)
        return E_POINTER;
    *tables = nullptr;
    SqliteQueryFileImage image;
    std::u16string folder;
    if (const HRESULT result = loadSource(connection, image, folder); FAILED(result))
        return result;
    // Handed out only when all tables are in it; on an earlier return the caller is left with
    // null.
    auto catalog = ComPtr<SqliteCollection>::adopt(SqliteCollection::create());
    if (image.kind == SqliteQueryFileImage::Kind::Query) {
        const std::u16string name = image.name.empty() ? DefaultQueryName : image.name;
        if (const HRESULT result = addCommandTable(connection, *catalog, name, image.command); FAILED(result))
            return result;
    }
    // A query has no tables by the format, so this loop does its work for dictionaries alone.
    for (const SqliteQueryFileImage::Table& table : image.tables)
        if (const HRESULT result = addCommandTable(connection, *catalog, table.name, dictionaryCommand(table));
            FAILED(result))
            return result;
    *tables = catalog.handOut();
    return S_OK;
}

HRESULT GetSqliteStoredQuery(const SqliteConnection& connection, VARIANT* object)
{
    if (!object)
        return E_POINTER;
    VariantInit(object);
    const std::u16string text = logonText(connection, SqliteLogonNames::StoredQuery);
    if (text.empty())
        return S_OK;
    // Ten units make (10 + 1) * 2 = 22 bytes; the extra unit is the terminating zero, which c_str
    // supplies to the copy below.
    const ULONG bytes = static_cast<ULONG>((text.size() + 1) * sizeof(char16_t));
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, bytes);
    void* data = nullptr;
    if (!array || FAILED(SafeArrayAccessData(array, &data))) {
        if (array)
            SafeArrayDestroy(array);
        return E_OUTOFMEMORY;
    }
    std::memcpy(data, text.c_str(), bytes);
    SafeArrayUnaccessData(array);
    // From here the caller owns the array and frees it by clearing the VARIANT.
    object->vt = VT_ARRAY | VT_UI1;
    object->parray = array;
    return S_OK;
}

HRESULT SetSqliteStoredQuery(SqliteConnection& connection, const VARIANT& object)
{
    // An empty property counts as no stored query, so the next load reads the file again and
    // stores its text anew.
    if (object.vt == VT_EMPTY)
        return connection.setLogonText(SqliteLogonNames::StoredQuery, std::u16string());
    if (object.vt != (VT_ARRAY | VT_UI1) || !object.parray || SafeArrayGetDim(object.parray) != 1)
        return E_INVALIDARG;
    // These start values describe an empty array. Bounds are inclusive and need not start at 0: 0
    // to 21 is 22 bytes, which become 11 units, or 10 once the terminating zero is dropped.
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(object.parray, 1, &lower);
    SafeArrayGetUBound(object.parray, 1, &upper);
    const size_t bytes = upper >= lower ? static_cast<size_t>(upper - lower) + 1 : 0;
    if (bytes % sizeof(char16_t) != 0)
        return connection.fail(E_INVALIDARG, u"The stored query is not whole UTF-16 text.");
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(object.parray, &data)))
        return E_OUTOFMEMORY;
    std::u16string text(bytes / sizeof(char16_t), u'\0');
    if (bytes)
        std::memcpy(text.data(), data, bytes);
    SafeArrayUnaccessData(object.parray);
    // Only one trailing zero is removed, and text without one is accepted as well.
    if (!text.empty() && text.back() == u'\0')
        text.pop_back();
    if (const HRESULT result = checkStoredLength(connection, text); FAILED(result))
        return result;
    // Parsed only to validate: the image is thrown away, and loadSource parses the text again when
    // it is needed. Nothing is stored until length, format and kind have all passed, so a refused
    // value leaves the earlier stored query in place.
    SqliteQueryFileImage image;
    std::u16string failure;
    if (FAILED(ParseSqliteQueryFile(text, image, failure)))
        return connection.fail(E_INVALIDARG, failure);
    if (image.kind != SqliteQueryFileImage::Kind::Query)
        return connection.fail(E_INVALIDARG, u"The stored query is a dictionary.");
    return connection.setLogonText(SqliteLogonNames::StoredQuery, text);
}
