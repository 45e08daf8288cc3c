// The saved records of a data source against the foundation's compressor:
// 1,000,000 records of the sample database's order lines appended to
// SRSavedRecords, whose worker writes each closed batch out beside the
// appending, and read back by number; then the same bytes deflated and
// enciphered by CSZCompressor alone, as a save would at the least. The two
// are timed in turn over several rounds and their medians, the ratio and
// the peak memory of the process after each are printed; the aim is a
// ratio within 1.5, with memory bounded by the batches in flight.
//
// What each side made is checked after its clock stops: every record read
// back must be the one appended, and the compressed bytes must inflate to
// the records.
//
// saved_records_bench [RECORDS [ROUNDS]]
#include "data/saved/SRRecordStore.h"
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/files/CSMemFile.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// An order line as a record's database part: a presence bitmap of its six
// fields, then order (4 bytes), line number (4), product (4), quantity (4),
// unit price as currency in ten-thousandths (8), discount (8, a double),
// and two bytes whose last bit is the record's duplicate flag.
constexpr uint32_t RecordLength = 36;

const uint8_t Key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f,
    0x3c};
const uint8_t InitialVector[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "saved_records_bench: %s\n", what);
    std::exit(1);
}

template <typename Value>
void put(uint8_t* at, Value value)
{
    std::memcpy(at, &value, sizeof value);
}

// Order lines as the sample database makes them: one to five lines an
// order, each of another product, priced by the product.
class OrderLines {
public:
    // Record `number` of the sequence, which must be asked in order.
    void next(uint8_t* record)
    {
        if (m_line > m_lines) {
            ++m_order;
            m_line = 1;
            m_lines = 1 + m_order * 31 % 5;
        }
        const int32_t product = 1 + (m_order * 17 + m_line * 7) % 30;
        const int64_t price = (int64_t{product} * 3715 % 9000 + 250) * 100;
        const double discount = m_order % 7 == 0 ? 0.05 : m_order % 11 == 0 ? 0.1 : 0;
        std::memset(record, 0, RecordLength);
        record[0] = 0x3F;
        put(record + 2, m_order);
        put(record + 6, m_line);
        put(record + 10, product);
        put(record + 14, static_cast<int32_t>(1 + (m_order * m_line * 13 + m_line) % 24));
        put(record + 18, price);
        put(record + 26, discount);
        ++m_line;
    }

private:
    int32_t m_order = 1;
    int32_t m_line = 1;
    int32_t m_lines = 1 + 31 % 5;
};

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A running digest of records, cheap enough to take while reading so that
// the records need not be kept.
uint64_t digest(uint64_t sum, const uint8_t* record)
{
    for (uint32_t at = 0; at + 8 <= RecordLength; at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, record + at, 8);
        sum = (sum ^ word) * 0x100000001b3ull;
    }
    uint32_t tail = 0;
    std::memcpy(&tail, record + RecordLength - 4, 4);
    return (sum ^ tail) * 0x100000001b3ull;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct SavedRound {
    double seconds = 0;
    uint32_t throttled = 0;
    uint32_t batches = 0;
};

// Appends `count` records, lets the worker finish, and reads them all back
// by number; the check runs after the clock.
SavedRound savedRecordsRound(uint32_t count)
{
    RDTempStreamMgr documentStreams(nullptr);
    DSTempStreamMgr streams(&documentStreams);
    SRSavedRecordsLayout layout;
    layout.recordLength = RecordLength;
    SRSavedRecords* records = SRSavedRecords::create(layout, &streams);
    if (!records)
        fail("the saved records cannot be made");
    OrderLines lines;
    uint8_t record[RecordLength];
    const Clock::time_point start = Clock::now();
    for (uint32_t number = 0; number < count; ++number) {
        lines.next(record);
        SRRecordParts parts;
        parts.database = record;
        if (records->addRecord(parts, nullptr, nullptr, false) != 0)
            fail("a record was not stored");
    }
    if (records->finishFirstPass() != 0 || records->drainCompressionQueues() != 0)
        fail("the pass did not finish");
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
    uint64_t readDigest = 0xcbf29ce484222325ull;
    for (uint32_t number = 0; number < count; ++number) {
        bool available = false;
        if (records->getRecord(number, database, formula, available) != 0 || !available)
            fail("a record did not read back");
        readDigest = digest(readDigest, database.data());
    }
    SavedRound round;
    round.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    round.throttled = records->getThrottleCount();
    round.batches = records->getRecordStore()->getDatabaseManager()->getBatchesInStream();
    OrderLines again;
    uint64_t appendedDigest = 0xcbf29ce484222325ull;
    for (uint32_t number = 0; number < count; ++number) {
        again.next(record);
        appendedDigest = digest(appendedDigest, record);
    }
    if (readDigest != appendedDigest)
        fail("the records read back differ from those appended");
    records->release();
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    const uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    std::vector<double> saved;
    SavedRound last;
    for (int round = 0; round < rounds; ++round) {
        last = savedRecordsRound(count);
        saved.push_back(last.seconds);
    }
    const long savedPeak = peakKilobytes();

    // The same bytes in one block for the compressor.
    Bytes plain(size_t{count} * RecordLength);
    OrderLines lines;
    for (uint32_t number = 0; number < count; ++number)
        lines.next(plain.data() + size_t{number} * RecordLength);
    CSMemFile source(1u << 20);
    if (source.write(plain.data(), static_cast<uint32_t>(plain.size())) != 0)
        fail("the source cannot be written");
    std::vector<double> compressed;
    CSMemFile output(16u << 20);
    uint32_t outputLength = 0;
    for (int round = 0; round < rounds; ++round) {
        CSMemFile target(16u << 20);
        CSZCompressor compressor(nullptr, 0);
        uint32_t length = 0;
        const Clock::time_point start = Clock::now();
        if (compressor.compress(&source, 0, static_cast<uint32_t>(plain.size()), &target, length, nullptr, Key,
                InitialVector, true)
            != 0)
            fail("the compressor failed");
        compressed.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (round == rounds - 1) {
            if (output.write(target.data(), static_cast<uint32_t>(target.getLength())) != 0)
                fail("the compressed bytes cannot be kept");
            outputLength = length;
        }
    }
    {
        CSMemFile inflated(16u << 20);
        CSZCompressor inflater(nullptr, 0);
        uint32_t size = 0;
        if (inflater.decompress(&output, 0, outputLength, &inflated, size, false, 0, true, Key, InitialVector) != 0
            || size != plain.size() || std::memcmp(inflated.data(), plain.data(), plain.size()) != 0)
            fail("the compressed bytes do not inflate to the records");
    }
    const long totalPeak = peakKilobytes();

    const double savedMedian = median(saved);
    const double compressedMedian = median(compressed);
    std::printf("records: %u of %u bytes (%.1f MB), %d rounds\n", count, RecordLength,
        double(count) * RecordLength / 1e6, rounds);
    std::printf("saved records, appended and read back, worker on: %.3f s (median; %u batches written out, "
                "producer held back %u times)\n",
        savedMedian, last.batches, last.throttled);
    std::printf("foundation compressor alone, deflate and encipher: %.3f s (median; %u bytes out)\n", compressedMedian,
        outputLength);
    std::printf("ratio saved records / compressor: %.2f (aim: 1.5 or below)\n", savedMedian / compressedMedian);
    std::printf("peak memory: %.1f MB after the saved records, %.1f MB at the end\n", savedPeak / 1024.0,
        totalPeak / 1024.0);
    return 0;
}
