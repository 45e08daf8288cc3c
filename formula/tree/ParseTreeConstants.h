#pragma once
// Tests and conversions of constant nodes.
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>

// Of a constant kind (3 to 6, 94 to 104).
bool IsConstantNode(const FLParseTreeNode* node);
// A constant, or a list cell whose item is a constant and whose rest is a
// constant list.
bool IsConstantList(const FLParseTreeNode* node);
// A constant, field, function name, unknown name, declared variable or
// alert reference.
bool IsLeafNode(const FLParseTreeNode* node);
// A constant, or an array literal whose list is a constant list.
bool IsConstantOrConstantArray(const FLParseTreeNode* node);

// The whole number of a number value (the amount times 100): true when
// hundredths / 100 has no fraction and lies within 32 bits.
bool WholeNumberFromNumber(double hundredths, int32_t& number);
// A number constant (kind 3) whose value is a whole number becomes a
// whole-number constant (kind 95); false, the node unchanged, otherwise.
bool ConvertToIntegerConstant(FLParseTreeNode& node);
// A "to" node (47) between two number constants that are whole numbers
// becomes a whole-number range constant (100), both bounds included; its
// children are freed. False, the node unchanged, otherwise.
bool ConvertToIntegerRange(FLParseTreeNode& node);
// The whole number of a whole-number constant, or of a number constant
// that is one; false for anything else.
bool ReadWholeNumberConstant(const FLParseTreeNode* node, int32_t& number);
