#pragma once
// What an older report's "Database (TLV)" stream describes, as the reader
// finds it: the logons (servers), the tables with their fields and indexes,
// the links between tables, the database options and the three logon-info
// entries. Plain values only; the converter turns them into engine objects.
#include "platform/mfc/core/CString.h"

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
struct PreQEConnectionBlock {
    uint32_t kind = 0;
    std::vector<uint8_t> data;
    uint32_t value = 0;
    uint16_t hasText = 1;
    bool operator==(const PreQEConnectionBlock&) const = default;
};

struct LegacyLogon {
    LegacyServerInfo server;
    std::optional<PreQEConnectionBlock> block;
    // Not 0: the block's text is UTF-16, else ANSI.
    uint16_t textIsWide = 0;
    // The old server library of the table that made the logon.
    CString libraryName;

    const CString& getServerType() const { return server.serverType; }
    const CString& getServerName() const { return server.serverName; }
    // New server texts; "NULL" and "LMWNull" (any case) stand for empty.
    void setServerInfo(const CString& serverType, const CString& serverName, const CString& databaseName,
        const CString& userId);
    // The block becomes the text with its terminator, UTF-16 or ANSI.
    void setConnectionText(const CString& text, bool wide);
    void setConnectionBlock(const PreQEConnectionBlock* block);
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

// A stored procedure's parameter value: a single value (kind 0) or a range
// from `value` to `endValue`.
struct LegacyParameterValue {
    uint16_t kind = 0;
    uint8_t flags = 0;
    std::vector<uint8_t> value;
    std::vector<uint8_t> endValue;
};

// A parameter's stored current value in the data engine's form: numbers as
// 100 times their value, dates as day numbers, times as seconds.
struct LegacyRawValue {
    enum class Kind { Number, Date, Time, DateTime, Text };
    Kind kind = Kind::Number;
    double number = 0;
    int32_t day = 0;
    int32_t seconds = 0;
    CString text;
};

// A stored procedure's parameter as the definition keeps it.
struct LegacyParameter {
    int16_t sqlType = 0;
    CString name;
    uint32_t firstAttribute = 0;
    uint16_t secondAttribute = 0;
    uint16_t valueType = 0;
    uint16_t nullable = 0;
    // 1 only when the parameter is nullable and null.
    uint16_t isNull = 0;
    std::array<uint16_t, 8> options{0, 1, 0, 0, 0, 1, 0, 0};
    std::vector<LegacyParameterValue> values;
    std::optional<LegacyRawValue> converted;
    uint32_t lastAttribute = 0;

    // Words 1, 3, 4, 5, 7 and 8 are 0, words 2 and 6 are not.
    bool hasDefaultOptions() const;
};

// Driver data of a table; kinds 4 to 7 hold a text, the table's SQL text.
struct PreQEDriverRecord {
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
    // Newest first: the reverse of their stream order, as the definition
    // lists them. Field numbers (index keys, link keys) count in stream
    // order; fieldByNumber finds them.
    std::vector<LegacyField> fields;
    std::vector<LegacyIndex> indexes;
    std::optional<PreQEDriverRecord> driverRecord;
    // A stored procedure's parameters, in stream order.
    std::vector<LegacyParameter> parameters;

    // The field of stream position `number`, or none.
    const LegacyField* fieldByNumber(size_t number) const
    {
        return number < fields.size() ? &fields[fields.size() - 1 - number] : nullptr;
    }
    // The driver record's text for kinds 4 to 7, else empty.
    CString sqlText() const;
    // The driver record's text for kinds 4 to 7; else `text` is kept.
    void getDriverText(CString& text) const;
    void dropDriverRecord() { driverRecord.reset(); }
    // The table name, or the alias when the stream gave none.
    CString nameOrAlias() const { return tableName.IsEmpty() ? alias : tableName; }
};

// A link from fields of one table to fields of another. Word 1 is the
// number of the to-table's index that the link looks up, word 2 the join
// kind of a PC-database link, word 4 the link kind (3: inner, equal).
struct PreQETableLink {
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
struct PreQEDatabaseOptions {
    static constexpr uint32_t Size = 112;
    std::array<uint8_t, Size> bytes{};

    PreQEDatabaseOptions();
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

struct PreQEDatabase {
    // Not 0: the report is based on a query file or dictionary, whose path
    // is queryFilePath; nothing else is read then.
    uint16_t queryBased = 0;
    uint16_t majorVersion = 0;
    uint16_t minorVersion = 0;
    uint8_t letter = 0;
    // The writer's format version (item 0x2044); 5, 0, 0 when absent.
    std::array<uint8_t, 5> formatVersion{5, 0, 0, 0, 0};
    PreQEDatabaseOptions options;
    std::array<LegacyLogonEntry, 3> entries;
    uint16_t tableOptionWord = 0;
    // Set once a parameter of the oldest header layout is met; from then on
    // parameters with one value get their value converted.
    uint16_t oldParameterLayout = 0;
    std::vector<LegacyLogon> logons;
    std::vector<LegacyTable> tables;
    std::vector<PreQETableLink> links;
    CString queryFilePath;
    // 1: the query file is a query (not a dictionary) file.
    uint16_t queryFileFlag = 0;
    // The private copy made of the embedded query file; empty for none.
    CString temporaryPath;
    // Of a query-based definition: its items after the reference, as stored.
    std::vector<uint8_t> definitionBytes;
    // What the user is to be told of, with its detail: code and text.
    std::vector<std::pair<uint32_t, CString>> warnings;
};

// The key of the first logon with the same server texts, unless `block` is
// given, the logon has a block, the given block's value is 1 and the two
// blocks' data differ; else a new logon's key (the number of logons before).
int32_t FindOrAddPreQELogon(PreQEDatabase& database, const LegacyServerInfo& server,
    const PreQEConnectionBlock* block, const CString& libraryName);
// The same for four server texts.
int32_t AddPreQELogon(PreQEDatabase& database, const CString& serverType, const CString& serverName,
    const CString& databaseName, const CString& userId, const PreQEConnectionBlock* block,
    const CString& libraryName);
