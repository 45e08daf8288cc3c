#pragma once
// Subscripts of strings and arrays. A subscript is a number rounded half
// away from zero; a negative one counts from the end (-1 is the last). A
// range of subscripts selects from its lower bound (1 when absent) to its
// upper bound (the end when absent), its bounds swapped when reversed and
// an excluded bound moved one inwards.
#include "formula/values/FLEvalValuePool.h"

#include <cstdint>

// The position (1 = first) that `subscript` names in a string of `length`
// characters; it may lie beyond the length. 29320 "A subscript must be
// between 1 and the length of the string." below 1 or above 65534.
[[nodiscard]] uint32_t ReadStringSubscript(FLEvalValuePool& pool, const FLEvalValue& subscript, int32_t length,
                                           int32_t& position);
// The element index (0 = first) that `subscript` names in an array of
// `count` elements; 29321 "A subscript must be between 1 and the size of
// the array." outside it.
[[nodiscard]] uint32_t ReadArraySubscript(FLEvalValuePool& pool, const FLEvalValue& subscript, int32_t count,
                                          int32_t& index);
// FindArraySubscript past its commonest subscript.
[[nodiscard]] uint32_t FindOtherArraySubscript(const FLEvalValue& subscript, int32_t count, int32_t& index);
// The same index without an error recorded: the id ReadArraySubscript
// would raise, or 0.
[[nodiscard, gnu::always_inline]] inline uint32_t FindArraySubscript(const FLEvalValue& subscript, int32_t count,
                                                                  int32_t& index)
{
    // A loop's counter, the commonest subscript: a whole number inside the
    // array, which rounds to itself.
    if (subscript.kind == FLEvalKind::Number && subscript.amount >= 100.0 && subscript.amount <= 100.0 * count) {
        const auto hundredths = static_cast<int32_t>(subscript.amount);
        if (hundredths % 100 == 0 && hundredths == subscript.amount) {
            index = hundredths / 100 - 1;
            return Status::Ok;
        }
    }
    return FindOtherArraySubscript(subscript, count, index);
}
// Items `first` to `last` (1 = first; none when first > last) that the
// range `range` selects from `count` items: of a string (bounds 1 to
// 65534, else 29320) or of an array (bounds 1 to count and a selection of
// at least one element, else 29321).
[[nodiscard]] uint32_t SelectSubrange(FLEvalValuePool& pool, const FLEvalValue& range, int32_t count, bool ofString,
                                      int32_t& first, int32_t& last);

// In place of a string: its character at `subscript`, empty past its end.
[[nodiscard]] uint32_t TakeStringCharacter(FLEvalValuePool& pool, FLEvalValue& string, const FLEvalValue& subscript);
// In place of a string: the part that `range` selects.
[[nodiscard]] uint32_t TakeStringSubrange(FLEvalValuePool& pool, FLEvalValue& string, const FLEvalValue& range);
// In place of the array in `slot`: its element at `subscript`; the rest of
// the array is freed.
[[nodiscard]] uint32_t TakeArrayElement(FLEvalValuePool& pool, FLEvalValue*& slot, const FLEvalValue& subscript);
// In place of an array: the array of the elements that `range` selects.
[[nodiscard]] uint32_t TakeArraySubrange(FLEvalValuePool& pool, FLEvalValue& array, const FLEvalValue& range);
