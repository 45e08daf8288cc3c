// Reads arbitrary bytes as a report's field manager followed by field
// object records (159, placement, 160), the way a section reads its
// objects: the first byte picks the archive kind, the rest is the stream.
// Every reader must end with a status, never a crash; every object read
// must resolve, save again and be deleted cleanly with its section.
#include "fields/definitions/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// More objects than any seed holds; the stream decides how many are read.
constexpr int32_t MaximumObjects = 64;

std::unique_ptr<CSRecordArchive> archiveOf(bool reportFile, CSMemFile* file, RDReportDocument& document)
{
    std::unique_ptr<CSRecordArchive> archive;
    if (reportFile)
        archive = std::make_unique<RDReportFileArchive>(file);
    else
        archive = std::make_unique<CSRecordArchive>(file, 0x700, 0);
    archive->setDocument(&document.getArchiveState());
    return archive;
}

} // namespace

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
    // The fonts of the objects' font and colour records are made by it.
    definition->setFontManager(std::make_unique<FontManager>());
    if (definition->createDefaultAreaPairs() != 0)
        return 0;
    RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    auto* file = new CSMemFile(4096);
    if (!detail || (size > 1 && file->write(data + 1, static_cast<uint32_t>(size - 1)) != 0)
        || file->seekToBegin() != 0) {
        delete file;
        return 0;
    }
    const bool reportFile = (data[0] & 1) != 0;
    std::unique_ptr<CSRecordArchive> archive = archiveOf(reportFile, file, *document);
    RDFieldManager* manager = nullptr;
    if (RDFieldManager::createAndLoad(*archive, definition, manager) != 0)
        return 0;
    definition->setFieldManager(manager);
    // A summary of a group this report lacks stays unplaced; its objects
    // are read all the same.
    (void)manager->finishLoading();
    for (int32_t i = 0; i < MaximumObjects; ++i) {
        RDReportObject* object = nullptr;
        if (createObjectFromRecord(*archive, detail, object) != 0)
            break;
        detail->addObject(object);
    }
    for (int32_t i = 0; i < detail->getObjectCount(); ++i)
        (void)detail->getObject(i)->resolveAfterLoad();
    auto* scratch = new CSMemFile(4096);
    std::unique_ptr<CSRecordArchive> writer = archiveOf(reportFile, scratch, *document);
    for (int32_t i = 0; i < detail->getObjectCount(); ++i)
        (void)detail->getObject(i)->store(*writer);
    return 0;
}
