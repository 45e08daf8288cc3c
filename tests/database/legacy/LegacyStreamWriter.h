/*
 * Builds a stream in two layers. `ItemWriter` appends single items and knows nothing of their
 * order, while `write` walks a `Definition` and decides which items follow one another. Counts and
 * presence flags are taken from the same containers and texts as the items they announce, so the
 * two agree. Tests that need another layout, such as an older revision or a query-based
 * definition, call `ItemWriter` directly.
 */
#pragma once
// Writes "Database (TLV)" streams as older reports held them, for the tests
// and the fuzz seeds: items of a 16-bit tag, a 16-bit length and the payload,
// little-endian, texts in ASCII with their terminator. `LegacyDefinition`
// describes a whole definition of revision 1.0 'T'; `write` lays it out item
// by item in the stream's order.
#include "database/legacy/LegacyDatabaseReader.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace LegacyTestStreams {

using Bytes = std::vector<uint8_t>;

// Only ever appends, so the order of the calls is the order in the stream. The item methods return
// the writer itself, which allows calls to be chained.
class ItemWriter {
public:
    // The length field has 16 bits, so a payload may hold at most 65535 bytes.
    ItemWriter& item(uint16_t tag, const Bytes& payload)
    {
        put16(tag);
        put16(static_cast<uint16_t>(payload.size()));
        m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
        return *this;
    }
    // The terminator counts towards the length: "q" gives length 2, and an empty text still gives
    // a payload of one zero byte.
    ItemWriter& text(uint16_t tag, const std::string& text)
    {
        Bytes payload(text.begin(), text.end());
        payload.push_back(0);
        return item(tag, payload);
    }
    // Each value takes two bytes, low byte first: {7, 8} becomes 07 00 08 00 with length 4.
    ItemWriter& words(uint16_t tag, std::initializer_list<uint16_t> values)
    {
        return item(tag, wordBytes(values));
    }
    ItemWriter& dword(uint16_t tag, uint32_t value)
    {
        return item(tag, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                             static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)});
    }
    // Also used on its own by `write`, for payloads put together from a number of words known only
    // at run time, which an initializer list cannot hold.
    static Bytes wordBytes(std::initializer_list<uint16_t> values)
    {
        Bytes bytes;
        for (const uint16_t value : values) {
            bytes.push_back(static_cast<uint8_t>(value));
            bytes.push_back(static_cast<uint8_t>(value >> 8));
        }
        return bytes;
    }
    // The reference lasts only as long as the writer. Functions that return it as `Bytes` hand out
    // a copy.
    const Bytes& bytes() const { return m_bytes; }

private:
    void put16(uint16_t value)
    {
        m_bytes.push_back(static_cast<uint8_t>(value));
        m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    Bytes m_bytes;
};

struct Server {
    std::string type;
    std::string name;
    std::string database;
    std::string user;
    // Written as the connection block of the table's library when not empty.
    std::string connectionText;
};

struct Field {
    std::string name;
    uint16_t valueType = 6;
    uint16_t length = 8;
};

// A non-empty `keys` takes precedence and `expression` is then not written. `firstText` is written
// only when `firstFlag` is 0.
struct Index {
    uint16_t number = 0;
    std::vector<uint16_t> keys;
    std::string expression;
    uint16_t firstFlag = 1;
    std::string firstText;
};

// An absent `server` or an empty `name` leaves out the matching items and clears their flags in
// the logon record. The other texts are written even when empty.
struct Table {
    std::string library;
    std::string location;
    std::string alias;
    std::string name;
    uint16_t kind = 1;
    std::optional<Server> server;
    std::string directory;
    std::string file;
    std::string dictionary;
    std::vector<Field> fields;
    std::vector<Index> indexes;
    // The text of the table's driver record (kind 4) when not empty.
    std::string sql;
};

// The record has room for ten keys, so `keys` must not be longer than that.
struct Link {
    std::string from;
    std::vector<std::string> fromFields;
    std::string to;
    uint16_t indexNumber = 0;
    uint16_t joinKind = 0;
    uint16_t linkKind = 3;
    std::vector<uint16_t> keys;
};

struct Definition {
    std::vector<Table> tables;
    std::vector<Link> links;
    // The word and two texts of the first two logon-info entries.
    std::string firstEntryText;
    // Only the low byte reaches the stream, so values above 255 are cut.
    uint16_t dateTimeConversion = 0;
};

inline Bytes write(const Definition& definition)
{
    ItemWriter out;
    out.item(LegacyTags::Version, {5, 0, 0, 0, 'T'});
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'T'});
    const bool entryText = !definition.firstEntryText.empty();
    // The second word says whether a text item follows, so it is set from the same condition as
    // the item itself.
    out.words(LegacyTags::DatabaseTexts, {7, entryText ? uint16_t(1) : uint16_t(0), 0, 0, 0, 0});
    if (entryText)
        out.text(LegacyTags::Text, definition.firstEntryText);
    out.words(LegacyTags::TableCount, {static_cast<uint16_t>(definition.tables.size()), 0});
    for (const Table& table : definition.tables) {
        out.text(LegacyTags::TableLibrary, table.library);
        out.text(LegacyTags::TableLocation, table.location);
        out.text(LegacyTags::TableStoredText, table.name);
        out.text(LegacyTags::TableAlias, table.alias);
        const bool hasName = !table.name.empty();
        // The fourth word announces the four server texts and the sixth the table name. Each must
        // match the conditions below, or the items that follow would not be the ones announced.
        out.words(LegacyTags::Logon,
            {table.kind, 0, 0, table.server ? uint16_t(1) : uint16_t(0), 1, hasName ? uint16_t(1) : uint16_t(0)});
        if (table.server) {
            out.text(LegacyTags::ServerType, table.server->type);
            out.text(LegacyTags::ServerName, table.server->name);
            out.text(LegacyTags::DatabaseName, table.server->database);
            out.text(LegacyTags::UserId, table.server->user);
        }
        out.text(LegacyTags::TableDirectory, table.directory);
        out.text(LegacyTags::TableFile, table.file);
        out.text(LegacyTags::TableDictionary, table.dictionary);
        if (hasName)
            out.text(LegacyTags::TableName, table.name);
        out.words(LegacyTags::FieldCount, {static_cast<uint16_t>(table.fields.size())});
        for (const Field& field : table.fields) {
            out.text(LegacyTags::FieldName, field.name);
            out.words(LegacyTags::Field, {field.valueType, field.length, 0, 0, 0, 0, 0, 0, 0});
        }
        // A stored procedure's parameters follow its fields; none here.
        if (table.kind == 2)
            out.words(LegacyTags::ParameterCount, {0});
        out.words(LegacyTags::IndexCount, {static_cast<uint16_t>(table.indexes.size())});
        for (const Index& index : table.indexes) {
            // The key count in the second word tells which form follows: a key list when it is
            // above 0, otherwise an expression and its word.
            out.words(LegacyTags::Index,
                {index.number, static_cast<uint16_t>(index.keys.size()), index.firstFlag, 1, 1, 1, 1});
            if (!index.keys.empty()) {
                Bytes keys;
                for (const uint16_t key : index.keys) {
                    const Bytes one = ItemWriter::wordBytes({key});
                    keys.insert(keys.end(), one.begin(), one.end());
                }
                out.item(LegacyTags::IndexKeys, keys);
            } else {
                out.text(LegacyTags::IndexExpression, index.expression);
                out.words(LegacyTags::IndexExpressionWord, {0});
            }
            if (index.firstFlag == 0)
                out.text(LegacyTags::IndexFirstText, index.firstText);
        }
    }
    out.words(LegacyTags::LinkCount, {static_cast<uint16_t>(definition.links.size())});
    for (const Link& link : definition.links) {
        out.text(LegacyTags::LinkTable, link.from);
        out.words(LegacyTags::LinkFieldCount, {static_cast<uint16_t>(link.fromFields.size())});
        for (const std::string& field : link.fromFields)
            out.text(LegacyTags::LinkField, field);
        out.text(LegacyTags::LinkTable, link.to);
        Bytes record = ItemWriter::wordBytes({link.indexNumber, link.joinKind, link.linkKind});
        // Unused slots are filled with 0, which is also a valid key, so the real number is stored
        // after them. The record always has 3 + 10 + 2 = 15 words, or 30 bytes.
        for (size_t key = 0; key < 10; ++key) {
            const Bytes one = ItemWriter::wordBytes({key < link.keys.size() ? link.keys[key] : uint16_t(0)});
            record.insert(record.end(), one.begin(), one.end());
        }
        const Bytes tail = ItemWriter::wordBytes({static_cast<uint16_t>(link.keys.size()), link.linkKind});
        record.insert(record.end(), tail.begin(), tail.end());
        out.item(LegacyTags::Link, record);
    }
    Bytes options(PreQEDatabaseOptions::Size, 0);
    options[6] = static_cast<uint8_t>(definition.dateTimeConversion);
    out.item(LegacyTags::Options, options);
    // One driver record per table, in table order, so that each table of a
    // library gets its own; kind 1 carries no SQL text.
    for (const Table& table : definition.tables) {
        out.text(LegacyTags::DriverLibrary, table.library);
        // Without SQL the record has kind 1, and its data item below still follows, holding just
        // the terminator.
        out.dword(LegacyTags::DriverKind, table.sql.empty() ? 1 : 4);
        Bytes sql(table.sql.begin(), table.sql.end());
        sql.push_back(0);
        out.item(LegacyTags::DriverData, sql);
    }
    // Counts the blocks written, not the tables: if only the second table has connection text, its
    // block gets number 0.
    uint32_t blockNumber = 0;
    for (const Table& table : definition.tables) {
        if (!table.server || table.server->connectionText.empty())
            continue;
        out.dword(LegacyTags::BlockNumber, blockNumber++);
        out.text(LegacyTags::TableLibrary, table.library);
        out.dword(LegacyTags::BlockKind, 1);
        Bytes data(table.server->connectionText.begin(), table.server->connectionText.end());
        data.push_back(0);
        out.item(LegacyTags::BlockData, data);
        out.dword(LegacyTags::BlockValue, 0);
    }
    // One empty qualifier for each table, after all driver records and connection blocks.
    for (size_t index = 0; index < definition.tables.size(); ++index)
        out.text(LegacyTags::Qualifier, "");
    return out.bytes();
}

} // namespace LegacyTestStreams
