// The Choose Field dialog: the tree the caller's switches ask for, OK and
// Browse following the selected item, and the highlighting expert's
// "Other Fields..." choosing another field through it with keys and
// clicks, also for a request that names no report; Cancel gives no field
// and takes no use.
#include "designer/formula/VChooseFieldDialog.h"

#include "designer/format/ChooseFieldRequest.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "designer/format/HighlightingDialog.h"
#include "designer/formula/ChooseFieldDialogInstallation.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/HighlightingItem.h"
#include "platform/user/InputDriver.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace formateditortest;

namespace {

TEST(VChooseFieldDialogModel, TheSwitchesChooseTheTreesKind)
{
    const struct {
        bool used;
        bool recurring;
        int32_t kind;
    } cases[] = {{true, false, 3}, {true, true, 3}, {false, true, 8}, {false, false, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(VChooseFieldDialogModel::sourceKind(c.used, c.recurring), c.kind) << c.used << c.recurring;
}

TEST(VChooseFieldDialogModel, AHeadingCanNeitherBeChosenNorBrowsed)
{
    VFieldListItem heading(u"Report Fields", 0);
    VChooseFieldDialogModel model;
    EXPECT_FALSE(model.canChoose()) << "nothing selected";
    model.select(&heading);
    EXPECT_FALSE(model.canChoose());
    EXPECT_FALSE(model.canBrowse());
    EXPECT_EQ(model.choose(), nullptr);
}


uint16_t chooseFieldRejectsEveryField(VFieldListItem* item, uint32_t)
{
    return item && item->isFieldLike() ? 0 : 1;
}

class VChooseFieldDialogTest : public FormatEditorTest {
protected:
    VChooseFieldDialogTest()
        : previousBrowser(SetFieldValueBrowser(nullptr)), previousChooser(SetFieldChooserRunner(nullptr))
    {
        InstallChooseFieldDialog();
    }
    ~VChooseFieldDialogTest() override
    {
        SetFieldChooserRunner(previousChooser);
        SetFieldValueBrowser(previousBrowser);
    }

    FieldValueBrowser previousBrowser;
    FieldChooserRunner previousChooser;
    RDFieldObject* amount = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"amount");
};

TEST_F(VChooseFieldDialogTest, OtherFieldsOfTheHighlightingExpertChoosesThroughTheDialog)
{
    RDFieldDefinition* price = report.report.addDatabaseField(u"order_lines", u"price", RDFieldDefinition::NumberType);
    ASSERT_NE(price, nullptr);
    // A used field is listed among the report's fields.
    price->addUse();
    const uint16_t usesBefore = price->getUseCount();
    const struct {
        const char* treeSteps;
        const char16_t* subject;
    } cases[] = {
        // In the tree: the heading "Report Fields", the field itself, then
        // price, chosen with OK, by a double click, or cancelled.
        {"click 17033\nkey Home\nkey Down\nkey Down\nclick 1\n", u"order_lines.price"},
        {"click 17033\nkey Home\nkey Down\nkey Down\nclick 2\n", u"value"},
        // OK stays disabled on the heading: the click does nothing.
        {"click 17033\nkey Home\nclick 1\nclick 2\n", u"value"},
    };
    for (const auto& c : cases) {
        HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
        const std::string steps =
            std::string("click 16977\ntype 5\npick 17747 Other Fields...\n") + c.treeSteps + "click 1\n";
        ASSERT_EQ(runModal(dialog, steps.c_str()), IDOK) << steps;
        std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->getSize(), 1);
        EXPECT_EQ(result->item(0)->getSubjectName(), CString(c.subject)) << steps;
        delete result->item(0);
    }
    EXPECT_EQ(price->getUseCount(), usesBefore) << "the chooser's use was given back";
}

TEST_F(VChooseFieldDialogTest, TheChosenFieldComesWithAUseAndAFilterCanLeaveOnlyHeadings)
{
    auto* fields = dynamic_cast<RDFieldManager*>(report.report.definition->getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDFieldDefinition* field = amount->getField();
    ASSERT_NE(field, nullptr);
    const uint16_t usesBefore = field->getUseCount();
    const struct {
        VFieldItemSource::Filter filter;
        const char* steps;
        INT_PTR result;
        bool chosen;
    } cases[] = {
        {nullptr, "click 17033\nkey Home\nkey Down\nclick 1\n", IDOK, true},
        {nullptr, "click 17033\nkey Home\nkey Down\nclick 2\n", IDCANCEL, false},
        // Only the heading is left, so OK never closes the dialog.
        {chooseFieldRejectsEveryField, "click 17033\nkey Home\nkey Down\nclick 1\nclick 2\n", IDCANCEL, false},
    };
    for (const auto& c : cases) {
        RDFieldDefinition* chosen = nullptr;
        {
            // The tree's items hold uses of their own while they live.
            VChooseFieldDialog dialog(nullptr, *fields, chosen, 2, c.filter, 0);
            EXPECT_EQ(runModal(dialog, c.steps), c.result) << c.steps;
        }
        EXPECT_EQ(chosen, c.chosen ? field : nullptr) << c.steps;
        EXPECT_EQ(field->getUseCount(), usesBefore + (c.chosen ? 1 : 0)) << c.steps;
        if (chosen)
            chosen->releaseUse();
    }
}

TEST_F(VChooseFieldDialogTest, ARequestWithoutItsReportFindsItThroughTheOfferedFields)
{
    RDFieldDefinition* field = amount->getField();
    ChooseFieldRequest request;
    request.fields = {field};
    InputDriver driver;
    std::istringstream script("click 17033\nkey Home\nkey Down\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    RDFieldDefinitionInterface* chosen = ChooseFieldFor(request);
    SetEventSource(previous);
    EXPECT_EQ(chosen, field);
}

} // namespace
