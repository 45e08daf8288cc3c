// Writing and reading back 1,000,000 small records through the record
// archive and the report file's archive, each plain and in the deflated,
// enciphered body after the header record, against the floors of the same
// work: the plain stream's bytes copied record by record through memory,
// and written and read as a plain file in 64 KiB transfers. The two sides
// run in turn through SideBySide.
//
// A side's result is a digest of the fields read back (RecordBenchSupport.h):
// the archive's reading side digests what it reads; the records an archive
// wrote, and the bytes a raw copy moved, are read back through a plain
// archive after the clock stops. The digests must be equal, and equal to
// that of the values written.
//
// The enciphered body takes the document key from the registry, which is
// pointed at a private folder (under LUMORA_BENCH_DIR when set), as is the
// raw file, so the run never touches the machine's own.
//
// record_archive_bench [FILTER [ROUNDS]]: only the cases whose name holds
// FILTER ("RDReportFileArchive enciphered write", ...), each over ROUNDS
// rounds (5).
#include "bench/RecordBenchSupport.h"
#include "bench/SideBySide.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace recordbench;
using sidebyside::Stopwatch;

constexpr uint16_t PlainVersion = 0x300;
constexpr uint16_t PlainRecordVersion = 0x301;
constexpr size_t Transfer = 64 * 1024;
constexpr int Rounds = 5;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "record_archive_bench: %s\n", what.c_str());
    std::exit(1);
}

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

uint32_t writeFields(CSRecordArchive& archive, uint32_t i)
{
    if (const uint32_t status = archive.writePackedWord(uint32_t{packedWordOf(i)}))
        return status;
    if (const uint32_t status = archive.writeLong(longOf(i)))
        return status;
    return archive.writeString(nameOf(i));
}

void addRecord(Digest& digest, uint16_t packed, int32_t number, const char16_t* name, size_t nameLength)
{
    digest.add(packed);
    digest.add(static_cast<uint32_t>(number));
    digest.addName(name, nameLength);
    digest.endRecord();
}

const Digest& writtenDigest()
{
    static const Digest digest = [] {
        Digest made;
        for (uint32_t i = 0; i < RecordCount; ++i) {
            const char16_t* name = nameOf(i);
            addRecord(made, packedWordOf(i), longOf(i), name, std::char_traits<char16_t>::length(name));
        }
        return made;
    }();
    return digest;
}

// One string for all the records, as a reader keeps its buffer.
struct FieldDigest {
    Digest& digest;
    CString text;

    uint32_t operator()(CSRecordArchive& archive, uint32_t)
    {
        uint16_t packed = 0;
        int32_t number = 0;
        if (const uint32_t status = archive.readPackedWord(packed))
            return status;
        if (const uint32_t status = archive.readLong(number))
            return status;
        if (const uint32_t status = archive.readString(text))
            return status;
        addRecord(digest, packed, number, text.GetString(), static_cast<size_t>(text.GetLength()));
        return Status::Ok;
    }
};

// The records in `bytes` read through an archive of the layout; the clock
// runs from when the memory file is filled.
Digest readBack(Layout layout, bool enciphered, const std::vector<uint8_t>& bytes, Stopwatch& watch)
{
    CSMemFile* file = memoryFileHolding(bytes);
    if (!file)
        fail("memory file failed");
    watch.restart();
    auto archive = makeArchive(layout, file);
    Digest digest;
    if (const uint32_t status = readArchive(*archive, enciphered, recordVersion(layout), FieldDigest{digest, {}}))
        fail("archive read failed with status " + std::to_string(status));
    return digest;
}

Digest checked(const Digest& digest, const char* side)
{
    if (!(digest == writtenDigest()))
        fail(std::string(side) + " read back other values than were written");
    return digest;
}

// One archive's stream: everything it wrote and where each record ends.
struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> recordEnds;
};

// The records written to memory; the clock stops before their bytes are
// taken out.
Stream writeStream(Layout layout, bool enciphered, Stopwatch& watch, std::vector<uint32_t>* ends = nullptr)
{
    auto* file = new CSMemFile(MemoryFileGrowth);
    auto archive = makeArchive(layout, file);
    if (writeArchive(*archive, enciphered, recordVersion(layout), writeFields, ends) != Status::Ok)
        fail("archive write failed");
    watch.stop();
    Stream stream;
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
        std::vector<uint32_t> ends;
        ends.reserve(RecordCount);
        Stopwatch untimed;
        Stream stream = writeStream(layout, false, untimed, &ends);
        stream.recordEnds = std::move(ends);
        found = streams.emplace(layout, std::move(stream)).first;
    }
    return found->second;
}

// The plain stream copied record by record from `from` to `to`, the end
// record last.
void copyRecords(const Stream& stream, const uint8_t* from, uint8_t* to)
{
    uint32_t begin = 0;
    for (const uint32_t end : stream.recordEnds) {
        std::memcpy(to + begin, from + begin, end - begin);
        begin = end;
    }
    std::memcpy(to + begin, from + begin, stream.bytes.size() - begin);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t offset = 0; ok && offset < bytes.size(); offset += Transfer) {
        const size_t count = std::min(Transfer, bytes.size() - offset);
        ok = ::write(fd, bytes.data() + offset, count) == static_cast<ssize_t>(count);
    }
    return close(fd) == 0 && ok;
}

bool readFile(const std::string& path, std::vector<uint8_t>& back)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t offset = 0; ok && offset < back.size(); offset += Transfer) {
        const size_t count = std::min(Transfer, back.size() - offset);
        ok = ::read(fd, back.data() + offset, count) == static_cast<ssize_t>(count);
    }
    return close(fd) == 0 && ok;
}

enum class Floor { memcpy, file };

// The raw side: the plain stream's bytes moved as the floor does, then read
// back through a plain archive after the clock stops.
Digest rawSide(Layout layout, Floor floor, bool write, Stopwatch& watch)
{
    const Stream& stream = plainStream(layout);
    const std::string path = scratch().file("raw.bin");
    std::vector<uint8_t> moved(stream.bytes.size());
    watch.restart();
    if (floor == Floor::memcpy) {
        // Reading copies out of a buffer that holds the stream, writing into
        // one from the stream written before.
        std::vector<uint8_t> held;
        if (!write) {
            held = stream.bytes;
            watch.restart();
        }
        copyRecords(stream, write ? stream.bytes.data() : held.data(), moved.data());
    } else if (write) {
        if (!writeFile(path, stream.bytes))
            fail("raw file write failed");
        watch.stop();
        if (!readFile(path, moved))
            fail("raw file read failed");
    } else {
        if (!writeFile(path, stream.bytes))
            fail("raw file write failed");
        watch.restart();
        if (!readFile(path, moved))
            fail("raw file read failed");
    }
    watch.stop();
    Stopwatch untimed;
    return checked(readBack(layout, false, moved, untimed), "the raw copy");
}

Digest archiveSide(Layout layout, bool enciphered, bool write, const std::vector<uint8_t>& stored, Stopwatch& watch)
{
    if (!write)
        return checked(readBack(layout, enciphered, stored, watch), "the archive");
    const Stream stream = writeStream(layout, enciphered, watch);
    Stopwatch untimed;
    return checked(readBack(layout, enciphered, stream.bytes, untimed), "the archive");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string filter = argc > 1 ? argv[1] : "";
    const int rounds = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : Rounds;
    if (!scratch().ready())
        fail("no scratch folder");
    sidebyside::Comparison againstMemory("Record archive against a record-by-record memcpy", "archive", "memcpy");
    sidebyside::Comparison againstFile("Record archive against a plain file in 64 KiB transfers", "archive", "file");
    for (const Layout layout : {Layout::plain, Layout::reportFile}) {
        for (const bool enciphered : {false, true}) {
            for (const bool write : {true, false}) {
                const std::string name = std::string(layoutName(layout)) + (enciphered ? " enciphered " : " plain ")
                    + (write ? "write" : "read");
                if (name.find(filter) == std::string::npos)
                    continue;
                std::vector<uint8_t> stored;
                if (!write) {
                    Stopwatch untimed;
                    stored = writeStream(layout, enciphered, untimed).bytes;
                }
                const sidebyside::Case which{name, rounds, 1};
                for (const Floor floor : {Floor::memcpy, Floor::file}) {
                    (floor == Floor::memcpy ? againstMemory : againstFile)
                        .run(which,
                            [&](Stopwatch& watch) { return archiveSide(layout, enciphered, write, stored, watch); },
                            [&](Stopwatch& watch) { return rawSide(layout, floor, write, watch); });
                }
            }
        }
    }
    std::remove(scratch().file("raw.bin").c_str());
    againstMemory.print();
    againstFile.print();
    return 0;
}
