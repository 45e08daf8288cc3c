/*
 * Runs the mapping from the type of a last statement to a formula's result over a table, without
 * compiling any text. For a formula, single values give a field type and a length, while ranges,
 * arrays and unknown types are errors. The custom function rows accept ranges and arrays as well
 * and give 255 with length 0, since the exact type is not narrowed to a field type there.
 */
#include "formula/compiler/FormulaResultType.h"

#include <gtest/gtest.h>

namespace {

// A row is read in one of two ways: with error 0, fieldType and length count and atRoot is
// ignored; with an error, only atRoot is compared besides the error itself.
struct ResultRow {
    FLValueType last;
    bool customFunction;
    uint32_t error;
    bool atRoot;
    int32_t fieldType;
    uint32_t length;
};

// Every row of the result-type table, for formulas and custom functions.
const ResultRow ResultRows[] = {
    {FLType::Number, false, 0, false, 6, 8},
    {FLType::Currency, false, 0, false, 7, 8},
    {FLType::Boolean, false, 0, false, 8, 2},
    {FLType::Date, false, 0, false, 9, 4},
    {FLType::Time, false, 0, false, 10, 4},
    {FLType::DateTime, false, 0, false, 15, 8},
    {FLType::String, false, 0, false, 11, 131070},
    {FLType::NumberRange, false, 29219, false, 0, 0},
    {FLType::StringRange, false, 29219, false, 0, 0},
    {FLType::NumberArray, false, 29224, false, 0, 0},
    {FLType::StringRangeArray, false, 29224, false, 0, 0},
    {FLType::Unknown, false, 29262, false, 0, 0},
    {FLType::UnknownArray, false, 29262, false, 0, 0},
    {FLType::None, false, 29238, true, 0, 0},
    {FLType::Unassigned, false, 29238, true, 0, 0},
    {FLType::Count, false, 29238, true, 0, 0},
    {FLType::Number, true, 0, false, 255, 0},
    {FLType::String, true, 0, false, 255, 0},
    {FLType::DateRange, true, 0, false, 255, 0},
    {FLType::StringRangeArray, true, 0, false, 255, 0},
    {FLType::Unknown, true, 29269, false, 0, 0},
    {FLType::UnknownArray, true, 29238, true, 0, 0},
    {FLType::None, true, 29238, true, 0, 0},
    {FLType::Unassigned, true, 29238, true, 0, 0},
};

TEST(FormulaResultTypeTest, EveryLastStatementTypeGivesItsResultOrError)
{
    for (const ResultRow& row : ResultRows) {
        SCOPED_TRACE(testing::Message() << "type " << row.last << (row.customFunction ? " custom function" : ""));
        const FormulaResultType result = ResultTypeOfFormula(row.last, row.customFunction);
        EXPECT_EQ(result.error, row.error);
        if (row.error) {
            EXPECT_EQ(result.atRoot, row.atRoot);
            continue;
        }
        EXPECT_EQ(result.fieldType, row.fieldType);
        EXPECT_EQ(result.length, row.length);
    }
}

} // namespace
