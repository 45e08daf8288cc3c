// The key of the level an OLAP grid row or column groups on.
#include "analysis/olap/definition/OlapGroupLevelKey.h"

#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "tests/analysis/olap/OlapGridReportTest.h"

namespace {

// Groups are built by hand, without an OLAP grid object, and GetGroupLevelKey is called on them
// directly. A key is the dimension's name followed by a level one below the generation number:
// Time at generation 3 gives [Time]2.
class OlapGroupLevelKeyTest : public olaptest::OlapGridReportTest {};

TEST_F(OlapGroupLevelKeyTest, TheDimensionsKeptNameIsFollowedByTheLevelOfTheGroupField)
{
    // Null as the second name leaves the report with Geography alone, so generation 2 gives
    // Geography1, without brackets.
    RDOlapDimensionFieldDefinition* unnamed = nullptr;
    ASSERT_EQ(report.fields->findOrCreateDimensionField(&cube, u"Geography", nullptr, unnamed), Status::Ok);
    RDOlapGenerationFieldDefinition* city = nullptr;
    ASSERT_EQ(report.fields->findOrCreateGenerationField(unnamed, 2, city), Status::Ok);
    RDOlapGridRow month;
    month.setGenerationField(level(u"Time", 3));
    RDOlapGridColumn category;
    category.setGenerationField(level(u"Product", 1));
    RDOlapGridRow cities;
    cities.setGenerationField(city);
    const RDOlapGridRow none;
    struct Case {
        const RDGridGroup* group;
        const char16_t* key;
    };
    // The second name when the report keeps one, else the first.
    const Case cases[] = {{&month, u"[Time]2"}, {&category, u"[Product]0"}, {&cities, u"Geography1"}, {&none, u""}};
    for (const Case& c : cases) {
        // Filled beforehand so that the group without a generation field proves the call
        // overwrites its output.
        CString key(u"stale");
        GetGroupLevelKey(*c.group, key);
        EXPECT_EQ(key, c.key);
    }
}

} // namespace
