// The member names of a level of the sample sales cube's dimensions (the
// top level numbered 0): each level gives its own members' names, each once, and a level the dimension
// does not have gives none; an object that is no dimension is refused.
#include "analysis/olap/members/OlapLevelMembers.h"

#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/analysis/olap/OlapSalesCube.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> OlapLevelMembersTexts(const std::vector<CString>& names)
{
    std::vector<std::u16string> texts;
    for (const CString& name : names)
        texts.emplace_back(static_cast<const char16_t*>(name));
    return texts;
}

TEST(OlapLevelMembersTest, EachLevelGivesTheNamesOfItsOwnMembers)
{
    olaptest::SalesCube sales;
    struct Case {
        const char16_t* dimension;
        int32_t level;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {u"Time", 0, {u"2020", u"2021"}},
        {u"Time", 1, {u"Q1", u"Q2"}},
        {u"Time", 2, {u"01", u"04"}},
        {u"Time", 9, {}},
        {u"Geography", 0, {u"Canada", u"France"}},
        {u"Geography", 1, {u"Toronto", u"Paris"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dimension, c.dimension + std::char_traits<char16_t>::length(c.dimension)));
        SCOPED_TRACE(c.level);
        ComPtr<IOlapDimension> dimension = sales.dimension(c.dimension);
        ASSERT_NE(dimension.get(), nullptr);
        std::vector<CString> names{CString(u"left over")};
        ASSERT_EQ(GetOlapLevelMemberNames(dimension.get(), c.level, names), 0u);
        EXPECT_EQ(OlapLevelMembersTexts(names), c.names);
    }
}

TEST(OlapLevelMembersTest, AnObjectThatIsNoDimensionIsRefused)
{
    olaptest::SalesCube sales;
    std::vector<CString> names{CString(u"left over")};
    EXPECT_EQ(GetOlapLevelMemberNames(sales.cube.get(), 1, names), OlapStatus::MetaDataFailed);
    EXPECT_TRUE(names.empty());
    ClearCurrentError();
    EXPECT_EQ(GetOlapLevelMemberNames(nullptr, 1, names), OlapStatus::MetaDataFailed);
    ClearCurrentError();
}

} // namespace
