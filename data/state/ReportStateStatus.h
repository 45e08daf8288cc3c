#pragma once
// The codes under which the report state reports a failed step of its
// field lists, with the failing code as the cause. They carry no text.
#include <cstdint>

namespace ReportStateStatus {
// A formula the field manager lists is missing while the formula lists are
// rebuilt.
constexpr uint32_t FormulaListsFailed = 29707;
// A formula item could not be made.
constexpr uint32_t FormulaItemsFailed = 29733;
// A section's print-time formulas could not be listed.
constexpr uint32_t SectionFormulasFailed = 29734;
// The older form of the platform information could not be read.
constexpr uint32_t PlatformInfoFailed = 29748;
// A custom function's item could not be made.
constexpr uint32_t CustomFunctionItemsFailed = 31646;
} // namespace ReportStateStatus
