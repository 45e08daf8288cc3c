// Arbitrary bytes as saved data of older formats. The first byte chooses:
// even, the rest is a data-source stream an older version stored, read
// through the manager's older list, which must leave the file's streams as
// they were; odd, the rest is a record index file and old record streams,
// read block by block and record by record. Nothing may crash or leak.
#include "data/older/DSOldSavedData.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/object/CSArchive.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr DWORD oldStreamCreate = 0x1011;
constexpr DWORD oldStreamRead = 0x10;

// An empty input still creates the stream, only without a write. True means that opening, writing
// and closing all succeeded.
bool writeOldStream(RDReportDocument& document, const char16_t* base, uint32_t number, const uint8_t* data,
    size_t size)
{
    std::unique_ptr<CSOleStreamFile> file = document.openNumberedStream(number, oldStreamCreate, base, nullptr);
    if (!file)
        return false;
    if (size > 0 && file->write(data, static_cast<uint32_t>(size)) != 0)
        return false;
    return file->close() == 0;
}

// Used only for streams this run has already written, so one that cannot be opened or read in full
// has been lost or damaged by the load, and the run aborts.
std::vector<uint8_t> readOldStream(RDReportDocument& document, const char16_t* base, uint32_t number)
{
    std::unique_ptr<CSOleStreamFile> file = document.openNumberedStream(number, oldStreamRead, base, nullptr);
    if (!file)
        std::abort();
    std::vector<uint8_t> bytes(file->getLength());
    uint32_t got = 0;
    if (!bytes.empty() && (file->read(bytes.data(), static_cast<uint32_t>(bytes.size()), got) != 0 || got != bytes.size()))
        std::abort();
    return bytes;
}

// Stores the input as a numbered stream beside a constant one, writes a short list that refers to
// the input's stream, and lets the manager load from that list. Both streams are then compared
// with what was written, whether or not the load succeeded.
void readOldDataSource(const uint8_t* data, size_t size)
{
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentInMemory();
    if (!document)
        return;
    // The sixteen bytes all differ, so a shifted or partly overwritten stream shows in the
    // comparison.
    const uint8_t constant[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    if (!writeOldStream(*document, u"DataSource0", 21, data, size)
        || !writeOldStream(*document, u"ConstantRecordsStream", 40, constant, sizeof constant))
        return;
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
    if (!manager)
        std::abort();
    CSMemFile list(64);
    {
        // This archive lives in its own block so that it is finished with the list before the
        // loading archive is attached to it.
        CSArchive archive(&list, CArchive::store, 4096);
        uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(1));
        // Each write is skipped once one has failed, so status keeps the first failure.
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x0500));
        // The 21 is the number DataSource0 was written under; the two must agree for the list to
        // lead to the input.
        for (uint32_t number : {21u, 0u, 0u, 0u, 0u, 0u})
            status = status ? status : archive.writeDwordSafe(number);
        // Closing flushes the archive's buffer into the list, so it must come before the list is
        // rewound and read.
        archive.Close();
        if (status != 0)
            return;
    }
    if (list.seekToBegin() != 0)
        return;
    CSArchive archive(&list, CArchive::load, 4096);
    bool loaded = false;
    (void)manager->LoadDataSourcesV60(archive, loaded, 0x0610);
    // Abort ends the archive without throwing, whatever state a failed load left it in.
    archive.Abort();
    const std::vector<uint8_t> after = readOldStream(*document, u"DataSource0", 21);
    // The size test keeps memcmp away from the pointer of an empty vector, which may be null.
    if (after.size() != size || (size > 0 && std::memcmp(after.data(), data, size) != 0))
        std::abort();
    const std::vector<uint8_t> kept = readOldStream(*document, u"ConstantRecordsStream", 40);
    if (kept.size() != sizeof constant || std::memcmp(kept.data(), constant, sizeof constant) != 0)
        std::abort();
}

// Gives a separate copy of the bytes, positioned at its start, or null if writing or rewinding
// fails.
std::unique_ptr<CSMemFile> memoryOf(const uint8_t* data, size_t size)
{
    auto file = std::make_unique<CSMemFile>();
    if (size > 0 && file->write(data, static_cast<uint32_t>(size)) != 0)
        return nullptr;
    return file->seekToBegin() == 0 ? std::move(file) : nullptr;
}

void readOldRecords(const uint8_t* data, size_t size)
{
    if (size < 6)
        return;
    // The three lengths are read low byte first: bytes 0x34 0x12 give 0x1234, or 4660.
    const uint16_t firstOffset = static_cast<uint16_t>(data[0] | (data[1] << 8));
    const uint16_t recordLength = static_cast<uint16_t>(data[2] | (data[3] << 8));
    const uint16_t constantLength = static_cast<uint16_t>(data[4] | (data[5] << 8));
    data += 6;
    size -= 6;
    // The index file is the input's first half, the record and memo
    // streams the whole of it.
    const std::string indexPath = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
        "/old-saved-data-fuzz-" + std::to_string(::getpid());
    {
        // The block closes the file, and so flushes it, before buildIndex opens it by name. The
        // process id in the name keeps parallel runs apart, and trunc drops what an earlier input
        // left.
        std::ofstream out(indexPath, std::ios::binary | std::ios::trunc);
        // An odd size rounds down: of 7 bytes the index gets the first 3.
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size / 2));
    }
    DSOldSavedData old(firstOffset, recordLength);
    old.setConstantLengths(constantLength, constantLength);
    // Each stream gets its own copy, so reading one does not move the position of another.
    old.setStreams(memoryOf(data, size), memoryOf(data, size), memoryOf(data, size));
    if (old.computeLayout(nullptr, {}) == 0) {
        std::vector<uint8_t> part;
        bool ok = false;
        (void)old.readConstantPart(part, ok);
        (void)old.readFormulaConstantPart(part, ok);
        if (old.buildIndex(CString::FromUtf8(indexPath.c_str()), old.getRecordCount()) == 0) {
            SavedRecordsIndexEntry entry;
            // The record count comes from the input's data, so the lookups stop at 64 to keep one
            // input from running long.
            for (uint32_t record = 0; record < old.getRecordCount() && record < 64; ++record)
                (void)old.getIndex()->lookup(record, entry);
        }
        // Reading a record is tried even when the index could not be built.
        DSReportState state(nullptr);
        std::vector<uint8_t> row;
        bool got = false;
        (void)old.readNextRecord(state, row, nullptr, got, true);
    }
    // No return lies between writing the index file and this line, so a failed layout or index
    // still removes it.
    std::remove(indexPath.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression runs once, on the first input, and in order: the host starts before the
    // manager and the reading data sources are installed.
    static const bool started = (fuzzhost::startHost(), InstallDSEngineDataSourceManager(),
        InstallReadingDataSources(nullptr), true);
    (void)started;
    if (size == 0 || size > (1u << 16))
        return 0;
    // A lone even byte stores an empty data source stream, while a lone odd byte ends at the
    // six-byte check in readOldRecords.
    if (data[0] % 2 == 0)
        readOldDataSource(data + 1, size - 1);
    else
        readOldRecords(data + 1, size - 1);
    return 0;
}
