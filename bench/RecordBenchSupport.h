#pragma once
// What the record archive benchmarks share: the values of the records'
// fields, a private scratch folder, memory files over stored bytes, and the
// loops that write and read back the records of an archive, each run with
// its own fields.
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace recordbench {

inline constexpr uint32_t RecordCount = 1000000;
inline constexpr uint16_t RecordTag = 0x120;
// What a memory file grows by.
inline constexpr uint32_t MemoryFileGrowth = 1 << 20;

inline const char16_t* const Names[] = {u"North", u"Quarterly sales", u"Region 7", u"Total", u"Margin %", u"Jan",
    u"Accounts receivable", u"Q4"};

inline const char16_t* nameOf(uint32_t index)
{
    return Names[index % std::size(Names)];
}

inline uint16_t packedWordOf(uint32_t index)
{
    // Half the values fit the one-byte packed form, half need two.
    return static_cast<uint16_t>((index & 1) ? index % 128 : index % 32768);
}

inline int32_t longOf(uint32_t index)
{
    return static_cast<int32_t>(index * 2654435761u);
}

// FNV-1a over the fields a side read back, in the order written: two sides
// that read the same values have the same digest. A name counts unit by
// unit, so that ASCII reads the same from UTF-16 and from UTF-8.
struct Digest {
    uint64_t hash = 0xcbf29ce484222325u;
    uint32_t records = 0;

    void add(uint64_t value) { hash = (hash ^ value) * 0x100000001b3u; }
    template <typename Unit> void addName(const Unit* units, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            add(static_cast<uint64_t>(units[i]));
        add(0xFFFFFFFFu);
    }
    void endRecord() { ++records; }
    bool operator==(const Digest& other) const { return hash == other.hash && records == other.records; }
};

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A private folder (under LUMORA_BENCH_DIR when set) for the benchmark's
// files, the archive's temporary body and the registry, which holds the
// document key: pointed at it, a run never touches the machine's own.
// Removed with everything in it at exit.
class Scratch {
public:
    Scratch()
    {
        const char* base = std::getenv("LUMORA_BENCH_DIR");
        std::string pattern =
            ((base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) / "lumora-bench-XXXXXX")
                .string();
        if (char* made = mkdtemp(pattern.data())) {
            m_path = made;
            setenv("TMPDIR", made, 1);
            setenv("LUMORA_REGISTRY_DIR", made, 1);
        }
    }
    ~Scratch()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool ready() const { return !m_path.empty(); }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Made before the first benchmark that asks for it.
inline Scratch& scratch()
{
    static Scratch folder;
    return folder;
}

// A new memory file holding `bytes`, positioned at the start; null when it
// cannot be filled.
inline CSMemFile* memoryFileHolding(const std::vector<uint8_t>& bytes)
{
    auto* file = new CSMemFile(MemoryFileGrowth);
    if (file->write(bytes.data(), static_cast<uint32_t>(bytes.size())) != Status::Ok
        || file->seekToBegin() != Status::Ok) {
        delete file;
        return nullptr;
    }
    return file;
}

inline std::vector<uint8_t> contentsOf(CSMemFile& file)
{
    const BYTE* data = file.data();
    return data ? std::vector<uint8_t>(data, data + file.getLength()) : std::vector<uint8_t>();
}

// RecordCount records of RecordTag, each filled by
// `writeFields(archive, index)`, then the end record; with `ends`, the
// stream position after each record.
template <typename WriteFields>
uint32_t writeRecords(
    CSRecordArchive& archive, uint16_t version, WriteFields&& writeFields, std::vector<uint32_t>* ends = nullptr)
{
    for (uint32_t i = 0; i < RecordCount; ++i) {
        if (const uint32_t status = archive.beginRecord(RecordTag, version, 1))
            return status;
        if (const uint32_t status = writeFields(archive, i))
            return status;
        if (const uint32_t status = archive.endRecord())
            return status;
        if (ends)
            ends->push_back(archive.getPosition());
    }
    if (const uint32_t status = archive.beginRecord(CSRecordArchive::EndTag, version, 0))
        return status;
    return archive.endRecord();
}

// Finds what writeRecords wrote, record by record, through
// `readFields(archive, index)`, which checks every field so that a fast but
// wrong reader cannot pass, then the end record.
template <typename ReadFields>
uint32_t readRecords(CSRecordArchive& archive, uint16_t expectedVersion, ReadFields&& readFields)
{
    for (uint32_t i = 0; i < RecordCount; ++i) {
        uint16_t version = expectedVersion;
        uint32_t length = 0;
        if (const uint32_t status = archive.findRecord(RecordTag, version, CSRecordArchive::EndTag, length))
            return status;
        if (const uint32_t status = readFields(archive, i))
            return status;
        if (const uint32_t status = archive.endRecordRead())
            return status;
    }
    uint16_t version = expectedVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(CSRecordArchive::EndTag, version, CSRecordArchive::EndTag, length))
        return status;
    return archive.endRecordRead();
}

// The records written through `archive` and flushed; `enciphered` puts
// them in the deflated, enciphered body after the header record.
template <typename WriteFields>
uint32_t writeArchive(CSRecordArchive& archive, bool enciphered, uint16_t version, WriteFields&& writeFields,
    std::vector<uint32_t>* ends = nullptr)
{
    CSRecordArchiveDocument document;
    archive.setDocument(&document);
    uint32_t status = enciphered ? archive.writeHeader() : Status::Ok;
    if (status == Status::Ok)
        status = writeRecords(archive, version, writeFields, ends);
    if (status == Status::Ok)
        status = archive.finishCompressedWrite();
    if (status == Status::Ok)
        status = archive.flush();
    // The document goes with this call; the archive must not keep it.
    archive.setDocument(nullptr);
    return status;
}

// The records read back from what writeArchive wrote.
template <typename ReadFields>
uint32_t readArchive(CSRecordArchive& archive, bool enciphered, uint16_t version, ReadFields&& readFields)
{
    CSRecordArchiveDocument document;
    archive.setDocument(&document);
    uint32_t status = enciphered ? archive.readHeader() : Status::Ok;
    if (status == Status::Ok)
        status = readRecords(archive, version, readFields);
    if (status == Status::Ok && enciphered)
        status = archive.endCompressedRead();
    archive.setDocument(nullptr);
    return status;
}

} // namespace recordbench
