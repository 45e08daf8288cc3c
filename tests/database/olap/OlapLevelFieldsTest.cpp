#include "database/olap/OlapLevelFields.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

namespace {

class OlapLevelFieldsTest : public reporttest::ReportTest {};

TEST_F(OlapLevelFieldsTest, TheLongFormIsTheSameLevelInTheSameTable)
{
    reporttest::TestReport report;
    RDDatabaseFieldDefinition* level = report.addDatabaseField(u"Time", u"Time, Level 2", 11);
    RDDatabaseFieldDefinition* longLevel = report.addDatabaseField(u"Time", u"Time, Level 2 (long)", 11);
    RDDatabaseFieldDefinition* otherTable = report.addDatabaseField(u"Store", u"Time, Level 3 (long)", 11);
    report.addDatabaseField(u"Time", u"Time, Level 3", 11);
    struct Case {
        RDDatabaseFieldDefinition* field;
        RDFieldDefinition* expected;
    };
    const Case cases[] = {{level, longLevel}, {longLevel, longLevel}};
    for (const Case& c : cases) {
        RDFieldDefinition* found = nullptr;
        FindLongLevelField(c.field, found);
        EXPECT_EQ(found, c.expected) << c.field->getFieldName().ToUtf8();
    }
    // Level 3 has a long form only in another table, and the report has no
    // database to make one from: the out field stays as it was.
    RDFieldDefinition* kept = otherTable;
    FindLongLevelField(report.fields->findDatabaseField(u"Time", u"Time, Level 3"), kept);
    EXPECT_EQ(kept, otherTable);
    FindLongLevelField(nullptr, kept);
    EXPECT_EQ(kept, otherTable);
}

} // namespace
