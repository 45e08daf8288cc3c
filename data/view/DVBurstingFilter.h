#pragma once
// How a pass over saved records decides, record by record, whether a
// record is selected without evaluating the record selection and whether
// the selection must be evaluated, from the filter mode and whether the
// record is in the data view's filter (a view without a filter holds every
// record):
//
//   mode  selected without evaluation   selection evaluated
//   0     when in the filter            never
//   1     never                         when in the filter
//   2     when in the filter            when not in it
//   3     never                         always
//
// Modes 0 to 2 take their filter from bursting indexes; mode 3 is the mode
// of saved records without a usable index.
#include <cstdint>

namespace DVBurstingFilter {
constexpr uint32_t FromFilterOnly = 0;
constexpr uint32_t EvaluateFiltered = 1;
constexpr uint32_t EvaluateUnfiltered = 2;
constexpr uint32_t EvaluateAll = 3;

// 14596 "Not supported." for another mode, the outputs untouched.
[[nodiscard]] uint32_t classify(uint32_t mode, bool inFilter, bool& selected, bool& evaluate);
} // namespace DVBurstingFilter
