// Subscripts of strings and arrays, counted from either end, and the
// ranges of subscripts that select parts of them.
#include "formula/operators/FLSubscripts.h"

#include "formula/errors/FormulaErrorIds.h"
#include "tests/formula/operators/OperatorTestSupport.h"

#include <cmath>

using operatortest::OperatorTest;

namespace {

class FLSubscriptsTest : public OperatorTest {};

TEST_F(FLSubscriptsTest, OneCharacterOfAString)
{
    struct Case {
        double subscript;
        uint32_t status;
        const char16_t* expected;
    };
    // Subscripts count from 1, or from -1 at the end, and fractions are rounded: 1.5 becomes 2 and
    // gives "e". The two ends are not alike: 9 lies past the end of "hello" and gives an empty
    // string, while -6 lies before its start and is an error.
    const Case cases[] = {
        {1, 0, u"h"}, {-1, 0, u"o"}, {1.5, 0, u"e"}, {9, 0, u""},
        {0, FormulaError::StringSubscriptOutOfRange, nullptr},
        {-6, FormulaError::StringSubscriptOutOfRange, nullptr},
        {65535, FormulaError::StringSubscriptOutOfRange, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subscript);
        FLEvalValue* text = string(u"hello");
        ASSERT_EQ(TakeStringCharacter(m_pool, *text, *number(c.subscript)), c.status);
        // A null expected text marks a failing row, where there is no result to compare.
        if (c.expected) {
            EXPECT_EQ(text->text, c.expected);
        }
    }
}

// The whole numbers inside an array are found without rounding; every
// subscript is found as the general path finds it.
TEST_F(FLSubscriptsTest, ArraySubscriptsAreFoundAsTheGeneralPathFindsThem)
{
    constexpr int32_t Count = 12;
    // index counts from 0, and -1 stands for a refused subscript. Rounding comes before the bounds
    // check: 0.5 becomes 1 and finds index 0, 12.49 finds index 11, but 12.5 becomes 13 and is
    // refused. A negative subscript counts back from the end, so -12 reaches index 0. NaN and
    // 1e298 must be refused before any cast, because converting them to an integer is undefined in
    // C++.
    const struct {
        double units;
        uint32_t kind;
        int32_t index;
    } cases[] = {
        {1, FLEvalKind::Number, 0}, {12, FLEvalKind::Number, 11}, {7, FLEvalKind::Number, 6},
        {13, FLEvalKind::Number, -1}, {0, FLEvalKind::Number, -1}, {-1, FLEvalKind::Number, 11},
        {-12, FLEvalKind::Number, 0}, {1.5, FLEvalKind::Number, 1}, {1.4999, FLEvalKind::Number, 0},
        {12.49, FLEvalKind::Number, 11}, {12.5, FLEvalKind::Number, -1}, {0.5, FLEvalKind::Number, 0},
        {1.000000001, FLEvalKind::Number, 0}, {0.999999999, FLEvalKind::Number, 0}, {1e298, FLEvalKind::Number, -1},
        {std::nan(""), FLEvalKind::Number, -1}, {3, FLEvalKind::Currency, 2}, {3, FLEvalKind::Date, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " of kind " << c.kind);
        const FLEvalValue& subscript = *number(c.units, c.kind);
        int32_t found = -1;
        int32_t general = -1;
        const uint32_t status = FindArraySubscript(subscript, Count, found);
        // The general path gets its own output variable, so a match cannot come from one call
        // reading what the other left behind.
        EXPECT_EQ(status, FindOtherArraySubscript(subscript, Count, general));
        // The index has meaning only with status 0, so on failure both sides are replaced by -1
        // before they are compared.
        EXPECT_EQ(status == 0 ? found : -1, status == 0 ? general : -1);
        EXPECT_EQ(status == 0 ? found : -1, c.index);
    }
    FLEvalValue* integer = make(FLEvalKind::Integer);
    // An Integer subscript is used as it stands, not divided by 100: 3 finds index 2.
    integer->integer = 3;
    int32_t found = -1;
    EXPECT_EQ(FindArraySubscript(*integer, Count, found), 0u);
    EXPECT_EQ(found, 2);
}

TEST_F(FLSubscriptsTest, PartsOfAStringByRange)
{
    struct Case {
        double low;
        double high;
        uint8_t flags;
        uint32_t status;
        const char16_t* expected;
    };
    // Leaving out the lower bound starts one character later, so 2 to 4 gives "ll". Reversed
    // bounds are swapped: 4 to 2 gives "ell". An upper bound beyond the text is cut to its length,
    // and 3 to 3 with both ends excluded is a valid empty result. A 0 is ignored where the flags
    // say that bound is absent, but is an error where the bound counts.
    const Case cases[] = {
        {2, 3, FLRangeFlag::Closed, 0, u"el"},
        {2, 4, FLRangeFlag::UpperIncluded, 0, u"ll"},
        {4, 2, FLRangeFlag::Closed, 0, u"ell"},
        {-2, 0, FLRangeFlag::NoUpperBound | FLRangeFlag::Closed, 0, u"lo"},
        {0, 2, FLRangeFlag::NoLowerBound | FLRangeFlag::Closed, 0, u"he"},
        {3, 40, FLRangeFlag::Closed, 0, u"llo"},
        {3, 3, 0, 0, u""},
        {0, 3, FLRangeFlag::Closed, FormulaError::StringSubscriptOutOfRange, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " to " << c.high << " flags " << int(c.flags));
        FLEvalValue* text = string(u"hello");
        ASSERT_EQ(TakeStringSubrange(m_pool, *text, *numberRange(c.low, c.high, c.flags)), c.status);
        if (c.expected) {
            EXPECT_EQ(text->text, c.expected);
        }
    }
}

TEST_F(FLSubscriptsTest, ElementsAndPartsOfAnArray)
{
    FLEvalValue* slot = numberArray({1, 2, 3});
    // A refused subscript leaves the slot holding the whole array, which is why the same slot can
    // be tried again and then copied.
    EXPECT_EQ(TakeArrayElement(m_pool, slot, *number(4)), FormulaError::ArraySubscriptOutOfRange);
    EXPECT_EQ(TakeArrayElement(m_pool, slot, *number(0)), FormulaError::ArraySubscriptOutOfRange);

    // TakeArrayElement is given the pointer itself and on success leaves the chosen element in it
    // instead of the array. The test therefore works on a copy of its own and frees whatever the
    // pointer holds at the end.
    FLEvalValue* owned = nullptr;
    ASSERT_EQ(m_pool.copyValue(*slot, owned), 0u);
    ASSERT_EQ(TakeArrayElement(m_pool, owned, *number(-1)), 0u);
    EXPECT_EQ(owned->kind, FLEvalKind::Number);
    EXPECT_EQ(owned->amount, 300);
    m_pool.freeValue(owned);

    FLEvalValue* part = numberArray({1, 2, 3, 4});
    ASSERT_EQ(TakeArraySubrange(m_pool, *part, *numberRange(2, 3, FLRangeFlag::Closed)), 0u);
    ASSERT_EQ(part->count, 2);
    EXPECT_EQ(part->elements[0]->amount, 200);
    EXPECT_EQ(part->elements[1]->amount, 300);
    // Unlike a string, an array may not shrink to nothing: a selection with no elements is an
    // error.
    EXPECT_EQ(TakeArraySubrange(m_pool, *numberArray({1, 2}), *numberRange(2, 2, 0)),
              FormulaError::ArraySubscriptOutOfRange)
        << "an empty selection of an array";
    // An upper bound past the last element is refused here, whereas a string range of 3 to 40 is
    // simply cut short.
    EXPECT_EQ(TakeArraySubrange(m_pool, *numberArray({1, 2}), *numberRange(1, 3, FLRangeFlag::Closed)),
              FormulaError::ArraySubscriptOutOfRange);
}

} // namespace
