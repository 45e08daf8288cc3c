// The group expert clicked through as a person would: groups dropped,
// added, moved and their options changed on the hosted page, a field found
// by a part of its name and a field's values browsed, then OK, and whether
// a command came of it and what it made of the report's groups.
#include "designer/experts/VGroupExpert.h"

#include "commands/groups/RDMultiGroupChangesCommand.h"
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/RVGroupOptionsPage.h"
#include "designer/experts/VSearchNameDialog.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"
#include "tools/lumora/design/GroupSheetTablesInstalled.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace groupsheettest;
using formatdialogtest::RunFormatDialog;
using formatdialogtest::ShownMessageTexts;

// Where a person clicks the Options tab of the Change Group Options sheet.
const char* const groupExpertOptionsTab = "click 93,22\n";

// The size of the expert as it opened, and where the page and OK were when OK was clicked.
class GroupExpertLayoutSeen : public VGroupExpert {
public:
    using VGroupExpert::VGroupExpert;
    BOOL OnInitDialog() override
    {
        // The size is taken when the dialog has just been set up, before the script's size step
        // runs, so it is the opening size even in a run that enlarges the expert.
        const BOOL focus = VGroupExpert::OnInitDialog();
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        // Only width and height are kept, because the place where the window opens on the screen
        // does not matter to the comparison.
        size = SIZE{window.right - window.left, window.bottom - window.top};
        return focus;
    }
    void OnOK() override
    {
        // Measured before the base handles OK, while the dialog and its controls still exist, and
        // after any resizing the script did.
        page = placeOf(getPage()->m_hWnd);
        ok = placeOf(GetDlgItem(IDOK));
        VGroupExpert::OnOK();
    }
    SIZE size{0, 0};
    // page and ok are filled in only when OK is clicked; after a cancelled run both are still all
    // zeros.
    RECT page{};
    RECT ok{};

private:
    RECT placeOf(HWND control) const
    {
        // Working in the dialog's client coordinates makes two runs comparable wherever their
        // windows opened. A RECT holds left, top, right, bottom in a row, so its two corners can
        // each be converted as a POINT.
        RECT place{};
        ::GetWindowRect(control, &place);
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&place.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&place.right));
        return place;
    }
};

// Where the page's group of a field is, in the expert's client coordinates ("X,Y").
class GroupExpertGroupSeen : public VGroupExpert {
public:
    GroupExpertGroupSeen(RDReportDocument& document, const char16_t* field)
        : VGroupExpert(document, nullptr), m_field(field)
    {
    }
    BOOL OnInitDialog() override
    {
        const BOOL focus = VGroupExpert::OnInitDialog();
        VRptWizGroupTree& groups = getPage()->groupTree();
        // The walk goes from a group to its child and never to a sibling, so it relies on the tree
        // holding each group inside the one before it.
        for (HTREEITEM item = groups.GetRootItem(); item; item = groups.GetChildItem(item)) {
            // Find() has to return 0, which means the item's text begins with the field name; a
            // name further along in the text does not count. An item whose rectangle cannot be had
            // is passed over.
            RECT label{};
            if (groups.GetItemText(item).Find(CString(m_field)) != 0 || !groups.getItemRect(item, &label, TRUE))
                continue;
            // Four pixels in from the label's left edge and halfway down. A label with left 40,
            // top 20 and bottom 36 gives 44,28 in the tree, which is then mapped to the expert's
            // client area, where the script's clicks are aimed.
            POINT at{label.left + 4, (label.top + label.bottom) / 2};
            ::MapWindowPoints(groups.m_hWnd, m_hWnd, &at, 1);
            point = std::to_string(at.x) + "," + std::to_string(at.y);
        }
        return focus;
    }
    // Stays empty when no group matched, so a test has to check it before building a click from
    // it.
    std::string point;

private:
    // Only the pointer is kept, so the text must live as long as this object; a string literal
    // does.
    const char16_t* m_field;
};

class VGroupExpertTest : public GroupSheetReportTest {
protected:
    // The expert run on the steps; the command it builds after OK, run
    // through the report's history (none: nothing to run).
    bool runAndExecute(const std::string& steps, bool& issued)
    {
        // Returns false when the expert did not end with OK or the command failed. In the first
        // case issued is left untouched, so callers assert the return value before they look at
        // it.
        VGroupExpert expert(*m_document, nullptr);
        if (RunFormatDialog(expert, steps) != IDOK)
            return false;
        std::unique_ptr<RDMultiGroupChangesCommand> command(expert.buildCommand());
        issued = command != nullptr;
        // hasChanges() and buildCommand() must agree: a change without a command, or a command
        // without a change, fails in whichever test meets it.
        EXPECT_EQ(expert.hasChanges(), issued);
        // No command counts as success. Otherwise release() gives up ownership, as the document
        // takes the command over, and 0 means that it was carried out.
        return !command || m_document->executeCommand(command.release()) == 0;
    }
    std::vector<std::string> groupFields()
    {
        std::vector<std::string> fields;
        for (int32_t i = 0; i < definition().getNGroups(); ++i) {
            // A group may have no condition field. It is listed as "none" and not skipped, so that
            // the position in the list stays the group's index, outermost first.
            const RDFieldDefinitionInterface* field =
                definition().getGroupAreaPair(i)->getGroupOptions().getConditionField();
            fields.push_back(field ? field->getFormulaName().ToUtf8() : std::string("none"));
        }
        return fields;
    }
    // Each step ends with its own newline, so steps can be joined with + in the order they are to
    // be done.
    static std::string pickGroup(const char* field)
    {
        return "pick " + std::to_string(VRptWizGroupsPage::GroupList) + " " + field + "\n";
    }
    static std::string pickField(const char* field)
    {
        return "pick " + std::to_string(VRptWizGroupsPage::FieldList) + " " + field + "\n";
    }
    static std::string clickOn(int id) { return "click " + std::to_string(id) + "\n"; }
};

TEST_F(VGroupExpertTest, OkWithNothingChangedIssuesNoCommand)
{
    // issued starts as the opposite of what is expected, so a value that was never written cannot
    // pass for the right answer. The other tests do the same.
    bool issued = true;
    ASSERT_TRUE(runAndExecute("click 1\n", issued));
    EXPECT_FALSE(issued);
    // Opened and left as it was: the same, with a group selected and moved back.
    const std::string there = pickGroup("customers.company") + clickOn(VRptWizGroupsPage::UpButton);
    // Up and then Down bring back the order country, company. What counts is the resulting groups,
    // not the clicks, so this must issue no command either.
    ASSERT_TRUE(runAndExecute(there + clickOn(VRptWizGroupsPage::DownButton) + "click 1\n", issued));
    EXPECT_FALSE(issued);
    EXPECT_EQ(groupFields(), (std::vector<std::string>{"customers.country", "customers.company"}));
}

TEST_F(VGroupExpertTest, AReportLeftWithoutGroupsIssuesNothingMore)
{
    bool issued = false;
    // The second Remove has no pick before it. It depends on the page selecting the group that is
    // left after the first removal; otherwise one group would remain.
    const std::string dropBoth = pickGroup("customers.company") + clickOn(VRptWizGroupsPage::RemoveButton) +
        clickOn(VRptWizGroupsPage::RemoveButton);
    ASSERT_TRUE(runAndExecute(dropBoth + "click 1\n", issued));
    EXPECT_TRUE(issued);
    EXPECT_EQ(definition().getNGroups(), 0);
    // Set back to true, since the first run left a true that the second has to turn into false.
    issued = true;
    ASSERT_TRUE(runAndExecute("click 1\n", issued));
    EXPECT_FALSE(issued);
}

TEST_F(VGroupExpertTest, GroupsAddedMovedAndDroppedBecomeTheReportsGroups)
{
    struct Case {
        const char* what;
        std::string steps;
        std::vector<std::string> fields;
    };
    // The cases build on each other in one report and cannot be reordered: country, company
    // becomes company, country, then gains product_name at the end, then loses company and keeps
    // country, product_name.
    const std::vector<Case> cases = {
        {"the inner group moved up", pickGroup("customers.company") + clickOn(VRptWizGroupsPage::UpButton),
            {"customers.company", "customers.country"}},
        {"a field added with >", pickField("products.product_name") + clickOn(VRptWizGroupsPage::AddButton),
            {"customers.company", "customers.country", "products.product_name"}},
        {"the outer group dropped", pickGroup("customers.company") + clickOn(VRptWizGroupsPage::RemoveButton),
            {"customers.country", "products.product_name"}},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        bool issued = false;
        ASSERT_TRUE(runAndExecute(step.steps + "click 1\n", issued));
        EXPECT_TRUE(issued);
        EXPECT_EQ(groupFields(), step.fields);
    }
    CString undo;
    ASSERT_TRUE(m_document->getUndoCommandName(undo));
    EXPECT_EQ(undo.ToUtf8(), "Change groups");
}

TEST_F(VGroupExpertTest, AChangeOfTheLayoutFlagsAloneIsACommand)
{
    // The flag must be 0 beforehand, or the 1 found after the run would not prove that the click
    // set it.
    ASSERT_EQ(definition().getGroupAreaPair(1)->getKeepGroupTogether(), 0);
    bool issued = false;
    // The first "click 1" closes the options sheet and the second closes the expert. With only
    // one, the expert would never get its OK.
    const std::string steps = pickGroup("customers.company") + clickOn(VRptWizGroupsPage::OptionsButton) +
        groupExpertOptionsTab + clickOn(RVGroupOptionsPage::KeepTogetherBox) + "click 1\nclick 1\n";
    ASSERT_TRUE(runAndExecute(steps, issued));
    EXPECT_TRUE(issued);
    EXPECT_EQ(definition().getGroupAreaPair(1)->getKeepGroupTogether(), 1);
    // The outer group is checked too, so that a flag written to the wrong group, or to both, is
    // noticed.
    EXPECT_EQ(definition().getGroupAreaPair(0)->getKeepGroupTogether(), 0);
    EXPECT_EQ(groupFields(), (std::vector<std::string>{"customers.country", "customers.company"}));
}

TEST_F(VGroupExpertTest, OptionsCancelledLeaveNothingToIssue)
{
    bool issued = true;
    // "click 2" cancels the options sheet and "click 1" then accepts the expert. The ticked box
    // must be forgotten although the expert itself ends with OK.
    const std::string steps = pickGroup("customers.country") + clickOn(VRptWizGroupsPage::OptionsButton) +
        groupExpertOptionsTab + clickOn(RVGroupOptionsPage::KeepTogetherBox) + "click 2\nclick 1\n";
    ASSERT_TRUE(runAndExecute(steps, issued));
    EXPECT_FALSE(issued);
}

TEST_F(VGroupExpertTest, TheMenuOnAGroupOpensItsOptions)
{
    // This first run only finds out where the group is drawn and is cancelled, so the report stays
    // as it was. The second run opens another expert and relies on the same layout.
    GroupExpertGroupSeen seen(*m_document, u"customers.company");
    ASSERT_EQ(RunFormatDialog(seen, "click 2\n"), IDCANCEL);
    ASSERT_FALSE(seen.point.empty());
    // Right-clicked, the menu's "Options..." by its "O": the options of that group.
    bool issued = false;
    const std::string steps = "right-click " + seen.point + "\ntype o\n" + groupExpertOptionsTab
        + clickOn(RVGroupOptionsPage::KeepTogetherBox) + "click 1\nclick 1\n";
    ASSERT_TRUE(runAndExecute(steps, issued));
    EXPECT_TRUE(issued);
    EXPECT_EQ(definition().getGroupAreaPair(1)->getKeepGroupTogether(), 1);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getKeepGroupTogether(), 0);
}

TEST_F(VGroupExpertTest, AnEnlargedExpertGrowsThePageAndMovesTheButtons)
{
    GroupExpertLayoutSeen before(*m_document, nullptr);
    // Ended with OK because the page and button places are taken there. No command is built from
    // either expert, so the report does not change between the two runs.
    ASSERT_EQ(RunFormatDialog(before, "click 1\n"), IDOK);
    GroupExpertLayoutSeen after(*m_document, nullptr);
    const std::string steps =
        "size " + std::to_string(before.size.cx + 90) + "," + std::to_string(before.size.cy + 40) + "\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(after, steps), IDOK);
    EXPECT_EQ(after.page.left, before.page.left);
    EXPECT_EQ(after.page.top, before.page.top);
    // The page keeps its upper left corner and takes up the whole growth, 90 wide and 40 high,
    // while OK keeps its size's worth of distance by moving the same 90 and 40.
    EXPECT_EQ((after.page.right - after.page.left) - (before.page.right - before.page.left), 90);
    EXPECT_EQ((after.page.bottom - after.page.top) - (before.page.bottom - before.page.top), 40);
    EXPECT_EQ(after.ok.left - before.ok.left, 90);
    EXPECT_EQ(after.ok.top - before.ok.top, 40);
    EXPECT_GT(before.page.right - before.page.left, 0) << "no page was hosted";
}

// The field the page's Browse Data handed the value browser.
struct GroupExpertBrowseProbe {
    static int run(FieldValueBrowseRequest& request)
    {
        field = request.field;
        // The count is taken during the call, because the expert may let go of the field as soon
        // as the browser returns.
        uses = request.field ? request.field->getUseCount() : 0;
        return 0;
    }
    // The browser is installed as a plain function, which has no object to store results in. These
    // members are therefore shared by the whole program, and a test has to clear field before it
    // uses the probe.
    static inline RDFieldDefinition* field = nullptr;
    static inline uint16_t uses = 0;
};

TEST_F(VGroupExpertTest, TheFieldSearchStartsAtTheSelectionWrapsToTheTopAndIgnoresCase)
{
    ExpertFieldList fields;
    ASSERT_EQ(fields.build(definition()), 0u);
    std::vector<std::string> texts;
    // The texts are collected in list order, so a position in texts is the same index that
    // findField() takes and returns.
    for (VFieldListItem* item : fields.fieldItems())
        texts.push_back(item->getFieldText(true).ToUtf8());
    auto indexOf = [&texts](const char* text) {
        const auto found = std::find(texts.begin(), texts.end(), text);
        return found == texts.end() ? -1 : static_cast<int32_t>(found - texts.begin());
    };
    const int32_t country = indexOf("customers.country");
    const int32_t company = indexOf("customers.company");
    ASSERT_GE(country, 0);
    ASSERT_GE(company, 0);
    struct Case {
        int32_t from;
        const char16_t* text;
        int32_t found;
    };
    // "customers.co" fits both country and company; started at country, the search must look at
    // the starting entry itself and stop there. Started one further on, it has to wrap to the top
    // to reach country again. An empty text finds nothing, though it is part of every name.
    const Case cases[] = {
        {0, u"COUNTRY", country},
        {country, u"customers.co", country},
        {country + 1, u"customers.country", country},
        {-1, u"y.COMP", -1},
        {0, u"no such field", -1},
        {0, u"", -1},
        {company, u"MERS.COMPANY", company},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fields.findField(c.from, CString(c.text)), c.found)
            << CString(c.text).ToUtf8() << " from " << c.from;
}

TEST_F(VGroupExpertTest, ADatabaseFieldTheReportDoesNotUseIsListedOnceByItsName)
{
    // The report's tables with all their fields, as `lumora design` lists them.
    const GroupSheetTablesInstalled tables;
    // Declared after tables and therefore destroyed before it, so the installed tables are there
    // for as long as the list is.
    ExpertFieldList fields;
    ASSERT_EQ(fields.build(definition()), 0u);
    std::vector<std::string> texts;
    for (VFieldListItem* item : fields.fieldItems())
        texts.push_back(ExpertFieldList::fieldText(*item).ToUtf8());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string()), 0) << "no field is listed without a name";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "orders.customer_id"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "orders.employee_id"), 1);
    const auto unused = std::find(texts.begin(), texts.end(), "orders.employee_id");
    // Part of the name in capitals is enough. The expected index also means that no entry before
    // orders.employee_id may contain the text.
    EXPECT_EQ(fields.findField(0, CString(u"EMPLOYEE_ID")), static_cast<int32_t>(unused - texts.begin()));
}

TEST_F(VGroupExpertTest, FindFieldSelectsTheFieldFoundAndReportsASearchThatFindsNothing)
{
    // Found: the field becomes the selection that ">" groups on.
    const std::string find = pickField("customers.country") + clickOn(VRptWizGroupsPage::FindButton);
    bool issued = false;
    // The first "click 1" accepts the search dialog and the last one the expert. Between them Add
    // groups on quantity, although country was picked before the search.
    ASSERT_TRUE(runAndExecute(find + "type ORDER_LINES.QUANT\nclick 1\n" + clickOn(VRptWizGroupsPage::AddButton)
            + "click 1\n",
        issued));
    EXPECT_TRUE(issued);
    EXPECT_EQ(groupFields(),
        (std::vector<std::string>{"customers.country", "customers.company", "order_lines.quantity"}));
    // Not found: the message, and ">" still groups on the field selected before.
    const size_t shownBefore = ShownMessageTexts().size();
    ASSERT_TRUE(runAndExecute(pickGroup("order_lines.quantity") + clickOn(VRptWizGroupsPage::RemoveButton) + find
            + "type nothing like it\nclick 1\n" + clickOn(VRptWizGroupsPage::AddButton) + "click 1\n",
        issued));
    const std::vector<std::u16string> shown = ShownMessageTexts();
    // The list of shown messages keeps growing from run to run, so only the increase by one counts
    // and the new message is the last.
    ASSERT_EQ(shown.size(), shownBefore + 1);
    EXPECT_EQ(shown.back(), u"The search string could not be found. ");
    // country is the selection from before the failed search. It is already grouped on, yet Add
    // takes it a second time, which makes the unchanged selection visible. The quantity group of
    // the first half was removed in the same run.
    EXPECT_EQ(groupFields(),
        (std::vector<std::string>{"customers.country", "customers.company", "customers.country"}));
}

TEST_F(VGroupExpertTest, BrowseDataShowsTheSelectedFieldsValuesWhileTheFieldIsInUse)
{
    const FieldValueBrowser previous = SetFieldValueBrowser(&GroupExpertBrowseProbe::run);
    GroupExpertBrowseProbe::field = nullptr;
    RDFieldDefinition* quantity = databaseField("order_lines.quantity");
    ASSERT_NE(quantity, nullptr);
    const uint16_t usesBefore = quantity->getUseCount();
    // Held by pointer so that the expert can be destroyed before the last use count is read; as a
    // plain local it would still hold its uses at that point.
    auto expert = std::make_unique<VGroupExpert>(*m_document, nullptr);
    const INT_PTR result = RunFormatDialog(*expert,
        pickField("order_lines.quantity") + clickOn(VRptWizGroupsPage::BrowseButton) + "click 2\n");
    SetFieldValueBrowser(previous);
    expert.reset();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(GroupExpertBrowseProbe::field, quantity);
    EXPECT_GT(GroupExpertBrowseProbe::uses, usesBefore) << "the field is in use while its values are shown";
    EXPECT_EQ(quantity->getUseCount(), usesBefore) << "the expert lets go of every use it took";
}

} // namespace
