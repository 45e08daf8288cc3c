// Writing and reading back 1,000,000 small records with the same fields
// (three integers, a short string, a double) through the record archive and
// through Protocol Buffers, to memory and to a file, plain and compressed,
// the two sides in turn through SideBySide. On the Protocol Buffers side the
// records are length-delimited messages in one stream, the usual way of
// keeping many of them, compressed by its zlib stream at the archive's
// deflate level; the archive's compressed body is also enciphered, as it
// always is.
//
// A side's result is a digest of every field it read back: a reading side
// digests what it reads (both sides the same work), and a writing side's
// records are read back after the clock stops. The two digests must be
// equal, and equal to that of the values written, so a side that wrote or
// read less or wrongly cannot pass. Closing a file is timed on both sides;
// freeing the memory a side wrote into on neither. The files, the
// archive's document key registry and its scratch files are in a private
// folder (under LUMORA_BENCH_DIR when set).
//
// lumora_protobuf_bench [FILTER [ROUNDS]]: only the cases whose name holds
// FILTER ("memory compressed write", ...), each over ROUNDS rounds (7).
#include "bench/RecordBenchSupport.h"
#include "bench/SideBySide.h"
#include "bench/SmallRecord.pb.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace io = google::protobuf::io;
using lumora::bench::SmallRecord;
using namespace recordbench;
using sidebyside::Stopwatch;

constexpr uint16_t ArchiveVersion = 0x300;
// The archive's deflate level.
constexpr int CompressionLevel = 3;
constexpr int Rounds = 7;

// The names in UTF-8, for the messages' string field.
const char* const Utf8Names[] = {"North", "Quarterly sales", "Region 7", "Total", "Margin %", "Jan",
    "Accounts receivable", "Q4"};

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "lumora_protobuf_bench: %s\n", what.c_str());
    std::exit(1);
}

int32_t countOf(uint32_t index)
{
    // Mostly the two-byte packed form, now and then the four-byte one.
    return static_cast<int32_t>((index % 16 == 0) ? index * 40503u % 0x7FFFFFFF : index % 0x7FFF);
}

double amountOf(uint32_t index)
{
    return index * 0.25 + 0.1;
}

// A record's fields added to a digest.
void addRecord(Digest& digest, uint32_t code, int32_t number, uint32_t count, double amount)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &amount, sizeof bits);
    digest.add(code);
    digest.add(static_cast<uint32_t>(number));
    digest.add(count);
    digest.add(bits);
    digest.endRecord();
}

// The digest of the values written.
const Digest& writtenDigest()
{
    static const Digest digest = [] {
        Digest made;
        for (uint32_t i = 0; i < RecordCount; ++i) {
            const std::string_view name = Utf8Names[i % std::size(Utf8Names)];
            made.addName(name.data(), name.size());
            addRecord(made, packedWordOf(i), longOf(i), static_cast<uint32_t>(countOf(i)), amountOf(i));
        }
        return made;
    }();
    return digest;
}

enum class Medium { memory, file };

struct Case {
    Medium medium;
    bool compressed;
    bool write;
};

std::string caseName(const Case& c)
{
    return std::string(c.medium == Medium::memory ? "memory" : "file") + (c.compressed ? " compressed " : " plain ")
        + (c.write ? "write" : "read");
}

// The archive side.

uint32_t writeArchiveFields(CSRecordArchive& archive, uint32_t i)
{
    if (const uint32_t status = archive.writePackedWord(uint32_t{packedWordOf(i)}))
        return status;
    if (const uint32_t status = archive.writeLong(longOf(i)))
        return status;
    if (const uint32_t status = archive.writePackedLong(countOf(i)))
        return status;
    if (const uint32_t status = archive.writeString(nameOf(i)))
        return status;
    return archive.writeDouble(amountOf(i));
}

struct ArchiveFieldDigest {
    Digest& digest;

    uint32_t operator()(CSRecordArchive& archive, uint32_t)
    {
        uint16_t code = 0;
        int32_t number = 0;
        int32_t count = 0;
        const char16_t* name = nullptr;
        uint32_t nameLength = 0;
        double amount = 0;
        if (const uint32_t status = archive.readPackedWord(code))
            return status;
        if (const uint32_t status = archive.readLong(number))
            return status;
        if (const uint32_t status = archive.readPackedLong(count))
            return status;
        if (const uint32_t status = archive.readWideString(name, nameLength))
            return status;
        if (const uint32_t status = archive.readDouble(amount))
            return status;
        if (!name)
            return Status::InvalidTlvRecord;
        digest.addName(name, std::char_traits<char16_t>::length(name));
        addRecord(digest, code, number, static_cast<uint32_t>(count), amount);
        return Status::Ok;
    }
};

// A disk file for the archive, which then owns it; null when it cannot be
// opened.
CSFile* openArchiveFile(const std::string& path, bool write)
{
    auto file = std::make_unique<CSFile>();
    const UINT flags = write ? (CFile::modeCreate | CFile::modeReadWrite) : CFile::modeRead;
    if (file->open(CString::FromUtf8(path), flags) != Status::Ok)
        return nullptr;
    return file.release();
}

// The records read from `stored` in memory or from `path`; the clock runs
// from when the memory file is filled.
Digest archiveRead(const Case& c, const std::string& path, const std::vector<uint8_t>& stored, Stopwatch& watch)
{
    CSFileBase* file = nullptr;
    if (c.medium == Medium::memory) {
        file = memoryFileHolding(stored);
        watch.restart();
    } else {
        file = openArchiveFile(path, false);
    }
    if (!file)
        fail("cannot open the archive to read");
    Digest digest;
    CSRecordArchive archive(file, ArchiveVersion, 0);
    archive.setCloseFileOnDestroy(true);
    if (readArchive(archive, c.compressed, ArchiveVersion, ArchiveFieldDigest{digest}) != Status::Ok)
        fail("archive read failed");
    return digest;
}

// Writes the records to memory (their bytes into `stored`) or to `path`;
// the clock stops before the memory is freed.
void archiveWrite(const Case& c, const std::string& path, std::vector<uint8_t>& stored, Stopwatch& watch)
{
    CSFileBase* file = nullptr;
    CSMemFile* memory = nullptr;
    if (c.medium == Medium::memory)
        file = memory = new CSMemFile(MemoryFileGrowth);
    else
        file = openArchiveFile(path, true);
    if (!file)
        fail("cannot open the archive to write");
    {
        CSRecordArchive archive(file, ArchiveVersion, 0);
        archive.setCloseFileOnDestroy(true);
        if (writeArchive(archive, c.compressed, ArchiveVersion, writeArchiveFields) != Status::Ok)
            fail("archive write failed");
        if (!memory)
            return;
        watch.stop();
        stored = contentsOf(*memory);
    }
}

// The Protocol Buffers side.

bool writeMessages(io::ZeroCopyOutputStream& raw)
{
    io::CodedOutputStream coded(&raw);
    SmallRecord record;
    for (uint32_t i = 0; i < RecordCount; ++i) {
        record.set_code(packedWordOf(i));
        record.set_number(longOf(i));
        record.set_count(static_cast<uint32_t>(countOf(i)));
        record.set_name(Utf8Names[i % std::size(Utf8Names)]);
        record.set_amount(amountOf(i));
        coded.WriteVarint32(static_cast<uint32_t>(record.ByteSizeLong()));
        record.SerializeWithCachedSizes(&coded);
    }
    return !coded.HadError();
}

bool readMessages(io::ZeroCopyInputStream& raw, Digest& digest)
{
    io::CodedInputStream coded(&raw);
    SmallRecord record;
    for (uint32_t i = 0; i < RecordCount; ++i) {
        uint32_t size = 0;
        if (!coded.ReadVarint32(&size))
            return false;
        const io::CodedInputStream::Limit limit = coded.PushLimit(static_cast<int>(size));
        if (!record.ParseFromCodedStream(&coded) || !coded.ConsumedEntireMessage())
            return false;
        coded.PopLimit(limit);
        digest.addName(record.name().data(), record.name().size());
        addRecord(digest, record.code(), record.number(), record.count(), record.amount());
    }
    return true;
}

io::GzipOutputStream::Options gzipOptions()
{
    io::GzipOutputStream::Options options;
    options.format = io::GzipOutputStream::ZLIB;
    options.compression_level = CompressionLevel;
    return options;
}

void protobufWrite(const Case& c, const std::string& path, std::string& memory)
{
    int fd = -1;
    std::unique_ptr<io::ZeroCopyOutputStream> raw;
    if (c.medium == Medium::memory) {
        raw = std::make_unique<io::StringOutputStream>(&memory);
    } else {
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            fail("cannot open the messages to write");
        raw = std::make_unique<io::FileOutputStream>(fd);
    }
    bool ok = true;
    if (c.compressed) {
        io::GzipOutputStream gzip(raw.get(), gzipOptions());
        ok = writeMessages(gzip) && gzip.Close();
    } else {
        ok = writeMessages(*raw);
    }
    if (fd >= 0)
        ok = static_cast<io::FileOutputStream&>(*raw).Close() && ok;
    if (!ok)
        fail("message write failed");
}

Digest protobufRead(const Case& c, const std::string& path, const std::string& stored)
{
    int fd = -1;
    std::unique_ptr<io::ZeroCopyInputStream> raw;
    if (c.medium == Medium::memory) {
        raw = std::make_unique<io::ArrayInputStream>(stored.data(), static_cast<int>(stored.size()));
    } else {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            fail("cannot open the messages to read");
        raw = std::make_unique<io::FileInputStream>(fd);
    }
    Digest digest;
    bool ok = true;
    if (c.compressed) {
        io::GzipInputStream gzip(raw.get(), io::GzipInputStream::ZLIB);
        ok = readMessages(gzip, digest);
    } else {
        ok = readMessages(*raw, digest);
    }
    if (fd >= 0)
        ok = static_cast<io::FileInputStream&>(*raw).Close() && ok;
    if (!ok)
        fail("message read failed");
    return digest;
}

// A digest that must be that of the values written.
Digest checked(const Digest& digest, const char* side)
{
    if (!(digest == writtenDigest()))
        fail(std::string(side) + " read back other values than were written");
    return digest;
}

void compare(sidebyside::Comparison& comparison, const Case& c, int rounds)
{
    const std::string archivePath = scratch().file("archive.bin");
    const std::string protobufPath = scratch().file("protobuf.bin");
    std::vector<uint8_t> archiveStored;
    std::string protobufStored;
    const sidebyside::Case which{caseName(c), rounds, 1};
    if (c.write) {
        comparison.run(which,
            [&](Stopwatch& watch) {
                archiveWrite(c, archivePath, archiveStored, watch);
                watch.stop();
                Stopwatch untimed;
                return checked(archiveRead(c, archivePath, archiveStored, untimed), "the archive");
            },
            [&](Stopwatch& watch) {
                std::string memory;
                protobufWrite(c, protobufPath, memory);
                watch.stop();
                return checked(protobufRead(c, protobufPath, memory), "Protocol Buffers");
            });
        return;
    }
    Stopwatch untimed;
    archiveWrite(c, archivePath, archiveStored, untimed);
    protobufWrite(c, protobufPath, protobufStored);
    comparison.run(which,
        [&](Stopwatch& watch) { return checked(archiveRead(c, archivePath, archiveStored, watch), "the archive"); },
        [&](Stopwatch&) { return checked(protobufRead(c, protobufPath, protobufStored), "Protocol Buffers"); });
}

} // namespace

int main(int argc, char** argv)
{
    const std::string filter = argc > 1 ? argv[1] : "";
    const int rounds = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : Rounds;
    if (!scratch().ready())
        fail("no scratch folder");
    sidebyside::Comparison comparison(
        "1,000,000 small records", "archive", "Protocol Buffers");
    for (const bool compressed : {false, true}) {
        for (const Medium medium : {Medium::memory, Medium::file}) {
            for (const bool write : {true, false}) {
                const Case c{medium, compressed, write};
                if (caseName(c).find(filter) != std::string::npos)
                    compare(comparison, c, rounds);
            }
        }
    }
    comparison.print();
    return 0;
}
