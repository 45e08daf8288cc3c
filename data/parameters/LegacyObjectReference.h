#pragma once
// How the older archive refers to an object of the parameter classes: a
// word 1 when there is none; otherwise 0, the object's kind word (1) and
// its legacy form.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"

#include <cstdint>

namespace LegacyObjectReference {

inline constexpr uint16_t Kind = 1;

[[nodiscard]] inline uint32_t writeHead(CSArchive& archive, bool present)
{
    if (const uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(present ? 0 : 1)))
        return status;
    return present ? archive.writeWordSafe(Kind) : Status::Ok;
}

// `present` false for none; an object of another kind is not made (14594).
[[nodiscard]] inline uint32_t readHead(CSArchive& archive, bool& present)
{
    present = false;
    uint16_t absent = 0;
    if (const uint32_t status = archive.readWordSafe(absent))
        return status;
    if (absent == 1)
        return Status::Ok;
    uint16_t kind = 0;
    if (const uint32_t status = archive.readWordSafe(kind))
        return status;
    if (kind != Kind)
        return ReportError(Status::MemoryFull);
    present = true;
    return Status::Ok;
}

} // namespace LegacyObjectReference
