/*
 * Builds a query file in memory as one growing run of bytes. Most Writer methods fill a zeroed
 * Record at fixed offsets, pass it to item(), which puts the tag and length in front, and add the
 * texts that belong to it as further items. They return the writer, so calls chain in file order,
 * and bytes() gives the result. Nothing compares a count given by the caller with the items that
 * follow, so the caller must keep them in step, or may set them apart on purpose.
 */
#pragma once
// Writes binary query files for the tests: items of a 16-bit tag, a 16-bit
// length and the payload, little-endian, in the order the caller gives, with
// the fixed records laid out at their offsets.
#include "database/queryfiles/QueryFileTags.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace QueryFileWriting {

// A fixed record's payload, written at offsets.
class Record {
public:
    // The size is fixed here and bytes that are never set stay zero. Writes go through at(), so an
    // offset past the end throws instead of growing the record.
    explicit Record(size_t size) : m_bytes(size, 0) {}
    Record& word(size_t offset, uint16_t value)
    {
        m_bytes.at(offset) = static_cast<uint8_t>(value);
        m_bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
        return *this;
    }
    // The low word goes first: 0x00012345 is stored as 45 23 01 00.
    Record& dword(size_t offset, uint32_t value)
    {
        word(offset, static_cast<uint16_t>(value));
        return word(offset + 2, static_cast<uint16_t>(value >> 16));
    }
    Record& byte(size_t offset, uint8_t value)
    {
        m_bytes.at(offset) = value;
        return *this;
    }
    // Writes neither a length nor an end; the zeros already in the record end a text shorter than
    // its space. A longer one runs on into the next offsets.
    Record& text(size_t offset, std::string_view text)
    {
        for (size_t index = 0; index < text.size(); ++index)
            m_bytes.at(offset + index) = static_cast<uint8_t>(text[index]);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class Writer {
public:
    // The length is cut to 16 bits, so a payload may have at most 65535 bytes. Tag 0x7001 with the
    // text "ab" becomes 01 70 02 00 61 62.
    Writer& item(uint16_t tag, const std::vector<uint8_t>& payload)
    {
        put(tag);
        put(static_cast<uint16_t>(payload.size()));
        m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
        return *this;
    }
    // An empty brace list as payload picks the vector form, since a Record cannot be made without
    // a size.
    Writer& item(uint16_t tag, const Record& record) { return item(tag, record.bytes()); }
    Writer& text(uint16_t tag, std::string_view text) { return item(tag, std::vector<uint8_t>(text.begin(), text.end())); }
    Writer& count(uint16_t tag, uint16_t n) { return item(tag, Record(2).word(0, n)); }

    Writer& marker(uint16_t first = 0) { return item(QueryFileTags::Marker, Record(4).word(0, first)); }
    Writer& header(uint16_t major, uint16_t minor, char letter, uint16_t trailing)
    {
        // The trailing count starts at the odd offset 9: the records are packed, without
        // alignment. Bytes 5 to 8 stay zero.
        return item(QueryFileTags::Header,
            Record(QueryFileSizes::Header).word(0, major).word(2, minor).byte(4, static_cast<uint8_t>(letter)).word(
                9, trailing));
    }
    // Each text ends in a zero byte and an empty one is just that byte, so later texts keep their
    // place: "SQLite", "", "sample.sqlite", "" take 7 + 1 + 14 + 1 = 23 bytes.
    Writer& logon(std::initializer_list<std::string_view> texts)
    {
        std::vector<uint8_t> payload;
        for (const std::string_view text : texts) {
            payload.insert(payload.end(), text.begin(), text.end());
            payload.push_back(0);
        }
        return item(QueryFileTags::Logon, payload);
    }
    // A 0x5006 table with its texts; the caller adds the logon, fields,
    // indexes and items.
    Writer& table(uint32_t id, uint16_t fields, uint16_t indexes, uint16_t items, std::string_view library,
        std::string_view alias, std::string_view name, std::string_view qualifier = {})
    {
        item(QueryFileTags::Table,
            Record(QueryFileSizes::Table).dword(0, id).word(4, 3).word(8, fields).word(10, indexes).word(12, items));
        text(QueryFileTags::ServerLibrary, library);
        // An empty alias or qualifier leaves its item out, whereas an empty library above is still
        // written, as an item of length zero.
        if (!alias.empty())
            text(QueryFileTags::Alias, alias);
        text(QueryFileTags::TableName, name);
        if (!qualifier.empty())
            text(QueryFileTags::Qualifier, qualifier);
        return *this;
    }
    Writer& field(uint32_t id, uint16_t type, uint16_t length, std::string_view name, uint16_t native = 0,
        std::string_view description = {}, std::string_view tableText = {})
    {
        item(QueryFileTags::Field, Record(QueryFileSizes::Field).dword(0, id).word(4, type).word(6, length).word(14, native));
        text(QueryFileTags::FieldName, name);
        // The table text is written before the description, the reverse of the parameter order.
        // Either is left out when empty.
        if (!tableText.empty())
            text(QueryFileTags::FieldTable, tableText);
        if (!description.empty())
            text(QueryFileTags::FieldDescription, description);
        return *this;
    }
    // Keys take four bytes each from offset 4, so 18 fit before the count at 78. The default
    // 0xFFFF means the real number of keys; another value writes a count that need not match them.
    Writer& index(uint32_t id, std::initializer_list<uint16_t> keys, uint16_t countOverride = 0xFFFF)
    {
        Record record(QueryFileSizes::Index);
        record.dword(0, id);
        size_t at = 4;
        for (const uint16_t key : keys) {
            record.dword(at, key);
            at += 4;
        }
        record.word(78, countOverride == 0xFFFF ? static_cast<uint16_t>(keys.size()) : countOverride);
        return item(QueryFileTags::Index, record);
    }
    // A negative number is stored in two's complement: -2 becomes FE FF.
    Writer& tableItem(uint32_t id, uint16_t word, int16_t number)
    {
        return item(QueryFileTags::TableItem,
            Record(QueryFileSizes::TableItem).dword(0, id).word(4, word).word(12, static_cast<uint16_t>(number)));
    }
    Writer& query(uint16_t tables, uint16_t links)
    {
        return item(QueryFileTags::Query, Record(QueryFileSizes::Query).word(4, tables).word(12, links));
    }
    // `entries` announces the columns that follow. The sample gives 5 for its first dictionary
    // table and then adds two field columns, two formula columns and one ignored column.
    Writer& queryTable(uint32_t key, uint32_t tableId, uint16_t entries)
    {
        return item(QueryFileTags::QueryTable,
            Record(QueryFileSizes::QueryTable).dword(0, key).dword(4, tableId).word(8, entries));
    }
    Writer& fieldColumn(uint32_t key, uint32_t fieldId, std::string_view name, uint16_t summary = 0,
        uint16_t modifier = 0)
    {
        item(QueryFileTags::FieldColumn,
            Record(QueryFileSizes::FieldColumn).dword(0, key).dword(4, fieldId).word(8, summary).word(10, modifier));
        return text(QueryFileTags::ColumnName, name);
    }
    Writer& formulaColumn(uint32_t key, std::string_view name, std::string_view formula)
    {
        item(QueryFileTags::FormulaColumn, Record(QueryFileSizes::FormulaColumn).dword(0, key));
        text(QueryFileTags::ColumnName, name);
        return text(QueryFileTags::FormulaText, formula);
    }
    // Two lists of four-byte ids share the record: from-fields at 12 to 51 and to-indexes at 52 to
    // 91, ten each. An eleventh from-field would land in the second list. Their counts follow at
    // 92 and 94, and `fromCount` can replace the first, as in index().
    Writer& link(uint32_t key, uint32_t from, uint32_t to, std::initializer_list<uint32_t> fromFields,
        std::initializer_list<uint32_t> toIndexes, uint16_t join, uint16_t fromCount = 0xFFFF)
    {
        Record record(QueryFileSizes::Link);
        record.dword(0, key).dword(4, from).dword(8, to);
        size_t at = 12;
        for (const uint32_t id : fromFields) {
            record.dword(at, id);
            at += 4;
        }
        at = 52;
        for (const uint32_t id : toIndexes) {
            record.dword(at, id);
            at += 4;
        }
        record.word(92, fromCount == 0xFFFF ? static_cast<uint16_t>(fromFields.size()) : fromCount)
            .word(94, static_cast<uint16_t>(toIndexes.size()))
            .word(100, join);
        return item(QueryFileTags::Link, record);
    }
    // Tables and links are counted at the same offsets as in query(). Both texts are written even
    // when empty.
    Writer& dictionary(uint16_t tables, uint16_t links, uint16_t sorts, uint16_t selections, uint16_t formulas,
        uint16_t option, std::string_view queryName, std::string_view section)
    {
        item(QueryFileTags::Dictionary, Record(QueryFileSizes::Dictionary)
                                            .word(4, tables)
                                            .word(12, links)
                                            .word(14, sorts)
                                            .word(16, selections)
                                            .word(18, formulas)
                                            .word(20, option));
        text(QueryFileTags::QueryName, queryName);
        return text(QueryFileTags::SectionName, section);
    }
    Writer& sort(uint32_t key, uint32_t column, uint32_t order)
    {
        return item(QueryFileTags::Sort, Record(QueryFileSizes::Sort).dword(0, key).dword(4, column).dword(8, order));
    }
    // The count at 14 comes from the list itself, so it agrees with the value items written after
    // the record.
    Writer& selection(uint32_t key, uint32_t column, uint16_t op, std::initializer_list<std::string_view> values)
    {
        item(QueryFileTags::Selection, Record(QueryFileSizes::Selection)
                                           .dword(0, key)
                                           .dword(4, column)
                                           .word(8, op)
                                           .word(14, static_cast<uint16_t>(values.size())));
        for (const std::string_view value : values)
            text(QueryFileTags::SelectionValue, value);
        return *this;
    }
    // Each entry is the type, then a pair of the number stored at offset 6 and the name. Every
    // column becomes two items, its record and its name.
    Writer& resultColumns(std::initializer_list<std::pair<uint16_t, std::pair<uint16_t, std::string_view>>> columns)
    {
        item(QueryFileTags::ResultColumns, Record(QueryFileSizes::ResultColumns).word(0, static_cast<uint16_t>(columns.size())));
        for (const auto& [type, rest] : columns) {
            item(QueryFileTags::ResultColumn, Record(QueryFileSizes::ResultColumn).word(0, type).word(6, rest.first));
            text(QueryFileTags::ResultColumnName, rest.second);
        }
        return *this;
    }
    // A prompt value; `value` is the default value's bytes (a text for type
    // 11).
    Writer& prompt(std::string_view name, std::string_view promptText, uint16_t type, bool hasDefault,
        const std::vector<uint8_t>& value = {}, size_t size = QueryFileSizes::PromptValue)
    {
        // The name has 256 bytes from 6, the prompt text 256 from 262, and the default value
        // starts at 518. A `size` of 520 keeps two bytes of the value; name and prompt text are
        // not cut and must fit. The value is written whatever `hasDefault` says.
        Record record(size);
        record.word(0, hasDefault ? 1 : 0).word(2, hasDefault ? 1 : 0).word(4, type).text(6, name).text(262, promptText);
        // A record cut short keeps what fits.
        for (size_t index = 0; index < value.size() && 518 + index < size; ++index)
            record.byte(518 + index, value[index]);
        return item(QueryFileTags::PromptValue, record);
    }

    // A reference into the writer: copy it before the writer goes away, as the seed list does with
    // its temporary ones.
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    void put(uint16_t value)
    {
        m_bytes.push_back(static_cast<uint8_t>(value));
        m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    std::vector<uint8_t> m_bytes;
};

// Adds no zero at the end; in a prompt record the unused bytes after the text serve as one.
inline std::vector<uint8_t> textBytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace QueryFileWriting
