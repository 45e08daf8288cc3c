// The server's copy of a selection rewritten into comparisons of fields:
// a condition on a date's year, or on its month where the same "and" fixes
// the year, becomes the range of days it holds on the date itself (of
// midnights on a date-time), and what no range expresses stays as it was.
#include "data/ranges/SelectionForServer.h"

#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SelectionForServerTest : public rangetest::RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        d = m_report.addDatabaseField(u"orders", u"d", 9);
        dt = m_report.addDatabaseField(u"orders", u"dt", 15);
    }

    RDDatabaseFieldDefinition* d = nullptr;
    RDDatabaseFieldDefinition* dt = nullptr;
};

TEST_F(SelectionForServerTest, YearsAndMonthsOfDatesBecomeRangesOfTheDates)
{
    const struct {
        const char16_t* selection;
        // The database tree of the rewritten selection; "" the empty tree.
        const char* tree;
        bool expressesFully;
    } cases[] = {
        {u"Year({orders.d}) = 2024", "{orders.d} in {[#2024-01-01# to #2025-01-01#)}", true},
        {u"2024 = Year({orders.d})", "{orders.d} in {[#2024-01-01# to #2025-01-01#)}", true},
        {u"Year({orders.d}) < 2024", "{orders.d} in {( to #2024-01-01#)}", true},
        {u"2024 < Year({orders.d})", "{orders.d} in {[#2025-01-01# to )}", true},
        {u"Year({orders.d}) > 2024", "{orders.d} in {[#2025-01-01# to )}", true},
        {u"Year({orders.d}) <= 2024", "{orders.d} not in {[#2025-01-01# to )}", true},
        {u"not (Year({orders.d}) = 2024)", "{orders.d} not in {[#2024-01-01# to #2025-01-01#)}", true},
        {u"Year({orders.d}) in [2019, 2021]",
            "{orders.d} in {[#2019-01-01# to #2020-01-01#), [#2021-01-01# to #2022-01-01#)}", true},
        {u"Year({orders.d}) in 2019 to 2020", "{orders.d} in {[#2019-01-01# to #2021-01-01#)}", true},
        {u"Year({orders.d}) in 2019 to_ 2021", "{orders.d} in {[#2019-01-01# to #2021-01-01#)}", true},
        // February of a leap year, and December into the next year.
        {u"Year({orders.d}) = 2024 and Month({orders.d}) = 2", "{orders.d} in {[#2024-02-01# to #2024-03-01#)}",
            true},
        {u"Month({orders.d}) = 12 and {orders.a} = 1 and Year({orders.d}) = 2024",
            "AND({orders.d} in {[#2024-12-01# to #2025-01-01#)}, {orders.a} = 1)", true},
        // The midnights of a date-time.
        {u"Year({orders.dt}) = 2024",
            "{orders.dt} in {[#2024-01-01 00:00:00# to #2025-01-01 00:00:00#)}", true},
        // A month of every year, a year no date has, a month of another
        // field's year: no range of the field.
        {u"Month({orders.d}) = 3", "", false},
        {u"Year({orders.d}) = 2024.5", "", false},
        {u"Year({orders.d}) = 2024 and Month({orders.dt}) = 3",
            "{orders.d} in {[#2024-01-01# to #2025-01-01#)}", false},
        {u"Year({orders.d}) = 2024 or Month({orders.d}) = 1", "", false},
    };
    for (const auto& example : cases) {
        const std::string selection = CString(example.selection).ToUtf8();
        FLNodePtr parsed = parse(example.selection);
        ASSERT_TRUE(parsed) << selection;
        ASSERT_EQ(RewriteSelectionForServer(parsed, nullptr), 0u) << selection;
        DatabaseFieldRangeTree tree;
        bool fully = false;
        ASSERT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u) << selection;
        EXPECT_EQ(tree.describe(), example.tree) << selection;
        EXPECT_EQ(fully, example.expressesFully) << selection;
    }
}

} // namespace
