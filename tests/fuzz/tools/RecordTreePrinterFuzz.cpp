// Reads arbitrary bytes as the stream of a record archive and prints its
// record tree to a stream that only counts. Every line stands for at least
// two bytes of the body: a record takes two at least, a line of its data
// one to sixteen more, and the line that counts data not shown, or heads
// the data after a record's records, comes with a record of its own. A
// tree of more lines than that allows was printed from bytes read twice.
// The listing stops at the limit of records listed: each of them prints at
// most twelve lines (its own, its data's, and those of the data after the
// records it holds), and one more line counts the rest.
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/RecordArchiveLimits.h"
#include "tools/lumora/listings/RecordTreePrinter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <streambuf>

namespace {

class CountingBuffer : public std::streambuf {
public:
    size_t lines = 0;

protected:
    int_type overflow(int_type c) override
    {
        if (c == '\n')
            ++lines;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        const char* end = text + count;
        while (const void* found = std::memchr(text, '\n', static_cast<size_t>(end - text))) {
            ++lines;
            text = static_cast<const char*>(found) + 1;
        }
        return count;
    }
};

constexpr size_t LinesPerListedRecord = 12;

// Small enough that a body inflating without end is stopped quickly, and
// that a listing of its records is cut short.
void lowerLimits()
{
    RecordArchiveLimits limits;
    limits.maxInflatedLength = 4u * 1024 * 1024;
    limits.maxListedRecords = 1000;
    SetRecordArchiveLimits(limits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool lowered = (lowerLimits(), true);
    (void)lowered;
    RecordTreePrinter printer;
    RecordTreeDamage damage;
    if (printer.load(data, size, damage) != Status::Ok)
        return 0;
    CountingBuffer counter;
    std::ostream out(&counter);
    printer.print(out);
    const size_t headerLines = printer.hasHeader() ? 1 : 0;
    if (counter.lines > headerLines + printer.bodySize() / 2)
        __builtin_trap();
    if (counter.lines > headerLines + GetRecordArchiveLimits().maxListedRecords * LinesPerListedRecord + 1)
        __builtin_trap();
    return 0;
}
