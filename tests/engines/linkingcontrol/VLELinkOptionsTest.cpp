// Link Options' model: the radio positions of a link's join type and
// comparison, a number no radio offers kept until a person picks one, and
// a choice out of range ignored.
#include "engines/linkingcontrol/VLELinkOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(VLELinkOptionsTest, ChoicesFollowTheNumbersAndKeepOnesNoRadioOffers)
{
    struct Case {
        const char* name;
        int32_t joinType;
        int32_t comparison;
        int joinChoice;
        int comparisonChoice;
    } cases[] = {
        {"inner, equal", 1, 4, 0, 0},
        {"full outer, greater or equal", 8, 128, 3, 5},
        {"right outer, not equal", 4, 8, 2, 1},
        // A lookup join and no comparison: nothing checked, both kept.
        {"numbers the dialog has no radio for", 64, 0, -1, -1},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        VLELinkOptions options(example.joinType, example.comparison);
        EXPECT_EQ(options.joinChoice(), example.joinChoice);
        EXPECT_EQ(options.comparisonChoice(), example.comparisonChoice);
        options.chooseJoin(-1);
        options.chooseComparison(6);
        EXPECT_EQ(options.joinType(), example.joinType) << "a choice out of range changes nothing";
        EXPECT_EQ(options.comparison(), example.comparison);
    }
}

TEST(VLELinkOptionsTest, APickedRadioGivesItsNumber)
{
    VLELinkOptions options(64, 0);
    options.chooseJoin(1);
    options.chooseComparison(3);
    EXPECT_EQ(options.joinType(), 2);
    EXPECT_EQ(options.comparison(), 32);
    EXPECT_EQ(options.joinChoice(), 1);
    EXPECT_EQ(options.comparisonChoice(), 3);
}

} // namespace
