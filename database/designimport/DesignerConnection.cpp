/*
 * Turns a design's command and its OLE DB connection string into a table of the report.
 * CreateDesignerConnection has MapDesignerConnection choose a driver, checks the alias, then
 * either shows an SQL text in a message box or checks a plain table name, and last hands driver
 * name, connection text and table properties to the data interface. The mapping reads the string
 * through connectionFirstValue, which builds on GetConnectionStringValue and strips blanks and
 * quotes. A target whose driver is still None means failure, with the reason in its problem text,
 * so the mapping helpers set the driver after their checks have passed.
 */
#include "database/designimport/DesignerConnection.h"

#include "database/designimport/DesignFiles.h"
#include "database/designimport/DesignMessages.h"
#include "database/devenv/DBDataShapeText.h"
#include "database/interface/DBDataInterface.h"
#include "database/legacy/LegacyConnectionProperties.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char16_t* SqliteDriver = u"lmdb_sqlite.dll";
constexpr const char16_t* OdbcDriver = u"lmdb_odbc.dll";
constexpr int MaxIdentifier = 128;

// Folds ASCII letters and leaves other characters alone, so a lowered copy is as long as its
// source. findConnectionValue relies on this: it searches the lowered string and cuts the value
// out of the original at the same positions.
char16_t connectionLowered(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string connectionLowerCopy(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower)
        c = connectionLowered(c);
    return lower;
}

// Lowers the text but not the prefix, so a prefix passed with a capital letter would not match.
bool connectionBeginsWith(std::u16string_view text, std::u16string_view lowerPrefix)
{
    return text.size() >= lowerPrefix.size() && connectionLowerCopy(text.substr(0, lowerPrefix.size())) == lowerPrefix;
}

bool connectionEndsWith(std::u16string_view text, std::u16string_view lowerSuffix)
{
    return text.size() >= lowerSuffix.size() && connectionLowerCopy(text.substr(text.size() - lowerSuffix.size())) == lowerSuffix;
}

// A value without its surrounding blanks and one pair of quotes or braces
// around it.
CString connectionPlainValue(const CString& value)
{
    std::u16string_view text = value.view();
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    // The size test keeps a lone quote from counting as both ends of a pair. One pair is taken off
    // and inner ones stay, so {'a'} becomes 'a' with its quotes.
    if (text.size() >= 2
        && ((text.front() == u'"' && text.back() == u'"') || (text.front() == u'\'' && text.back() == u'\'')
            || (text.front() == u'{' && text.back() == u'}')))
        text = text.substr(1, text.size() - 2);
    else if (!text.empty() && (text.front() == u'"' || text.front() == u'\''))
        // The last value of a string loses its closing quote to the look-up.
        text.remove_prefix(1);
    return CString(text);
}

// The value of the first of `keys` the string has, plain.
CString connectionFirstValue(const CString& connectionString, std::initializer_list<const char16_t*> keys)
{
    // The order of the keys is their order of preference. A key with an empty value does not end
    // the search: for the keys dsn and data source, DSN=;Data Source=Sales gives Sales.
    for (const char16_t* key : keys) {
        CString value;
        int position = 0;
        if (GetConnectionStringValue(key, connectionString, value, position))
            return connectionPlainValue(value);
    }
    return CString();
}

// GetConnectionStringValue over `lower` (the lower-case string) from
// `start` on.
bool findConnectionValue(const std::u16string& lowerKey, const std::u16string& lower, const CString& original, size_t start,
    CString& value, int& position)
{
    const size_t found = lower.find(lowerKey, start);
    if (lowerKey.empty() || found == std::u16string::npos)
        return false;
    // A hit inside a longer word or a value does not count. In xdatabase=1;database=2 the first
    // hit is at 1, behind an x, so the search goes on at 12, past the semicolon, where found
    // equals start.
    const bool counts = found == start || lower[found - 1] == u';' || lower[found - 1] == u'"';
    if (!counts) {
        const size_t semicolon = lower.find(u';', found);
        if (semicolon == std::u16string::npos)
            return false;
        return findConnectionValue(lowerKey, lower, original, semicolon + 1, value, position);
    }
    position = static_cast<int>(found);
    size_t end = lower.find(u';', found);
    if (end == std::u16string::npos) {
        end = lower.size();
        if (end > found && lower[end - 1] == u'"')
            --end;
    }
    // The equals sign must lie before the entry's end, or one from a later entry would be taken;
    // equals + 1 reaching the end means an empty value. For the key dsn in dsn=sales;uid=me, found
    // is 0, equals 3 and end 9, so Mid(4, 5) gives sales.
    const size_t equals = lower.find(u'=', found);
    if (equals == std::u16string::npos || equals >= end || equals + 1 >= end)
        return false;
    value = original.Mid(static_cast<int>(equals + 1), static_cast<int>(end - equals - 1));
    return true;
}

CString databaseFileProblem(const CString& file, DesignNameProblem problem)
{
    switch (problem) {
    case DesignNameProblem::Empty:
        return CString(u"no database file is named");
    case DesignNameProblem::Absolute:
        return u"the database file " + file + u" is not in the design's folder";
    case DesignNameProblem::ClimbsOut:
        return u"the database file " + file + u" leaves the design's folder";
    case DesignNameProblem::None:
        break;
    }
    return CString();
}

// When ResolveDesignName turns the name down, the driver stays None, and CreateDesignerConnection
// stops on that before it adds a table.
void mapSqliteConnection(const CString& file, const CString& designFolder, DesignerConnectionTarget& target)
{
    CString path;
    DesignNameProblem problem = DesignNameProblem::None;
    if (!ResolveDesignName(designFolder, file, path, problem)) {
        target.problem = databaseFileProblem(file, problem);
        return;
    }
    target.driver = DesignerDriver::Sqlite;
    target.driverName = SqliteDriver;
    target.connectionText = SqliteConnectionText(path);
}

void mapOdbcConnection(const CString& connectionString, DesignerConnectionTarget& target)
{
    // The provider for ODBC names its source by "Data Source" or by an
    // ODBC connection text in "Extended Properties"; the ODBC text's own
    // keys win.
    const CString extended = connectionFirstValue(connectionString, {u"extended properties"});
    // The extended text is read up to its first semicolon, quoted or not, and keys behind that are
    // found through the whole string instead. With Extended Properties="DSN=Sales;UID=me" at the
    // end of the string, extended is DSN=Sales and yields the DSN; uid is missing there, but the
    // whole string has it behind a semicolon and gives me, the closing quote dropped.
    const auto value = [&](std::initializer_list<const char16_t*> odbcKeys,
                           std::initializer_list<const char16_t*> oleDbKeys) {
        const CString inExtended = extended.IsEmpty() ? CString() : connectionFirstValue(extended, odbcKeys);
        return !inExtended.IsEmpty() ? inExtended : connectionFirstValue(connectionString, oleDbKeys);
    };
    std::vector<PreQEConnectionProperty> properties;
    const auto add = [&](const char16_t* name, const CString& text) {
        if (!text.IsEmpty())
            properties.push_back({name, name, text, false});
    };
    // A slash or backslash marks a path, so a design can choose an ODBC driver by name but not
    // point at a library file. The test comes before anything is added to the properties.
    const CString driver = value({u"driver"}, {u"driver"});
    if (driver.Find(u'/') >= 0 || driver.Find(u'\\') >= 0) {
        target.problem = u"the ODBC driver " + driver + u" is named by a file";
        return;
    }
    add(u"DSN", value({u"dsn"}, {u"dsn", u"data source"}));
    add(u"Driver", driver);
    add(u"Server", value({u"server", u"servername"}, {u"server"}));
    add(u"Port", value({u"port"}, {u"port"}));
    add(u"Database", value({u"database"}, {u"initial catalog", u"database"}));
    add(u"UID", value({u"uid"}, {u"user id", u"uid"}));
    // DSN is added first, so if there is one it stands at the front and front() is enough to find
    // it. A server and a database without DSN or driver fill the list but are still refused, as
    // they do not say how to connect.
    if (properties.empty() || (properties.front().name != u"DSN" && driver.IsEmpty())) {
        target.problem = CString(u"the ODBC connection names no data source or driver");
        return;
    }
    target.driver = DesignerDriver::Odbc;
    target.driverName = OdbcDriver;
    target.connectionText = ComposeOdbcConnectionText(properties);
}

bool namesSqliteFile(const CString& file)
{
    for (const char16_t* suffix : {u".sqlite", u".sqlite3", u".db", u".db3"})
        if (connectionEndsWith(file.view(), suffix))
            return true;
    return false;
}

} // namespace

// After a miss position is 0, the same as for a key at the very start, so the return value has to
// be tested before position is used.
bool GetConnectionStringValue(const CString& key, const CString& connectionString, CString& value, int& position)
{
    value.Empty();
    position = 0;
    return findConnectionValue(connectionLowerCopy(key.view()), connectionLowerCopy(connectionString.view()), connectionString, 0, value, position);
}

DesignerConnectionTarget MapDesignerConnection(const CString& connectionString, const CString& designFolder)
{
    DesignerConnectionTarget target;
    CString provider = connectionFirstValue(connectionString, {u"provider"});
    // Behind the data-shape provider the one that reaches the database is the data provider:
    // Provider=MSDataShape;Data Provider=MSDASQL gives MSDASQL here.
    if (connectionBeginsWith(provider.view(), u"msdatashape"))
        provider = connectionFirstValue(connectionString, {u"data provider"});
    const CString file = connectionFirstValue(connectionString, {u"database", u"dbq", u"data source"});
    const bool sqliteProvider = connectionLowerCopy(provider.view()).find(u"sqlite") != std::u16string::npos;
    // This test comes before the one for MSDASQL, so an ODBC connection whose Database value is
    // sales.db goes to the SQLite driver. The provider's name alone is also enough, whatever the
    // file's ending.
    if (sqliteProvider || namesSqliteFile(file)) {
        mapSqliteConnection(file, designFolder, target);
        return target;
    }
    if (connectionBeginsWith(provider.view(), u"msdasql")) {
        mapOdbcConnection(connectionString, target);
        return target;
    }
    target.problem = provider.IsEmpty() ? CString(u"it names no provider") : u"the provider " + provider;
    return target;
}

// The blank behind each word matters: a table called Selections is taken for a table name, not for
// a command.
bool IsDesignerCommandText(const CString& commandText)
{
    return connectionBeginsWith(commandText.view(), u"select ") || connectionBeginsWith(commandText.view(), u"shape ");
}

// The value is returned as it stands, without connectionPlainValue. A catalogue in quotes
// therefore keeps them, fails IsDesignerIdentifier and is refused by CreateDesignerConnection.
CString DesignerCatalogue(const CString& connectionString)
{
    const std::u16string lower = connectionLowerCopy(connectionString.view());
    const size_t found = lower.find(u"initial catalog");
    if (found == std::u16string::npos || found == 0)
        return CString();
    const size_t equals = lower.find(u'=', found);
    if (equals == std::u16string::npos)
        return CString();
    const size_t end = lower.find(u';', equals);
    const size_t stop = end == std::u16string::npos ? lower.size() : end;
    return connectionString.Mid(static_cast<int>(equals + 1), static_cast<int>(stop - equals - 1));
}

// Dots, blanks and quotes are refused as well, so the dot that CreateDesignerConnection puts
// between catalogue and table is the only one in the joined name. Orders$2024 passes; 2024Orders
// and $Orders do not.
bool IsDesignerIdentifier(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > MaxIdentifier)
        return false;
    for (int at = 0; at < name.GetLength(); ++at) {
        const char16_t c = name[at];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && (at == 0 || (!digit && c != u'$')))
            return false;
    }
    return true;
}

// The engine is called in the last statement, after the checks. Each refusal before it returns
// NotSupported and leaves its cause in outcome, which is cleared first so that a reused one
// carries nothing over from an earlier command.
uint32_t CreateDesignerConnection(DBDataInterface& data, const CString& connectionString, const CString& commandText,
    const CString& tableAlias, const CString& designFolder, DesignerTableOutcome& outcome)
{
    outcome = DesignerTableOutcome{};
    const bool shape = IsDataShapeCommand(commandText);
    // IsDataShapeCommand does not ask for a blank behind the word, so a table named Shapes has its
    // string rewritten too; the provider is then read from its Data Provider key, and the name
    // still goes down the plain table branch.
    const CString shaped = shape ? DataShapeConnectionText(connectionString) : connectionString;
    outcome.target = MapDesignerConnection(shaped, designFolder);
    if (outcome.target.driver == DesignerDriver::None)
        return ReportError(Status::NotSupported);
    if (!IsDesignerIdentifier(tableAlias)) {
        outcome.refusedName = tableAlias;
        return ReportError(Status::NotSupported);
    }
    DBTableProperties properties;
    properties.alias = tableAlias;
    if (IsDesignerCommandText(commandText)) {
        // The mapping may have found a driver by now. Setting it back to None makes the outcome
        // read like that of a connection that maps to nothing.
        if (shape) {
            outcome.target.problem = CString(u"a command that shapes rows needs a data-shape provider");
            outcome.target.driver = DesignerDriver::None;
            return ReportError(Status::NotSupported);
        }
        // Set before the box opens, so a declined command leaves both commandShown and declined
        // true.
        outcome.commandShown = true;
        const CString question = DesignMessages::format(DesignMessages::CommandShown, {tableAlias, commandText});
        const CString caption = DesignMessages::format(DesignMessages::Caption);
        if (MessageBoxW(nullptr, question.GetString(), caption.GetString(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            outcome.declined = true;
            return ReportError(Status::NotSupported);
        }
        // A command has no table name of its own, so the alias serves as its location and
        // tableName stays empty.
        properties.kind = DBCommandTableKind;
        properties.location = tableAlias;
        properties.commandText = commandText;
    } else {
        const CString catalogue = DesignerCatalogue(connectionString);
        // Catalogue and table are checked apart because the joined name holds a dot, which an
        // identifier may not. Sales and Orders become Sales.Orders, and with 128 characters
        // allowed for each part the result can reach 257. When both parts are bad, the catalogue
        // is the one reported.
        const bool catalogueRefused = !catalogue.IsEmpty() && !IsDesignerIdentifier(catalogue);
        if (catalogueRefused || !IsDesignerIdentifier(commandText)) {
            outcome.refusedName = catalogueRefused ? catalogue : commandText;
            return ReportError(Status::NotSupported);
        }
        outcome.tableName = catalogue.IsEmpty() ? commandText : catalogue + u"." + commandText;
        properties.kind = DBDatabaseTableKind;
        properties.location = outcome.tableName;
    }
    return data.addTableFromDriver(outcome.target.driverName, outcome.target.connectionText, properties);
}
