#pragma once
// The values the interpreter computes on: one record per number, currency
// amount, integer, boolean, date, time, date-time, string, range or array,
// with the source span that produced it. Records are made, copied and
// freed only by an FLEvalValuePool, which keeps freed ones for reuse.
#include "formula/types/FLValueType.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

// Value kinds; 0 marks a record on the free list.
namespace FLEvalKind {
constexpr uint32_t Free = 0;
constexpr uint32_t Number = 1;
constexpr uint32_t Currency = 2;
constexpr uint32_t Integer = 3;
constexpr uint32_t Boolean = 4;
constexpr uint32_t Date = 5;
constexpr uint32_t Time = 6;
constexpr uint32_t DateTime = 7;
constexpr uint32_t String = 8;
constexpr uint32_t Range = 9;
constexpr uint32_t Array = 10;
} // namespace FLEvalKind

// Range flags: which bounds a range has and whether they are included.
namespace FLRangeFlag {
constexpr uint8_t NoLowerBound = 0x08;
constexpr uint8_t NoUpperBound = 0x04;
constexpr uint8_t LowerIncluded = 0x02;
constexpr uint8_t UpperIncluded = 0x01;
// Both bounds present and included: a new range, and a range of one value.
constexpr uint8_t Closed = LowerIncluded | UpperIncluded;
} // namespace FLRangeFlag

// A null date or time; a null date-time has both words null.
constexpr uint32_t FLNullDateTimeWord = 0xFFFFFFFF;
// Where the operators build arrays they hold no more elements than this.
constexpr uint16_t FLMaxArrayElements = 1000;

struct FLEvalValue {
    uint32_t kind = FLEvalKind::Free;
    uint32_t start = 0;
    uint32_t end = 0;

    // Number and currency: the amount in hundredths (12.34 is 1234.0), and
    // whether it has been rounded for comparison since it was computed.
    double amount = 0;
    uint16_t rounded = 0;
    int32_t integer = 0;
    uint16_t boolean = 0;
    // Date: day number; time: seconds since midnight; a date-time both.
    uint32_t date = 0;
    uint32_t time = 0;

    // Range: the kind of both bounds (an absent bound holds the default of
    // that kind), the bounds (owned) and the flags. Array: the kind of the
    // elements (Range for an array of ranges, with the bounds' kind as the
    // element range kind) and the elements (owned; none when count is 0).
    uint32_t elementKind = 0;
    FLEvalValue* lower = nullptr;
    FLEvalValue* upper = nullptr;
    uint8_t flags = 0;
    uint32_t elementRangeKind = 0;
    uint16_t count = 0;
    std::unique_ptr<FLEvalValue*[]> elements;

    // The text of a string; empty for other kinds.
    CString text;

    bool hasLowerBound() const { return (flags & FLRangeFlag::NoLowerBound) == 0; }
    bool hasUpperBound() const { return (flags & FLRangeFlag::NoUpperBound) == 0; }
};

// The payload members that own nothing (all but the kind, the span, the
// bounds, the elements and the text) set as a fresh value has them: for
// records reused without the cost of a whole assignment.
inline void ClearPlainPayload(FLEvalValue& value)
{
    // A member added to the value must be cleared here too if it owns nothing.
    static_assert(sizeof(FLEvalValue) == 120);
    value.amount = 0;
    value.rounded = 0;
    value.integer = 0;
    value.boolean = 0;
    value.date = 0;
    value.time = 0;
    value.elementKind = 0;
    value.flags = 0;
    value.elementRangeKind = 0;
    value.count = 0;
}

// The evaluator value kind that holds a formula value type, with the
// element kind (and element range kind) of ranges and arrays; false for
// types without values (0, 8, 28, 29 and up).
bool EvalKindOfValueType(FLValueType type, uint32_t& kind, uint32_t& elementKind, uint32_t& elementRangeKind);

// The literal text of a value, as it is recorded beside errors: numbers
// with up to 10 decimals, dates as #yyyy-mm-dd#, strings in double quotes,
// ranges with "to", "upto" or "upfrom" and their exclusion marks, arrays
// in brackets. "<>" for a free record and for no value.
CString valueToLiteral(const FLEvalValue* value);
