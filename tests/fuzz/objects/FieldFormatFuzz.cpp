// Reads arbitrary bytes as the records of a field format holder: the first
// byte picks the archive kind, the rest is the stream. The reader must end
// with a status, never a crash; a holder that was read must store again and
// give its page records, and be deleted cleanly with its report.
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    RDFieldFormat* holder = nullptr;
    if (RDFieldFormat::loadFieldFormat(*archive, holder) != 0)
        return 0;
    std::unique_ptr<RDFieldFormat> owned(holder);
    CSRecordArchive out(new CSMemFile(4096), 0x700, 0);
    out.setDocument(&document->getArchiveState());
    (void)owned->store(out);
    (void)owned->writePageRecord(out, true);
    return 0;
}
