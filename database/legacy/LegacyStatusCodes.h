#pragma once
// Status codes of the conversion of older reports' database information;
// each is the string-table id of its message.
#include <cstdint>

namespace Status {
// An older report names a database library that no driver of this system
// stands for, or the engine lacks the driver it maps to; the detail names it.
constexpr uint32_t LegacyDriverUnavailable = 31890;
// An older report reads its tables through a cube script library that has
// no counterpart here; a warning, the detail names the library.
constexpr uint32_t LegacyCubeScriptUnsupported = 31891;
} // namespace Status
