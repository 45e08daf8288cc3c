#include "tools/lumora/RecordCommands.h"

#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/codecs/CSZFileBufferCompressor.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/storage/StorageApi.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

const char* const RecordCommandsHelp =
    "  records FILE STREAM\n"
    "                  print the record tree of the record archive in the stream\n"
    "                  STREAM of a compound file (names joined by '/')\n";

namespace {

using Bytes = std::vector<uint8_t>;

constexpr DWORD ReadShared = STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD ChildRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
// Any stored version is accepted, so the header record of every archive
// kind can be read.
constexpr uint16_t AnyVersion = 0xFFFF;
constexpr uint8_t VersionFlag = 0x20;
constexpr uint8_t FlagWordFlag = 0x04;
// Below the flag word the two low bits of the first byte belong to the tag.
constexpr uint8_t TagBitsMask = 0x03;
constexpr uint32_t ReadChunk = 1 << 16;
// Deeper content is shown as data, so that a stream nested however deep
// cannot exhaust the stack.
constexpr size_t MaxDepth = 256;

struct Record {
    uint8_t flags = 0;
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    Bytes content;
};

struct StatusText {
    uint32_t status;
    const char* text;
};

const StatusText statusTexts[] = {
    {Status::EndOfFile, "End of file reached."},
    {Status::TslvRecordNotFound, "TSLV Record Not Found."},
    {Status::ReadPastEndOfTslvRecord, "Read past end of TSLV record."},
    {Status::CompressedDataDamaged, "The compressed data is damaged."},
    {Status::MemoryFull, "Memory full."},
    {Status::NotSupported, "Not supported."},
    {Status::BadVersion, "a record holds more than its length"},
};

const char* textOf(uint32_t status)
{
    for (const StatusText& entry : statusTexts) {
        if (entry.status == status)
            return entry.text;
    }
    return "failed";
}

// Releases an interface when it goes out of scope.
template <typename Interface>
class Held {
public:
    Held() = default;
    ~Held()
    {
        if (m_pointer)
            m_pointer->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Interface** out() { return &m_pointer; }
    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

// A memory file holding a copy of `bytes`, positioned at its start.
CSMemFile* memoryFileOf(const Bytes& bytes, uint32_t& status)
{
    auto* file = new (std::nothrow) CSMemFile(ReadChunk);
    if (!file) {
        status = Status::MemoryFull;
        return nullptr;
    }
    status = bytes.empty() ? Status::Ok : file->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (status == Status::Ok)
        status = file->seekToBegin();
    if (status != Status::Ok) {
        delete file;
        return nullptr;
    }
    return file;
}

// Reads the record at `offset`, the archive's position, with its content
// descrambled by the records open around it; `offset` moves past it.
uint32_t readRecord(CSRecordArchive& archive, const Bytes& bytes, uint64_t& offset, Record& record)
{
    record.flags = bytes[offset];
    if ((record.flags & FlagWordFlag) == 0)
        record.flags &= static_cast<uint8_t>(~TagBitsMask);
    uint32_t headerSize = 0;
    if (const uint32_t status = archive.readRecordHeader(record.tag, record.version, record.length, &headerSize))
        return status;
    while (archive.bytesLeftInRecord() != 0) {
        uint8_t value = 0;
        if (const uint32_t status = archive.readByte(value))
            return status;
        record.content.push_back(value);
    }
    if (const uint32_t status = archive.endRecordRead())
        return status;
    offset += headerSize + static_cast<uint64_t>(record.length);
    return Status::Ok;
}

// Splits `bytes` into the records that fill it exactly; `failedAt` receives
// the offset of the record that does not parse.
uint32_t splitRecords(const Bytes& bytes, std::vector<Record>& records, uint64_t& failedAt)
{
    uint32_t status = Status::Ok;
    CSMemFile* file = memoryFileOf(bytes, status);
    if (!file)
        return status;
    CSRecordArchive archive(file, AnyVersion, 0);
    uint64_t offset = 0;
    while (offset < bytes.size()) {
        failedAt = offset;
        Record record;
        if ((status = readRecord(archive, bytes, offset, record)))
            return status;
        records.push_back(std::move(record));
    }
    return offset == bytes.size() ? Status::Ok : Status::EndOfFile;
}

void printLine(const Record& record, size_t depth, const char* suffix)
{
    std::string indent(depth * 2, ' ');
    if (record.flags & VersionFlag) {
        std::printf("%stag %u version 0x%X length %u flags 0x%02X%s\n", indent.c_str(), record.tag, record.version,
            record.length, record.flags, suffix);
    } else {
        std::printf("%stag %u version default length %u flags 0x%02X%s\n", indent.c_str(), record.tag,
            record.length, record.flags, suffix);
    }
}

void printTree(const std::vector<Record>& records, size_t depth)
{
    for (const Record& record : records) {
        std::vector<Record> children;
        uint64_t ignored = 0;
        if (!record.content.empty() && depth < MaxDepth && splitRecords(record.content, children, ignored) == 0) {
            printLine(record, depth, "");
            printTree(children, depth + 1);
        } else if (record.content.empty()) {
            printLine(record, depth, "");
        } else {
            printLine(record, depth, (" data " + std::to_string(record.content.size()) + " bytes").c_str());
        }
    }
}

// The inflated, deciphered body of `file` from `start` on; a body the
// archive could not address is refused.
uint32_t inflateBody(CSFileBase* file, uint32_t start, const uint8_t* initVector, Bytes& body)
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
        if (body.size() + got > UINT32_MAX)
            return Status::MemoryFull;
        body.insert(body.end(), chunk.begin(), chunk.begin() + got);
    }
    return compressor.endReading();
}

struct Failure {
    std::string where;
    uint32_t status = Status::Ok;
};

// The header record and the body after it; `body` is everything when the
// stream has no header record.
uint32_t readStream(const Bytes& stream, Record& header, bool& hasHeader, Bytes& body, Failure& failure)
{
    hasHeader = false;
    if (stream.empty())
        return Status::Ok;
    uint32_t status = Status::Ok;
    CSMemFile* file = memoryFileOf(stream, status);
    if (!file)
        return status;
    CSRecordArchive archive(file, AnyVersion, 0);
    // A first record that does not parse is reported by the walk, with its
    // offset.
    if (archive.isHeaderRecordNext(hasHeader) != Status::Ok || !hasHeader) {
        hasHeader = false;
        body = stream;
        return Status::Ok;
    }
    failure.where = "the header record";
    uint64_t end = 0;
    if ((status = readRecord(archive, stream, end, header)))
        return status;
    if ((status = archive.rewind()) || (status = archive.readHeader()))
        return status;
    std::array<uint8_t, CSRecordArchive::InitVectorSize> initVector{};
    archive.getInitVector(initVector.data());
    if ((status = archive.endCompressedRead()))
        return status;
    failure.where = "the compressed body";
    return inflateBody(file, static_cast<uint32_t>(end), initVector.data(), body);
}

HRESULT readStreamBytes(const std::string& file, const std::vector<std::u16string>& parts, Bytes& bytes)
{
    Held<IStorage> root;
    std::u16string name = FromUtf8(file);
    HRESULT hr = StgOpenStorage(name.c_str(), nullptr, ReadShared, nullptr, 0, root.out());
    std::vector<IStorage*> opened;
    IStorage* storage = root.get();
    for (size_t i = 0; SUCCEEDED(hr) && i + 1 < parts.size(); ++i) {
        IStorage* child = nullptr;
        hr = storage->OpenStorage(parts[i].c_str(), nullptr, ChildRead, nullptr, 0, &child);
        if (SUCCEEDED(hr))
            opened.push_back(storage = child);
    }
    Held<IStream> stream;
    if (SUCCEEDED(hr))
        hr = storage->OpenStream(parts.back().c_str(), nullptr, ChildRead, 0, stream.out());
    std::vector<uint8_t> chunk(ReadChunk);
    while (SUCCEEDED(hr)) {
        ULONG read = 0;
        hr = stream->Read(chunk.data(), ReadChunk, &read);
        if (FAILED(hr) || read == 0)
            break;
        if (bytes.size() + read > UINT32_MAX) {
            hr = STG_E_DOCFILETOOLARGE;
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        (*it)->Release();
    return hr;
}

std::vector<std::u16string> splitPath(const std::string& path)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(FromUtf8(path.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

int records(const std::string& file, const std::string& path)
{
    const std::vector<std::u16string> parts = splitPath(path);
    if (parts.empty()) {
        std::fprintf(stderr, "lumora: records needs the path of a stream\n");
        return 2;
    }
    Bytes stream;
    if (const HRESULT hr = readStreamBytes(file, parts, stream); FAILED(hr)) {
        std::fprintf(stderr, "lumora: %s: cannot read the stream %s (0x%08X)\n", file.c_str(), path.c_str(),
            static_cast<unsigned>(hr));
        return 1;
    }
    Record header;
    bool hasHeader = false;
    Bytes body;
    Failure failure;
    if (const uint32_t status = readStream(stream, header, hasHeader, body, failure)) {
        std::fprintf(stderr, "lumora: %s: %s: damaged at %s: %s (%u)\n", file.c_str(), path.c_str(),
            failure.where.c_str(), textOf(status), status);
        return 1;
    }
    std::vector<Record> top;
    uint64_t failedAt = 0;
    if (const uint32_t status = splitRecords(body, top, failedAt)) {
        std::fprintf(stderr, "lumora: %s: %s: damaged record at offset %llu%s: %s (%u)\n", file.c_str(),
            path.c_str(), static_cast<unsigned long long>(failedAt), hasHeader ? " of the inflated body" : "",
            textOf(status), status);
        return 1;
    }
    std::printf("%s: %s\n", file.c_str(), path.c_str());
    if (hasHeader) {
        const std::string suffix = " header, body of " + std::to_string(body.size()) + " bytes inflated";
        printLine(header, 1, suffix.c_str());
    }
    printTree(top, 1);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

bool RunRecordCommand(int argc, char** argv, int& exitCode)
{
    if (argc < 2 || std::string(argv[1]) != "records")
        return false;
    if (argc != 4) {
        std::fprintf(stderr, "usage: lumora records FILE STREAM; see 'lumora help'\n");
        exitCode = 2;
        return true;
    }
    exitCode = records(argv[2], argv[3]);
    return true;
}
