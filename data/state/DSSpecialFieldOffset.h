#pragma once
// Where the constant record keeps a special field: the field number the
// report state gave its special-variable item.
#include <cstdint>

class DSReportState;
class RDFieldDefinition;

// The index of `field` in the constant record. 14596 without a report
// state, 29743 when the state has no special-variable item of the field.
[[nodiscard]] uint32_t GetSpecialFieldOffset(DSReportState* state, const RDFieldDefinition* field, uint16_t& index);
