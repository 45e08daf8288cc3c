// Writing and reading back 1,000,000 small records through the record
// archive and the report file's archive, each plain and in the deflated,
// enciphered body after the header record, against the same serialized
// bytes copied record by record through memory and written and read as a
// plain file in 64 KiB transfers. The records/s of each case and their
// ratios to the raw copies are printed when the run ends.
//
// The enciphered body goes through a temporary file and takes the document
// key from the registry: both are pointed at a private folder (under
// LUMORA_BENCH_DIR when set) so the run never touches the machine's own.
#include "bench/RecordBenchSupport.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/errors/StatusCodes.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace recordbench;

constexpr uint16_t PlainVersion = 0x300;
constexpr uint16_t PlainRecordVersion = 0x301;
constexpr size_t Transfer = 64 * 1024;

enum class Layout { plain, reportFile };

const char* layoutName(Layout layout)
{
    return layout == Layout::plain ? "CSRecordArchive" : "RDReportFileArchive";
}

uint16_t recordVersion(Layout layout)
{
    return layout == Layout::plain ? PlainRecordVersion : RDReportFileArchive::DefaultVersion;
}

std::unique_ptr<CSRecordArchive> makeArchive(Layout layout, CSFileBase* file)
{
    if (layout == Layout::reportFile)
        return std::make_unique<RDReportFileArchive>(file);
    return std::make_unique<CSRecordArchive>(file, PlainVersion, 0);
}

// The best records/s of each case, and the ratio table printed at exit.
struct Rates {
    std::map<std::string, double> best;

    void record(const std::string& name, double seconds)
    {
        if (seconds <= 0)
            return;
        double& slot = best[name];
        slot = std::max(slot, RecordCount / seconds);
    }

    double of(const std::string& name) const
    {
        const auto found = best.find(name);
        return found == best.end() ? 0 : found->second;
    }

    ~Rates()
    {
        if (best.empty())
            return;
        std::printf("\nRecords per second over %u records:\n", RecordCount);
        for (const auto& [name, rate] : best)
            std::printf("  %-44s %12.0f records/s\n", name.c_str(), rate);
        std::printf("\nRatio to the raw copy of the same bytes (memcpy / file):\n");
        std::string summary;
        for (Layout layout : {Layout::plain, Layout::reportFile}) {
            for (const char* body : {"plain", "enciphered"}) {
                for (const char* direction : {"write", "read"}) {
                    const std::string name = std::string(layoutName(layout)) + " " + body + " " + direction;
                    const std::string raw = std::string(layoutName(layout)) + " bytes, raw ";
                    const double rate = of(name);
                    const double memory = of(raw + "memcpy " + direction);
                    const double file = of(raw + "file " + direction);
                    if (rate <= 0 || memory <= 0 || file <= 0)
                        continue;
                    std::printf("  %-44s %8.4f / %8.4f\n", name.c_str(), rate / memory, rate / file);
                    char part[128];
                    std::snprintf(part, sizeof part, "%s%s %s %s %.4f/%.4f", summary.empty() ? "" : "; ",
                        layout == Layout::plain ? "CS" : "RD", body, direction, rate / memory, rate / file);
                    summary += part;
                }
            }
        }
        std::printf("\nSUMMARY ratio archive/raw (memcpy/file): %s\n", summary.c_str());
    }
};

Rates rates;

void setRate(benchmark::State& state)
{
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * RecordCount, benchmark::Counter::kIsRate);
}

uint32_t writeFields(CSRecordArchive& archive, uint32_t i)
{
    if (const uint32_t status = archive.writePackedWord(uint32_t{packedWordOf(i)}))
        return status;
    if (const uint32_t status = archive.writeLong(longOf(i)))
        return status;
    return archive.writeString(nameOf(i));
}

// One string for all the records, as a reader keeps its buffer.
struct FieldReader {
    CString text;

    uint32_t operator()(CSRecordArchive& archive, uint32_t i)
    {
        uint16_t packed = 0;
        int32_t number = 0;
        if (const uint32_t status = archive.readPackedWord(packed))
            return status;
        if (const uint32_t status = archive.readLong(number))
            return status;
        if (const uint32_t status = archive.readString(text))
            return status;
        if (packed != packedWordOf(i) || number != longOf(i) || text != CString(nameOf(i)))
            return Status::InvalidTlvRecord;
        return Status::Ok;
    }
};

// One archive's stream: everything it wrote and where each record ends.
struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> recordEnds;
    uint32_t status = Status::Ok;
};

Stream writeStream(Layout layout, bool enciphered, std::vector<uint32_t>* ends)
{
    Stream stream;
    auto* file = new CSMemFile(MemoryFileGrowth);
    auto archive = makeArchive(layout, file);
    stream.status = writeArchive(*archive, enciphered, recordVersion(layout), writeFields, ends);
    if (stream.status == Status::Ok)
        stream.bytes = contentsOf(*file);
    return stream;
}

// The plain stream of each layout, written once: the bytes the raw copies
// move and the record boundaries they copy along.
const Stream& plainStream(Layout layout)
{
    static std::map<Layout, Stream> streams;
    auto found = streams.find(layout);
    if (found == streams.end()) {
        Stream stream;
        stream.recordEnds.reserve(RecordCount);
        Stream written = writeStream(layout, false, &stream.recordEnds);
        stream.bytes = std::move(written.bytes);
        stream.status = written.status;
        found = streams.emplace(layout, std::move(stream)).first;
    }
    return found->second;
}

const Stream& storedStream(Layout layout, bool enciphered)
{
    if (!enciphered)
        return plainStream(layout);
    static std::map<Layout, Stream> streams;
    auto found = streams.find(layout);
    if (found == streams.end())
        found = streams.emplace(layout, writeStream(layout, true, nullptr)).first;
    return found->second;
}

std::string caseName(Layout layout, bool enciphered, const char* direction)
{
    return std::string(layoutName(layout)) + (enciphered ? " enciphered " : " plain ") + direction;
}

void archiveWrite(benchmark::State& state, Layout layout, bool enciphered)
{
    if (!scratch().ready()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string name = caseName(layout, enciphered, "write");
    size_t stored = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Stream stream = writeStream(layout, enciphered, nullptr);
        const double seconds = secondsSince(start);
        if (stream.status != Status::Ok) {
            state.SkipWithError("archive write failed");
            return;
        }
        stored = stream.bytes.size();
        benchmark::DoNotOptimize(stream.bytes.data());
        state.SetIterationTime(seconds);
        rates.record(name, seconds);
    }
    setRate(state);
    state.counters["stored bytes"] = static_cast<double>(stored);
}

void archiveRead(benchmark::State& state, Layout layout, bool enciphered)
{
    if (!scratch().ready()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const Stream& stream = storedStream(layout, enciphered);
    if (stream.status != Status::Ok || stream.bytes.empty()) {
        state.SkipWithError("archive write failed");
        return;
    }
    const std::string name = caseName(layout, enciphered, "read");
    for (auto _ : state) {
        // Filling the memory file is setup, not reading.
        CSMemFile* file = memoryFileHolding(stream.bytes);
        if (!file) {
            state.SkipWithError("memory file failed");
            return;
        }
        auto archive = makeArchive(layout, file);
        const auto start = std::chrono::steady_clock::now();
        const uint32_t status = readArchive(*archive, enciphered, recordVersion(layout), FieldReader{});
        const double seconds = secondsSince(start);
        if (status != Status::Ok) {
            state.SkipWithError("archive read failed");
            return;
        }
        state.SetIterationTime(seconds);
        rates.record(name, seconds);
    }
    setRate(state);
}

std::string rawName(Layout layout, const char* how, const char* direction)
{
    return std::string(layoutName(layout)) + " bytes, raw " + how + " " + direction;
}

// The plain stream copied into a buffer and back out, one record's bytes at
// a time.
void rawMemcpy(benchmark::State& state, Layout layout, bool write)
{
    const Stream& stream = plainStream(layout);
    if (stream.status != Status::Ok || stream.recordEnds.size() != RecordCount) {
        state.SkipWithError("archive write failed");
        return;
    }
    std::vector<uint8_t> buffer(stream.bytes.size());
    std::vector<uint8_t> copy(stream.bytes.size());
    std::memcpy(buffer.data(), stream.bytes.data(), buffer.size());
    const std::string name = rawName(layout, "memcpy", write ? "write" : "read");
    for (auto _ : state) {
        const uint8_t* from = write ? stream.bytes.data() : buffer.data();
        uint8_t* to = write ? buffer.data() : copy.data();
        const auto start = std::chrono::steady_clock::now();
        uint32_t begin = 0;
        for (const uint32_t end : stream.recordEnds) {
            std::memcpy(to + begin, from + begin, end - begin);
            begin = end;
        }
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        rates.record(name, seconds);
    }
    setRate(state);
}

// The plain stream written to a file and read back in 64 KiB transfers, as
// the archive's file buffers move it.
void rawFile(benchmark::State& state, Layout layout, bool write)
{
    const Stream& stream = plainStream(layout);
    if (!scratch().ready() || stream.status != Status::Ok) {
        state.SkipWithError("no stream");
        return;
    }
    const std::string path = scratch().file("raw.bin");
    const std::string name = rawName(layout, "file", write ? "write" : "read");
    std::vector<uint8_t> back(stream.bytes.size());
    const auto writeAll = [&]() {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        bool ok = true;
        for (size_t offset = 0; ok && offset < stream.bytes.size(); offset += Transfer) {
            const size_t count = std::min(Transfer, stream.bytes.size() - offset);
            ok = ::write(fd, stream.bytes.data() + offset, count) == static_cast<ssize_t>(count);
        }
        return close(fd) == 0 && ok;
    };
    const auto readAll = [&]() {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        bool ok = true;
        for (size_t offset = 0; ok && offset < back.size(); offset += Transfer) {
            const size_t count = std::min(Transfer, back.size() - offset);
            ok = ::read(fd, back.data() + offset, count) == static_cast<ssize_t>(count);
        }
        return close(fd) == 0 && ok;
    };
    if (!write && !writeAll()) {
        state.SkipWithError("raw file write failed");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = write ? writeAll() : readAll();
        benchmark::DoNotOptimize(back.data());
        const double seconds = secondsSince(start);
        if (!ok) {
            state.SkipWithError("raw file transfer failed");
            return;
        }
        state.SetIterationTime(seconds);
        rates.record(name, seconds);
    }
    std::remove(path.c_str());
    setRate(state);
}

constexpr int Repeats = 3;

#define RECORD_BENCH(name, ...)                                                                                  \
    BENCHMARK_CAPTURE(name, __VA_ARGS__)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Repeats)

RECORD_BENCH(archiveWrite, CSRecordArchive_plain, Layout::plain, false);
RECORD_BENCH(archiveRead, CSRecordArchive_plain, Layout::plain, false);
RECORD_BENCH(archiveWrite, CSRecordArchive_enciphered, Layout::plain, true);
RECORD_BENCH(archiveRead, CSRecordArchive_enciphered, Layout::plain, true);
RECORD_BENCH(archiveWrite, RDReportFileArchive_plain, Layout::reportFile, false);
RECORD_BENCH(archiveRead, RDReportFileArchive_plain, Layout::reportFile, false);
RECORD_BENCH(archiveWrite, RDReportFileArchive_enciphered, Layout::reportFile, true);
RECORD_BENCH(archiveRead, RDReportFileArchive_enciphered, Layout::reportFile, true);
RECORD_BENCH(rawMemcpy, CSRecordArchive_bytes_write, Layout::plain, true);
RECORD_BENCH(rawMemcpy, CSRecordArchive_bytes_read, Layout::plain, false);
RECORD_BENCH(rawFile, CSRecordArchive_bytes_write, Layout::plain, true);
RECORD_BENCH(rawFile, CSRecordArchive_bytes_read, Layout::plain, false);
RECORD_BENCH(rawMemcpy, RDReportFileArchive_bytes_write, Layout::reportFile, true);
RECORD_BENCH(rawMemcpy, RDReportFileArchive_bytes_read, Layout::reportFile, false);
RECORD_BENCH(rawFile, RDReportFileArchive_bytes_write, Layout::reportFile, true);
RECORD_BENCH(rawFile, RDReportFileArchive_bytes_read, Layout::reportFile, false);

} // namespace
