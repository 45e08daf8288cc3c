#pragma once
// The report's page margins: left, right, top, bottom in twips, each
// NotSetMargin when not set (it then follows the printer).
#include <array>
#include <cstdint>

class CSArchive;
class CSRecordArchive;

using PageMargins = std::array<int32_t, 4>;

constexpr int32_t NotSetMargin = INT32_MIN;

// Copies every source margin that is set.
void mergeMargins(PageMargins& target, const PageMargins& source);
// The four values as longs, in order.
[[nodiscard]] uint32_t writeMargins(CSRecordArchive& archive, const PageMargins& margins);
[[nodiscard]] uint32_t readMargins(CSRecordArchive& archive, PageMargins& margins);
// The legacy form: the version word 0x500, then the four longs; loading
// refuses another version with 14598.
[[nodiscard]] uint32_t serializeMargins(CSArchive& archive, PageMargins& margins);
