// The Define Named Group dialog: its alternatives read from a named
// group's condition and written back joined by "or", the any-value form,
// the operators of a boolean field, the checks of the name and the
// condition; and, through the Specified Order page, New then Cancel and New
// then OK as a person clicks them.
#include "designer/experts/VNamedGroupDialog.h"

#include "designer/experts/VGroupPropertySheet.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"

#include <array>
#include <sstream>
#include <string>

namespace {

using namespace groupsheettest;
using formatdialogtest::RunFormatDialog;
namespace Op = FieldRangeOperator;

class VNamedGroupDialogTest : public GroupSheetReportTest {
protected:
    // A list with one named group of that condition.
    void oneGroup(RDValueRangeList& list, const char16_t* name, const char16_t* condition)
    {
        // A failing ASSERT ends only this helper and not the test that called it. Each call adds
        // one more group after those already in the list.
        ASSERT_TRUE(list.addRange(CString(name), CString(condition)));
    }
};

// A condition that compares the field with itself is met by every value, and is read as the
// operator AnyValue. That is how a group not yet defined is stored.
TEST_F(VNamedGroupDialogTest, ANewGroupOpensWithOneTabAtAnyValueAndASecondIsTabbedOr)
{
    RDValueRangeList list;
    oneGroup(list, u"Untitled", u"{order_lines.quantity} = {order_lines.quantity}");
    VNamedGroupDialogModel model;
    // The last argument is the index of the group to edit in the list.
    ASSERT_TRUE(model.prepare(&definition(), databaseField("order_lines.quantity"), list, 0));
    EXPECT_EQ(model.name.ToUtf8(), "Untitled");
    ASSERT_EQ(model.getAlternativeCount(), 1);
    EXPECT_EQ(model.getAlternative(0).getOperator(), Op::AnyValue);
    EXPECT_EQ(model.tabText(0).ToUtf8(), "order_lines.quantity");
    EXPECT_EQ(model.newAlternative(), 1);
    // Only tabs after the first carry the "OR", since the first alternative has nothing before it
    // to be joined to.
    EXPECT_EQ(model.tabText(1).ToUtf8(), "OR order_lines.quantity");
    EXPECT_EQ(model.getCurrent(), 1);
}

TEST_F(VNamedGroupDialogTest, TwoAlternativesAreJoinedByOrAndAnyValueGivesTheWholeFieldForm)
{
    RDFieldDefinition* quantity = databaseField("order_lines.quantity");
    RDValueRangeList list;
    oneGroup(list, u"Some", u"{order_lines.quantity} = {order_lines.quantity}");
    VNamedGroupDialogModel model;
    ASSERT_TRUE(model.prepare(&definition(), quantity, list, 0));
    // The condition goes to the alternative that is current, here the first. newAlternative then
    // makes the second one current, so the next call sets that one and leaves "= 1" in place.
    model.setCurrentCondition(FieldRange(quantity, Op::EqualTo, {FieldRangeValue::ofNumber(1)}));
    model.newAlternative();
    model.setCurrentCondition(
        FieldRange(quantity, Op::Between, {FieldRangeValue::ofNumber(5), FieldRangeValue::ofNumber(9)}));
    EXPECT_EQ(model.conditionText().ToUtf8(), "{order_lines.quantity} = 1 or\r\n{order_lines.quantity} in 5 to 9");
    CString message;
    uint32_t error = 0;
    ASSERT_EQ(model.checkCurrent(message, error), VNamedGroupDialogModel::Check::Passed) << error;
    // Takes no list: the text goes to entry 0 of the list given to prepare, so that list has to
    // live as long as the model does.
    model.apply();
    EXPECT_EQ(list.ranges.range(0)->condition.ToUtf8(),
        "{order_lines.quantity} = 1 or\r\n{order_lines.quantity} in 5 to 9");

    // Read back, the two alternatives come again; one left at any value
    // makes the whole condition the form every value meets.
    VNamedGroupDialogModel again;
    ASSERT_TRUE(again.prepare(&definition(), quantity, list, 0));
    ASSERT_EQ(again.getAlternativeCount(), 2);
    EXPECT_EQ(again.getAlternative(1).getOperator(), Op::Between);
    // The third alternative is left at any value. Joined by "or" it would make the other two
    // pointless, so the text isn't three parts but the single comparison of the field with itself.
    again.newAlternative();
    EXPECT_EQ(again.conditionText().ToUtf8(), "{order_lines.quantity} = {order_lines.quantity}");
}

TEST_F(VNamedGroupDialogTest, ABooleanFieldOffersThreeOperators)
{
    GroupSheetItems items;
    VFieldListItem* flag = typedItem(items, "namedGroupFlag", RDFieldDefinitionInterface::BooleanType);
    RDValueRangeList list;
    oneGroup(list, u"Yes", u"{@namedGroupFlag} = {@namedGroupFlag}");
    VNamedGroupDialogModel model;
    ASSERT_TRUE(model.prepare(&definition(), flag->getFieldDefinition(false), list, 0));
    std::vector<int32_t> codes;
    for (const ConditionOperatorItem& item : model.getOperators())
        codes.push_back(item.code);
    // Comparing the vectors fixes the order of the operators as well as their number.
    EXPECT_EQ(codes, (std::vector<int32_t>{Op::AnyValue, Op::IsTrue, Op::IsFalse}));
}

TEST_F(VNamedGroupDialogTest, TheNameAndTheConditionMustDifferFromTheOtherGroups)
{
    RDFieldDefinition* country = databaseField("customers.country");
    struct Case {
        const char16_t* name;
        const char16_t* value;
        VNamedGroupDialogModel::Check check;
        const char* message;
    };
    // Each case edits the second group beside an existing Austria. Blanks alone are no name, the
    // same name is refused, and so is the same condition under another name. "AUSTRIA" passes, so
    // names are compared with regard to case.
    const Case cases[] = {
        {u"  ", u"Peru", VNamedGroupDialogModel::Check::Refused,
            "Group name should contain at least one non-blank character."},
        {u"Austria", u"Peru", VNamedGroupDialogModel::Check::Refused,
            "This group name \"Austria\" is already being used. \nPlease enter a unique name."},
        {u"Alps", u"Austria", VNamedGroupDialogModel::Check::Refused,
            "This group query:\n\n \"{customers.country} = \"Austria\"\" \n\nis already being used by group "
            "\"Austria\".  Please specify a unique query."},
        {u"AUSTRIA", u"Peru", VNamedGroupDialogModel::Check::Passed, ""},
    };
    for (const Case& c : cases) {
        // The list is built anew for each case, so every case meets the same two groups.
        RDValueRangeList list;
        oneGroup(list, u"Austria", u"{customers.country} = \"Austria\"");
        oneGroup(list, u"Untitled", u"{customers.country} = {customers.country}");
        VNamedGroupDialogModel model;
        // Index 1 is the group being edited, so the name and condition are compared with those of
        // entry 0.
        ASSERT_TRUE(model.prepare(&definition(), country, list, 1));
        model.name = CString(c.name);
        model.setCurrentCondition(FieldRange(country, Op::EqualTo, {FieldRangeValue::ofString(CString(c.value))}));
        CString message;
        uint32_t error = 0;
        EXPECT_EQ(model.checkCurrent(message, error), c.check) << CString(c.name).ToUtf8();
        EXPECT_EQ(message.ToUtf8(), c.message);
    }
}

// The open parenthesis is never closed, so the condition can't be split into alternatives and
// prepare returns false. An index past the only entry gives false as well.
TEST_F(VNamedGroupDialogTest, AConditionThatDoesNotParseKeepsTheDialogClosed)
{
    RDValueRangeList list;
    oneGroup(list, u"Broken", u"{customers.country} = (");
    VNamedGroupDialogModel model;
    EXPECT_FALSE(model.prepare(&definition(), databaseField("customers.country"), list, 0));
    EXPECT_FALSE(model.prepare(&definition(), databaseField("customers.country"), list, 1)) << "no such entry";
}

TEST_F(VNamedGroupDialogTest, NewThenCancelChangesNothingAndNewThenOkAddsTheDefinedGroup)
{
    // The record starts in specified order, so the Specified Order tab is there as soon as the
    // sheet opens and the steps needn't pick the order first.
    RDGroupOptions record(databaseField("customers.country"), 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList groups;
    oneGroup(groups, u"Austria", u"{customers.country} = \"Austria\"");
    record.setValueRangeList(&groups);
    {
        // This sheet lives in a block of its own and is gone before the second one is made from
        // the same record.
        VGroupOptionsSheet sheet(VGroupPropertySheet::ChangeCaption, definition(), record);
        ASSERT_EQ(sheet.prepare(false, false), 0u);
        // The Specified Order tab, New, then Cancel of the dialog.
        ASSERT_EQ(RunFormatDialog(sheet, "click 163,22\nclick 16992\nclick 2\nclick 1\n"), IDOK);
        // The result goes into a copy, so the record keeps its single group. It serves as the
        // yardstick for the Cancel here and as the start for the second sheet.
        RDGroupOptions written(record);
        ASSERT_TRUE(sheet.applyTo(written));
        ASSERT_NE(written.getValueRangeList(), nullptr);
        EXPECT_TRUE(written.getValueRangeList()->isEqual(record.getValueRangeList()));
    }
    VGroupOptionsSheet sheet(VGroupPropertySheet::ChangeCaption, definition(), record);
    ASSERT_EQ(sheet.prepare(false, false), 0u);
    // New, named by the typed text, defined as "is equal to" Peru.
    const std::string steps = "click 163,22\nclick 17064\ntype Andes\nclick 16992\n"
                              "pick 4402 is equal to\nclick 4404\ntype Peru\n"
                              "click 1\nclick 1\n";
    // The script ends with two clicks on 1: the first is OK of the named group dialog, the second
    // OK of the sheet, which gets the events again once the dialog has closed.
    ASSERT_EQ(RunFormatDialog(sheet, steps), IDOK);
    RDGroupOptions written(record);
    ASSERT_TRUE(sheet.applyTo(written));
    const RDValueRangeList* list = written.getValueRangeList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 2);
    // The name comes from the text typed on the page before New was clicked, while the condition
    // comes from the dialog. Without the dialog's choice the typed text would have no part in
    // "Peru".
    EXPECT_EQ(list->ranges.range(1)->name.ToUtf8(), "Andes");
    EXPECT_EQ(list->ranges.range(1)->condition.ToUtf8(), "{customers.country} = \"Peru\"");
}

// The same control numbers serve both alternatives, because the controls always show the current
// one. The tab click in between is what keeps the steps for Chile from overwriting Peru.
TEST_F(VNamedGroupDialogTest, ASecondAlternativeMadeOnTheNewTabIsJoinedByOr)
{
    RDValueRangeList list;
    oneGroup(list, u"Untitled", u"{customers.country} = {customers.country}");
    // The first alternative "is equal to" Peru; the "<New>" tab (right of
    // the field's tab) checks it and adds the second, "is equal to" Chile.
    InputDriver driver;
    std::istringstream script("pick 4402 is equal to\nclick 4404\ntype Peru\nclick 140,54\n"
                              "pick 4402 is equal to\nclick 4404\ntype Chile\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const bool ok = EditNamedGroup(nullptr, &definition(), databaseField("customers.country"), list, 0);
    // Restored before the ASSERT below, which could otherwise leave the test while the event
    // source still is the local driver.
    SetEventSource(previous);
    ASSERT_TRUE(ok);
    EXPECT_EQ(list.ranges.range(0)->name.ToUtf8(), "Untitled");
    EXPECT_EQ(list.ranges.range(0)->condition.ToUtf8(),
        "{customers.country} = \"Peru\" or\r\n{customers.country} = \"Chile\"");
    // Reading the stored text back into a new model shows that the line break within the joined
    // condition doesn't hinder its parsing.
    VNamedGroupDialogModel reread;
    ASSERT_TRUE(reread.prepare(&definition(), databaseField("customers.country"), list, 0));
    EXPECT_EQ(reread.getAlternativeCount(), 2);
}

// The places of the name, the tabs and OK when OK is pressed, and the
// dialog's size when it opened.
class NamedGroupLayoutSeen : public VNamedGroupDialog {
public:
    // The order counts: placed is filled by the same index, and the rows of the expected changes
    // in the layout test follow it too.
    static constexpr std::array<int, 3> Watched = {NameEdit, TabControl, IDOK};
    using VNamedGroupDialog::VNamedGroupDialog;
    // The size is taken after the base has set the dialog up, so it is the size at opening, before
    // any step is played. It is the outer size, frame included.
    BOOL OnInitDialog() override
    {
        const BOOL focus = VNamedGroupDialog::OnInitDialog();
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        size = SIZE{window.right - window.left, window.bottom - window.top};
        return focus;
    }
    // The places are read at OK because by then a size step has taken effect, and before the base
    // call, while the controls still exist.
    void OnOK() override
    {
        for (size_t i = 0; i < Watched.size(); ++i) {
            RECT control{};
            ::GetWindowRect(GetDlgItem(Watched[i]), &control);
            ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&control.left));
            ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&control.right));
            // The corners have been turned from screen to client coordinates, so where the dialog
            // stands on the screen doesn't enter the comparison. The conversion takes a RECT's two
            // corners as two POINTs, which have the same layout.
            placed[i] = control;
        }
        VNamedGroupDialog::OnOK();
    }
    SIZE size{0, 0};
    std::array<RECT, Watched.size()> placed{};
};

// The same group is opened twice, once at its own size and once enlarged, and the controls' places
// are compared. Each dialog gets a model of its own, so nothing from the first run carries over.
TEST_F(VNamedGroupDialogTest, AWiderAndTallerDialogGrowsTheNameAndTabsAndMovesTheButtons)
{
    RDValueRangeList list;
    oneGroup(list, u"Andes", u"{customers.country} = \"Peru\"");
    // Plays the steps on a dialog that opens itself through DoModal. It returns a value, so the
    // script check inside has to be EXPECT.
    auto run = [&](NamedGroupLayoutSeen& dialog, const std::string& steps) {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = dialog.DoModal();
        SetEventSource(previous);
        return result;
    };
    VNamedGroupDialogModel beforeModel;
    ASSERT_TRUE(beforeModel.prepare(&definition(), databaseField("customers.country"), list, 0));
    NamedGroupLayoutSeen before(beforeModel, nullptr);
    ASSERT_EQ(run(before, "click 1\n"), IDOK);
    VNamedGroupDialogModel afterModel;
    ASSERT_TRUE(afterModel.prepare(&definition(), databaseField("customers.country"), list, 0));
    NamedGroupLayoutSeen after(afterModel, nullptr);
    // The new size is built from the opening size, not from fixed numbers, so the growth is
    // exactly 80 by 30 whatever the dialog measured at first.
    const std::string steps =
        "size " + std::to_string(before.size.cx + 80) + "," + std::to_string(before.size.cy + 30) + "\nclick 1\n";
    ASSERT_EQ(run(after, steps), IDOK);
    // Per control: how far it moves right and down, and how much wider and taller it becomes.
    const std::array<std::array<LONG, 4>, 3> expected = {{
        {0, 0, 80, 0},  // the name
        {0, 0, 80, 30}, // the tabs
        {80, 30, 0, 0}, // OK
    }};
    // Only differences are checked. The tabs, for example, keep their top left corner and become
    // 80 wider and 30 taller, while OK moves by the full growth and keeps its size.
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(NamedGroupLayoutSeen::Watched[i]);
        const RECT& was = before.placed[i];
        const RECT& is = after.placed[i];
        EXPECT_EQ(is.left - was.left, expected[i][0]);
        EXPECT_EQ(is.top - was.top, expected[i][1]);
        EXPECT_EQ((is.right - is.left) - (was.right - was.left), expected[i][2]);
        EXPECT_EQ((is.bottom - is.top) - (was.bottom - was.top), expected[i][3]);
    }
}

} // namespace
