// The field value browser's seam: nothing is chosen until a browser is
// installed, and the installed one answers every request.
#include "designer/format/FieldValueBrowseRequest.h"

#include <gtest/gtest.h>

namespace {

// Fills in a fixed choice on each call and answers 1 only when wantValue is set, so a test that
// sets it can tell this answer from the 0 given with no browser installed.
int fieldValueBrowseRequestPicksTheFirst(FieldValueBrowseRequest& request)
{
    request.chosenValueType = 11;
    request.chosenText = u"France";
    return request.wantValue ? 1 : 0;
}

TEST(FieldValueBrowseRequest, NothingIsChosenWithoutABrowser)
{
    const FieldValueBrowser before = SetFieldValueBrowser(nullptr);
    FieldValueBrowseRequest request;
    request.wantValue = true;
    EXPECT_EQ(BrowseFieldValuesFor(request), 0);
    EXPECT_EQ(request.chosenValueType, 255) << "an unanswered request keeps its empty result";
    EXPECT_TRUE(request.chosenText.IsEmpty());
    // The installed browser outlives the test, so the one found at the start is put back.
    SetFieldValueBrowser(before);
}

TEST(FieldValueBrowseRequest, TheInstalledBrowserAnswersAndTheOneBeforeIsReturned)
{
    const FieldValueBrowser before = SetFieldValueBrowser(fieldValueBrowseRequestPicksTheFirst);
    FieldValueBrowseRequest request;
    request.wantValue = true;
    EXPECT_EQ(BrowseFieldValuesFor(request), 1);
    EXPECT_EQ(request.chosenText, CString(u"France"));
    // Restoring the old browser doubles as the check that the setter hands back the one it
    // replaces.
    EXPECT_EQ(SetFieldValueBrowser(before), &fieldValueBrowseRequestPicksTheFirst);
}

} // namespace
