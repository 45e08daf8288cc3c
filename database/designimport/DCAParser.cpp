/*
 * Walks the binary cache front to back with one cursor, m_position, and keeps from each record
 * only the strings that findCommandConnection needs. read chains its steps with &&, so each starts
 * where the one before stopped and the first failure ends the walk. The cursor moves only through
 * seek, skip and readBytes, which hold it within the span. The span is borrowed, so its bytes must
 * stay alive while reading goes on. A failed read can leave the records finished before the
 * failure in the lists.
 */
#include "database/designimport/DCAParser.h"

#include "database/designimport/DesignImportLimits.h"
#include "foundation/propsets/PropertyStreamIo.h"
#include "platform/nls/Locale.h"
#include "platform/nls/StringComparison.h"

#include <new>
#include <string>

namespace {

constexpr uint16_t Signature = 0xCCFF;
constexpr uint16_t ListMark = 0x424C;
constexpr uint32_t ListMagic = 0x12344321;
constexpr uint32_t ListVersion = 4;
// The least bytes of each kind of record: its numbers and the length
// words of its strings.
constexpr uint32_t LeastConnection = 34 + 4 * 4;
// 56 is the fixed block readCommandRecord skips (20 + 2 + 12 + 14 + 8) and 5 * 4 the length words
// of its first five strings. The eight 4s after them are five list counts, two single strings and
// the extra word, so an empty command takes 108 bytes. A minimum above the real one would make
// readRecordCount refuse good files.
constexpr uint32_t LeastCommand = 56 + 5 * 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4;
constexpr uint32_t LeastField = 4 + 4 + 24 + 2 + 16 + 4;
constexpr uint32_t LeastP = 32 + 3 * 4;
constexpr uint32_t LeastQ = 3 * 4 + 8 + LeastP;
constexpr uint32_t LeastR = 2 + 4 + 2 + 4;
constexpr uint32_t SkippedItem = 41;

bool isCommandWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

} // namespace

bool DCAParser::seek(size_t position)
{
    if (position > m_bytes.size())
        return false;
    m_position = position;
    return true;
}

bool DCAParser::skip(size_t count)
{
    // Comparing with what remains, instead of adding to m_position first, keeps a huge count from
    // wrapping past the check.
    if (count > remaining())
        return false;
    m_position += count;
    return true;
}

bool DCAParser::readBytes(size_t count, const uint8_t*& bytes)
{
    if (count > remaining())
        return false;
    bytes = m_bytes.data() + m_position;
    m_position += count;
    return true;
}

bool DCAParser::readU8(uint8_t& value)
{
    const uint8_t* bytes = nullptr;
    if (!readBytes(1, bytes))
        return false;
    value = bytes[0];
    return true;
}

bool DCAParser::readU16(uint16_t& value)
{
    const uint8_t* bytes = nullptr;
    if (!readBytes(2, bytes))
        return false;
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

bool DCAParser::readU32(uint32_t& value)
{
    const uint8_t* bytes = nullptr;
    if (!readBytes(4, bytes))
        return false;
    // Each byte is widened before its shift, since a top byte of 0x80 or more would otherwise
    // reach the sign bit of int.
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool DCAParser::readCount(uint32_t& count)
{
    uint8_t first = 0;
    if (!readU8(first))
        return false;
    // FF is only a prefix: the bytes FF 2C 01 give 300, and a count of 255 itself needs the long
    // form FF FF 00.
    if (first != 0xFF) {
        count = first;
        return true;
    }
    uint16_t wide = 0;
    if (!readU16(wide))
        return false;
    count = wide;
    return true;
}

bool DCAParser::readString(CString& text)
{
    uint32_t length = 0;
    const uint8_t* bytes = nullptr;
    if (!readU32(length) || length > DesignImportLimits::MaxCacheStringBytes || !readBytes(length, bytes))
        return false;
    std::u16string units;
    try {
        units.reserve(length / 2);
        // An odd last byte is consumed but gives no character: 5 bytes make two units. Writing at
        // + 1 < length also keeps a length of 0 from wrapping, as length - 1 would.
        for (uint32_t at = 0; at + 1 < length; at += 2)
            units.push_back(static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8));
    } catch (const std::bad_alloc&) {
        return false;
    }
    text = CString(std::move(units));
    return true;
}

bool DCAParser::skipStrings(int count)
{
    for (int at = 0; at < count; ++at) {
        uint32_t length = 0;
        if (!readU32(length) || !skip(length))
            return false;
    }
    return true;
}

bool DCAParser::readRecordCount(uint32_t leastBytes, uint32_t& count)
{
    // Dividing avoids the overflow a product of count and leastBytes could have. With 500 bytes
    // left and records of at least 50, a count of 11 is refused before any loop starts.
    return readU32(count) && count <= DesignImportLimits::MaxCacheRecords && count <= remaining() / leastBytes;
}

bool DCAParser::readHeader(const CString& designerName)
{
    uint16_t signature = 0;
    if (!readU16(signature) || signature != Signature || !skip(96))
        return false;
    uint32_t count = 0;
    const uint8_t* name = nullptr;
    if (!readCount(count) || !readBytes(count, name))
        return false;
    const CString read = PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(name), count);
    if (CompareStringW(LOCALE_USER_DEFAULT, 0, read.GetString(), read.GetLength(), designerName.GetString(),
            designerName.GetLength())
        != CSTR_EQUAL)
        return false;
    const std::u16string_view expected(DesignerText);
    const uint8_t* text = nullptr;
    // The size must match before the loop below, which indexes both texts up to expected.size().
    // The file holds one byte per character here, so each byte is compared with one UTF-16 unit of
    // the constant.
    if (!skip(1) || !readCount(count) || count != expected.size() || !readBytes(count, text))
        return false;
    for (size_t at = 0; at < expected.size(); ++at)
        if (text[at] != expected[at])
            return false;
    return true;
}

bool DCAParser::skipTypedValue()
{
    uint8_t type = 0;
    if (!readU8(type))
        return false;
    switch (type) {
    case 0:
        return skip(1);
    case 2:
        return skip(18);
    case 7:
    case 8:
    case 9:
    case 10:
        return skip(4);
    // An unlisted type is taken to have no bytes after its type byte; checkSignature then tests
    // the position by looking for its mark.
    default:
        return true;
    }
}

bool DCAParser::checkSignature()
{
    uint16_t mark = 0;
    uint32_t magic = 0;
    uint32_t version = 0;
    return readU16(mark) && mark == ListMark && skip(22) && readU32(magic) && magic == ListMagic && skip(56)
        && readU32(version) && version == ListVersion;
}

bool DCAParser::readConnection()
{
    uint16_t flagA = 0;
    uint16_t flagB = 0;
    DCAConnection connection;
    if (!skip(4 + 4 + 4 + 2 + 4) || !readU16(flagA) || !readU16(flagB) || !skip(2 + 1 + 1 + 2 + 2 + 4)
        || !readString(connection.name) || !readString(connection.connectionString) || !skipStrings(2))
        return false;
    // Each flag adds two strings only when it is exactly 1; LeastConnection leaves them out
    // because they may be absent.
    if (flagA == 1 && !skipStrings(2))
        return false;
    if (flagB == 1 && !skipStrings(2))
        return false;
    try {
        m_connections.push_back(std::move(connection));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DCAParser::readField()
{
    return skipStrings(2) && skip(6 * 4 + 2 + 16) && skipStrings(1);
}

bool DCAParser::skipRecordP()
{
    return skip(32) && skipStrings(3);
}

bool DCAParser::skipRecordQ()
{
    return skipStrings(3) && skip(8) && skipRecordP();
}

bool DCAParser::skipRecordR()
{
    return skip(2) && skipStrings(1) && skip(2) && skipStrings(1);
}

bool DCAParser::readCommandRecord()
{
    DCACommand command;
    if (!skip(5 * 4 + 2 + 3 * 4 + 7 * 2 + 2 * 4) || !readString(command.name) || !readString(command.commandText)
        || !readString(command.connectionName) || !skipStrings(2))
        return false;
    const auto each = [&](uint32_t least, auto&& reader) {
        uint32_t count = 0;
        if (!readRecordCount(least, count))
            return false;
        for (uint32_t at = 0; at < count; ++at)
            if (!reader())
                return false;
        return true;
    };
    // The order is the file's layout: fields, P, a string, P, Q, a string, R. No marker is checked
    // between the lists, so a step left out would shift the reads after it.
    if (!each(LeastField, [&] { return readField(); }) || !each(LeastP, [&] { return skipRecordP(); })
        || !skipStrings(1) || !each(LeastP, [&] { return skipRecordP(); })
        || !each(LeastQ, [&] { return skipRecordQ(); }) || !skipStrings(1)
        || !each(LeastR, [&] { return skipRecordR(); }))
        return false;
    uint32_t extra = 0;
    if (!readU32(extra))
        return false;
    if (extra != 0) {
        uint32_t items = 0;
        // Bounding items first keeps the product within what remains, so it cannot overflow
        // size_t.
        if (!readU32(items) || items > remaining() / SkippedItem || !skip(size_t(items) * SkippedItem))
            return false;
    }
    try {
        m_commands.push_back(std::move(command));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DCAParser::readLists()
{
    uint32_t count = 0;
    if (!readRecordCount(LeastConnection, count))
        return false;
    for (uint32_t at = 0; at < count; ++at)
        if (!readConnection())
            return false;
    if (!readRecordCount(LeastCommand, count))
        return false;
    for (uint32_t at = 0; at < count; ++at)
        if (!readCommandRecord())
            return false;
    return true;
}

bool DCAParser::read(const CString& designerName)
{
    // A parser can be read twice; without clearing, records of the earlier run would come first in
    // the searches.
    m_connections.clear();
    m_commands.clear();
    return seek(HeaderAt) && readHeader(designerName) && skipTypedValue() && checkSignature() && readLists();
}

bool DCAParser::findCommandConnection(const CString& designerName, const CString& commandName,
    DCACommandConnection& found) const
{
    const DCACommand* command = nullptr;
    for (const DCACommand& each : m_commands) {
        if (each.name == commandName) {
            command = &each;
            break;
        }
    }
    if (!command)
        return false;
    const DCAConnection* connection = nullptr;
    for (const DCAConnection& each : m_connections) {
        if (each.name == command->connectionName) {
            connection = &each;
            break;
        }
    }
    if (!connection)
        return false;
    // found is written only after both lookups succeed, so a false result leaves it untouched.
    // Designer Env and command Orders give the alias Env_Orders.
    found.tableAlias = designerName + u"_" + command->name;
    found.connectionString = connection->connectionString;
    int start = 0;
    while (start < command->commandText.GetLength() && isCommandWhiteSpace(command->commandText[start]))
        ++start;
    found.commandText = command->commandText.Mid(start);
    return true;
}
