// Reads arbitrary bytes as the field manager's records of a report: the
// first byte picks the archive kind, the rest is the stream. Every kind's
// reader must end with a status, never a crash; a manager that was read
// must finish loading and be deleted cleanly with its report.
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "fields/definitions/RDFieldManager.h"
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
    if (size < 1 || size > (1u << 18))
        return 0;
    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    auto* definition = new RDReportDefinition(document.get());
    document->setReportDefinition(definition);
    definition->setFieldManager(new RDFieldManager(definition));
    if (definition->createDefaultAreaPairs() != 0)
        return 0;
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
    RDFieldManager* manager = nullptr;
    if (RDFieldManager::createAndLoad(*archive, definition, manager) == 0) {
        definition->setFieldManager(manager);
        (void)manager->finishLoading();
    }
    return 0;
}
