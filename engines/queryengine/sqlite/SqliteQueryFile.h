#pragma once
// Query files and dictionaries of the SQLite engine: small UTF-8 text files
// of ours. A query file names a database and one SQL command, whose result
// becomes a command table; a dictionary names a database and a subset of
// its tables and columns, each under a name of the dictionary's own.
//
//   #lumora-query 1                 first line: the kind and version
//   Name: Big orders                 the command table's name (optional)
//   Property: Database=sample.sqlite one logon property of the connection
//   Property: Read Only=1            (a relative Database is taken from the
//   SQL:                             file's folder); every line after "SQL:"
//   SELECT * FROM orders             is the command, kept as written
//
//   #lumora-dictionary 1
//   Property: Database=sample.sqlite
//   Table: Buyers = customers        dictionary name = table of the database
//   Field: Company = company         dictionary name = column of that table
//
// Lines end with LF or CR LF; blank lines and lines starting with ";" are
// passed over outside the command. Keywords ignore case; names must be
// non-empty, without control characters, and unique (ignoring case) among
// the properties, among the tables, and among one table's fields. A query
// has a non-empty command and no tables; a dictionary has at least one
// table, each with at least one field, and no command. Everything the file
// can make the reader keep is capped by SqliteQueryFileLimits.
#include "platform/base/HResult.h"

#include <string>
#include <utility>
#include <vector>

struct SqliteQueryFileLimits {
    size_t maxFileBytes = 256u << 10;
    size_t maxLineUnits = 4096;
    size_t maxProperties = 64;
    size_t maxTables = 256;
    size_t maxFieldsPerTable = 1024;
    // A query file's command travels in the report's session, whose texts
    // are capped alike.
    size_t maxCommandUnits = 32000;
};

struct SqliteQueryFileImage {
    enum class Kind { Query, Dictionary };
    struct Field {
        std::u16string name;
        std::u16string column;
    };
    struct Table {
        std::u16string name;
        std::u16string source;
        std::vector<Field> fields;
    };

    Kind kind = Kind::Query;
    std::u16string name;
    std::vector<std::pair<std::u16string, std::u16string>> properties;
    std::u16string command;
    std::vector<Table> tables;

    // The value of the logon property `name` (ignoring case), empty when the
    // file has none.
    std::u16string property(const std::u16string& name) const;
};

// Reads the text of a query file or dictionary. E_INVALIDARG for text that
// breaks any rule above, with `failure` saying which line and why.
[[nodiscard]] HRESULT ParseSqliteQueryFile(const std::u16string& text, SqliteQueryFileImage& image,
    std::u16string& failure, const SqliteQueryFileLimits& limits = {});
// The text of `image` in the form ParseSqliteQueryFile reads.
std::u16string EncodeSqliteQueryFile(const SqliteQueryFileImage& image);
// The file at `path` as text: STG_E_FILENOTFOUND when it is missing, E_ACCESSDENIED when it cannot be read or is no
// regular file (a FIFO or a device, refused without waiting), E_INVALIDARG when it is larger than the limit, not UTF-8
// or holds a zero byte.
[[nodiscard]] HRESULT ReadSqliteQueryFileText(const std::u16string& path, std::u16string& text,
    std::u16string& failure, const SqliteQueryFileLimits& limits = {});
