// Reads arbitrary bytes as the records of a field format holder: the first
// byte picks the archive kind, the rest is the stream. The reader must end
// with a status, never a crash; a holder that was read must store again and
// give its page records, and be deleted cleanly with its report.
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "objects/formats/RDFieldFormat.h"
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
    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    auto* definition = new RDReportDefinition(document.get());
    document->setReportDefinition(definition);
    definition->setFieldManager(new RDFieldManager(definition));
    auto* file = new CSMemFile(4096);
    if ((size > 1 && file->write(data + 1, static_cast<uint32_t>(size - 1)) != 0) || file->seekToBegin() != 0) {
        delete file;
        return 0;
    }
    std::unique_ptr<CSRecordArchive> archive;
    if (data[0] & 1)
        archive = std::make_unique<RDReportFileArchive>(file);
    else
        archive = std::make_unique<CSRecordArchive>(file, 0x700, 0);
    archive->setDocument(&document->getArchiveState());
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
