// Joining strings and arrays up to their limits.
#include "formula/operators/FLConcatenation.h"

#include "formula/errors/FormulaErrorIds.h"
#include "tests/formula/operators/OperatorTestSupport.h"

using operatortest::OperatorTest;

namespace {

class FLConcatenationTest : public OperatorTest {
protected:
    FLEvalValue* text(int length) { return string(CString(u'x', length)); }
    // Sets the amount of each element to its bare index, without scaling to hundredths, so a check
    // after joining can tell which position an element came from.
    FLEvalValue* array(uint16_t count)
    {
        FLEvalValue* made = make(FLEvalKind::Array, count);
        made->elementKind = FLEvalKind::Number;
        for (uint16_t i = 0; i < count; ++i) {
            made->elements[i] = loose(FLEvalKind::Number);
            made->elements[i]->amount = i;
        }
        return made;
    }
};

// 40000 + 25534 = 65534 is the longest result accepted; one more character is refused with an
// error rather than cut off.
TEST_F(FLConcatenationTest, StringsJoinUpTo65534Characters)
{
    FLEvalValue* left = text(40000);
    ASSERT_EQ(ConcatStrings(m_pool, *left, *text(25534)), 0u);
    EXPECT_EQ(left->text.GetLength(), 65534);
    EXPECT_EQ(ConcatStrings(m_pool, *text(40000), *text(25535)), FormulaError::StringTooLong);
    EXPECT_EQ(ConcatStrings(m_pool, *text(1), *number(1)), FormulaError::BadFormulaCode);
}

TEST_F(FLConcatenationTest, ArraysJoinInOrderUpTo1000Elements)
{
    FLEvalValue* left = array(500);
    FLEvalValue* right = array(500);
    ASSERT_EQ(ConcatArrays(m_pool, *left, *right), 0u);
    ASSERT_EQ(left->count, 1000);
    // Index 499 is the last element of the old left array and index 500 the first of the right
    // one, whose amounts start again at 0.
    EXPECT_EQ(left->elements[499]->amount, 499);
    EXPECT_EQ(left->elements[500]->amount, 0);
    // The elements move instead of being copied, so the right array must end up empty or both
    // arrays would hold the same elements.
    EXPECT_EQ(right->count, 0) << "the right array gave up its elements";
    EXPECT_EQ(ConcatArrays(m_pool, *array(500), *array(501)), FormulaError::ArrayDimensionOutOfRange);
}

} // namespace
