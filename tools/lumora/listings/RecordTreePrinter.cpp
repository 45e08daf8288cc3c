#include "tools/lumora/listings/RecordTreePrinter.h"

#include "foundation/codecs/CSZFileBufferCompressor.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/records/RecordArchiveLimits.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <ostream>

namespace {

// Any stored version is accepted, so the header record of every archive
// kind can be read.
constexpr uint16_t AnyVersion = 0xFFFF;
// The flag bits of a record's first byte that the tree needs.
constexpr uint8_t LengthBits = 0xC0;
constexpr uint8_t Length4 = 0xC0;
constexpr uint8_t Length2 = 0x80;
constexpr uint8_t Length1 = 0x40;
constexpr uint8_t VersionFlag = 0x20;
constexpr uint8_t CountedStringsFlag = 0x10;
constexpr uint8_t ScrambledFlag = 0x08;
constexpr uint8_t LongTagFlag = 0x04;
// Without a long tag the two low bits of the first byte belong to the tag.
constexpr uint8_t TagBitsMask = 0x03;
// The largest tag a tag word holds alone; a flag word comes only before a
// larger one.
constexpr uint16_t MaxShortTag = 0x3FF;
// The flags an archive gives every record it writes.
constexpr uint8_t SharedFlagBits = CountedStringsFlag | ScrambledFlag;
constexpr uint32_t ReadChunk = 1 << 16;
constexpr size_t HexBytesPerLine = 16;

using ArchiveStyle = RecordTreePrinter::ArchiveStyle;

// The archives that count their strings and scramble their records, the
// report file's and the data sources', also write every version word and
// only 4-byte lengths; plain archives and the encapsulated pages' do
// neither, so their records show no more than their shared flags.
constexpr uint8_t ReportFileArchiveFlags = CountedStringsFlag | ScrambledFlag;

// A record's header as the tree shows it.
struct RecordHeader {
    // The first byte, without the tag's bits when they belong to the tag.
    uint8_t flags = 0;
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    uint32_t headerSize = 0;
    // The byte the record's content is enciphered with, 0 for none.
    uint8_t scramble = 0;
    // The second byte of the flag word, which the archive writes as 0.
    uint8_t flagWordLow = 0;
};

// Decodes the record at `at` of the bytes before `end`, every byte taken
// xor `key` (the scrambling of the records around it). False when the
// header or the content would run past `end`.
bool decodeHeader(const uint8_t* bytes, size_t at, size_t end, uint8_t key, RecordHeader& header)
{
    size_t next = at;
    auto take = [&](size_t count, uint32_t& value) {
        if (end - next < count)
            return false;
        value = 0;
        for (size_t i = 0; i < count; ++i)
            value = (value << 8) | static_cast<uint8_t>(bytes[next + i] ^ key);
        next += count;
        return true;
    };
    uint32_t first = 0;
    if (!take(2, first))
        return false;
    const auto flags = static_cast<uint8_t>(first >> 8);
    uint32_t tag = ((flags & TagBitsMask) << 8) | (first & 0xFF);
    if ((flags & LongTagFlag) && !take(2, tag))
        return false;
    uint32_t version = AnyVersion;
    if ((flags & VersionFlag) && !take(2, version))
        return false;
    const uint8_t lengthBits = flags & LengthBits;
    const size_t lengthSize = lengthBits == Length4 ? 4 : lengthBits == Length2 ? 2 : lengthBits == Length1 ? 1 : 0;
    uint32_t length = 0;
    if (!take(lengthSize, length) || length > end - next)
        return false;
    header.flags = (flags & LongTagFlag) ? flags : static_cast<uint8_t>(flags & ~TagBitsMask);
    header.tag = static_cast<uint16_t>(tag);
    header.version = static_cast<uint16_t>(version);
    header.length = length;
    header.headerSize = static_cast<uint32_t>(next - at);
    header.scramble = (flags & ScrambledFlag) ? static_cast<uint8_t>(tag) : 0;
    header.flagWordLow = (flags & LongTagFlag) ? static_cast<uint8_t>(first) : 0;
    return true;
}

// Whether the archive of `style` writes a record with this header.
bool fitsArchive(const RecordHeader& header, const ArchiveStyle& style)
{
    if ((header.flags & LongTagFlag)
        && (header.tag <= MaxShortTag || (header.flags & TagBitsMask) || header.flagWordLow != 0))
        return false;
    if (style.flagsShared && (header.flags & SharedFlagBits) != style.sharedFlags)
        return false;
    if (style.alwaysVersion && !(header.flags & VersionFlag))
        return false;
    const uint8_t lengthBits = header.flags & LengthBits;
    return !(style.longLengthsOnly && (lengthBits == Length1 || lengthBits == Length2));
}

// How the archive of the top-level records from `at` to `end`, which
// parse, writes its records.
ArchiveStyle styleOf(const uint8_t* bytes, size_t at, size_t end)
{
    ArchiveStyle style;
    RecordHeader header;
    for (bool first = true; at < end && decodeHeader(bytes, at, end, 0, header); first = false) {
        const auto shared = static_cast<uint8_t>(header.flags & SharedFlagBits);
        if (first)
            style.sharedFlags = shared;
        else if (shared != style.sharedFlags)
            style.flagsShared = false;
        at += header.headerSize + size_t{header.length};
    }
    style.alwaysVersion = style.longLengthsOnly = style.marksEveryRecord =
        style.flagsShared && style.sharedFlags == ReportFileArchiveFlags;
    return style;
}

// Whether the bytes from `at` to `end` are records that fill them exactly;
// `failedAt` receives the offset of the first one that is not. Only the
// headers at this level are read, so every byte of a body is looked at by
// a bounded number of these walks, whatever its depth.
bool isRecords(const uint8_t* bytes, size_t at, size_t end, uint8_t key, size_t& failedAt)
{
    RecordHeader header;
    while (at < end) {
        failedAt = at;
        if (!decodeHeader(bytes, at, end, key, header))
            return false;
        at += header.headerSize + size_t{header.length};
    }
    return true;
}

// Where the records of the archive of `style` that the content from `at`
// to `end` begins with end: `end` when they fill it, `at` when it holds
// none or only bare tag words. Records followed by fields are told apart
// only in an archive that marks every record, with its flags, version word
// and length; in any other, content that is not wholly records is data.
size_t recordsEnd(const uint8_t* bytes, size_t at, size_t end, uint8_t key, const ArchiveStyle& style)
{
    const size_t start = at;
    RecordHeader header;
    bool moreThanTagWords = false;
    while (at < end && decodeHeader(bytes, at, end, key, header) && fitsArchive(header, style)) {
        moreThanTagWords = moreThanTagWords || header.headerSize > 2;
        at += header.headerSize + size_t{header.length};
    }
    if (!moreThanTagWords || (at < end && !style.marksEveryRecord))
        return start;
    return at;
}

void writeIndent(std::ostream& out, size_t depth)
{
    static const char spaces[] = "                                                                ";
    for (size_t left = depth * 2; left > 0;) {
        const size_t part = std::min(left, sizeof(spaces) - 1);
        out.write(spaces, static_cast<std::streamsize>(part));
        left -= part;
    }
}

void printLine(std::ostream& out, const RecordHeader& record, size_t depth, const std::string& suffix)
{
    char text[96];
    if (record.flags & VersionFlag) {
        std::snprintf(text, sizeof(text), "tag %u version 0x%X length %u flags 0x%02X", record.tag, record.version,
            record.length, record.flags);
    } else {
        std::snprintf(text, sizeof(text), "tag %u version default length %u flags 0x%02X", record.tag, record.length,
            record.flags);
    }
    writeIndent(out, depth);
    out << text << suffix << '\n';
}

// The first `shown` of the `size` bytes at `data`, every byte taken xor
// `key`, 16 to a line after their offset, then how many more there are.
void printData(std::ostream& out, const uint8_t* data, size_t size, uint8_t key, size_t depth, size_t shown)
{
    shown = std::min(shown, size);
    // Room for an offset of eight digits, the largest a record's length gives.
    char text[16 + 3 * HexBytesPerLine];
    for (size_t line = 0; line < shown; line += HexBytesPerLine) {
        int written = std::snprintf(text, sizeof(text), "%04zX ", line);
        for (size_t at = line; at < std::min(shown, line + HexBytesPerLine); ++at)
            written += std::snprintf(text + written, sizeof(text) - static_cast<size_t>(written), " %02X",
                static_cast<uint8_t>(data[at] ^ key));
        writeIndent(out, depth);
        out << text << '\n';
    }
    if (shown < size) {
        writeIndent(out, depth);
        out << "... " << size - shown << " bytes more\n";
    }
}

// The inflated, deciphered body of `file` from `start` on, at most `limit`
// bytes.
uint32_t inflateBody(CSFileBase* file, uint32_t start, const uint8_t* initVector, uint64_t limit,
    std::vector<uint8_t>& body)
{
    CSZFileBufferCompressor compressor(file, start);
    if (const uint32_t status = compressor.openForReading())
        return status;
    const DocumentKeyBytes key = GetDocumentKey();
    if (const uint32_t status = compressor.setKeys(key.data(), initVector))
        return status;
    std::vector<uint8_t> chunk(ReadChunk);
    for (;;) {
        uint32_t got = 0;
        if (const uint32_t status = compressor.read(chunk.data(), ReadChunk, got))
            return status;
        if (got == 0)
            break;
        if (got > limit - body.size())
            return Status::MemoryFull;
        body.insert(body.end(), chunk.begin(), chunk.begin() + got);
    }
    return compressor.endReading();
}

} // namespace

uint32_t RecordTreePrinter::load(const uint8_t* stream, size_t size, RecordTreeDamage& damage)
{
    m_stream = stream;
    m_streamSize = size;
    m_hasHeader = false;
    m_inflated.clear();
    m_body = stream;
    m_bodySize = size;
    m_style = ArchiveStyle();
    damage = RecordTreeDamage();
    try {
        if (size > GetRecordArchiveLimits().maxInflatedLength || size > UINT32_MAX)
            return Status::MemoryFull;
        RecordHeader first;
        m_hasHeader = size != 0 && decodeHeader(stream, 0, size, 0, first) && first.tag == CSRecordArchive::HeaderTag;
        if (m_hasHeader) {
            if (const uint32_t status = readHeaderAndInflate(damage))
                return status;
        }
        size_t failedAt = 0;
        if (!isRecords(m_body, 0, m_bodySize, 0, failedAt)) {
            damage.recordOffset = failedAt;
            return Status::EndOfFile;
        }
        m_style = styleOf(m_body, 0, m_bodySize);
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
}

uint32_t RecordTreePrinter::readHeaderAndInflate(RecordTreeDamage& damage)
{
    auto* file = new CSMemFile(0);
    // The archive only reads, so the caller's bytes serve without a copy.
    uint32_t status = file->attach(const_cast<uint8_t*>(m_stream), static_cast<UINT>(m_streamSize), 0);
    CSRecordArchive archive(file, AnyVersion, 0);
    if (status)
        return status;
    damage.where = "the header record";
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    uint32_t headerSize = 0;
    if ((status = archive.readRecordHeader(tag, version, length, &headerSize)) || (status = archive.endRecordRead()) ||
        (status = archive.rewind()) || (status = archive.readHeader()))
        return status;
    std::array<uint8_t, CSRecordArchive::InitVectorSize> initVector{};
    archive.getInitVector(initVector.data());
    if ((status = archive.endCompressedRead()))
        return status;
    damage.where = "the compressed body";
    status = inflateBody(file, headerSize + length, initVector.data(), GetRecordArchiveLimits().maxInflatedLength,
        m_inflated);
    if (status)
        return status;
    damage.where.clear();
    m_body = m_inflated.data();
    m_bodySize = m_inflated.size();
    return Status::Ok;
}

void RecordTreePrinter::print(std::ostream& out, size_t shownDataBytes) const
{
    if (m_hasHeader) {
        RecordHeader header;
        if (decodeHeader(m_stream, 0, m_streamSize, 0, header))
            printLine(out, header, 1, " header, body of " + std::to_string(m_bodySize) + " bytes inflated");
    }
    // The records of one level still to print: from `next` to `end`, every
    // byte taken xor `key`, then data up to `dataEnd`.
    struct Level {
        size_t next;
        size_t end;
        size_t dataEnd;
        uint8_t key;
    };
    const RecordArchiveLimits& limits = GetRecordArchiveLimits();
    const size_t maxDepth = limits.maxDepth;
    // Past the records a listing prints, the walk goes on only to count
    // what it leaves out, from the offset of the first record not listed.
    uint64_t listed = 0;
    uint64_t leftOut = 0;
    size_t leftOutFrom = m_bodySize;
    std::vector<Level> levels;
    levels.push_back({0, m_bodySize, m_bodySize, 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        const size_t depth = levels.size();
        RecordHeader record;
        if (level.next >= level.end || !decodeHeader(m_body, level.next, level.end, level.key, record)) {
            if (leftOut == 0 && level.dataEnd > level.end) {
                const size_t size = level.dataEnd - level.end;
                writeIndent(out, depth);
                out << "data " << size << " bytes\n";
                printData(out, m_body + level.end, size, level.key, depth + 1, shownDataBytes);
            }
            levels.pop_back();
            continue;
        }
        const size_t recordStart = level.next;
        const size_t contentStart = level.next + record.headerSize;
        const size_t contentEnd = contentStart + record.length;
        const auto contentKey = static_cast<uint8_t>(level.key ^ record.scramble);
        level.next = contentEnd;
        const size_t nestedEnd =
            depth < maxDepth ? recordsEnd(m_body, contentStart, contentEnd, contentKey, m_style) : contentStart;
        if (listed == limits.maxListedRecords) {
            if (leftOut++ == 0)
                leftOutFrom = recordStart;
            if (record.length != 0 && nestedEnd > contentStart)
                levels.push_back({contentStart, nestedEnd, contentEnd, contentKey});
            continue;
        }
        ++listed;
        if (record.length == 0) {
            printLine(out, record, depth, "");
        } else if (nestedEnd > contentStart) {
            printLine(out, record, depth, "");
            levels.push_back({contentStart, nestedEnd, contentEnd, contentKey});
        } else {
            printLine(out, record, depth, " data " + std::to_string(record.length) + " bytes");
            printData(out, m_body + contentStart, record.length, contentKey, depth + 1, shownDataBytes);
        }
    }
    if (leftOut != 0) {
        out << "... " << leftOut << (leftOut == 1 ? " more record" : " more records") << " not listed (the last "
            << m_bodySize - leftOutFrom << " bytes of the body): a listing stops at " << limits.maxListedRecords
            << " records\n";
    }
}
