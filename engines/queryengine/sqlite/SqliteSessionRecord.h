#pragma once
// The bytes of the SQLite engine's session: the connections, tables (with
// their columns) and links of a report and the numbered objects the report
// names, all little-endian:
//   "LQES", version (u16, 3), 0 (u16);
//   connections (u32), each: path, read-only (u8), driver (u8, 0 SQLite, 1
//     ODBC; not in version 1, whose connections are all SQLite),
//     properties (u32), each a name and a value;
//   tables (u32), each: connection, kind (u8, 1 a table of the file, 7 a
//     command), name, alias, command, columns (u32), each a name, value
//     type (i32) and length (i32: bytes, for a text its UTF-16 units and
//     terminator; versions 1 and 2 gave a text's characters, which the
//     reader turns into bytes);
//   links (u32), each: from table, from column, to table, to column (u32
//     indexes), comparison and link type (i32);
//   objects (u32), each: kind (u8, 1 table, 2 link) and index (u32);
// a text is its length in UTF-16 units (u32) and the units. Nothing may
// follow. Object n of the session is the n-th of the object list, from 1.
// Only public properties (QEConnectionKeys.h) are in it: every other one is
// secret, and the session reader refuses a connection holding one.
#include "platform/base/HResult.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SqliteSessionLimits {
    size_t maxBytes = 16u << 20;
    size_t maxConnections = 1024;
    size_t maxProperties = 256;
    size_t maxTables = 4096;
    size_t maxColumns = 4096;
    size_t maxLinks = 16384;
    size_t maxTextUnits = 32768;
};

struct SqliteSessionImage {
    static constexpr uint8_t SqliteDriver = 0;
    static constexpr uint8_t OdbcDriver = 1;
    struct Connection {
        std::u16string path;
        bool readOnly = true;
        uint8_t driver = SqliteDriver;
        std::vector<std::pair<std::u16string, std::u16string>> properties;
    };
    struct Column {
        std::u16string name;
        int32_t valueType = 0;
        int32_t length = 0;
    };
    static constexpr uint8_t DatabaseTable = 1;
    static constexpr uint8_t CommandTable = 7;
    struct Table {
        uint32_t connection = 0;
        uint8_t kind = DatabaseTable;
        std::u16string name;
        std::u16string alias;
        std::u16string command;
        std::vector<Column> columns;
    };
    struct Link {
        uint32_t fromTable = 0;
        uint32_t fromColumn = 0;
        uint32_t toTable = 0;
        uint32_t toColumn = 0;
        int32_t comparison = 0;
        int32_t linkType = 0;
    };
    static constexpr uint8_t TableObject = 1;
    static constexpr uint8_t LinkObject = 2;
    struct Object {
        uint8_t kind = TableObject;
        uint32_t index = 0;
    };

    std::vector<Connection> connections;
    std::vector<Table> tables;
    std::vector<Link> links;
    std::vector<Object> objects;
};

std::vector<uint8_t> EncodeSqliteSession(const SqliteSessionImage& image);
// E_FAIL for bytes that are not a session of version 1 or 2, end early, hold
// more than the limits allow, or name a connection, table, column or object
// that is not there.
HRESULT DecodeSqliteSession(const uint8_t* bytes, size_t size, SqliteSessionImage& image,
    const SqliteSessionLimits& limits = {});
