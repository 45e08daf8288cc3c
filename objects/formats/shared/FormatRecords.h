#pragma once
// What the records of formats share beyond the report structure's
// (report/records/RecordFormat.h): the version word of the page records
// that page formatting's archive keeps.
#include <cstdint>

namespace FormatRecords {
constexpr uint16_t PageVersion = 0x550;
} // namespace FormatRecords
