// Loads arbitrary bytes as a report's "DataSourceManager" stream, beside a
// saved stream that its data sources may name; nothing may crash or leak,
// and the load must leave every stream of the file as it was. What loads
// is stored and must load again.
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Each input gets its own in-memory document, which writeStream fills before the document's
// manager loads from it. readStream then fetches the streams back for a byte comparison, and a
// successful load is stored under a second number for another manager to load. A step that merely
// cannot be set up or stored ends the run with 0, while a broken expectation aborts so that the
// fuzzer records the input.
constexpr uint32_t inputStreamNumber = 1;
constexpr uint32_t storedStreamNumber = 9;
constexpr DWORD fuzzStreamCreate = 0x1011;
constexpr DWORD fuzzStreamRead = 0x10;
constexpr uint8_t savedBytes[] = {1, 2, 3, 4, 5, 6, 7, 8};

bool writeStream(RDReportDocument& document, const char16_t* base, uint32_t number, const uint8_t* data, size_t size)
{
    std::unique_ptr<CSOleStreamFile> file = document.openNumberedStream(number, fuzzStreamCreate, base, nullptr);
    if (!file)
        return false;
    // With size 0 the write is skipped, so an empty input still leaves a created, empty stream.
    if (size > 0 && file->write(data, static_cast<uint32_t>(size)) != 0)
        return false;
    return file->close() == 0;
}

// Aborts instead of returning an error: both streams it is asked for were written earlier in the
// run, so one that cannot be opened or read in full was damaged by the load.
std::vector<uint8_t> readStream(RDReportDocument& document, const char16_t* base, uint32_t number)
{
    std::vector<uint8_t> bytes;
    std::unique_ptr<CSOleStreamFile> file = document.openNumberedStream(number, fuzzStreamRead, base, nullptr);
    if (!file)
        std::abort();
    bytes.resize(file->getLength());
    uint32_t got = 0;
    if (!bytes.empty() && (file->read(bytes.data(), static_cast<uint32_t>(bytes.size()), got) != 0 || got != bytes.size()))
        std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), InstallDSEngineDataSourceManager(), true);
    (void)started;
    if (size > (1u << 16))
        return 0;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentInMemory();
    if (!document)
        return 0;
    if (!writeStream(*document, u"DataSourceManager", inputStreamNumber, data, size)
        || !writeStream(*document, u"SavedRecordsStream", 2, savedBytes, sizeof savedBytes))
        return 0;
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
    if (!manager)
        std::abort();
    bool loaded = false;
    const uint32_t status = manager->LoadDataSources(inputStreamNumber, 0x1001, loaded);
    // Other failure statuses are acceptable answers to malformed input; this one is not, as the
    // input is at most 65536 bytes.
    if (status == Status::MemoryFull)
        std::abort();
    // Loading changes nothing in the file.
    const std::vector<uint8_t> after = readStream(*document, u"DataSourceManager", inputStreamNumber);
    if (after.size() != size || (size > 0 && std::memcmp(after.data(), data, size) != 0))
        std::abort();
    const std::vector<uint8_t> saved = readStream(*document, u"SavedRecordsStream", 2);
    if (saved.size() != sizeof savedBytes || std::memcmp(saved.data(), savedBytes, sizeof savedBytes) != 0)
        std::abort();
    // Tested only after the stream comparisons, so a rejected load must leave the file unchanged
    // too.
    if (status != 0 || !loaded)
        return 0;
    if (manager->StoreDataSources(storedStreamNumber, 0x1001) != 0)
        return 0;
    // A separate manager makes the count come from the stored stream, not from what the first one
    // holds.
    auto again = std::make_unique<DSEngineDataSourceManager>(document.get());
    bool loadedAgain = false;
    if (again->LoadDataSources(storedStreamNumber, 0x1001, loadedAgain) != 0 || !loadedAgain
        || again->getDataSourceCount() != manager->getDataSourceCount())
        std::abort();
    return 0;
}
