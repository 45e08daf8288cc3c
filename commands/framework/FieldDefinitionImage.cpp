#include "commands/framework/FieldDefinitionImage.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/records/RecordFormat.h"

namespace {
constexpr UINT ImageGrowBytes = 1024;
constexpr int ArchiveBufferBytes = 4096;
}

bool storeFieldDefinitionImage(const RDFieldDefinition* field, RDStoredImage& image)
{
    if (!field)
        return false;
    CSMemFile file(ImageGrowBytes);
    {
        CSArchive archive(&file, CArchive::store, ArchiveBufferBytes);
        uint32_t status = field->writeIdentity(archive);
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
        if (status != Status::Ok)
            return false;
    }
    const UINT length = static_cast<UINT>(file.getFileObject()->GetLength());
    image.bytes.reset(file.detach());
    image.length = length;
    return true;
}

uint32_t loadFieldDefinitionImage(const RDStoredImage& image, RDFieldManager* manager, RDFieldDefinition*& field,
    RDSection* section)
{
    field = nullptr;
    if (!image.bytes || image.length == 0 || !manager)
        return ReportError(Status::NotSupported);
    CSMemFile file(0);
    // Read only: the bytes stay the image's.
    if (uint32_t status = file.attach(image.bytes.get(), image.length, 0))
        return status;
    uint32_t status = Status::Ok;
    {
        CSArchive archive(&file, CArchive::load, ArchiveBufferBytes);
        status = manager->loadFieldDefinitionRef(archive, section, field);
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
    }
    (void)file.detach();
    return status;
}
