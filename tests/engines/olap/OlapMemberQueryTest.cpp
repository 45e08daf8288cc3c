/*
 * Builds a small cube description in code and checks the SQL made from it: the expression of a
 * level, the query for a dimension's members and the query for summed cells, along with the
 * bracketed paths of members. No database is opened; the text itself is what is compared.
 */
#include "engines/olap/OlapMemberQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

olap::CubeDescription smallCube()
{
    olap::CubeDescription cube;
    cube.name = "C";
    cube.factTable = "lines";
    // Table orders is reached from lines where lines.order_id equals orders.id, the join the
    // queries below spell out.
    cube.joins.push_back({"orders", "lines", "order_id", "id"});
    olap::CubeDimension time{"Time",
        {{"Year", "orders", "day", olap::LevelPart::year}, {"Quarter", "orders", "day", olap::LevelPart::quarter},
            {"Month", "orders", "day", olap::LevelPart::month}}};
    cube.dimensions.push_back(time);
    cube.dimensions.push_back({"Place", {{"City", "orders", "city", olap::LevelPart::value}}});
    return cube;
}

TEST(OlapMemberQueryTest, LevelExpressions)
{
    const olap::CubeDescription cube = smallCube();
    const auto& levels = cube.dimensions[0].levels;
    EXPECT_EQ(olap::LevelExpression(levels[0]), "strftime('%Y', \"orders\".\"day\")");
    // Whole-number division turns months into quarters: April gives (4 + 2) / 3 = 2, December (12
    // + 2) / 3 = 4.
    EXPECT_EQ(olap::LevelExpression(levels[1]), "'Q' || ((CAST(strftime('%m', \"orders\".\"day\") AS INTEGER) + 2) / 3)");
    EXPECT_EQ(olap::LevelExpression(levels[2]), "strftime('%m', \"orders\".\"day\")");
    EXPECT_EQ(olap::LevelExpression(cube.dimensions[1].levels[0]), "\"orders\".\"city\"");
}

TEST(OlapMemberQueryTest, MemberQueriesTakeTheLevelsAbove)
{
    const olap::CubeDescription cube = smallCube();
    EXPECT_EQ(olap::BuildMemberQuery(cube, cube.dimensions[1], 0),
        "SELECT DISTINCT \"orders\".\"city\" AS \"level0\" FROM \"lines\" JOIN \"orders\" ON \"lines\".\"order_id\" = "
        "\"orders\".\"id\" ORDER BY 1");
    // Asking for the month, level 2, also selects year and quarter, so month 01 of two years stays
    // two members.
    const std::string months = olap::BuildMemberQuery(cube, cube.dimensions[0], 2);
    EXPECT_EQ(months.rfind("SELECT DISTINCT strftime('%Y', ", 0), 0u) << months;
    EXPECT_NE(months.find(" ORDER BY 1, 2, 3"), std::string::npos) << months;
    // Place has just level 0, so an index past it gives an empty query.
    EXPECT_TRUE(olap::BuildMemberQuery(cube, cube.dimensions[1], 1).empty());
}

TEST(OlapMemberQueryTest, MemberPaths)
{
    EXPECT_EQ(olap::MemberPath({"1997", "Q1"}), "[1997].[Q1]");
    EXPECT_EQ(olap::MemberPath({"Austria"}), "[Austria]");
    EXPECT_EQ(olap::MemberPath({}), "");
}

} // namespace

namespace {

TEST(OlapMemberQueryTest, CellQueriesSumTheFactsByEveryLevelOfTheirDimensions)
{
    const olap::CubeDescription cube = smallCube();
    const olap::CubeMeasure measure{"Net", "qty * price * (1 - rate_2) + 0.5"};
    // Dimensions come in the order asked, Place then Time, and the aliases count on through both:
    // level0 is the city, level1 to level3 are Time's, level4 is the sum. Column names in the
    // measure are qualified with the fact table, rate_2 as a whole, while numbers stay bare.
    EXPECT_EQ(olap::BuildCellQuery(cube, {1, 0}, measure),
        "SELECT \"orders\".\"city\" AS \"level0\", strftime('%Y', \"orders\".\"day\") AS \"level1\", "
        "'Q' || ((CAST(strftime('%m', \"orders\".\"day\") AS INTEGER) + 2) / 3) AS \"level2\", "
        "strftime('%m', \"orders\".\"day\") AS \"level3\", "
        "SUM(\"lines\".\"qty\" * \"lines\".\"price\" * (1 - \"lines\".\"rate_2\") + 0.5) AS \"level4\" "
        "FROM \"lines\" JOIN \"orders\" ON \"lines\".\"order_id\" = \"orders\".\"id\" GROUP BY 1, 2, 3, 4");
    EXPECT_EQ(olap::BuildCellQuery(cube, {}, measure), "") << "no dimension";
    EXPECT_EQ(olap::BuildCellQuery(cube, {0, 2}, measure), "") << "a dimension the cube lacks";
}

} // namespace
