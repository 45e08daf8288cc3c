// The database options page in the explorer's "Options" sheet, as a person
// uses it: a click changes only the page's value, Cancel leaves the option
// and the tree's labels, OK writes the chosen radio and raises the change
// counter even without a click.
#include "designer/database/VFileOptDatabasePage.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/engine/DBDatabaseOptions.h"
#include "foundation/utilities/ProfileSettings.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <sstream>

namespace {

using namespace explorertest;

// The options object comes from getInstance() and outlives a test, so the fixture puts mode 0 in
// before the test and the mode it found back after it. Every test can therefore count on starting
// at "Name".
class VFileOptDatabasePageTest : public ExplorerTreeTest {
protected:
    void SetUp() override
    {
        ExplorerTreeTest::SetUp();
        options = DBManagerOptions::getInstance();
        ASSERT_NE(options, nullptr);
        savedMode = options->displayDBFieldBy;
        // Set through the setter, and after savedMode was read. The Cancel test counts on "Name"
        // standing in the profile though the page wrote nothing.
        options->setDisplayDBFieldBy(0);
    }
    void TearDown() override
    {
        options->setDisplayDBFieldBy(savedMode);
        ExplorerTreeTest::TearDown();
    }
    // The tree's Options command run on the steps; a table "Orders" with a
    // description shows the labels.
    void runOptions(const char* steps)
    {
        // The tree is built on the first call alone; later calls in a test, as in the loop over
        // the cases, reopen the options on the same tree and so start from the mode the last call
        // left. A failed ASSERT here ends the helper, not the test.
        if (!tree) {
            DbItem& folder = addFolder(root(), u"Tables");
            auto table = std::make_unique<DbItem>(DbItem::TableKind);
            table->setName(u"Orders");
            table->setDescription(u"Sales orders");
            folder.addChild(std::move(table), false);
            ASSERT_TRUE(makeTree().fillTree());
        }
        std::istringstream script(steps);
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        tree->onOptions();
        pump();
    }
    CString storedText() const
    {
        // An entry that is missing reads as the empty default, which equals none of the expected
        // names.
        CString text;
        GetProfileText(u"DatabaseOptions", u"DisplayDBFieldBy", u"", text);
        return text;
    }
    CString ordersLabel() const { return tree->getItemText(tree->GetChildItem(tree->GetRootItem())); }

    DBManagerOptions* options = nullptr;
    int16_t savedMode = 0;
};

TEST_F(VFileOptDatabasePageTest, CancelAfterAClickLeavesTheOptionAndTheLabels)
{
    runOptions("click 17123\nclick 2\n");
    EXPECT_EQ(options->displayDBFieldBy, 0);
    EXPECT_EQ(storedText(), CString(u"Name"));
    EXPECT_EQ(tree->getDisplayMode(), DbTreeControl::ShowName);
    EXPECT_EQ(ordersLabel(), CString(u"Orders"));
}

TEST_F(VFileOptDatabasePageTest, OkWritesTheChosenRadioAndTheTreeTakesIt)
{
    const struct {
        const char* steps;
        int16_t mode;
        const char16_t* stored;
    } cases[] = {{"click 17123\nclick 1\n", 2, u"NameAndDescription"}, {"click 17122\nclick 1\n", 1, u"Description"},
        {"click 17121\nclick 1\n", 0, u"Name"}};
    // The order matters: the mode goes from 0 to 2, then 1, then 0, so each turn is a real change,
    // and the last shows that "Name" can be chosen again.
    for (const auto& each : cases) {
        runOptions(each.steps);
        EXPECT_EQ(options->displayDBFieldBy, each.mode) << each.steps;
        EXPECT_EQ(tree->getDisplayMode(), static_cast<uint16_t>(each.mode));
        EXPECT_EQ(storedText(), CString(each.stored));
        EXPECT_EQ(DBDatabaseOptions::getDisplayDBFieldBy(), each.mode) << "the field lists follow";
    }
}

TEST_F(VFileOptDatabasePageTest, OkWithoutAClickRaisesTheChangeCounterAndAClickOnTheChosenRadioChangesNothing)
{
    options->setDisplayDBFieldBy(1);
    // Read after the setter has run, so that a rise can come from the OK alone.
    const uint32_t before = options->getChangeCounter();
    runOptions("click 17122\nclick 1\n");
    EXPECT_EQ(options->displayDBFieldBy, 1);
    EXPECT_GT(options->getChangeCounter(), before);
    const uint32_t after = options->getChangeCounter();
    runOptions("click 1\n");
    EXPECT_EQ(options->displayDBFieldBy, 1);
    EXPECT_GT(options->getChangeCounter(), after);
}

TEST_F(VFileOptDatabasePageTest, TheHandlersSetOnlyThePageValueAndLoadingReadsTheOption)
{
    VFileOptDatabasePage page;
    // -1 is the value of a page that has loaded nothing yet; it matches none of the modes 0 to 2.
    EXPECT_EQ(page.m_displayMode, -1);
    options->setDisplayDBFieldBy(2);
    page.loadFromOptions();
    EXPECT_EQ(page.m_displayMode, 2);
    page.onShowName();
    EXPECT_EQ(page.m_displayMode, 0);
    EXPECT_EQ(options->displayDBFieldBy, 2) << "not written before the page is left";
    page.onShowDescription();
    // The description handler left 1 in the page while the option still holds 2; this call carries
    // it over.
    page.storeToOptions();
    EXPECT_EQ(options->displayDBFieldBy, 1);
}

} // namespace
