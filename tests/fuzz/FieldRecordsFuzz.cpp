// Reads arbitrary bytes as the field manager's records of a report: the
// first byte picks the archive kind, the rest is the stream. Every kind's
// reader must end with a status, never a crash; a manager that was read
// must finish loading and be deleted cleanly with its report.
#include "foundation/records/CSRecordArchive.h"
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
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    if (definition->createDefaultAreaPairs() != 0)
        return 0;
    const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    RDFieldManager* manager = nullptr;
    if (RDFieldManager::createAndLoad(*archive, definition, manager) == 0) {
        definition->setFieldManager(manager);
        (void)manager->finishLoading();
    }
    return 0;
}
