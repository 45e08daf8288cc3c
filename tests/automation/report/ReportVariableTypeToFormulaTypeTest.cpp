// The formula value type a new report variable is declared with.
#include "automation/report/ReportVariableTypeToFormulaType.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Types 0 to 6 move up by one, which leaves 0 free to mean none. 7 is the first value past the
// range, and INT32_MAX shows that the range must be checked before adding, since adding one would
// overflow.
TEST(ReportVariableTypeToFormulaTypeTest, EachVariableTypeGivesTheFormulaTypeOneHigherAndOthersNone)
{
    struct Case {
        int32_t variableType;
        int32_t formulaType;
    };
    const Case cases[] = {
        {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7},
        {7, 0}, {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 0}, {255, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportVariableTypeToFormulaType(c.variableType), c.formulaType) << c.variableType;
}

} // namespace
