#pragma once
// What an older report's "Database (TLV)" stream describes, as the reader
// finds it: the logons (servers), the tables with their fields and indexes,
// the links between tables, the database options and the three logon-info
// entries. Plain values only; the converter turns them into engine objects.
#include "platform/mfc/CString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The server texts of a logon; the stream never holds its password.
struct LegacyServerInfo {
    CString serverType;
    CString serverName;
    CString databaseName;
    CString userId;
    bool operator==(const LegacyServerInfo&) const = default;
};

// A connection block: for the server types that carry one, its data is the
// connection text in the ANSI code page.
struct LegacyConnectionBlock {
    uint32_t kind = 0;
    std::vector<uint8_t> data;
    uint32_t value = 0;
    bool operator==(const LegacyConnectionBlock&) const = default;
};

struct LegacyLogon {
    LegacyServerInfo server;
    std::optional<LegacyConnectionBlock> block;
    // The old server library of the table that made the logon.
    CString libraryName;
};

struct LegacyField {
    CString name;
    uint16_t valueType = 0;
    // In bytes: a string's length already doubled.
    uint16_t length = 0;
    std::array<uint16_t, 6> storedWords{};
    uint16_t nativeType = 0;
    CString description;
};

struct LegacyIndex {
    uint16_t number = 0;
    std::vector<uint16_t> keyFields;
    CString expression;
    uint16_t expressionWord = 0;
    uint16_t kind = 1;
    // 0: the index is usable and its first text follows.
    uint16_t firstFlag = 1;
    uint16_t secondFlag = 1;
    CString firstText;
    CString secondText;
    uint16_t firstWord = 1;
    uint16_t secondWord = 1;
};

// Driver data of a table; kinds 4 to 7 hold a text, the table's SQL text.
struct LegacyDriverRecord {
    uint32_t kind = 0;
    std::vector<uint8_t> data;
};

// A table. The texts that the stream gives no name keep the meaning this
// system gives them: 0x2004 the table's location (a file or server path),
// 0x2005 its stored text, 0x2018 its database type ("rdo" for tables read
// through RDO), 0x201f and 0x2020 its directory and file, 0x2021 its
// dictionary location, 0x2022 its name.
struct LegacyTable {
    // Into the logons; -1 for a table without server information.
    int32_t logonKey = -1;
    CString libraryName;
    CString location;
    CString storedText;
    CString alias;
    // 2: a stored procedure.
    uint16_t kind = 1;
    uint16_t secondWord = 0;
    CString databaseType;
    CString directory;
    CString fileName;
    CString dictionaryLocation;
    CString tableName;
    CString qualifier;
    // In stream order.
    std::vector<LegacyField> fields;
    std::vector<LegacyIndex> indexes;
    std::optional<LegacyDriverRecord> driverRecord;

    // The driver record's text for kinds 4 to 7, else empty.
    CString sqlText() const;
    // The table name, or the alias when the stream gave none.
    CString nameOrAlias() const { return tableName.IsEmpty() ? alias : tableName; }
};

// A link from fields of one table to fields of another. Word 1 is the
// number of the to-table's index that the link looks up, word 2 the join
// kind of a PC-database link, word 4 the link kind (3: inner, equal).
struct LegacyLink {
    CString fromTable;
    std::vector<CString> fromFields;
    CString toTable;
    uint16_t indexNumber = 0;
    uint16_t joinKind = 0;
    uint16_t word3 = 0;
    // Field numbers of the to-table (0-based, in stream order).
    std::vector<uint16_t> keyFields;
    uint16_t linkKind = 3;
};

// The 112-byte options record, over the defaults.
struct LegacyDatabaseOptions {
    static constexpr uint32_t Size = 112;
    std::array<uint8_t, Size> bytes{};

    LegacyDatabaseOptions();
    uint16_t word(uint32_t offset) const;
    uint16_t indexSpeed() const { return word(0); }
    // 0 to string, 1 to date, 2 kept.
    uint16_t convertDateTime() const { return word(6); }
    uint16_t convertNullToDefault() const { return word(8); }
    uint16_t caseSensitiveSqlData() const { return word(24); }
    uint16_t asyncQuery() const { return word(102); }
    uint16_t browseDistinct() const { return word(110); }
};

// A word and two texts, carried over to the report unchanged.
struct LegacyLogonEntry {
    int16_t value = 0;
    CString first;
    CString second;
};

struct LegacyDatabase {
    // Not 0: the report is based on a query file or dictionary, whose path
    // is queryFilePath; nothing else is read then.
    uint16_t queryBased = 0;
    uint16_t majorVersion = 0;
    uint16_t minorVersion = 0;
    uint8_t letter = 0;
    // The writer's format version (item 0x2044); 5, 0, 0 when absent.
    std::array<uint8_t, 5> formatVersion{5, 0, 0, 0, 0};
    LegacyDatabaseOptions options;
    std::array<LegacyLogonEntry, 3> entries;
    uint16_t tableOptionWord = 0;
    std::vector<LegacyLogon> logons;
    std::vector<LegacyTable> tables;
    std::vector<LegacyLink> links;
    CString queryFilePath;
};
