#pragma once
// Status codes of the conversion of older reports' database information;
// each is the string-table id of its message.
#include <cstdint>

namespace Status {
// An older report names a database library that no driver of this system
// stands for, or the engine lacks the driver it maps to; the detail names it.
constexpr uint32_t LegacyDriverUnavailable = 31890;
} // namespace Status
