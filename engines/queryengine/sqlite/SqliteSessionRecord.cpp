/*
 * Turns a SqliteSessionImage into the flat bytes of a session and back. Encoding appends
 * connections, tables, links and objects in that order, and decoding needs the same order, because
 * a table is checked against the connections already read, a link against the tables, and an
 * object against the tables or links. A count or text length is tested against the caller's limits
 * and the bytes left before memory is sized by it. Older sessions are brought to the current
 * meaning as they are read, so the image does not tell which version it came from.
 */
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"

#include "engines/queryengine/common/QEValues.h"

#include <cstring>

namespace {

constexpr uint8_t Magic[4] = {'L', 'Q', 'E', 'S'};
constexpr uint16_t Version = 3;
// Sessions of version 1 name no driver: theirs is SQLite.
constexpr uint16_t FirstVersion = 1;
// Sessions before version 3 give a text column's length in characters.
constexpr uint16_t FirstByteLengthVersion = 3;

// A text column's length of an older session in the bytes the engine now
// gives it; a length no text holds stays as it is, for the reader to refuse
// as it would any other.
int32_t textLengthInBytes(int32_t characters)
{
    // The range is tested first, so a negative or oversized length never reaches TextByteLength.
    return characters >= 0 && characters <= qevalues::MaxTextLength ? qevalues::TextByteLength(characters)
                                                                      : characters;
}

// Numbers go out by shifts, lowest byte first, so the result does not depend on the machine's own
// byte order: u32(0x01020304) appends 04 03 02 01.
class Writer {
public:
    void bytes(const void* data, size_t size)
    {
        const auto* from = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), from, from + size);
    }
    void u8(uint8_t value) { m_bytes.push_back(value); }
    void u16(uint16_t value)
    {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value)
    {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    // The count is in UTF-16 units and no terminator follows: a text of two units takes 4 + 2 * 2
    // = 8 bytes.
    void text(const std::u16string& value)
    {
        u32(static_cast<uint32_t>(value.size()));
        for (char16_t unit : value)
            u16(unit);
    }
    // Moves the buffer out, so this has to be the last call on a writer.
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// A cursor over bytes it does not own. m_at stays at or below m_size, which keeps every m_size -
// m_at from wrapping. The limits are held by reference too, so both must outlive the reader. A
// failed read may leave the image partly filled; DecodeSqliteSession clears it.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size, const SqliteSessionLimits& limits)
        : m_bytes(bytes), m_size(size), m_limits(limits)
    {
    }

    bool u8(uint8_t& value)
    {
        if (m_size - m_at < 1)
            return false;
        value = m_bytes[m_at++];
        return true;
    }
    bool u16(uint16_t& value)
    {
        if (m_size - m_at < 2)
            return false;
        value = static_cast<uint16_t>(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
        m_at += 2;
        return true;
    }
    bool u32(uint32_t& value)
    {
        uint16_t low = 0;
        uint16_t high = 0;
        // All four bytes are required up front, so a value cut short does not use up its low half.
        if (m_size - m_at < 4 || !u16(low) || !u16(high))
            return false;
        value = uint32_t{low} | uint32_t{high} << 16;
        return true;
    }
    bool i32(int32_t& value)
    {
        uint32_t raw = 0;
        if (!u32(raw))
            return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool text(std::u16string& value)
    {
        uint32_t units = 0;
        // The bytes left are halved instead of the units doubled, so no length can overflow the
        // test. With 7 bytes left, 3 units pass and 4 do not.
        if (!u32(units) || units > m_limits.maxTextUnits || (m_size - m_at) / 2 < units)
            return false;
        value.resize(units);
        // The test above already covers these reads, so their results need no check.
        for (char16_t& unit : value) {
            uint16_t raw = 0;
            (void)u16(raw);
            unit = raw;
        }
        return true;
    }
    // A count of entries of at least `entryBytes` each, within `limit` and
    // within what is left, so that no count makes a large allocation.
    bool count(uint32_t& value, size_t limit, size_t entryBytes)
    {
        // With 50 bytes left and entries of at least 21 bytes, 50 / 21 gives 2, so a count of 3 is
        // refused before anything is resized.
        return u32(value) && value <= limit && (m_size - m_at) / entryBytes >= value;
    }
    bool atEnd() const { return m_at == m_size; }
    const SqliteSessionLimits& limits() const { return m_limits; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    const SqliteSessionLimits& m_limits;
};

bool readConnections(Reader& in, uint16_t version, SqliteSessionImage& image)
{
    uint32_t count = 0;
    // Nine bytes are the least a connection takes: 4 for the path's length, 1 for read-only and 4
    // for the property count. The driver byte is left out of the sum because version 1 lacks it.
    if (!in.count(count, in.limits().maxConnections, 9))
        return false;
    image.connections.resize(count);
    for (SqliteSessionImage::Connection& connection : image.connections) {
        uint8_t readOnly = 0;
        uint8_t driver = SqliteSessionImage::SqliteDriver;
        uint32_t properties = 0;
        // These tests consume bytes from left to right, so their order is the order of the format.
        // For version 1 the driver byte is not read and the default set above stands.
        if (!in.text(connection.path) || !in.u8(readOnly) || readOnly > 1
            || (version > FirstVersion && (!in.u8(driver) || driver > SqliteSessionImage::OdbcDriver))
            || !in.count(properties, in.limits().maxProperties, 8))
            return false;
        connection.driver = driver;
        connection.readOnly = readOnly != 0;
        connection.properties.resize(properties);
        for (auto& [name, value] : connection.properties)
            if (!in.text(name) || !in.text(value))
                return false;
    }
    return true;
}

bool readTables(Reader& in, uint16_t version, SqliteSessionImage& image)
{
    uint32_t count = 0;
    // The least a table takes is 21 bytes: connection 4, kind 1, three text lengths 12 and column
    // count 4. A column takes at least 12: a text length and two numbers.
    if (!in.count(count, in.limits().maxTables, 21))
        return false;
    image.tables.resize(count);
    for (SqliteSessionImage::Table& table : image.tables) {
        uint32_t columns = 0;
        if (!in.u32(table.connection) || table.connection >= image.connections.size() || !in.u8(table.kind)
            || (table.kind != SqliteSessionImage::DatabaseTable && table.kind != SqliteSessionImage::CommandTable)
            || !in.text(table.name) || !in.text(table.alias) || !in.text(table.command)
            || !in.count(columns, in.limits().maxColumns, 12))
            return false;
        table.columns.resize(columns);
        for (SqliteSessionImage::Column& column : table.columns) {
            if (!in.text(column.name) || !in.i32(column.valueType) || !in.i32(column.length))
                return false;
            if (version < FirstByteLengthVersion && column.valueType == qevalues::ValueType::String)
                column.length = textLengthInBytes(column.length);
        }
    }
    return true;
}

bool readLinks(Reader& in, SqliteSessionImage& image)
{
    uint32_t count = 0;
    if (!in.count(count, in.limits().maxLinks, 24))
        return false;
    image.links.resize(count);
    // True for a column that exists. The table index is tested first, since it is then used to
    // reach that table's columns.
    const auto names = [&](uint32_t table, uint32_t column) {
        return table < image.tables.size() && column < image.tables[table].columns.size();
    };
    for (SqliteSessionImage::Link& link : image.links) {
        if (!in.u32(link.fromTable) || !in.u32(link.fromColumn) || !in.u32(link.toTable) || !in.u32(link.toColumn)
            || !in.i32(link.comparison) || !in.i32(link.linkType))
            return false;
        if (!names(link.fromTable, link.fromColumn) || !names(link.toTable, link.toColumn))
            return false;
    }
    return true;
}

bool readObjects(Reader& in, SqliteSessionImage& image)
{
    uint32_t count = 0;
    if (!in.count(count, in.limits().maxTables + in.limits().maxLinks, 5))
        return false;
    image.objects.resize(count);
    for (SqliteSessionImage::Object& object : image.objects) {
        if (!in.u8(object.kind) || !in.u32(object.index))
            return false;
        // A kind that is neither table nor link has nothing available, so even index 0 is refused
        // below.
        const size_t available = object.kind == SqliteSessionImage::TableObject ? image.tables.size()
            : object.kind == SqliteSessionImage::LinkObject                    ? image.links.size()
                                                                                : 0;
        if (object.index >= available)
            return false;
    }
    return true;
}

} // namespace

// Writes the current version whatever the image was read from, and checks neither limits nor
// indexes: an image with a wrong index encodes without complaint and is refused on decoding.
std::vector<uint8_t> EncodeSqliteSession(const SqliteSessionImage& image)
{
    Writer out;
    out.bytes(Magic, sizeof Magic);
    out.u16(Version);
    out.u16(0);
    out.u32(static_cast<uint32_t>(image.connections.size()));
    for (const SqliteSessionImage::Connection& connection : image.connections) {
        out.text(connection.path);
        out.u8(connection.readOnly ? 1 : 0);
        out.u8(connection.driver);
        out.u32(static_cast<uint32_t>(connection.properties.size()));
        for (const auto& [name, value] : connection.properties) {
            out.text(name);
            out.text(value);
        }
    }
    out.u32(static_cast<uint32_t>(image.tables.size()));
    for (const SqliteSessionImage::Table& table : image.tables) {
        out.u32(table.connection);
        out.u8(table.kind);
        out.text(table.name);
        out.text(table.alias);
        out.text(table.command);
        out.u32(static_cast<uint32_t>(table.columns.size()));
        for (const SqliteSessionImage::Column& column : table.columns) {
            out.text(column.name);
            out.i32(column.valueType);
            out.i32(column.length);
        }
    }
    out.u32(static_cast<uint32_t>(image.links.size()));
    for (const SqliteSessionImage::Link& link : image.links) {
        out.u32(link.fromTable);
        out.u32(link.fromColumn);
        out.u32(link.toTable);
        out.u32(link.toColumn);
        out.i32(link.comparison);
        out.i32(link.linkType);
    }
    out.u32(static_cast<uint32_t>(image.objects.size()));
    for (const SqliteSessionImage::Object& object : image.objects) {
        out.u8(object.kind);
        out.u32(object.index);
    }
    return out.take();
}

HRESULT DecodeSqliteSession(const uint8_t* bytes, size_t size, SqliteSessionImage& image,
    const SqliteSessionLimits& limits)
{
    image = SqliteSessionImage();
    // Eight bytes hold the mark, the version and the reserved word; the later reads find out for
    // themselves whether the rest is there.
    if (!bytes || size < 8 || size > limits.maxBytes || std::memcmp(bytes, Magic, sizeof Magic) != 0)
        return E_FAIL;
    Reader in(bytes + 4, size - 4, limits);
    uint16_t version = 0;
    uint16_t reserved = 0;
    // The chain stops at the first part that fails. atEnd() comes last, so bytes after the object
    // list make the whole session fail.
    const bool read = in.u16(version) && version >= FirstVersion && version <= Version && in.u16(reserved)
        && readConnections(in, version, image)
        && readTables(in, version, image) && readLinks(in, image) && readObjects(in, image) && in.atEnd();
    // The lists may be half filled here; the image is emptied so that a caller sees either a whole
    // session or none.
    if (!read) {
        image = SqliteSessionImage();
        return E_FAIL;
    }
    return S_OK;
}
