#include "tools/lumora/data/ReportTables.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBLogonHost.h"
#include "database/engine/QEFailures.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteLink.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/com/Variant.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace {

// What names an ODBC data source as the DATABASE argument.
constexpr std::string_view OdbcPrefix = "odbc:";

// A value in braces, "}" doubled, so that any path fits a connection text.
std::u16string connectionTextOf(const std::string& database)
{
    if (NamesOdbcSource(database))
        return FromUtf8(database.substr(OdbcPrefix.size()));
    if (database.find('=') != std::string::npos)
        return FromUtf8(database);
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(database, failure);
    std::u16string path = FromUtf8(failure ? database : absolute.string());
    std::u16string braced;
    for (const char16_t c : path) {
        braced += c;
        if (c == u'}')
            braced += u'}';
    }
    return u"Database={" + braced + u"}";
}

// How a failure names the DATABASE argument: an ODBC source by its
// connection text without its secrets, as the engine gives it.
std::string databaseLabel(const std::string& database, IQEConnection* connection)
{
    BSTR text = nullptr;
    if (!NamesOdbcSource(database))
        return database;
    if (!connection || FAILED(connection->getConnectionText(&text)))
        return std::string(OdbcPrefix);
    const std::string label
        = std::string(OdbcPrefix) + ToUtf8(std::u16string_view(text ? text : u"", SysStringLen(text)));
    SysFreeString(text);
    return label;
}

} // namespace

bool NamesOdbcSource(const std::string& database)
{
    return database.compare(0, OdbcPrefix.size(), OdbcPrefix) == 0;
}

uint32_t ConnectToDatabase(IQEEngine* engine, const std::string& database, ComPtr<IQEConnection>& connection,
    std::string& label)
{
    ComPtr<IQEConnection> made;
    HRESULT result = engine->newConnection(made.out());
    if (SUCCEEDED(result) && NamesOdbcSource(database))
        result = made->setDriverName(u"lmdb_odbc.dll");
    if (SUCCEEDED(result))
        result = made->putConnectionText(connectionTextOf(database).c_str());
    label = databaseLabel(database, made.get());
    if (SUCCEEDED(result))
        result = engine->findMatchingConnection(made.get(), 1, connection.out());
    if (SUCCEEDED(result) && !connection)
        connection = made;
    if (SUCCEEDED(result))
        result = connection->connect(0);
    // As the report's own connections do, one that needs a logon asks the
    // logon dialog for it, again while the dialog answers; when it gives
    // up, the last failure is reported with the driver's reason, and when
    // it fails (the credentials it gave were refused), with its own.
    CString chosenFile;
    while (result == QE_E_LOGON_REQUIRED) {
        const uint32_t status = GetErrorInfoText(result);
        const CSErrorInfoRef reason = GetCurrentError();
        DBDatabaseConnection asked(nullptr, connection.get());
        const int answer = GetLogonHost().runLogonDialog(asked, CString(), chosenFile);
        if (FAILED(static_cast<HRESULT>(answer)))
            return StatusFromHResult(static_cast<HRESULT>(answer));
        if (answer != DBLogonOk) {
            SetCurrentError(reason);
            return status;
        }
        result = connection->connect(0);
    }
    return GetErrorInfoText(result);
}

namespace {

// The foreign-key links between the table at `index` and every table
// before it.
uint32_t linkToEarlierTables(DBDataInterface& data, int32_t index)
{
    auto* added = dynamic_cast<SqliteTable*>(data.getTables().getTable(index)->get());
    if (!added)
        return Status::Ok;
    for (int32_t earlier = 0; earlier < index; ++earlier) {
        auto* other = dynamic_cast<SqliteTable*>(data.getTables().getTable(earlier)->get());
        if (!other || other->connection() != added->connection())
            continue;
        std::vector<ComPtr<SqliteLink>> links;
        if (const uint32_t status = GetErrorInfoText(added->foreignKeyLinks(other, links)))
            return status;
        for (const ComPtr<SqliteLink>& link : links) {
            if (const uint32_t status = data.addLink(link.get()))
                return status;
        }
    }
    return Status::Ok;
}

} // namespace

uint32_t AddLinkedReportTable(DBDataInterface& data, IQEConnection* connection, const std::u16string& name,
    AddedReportTable& added)
{
    added = AddedReportTable{};
    ComPtr<IQETable> table;
    const HRESULT found = connection->addTable(nullptr, nullptr, name.c_str(), u"", 1, 0, table.out());
    uint32_t status = GetErrorInfoText(found);
    if (found == DISP_E_BADINDEX) {
        added.missing = true;
        return status;
    }
    DBDataInterface::ReportTableOptions options;
    options.copyTable = false;
    options.askAboutDuplicate = false;
    if (!status)
        status = data.addReportTable(table.get(), options, nullptr, added.index);
    const int32_t linksBefore = data.getLinks().getSize();
    if (!status)
        status = linkToEarlierTables(data, added.index);
    if (!status)
        added.links = data.getLinks().getSize() - linksBefore;
    return status;
}

uint32_t LinkToEarlierReportTables(DBDataInterface& data, int32_t index, int32_t& links)
{
    const int32_t before = data.getLinks().getSize();
    const uint32_t status = linkToEarlierTables(data, index);
    links = data.getLinks().getSize() - before;
    return status;
}
