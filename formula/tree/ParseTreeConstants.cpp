/*
 * Tells whether parts of a tree are constant, and turns whole number constants, single or as the
 * ends of a range, into integer constants in place. WholeNumberFromNumber decides what is whole
 * for the reader and the converters alike, and a conversion that returns false leaves the node as
 * it was.
 */
#include "formula/tree/ParseTreeConstants.h"

#include <cmath>

bool IsConstantNode(const FLParseTreeNode* node)
{
    return node && IsConstantNodeKind(node->getKind());
}

bool IsConstantList(const FLParseTreeNode* node)
{
    // Cells hang on the second links and the last one is not a list node: List(1, List(2, 3))
    // tests 1 and 2 here and 3 after the loop. A null end gives false.
    for (; node && node->getKind() == NK_List; node = node->getSecond()) {
        if (!IsConstantNode(node->getFirst()))
            return false;
    }
    return IsConstantNode(node);
}

bool IsLeafNode(const FLParseTreeNode* node)
{
    return node && IsLeafNodeKind(node->getKind());
}

bool IsConstantOrConstantArray(const FLParseTreeNode* node)
{
    if (IsConstantNode(node))
        return true;
    return node && node->getKind() == NK_Array && IsConstantList(node->getFirst());
}

bool WholeNumberFromNumber(double hundredths, int32_t& number)
{
    const double whole = hundredths / 100.0;
    // The range test is negated so that NaN fails it too, and it comes before the cast, which is
    // undefined outside int32_t. 700 gives 7; 750 is 7.5 and is refused.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0) || std::trunc(whole) != whole)
        return false;
    number = static_cast<int32_t>(whole);
    return true;
}

bool ConvertToIntegerConstant(FLParseTreeNode& node)
{
    int32_t number = 0;
    if (node.getKind() != NK_NumberConst || !WholeNumberFromNumber(node.getNumber(), number))
        return false;
    node.becomeConstant(NK_IntegerConst, FLType::Number);
    node.setWord(static_cast<uint32_t>(number));
    return true;
}

bool ReadWholeNumberConstant(const FLParseTreeNode* node, int32_t& number)
{
    if (!node)
        return false;
    if (node->getKind() == NK_IntegerConst) {
        number = static_cast<int32_t>(node->getWord());
        return true;
    }
    return node->getKind() == NK_NumberConst && WholeNumberFromNumber(node->getNumber(), number);
}

bool ConvertToIntegerRange(FLParseTreeNode& node)
{
    if (node.getKind() != NK_RangeTo)
        return false;
    const FLParseTreeNode* low = node.getFirst();
    const FLParseTreeNode* high = node.getSecond();
    int32_t lowNumber = 0;
    int32_t highNumber = 0;
    if (!low || !high || low->getKind() != NK_NumberConst || high->getKind() != NK_NumberConst ||
        !WholeNumberFromNumber(low->getNumber(), lowNumber) || !WholeNumberFromNumber(high->getNumber(), highNumber))
        return false;
    // Both ends are already in locals, because this frees the nodes they came from.
    node.becomeConstant(NK_IntegerRangeConst, FLType::NumberRange);
    node.setWord(static_cast<uint32_t>(lowNumber), 0);
    node.setWord(static_cast<uint32_t>(highNumber), 1);
    // Bits 1 and 0 set: both bounds exist and are included.
    node.setBoundByte(0x03);
    return true;
}
