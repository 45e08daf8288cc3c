// The repository folder chooser through the input driver: the folders shown
// in order whatever their letter case, the one the functions came from
// selected first (by the beginning of its name), another one picked, and
// Cancel choosing nothing.
#include "designer/formula/ExportCustomFunctionDialog.h"

#include "platform/user/MessageBox.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace formateditortest;

namespace {

class ExportCustomFunctionDialogTest : public FormatEditorTest {};

CSStringArray folderNames(std::initializer_list<const char16_t*> names)
{
    CSStringArray folders;
    for (const char16_t* name : names)
        (void)folders.add(name);
    return folders;
}

TEST_F(ExportCustomFunctionDialogTest, TheFolderShownOrPickedIsTheChoice)
{
    const CSStringArray folders = folderNames({u"sales", u"Finance", u"shared", u"Archive"});
    const struct {
        const char16_t* preselected;
        std::string steps;
        int result;
        const char16_t* choice;
    } cases[] = {
        {u"", "click 1\n", IDOK, u"Archive"},
        {u"SHARED", "click 1\n", IDOK, u"shared"},
        {u"Fin", "key Enter\n", IDOK, u"Finance"},
        {u"Elsewhere", "click 1\n", IDOK, u"Archive"},
        {u"shared", "pick 17829 sales\nclick 1\n", IDOK, u"sales"},
        {u"shared", "pick 17829 sales\nclick 2\n", IDCANCEL, u""},
    };
    for (const auto& c : cases) {
        ExportCustomFunctionModel model(folders, c.preselected);
        ExportCustomFunctionDialog dialog(model, nullptr);
        EXPECT_EQ(runModal(dialog, c.steps.c_str()), c.result) << c.steps;
        EXPECT_EQ(model.choice, CString(c.choice)) << CString(c.preselected).ToUtf8() << ": " << c.steps;
    }
}

TEST_F(ExportCustomFunctionDialogTest, FoldersAreOrderedWithoutLetterCase)
{
    ExportCustomFunctionModel model(folderNames({u"sales", u"Finance", u"shared", u"Archive"}), CString());
    const std::vector<CString> expected{u"Archive", u"Finance", u"sales", u"shared"};
    EXPECT_EQ(model.getFolders(), expected);
    EXPECT_EQ(ExportCustomFunctionModel(CSStringArray(), u"x").getInitialIndex(), -1);
}

} // namespace
