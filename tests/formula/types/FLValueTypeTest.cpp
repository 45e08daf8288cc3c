// The value-type codes: every classification and conversion over all 30
// codes (and codes past them), the compatibility rule and the titles.
#include "formula/types/FLValueType.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One row per code: the predicates (simple, range, array, range array,
// number-or-currency, date-or-dateTime) and the mappings (base, to range,
// to array, array element), as the tables of the value types give them.
struct TypeRow {
    FLValueType code;
    // Rows are filled by position, so the order of these fields has to match the columns of the
    // table.
    bool simple, range, array, rangeArray, numberOrCurrency, dateOrDateTime;
    // A 0 in toRange, toArray or element means that there is no such form: Boolean, code 3, has an
    // array form, 17, but no range form.
    FLValueType base, toRange, toArray, element;
};

// Number Array, code 15, shows how a row reads: its base is 1, its range form 22, its array form
// itself and its element 1. The rows run through the codes 0 to 29 and end with two codes past
// them, which keep themselves as base and have no other form. Codes 28 and 29 map to the array
// form 29 although neither is classified as an array.
const TypeRow typeRows[] = {
    {0, false, false, false, false, false, false, 0, 0, 0, 0},
    {1, true, false, false, false, true, false, 1, 9, 15, 0},
    {2, true, false, false, false, true, false, 2, 10, 16, 0},
    {3, true, false, false, false, false, false, 3, 0, 17, 0},
    {4, true, false, false, false, false, true, 4, 11, 18, 0},
    {5, true, false, false, false, false, false, 5, 12, 19, 0},
    {6, true, false, false, false, false, true, 6, 13, 20, 0},
    {7, true, false, false, false, false, false, 7, 14, 21, 0},
    {8, false, false, false, false, false, false, 8, 0, 0, 0},
    {9, false, true, false, false, true, false, 1, 9, 22, 0},
    {10, false, true, false, false, true, false, 2, 10, 23, 0},
    {11, false, true, false, false, false, true, 4, 11, 24, 0},
    {12, false, true, false, false, false, false, 5, 12, 25, 0},
    {13, false, true, false, false, false, true, 6, 13, 26, 0},
    {14, false, true, false, false, false, false, 7, 14, 27, 0},
    {15, false, false, true, false, true, false, 1, 22, 15, 1},
    {16, false, false, true, false, true, false, 2, 23, 16, 2},
    {17, false, false, true, false, false, false, 3, 0, 17, 3},
    {18, false, false, true, false, false, true, 4, 24, 18, 4},
    {19, false, false, true, false, false, false, 5, 25, 19, 5},
    {20, false, false, true, false, false, true, 6, 26, 20, 6},
    {21, false, false, true, false, false, false, 7, 27, 21, 7},
    {22, false, true, true, true, true, false, 1, 22, 22, 9},
    {23, false, true, true, true, true, false, 2, 23, 23, 10},
    {24, false, true, true, true, false, true, 4, 24, 24, 11},
    {25, false, true, true, true, false, false, 5, 25, 25, 12},
    {26, false, true, true, true, false, true, 6, 26, 26, 13},
    {27, false, true, true, true, false, false, 7, 27, 27, 14},
    {28, false, false, false, false, false, false, 28, 0, 29, 0},
    {29, false, false, false, false, false, false, 29, 0, 29, 0},
    {30, false, false, false, false, false, false, 30, 0, 0, 0},
    {0xFFFFFFFF, false, false, false, false, false, false, 0xFFFFFFFF, 0, 0, 0},
};

TEST(FLValueTypeTest, EveryCodeIsClassifiedAndMappedAsTheTablesSay)
{
    for (const TypeRow& row : typeRows) {
        // The expectations below are shared by all rows, so the trace is what tells which code
        // failed.
        SCOPED_TRACE(row.code);
        EXPECT_EQ(IsSimpleValueType(row.code), row.simple);
        EXPECT_EQ(IsRangeValueType(row.code), row.range);
        EXPECT_EQ(IsArrayValueType(row.code), row.array);
        EXPECT_EQ(IsRangeArrayValueType(row.code), row.rangeArray);
        EXPECT_EQ(IsNumberOrCurrencyValueType(row.code), row.numberOrCurrency);
        EXPECT_EQ(IsDateOrDateTimeValueType(row.code), row.dateOrDateTime);
        // The base drops both the array and the range, while the element drops only the array: 22
        // has the base 1 but the element 9.
        EXPECT_EQ(BaseValueType(row.code), row.base);
        EXPECT_EQ(ToRangeValueType(row.code), row.toRange);
        EXPECT_EQ(ToArrayValueType(row.code), row.toArray);
        EXPECT_EQ(ArrayElementValueType(row.code), row.element);
    }
}

// The order of the two types matters: `given` is what a value has and `expected` is what its place
// asks for. Date is accepted where DateTime is expected, 4 for 6, but not the other way round.
struct CompatibilityCase {
    FLValueType given;
    FLValueType expected;
    bool compatible;
};

// The edge cases of the compatibility rule, and a few of each block.
const CompatibilityCase compatibilityCases[] = {
    {1, 2, true},   {2, 1, false},  {4, 6, true},   {6, 4, false},  {9, 1, false},  {1, 9, true},
    {1, 15, true},  {15, 1, false}, {22, 15, false}, {15, 22, true}, {9, 22, true}, {9, 15, false},
    {1, 16, true},  {9, 23, true},  {16, 15, false}, {4, 13, true}, {11, 26, true}, {18, 20, true},
    {20, 18, false}, {3, 3, true},  {3, 17, true},  {17, 3, false}, {7, 14, true},  {14, 14, true},
    {5, 6, false},  {7, 1, false},  {0, 0, true},   {0, 1, false},  {28, 28, true}, {28, 1, false},
    {8, 8, true},   {1, 0, false},
};

TEST(FLValueTypeTest, CompatibilityFollowsTheRule)
{
    // Widening, becoming a range and becoming an array can combine in one step: Number, 1, is
    // accepted for Currency Array, 16, and Number Range, 9, for Currency Range Array, 23. Nothing
    // is given up on the way: 9 is refused for the plain Number Array, 15, because the range would
    // be lost.
    for (const CompatibilityCase& c : compatibilityCases) {
        SCOPED_TRACE(testing::Message() << c.given << " where " << c.expected << " is expected");
        EXPECT_EQ(IsValueTypeCompatible(c.given, c.expected), c.compatible);
    }
}

TEST(FLValueTypeTest, NoPairOfCodesBreaksTheShapeRules)
{
    // The sweep takes each pair in both orders, so a new entry in the rule is checked here even
    // when the table above has no row for it.
    for (FLValueType given = 0; given < FLType::Count; ++given) {
        for (FLValueType expected = 0; expected < FLType::Count; ++expected) {
            SCOPED_TRACE(testing::Message() << given << " where " << expected << " is expected");
            const bool compatible = IsValueTypeCompatible(given, expected);
            // An array cannot stand for a single value, nor, below, a range for a type without
            // one.
            if (IsArrayValueType(given) && !IsArrayValueType(expected)) {
                EXPECT_FALSE(compatible);
            }
            if (IsRangeValueType(given) && !IsRangeValueType(expected)) {
                EXPECT_FALSE(compatible);
            }
            // Two different codes may be compatible in one direction at most; a conversion allowed
            // both ways would fail here.
            if (compatible && given != expected) {
                EXPECT_FALSE(IsValueTypeCompatible(expected, given)) << "only one way";
            }
        }
        if (IsSimpleValueType(given)) {
            EXPECT_TRUE(IsValueTypeCompatible(given, ToArrayValueType(given)));
            // Boolean has no range form and maps to 0, so it is left out of this check.
            if (ToRangeValueType(given)) {
                EXPECT_TRUE(IsValueTypeCompatible(given, ToRangeValueType(given)));
            }
        }
    }
}

// A suite of its own, because GoogleTest does not let TEST and TEST_F share a suite name and the
// tests of bare codes need no report fixture.
class FLValueTypeTitleTest : public reporttest::ReportTest {};

TEST_F(FLValueTypeTitleTest, TitlesComeFromTheStringTable)
{
    // The index is the code, so the titles have to stay in code order; 0, 8, 28 and 29 have an
    // empty title.
    const char16_t* const titles[FLType::Count] = {
        u"",
        u"Number",
        u"Currency",
        u"Boolean",
        u"Date",
        u"Time",
        u"DateTime",
        u"String",
        u"",
        u"Number Range",
        u"Currency Range",
        u"Date Range",
        u"Time Range",
        u"DateTime Range",
        u"String Range",
        u"Number Array",
        u"Currency Array",
        u"Boolean Array",
        u"Date Array",
        u"Time Array",
        u"DateTime Array",
        u"String Array",
        u"Number Range Array",
        u"Currency Range Array",
        u"Date Range Array",
        u"Time Range Array",
        u"DateTime Range Array",
        u"String Range Array",
        u"",
        u"",
    };
    for (FLValueType code = 0; code < FLType::Count; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(GetValueTypeTitle(code), CString(titles[code]));
    }
    // Code 30 is one past the last title and gives an empty string.
    EXPECT_TRUE(GetValueTypeTitle(30).IsEmpty());
}

TEST(FLValueTypeTest, ScalarsMapToFieldValueTypesAndNothingElseTouchesTheOutput)
{
    // Indexed by the code, from 1 to 7 for the simple types. The entry at 0 only fills the place,
    // as code 0 does not map.
    const int32_t fieldTypes[] = {-1, 6, 7, 8, 9, 10, 15, 11};
    // The loop includes FLType::Count itself, so that one code past the last is tried too.
    for (FLValueType code = 0; code <= FLType::Count; ++code) {
        SCOPED_TRACE(code);
        // A value that no code maps to, so an output left alone can be told from one that was
        // written.
        int32_t fieldType = 12345;
        const bool mapped = FormulaValueTypeToFieldValueType(code, fieldType);
        EXPECT_EQ(mapped, IsSimpleValueType(code));
        EXPECT_EQ(fieldType, mapped ? fieldTypes[code] : 12345);
    }
}

// `range` and `several` pick the form of the type: neither gives the simple type, one of them the
// range or the array, and both the range array.
struct FieldTypeCase {
    int32_t fieldType;
    bool range;
    bool several;
    FLValueType formulaType;
};

// Several field types share one formula type: 0, 5 and 6 become Number, and 11, 12 and 13 String.
// Field type 15 with both flags gives 26, DateTime Range Array. Field type 8, Boolean, gives 17
// for several values but 0 as a range, since there is no Boolean range.
const FieldTypeCase fieldCases[] = {
    {0, false, false, 1},  {5, false, false, 1},  {6, false, false, 1},   {7, false, false, 2},
    {8, false, false, 3},  {9, false, false, 4},  {10, false, false, 5},  {11, false, false, 7},
    {12, false, false, 7}, {13, false, false, 7}, {14, false, false, 0},  {15, false, false, 6},
    {20, false, false, 0}, {-1, false, false, 0}, {6, true, false, 9},    {8, true, false, 0},
    {9, false, true, 18},  {15, true, true, 26},  {11, true, true, 27},   {8, false, true, 17},
};

TEST(FLValueTypeTest, FieldValueTypesMapToFormulaTypes)
{
    for (const FieldTypeCase& c : fieldCases) {
        SCOPED_TRACE(testing::Message() << c.fieldType << (c.range ? " range" : "") << (c.several ? " several" : ""));
        EXPECT_EQ(FieldValueTypeToFormulaValueType(c.fieldType, c.range, c.several), c.formulaType);
    }
}

TEST_F(FLValueTypeTitleTest, AParameterFieldGivesItsRangeArrayForm)
{
    reporttest::TestReport report;
    RDPromptingVarFieldDefinition parameter(report.fields, u"Period", 1, RDFieldDefinition::DateType);
    EXPECT_EQ(GetFieldFormulaValueType(parameter), FLType::Date);
    // The settings add up on the same parameter: several values turn Date into an array, and the
    // range kind set next turns that array into a range array.
    parameter.setEnableMultipleValues(1);
    EXPECT_EQ(GetFieldFormulaValueType(parameter), FLType::DateArray);
    parameter.setDiscreteOrRangeKind(0, 1, 0);
    EXPECT_EQ(GetFieldFormulaValueType(parameter), FLType::DateRangeArray);
    RDPromptingVarFieldDefinition flag(report.fields, u"Flag", 2, RDFieldDefinition::BooleanType);
    // A Boolean has no range form, so the result is None and does not fall back to plain Boolean.
    flag.setDiscreteOrRangeKind(0, 1, 0);
    EXPECT_EQ(GetFieldFormulaValueType(flag), FLType::None);
}

} // namespace
