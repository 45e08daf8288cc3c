#pragma once
// The kinds of the report areas that the objects' tests place objects in.
#include <cstdint>

inline constexpr int32_t ReportHeader = 0;
inline constexpr int32_t PageHeader = 1;
inline constexpr int32_t Detail = 2;
inline constexpr int32_t ReportFooter = 3;
