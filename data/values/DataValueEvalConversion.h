#pragma once
// Data values as the formula interpreter reads them: one conversion serves
// every read of a record's value by a formula. Numbers and currency stay
// in hundredths (the interpreter's scale too); integers become numbers in
// hundredths (ValueToNumber); memos are strings.
#include <cstdint>
#include <memory>

class DSDataValue;
class DSDataValueList;
class FLEvalValueList;
struct FLEvalValue;

// Fills `value` from the value of `type` at `bytes`; false (value left
// alone) for a null value and for the types that have no formula value
// (BLOBs and 16 to 21).
bool FillEvalValue(int32_t type, const void* bytes, FLEvalValue& value);

// A new evaluator value of the value of `type` at `bytes`; none for a null
// value or a type without formula value. 14594 when memory is short.
[[nodiscard]] uint32_t MakeEvalValue(int32_t type, const void* bytes, std::unique_ptr<FLEvalValue>& value);
// The same for a data value, by its field's type: a value that cannot be
// fetched is its status; a value without a field gives none.
[[nodiscard]] uint32_t MakeEvalValue(DSDataValue& value, std::unique_ptr<FLEvalValue>& made);
// The same value refilled into `held`, made on the first call and kept
// for the next: a formula reads its fields on every record. `filled` is
// `held`, or none where MakeEvalValue gives none.
[[nodiscard]] uint32_t RefillEvalValue(DSDataValue& value, std::unique_ptr<FLEvalValue>& held, FLEvalValue*& filled);

// The values of `values` (each of `type`; a missing element is a null
// value) into `list`: discrete values when `rangeFlags` is none, else
// ranges, elements 2r and 2r + 1 being range r's bounds and rangeFlags[r]
// its flags (FLRangeFlag), so that the list must hold an even number
// (14596 otherwise). A status; on failure `list` is as it was.
[[nodiscard]] uint32_t MakeEvalValueList(const DSDataValueList& values, int32_t type, const uint8_t* rangeFlags,
    FLEvalValueList& list);
