/*
 * Builds test files in memory as byte vectors, writes them to disk and reads files back. The put
 * functions append to the vector they are given, so the order of calls is the file layout, and no
 * length or offset is patched afterwards. cacheFile puts the header first, then the connections
 * and the commands, each list behind its count, while the block and bitmap functions return
 * vectors that stand alone. Fields that the caller does not choose get zeros or fixed values.
 */
#pragma once
// The test side's writer of the files a data report design comes with:
// the data environment's binary cache file, the companion block file's
// data-source name and picture blocks, a small bitmap, and plain files.
// It writes the layouts field by field, as the readers expect them.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace designfixture {

using Bytes = std::vector<uint8_t>;

// Low byte first: 0x1234 is appended as 34 12. put32 keeps the same order.
inline void put16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void put32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

inline void putZeros(Bytes& bytes, size_t count)
{
    bytes.insert(bytes.end(), count, 0);
}

// A count as the cache file writes it: one byte, or FF and 16 bits.
inline void putCount(Bytes& bytes, uint32_t count)
{
    // FF marks the long form, so 255 itself already needs it: 254 becomes FE, 255 becomes FF FF
    // 00. The long form holds at most 65535.
    if (count < 0xFF) {
        bytes.push_back(static_cast<uint8_t>(count));
        return;
    }
    bytes.push_back(0xFF);
    put16(bytes, static_cast<uint16_t>(count));
}

// A 32-bit byte length and UTF-16LE text.
inline void putString(Bytes& bytes, const std::u16string& text)
{
    // The length counts bytes, not characters, and no terminator follows: p1 is written as 04 00
    // 00 00 70 00 31 00, and an empty text as four zero bytes.
    put32(bytes, static_cast<uint32_t>(text.size() * 2));
    for (const char16_t c : text)
        put16(bytes, c);
}

// A flag of exactly 1 makes putConnection append two more strings; other values append none.
struct CacheConnection {
    std::u16string name;
    std::u16string connectionString;
    uint16_t flagA = 0;
    uint16_t flagB = 0;
};

// Beyond the three texts this holds only counts; putCommand makes up the content of the counted
// records.
struct CacheCommand {
    std::u16string name;
    std::u16string text;
    std::u16string connection;
    uint32_t fields = 0;
    uint32_t recordsP = 0;
    uint32_t recordsQ = 0;
    uint32_t recordsR = 0;
    uint32_t skippedItems = 0;
};

// A fixed part of 34 bytes comes first, with flagA at offset 18 and flagB at 20, then the strings.
// The differing fill numbers make a field read at the wrong width visible.
inline void putConnection(Bytes& bytes, const CacheConnection& connection)
{
    put32(bytes, 1);
    put32(bytes, 2);
    put32(bytes, 3);
    put16(bytes, 4);
    put32(bytes, 5);
    put16(bytes, connection.flagA);
    put16(bytes, connection.flagB);
    put16(bytes, 6);
    bytes.push_back(7);
    bytes.push_back(8);
    put16(bytes, 9);
    put16(bytes, 10);
    put32(bytes, 11);
    putString(bytes, connection.name);
    putString(bytes, connection.connectionString);
    putString(bytes, u"unused one");
    putString(bytes, u"unused two");
    if (connection.flagA == 1) {
        putString(bytes, u"a1");
        putString(bytes, u"a2");
    }
    if (connection.flagB == 1) {
        putString(bytes, u"b1");
        putString(bytes, u"b2");
    }
}

inline void putRecordP(Bytes& bytes)
{
    putZeros(bytes, 32);
    for (const char16_t* text : {u"p1", u"p2", u"p3"})
        putString(bytes, text);
}

inline void putCommand(Bytes& bytes, const CacheCommand& command)
{
    // The terms are runs of fields: 20 + 2 + 12 + 14 + 8 = 56 bytes before the name.
    putZeros(bytes, 5 * 4 + 2 + 3 * 4 + 7 * 2 + 2 * 4);
    putString(bytes, command.name);
    putString(bytes, command.text);
    putString(bytes, command.connection);
    putString(bytes, u"x");
    putString(bytes, u"y");
    put32(bytes, command.fields);
    for (uint32_t at = 0; at < command.fields; ++at) {
        putString(bytes, u"field");
        putString(bytes, u"caption");
        putZeros(bytes, 6 * 4 + 2 + 16);
        putString(bytes, u"last");
    }
    put32(bytes, command.recordsP);
    for (uint32_t at = 0; at < command.recordsP; ++at)
        putRecordP(bytes);
    putString(bytes, u"between");
    // The P records are written a second time, again behind their own count.
    put32(bytes, command.recordsP);
    for (uint32_t at = 0; at < command.recordsP; ++at)
        putRecordP(bytes);
    put32(bytes, command.recordsQ);
    for (uint32_t at = 0; at < command.recordsQ; ++at) {
        for (const char16_t* text : {u"q1", u"q2", u"q3"})
            putString(bytes, text);
        putZeros(bytes, 8);
        putRecordP(bytes);
    }
    putString(bytes, u"after");
    put32(bytes, command.recordsR);
    for (uint32_t at = 0; at < command.recordsR; ++at) {
        put16(bytes, 1);
        putString(bytes, u"r1");
        put16(bytes, 2);
        putString(bytes, u"r2");
    }
    // Zero items end the record with a single 32-bit 0. Otherwise a 1, the number and 41 bytes per
    // item follow, so 3 items take 4 + 4 + 123 bytes.
    put32(bytes, command.skippedItems ? 1 : 0);
    if (command.skippedItems) {
        put32(bytes, command.skippedItems);
        putZeros(bytes, size_t(command.skippedItems) * 41);
    }
}

// A whole cache file; `designer` in ANSI bytes.
inline Bytes cacheFile(const std::string& designer, const std::vector<CacheConnection>& connections,
    const std::vector<CacheCommand>& commands, uint8_t typedValue = 8)
{
    Bytes bytes(24, 0);
    bytes.push_back(0xFF);
    bytes.push_back(0xCC);
    putZeros(bytes, 96);
    putCount(bytes, static_cast<uint32_t>(designer.size()));
    bytes.insert(bytes.end(), designer.begin(), designer.end());
    bytes.push_back(0);
    const std::string kind = "DEDesigner.DataEnvironment";
    putCount(bytes, static_cast<uint32_t>(kind.size()));
    bytes.insert(bytes.end(), kind.begin(), kind.end());
    // This byte decides how many bytes follow: 1 for 0, 18 for 2, 4 for 7 to 10 and none for other
    // values. Everything after it shifts accordingly.
    bytes.push_back(typedValue);
    if (typedValue == 0)
        putZeros(bytes, 1);
    else if (typedValue == 2)
        putZeros(bytes, 18);
    else if (typedValue >= 7 && typedValue <= 10)
        putZeros(bytes, 4);
    bytes.push_back(0x4C);
    bytes.push_back(0x42);
    putZeros(bytes, 22);
    put32(bytes, 0x12344321);
    putZeros(bytes, 56);
    put32(bytes, 4);
    put32(bytes, static_cast<uint32_t>(connections.size()));
    for (const CacheConnection& connection : connections)
        putConnection(bytes, connection);
    put32(bytes, static_cast<uint32_t>(commands.size()));
    for (const CacheCommand& command : commands)
        putCommand(bytes, command);
    return bytes;
}

// The data-source name block: 8 bytes, the length byte, the ANSI name.
inline Bytes dataSourceBlock(const std::string& name)
{
    Bytes bytes(8, 0xAB);
    bytes.push_back(static_cast<uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

// The picture block: 24 bytes, the picture's length, the picture.
inline Bytes pictureBlock(const Bytes& picture, uint32_t length)
{
    // The length is given apart from the picture, so a test can state one that does not match the
    // bytes. The picture begins at 24 + 4 = 28.
    Bytes bytes(24, 0x11);
    put32(bytes, length);
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    return bytes;
}

// A 24-bit bitmap file of `width` x `height` pixels, all of one colour,
// at `pixelsPerMetre`.
inline Bytes bitmapFile(int32_t width, int32_t height, int32_t pixelsPerMetre = 3780)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4 gives
    // 16 in integer division.
    const uint32_t row = static_cast<uint32_t>((width * 3 + 3) / 4 * 4);
    const uint32_t image = row * static_cast<uint32_t>(height);
    Bytes bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    put32(bytes, 54 + image);
    put32(bytes, 0);
    put32(bytes, 54);
    put32(bytes, 40);
    put32(bytes, static_cast<uint32_t>(width));
    put32(bytes, static_cast<uint32_t>(height));
    put16(bytes, 1);
    put16(bytes, 24);
    put32(bytes, 0);
    put32(bytes, image);
    // The default of 3780 pixels per metre is about 96 per inch, as 3780 x 0.0254 is 96.0.
    put32(bytes, static_cast<uint32_t>(pixelsPerMetre));
    put32(bytes, static_cast<uint32_t>(pixelsPerMetre));
    put32(bytes, 0);
    put32(bytes, 0);
    for (uint32_t at = 0; at < image; ++at)
        bytes.push_back(static_cast<uint8_t>(at % 3 == 2 ? 0xC0 : 0x40));
    return bytes;
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    // Binary mode keeps line feeds as they are, so offsets in the file match the vector; trunc
    // drops what an existing file held.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    writeFile(path, Bytes(text.begin(), text.end()));
}

inline Bytes readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty result, the same as an empty file. The buffer
    // iterators skip no whitespace.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace designfixture
