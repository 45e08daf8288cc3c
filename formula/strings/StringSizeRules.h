#pragma once
// How the deducer sizes the string result of each built-in function: the
// rule of every function that has one of its own, by function id. The
// table is data (StringSizeRules.cpp), written by function name.
#include <cstdint>

enum class FLStringSizeRule : uint8_t {
    // The size of the only argument; unbounded with more (or none).
    OnlyArgument,
    // The size of the first argument.
    FirstArgument,
    // Left and Right: (n + 1) x 4 for a constant count n.
    LeftOrRight,
    Mid,
    Replace,
    ReplicateString,
    Space,
    // A size of the row's own.
    Fixed,
    ToText,
    // The largest of the value arguments: from `firstValue` on, every
    // `valueStep`-th argument (0-based).
    LargestValue,
    Unbounded,
    CurrentFieldValue,
};

struct FLStringSizeRuleRow {
    FLStringSizeRule rule = FLStringSizeRule::OnlyArgument;
    uint32_t fixedSize = 0;
    uint8_t firstValue = 0;
    uint8_t valueStep = 1;
};

// The rule of the built-in function `functionId`.
const FLStringSizeRuleRow& GetStringSizeRule(uint32_t functionId);
