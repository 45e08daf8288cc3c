// The Supply Value dialog typed into and clicked through the driver: a
// number range entered upside down comes back ordered, a string range
// keeps "b" excluded as its new upper bound, an array is built with Add
// and reordered, a boolean array without duplicates holds two values, and
// view-only mode shows the values with Close alone.
#include "designer/formula/ComplexTypeEditor.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace formateditortest;

namespace {

std::string complexTypeShown(const FormulaExpertValue* value)
{
    if (!value)
        return "<none>";
    CString text;
    value->getDisplayText(text);
    return text.ToUtf8();
}

class ComplexTypeEditorTest : public FormatEditorTest {};

// The dialog that tells where its value list's rows lie, in the dialog's
// client coordinates, as a person aims the mouse.
class ComplexTypeEditorRowsSeen : public ComplexTypeEditor {
public:
    using ComplexTypeEditor::ComplexTypeEditor;
    // The base class runs first, because the list's place and row height are measured on the
    // finished dialog.
    BOOL OnInitDialog() override
    {
        const BOOL focus = ComplexTypeEditor::OnInitDialog();
        // The list's client origin goes to screen coordinates and from there to the dialog's, so
        // the list's own border is already counted in.
        POINT origin{0, 0};
        ::ClientToScreen(GetDlgItem(ValueList), &origin);
        ::ScreenToClient(m_hWnd, &origin);
        firstRow = origin;
        rowHeight = static_cast<int>(::SendMessageW(GetDlgItem(ValueList), LB_GETITEMHEIGHT, 0, 0));
        return focus;
    }
    std::string rowPoint(int index) const
    {
        // The point lies 20 pixels in from the left and halfway down the row. With the first row
        // at y 100 and rows 16 high, row 2 is aimed at 100 + 32 + 8 = 140.
        return std::to_string(firstRow.x + 20) + "," + std::to_string(firstRow.y + rowHeight * index + rowHeight / 2);
    }

    POINT firstRow{0, 0};
    // Zero until the dialog has opened once, so rowPoint means something only after a run.
    int rowHeight = 0;
};

TEST_F(ComplexTypeEditorTest, TheValueTypedIsTheAnswer)
{
    // In the array rows, control 17174 adds the typed value to the list and 17803 moves the value
    // added last up, which turns 1 2 3 into 1 3 2. A refused duplicate leaves the list as it was
    // and the dialog open for the next step.
    const struct {
        FLValueType type;
        bool rejectDuplicates;
        const char* steps;
        const char* answer;
    } cases[] = {
        {FLType::NumberRange, false, "click 17789\ntype 9\nclick 17786\ntype 3\nclick 1\n", "3 <= value <= 9"},
        {FLType::NumberRange, false, "pick 17788 is less than\nclick 17789\ntype 4\nclick 1\n", "value < 4"},
        {FLType::NumberRange, false, "click 17789\ntype x\nclick 17786\ntype 3\nclick 1\n", "<none>"},
        {FLType::NumberArray, false,
            "click 17789\ntype 1\nclick 17174\ntype 2\nclick 17174\ntype 3\nclick 17174\nclick 17803\nclick 1\n",
            "1 3 2 "},
        {FLType::NumberArray, true, "click 17789\ntype 1\nclick 17174\ntype 1\nclick 17174\nclick 1\n", "1 "},
        {FLType::BooleanArray, true,
            "pick 17828 True\nclick 17174\npick 17828 False\nclick 17174\npick 17828 True\nclick 17174\nclick 1\n",
            "True False "},
        {FLType::Number, false, "click 17789\ntype 12\nclick 1\n", "12"},
    };
    for (const auto& c : cases) {
        // Every row gets a dialog of its own, so no typed text or list carries over to the next.
        ComplexTypeEditor dialog(c.type, nullptr, u"Supply Value", u"Enter the value", false, c.rejectDuplicates,
            false, nullptr);
        EXPECT_EQ(runModal(dialog, c.steps), IDOK) << c.steps;
        // The value returned by takeResult lives to the end of the whole expression, long enough
        // for its text to be made.
        EXPECT_EQ(complexTypeShown(dialog.takeResult().get()), c.answer) << c.steps;
    }
}

TEST_F(ComplexTypeEditorTest, AStringRangeUpsideDownMovesTheExclusionWithItsBound)
{
    ComplexTypeEditor dialog(FLType::StringRange, nullptr, u"", u"", true, false, false, nullptr);
    // The comparison is picked before the bounds are typed. "b" goes into the first edit, the left
    // endpoint that this choice excludes, and "A" into the second.
    const char* steps = "pick 17788 is between, excluding left endpoint\n"
                        "click 17789\ntype b\nclick 17786\ntype A\nclick 1\n";
    ASSERT_EQ(runModal(dialog, steps), IDOK);
    const std::unique_ptr<FormulaExpertValue> result = dialog.takeResult();
    const auto* range = dynamic_cast<const FormulaExpertRangeValue*>(result.get());
    // Null would mean either no value or one that isn't a range; both stop the test before the
    // bounds are read.
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(complexTypeShown(range->getLower()), "A");
    EXPECT_EQ(complexTypeShown(range->getUpper()), "b");
    EXPECT_TRUE(range->includesLowerBound());
    EXPECT_FALSE(range->includesUpperBound());
}

// What the dialog showed when it closed.
class ComplexTypeEditorShown : public ComplexTypeEditor {
public:
    using ComplexTypeEditor::ComplexTypeEditor;
    // The controls are read before the base class ends the dialog, because afterwards their
    // windows are gone.
    void OnCancel() override
    {
        okShown = ::IsWindowVisible(GetDlgItem(IDOK)) != FALSE;
        editShown = ::IsWindowVisible(GetDlgItem(FirstEdit)) != FALSE;
        close = ControlText(GetDlgItem(IDCANCEL));
        const HWND list = GetDlgItem(ValueList);
        for (int i = 0; i < static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i) {
            char16_t text[64] = {};
            ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            listed.emplace_back(text);
        }
        ComplexTypeEditor::OnCancel();
    }
    // Both flags start as true, the opposite of what view-only mode must show, so the test fails
    // if OnCancel was never reached.
    bool okShown = true;
    bool editShown = true;
    std::u16string close;
    std::vector<std::u16string> listed;
};

TEST_F(ComplexTypeEditorTest, ViewOnlyShowsTheDatesAndOffersOnlyClose)
{
    FormulaExpertArrayValue dates(FLType::Date);
    // Two different values, one apart, so that the list must show two rows.
    ASSERT_TRUE(dates.append(new FormulaExpertDateValue(730000)));
    ASSERT_TRUE(dates.append(new FormulaExpertDateValue(730001)));
    ComplexTypeEditorShown dialog(FLType::DateArray, &dates, u"Default Values", u"", false, false, true, nullptr);
    // The double click on the list comes first: outside view-only mode it takes a row back for
    // editing, and the count of two below would then fail.
    EXPECT_EQ(runModal(dialog, "double-click 17716\nclick 2\n"), IDCANCEL);
    EXPECT_FALSE(dialog.okShown);
    EXPECT_FALSE(dialog.editShown);
    EXPECT_EQ(dialog.close, u"Close");
    ASSERT_EQ(dialog.listed.size(), 2u) << "a double click takes nothing back in view-only mode";
    CString first;
    // The expected text comes from the date itself, so the test doesn't depend on how dates are
    // written.
    dates.getElements().value(0)->getDisplayText(first);
    EXPECT_EQ(dialog.listed[0], first.GetString());
    EXPECT_EQ(dialog.takeResult(), nullptr);
}

TEST_F(ComplexTypeEditorTest, AValueDraggedOntoAnotherRowTakesItsPlace)
{
    const std::string values = "click 17789\ntype 1\nclick 17174\ntype 2\nclick 17174\ntype 3\nclick 17174\n";
    // This first dialog is opened and cancelled only to learn where the rows lie. The drag steps
    // need those points as text before the dialog that uses them is run.
    ComplexTypeEditorRowsSeen probe(FLType::NumberArray, nullptr, u"Supply Value", u"", false, false, false, nullptr);
    (void)runModal(probe, "click 2\n");
    // With a height of 0 every row would give the same point, and the drags would move nothing.
    ASSERT_GT(probe.rowHeight, 0);
    // The dragged value takes the target's position and the others close up: 1 dragged from 0 to 2
    // gives 2 3 1, and 3 dragged from 2 to 0 gives 3 1 2. A drop on its own row, or at row 7 below
    // the last value, changes nothing.
    const struct {
        int from;
        int to;
        const char* answer;
    } cases[] = {
        {0, 2, "2 3 1 "},
        {2, 0, "3 1 2 "},
        {1, 1, "1 2 3 "},
        {0, 7, "1 2 3 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.to));
        ComplexTypeEditorRowsSeen dialog(FLType::NumberArray, nullptr, u"Supply Value", u"", false, false, false,
            nullptr);
        // The button goes down on the source row, the mouse moves there and then to the target,
        // and the button is released on the target.
        const std::string drag = "press " + probe.rowPoint(c.from) + "\nmove " + probe.rowPoint(c.from) + "\nmove " +
            probe.rowPoint(c.to) + "\nrelease " + probe.rowPoint(c.to) + "\n";
        // The adding steps come before the drag, so all three rows exist when the button goes
        // down.
        EXPECT_EQ(runModal(dialog, (values + drag + "click 1\n").c_str()), IDOK);
        EXPECT_EQ(complexTypeShown(dialog.takeResult().get()), c.answer);
    }
}

} // namespace
