/*
 * Turns section options into a block of bytes and back by way of an in-memory file. Storing writes
 * a copy of the options and hands the finished buffer to the image; loading reads the image's
 * bytes in place and passes the field manager on to the reader. A second form of loading then
 * takes two read-only flags from the options in use.
 */
#include "commands/sections/SectionOptionsImage.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "report/sections/RDSectionOptions.h"

#include <new>

namespace {
constexpr UINT OptionsImageGrowBytes = 1024;
}

uint32_t storeSectionOptionsImage(const RDSectionOptions& options, RDStoredImage& image)
{
    // The legacy writer takes the options to write as its own.
    RDSectionOptions copy(options);
    CSMemFile file(OptionsImageGrowBytes);
    if (uint32_t status = saveSectionOptions(copy, file))
        return status;
    // The length is taken while the file still holds the buffer. The image is first touched here,
    // once saving has succeeded.
    const UINT length = static_cast<UINT>(file.getFileObject()->GetLength());
    image.bytes.reset(file.detach());
    image.length = length;
    return 0;
}

uint32_t loadSectionOptionsImage(const RDStoredImage& image, RDFieldManagerInterface* manager,
    std::unique_ptr<RDSectionOptions>& options)
{
    options.reset();
    if (!image.bytes || image.length == 0)
        return ReportError(Status::MemoryFull);
    CSMemFile file(0);
    // Read only: the bytes stay the image's.
    if (uint32_t status = file.attach(image.bytes.get(), image.length, 0))
        return status;
    options.reset(restoreSectionOptions(file, manager));
    (void)file.detach();
    return options ? 0 : ReportError(Status::MemoryFull);
}

uint32_t loadSectionOptionsImageOver(const RDStoredImage& image, RDFieldManagerInterface* manager,
    const RDSectionOptions& current, std::unique_ptr<RDSectionOptions>& options)
{
    if (uint32_t status = loadSectionOptionsImage(image, manager, options))
        return status;
    options->readOnly = current.readOnly;
    options->areaReadOnly = current.areaReadOnly;
    return 0;
}
