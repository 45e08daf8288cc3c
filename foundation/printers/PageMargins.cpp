/*
 * Overlays, stores and loads a report's four page margins. Records carry the bare values, while
 * the archive form puts a version word before them. Both loaders collect all four values in a
 * local array and assign it last, so a failed read leaves the caller's margins unchanged.
 */
#include "foundation/printers/PageMargins.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

constexpr uint16_t legacyVersion = 0x500;

} // namespace

// An unset source margin can't clear a target margin: merging {NotSetMargin, 720, NotSetMargin, 0}
// replaces only the second and fourth values, because 0 counts as set.
void mergeMargins(PageMargins& target, const PageMargins& source)
{
    for (size_t index = 0; index < source.size(); ++index)
        if (source[index] != NotSetMargin)
            target[index] = source[index];
}

uint32_t writeMargins(CSRecordArchive& archive, const PageMargins& margins)
{
    for (int32_t margin : margins)
        if (uint32_t status = archive.writeLong(margin))
            return status;
    return Status::Ok;
}

uint32_t readMargins(CSRecordArchive& archive, PageMargins& margins)
{
    PageMargins read{};
    for (int32_t& margin : read)
        if (uint32_t status = archive.readLong(margin))
            return status;
    margins = read;
    return Status::Ok;
}

uint32_t serializeMargins(CSArchive& archive, PageMargins& margins)
{
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(legacyVersion))
            return status;
        for (int32_t margin : margins)
            if (uint32_t status = archive.writeLongSafe(margin))
                return status;
        return Status::Ok;
    }
    uint16_t version = 0;
    if (uint32_t status = archive.readWordSafe(version))
        return status;
    // The version is checked before any margin is read, so a refused archive has been advanced by
    // just that word.
    if (version != legacyVersion)
        return ReportError(Status::BadVersion);
    PageMargins read{};
    for (int32_t& margin : read)
        if (uint32_t status = archive.readLongSafe(margin))
            return status;
    margins = read;
    return Status::Ok;
}
