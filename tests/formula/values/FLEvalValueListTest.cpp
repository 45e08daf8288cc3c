// A parameter's value list: discrete values or ranges with their flags,
// never both, and only single values, which it owns.
#include "formula/values/FLEvalValueList.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/values/FLEvalValue.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a record outside any pool, held by a unique_ptr because the list takes over the values it
// is given. Only the kind and the amount are set; the amount means nothing for kinds such as
// String or Date.
std::unique_ptr<FLEvalValue> valueOf(uint32_t kind, double amount = 0)
{
    auto value = std::make_unique<FLEvalValue>();
    value->kind = kind;
    value->amount = amount;
    return value;
}

class FLEvalValueListTest : public reporttest::ReportTest {};

TEST_F(FLEvalValueListTest, RangesKeepTheirBoundsInOrderWithTheirFlags)
{
    FLEvalValueList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.holdsRanges());
    // Each range adds two entries, the lower bound and then the upper, so range i lies at 2i and
    // 2i + 1.
    ASSERT_EQ(list.addRange(valueOf(FLEvalKind::Number, 100), valueOf(FLEvalKind::Number, 200), FLRangeFlag::Closed),
              0u);
    // A missing bound is passed as null and still takes its slot. That is why two ranges count as
    // 4 entries and entry 2 reads back as null.
    ASSERT_EQ(list.addRange(nullptr, valueOf(FLEvalKind::Number, 300), FLRangeFlag::NoLowerBound), 0u);
    EXPECT_TRUE(list.holdsRanges());
    ASSERT_EQ(list.getCount(), 4u);
    ASSERT_EQ(list.getRangeCount(), 2u);
    EXPECT_DOUBLE_EQ(list.getAt(0)->amount, 100);
    EXPECT_DOUBLE_EQ(list.getAt(1)->amount, 200);
    EXPECT_EQ(list.getAt(2), nullptr);
    EXPECT_DOUBLE_EQ(list.getAt(3)->amount, 300);
    EXPECT_EQ(list.getRangeFlags(0), FLRangeFlag::Closed);
    EXPECT_EQ(list.getRangeFlags(1), FLRangeFlag::NoLowerBound);

    FLEvalValueList moved = std::move(list);
    EXPECT_EQ(moved.getRangeCount(), 2u);
    moved.removeAll();
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_FALSE(moved.holdsRanges());
    EXPECT_EQ(moved.addValue(valueOf(FLEvalKind::String)), 0u) << "an emptied list takes either form";
}

TEST_F(FLEvalValueListTest, ItRefusesMixedFormsAndValuesThatOwnOthers)
{
    FLEvalValueList values;
    ASSERT_EQ(values.addValue(valueOf(FLEvalKind::Date)), 0u);
    // A null value is accepted and counted, which makes the count 2 below.
    ASSERT_EQ(values.addValue(nullptr), 0u);
    EXPECT_EQ(values.addRange(valueOf(FLEvalKind::Number), valueOf(FLEvalKind::Number), FLRangeFlag::Closed),
              FormulaError::BadFormulaCode);
    EXPECT_EQ(reporttest::currentErrorCode(), FormulaError::BadFormulaCode);
    EXPECT_EQ(values.getCount(), 2u) << "left as it was";
    EXPECT_EQ(values.getRangeCount(), 0u);

    FLEvalValueList ranges;
    ASSERT_EQ(ranges.addRange(valueOf(FLEvalKind::Time), valueOf(FLEvalKind::Time), FLRangeFlag::Closed), 0u);
    EXPECT_EQ(ranges.addValue(valueOf(FLEvalKind::Time)), FormulaError::BadFormulaCode);
    EXPECT_EQ(ranges.getCount(), 2u);

    // These kinds are refused in either form. The range has no upper bound to object to, so its
    // refusal comes from the lower value's kind. A new list for each kind keeps an earlier outcome
    // from deciding the next.
    for (uint32_t kind : {FLEvalKind::Free, FLEvalKind::Range, FLEvalKind::Array}) {
        SCOPED_TRACE(kind);
        FLEvalValueList list;
        EXPECT_EQ(list.addValue(valueOf(kind)), FormulaError::BadFormulaCode);
        EXPECT_EQ(list.addRange(valueOf(kind), nullptr, FLRangeFlag::NoUpperBound), FormulaError::BadFormulaCode);
        EXPECT_TRUE(list.isEmpty());
    }
}

} // namespace
