/*
 * Turns group options and group area pairs into byte images and back by way of an in-memory file.
 * One template lets the object save itself and hands the file's buffer to the image; the other
 * attaches a file to an image's bytes and lets the class build a new object from them. The public
 * functions pick the type, and the options are copied first. Loading leaves the bytes with the
 * image, so one image can serve any number of loads.
 */
#include "commands/groups/GroupImages.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

namespace {

constexpr UINT GroupImageGrowBytes = 1024;

template <typename Stored>
uint32_t storeImage(Stored& stored, RDStoredImage& image)
{
    CSMemFile file(GroupImageGrowBytes);
    if (uint32_t status = stored.saveToMemory(file))
        return status;
    // Measured while the file still has its buffer, since the next step takes it away.
    const UINT length = static_cast<UINT>(file.getFileObject()->GetLength());
    image.bytes.reset(file.detach());
    image.length = length;
    return 0;
}

template <typename Loaded>
uint32_t loadImage(const RDStoredImage& image, RDReportDefinition* definition, std::unique_ptr<Loaded>& loaded)
{
    loaded.reset();
    if (!image.bytes || image.length == 0 || !definition)
        return ReportError(Status::MemoryFull);
    CSMemFile file(0);
    // Read only: the bytes stay the image's, for later undos and redos.
    if (uint32_t status = file.attach(image.bytes.get(), image.length, 0))
        return status;
    // The file lets go of the borrowed bytes whether or not an object came back; a null result
    // becomes the memory-full status.
    loaded.reset(Loaded::loadFromMemory(file, definition->getFieldManager(), definition));
    (void)file.detach();
    return loaded ? 0 : ReportError(Status::MemoryFull);
}

} // namespace

uint32_t storeGroupOptionsImage(const RDGroupOptions& options, RDStoredImage& image)
{
    // The snapshot writer is not const; the copy is written instead.
    RDGroupOptions copy(options);
    return storeImage(copy, image);
}

uint32_t loadGroupOptionsImage(const RDStoredImage& image, RDReportDefinition* definition,
    std::unique_ptr<RDGroupOptions>& options)
{
    return loadImage(image, definition, options);
}

uint32_t storeGroupAreaPairImage(RDGroupAreaPair& pair, RDStoredImage& image)
{
    return storeImage(pair, image);
}

uint32_t loadGroupAreaPairImage(const RDStoredImage& image, RDReportDefinition* definition,
    std::unique_ptr<RDGroupAreaPair>& pair)
{
    return loadImage(image, definition, pair);
}
