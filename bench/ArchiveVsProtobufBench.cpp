// Writing and reading back 1,000,000 small records with the same fields
// (three integers, a short string, a double) through the record archive and
// through Protocol Buffers, to memory and to a file, plain and compressed.
// On the Protocol Buffers side the records are length-delimited messages in
// one stream, the usual way of keeping many of them, compressed by its zlib
// stream at the archive's deflate level; the archive's compressed body is
// also enciphered, as it always is. Every round of a case runs both sides,
// so that they meet the same load of the machine; when the run ends the
// best records/s of each side are printed with their ratio (archive /
// Protocol Buffers: above 1 the archive is faster).
//
// Both sides check every field they read back, so a fast but wrong reader
// cannot pass. The files, the archive's temporary body and its registry are
// in a private folder (under LUMORA_BENCH_DIR when set).
#include "bench/RecordBenchSupport.h"
#include "bench/SmallRecord.pb.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/StatusCodes.h"

#include <benchmark/benchmark.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace io = google::protobuf::io;
using lumora::bench::SmallRecord;
using namespace recordbench;

constexpr uint16_t ArchiveVersion = 0x300;
// The archive's deflate level.
constexpr int CompressionLevel = 3;

// The names in UTF-8, for the messages' string field.
const char* const Utf8Names[] = {"North", "Quarterly sales", "Region 7", "Total", "Margin %", "Jan",
    "Accounts receivable", "Q4"};

int32_t countOf(uint32_t index)
{
    // Mostly the two-byte packed form, now and then the four-byte one.
    return static_cast<int32_t>((index % 16 == 0) ? index * 40503u % 0x7FFFFFFF : index % 0x7FFF);
}

double amountOf(uint32_t index)
{
    return index * 0.25 + 0.1;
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

// The best records/s of each side per case, and the table printed at exit.
struct Rates {
    struct Pair {
        double archive = 0;
        double protobuf = 0;
    };
    std::map<std::string, Pair> best;

    static void keep(double& slot, double seconds)
    {
        if (seconds > 0)
            slot = std::max(slot, RecordCount / seconds);
    }

    ~Rates()
    {
        if (best.empty())
            return;
        std::printf("\nRecords per second over %u records, archive against Protocol Buffers:\n", RecordCount);
        std::printf("  %-26s %14s %14s %s\n", "case", "archive", "protobuf", "ratio archive / protobuf");
        std::string summary;
        for (const auto& [name, pair] : best) {
            const double ratio = pair.protobuf > 0 ? pair.archive / pair.protobuf : 0;
            std::printf("  %-26s %14.0f %14.0f %.3f\n", name.c_str(), pair.archive, pair.protobuf, ratio);
            char part[96];
            std::snprintf(part, sizeof part, "%s%s %.3f", summary.empty() ? "" : "; ", name.c_str(), ratio);
            summary += part;
        }
        std::printf("\nSUMMARY ratio archive/protobuf: %s\n", summary.c_str());
    }
};

Rates rates;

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

uint32_t readArchiveFields(CSRecordArchive& archive, uint32_t i)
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
    if (code != packedWordOf(i) || number != longOf(i) || count != countOf(i) || amount != amountOf(i) || !name
        || std::u16string_view(name) != nameOf(i))
        return Status::InvalidTlvRecord;
    return Status::Ok;
}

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

// Writes the records to memory (their bytes into `stored`) or to `path`.
bool archiveWrite(const Case& c, const std::string& path, std::vector<uint8_t>* stored)
{
    CSFileBase* file = nullptr;
    CSMemFile* memory = nullptr;
    if (c.medium == Medium::memory)
        file = memory = new CSMemFile(MemoryFileGrowth);
    else
        file = openArchiveFile(path, true);
    if (!file)
        return false;
    CSRecordArchive archive(file, ArchiveVersion, 0);
    archive.setCloseFileOnDestroy(true);
    const uint32_t status = writeArchive(archive, c.compressed, ArchiveVersion, writeArchiveFields);
    if (status == Status::Ok && memory && stored)
        *stored = contentsOf(*memory);
    return status == Status::Ok;
}

// Reads the records from `stored` in memory or from `path`; the memory file
// is filled before the clock starts.
bool archiveRead(const Case& c, const std::string& path, const std::vector<uint8_t>& stored, double& seconds)
{
    CSFileBase* file = nullptr;
    if (c.medium == Medium::memory)
        file = memoryFileHolding(stored);
    const auto start = std::chrono::steady_clock::now();
    if (c.medium == Medium::file)
        file = openArchiveFile(path, false);
    if (!file)
        return false;
    CSRecordArchive archive(file, ArchiveVersion, 0);
    archive.setCloseFileOnDestroy(true);
    const uint32_t status = readArchive(archive, c.compressed, ArchiveVersion, readArchiveFields);
    seconds = secondsSince(start);
    return status == Status::Ok;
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

bool readMessages(io::ZeroCopyInputStream& raw)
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
        if (record.code() != packedWordOf(i) || record.number() != longOf(i)
            || record.count() != static_cast<uint32_t>(countOf(i)) || record.amount() != amountOf(i)
            || record.name() != Utf8Names[i % std::size(Utf8Names)])
            return false;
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

bool protobufWrite(const Case& c, const std::string& path, std::vector<uint8_t>* stored)
{
    std::string memory;
    int fd = -1;
    std::unique_ptr<io::ZeroCopyOutputStream> raw;
    if (c.medium == Medium::memory) {
        raw = std::make_unique<io::StringOutputStream>(&memory);
    } else {
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        raw = std::make_unique<io::FileOutputStream>(fd);
    }
    bool ok = true;
    if (c.compressed) {
        io::GzipOutputStream gzip(raw.get(), gzipOptions());
        ok = writeMessages(gzip) && gzip.Close();
    } else {
        ok = writeMessages(*raw);
    }
    if (fd >= 0) {
        ok = static_cast<io::FileOutputStream&>(*raw).Close() && ok;
    }
    raw.reset();
    if (ok && stored)
        stored->assign(memory.begin(), memory.end());
    return ok;
}

bool protobufRead(const Case& c, const std::string& path, const std::vector<uint8_t>& stored, double& seconds)
{
    const auto start = std::chrono::steady_clock::now();
    int fd = -1;
    std::unique_ptr<io::ZeroCopyInputStream> raw;
    if (c.medium == Medium::memory) {
        raw = std::make_unique<io::ArrayInputStream>(stored.data(), static_cast<int>(stored.size()));
    } else {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        raw = std::make_unique<io::FileInputStream>(fd);
    }
    bool ok = true;
    if (c.compressed) {
        io::GzipInputStream gzip(raw.get(), io::GzipInputStream::ZLIB);
        ok = readMessages(gzip);
    } else {
        ok = readMessages(*raw);
    }
    if (fd >= 0)
        ok = static_cast<io::FileInputStream&>(*raw).Close() && ok;
    seconds = secondsSince(start);
    return ok;
}

// What each side stored, for the read cases.
struct Stored {
    std::vector<uint8_t> archive;
    std::vector<uint8_t> protobuf;
    bool ok = false;
};

Stored writeBoth(Case c, const std::string& archivePath, const std::string& protobufPath)
{
    Stored stored;
    c.write = true;
    stored.ok = archiveWrite(c, archivePath, &stored.archive) && protobufWrite(c, protobufPath, &stored.protobuf);
    return stored;
}

void compare(benchmark::State& state, Case c)
{
    if (!scratch().ready()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string archivePath = scratch().file("archive.bin");
    const std::string protobufPath = scratch().file("protobuf.bin");
    Stored stored;
    if (!c.write) {
        stored = writeBoth(c, archivePath, protobufPath);
        if (!stored.ok) {
            state.SkipWithError("writing the records to read failed");
            return;
        }
    }
    Rates::Pair& best = rates.best[caseName(c)];
    for (auto _ : state) {
        double archiveSeconds = 0;
        double protobufSeconds = 0;
        bool ok = true;
        if (c.write) {
            auto start = std::chrono::steady_clock::now();
            ok = protobufWrite(c, protobufPath, nullptr);
            protobufSeconds = secondsSince(start);
            start = std::chrono::steady_clock::now();
            ok = ok && archiveWrite(c, archivePath, nullptr);
            archiveSeconds = secondsSince(start);
        } else {
            ok = protobufRead(c, protobufPath, stored.protobuf, protobufSeconds)
                && archiveRead(c, archivePath, stored.archive, archiveSeconds);
        }
        if (!ok) {
            state.SkipWithError("a side failed");
            return;
        }
        state.SetIterationTime(archiveSeconds);
        Rates::keep(best.archive, archiveSeconds);
        Rates::keep(best.protobuf, protobufSeconds);
    }
    state.counters["archive records/s"] = best.archive;
    state.counters["protobuf records/s"] = best.protobuf;
}

constexpr int Repeats = 5;

#define COMPARE(name, ...)                                                                                       \
    BENCHMARK_CAPTURE(compare, name, Case{__VA_ARGS__})                                                        \
        ->UseManualTime()                                                                                      \
        ->Unit(benchmark::kMillisecond)                                                                        \
        ->Iterations(Repeats)

COMPARE(memory_plain_write, Medium::memory, false, true);
COMPARE(memory_plain_read, Medium::memory, false, false);
COMPARE(file_plain_write, Medium::file, false, true);
COMPARE(file_plain_read, Medium::file, false, false);
COMPARE(memory_compressed_write, Medium::memory, true, true);
COMPARE(memory_compressed_read, Medium::memory, true, false);
COMPARE(file_compressed_write, Medium::file, true, true);
COMPARE(file_compressed_read, Medium::file, true, false);

} // namespace
