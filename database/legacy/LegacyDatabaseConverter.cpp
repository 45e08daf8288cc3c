/*
 * Rebuilds an older report's database in the query engine. Each planned server gives a connection,
 * its tables are added to that connection and then to the report, and the links follow once the
 * tables of all planned servers exist. Tables and links meet in two arrays indexed like the older
 * tables: the engine table and the alias the report gave it; a null table there makes links pass
 * over it. Connection settings come from the logon's server fields and from its connection text,
 * whose secret pairs are kept apart. Query files and dictionaries take a separate, shorter path.
 */
#include "database/legacy/LegacyDatabaseConverter.h"

#include "database/connections/DBConnectionPropertyNames.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/legacy/LegacyConversionRules.h"
#include "database/legacy/LegacyStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/queryfiles/QueryFileConversion.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/propsets/PropertyStreamIo.h"
#include "platform/com/Variant.h"

#include <initializer_list>
#include <new>

namespace {

constexpr const char16_t* FieldDefinitionsOnlyServer = u"Active Data (Field Definitions Only)";
constexpr const char16_t* UseDsnProperties = u"UseDSNProperties";

// A text shorter than the prefix compares unequal, since Left then returns the whole text. Case
// matters.
bool typeBeginsWith(const CString& text, const char16_t* prefix)
{
    const CString wanted(prefix);
    return text.Left(wanted.GetLength()) == wanted;
}

// The name=value pairs of a connection text, separated by ";".
std::vector<std::pair<CString, CString>> connectionPairs(const CString& text)
{
    std::vector<std::pair<CString, CString>> pairs;
    int start = 0;
    // The bound includes the length itself, so the last pair needs no closing ";". "DSN=a;UID=b"
    // has 11 characters: the first pass ends at 5, the second starts at 6 and ends at 11, and
    // start 12 stops the loop.
    while (start <= text.GetLength()) {
        int end = text.Find(u';', start);
        if (end < 0)
            end = text.GetLength();
        CString pair = text.Mid(start, end - start);
        // Only the first "=" splits, so "A=b=c" gives the name "A" and the value "b=c". A part
        // without "=" is a name with an empty value.
        const int equals = pair.Find(u'=');
        CString name = equals >= 0 ? pair.Left(equals) : pair;
        CString value = equals >= 0 ? pair.Mid(equals + 1) : CString();
        // Names are trimmed because they are compared with known keys; values keep their spaces.
        name.TrimLeft();
        name.TrimRight();
        // Drops the empty parts that ";;" or a closing ";" leaves, and values without a name.
        if (!name.IsEmpty())
            pairs.emplace_back(name, value);
        start = end + 1;
    }
    return pairs;
}

// The connection text of an older logon's block, for the server types that
// take one.
CString blockConnectionText(const LegacyLogon& logon)
{
    if (!logon.block || logon.block->data.empty() || typeBeginsWith(logon.server.serverType, u"FDSN - "))
        return CString();
    return PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(logon.block->data.data()),
        static_cast<uint32_t>(logon.block->data.size()));
}

} // namespace

LegacyDatabaseConverter::LegacyDatabaseConverter(DBDataInterface& report, IQEEngine* engine, Settings settings,
    const LegacyReadHost* host)
    : m_report(report), m_engine(engine), m_settings(settings), m_host(host)
{
}

void LegacyDatabaseConverter::warn(uint32_t code, const CString& detail)
{
    // Recorded before the host is told, so warnings() holds the entry even without a host or when
    // the host has no callback.
    m_warnings.emplace_back(code, detail);
    if (m_host && m_host->warn)
        m_host->warn(code, detail);
}

uint32_t LegacyDatabaseConverter::convert(const PreQEDatabase& database)
{
    try {
        return convertAll(database);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

uint32_t LegacyDatabaseConverter::convertAll(const PreQEDatabase& database)
{
    if (!m_engine)
        return ReportError(Status::NotSupported);
    // Leaves before m_database is set, so the query-file path must not use helpers such as
    // logonOfTable or tableNamed, which read it.
    if (database.queryBased != 0)
        return convertQueryBased(database);
    m_database = &database;
    // Both arrays get one slot per older table, so an index of the older list is valid in them
    // throughout. A table that no plan lists keeps its null slot.
    m_tables.assign(database.tables.size(), ComPtr<IQETable>());
    m_aliases.assign(database.tables.size(), CString());
    for (const LegacyServerPlan& plan : PlanLegacyServers(database)) {
        ComPtr<IQEConnection> connection;
        if (const uint32_t status = convertServer(plan, connection))
            return status;
        for (const size_t index : plan.tables)
            if (const uint32_t status = convertTable(index, plan, connection.get()))
                return status;
    }
    // Links wait until all servers are done, because one link may join tables of two connections.
    // The index text follows its link and is also tried for a link that was left out.
    for (const PreQETableLink& link : database.links) {
        if (const uint32_t status = convertLink(link))
            return status;
        if (const uint32_t status = applyLinkIndex(link))
            return status;
    }
    m_report.setDateTimeConversion(database.options.convertDateTime());
    return Status::Ok;
}

uint32_t LegacyDatabaseConverter::convertQueryBased(const PreQEDatabase& database)
{
    // Without the flag the path names a dictionary, not a query file, and the report opens it by
    // itself.
    if (database.queryFileFlag == 0)
        return m_report.addDictionary(database.queryFilePath);
    // The reader found the file where the report may read it, or else
    // expanded the copy saved in the report: the file is gone, and that copy
    // stays the connection's saved query.
    const bool savedCopy = !database.temporaryPath.IsEmpty();
    const CString& file = savedCopy ? database.temporaryPath : database.queryFilePath;
    // The error names the original path even when the expanded copy was the file looked for, since
    // that is the path the report knows.
    if (file.IsEmpty() || !fileExists(file))
        return ReportError(Status::FileNotFound, 0, database.queryFilePath);
    CString text;
    if (const uint32_t status = ReadQueryFileAsText(file, text))
        return status;
    // The report is given the original path along with the text, whichever of the two files the
    // text was read from.
    return m_report.addQueryText(database.queryFilePath, text, savedCopy);
}

const LegacyLogon* LegacyDatabaseConverter::logonOfTable(size_t index) const
{
    // A negative key or one past the list means the table has no logon. The sign is tested first
    // because the cast would turn -1 into a huge index.
    const int32_t key = m_database->tables[index].logonKey;
    return key >= 0 && static_cast<size_t>(key) < m_database->logons.size()
        ? &m_database->logons[static_cast<size_t>(key)]
        : nullptr;
}

// An Ok status does not promise a driver: when none is available the connection is still returned,
// so that convertTable can add the tables to it.
uint32_t LegacyDatabaseConverter::convertServer(const LegacyServerPlan& plan, ComPtr<IQEConnection>& connection)
{
    if (const uint32_t status = GetErrorInfoText(m_engine->newConnection(connection.out())))
        return status;
    // Catches an engine that reports success but hands back no object.
    if (!connection)
        return ReportError(Status::NotSupported);
    // Without a driver for it, the connection names none: its tables keep
    // the fields the report describes and read nothing.
    if (plan.driver == LegacyDriverKind::None) {
        warn(Status::LegacyDriverUnavailable, plan.libraryName);
        return Status::Ok;
    }
    const CString driver(plan.driverName());
    // A refused driver is a warning, not a failure. The error it left is cleared first so that it
    // cannot be taken for the error of a later call.
    if (FAILED(connection->setDriverName(driver))) {
        ClearCurrentError();
        warn(Status::LegacyDriverUnavailable, driver + u" (" + plan.libraryName + u")");
        return Status::Ok;
    }
    DBDatabaseConnection holder(&m_report, connection.get());
    // A negative key means the plan has no logon; any other must be a valid position in the logons
    // of the same database.
    const LegacyLogon* logon =
        plan.logonKey >= 0 ? &m_database->logons[static_cast<size_t>(plan.logonKey)] : nullptr;
    // The file-based driver needs the location only, so the server properties are not set for it
    // even when a logon exists.
    if (plan.driver == LegacyDriverKind::Sqlite) {
        if (const uint32_t status = holder.setStringProperty(u"Database", plan.location, 0))
            return status;
    } else if (logon) {
        const LegacyServerInfo& server = logon->server;
        struct ServerProperty {
            const char16_t* name;
            const CString& value;
            bool evenEmpty;
        };
        // Server type and server name are set even when empty; database name and user are then
        // left unset. The values are references into the logon, so the array must not outlive it.
        const ServerProperty properties[] = {{DBConnectionPropertyNames::ServerType, server.serverType, true},
            {DBConnectionPropertyNames::ServerName, server.serverName, true},
            {DBConnectionPropertyNames::DatabaseName, server.databaseName, false},
            {DBConnectionPropertyNames::UserId, server.userId, false}};
        for (const ServerProperty& property : properties)
            if (property.evenEmpty || !property.value.IsEmpty())
                if (const uint32_t status = holder.setStringProperty(property.name, property.value, 0))
                    return status;
    }
    if (logon)
        if (const uint32_t status = applyConnectionText(*logon, plan, connection.get()))
            return status;
    // Works on a copy, because MakeLower changes the string in place and the plan's name must keep
    // its case.
    CString library = plan.libraryName;
    if (plan.driver == LegacyDriverKind::Odbc && library.MakeLower().Find(u"odbc") >= 0) {
        VARIANT yes;
        VariantInit(&yes);
        // The flag is passed as a 16-bit integer of -1, the value of VARIANT_TRUE, and not as
        // VT_BOOL. It owns no memory, so no VariantClear is needed.
        yes.vt = VT_I2;
        yes.iVal = -1;
        if (const uint32_t status = holder.setProperty(UseDsnProperties, yes, 0))
            return status;
        // Runs after applyConnectionText and skips what the text gave, so the logon's server
        // fields only fill gaps.
        if (logon)
            return nameOdbcSource(holder, *logon);
    }
    return Status::Ok;
}

uint32_t LegacyDatabaseConverter::nameOdbcSource(DBDatabaseConnection& connection, const LegacyLogon& logon)
{
    // An older ODBC logon names its data source as the server; the ODBC
    // driver takes the pairs of a connection text, unless the logon's own
    // text gave them.
    const LegacyServerInfo& server = logon.server;
    const auto pairsOfText = connectionPairs(blockConnectionText(logon));
    const auto given = [&pairsOfText](std::initializer_list<const char16_t*> names) {
        for (const auto& [name, value] : pairsOfText)
            for (const char16_t* known : names)
                if (name.CompareNoCase(known) == 0)
                    return true;
        return false;
    };
    const struct {
        const char16_t* pair;
        const CString& value;
        // A driver or a file DSN in the text already picks the data source, so either one also
        // keeps the server name from being added as "DSN". With "Driver=x;UID=u" only "Database"
        // is still taken from the logon, if it is not empty.
        bool given;
    } pairs[] = {{u"DSN", server.serverName, given({u"DSN", u"Driver", u"FileDSN"})},
        {u"Database", server.databaseName, given({u"Database"})}, {u"UID", server.userId, given({u"UID"})}};
    for (const auto& pair : pairs) {
        if (pair.value.IsEmpty() || pair.given)
            continue;
        if (const uint32_t status = connection.setStringProperty(pair.pair, pair.value, 0))
            return status;
    }
    return Status::Ok;
}

uint32_t LegacyDatabaseConverter::applyConnectionText(const LegacyLogon& logon, const LegacyServerPlan& plan,
    IQEConnection* connection)
{
    const CString text = blockConnectionText(logon);
    if (text.IsEmpty())
        return Status::Ok;
    DBDatabaseConnection holder(&m_report, connection);
    CString rest;
    // Pairs are handled one at a time, so secrets of earlier pairs are already on the connection
    // when a later pair ends the conversion.
    for (const auto& [name, value] : connectionPairs(text)) {
        // An older report is outside input as a session is: it never makes
        // the driver manager load a library or read or write a file.
        if (NamesDriverManagerFile(name.str(), value.str()))
            return ReportError(Status::InvalidArgument, 0,
                u"The report's connection names the key " + name + u", which a saved connection may not hold.");
        // What is not public (its password, its driver's own keys) is held
        // apart from the text as a secret, so that only the logon sees it
        // and it is never saved again.
        if (IsSecretConnectionProperty(name.str(), value.str())) {
            if (const uint32_t status = holder.setStringProperty(name, value, QEPropertySecret))
                return status;
            continue;
        }
        // The text is rebuilt from the pairs that may be public: " DSN=a;PWD=p" becomes "DSN=a;"
        // once the password has gone to the secrets. A key without a value comes out as "Key=;".
        rest += name + u"=" + value + u";";
    }
    // The embedded driver takes its file from the table's location alone.
    if (plan.driver != LegacyDriverKind::Odbc || rest.IsEmpty())
        return Status::Ok;
    // Reached for ODBC only, but the checks and the secrets above apply to each driver that gets
    // this far.
    return GetErrorInfoText(connection->putConnectionText(rest));
}

uint32_t LegacyDatabaseConverter::convertTable(size_t index, const LegacyServerPlan& plan, IQEConnection* connection)
{
    const LegacyTable& table = m_database->tables[index];
    const LegacyLogon* logon = logonOfTable(index);
    const CString serverType = logon ? logon->server.serverType : CString();
    const LegacyTableShape shape = LegacyTableShapeOf(table.sqlText(), table.nameOrAlias(), table.kind);
    const LegacyTableLocation location = LocationOfLegacyTable(table);
    // A table without a server that names only its directory and file
    // describes its fields and nothing more.
    const bool fieldDefinitionsOnly = (!logon && location.fieldDefinitionsOnly && !location.path.IsEmpty())
        || serverType == FieldDefinitionsOnlyServer;
    // The alias comes from the name before cleaning, while the engine gets the cleaned name below.
    CString alias = LegacyTableAlias(shape.name, serverType, fieldDefinitionsOnly, location.path);
    // Uniqueness is tested against the tables the report holds by now, so of two equal aliases the
    // table converted first keeps the plain one. An empty alias is left as it is.
    if (!alias.IsEmpty() && m_report.findTableByAlias(alias))
        alias = m_report.makeUniqueTableAlias(alias);
    const CString name = CleanLegacyTableName(shape.name, plan.driverName());
    // A name that cleaning leaves empty ends the whole conversion, not just this table.
    if (name.IsEmpty())
        return ReportError(Status::NotSupported);

    ComPtr<IQETable> engineTable;
    // Kept as a lambda because the same call may be made twice, before and after logging on.
    const auto add = [&] {
        return connection->addTable(name, table.qualifier, name, alias, shape.kind, 0, engineTable.out());
    };
    // Tried without connecting first, so a database is opened only when its driver asks for it.
    HRESULT result = add();
    // Drivers that read their tables from the database need it open.
    if (result == QE_E_LOGON_REQUIRED) {
        ClearCurrentError();
        if (const uint32_t status = GetErrorInfoText(connection->connect(QEConnectNormal)))
            return status;
        // There is one retry only; if a logon is still required, that result is returned as the
        // failure.
        result = add();
    }
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    if (!engineTable)
        return ReportError(Status::NotSupported);
    // A command needs its text before addMissingColumns asks the table for its fields.
    if (shape.kind == 7)
        if (const uint32_t status = GetErrorInfoText(engineTable->setCommandText(shape.commandText)))
            return status;
    if (const uint32_t status = addMissingColumns(table, engineTable.get()))
        return status;
    if (const uint32_t status = m_report.addTable(engineTable.get()))
        return status;
    // The alias is read back from the last table of the report instead of reusing the local one,
    // since links look up fields by the alias the report holds. This relies on addTable appending
    // at the end.
    m_aliases[index] = m_report.getTableAlias(m_report.getNumberOfTables() - 1);
    // Set last, so a slot that is not null means the table, its columns and its alias are all in
    // place.
    m_tables[index] = engineTable;
    return Status::Ok;
}

uint32_t LegacyDatabaseConverter::addMissingColumns(const LegacyTable& table, IQETable* engineTable)
{
    ComPtr<IQECollection> columns;
    if (const uint32_t status = GetErrorInfoText(engineTable->getFields(columns.out())))
        return status;
    // Columns in the order the table's records held them.
    for (auto column = table.fields.rbegin(); column != table.fields.rend(); ++column) {
        // Going backwards restores the order because the list holds the records reversed: stored
        // c, b, a, the columns are added as a, b, c.
        const LegacyField& field = *column;
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_BSTR;
        key.bstrVal = SysAllocString(field.name);
        if (!key.bstrVal)
            return ReportError(Status::MemoryFull);
        ComPtr<IDispatch> known;
        // Without a collection each field counts as missing and is offered to the table.
        const HRESULT found = columns ? columns->getItem(key, known.out()) : E_POINTER;
        // Freed right after the lookup, before any path that continues or returns.
        VariantClear(&key);
        // Success without an object is still treated as missing.
        if (SUCCEEDED(found) && known)
            continue;
        ClearCurrentError();
        ComPtr<IQEField> added;
        const HRESULT result = engineTable->addColumn(field.name, field.valueType, field.length, added.out());
        // Drivers that read the columns from the database keep their own.
        if (result == E_NOTIMPL) {
            ClearCurrentError();
            continue;
        }
        if (const uint32_t status = GetErrorInfoText(result))
            return status;
    }
    return Status::Ok;
}

// Names are searched through the whole list before any alias. If table 0 is named "Cust" with the
// alias "Orders" and table 1 is named "Orders", the text "Orders" gives 1. Among equal names the
// first wins, and case matters.
int32_t LegacyDatabaseConverter::tableNamed(const CString& name) const
{
    for (size_t index = 0; index < m_database->tables.size(); ++index)
        if (m_database->tables[index].nameOrAlias() == name)
            return static_cast<int32_t>(index);
    for (size_t index = 0; index < m_database->tables.size(); ++index)
        if (m_database->tables[index].alias == name)
            return static_cast<int32_t>(index);
    return -1;
}

bool LegacyDatabaseConverter::linkCrossesServers(const PreQETableLink&, size_t from, size_t to) const
{
    const LegacyLogon* first = logonOfTable(from);
    const LegacyLogon* second = logonOfTable(to);
    // With a logon missing on either side the servers cannot be compared, and the link counts as
    // staying within one.
    if (!first || !second)
        return false;
    // A different database name or user on the same server does not count as crossing.
    return m_database->tables[from].libraryName != m_database->tables[to].libraryName
        || first->server.serverName != second->server.serverName;
}

uint32_t LegacyDatabaseConverter::convertLink(const PreQETableLink& link)
{
    const int32_t from = tableNamed(link.fromTable);
    const int32_t to = tableNamed(link.toTable);
    // A link to a table that was not converted is left out.
    if (from < 0 || to < 0 || !m_tables[static_cast<size_t>(from)] || !m_tables[static_cast<size_t>(to)])
        return Status::Ok;
    const LegacyTable& fromTable = m_database->tables[static_cast<size_t>(from)];
    const LegacyTable& toTable = m_database->tables[static_cast<size_t>(to)];
    LegacyJoin join = LegacyLinkKindToJoin(link.linkKind);
    const bool fromFileDatabase = IsLegacyPCDatabase(fromTable.libraryName);
    // Only a link from a server database that stays on its server keeps its type here. Just the
    // type changes: an inner equal link of kind 3 becomes left outer but still compares for
    // equality.
    if (!m_settings.keepJoinTypes
        && (fromFileDatabase || linkCrossesServers(link, static_cast<size_t>(from), static_cast<size_t>(to))
            || !IsLegacyServerDatabase(fromTable.libraryName)))
        join.linkType = QELinkLeftOuter;
    // Done before this link's own field pairs are added, so they cannot be taken for an earlier
    // link. This step does not depend on keepJoinTypes.
    if (fromFileDatabase) {
        bool joinedBefore = false;
        if (const uint32_t status = setFurtherJoinType(link, m_aliases[static_cast<size_t>(from)],
                m_aliases[static_cast<size_t>(to)], joinedBefore))
            return status;
        // Gives the new link the type just set on the earlier ones, so all links between the two
        // tables agree: join kind 1 makes them all 256. It is never 0 here, since joinedBefore
        // stays false for other join kinds.
        if (joinedBefore)
            join.linkType = LegacyJoinKindToLinkType(link.joinKind);
    }

    const LegacyIndex* index = nullptr;
    // If several indexes share the number, the last one is used.
    for (const LegacyIndex& candidate : toTable.indexes)
        if (candidate.number == link.indexNumber)
            index = &candidate;
    // Each field pair becomes an engine link of its own, all with the same comparison and type.
    for (size_t pair = 0; pair < link.fromFields.size(); ++pair) {
        // The to-field: by the link's own field numbers, else by those of
        // the index it looks up, else the field of the same name.
        CString toName = link.fromFields[pair];
        const std::vector<uint16_t>* numbers = !link.keyFields.empty() ? &link.keyFields
            : index                                                     ? &index->keyFields
                                                                        : nullptr;
        // With the numbers {3, 1}, pair 0 looks up field number 3 and pair 1 field number 1. A
        // pair past the end of the list, or a number the table lacks, falls back to the
        // from-field's name.
        const LegacyField* numbered =
            numbers && pair < numbers->size() ? toTable.fieldByNumber((*numbers)[pair]) : nullptr;
        if (numbered)
            toName = numbered->name;
        DBDatabaseField fromField(&m_report);
        DBDatabaseField toField(&m_report);
        if (const uint32_t status =
                m_report.findField(m_aliases[static_cast<size_t>(from)], link.fromFields[pair], fromField))
            return status;
        if (const uint32_t status = m_report.findField(m_aliases[static_cast<size_t>(to)], toName, toField))
            return status;
        // The comparison goes before the link type, the reverse of their order in LegacyJoin. Both
        // are LONG, so swapping them would still compile.
        if (const uint32_t status =
                m_report.addLinkBetweenFields(fromField, toField, join.comparison, join.linkType))
            return status;
    }
    return Status::Ok;
}

uint32_t LegacyDatabaseConverter::setFurtherJoinType(const PreQETableLink& link, const CString& fromAlias,
    const CString& toAlias, bool& joinedBefore)
{
    joinedBefore = false;
    const LONG further = LegacyJoinKindToLinkType(link.joinKind);
    if (further == 0)
        return Status::Ok;
    const DBDatabaseLinkList& links = m_report.getLinks();
    for (int32_t index = 0; index < links.getSize(); ++index) {
        const DBDatabaseLink* existing = links.getLink(index);
        DBDatabaseTable from(&m_report);
        DBDatabaseTable to(&m_report);
        if (const uint32_t status = existing->getFromTable(from))
            return status;
        if (const uint32_t status = existing->getToTable(to))
            return status;
        // Direction counts: a link from B to A is not changed by a later one from A to B.
        if (from.getAlias() != fromAlias || to.getAlias() != toAlias)
            continue;
        if (const uint32_t status = GetErrorInfoText(existing->get()->setLinkType(further)))
            return status;
        // The search goes on after a match, because a link of several fields was added as several
        // engine links and each needs the new type.
        joinedBefore = true;
    }
    return Status::Ok;
}

uint32_t LegacyDatabaseConverter::applyLinkIndex(const PreQETableLink& link)
{
    const int32_t from = tableNamed(link.fromTable);
    const int32_t to = tableNamed(link.toTable);
    if (from < 0 || !IsLegacyPCDatabase(m_database->tables[static_cast<size_t>(from)].libraryName))
        return Status::Ok;
    // As the link itself, the index of a table that was not converted is
    // passed over.
    IQETable* engineTable = to >= 0 ? m_tables[static_cast<size_t>(to)].get() : nullptr;
    if (!engineTable)
        return Status::Ok;
    for (const LegacyIndex& index : m_database->tables[static_cast<size_t>(to)].indexes) {
        // The first index with the link's number and a zero flag decides, and the loop ends with
        // it whatever the result.
        if (index.number != link.indexNumber || index.firstFlag != 0)
            continue;
        const HRESULT result = engineTable->setIndexText(index.number, index.firstText);
        // An engine that plans its own lookups needs no index text.
        if (result == E_NOTIMPL) {
            ClearCurrentError();
            return Status::Ok;
        }
        return GetErrorInfoText(result);
    }
    return Status::Ok;
}
