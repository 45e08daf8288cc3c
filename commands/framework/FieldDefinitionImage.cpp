/*
 * Turns what a callback writes to an archive into a block of bytes, and feeds such a block back to
 * a reading callback. The two field functions are thin wrappers that supply writeIdentity and
 * loadFieldDefinitionRef as callbacks. The image owns its bytes throughout; loading only lends
 * them to a memory file.
 */
#include "commands/framework/FieldDefinitionImage.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/records/RecordFormat.h"

namespace {
constexpr int ArchiveBufferBytes = 4096;
}

bool storeArchiveImage(RDStoredImage& image, const std::function<uint32_t(CSArchive&)>& write, UINT growBytes)
{
    CSMemFile file(growBytes);
    {
        CSArchive archive(&file, CArchive::store, ArchiveBufferBytes);
        uint32_t status = write(archive);
        // Closing can fail by itself when buffered bytes are written out, so its status counts
        // too, but it never hides an earlier failure of `write`. The inner scope ends the archive
        // before the file's buffer is taken.
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
        if (status != Status::Ok)
            return false;
    }
    const UINT length = static_cast<UINT>(file.getFileObject()->GetLength());
    BYTE* bytes = file.detach();
    if (!bytes)
        return false;
    // Reached only after everything has succeeded, so a failure keeps the old image. The image now
    // frees the detached buffer.
    image.bytes.reset(bytes);
    image.length = length;
    return true;
}

uint32_t loadArchiveImage(const RDStoredImage& image, const std::function<uint32_t(CSArchive&)>& read)
{
    if (!image.bytes || image.length == 0)
        return ReportError(Status::NotSupported);
    CSMemFile file(0);
    // Read only: the bytes stay the image's.
    if (uint32_t status = file.attach(image.bytes.get(), image.length, 0))
        return status;
    uint32_t status = Status::Ok;
    {
        CSArchive archive(&file, CArchive::load, ArchiveBufferBytes);
        status = read(archive);
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
    }
    (void)file.detach();
    return status;
}

bool storeFieldDefinitionImage(const RDFieldDefinition* field, RDStoredImage& image)
{
    if (!field)
        return false;
    return storeArchiveImage(image, [field](CSArchive& archive) { return field->writeIdentity(archive); });
}

uint32_t loadFieldDefinitionImage(const RDStoredImage& image, RDFieldManager* manager, RDFieldDefinition*& field,
    RDSection* section)
{
    // Cleared first, so the caller sees null when loading fails before the manager is asked.
    field = nullptr;
    if (!manager)
        return ReportError(Status::NotSupported);
    return loadArchiveImage(
        image, [&](CSArchive& archive) { return manager->loadFieldDefinitionRef(archive, section, field); });
}
