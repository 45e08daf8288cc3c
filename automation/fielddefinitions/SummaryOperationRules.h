#pragma once
// Which summary operation a summary or a running total may take over a
// field, and the refusals that go with them. Operations are numbered as
// LMSummaryType: 0 to 18 the operations, 19 a percentage (of summaries only).
#include <cstdint>

class RDFieldDefinition;

constexpr int32_t PercentageSummaryType = 19;
// "Error in File %1s:\nInvalid summary type."
constexpr uint32_t InvalidSummaryTypeStatus = 30506;
// "Cannot convert summary type."
constexpr uint32_t CannotConvertSummaryTypeStatus = 31442;

// Whether a new summary of `operation` over `field` may be made: any
// operation over a numeric field, one that needs no numbers (count, maximum,
// minimum, distinct count, Nth largest, Nth smallest, mode, Nth most
// frequent) over any field, a percentage over a summary whose operation has
// a percentage form (sum, average, maximum, minimum, count, distinct count).
bool isSummaryOperationAllowed(int32_t operation, const RDFieldDefinition& field);
// Whether an existing summary or running total over `field` may change to
// `operation` (0 to 18): over a memo field only to count, over another field
// that is not numeric only to an operation that needs no numbers.
bool summaryOperationFitsField(int32_t operation, const RDFieldDefinition& field);
// Whether `operation` (0 to 18) takes an operation parameter (percentile,
// Nth largest, Nth smallest, Nth most frequent), or a second field
// (correlation, covariance, weighted average).
bool summaryOperationTakesParameter(int32_t operation);
bool summaryOperationTakesSecondField(int32_t operation);
