// The field value browser once the experts are installed: the format
// pages' requests reach it, and a field whose values the database does not
// hold, or a report without a database, gives a status and chooses nothing.
#include "designer/experts/BrowseFieldValues.h"

#include "designer/experts/DesignerExperts.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowseFieldValues, TheInstalledBrowserAnswersWhatItCannotListWithAStatus)
{
    InstallDesignerExperts();
    RDDatabaseFieldDefinition country(nullptr, u"customers", u"country", RDFieldDefinition::StringType);
    RDDatabaseFieldDefinition notes(nullptr, u"customers", u"notes", RDFieldDefinition::PersistentMemoType);
    EXPECT_TRUE(CanBrowseFieldValues(country));
    EXPECT_FALSE(CanBrowseFieldValues(notes));

    FieldValueBrowseRequest memo;
    memo.field = &notes;
    memo.wantValue = true;
    EXPECT_EQ(BrowseFieldValuesFor(memo), 0);
    EXPECT_EQ(memo.status, Status::NotSupported);

    FieldValueBrowseRequest noDatabase;
    noDatabase.field = &country;
    EXPECT_EQ(BrowseFieldValuesFor(noDatabase), 0);
    EXPECT_EQ(noDatabase.status, Status::NotSupported) << "a request without a report has no database";
    EXPECT_TRUE(noDatabase.chosenValue.empty());
    SetFieldValueBrowser(nullptr);
}

} // namespace
