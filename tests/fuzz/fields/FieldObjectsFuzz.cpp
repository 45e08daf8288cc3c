// Reads arbitrary bytes as a report's field manager followed by field
// object records (159, placement, 160), the way a section reads its
// objects: the first byte picks the archive kind, the rest is the stream.
// Every reader must end with a status, never a crash; every object read
// must resolve, save again and be deleted cleanly with its section.
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/records/CSRecordArchive.h"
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
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    // The fonts of the objects' font and colour records are made by it.
    definition->setFontManager(std::make_unique<FontManager>());
    if (definition->createDefaultAreaPairs() != 0)
        return 0;
    RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    if (!detail)
        return 0;
    const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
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
    // An empty archive of the same kind to save into.
    const uint8_t kind = data[0];
    const std::unique_ptr<CSRecordArchive> writer = fuzzhost::archiveOfInput(&kind, 1, *document);
    if (!writer)
        return 0;
    for (int32_t i = 0; i < detail->getObjectCount(); ++i)
        (void)detail->getObject(i)->store(*writer);
    return 0;
}
