#pragma once
// The size of a value written as text: the rule for ToText and for each
// operand of "&". The count of characters a value's text can take is
// bounded from the value's type and the constant arguments that shape it
// (a format, the decimals, the separators, the am and pm strings); the
// size is then (count + 1) x 4, and unbounded when it cannot be told.
#include <cstdint>

class FLParseTreeNode;
class FLStringSizeSources;

// The size of `value` as text, shaped by the further ToText arguments
// (none allowed): the format or decimals, then two more (the thousands and
// decimal separators of a number, the am and pm strings of a time).
uint32_t ToTextSize(const FLParseTreeNode& value, const FLParseTreeNode* format, const FLParseTreeNode* third,
                    const FLParseTreeNode* fourth, FLStringSizeSources& sources);
