// A million saved records sorted on two keys, two ways, each in a process
// of its own so that each peak of memory is its own:
//
//   data view: the records appended to saved records (their worker writes
//   each closed batch of 1000 out beside the appending), then every batch
//   sorted again on its own by the sort pass and the batches merged into
//   the view's sort index by asking for every record in report order;
//   in memory: the same keys and record numbers in one vector, sorted with
//   std::stable_sort.
//
// The first key (a 32-bit integer, absent in one record of twenty) sorts
// ascending with absent values first, the second descending. Each side
// prints its time (the sorting and merging only, not the appending) and the
// growth of its resident memory at its peak over what it started with, and
// a checksum of the order it made, the same for both. The ratio of the two
// times closes the output.
//
// data_view_sort_bench [RECORDS]: 1,000,000 records by default.
#include "data/saved/SRRecordStore.h"
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "data/view/DSDataView.h"
#include "tests/foundation/module/TestModule.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t RecordLength = 16;

struct Keys {
    bool present;
    int32_t first;
    int32_t second;
};

Keys keysOf(uint32_t number)
{
    // A fixed sequence, the same on both sides.
    uint32_t state = number * 2654435761u + 12345u;
    state ^= state >> 13;
    state *= 0x5bd1e995u;
    state ^= state >> 15;
    return {state % 20 != 0, static_cast<int32_t>((state >> 5) % 5000), static_cast<int32_t>((state >> 17) % 1000)};
}

long statusKilobytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line))
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    return -1;
}

uint64_t mix(uint64_t checksum, uint32_t number)
{
    return (checksum ^ number) * 1099511628211ull;
}

// The view side: false on a failure.
bool viewSide(uint32_t records, double& seconds, uint64_t& checksum)
{
    RDTempStreamMgr documentStreams(nullptr);
    DSTempStreamMgr streams(&documentStreams);
    SRSavedRecordsLayout layout;
    layout.recordLength = RecordLength;
    SRSavedRecords* saved = SRSavedRecords::create(layout, &streams);
    if (!saved)
        return false;
    for (uint32_t number = 0; number < records; ++number) {
        const Keys keys = keysOf(number);
        uint8_t record[RecordLength] = {};
        record[0] = keys.present ? 1 : 0;
        std::memcpy(record + 4, &keys.first, 4);
        std::memcpy(record + 8, &keys.second, 4);
        std::memcpy(record + 12, &number, 4);
        SRRecordParts parts;
        parts.database = record;
        if (saved->addRecord(parts, nullptr, nullptr, false) != 0)
            return false;
    }
    if (saved->finishFirstPass() != 0 || saved->drainCompressionQueues() != 0)
        return false;
    SRSortField first;
    first.offset = 4;
    first.size = 4;
    first.valueType = 4;
    first.presenceBit = 0;
    SRSortField second;
    second.offset = 8;
    second.size = 4;
    second.valueType = 4;
    second.descending = true;
    bool ok = true;
    {
        DSDataView view(&streams);
        view.setSavedRecords(saved);
        view.setSortFields({first, second});
        const auto start = std::chrono::steady_clock::now();
        ok = view.sortSavedRecords() == 0;
        const auto sorted = std::chrono::steady_clock::now();
        for (uint32_t k = 0; ok && k < records; ++k) {
            int32_t number = -1;
            ok = view.getRecordNumber(k, number) == 0 && number >= 0;
            checksum = mix(checksum, static_cast<uint32_t>(number));
        }
        const auto merged = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(merged - start).count();
        std::printf("data view: batches sorted in %.3f s, merged in %.3f s\n",
            std::chrono::duration<double>(sorted - start).count(), std::chrono::duration<double>(merged - sorted).count());
        ok = ok && view.isSortComplete();
    }
    saved->release();
    return ok;
}

struct Row {
    Keys keys;
    uint32_t number;
};

bool memorySide(uint32_t records, double& seconds, uint64_t& checksum)
{
    std::vector<Row> rows(records);
    for (uint32_t number = 0; number < records; ++number)
        rows[number] = {keysOf(number), number};
    const auto start = std::chrono::steady_clock::now();
    std::stable_sort(rows.begin(), rows.end(), [](const Row& left, const Row& right) {
        if (left.keys.present != right.keys.present)
            return !left.keys.present;
        if (left.keys.present && left.keys.first != right.keys.first)
            return left.keys.first < right.keys.first;
        return left.keys.second > right.keys.second;
    });
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const Row& row : rows)
        checksum = mix(checksum, row.number);
    return true;
}

// Runs `side` in a child process, prints its line and hands its time back
// through shared memory; false when the child failed.
template <typename Side>
bool runApart(const char* name, Side side, double& seconds)
{
    auto* shared = static_cast<double*>(
        mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED)
        return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = statusKilobytes("VmRSS");
        double taken = 0;
        uint64_t checksum = 1469598103934665603ull;
        const bool ok = side(taken, checksum);
        const long peak = statusKilobytes("VmHWM");
        *shared = taken;
        std::printf("%-10s %8.3f s  peak memory +%ld kB  order checksum %016llx\n", name, taken,
            peak >= 0 && before >= 0 ? peak - before : -1, static_cast<unsigned long long>(checksum));
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    const bool ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    seconds = *shared;
    munmap(shared, sizeof(double));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::atoll(argv[1])) : 1000000;
    TestModule module(u"Lumora Bench");
    std::printf("%u records on two keys\n", records);
    double viewSeconds = 0;
    double memorySeconds = 0;
    if (!runApart("data view", [&](double& s, uint64_t& c) { return viewSide(records, s, c); }, viewSeconds)) {
        std::fprintf(stderr, "data_view_sort_bench: the data view side failed\n");
        return 1;
    }
    if (!runApart("in memory", [&](double& s, uint64_t& c) { return memorySide(records, s, c); }, memorySeconds)) {
        std::fprintf(stderr, "data_view_sort_bench: the in-memory side failed\n");
        return 1;
    }
    std::printf("ratio %.2f (data view / std::stable_sort)\n", memorySeconds > 0 ? viewSeconds / memorySeconds : 0.0);
    return 0;
}
