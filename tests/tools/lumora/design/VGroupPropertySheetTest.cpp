// The group options sheets clicked through as a person would: fields and
// orders picked on the Common page, values typed on the Specified Order
// page, the name block of the Options page, then OK or Cancel, and what
// the record, the layout flags and the report's formulas then are.
#include "designer/experts/VGroupPropertySheet.h"

#include "designer/experts/GroupOptionsSheets.h"
#include "designer/format/FormatFormulaRequest.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace groupsheettest;
using formatdialogtest::RunFormatDialog;

// Where a person clicks the sheet's tabs.
const char* const groupSheetCommonTab = "click 40,22\n";
// A click step takes a point, as here, or a control's number, as in "click 1". The Options tab
// stays second when Specified Order is added after it, so this point holds for both orders.
const char* const groupSheetOptionsTab = "click 93,22\n";

// The page count and active page after each change the pages told the
// sheet of; what the Options page shows when OK is clicked.
template <typename Sheet>
class GroupSheetProbe : public Sheet {
public:
    using Sheet::Sheet;
    // The base call comes first because it adds or removes the pages. Recorded before it, the pair
    // would hold the old page count: choosing specified order on a two-page sheet would give 2
    // instead of 3.
    void sortDirectionChanged(int32_t direction) override
    {
        Sheet::sortDirectionChanged(direction);
        states.emplace_back(this->GetPageCount(), this->GetActiveIndex());
    }
    // This also runs when the count is reported unchanged, so the same pair can stand in states
    // more than once in a row.
    void namedGroupCountChanged(int32_t count) override
    {
        Sheet::namedGroupCountChanged(count);
        states.emplace_back(this->GetPageCount(), this->GetActiveIndex());
    }
    // Each pair is the page count, then the zero-based index of the active page, in the order the
    // changes came. {3, 2} means three pages with the last one active.
    std::vector<std::pair<int, int>> states;
    // Both flags stay false if OK is clicked while the Options page has no window. A test that
    // expects false therefore clicks the Options tab first, so that the value really comes from
    // the page.
    bool layoutShownAtOk = false;
    bool nameBlockEnabledAtOk = false;
    // The common page's label for a field without conditions and the
    // field's text under it, when shown.
    std::string anyChangeTextAtOk;
    // This and the label's text above stay empty when the label is hidden at OK, so a comparison
    // with the expected text also proves that the label was visible.
    std::string fieldTextAtOk;

protected:
    // The controls are read before the message goes on to the sheet, since handling OK can close
    // the sheet and destroy the windows the handles refer to. The result is always the sheet's
    // own, so the probe doesn't alter what the click does.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        // For a command other than OK, or without a common page, this is null. The label is then
        // null too and the texts are left alone.
        HWND common = id == IDOK && this->getCommonPage() ? this->getCommonPage()->m_hWnd : nullptr;
        HWND label = common ? ::GetDlgItem(common, RVGroupCommonPage::AnyChangeLabel) : nullptr;
        // A window counts as visible only when its parents are visible as well, so the texts are
        // taken only if the Common page is the one in view when OK is clicked.
        if (label && ::IsWindowVisible(label)) {
            anyChangeTextAtOk = CString(ControlText(label)).ToUtf8();
            fieldTextAtOk = CString(ControlText(::GetDlgItem(common, RVGroupCommonPage::FieldTextLabel))).ToUtf8();
        }
        // The page object can exist before its window does, so both are checked before its
        // controls are looked up.
        if (id == IDOK && this->getOptionsPage() && this->getOptionsPage()->m_hWnd) {
            HWND page = this->getOptionsPage()->m_hWnd;
            // One visible box is enough for true, so a false value says that neither of the two
            // layout boxes was on view.
            layoutShownAtOk = ::IsWindowVisible(::GetDlgItem(page, RVGroupOptionsPage::KeepTogetherBox))
                || ::IsWindowVisible(::GetDlgItem(page, RVGroupOptionsPage::RepeatHeaderBox));
            nameBlockEnabledAtOk = ::IsWindowEnabled(::GetDlgItem(page, RVGroupOptionsPage::CustomiseBox));
        }
        return Sheet::OnCmdMsg(id, code);
    }
};

// The workshop of the group name button: it gives the formula a new text
// and ends with OK, handing a use of the formula back.
struct GroupSheetWorkshop {
    // The count runs on through the whole program and isn't reset, so a test compares it with the
    // value it had just before its own clicks.
    static inline int runs = 0;
    // The return value plays the part of the dialog's result: 1 for OK, 0 when the request has no
    // formula to edit. The count goes up in both cases. The quotes belong to the new text, which
    // makes it a string literal in the formula language.
    static int run(FormatFormulaRequest& request)
    {
        ++runs;
        if (!request.formula)
            return 0;
        request.formula->setFormulaText(CString(u"\"edited\""), request.formula->getSyntax());
        request.formula->addUse();
        return 1;
    }
};

class VGroupPropertySheetTest : public GroupSheetReportTest {
protected:
    // Prepares the sheet, then plays the steps and returns the button that ended it. Pass prepared
    // as true when the test has already called prepare, as it must when it needs the sheet's field
    // list to write its steps.
    template <typename Sheet>
    INT_PTR run(Sheet& sheet, const std::string& steps, bool prepared = false)
    {
        // This has to be EXPECT: the ASSERT macros return without a value, which a function
        // returning INT_PTR can't do.
        if (!prepared) {
            EXPECT_EQ(sheet.prepare(false, false), 0u);
        }
        return RunFormatDialog(sheet, steps);
    }
    // The steps that choose a field by its entry's text.
    std::string pickField(const CSObArray& fields, const char* text)
    {
        // The step needs the entry as the combo shows it. A report field's entry can carry leading
        // spaces, so the bare field name wouldn't be the same text.
        return "pick " + std::to_string(RVGroupCommonPage::FieldCombo) + " " + GroupComboEntryText(fields, text) +
            "\n";
    }
    // A record on `field` named from customers.company (kind 1).
    RDGroupOptions namedRecord(RDFieldDefinition* field)
    {
        // The name is a formula that wraps the field in ToText, together with the kind
        // FieldGroupName. This is the same form the Options page stores when a field is picked
        // there, so the record looks like one saved by the sheet.
        RDGroupOptions record(field);
        RDFormulaFieldDefinition* name = nullptr;
        EXPECT_EQ(m_manager->createFormulaField(CString(u"Group Name Formula"), name, 9), 0u);
        name->setFormulaText(CString(u"ToText ({customers.company})"), name->getSyntax());
        record.setCustomNameFormula(name);
        record.setUseCustomName(RDGroupOptions::FieldGroupName);
        return record;
    }
};

// The only step is OK, so the field found in the record afterwards is the one the sheet chose by
// itself.
TEST_F(VGroupPropertySheetTest, InsertGroupWithNoFieldStartsOnTheFirstField)
{
    RDGroupOptions record;
    VGroupOptionsSheet sheet(VGroupPropertySheet::InsertCaption, definition(), record);
    ASSERT_EQ(run(sheet, "click 1\n"), IDOK);
    ASSERT_TRUE(sheet.applyTo(record));
    ASSERT_NE(record.getConditionField(), nullptr);
    EXPECT_EQ(record.getConditionField()->getFormulaName().ToUtf8(), "customers.country");
    EXPECT_EQ(record.getSortDirection(), RDGroupOptions::Ascending);
}

// One string field and one number field are tried, as neither kind has conditions to choose from.
// The record starts on a third field, so finding the picked field in it shows that the pick was
// written.
TEST_F(VGroupPropertySheetTest, AStringOrNumberFieldShowsTheAnyChangeTextAndConditionZero)
{
    for (const char* field : {"customers.company", "order_lines.quantity"}) {
        RDGroupOptions record(databaseField("customers.country"));
        record.setCondition(0);
        GroupSheetProbe<VGroupOptionsSheet> sheet(VGroupPropertySheet::ChangeCaption, definition(), record);
        // The field list is read on the next line to build the pick step, so prepare has to come
        // before run, which is then told not to repeat it.
        ASSERT_EQ(sheet.prepare(false, false), 0u);
        const std::string text = GroupComboEntryText(sheet.getFieldList(), field);
        ASSERT_EQ(run(sheet, pickField(sheet.getFieldList(), field) + "click 1\n", true), IDOK);
        const RVGroupCommonPageModel& model = sheet.getCommonPage()->model();
        EXPECT_FALSE(model.fieldHasConditions()) << field;
        EXPECT_EQ(sheet.anyChangeTextAtOk, "The section will be printed on any change of:") << field;
        EXPECT_EQ(sheet.fieldTextAtOk, field);
        ASSERT_TRUE(sheet.applyTo(record));
        EXPECT_EQ(record.getConditionField()->getFormulaName().ToUtf8(), field);
        EXPECT_EQ(record.getCondition(), 0);
        // The entry's text is the field's name after some leading spaces. Those are cut off before
        // comparing, so the depth of the indent isn't tested.
        EXPECT_EQ(text.substr(text.find_first_not_of(' ')), field) << "a report field's entry";
    }
}

// Follows the page count through one round: two pages, three with specified order, four with a
// named group, and back to two. The record must end as if specified order had never been picked.
TEST_F(VGroupPropertySheetTest, SpecifiedOrderBringsItsPagesAndLeavingItTakesThemAway)
{
    RDGroupOptions record(databaseField("customers.country"));
    GroupSheetProbe<VGroupOptionsSheet> sheet(VGroupPropertySheet::ChangeCaption, definition(), record);
    // Specified order; a value typed (Others comes); the group deleted
    // (Others goes); ascending again on the Common page.
    const std::string steps = "pick 16928 in specified order.\nclick 17064\ntype Austria\nkey Enter\n"
                              "click 16994\n" + std::string(groupSheetCommonTab) +
        "pick 16928 in ascending order.\nclick 1\n";
    ASSERT_EQ(run(sheet, steps), IDOK);
    // The search below asks only whether a pair occurs somewhere, so the repeated {3, 2} lines are
    // met by a single occurrence. They are listed to tell the sequence.
    const std::vector<std::pair<int, int>> expected = {
        {2, 0},  // the page's first showing: ascending, Common and Options
        {3, 2},  // specified order: Specified Order added and active
        {3, 2},  // the page's refresh as it is shown: no named groups
        {4, 2},  // Austria: Others added
        {3, 2},  // deleted: Others gone
        {2, 0},  // ascending: Specified Order gone
    };
    // The sheet may report a state more often than listed, so the sizes needn't match. The first
    // and last states are fixed, while the order of those between isn't checked. This check also
    // keeps front() and back() off an empty vector.
    ASSERT_GE(sheet.states.size(), expected.size());
    EXPECT_EQ(sheet.states.front(), expected.front());
    EXPECT_EQ(sheet.states.back(), expected.back());
    for (const auto& state : expected)
        EXPECT_NE(std::find(sheet.states.begin(), sheet.states.end(), state), sheet.states.end())
            << state.first << " pages, page " << state.second << " active";
    ASSERT_TRUE(sheet.applyTo(record));
    EXPECT_EQ(record.getSortDirection(), RDGroupOptions::Ascending);
    // The list must be gone altogether, not merely empty, once the group was deleted and the order
    // left.
    EXPECT_EQ(record.getValueRangeList(), nullptr);
}

TEST_F(VGroupPropertySheetTest, SpecifiedOrderKeepsTheTypedGroupsAndWithoutAnyIsSavedAscending)
{
    RDGroupOptions record(databaseField("customers.country"));
    VGroupOptionsSheet sheet(VGroupPropertySheet::ChangeCaption, definition(), record);
    // Three values are typed but the third differs from the first only in case. It selects the
    // existing group instead of adding one, which gives a count of 2 and leaves Brazil at index 1.
    ASSERT_EQ(run(sheet, "pick 16928 in specified order.\nclick 17064\ntype Austria\nkey Enter\ntype Brazil\n"
                         "key Enter\ntype austria\nkey Enter\nclick 1\n"),
        IDOK);
    ASSERT_TRUE(sheet.applyTo(record));
    EXPECT_EQ(record.getSortDirection(), RDGroupOptions::SpecifiedOrder);
    const RDValueRangeList* groups = record.getValueRangeList();
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->getCount(), 2) << "austria selects Austria";
    // A typed value becomes a condition that compares the group's field with it as a quoted
    // string. Index 1 for Brazil also shows that the groups keep the order of typing.
    EXPECT_EQ(groups->ranges.range(1)->condition.ToUtf8(), "{customers.country} = \"Brazil\"");
    EXPECT_EQ(groups->othersOption, 1) << "together, the Others page's start";
    EXPECT_EQ(record.getSpecifiedOthersName().ToUtf8(), "Others");

    // The second half uses a record and sheet of its own, so no group from the first half can
    // reach it. Specified order without a named group has nothing to sort by and is written as
    // ascending.
    RDGroupOptions empty(databaseField("customers.country"));
    VGroupOptionsSheet emptySheet(VGroupPropertySheet::ChangeCaption, definition(), empty);
    ASSERT_EQ(run(emptySheet, "pick 16928 in specified order.\nclick 1\n"), IDOK);
    ASSERT_TRUE(emptySheet.applyTo(empty));
    EXPECT_EQ(empty.getSortDirection(), RDGroupOptions::Ascending);
}

// The same steps bring the group sheet to four pages. Here they must stop at three, because this
// sheet has no Options page.
TEST_F(VGroupPropertySheetTest, AChartSheetHasAtMostThreeTabs)
{
    RDGroupOptions record(databaseField("customers.country"));
    GroupSheetProbe<VChartGroupOptionsSheet> sheet(definition(), record);
    ASSERT_EQ(run(sheet, "pick 16928 in specified order.\nclick 17064\ntype Austria\nkey Enter\nclick 1\n"), IDOK);
    // The largest count over the whole run is taken, since a fourth page could come and go before
    // OK. Starting at 0 makes a run without any recorded state fail.
    int most = 0;
    for (const auto& state : sheet.states)
        most = std::max(most, state.first);
    EXPECT_EQ(most, 3) << "Common, Specified Order, Others";
    ASSERT_TRUE(sheet.applyTo(record));
    ASSERT_NE(record.getValueRangeList(), nullptr);
    EXPECT_EQ(record.getValueRangeList()->getCount(), 1);
}

TEST_F(VGroupPropertySheetTest, AGroupNamedFromAFieldStoresToTextAndReopensOnIt)
{
    RDGroupOptions record(databaseField("customers.country"));
    VGroupOptionsSheet sheet(VGroupPropertySheet::ChangeCaption, definition(), record);
    ASSERT_EQ(sheet.prepare(false, false), 0u);
    // The name combo on the Options page is given the entry's text from the Common page's list, so
    // the two must show the field in the same way.
    const std::string company = GroupComboEntryText(sheet.getFieldList(), "customers.company");
    ASSERT_EQ(run(sheet, std::string(groupSheetOptionsTab) + "click 17273\npick 17123 " + company + "\nclick 1\n",
                  true),
        IDOK);
    ASSERT_TRUE(sheet.applyTo(record));
    EXPECT_EQ(record.getUseCustomName(), RDGroupOptions::FieldGroupName);
    ASSERT_NE(record.getCustomNameFormula(), nullptr);
    // The field isn't stored as such, only this formula text. The sheet opened next has to read
    // the field back out of it.
    EXPECT_EQ(record.getCustomNameFormula()->getFormulaText().ToUtf8(), "ToText ({customers.company})");

    // Nothing is picked in this second sheet, so the field its model holds can only come from the
    // record's formula.
    VGroupOptionsSheet again(VGroupPropertySheet::ChangeCaption, definition(), record);
    ASSERT_EQ(run(again, std::string(groupSheetOptionsTab) + "click 1\n"), IDOK);
    const VFieldListItem* chosen = again.getOptionsPage()->model().getField();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getText().ToUtf8(), "customers.company");
}

// Groups in specified order have names of their own, so a custom name can't stand beside them: the
// block is disabled and OK clears both the kind and the formula.
TEST_F(VGroupPropertySheetTest, SpecifiedOrderDisablesTheNameBlockAndOkRemovesTheName)
{
    RDGroupOptions record = namedRecord(databaseField("customers.country"));
    GroupSheetProbe<VGroupOptionsSheet> sheet(VGroupPropertySheet::ChangeCaption, definition(), record);
    // Options is opened first, while the name still applies, so the order changes after the page
    // has been shown. It is opened again before OK, which lets the probe read the block as a
    // person would then see it.
    ASSERT_EQ(run(sheet, std::string(groupSheetOptionsTab) + groupSheetCommonTab +
                  "pick 16928 in specified order.\nclick 17064\ntype Austria\nkey Enter\n" + groupSheetOptionsTab +
                  "click 1\n"),
        IDOK);
    EXPECT_FALSE(sheet.nameBlockEnabledAtOk);
    ASSERT_TRUE(sheet.applyTo(record));
    EXPECT_EQ(record.getUseCustomName(), RDGroupOptions::NoGroupName);
    EXPECT_EQ(record.getCustomNameFormula(), nullptr);
}

TEST_F(VGroupPropertySheetTest, OkWithoutVisitingOptionsKeepsTheCustomName)
{
    RDGroupOptions record = namedRecord(databaseField("customers.country"));
    // The pointer is kept to compare identity later: a copy with the same text wouldn't pass. With
    // the Options page never opened, OK has to leave the formula alone and still write the new
    // sort direction.
    RDFieldDefinitionInterface* name = record.getCustomNameFormula();
    VGroupOptionsSheet sheet(VGroupPropertySheet::ChangeCaption, definition(), record);
    ASSERT_EQ(run(sheet, "pick 16928 in descending order.\nclick 1\n"), IDOK);
    ASSERT_TRUE(sheet.applyTo(record));
    EXPECT_EQ(record.getUseCustomName(), RDGroupOptions::FieldGroupName);
    EXPECT_EQ(record.getCustomNameFormula(), name);
    EXPECT_EQ(record.getSortDirection(), RDGroupOptions::Descending);
}

TEST_F(VGroupPropertySheetTest, TheCrossTabSheetShowsNoLayoutSwitchesAndNoOriginalOrder)
{
    RDGroupOptions record(databaseField("customers.country"));
    GroupSheetProbe<VCrossTabGroupOptionsSheet> sheet(definition(), record, true);
    // The combo has no such entry, so this pick changes nothing and the record stays ascending.
    // The count of three sort orders below confirms that the entry is missing.
    ASSERT_EQ(run(sheet, "pick 16928 in original order.\n" + std::string(groupSheetOptionsTab) + "click 1\n"), IDOK);
    EXPECT_FALSE(sheet.layoutShownAtOk);
    EXPECT_EQ(sheet.getCommonPage()->model().getSortOrderCount(), 3);
    ASSERT_TRUE(sheet.applyTo(record));
    EXPECT_EQ(record.getSortDirection(), RDGroupOptions::Ascending) << "no original order to pick";

    // The counter-check: with the same probe and the same clicks, the plain group sheet does show
    // the switches. Without it, the false value above could mean that the probe sees nothing.
    GroupSheetProbe<VGroupOptionsSheet> plain(VGroupPropertySheet::ChangeCaption, definition(), record);
    ASSERT_EQ(run(plain, std::string(groupSheetOptionsTab) + "click 1\n"), IDOK);
    EXPECT_TRUE(plain.layoutShownAtOk);
}

TEST_F(VGroupPropertySheetTest, ChangeGroupReturnsTheLayoutFlags)
{
    RDGroupAreaPair* pair = definition().getGroupAreaPair(0);
    ASSERT_NE(pair, nullptr);
    RDGroupOptions record(pair->getGroupOptions());
    // The high bits are not the switches'.
    int32_t repeat = 0x10001;
    // This value isn't zero, yet its switch starts off because the low bits are clear. The clicked
    // box returns exactly 1, not 0x20001. In the same way 0x10001 starts on and comes back as 0,
    // not 0x10000.
    int32_t keep = 0x20000;
    // RunChangeGroupSheet builds and runs its sheet inside the call, so there is no sheet to give
    // to RunFormatDialog. The steps are read into a driver that serves as the event source during
    // the call.
    InputDriver driver;
    std::istringstream script(std::string(groupSheetOptionsTab) + "click 17148\nclick 17054\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const bool ok = RunChangeGroupSheet(record, definition(), repeat, keep, false);
    // The earlier source is put back before the first ASSERT that follows. A failing ASSERT leaves
    // the test at once, and the source would otherwise still point at the local driver.
    SetEventSource(previous);
    ASSERT_TRUE(ok);
    EXPECT_EQ(repeat, 0) << "was on, clicked off";
    EXPECT_EQ(keep, 1) << "was off, clicked on";
}

// The name formula belongs to the report, so the sheet must edit a duplicate. Cancel has to return
// the record to the report's formula, while OK gives the record the duplicate. Both kinds of sheet
// are held to this.
TEST_F(VGroupPropertySheetTest, CancelAfterEditingTheNameFormulaLeavesTheReportsFormula)
{
    // The runner is shared by the whole program, so the one in place before is kept and set again
    // at the end.
    const FormulaWorkshopRunner previous = SetFormulaWorkshopRunner(&GroupSheetWorkshop::run);
    for (bool crossTab : {false, true}) {
        RDGroupOptions record(databaseField("customers.country"));
        RDFormulaFieldDefinition* name = nullptr;
        ASSERT_EQ(m_manager->createFormulaField(CString(u"Group Name Formula"), name, 9), 0u);
        name->setFormulaText(CString(u"\"original\""), name->getSyntax());
        // The report's own use of it, which its group keeps.
        name->addUse();
        record.setCustomNameFormula(name);
        record.setUseCustomName(RDGroupOptions::FormulaGroupName);
        // Cancel comes first and OK second on the same record. The second round therefore also
        // depends on Cancel having left the record naming from the report's formula.
        for (const char* end : {"click 2\n", "click 1\n"}) {
            const int runs = GroupSheetWorkshop::runs;
            InputDriver driver;
            std::istringstream script(std::string(groupSheetOptionsTab) + "click 16711\n" + end);
            std::string error;
            ASSERT_TRUE(driver.readScript(script, error)) << error;
            EventSource* before = SetEventSource(&driver);
            int32_t repeat = 0;
            int32_t keep = 0;
            const bool ok = crossTab ? RunCrossTabGroupSheet(definition(), record, true)
                                     : RunChangeGroupSheet(record, definition(), repeat, keep, false);
            SetEventSource(before);
            EXPECT_EQ(GroupSheetWorkshop::runs, runs + 1) << "the workshop ran";
            // This holds after both endings: even with OK, the new text is in the duplicate and
            // the report's formula still reads "original".
            EXPECT_EQ(name->getFormulaText().ToUtf8(), "\"original\"") << (crossTab ? "cross-tab " : "") << end;
            if (!ok) {
                EXPECT_EQ(record.getCustomNameFormula(), name) << "Cancel puts the report's formula back";
                continue;
            }
            ASSERT_NE(record.getCustomNameFormula(), nullptr);
            EXPECT_NE(record.getCustomNameFormula(), name) << "OK gives the record the edited duplicate";
            EXPECT_EQ(record.getCustomNameFormula()->getFormulaText().ToUtf8(), "\"edited\"");
        }
        // Gives back the use added above, once the last comparison with this formula is done.
        name->releaseUse();
    }
    SetFormulaWorkshopRunner(previous);
}

} // namespace
