#pragma once
// The report's table made from a command of a data environment design: the
// command's connection (an OLE DB connection string) mapped onto one of the
// engine's drivers, and the command text made a command table (an SQL
// statement) or a plain table (a table name).
//
// Only connections this engine can reach are mapped: a SQLite database
// file (the SQLite driver, "Database={path}"), found beside the design as
// every file a design names, or an ODBC data source (the OLE DB provider
// for ODBC, "MSDASQL"; the ODBC driver, every value in braces, no
// password: the logon asks for one). Another provider maps to nothing, and
// the report is then made without the table.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DBDataInterface;

// Whether `key` stands in `connectionString` as a key with a value that is
// not empty, the search blind to case; the value as the string holds it,
// and the position of the key's first character in the whole string (set
// even when the value is empty). A key counts only at the start, behind a
// ";" or behind a double quote; the last entry loses a closing double quote.
bool GetConnectionStringValue(const CString& key, const CString& connectionString, CString& value, int& position);

enum class DesignerDriver { None, Sqlite, Odbc };

// A connection string mapped onto a driver.
struct DesignerConnectionTarget {
    DesignerDriver driver = DesignerDriver::None;
    CString driverName;
    CString connectionText;
    // Why it maps onto nothing.
    CString problem;
};

// Maps `connectionString` (rewritten for the data-shape provider where its
// command shapes rows, whose data provider is then the one looked at);
// files are resolved in `designFolder`.
DesignerConnectionTarget MapDesignerConnection(const CString& connectionString, const CString& designFolder);

// Whether a command text is an SQL or data-shape command ("select " or
// "shape ", any case) rather than a table name.
bool IsDesignerCommandText(const CString& commandText);
// The catalogue of a plain table: the text behind the "=" of the first
// "Initial Catalog" (any case) that does not stand at the very start, up to
// the next ";"; empty without one.
CString DesignerCatalogue(const CString& connectionString);
// A table or catalogue name the engine can quote: letters, digits and "_"
// (and "$" after the first), not starting with a digit, at most 128.
bool IsDesignerIdentifier(const CString& name);

// What CreateDesignerConnection did, for the import's log.
struct DesignerTableOutcome {
    DesignerConnectionTarget target;
    // The plain table's name (catalogue, ".", table), else empty.
    CString tableName;
    // A name that is no identifier, refused before the engine sees it.
    CString refusedName;
    // The host declined the command.
    bool declined = false;
    // The command shown to the host.
    bool commandShown = false;
};

// Adds the table of the command `commandText` on `connectionString` to the
// report's data interface under `tableAlias`. An SQL command is shown to the
// host first (a message box; the headless host answers OK, and the import
// only prepares the command, it does not run it). A status: 14596 "Not
// supported." for a connection without a driver (outcome.target.problem
// says why), a name that is refused or a declined command; else the engine's.
[[nodiscard]] uint32_t CreateDesignerConnection(DBDataInterface& data, const CString& connectionString,
    const CString& commandText, const CString& tableAlias, const CString& designFolder,
    DesignerTableOutcome& outcome);
