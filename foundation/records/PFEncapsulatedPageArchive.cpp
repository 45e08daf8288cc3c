#include "foundation/records/PFEncapsulatedPageArchive.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(PFEncapsulatedPageArchive, CSRecordArchive)

namespace {

template <typename T> T epaRead(const void* data, size_t offset = 0)
{
    T value{};
    std::memcpy(&value, static_cast<const uint8_t*>(data) + offset, sizeof value);
    return value;
}

} // namespace

PFEncapsulatedPageArchive::PFEncapsulatedPageArchive(CSFileBase* file) : CSRecordArchive(file, DefaultVersion, 0) {}

std::unique_ptr<PFEncapsulatedPageArchive> PFEncapsulatedPageArchive::createEncapsulatedPageArchive(
    CSFileBase* stream)
{
    std::unique_ptr<PFEncapsulatedPageArchive> archive(new (std::nothrow) PFEncapsulatedPageArchive(stream));
    if (!archive)
        delete stream;
    return archive;
}

uint32_t PFEncapsulatedPageArchive::writeHeader()
{
    return Status::Ok;
}

uint32_t PFEncapsulatedPageArchive::writeFieldValue(CSRecordArchive& archive, int32_t valueType, const void* value)
{
    if (!value)
        return ReportError(Status::NotSupported);
    switch (valueType) {
    case 0:
    case 1:
        return archive.writeByte(epaRead<uint8_t>(value));
    case 2:
    case 8:
        return archive.writeShort(epaRead<int16_t>(value));
    case 3:
        return archive.writeWord(epaRead<uint16_t>(value));
    case 4:
    case 9:
    case 10:
        return archive.writeLong(epaRead<int32_t>(value));
    case 5:
        return archive.writeDword(epaRead<uint32_t>(value));
    case 6:
    case 7:
        return archive.writeDouble(epaRead<double>(value) / 100.0);
    case 11:
        return archive.writeString(static_cast<const char16_t*>(value));
    case 15:
        if (const uint32_t status = archive.writeLong(epaRead<int32_t>(value)))
            return status;
        return archive.writeLong(epaRead<int32_t>(value, 4));
    default:
        return Status::Ok;
    }
}
