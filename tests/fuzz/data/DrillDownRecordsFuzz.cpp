// Reads arbitrary bytes as a drill-down data source's records 52 and 53
// with the two parameters objects between them; what was read must store
// and read back the same stored values. Nothing may crash or leak, and no
// allocation may follow a count the bytes give without a check.
//
// The input: a flag byte (bit 0: a report file's archive, else a plain
// one), then the archive's bytes from record 52 on.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "foundation/files/CSMemFile.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), true);
    (void)started;
    if (size > (1u << 16) || size < 1)
        return 0;
    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    DSDrillDownDataSource read;
    DSDataSourceParameters masters;
    if (read.loadRecords(*archive, masters) != 0)
        return 0;
    auto* file = new CSMemFile(1024);
    CSRecordArchive out(file, 0x700, 0);
    out.setDocument(&document->getArchiveState());
    if (read.store(out) != 0 || out.flush() != 0 || out.rewind() != 0)
        return 0;
    uint16_t version = DSDataSourceBase::RecordVersion;
    uint32_t length = 0;
    if (out.findRecord(DSDataSourceBase::KindRecordTag, version, 0xFFFF, length) != 0 || out.skipRestOfRecord() != 0)
        std::abort();
    DSDrillDownDataSource again;
    DSDataSourceParameters mastersAgain;
    if (again.loadRecords(out, mastersAgain) != 0 || again.getStoredValues() != read.getStoredValues())
        std::abort();
    return 0;
}
