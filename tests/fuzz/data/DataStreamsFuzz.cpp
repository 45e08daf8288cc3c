// Reads arbitrary bytes as record 115, a permanent stream's information;
// what reads must store and read back the same. Nothing may crash or leak.
//
// The input: a flag byte (odd: a report file's archive, else a plain one),
// then the archive's bytes.
#include "data/streams/DSPmtStreamInfo.h"
#include "foundation/files/CSMemFile.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), true);
    (void)started;
    if (size > (1u << 16))
        return 0;
    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    DSPmtStreamInfo read;
    if (read.load(*archive) != 0)
        return 0;

    auto* file = new CSMemFile(1024);
    CSRecordArchive out(file, 0x700, 0);
    if (read.store(out) != 0 || out.flush() != 0 || out.rewind() != 0)
        return 0;
    DSPmtStreamInfo again;
    if (again.load(out) != 0 || !(again == read))
        std::abort();
    return 0;
}
