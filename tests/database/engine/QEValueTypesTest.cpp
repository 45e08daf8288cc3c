// The maps between the report's numberings and the query engine's: value
// types both ways, summary operations and aggregates, join types and link
// kinds, the kinds of field ranges and the byte sizes of value types.
#include "database/engine/QEValueTypes.h"

#include "engines/queryengine/IQELink.h"

#include <gtest/gtest.h>

namespace {

// 255 is the answer for a variant type without a counterpart. Only the reference bit is stripped:
// VT_BYREF | VT_I4 gives 4 like VT_I4, while VT_ARRAY | VT_UI1 gives 255 although VT_UI1 alone
// gives 1.
TEST(QEValueTypesTest, AVariantTypeGivesTheEnginesValueType)
{
    struct Case {
        VARTYPE type;
        int32_t engineType;
    };
    const Case cases[] = {
        {VT_I2, 2}, {VT_I4, 4}, {VT_R8, 6}, {VT_CY, 7}, {VT_DATE, 15}, {VT_BSTR, 11}, {VT_DISPATCH, 101},
        {VT_UNKNOWN, 101}, {VT_BOOL, 8}, {VT_DECIMAL, 16}, {VT_I1, 0}, {VT_UI1, 1}, {VT_UI2, 3}, {VT_UI4, 5},
        {VT_I8, 17}, {VT_UI8, 18}, {VT_PTR, 100}, {VT_BLOB, 14},
        // The reference bit is ignored.
        {VT_BYREF | VT_I4, 4}, {VT_BYREF | VT_BSTR, 11},
        // Types the engine has no value type for.
        {VT_R4, 255}, {VT_INT, 255}, {VT_UINT, 255}, {VT_EMPTY, 255}, {VT_NULL, 255}, {VT_ERROR, 255},
        {VT_VARIANT, 255}, {VT_ARRAY | VT_UI1, 255}, {VT_ARRAY | VT_VARIANT, 255},
    };
    for (const Case& test : cases)
        EXPECT_EQ(VariantTypeToEngineType(test.type), test.engineType) << "vt " << test.type;
}

// The two maps are not inverses. Engine types 16, 17 and 18 all become value type 6, and 6 goes
// back as 6; engine type 12 becomes value type 12, but value type 12 goes back as 255.
TEST(QEValueTypesTest, EngineAndFieldValueTypesMapBothWays)
{
    struct Case {
        int32_t engineType;
        int32_t valueType;
    };
    const Case toValueType[] = {
        {0, 0}, {5, 5}, {11, 11}, {12, 12}, {15, 15}, {16, 6}, {17, 6}, {18, 6}, {250, 250}, {100, 255},
        {101, 255}, {255, 255}, {19, 255}, {-1, 255},
    };
    for (const Case& test : toValueType)
        EXPECT_EQ(EngineTypeToValueType(test.engineType), test.valueType) << test.engineType;
    // The columns keep the order of the struct, so these rows read from right to left: {255, 12}
    // means that value type 12 gives engine type 255.
    const Case toEngineType[] = {
        {0, 0}, {6, 6}, {11, 11}, {255, 12}, {13, 13}, {14, 14}, {15, 15}, {255, 16}, {255, 250}, {255, -1},
    };
    for (const Case& test : toEngineType)
        EXPECT_EQ(ValueTypeToEngineType(test.valueType), test.engineType) << test.valueType;
}

TEST(QEValueTypesTest, SummaryOperationsAndAggregatesMapBothWays)
{
    struct Case {
        int32_t summaryType;
        int32_t aggregate;
    };
    const Case cases[] = {
        {lmSTSum, 1}, {lmSTAverage, 2}, {lmSTSampleVariance, 9}, {lmSTSampleStandardDeviation, 7},
        {lmSTMaximum, 3}, {lmSTMinimum, 4}, {lmSTCount, 5}, {lmSTPopVariance, 10},
        {lmSTPopStandardDeviation, 8}, {lmSTDistinctCount, 6},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(SummaryTypeToEngineAggregate(test.summaryType), test.aggregate) << test.summaryType;
        EXPECT_EQ(EngineAggregateToSummaryType(test.aggregate), test.summaryType) << test.aggregate;
    }
    // An unknown operation gives 0, which is no aggregate of the table. Read back, 0 gives a sum,
    // so an unknown operation does not survive a round trip.
    for (const int32_t unknown : {-1, 10, 18})
        EXPECT_EQ(SummaryTypeToEngineAggregate(unknown), 0) << unknown;
    for (const int32_t unknown : {0, 11, 255, -4})
        EXPECT_EQ(EngineAggregateToSummaryType(unknown), lmSTSum) << "an unknown aggregate is a sum: " << unknown;
}

// A join type splits into a comparison and a join. The three outer types pair with equality and
// the other comparisons with an inner join, so each listed pair is unique and can be read back.
TEST(QEValueTypesTest, JoinTypesAndEngineLinksMapBothWays)
{
    struct Case {
        LMLinkJoinType joinType;
        int32_t comparison;
        int32_t join;
    };
    const Case cases[] = {
        {lmJTEqual, QELinkEqual, QELinkInner},
        {lmJTLeftOuter, QELinkEqual, QELinkLeftOuter},
        {lmJTRightOutter, QELinkEqual, QELinkRightOuter},
        {lmJROuter, QELinkEqual, QELinkFullOuter},
        {lmJTGreaterThan, QELinkGreaterThan, QELinkInner},
        {lmJTLessThan, QELinkLessThan, QELinkInner},
        {lmJTGreaterOrEqual, QELinkGreaterOrEqual, QELinkInner},
        {lmJTLessOrEqual, QELinkLessOrEqual, QELinkInner},
        {lmJTNotEqual, QELinkNotEqual, QELinkInner},
    };
    for (const Case& test : cases) {
        // Both outputs start at 0, which no row expects, so an output left unwritten is noticed.
        int32_t comparison = 0;
        int32_t join = 0;
        JoinTypeToEngineLink(test.joinType, comparison, join);
        EXPECT_EQ(comparison, test.comparison) << test.joinType;
        EXPECT_EQ(join, test.join) << test.joinType;
        EXPECT_EQ(EngineLinkToJoinType(test.comparison, test.join), test.joinType) << test.joinType;
    }
    // A type without a link of its own falls back to an equal inner join. That loses information:
    // lmJTAdvance goes out as QELinkEqual with QELinkInner and would be read back as lmJTEqual.
    for (const int32_t unknown : {int32_t{lmJTAdvance}, 0, 3, 14}) {
        int32_t comparison = 0;
        int32_t join = 0;
        JoinTypeToEngineLink(unknown, comparison, join);
        EXPECT_EQ(comparison, QELinkEqual) << unknown;
        EXPECT_EQ(join, QELinkInner) << unknown;
    }
    struct Advanced {
        int32_t comparison;
        int32_t join;
    };
    // Outer joins are expressed with "=" only; what no join type expresses
    // is advanced.
    const Advanced advanced[] = {{16, 2}, {8, 8}, {4, 64}, {4, 0}, {0x1000, 0}, {0, 1}};
    // Reading back has a different fallback from the way out: a pair that matches no row gives
    // lmJTAdvance, not lmJTEqual.
    for (const Advanced& test : advanced)
        EXPECT_EQ(EngineLinkToJoinType(test.comparison, test.join), lmJTAdvance)
            << test.comparison << " " << test.join;
}

TEST(QEValueTypesTest, LookupTypesAndEngineLinkTypesMapBothWays)
{
    struct Case {
        int32_t lookupType;
        int32_t linkType;
        // Kept apart from lookupType because unknown inputs do not come back as themselves: 4 goes
        // out as product and returns as lmLTLookupProduct.
        LMLinkLookUpType readBack;
    };
    // Product is what every value but parallel and series gives, both ways.
    const Case cases[] = {
        {lmLTLookupParallel, QELinkLookupParallel, lmLTLookupParallel},
        {lmLTLookupSeries, QELinkLookupSeries, lmLTLookupSeries},
        {lmLTLookupProduct, QELinkLookupProduct, lmLTLookupProduct},
        {0, QELinkLookupProduct, lmLTLookupProduct},
        {4, QELinkLookupProduct, lmLTLookupProduct},
        {-1, QELinkLookupProduct, lmLTLookupProduct},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(LookupTypeToEngineLinkType(test.lookupType), test.linkType) << test.lookupType;
        EXPECT_EQ(EngineLinkTypeToLookupType(LookupTypeToEngineLinkType(test.lookupType)), test.readBack)
            << test.lookupType;
    }
    // Join codes are not lookup codes, so they too end in the product fallback.
    for (const int32_t linkType : {QELinkInner, QELinkLeftOuter, QELinkFullOuter, 0, 512})
        EXPECT_EQ(EngineLinkTypeToLookupType(linkType), lmLTLookupProduct) << linkType;
    // A lookup code in the place of the join is not mistaken for an inner join, even with an equal
    // comparison.
    EXPECT_EQ(EngineLinkToJoinType(QELinkEqual, QELinkLookupSeries), lmJTAdvance);
}

// Several kinds share a code, such as 17 and 19 with 7, so the kind cannot be recovered from the
// code. Kinds outside the table, here -2, give 1. A new kind must be added at its own index, or
// all later ones shift.
TEST(QEValueTypesTest, EveryKindOfFieldRangeHasItsEngineCode)
{
    // Index: the kind, 0 to 30; value: the engine's code.
    const int32_t expected[] = {
        1, 1, 2, 3, 5, 6, 4, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 7, 8, 7, 8, 9, 10, 9, 10, 1, 11, 12, 1, 1, 1,
    };
    for (int32_t kind = 0; kind < static_cast<int32_t>(std::size(expected)); ++kind)
        EXPECT_EQ(RangeKindToEngineCode(kind), expected[kind]) << "kind " << kind;
    EXPECT_EQ(RangeKindToEngineCode(-2), 1);
}

TEST(QEValueTypesTest, EachValueTypeHasItsByteSize)
{
    // Index: the value type + 1, from -1 to 17.
    const int32_t expected[] = {0, 1, 1, 2, 2, 4, 4, 8, 8, 2, 4, 4, 0, 0, 0x1FFFE, -1, 8, 0, 0};
    // The cast to a signed type matters: compared with an unsigned size, -1 would turn into a huge
    // number, the loop would not run and the test would pass without checking anything. Type -1
    // reads index 0 and type 14 reads index 15, which holds -1.
    for (int32_t type = -1; type < static_cast<int32_t>(std::size(expected)) - 1; ++type)
        EXPECT_EQ(ValueTypeByteSize(type), expected[type + 1]) << "type " << type;
}

} // namespace
