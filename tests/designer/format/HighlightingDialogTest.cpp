// The highlighting expert clicked and typed into as a person would: a text
// for a number refused on OK with the dialog left open, Cancel without a
// message, a condition made, ordered and handed back on OK, and colours
// no entry carries shown as "Custom"; a value that does not read refused as
// the field is left, except for Cancel and Remove; the word order of
// Japanese and Korean.
#include "designer/format/HighlightingDialog.h"

#include "designer/format/ChooseFieldRequest.h"
#include "designer/format/ColourListItems.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/WindowGeometry.h"
#include "fields/objects/HighlightingValue.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace formateditortest;
using formatdialogtest::ShownMessageTexts;

// The dialog as OK finds it: the entry each colour list shows.
class HighlightingDialogColoursSeen : public HighlightingDialog {
public:
    using HighlightingDialog::HighlightingDialog;
    // The lists are read before the base class handles OK, because the controls are gone once the
    // modal run has ended.
    void OnOK() override
    {
        for (int id : {FontColourList, BackgroundList}) {
            HWND list = GetDlgItem(id);
            const auto index = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
            const ColourListEntry* entry = ComboBoxColourItems.entryAt(list, index);
            // A list without a matching entry still adds an empty pair, so the first pair is
            // always the font colour and the second the background.
            shown.push_back(entry ? std::make_pair(std::u16string(entry->name().GetString()), entry->colour())
                                  : std::make_pair(std::u16string(), 0u));
        }
        HighlightingDialog::OnOK();
    }

    // What each OK saw, as name and colour, in the order the lists are read.
    std::vector<std::pair<std::u16string, uint32_t>> shown;
};

// The dialog that tells where its condition list's first row lies, in the
// dialog's client coordinates, as a person aims the mouse.
class HighlightingDialogRowsSeen : public HighlightingDialog {
public:
    using HighlightingDialog::HighlightingDialog;
    // The base class runs first, so that the list is in place when its position is taken.
    BOOL OnInitDialog() override
    {
        const BOOL focus = HighlightingDialog::OnInitDialog();
        POINT origin{0, 0};
        ::ClientToScreen(GetDlgItem(ConditionList), &origin);
        ::ScreenToClient(m_hWnd, &origin);
        // The corner has gone from the list's client area to the screen and from there to the
        // dialog's client area, which is the form the driver's mouse steps use.
        firstRow = origin;
        return focus;
    }
    // The point of row `index`, a few pixels into its text.
    std::string rowPoint(int index) const
    {
        // Aims at the middle of the row's height: row 2 lies two and a half row heights below the
        // top of the list. This holds while the list is not scrolled.
        return std::to_string(firstRow.x + 60) + "," +
            std::to_string(firstRow.y + HighlightingListBox::RowHeight * index + HighlightingListBox::RowHeight / 2);
    }

    POINT firstRow{0, 0};
};

// A browser that offers two amounts for every field it is asked of, and
// keeps the field it was asked.
struct HighlightingScriptedBrowser {
    // Static because the browser is installed as a plain function with no object behind it. A test
    // clears it before the run.
    static inline const RDFieldDefinition* field = nullptr;
    static int browse(FieldValueBrowseRequest& request)
    {
        field = request.field;
        // Only requests for the list of values are served. Any other gets 0, which means nothing
        // was chosen.
        if (!request.valuesOnly)
            return 0;
        for (const char16_t* text : {u"25", u"40"})
            request.values.push_back(BrowsedFieldValue{6, {}, CString(text)});
        // The offered values are in the request itself; 0 only says that no single value was
        // picked.
        return 0;
    }
};

// The dialog that keeps, as OK finds them, its size and where some of its
// controls lie in its client area.
class HighlightingDialogLayoutSeen : public HighlightingDialog {
public:
    // The order matters: the positions kept on OK and the expected movements in the resizing test
    // are matched to it by index.
    static constexpr std::array<int, 5> Watched = {ConditionList, FirstValueEdit, SampleFrame, NewButton, IDOK};
    using HighlightingDialog::HighlightingDialog;
    BOOL OnInitDialog() override
    {
        const BOOL focus = HighlightingDialog::OnInitDialog();
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        // The size is that of the whole window with its frame, taken as the dialog opens, so that
        // a later run can be sized relative to it.
        size = SIZE{window.right - window.left, window.bottom - window.top};
        return focus;
    }
    void OnOK() override
    {
        // A rectangle is two points, so its top left and bottom right corners are converted to
        // client coordinates one after the other.
        for (size_t i = 0; i < Watched.size(); ++i) {
            RECT control{};
            ::GetWindowRect(GetDlgItem(Watched[i]), &control);
            ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&control.left));
            ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&control.right));
            placed[i] = control;
        }
        HighlightingDialog::OnOK();
    }

    SIZE size{0, 0};
    std::array<RECT, Watched.size()> placed{};
};

// A field chooser that picks the offered field with a formula name, and
// counts its runs.
struct HighlightingScriptedChooser {
    // Both are static for the same reason as in the browser above, and keep their values from one
    // run to the next until a test sets them again.
    static inline int runs = 0;
    static inline CString wanted;
    static RDFieldDefinitionInterface* choose(const ChooseFieldRequest& request)
    {
        // Counted before the search, so a run that ends without a choice counts as well.
        ++runs;
        for (RDFieldDefinitionInterface* field : request.fields)
            if (field->getFormulaName() == wanted)
                return field;
        // Null stands for a chooser that was cancelled.
        return nullptr;
    }
};

// Gives each test a number field and a known start without a browser. The browser found before is
// kept and put back when the test ends, so a test can install its own without restoring it.
class HighlightingDialogTest : public FormatEditorTest {
protected:
    // No values are browsed unless a test installs a browser.
    HighlightingDialogTest() : previousBrowser(SetFieldValueBrowser(nullptr)) {}
    ~HighlightingDialogTest() override { SetFieldValueBrowser(previousBrowser); }

    FieldValueBrowser previousBrowser;
    RDFieldObject* amount = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"amount");
};

TEST_F(HighlightingDialogTest, ATextForANumberIsRefusedOnOkAndTheDialogStaysOpen)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // In the scripts 16977 is the New button, after which typing goes to the first value, and 1
    // and 2 are OK and Cancel. IDCANCEL comes back here although OK was clicked, because the
    // refused OK did not end the dialog.
    EXPECT_EQ(runModal(dialog, "click 16977\ntype abc\nclick 1\n"), IDCANCEL) << "open until the steps ran out";
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Please enter a number."});
    EXPECT_EQ(dialog.takeResult(), nullptr);
}

TEST_F(HighlightingDialogTest, CancelClosesWithoutAMessage)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // The click on Cancel also takes the focus from the value field, but the unread text is not
    // checked on the way.
    EXPECT_EQ(runModal(dialog, "click 16977\ntype abc\nclick 2\n"), IDCANCEL);
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_EQ(amount->getHighlightingItemList().getSize(), 0);
}

TEST_F(HighlightingDialogTest, LeavingAValueThatDoesNotReadShowsTheMessageAndTheFieldTakesTheFocusBack)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // The press on the border list is answered at once; the typing after it
    // replaces the refused text, which the field selected.
    ASSERT_EQ(runModal(dialog, "click 16977\ntype abc\nclick 17357\ntype 5\nclick 1\n"), IDOK);
    // One message only: the later OK finds the 5 that replaced the refused text.
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Please enter a number."});
    std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->getSize(), 1);
    // Numbers are held in hundredths, so the 5 typed is 500.
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(result->item(0)->getFirstValue()), 500.0);
    delete result->item(0);
}

// Turning to another application leaves the value unchecked and the field
// keeps it: back in the dialog, leaving the field checks it once.
TEST_F(HighlightingDialogTest, AValueIsNotCheckedWhileTheApplicationIsAway)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // Losing the focus to another application does not count as leaving the field, and Cancel
    // afterwards skips the check as usual, so no message appears.
    EXPECT_EQ(runModal(dialog, "click 16977\ntype abc\ndeactivate\nactivate\nclick 2\n"), IDCANCEL);
    EXPECT_TRUE(ShownMessageTexts().empty());

    HighlightingDialog again(*amount, amount->getHighlightingItemList(), nullptr);
    // The same turn away and back, but now the click on the border list, 17357, really leaves the
    // field, and the check deferred until then takes place.
    ASSERT_EQ(runModal(again, "click 16977\ntype abc\ndeactivate\nactivate\nclick 17357\ntype 5\nclick 1\n"),
        IDOK);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Please enter a number."})
        << "once, on leaving the field after coming back";
    std::unique_ptr<HighlightingItemList> result(again.takeResult());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->getSize(), 1);
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(result->item(0)->getFirstValue()), 500.0);
    delete result->item(0);
}

TEST_F(HighlightingDialogTest, RemoveTakesAValueThatDoesNotReadAwayWithoutAMessage)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // 17364 is Remove. The condition goes together with its unread text, so the OK that follows
    // has nothing left to refuse.
    ASSERT_EQ(runModal(dialog, "click 16977\ntype abc\nclick 17364\nclick 1\n"), IDOK);
    EXPECT_TRUE(ShownMessageTexts().empty());
    std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
    ASSERT_TRUE(result);
    // An accepted dialog without conditions gives an empty list, which differs from the null of
    // one that was not accepted.
    EXPECT_EQ(result->getSize(), 0);
}

// Where the editor's controls lie as OK finds them, in client coordinates.
class HighlightingDialogOrderSeen : public HighlightingDialog {
public:
    using HighlightingDialog::HighlightingDialog;
    // The places are taken before the base class handles OK, while the controls still exist. 17748
    // is the subject's label.
    void OnOK() override
    {
        for (int id : {17748, SubjectList, ComparisonList, FirstValueEdit, SecondValueEdit}) {
            RECT place{};
            ::GetWindowRect(GetDlgItem(id), &place);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
            // Kept by control id, so the test can ask for a control by name whatever order they
            // were read in.
            places[id] = place;
        }
        HighlightingDialog::OnOK();
    }

    std::map<int, RECT> places;
};

TEST_F(HighlightingDialogTest, JapaneseAndKoreanPutTheLabelsAfterAndTheComparisonBelowTheValues)
{
    for (const char* locale : {"ja_JP.UTF-8", "ko_KR.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        // The locale has to be set before the dialog is made, and lasts for one round of the loop.
        ScopedEnvironment language("LC_ALL", locale);
        // English serves as the counter-check: each comparison below must come out false there,
        // which the tests express by comparing with this flag.
        const bool swapped = std::string(locale) != "en_US.UTF-8";
        for (const bool range : {false, true}) {
            SCOPED_TRACE(range ? "between" : "equal to");
            HighlightingDialogOrderSeen dialog(*amount, amount->getHighlightingItemList(), nullptr);
            // Both scripts make a condition equal to 1; the second then changes the comparison, so
            // the dialog is laid out for two values when OK reads the places.
            const std::string steps =
                std::string("click 16977\ntype 1\n") + (range ? "pick 17356 is between\n" : "") + "click 1\n";
            ASSERT_EQ(runModal(dialog, steps.c_str()), IDOK);
            std::map<int, RECT>& at = dialog.places;
            EXPECT_EQ(at[17748].left > at[HighlightingDialog::SubjectList].left, swapped) << "the label after";
            EXPECT_EQ(at[HighlightingDialog::ComparisonList].top > at[HighlightingDialog::FirstValueEdit].top, swapped)
                << "the comparison below the first value";
            // With two values the comparison comes after the second.
            EXPECT_EQ(at[HighlightingDialog::ComparisonList].top > at[HighlightingDialog::SecondValueEdit].top,
                swapped && range);
        }
    }
}

TEST_F(HighlightingDialogTest, TwoConditionsMadeAndRaisedComeBackInTheirNewOrder)
{
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // The script makes 5 and then 50, and gives the second one "greater than" and a double border
    // while it is selected. 17371 then raises it above the first, so on OK the list runs 50, 5.
    const char* steps = "click 16977\ntype 5\nclick 16977\ntype 50\npick 17356 is greater than\n"
                        "pick 17357 Double box\nclick 17371\nclick 1\n";
    ASSERT_EQ(runModal(dialog, steps), IDOK);
    std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->getSize(), 2);
    EXPECT_EQ(result->item(0)->operatorCode, 4);
    EXPECT_EQ(result->item(0)->borderKind, 3);
    // The 50 typed second now stands first, as 5000 hundredths, and has taken its comparison and
    // border along.
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(result->item(0)->getFirstValue()), 5000.0);
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(result->item(1)->getFirstValue()), 500.0);
    for (int32_t i = 0; i < result->getSize(); ++i)
        delete result->item(i);
}

TEST_F(HighlightingDialogTest, ColoursNoEntryCarriesShowAsCustomAndAreKept)
{
    auto* condition = new CurrentFieldHighlightingItem;
    condition->setFirstValue(new HighlightingNumberValue(500.0, 0));
    // This colour matches no entry of the list, while the background is the standard red, so one
    // run shows both cases.
    condition->fontColour = 0x123456;
    condition->backgroundColour = 0x0000FF;
    ASSERT_TRUE(amount->getHighlightingItemList().add(condition));
    HighlightingDialogColoursSeen dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // A border chosen re-reads every attribute from the controls.
    ASSERT_EQ(runModal(dialog, "pick 17357 Double box\nclick 1\n"), IDOK);
    using Shown = std::pair<std::u16string, uint32_t>;
    EXPECT_EQ(dialog.shown, (std::vector<Shown>{{u"Custom", 0x123456u}, {u"Red", 0x0000FFu}}))
        << "a standard colour is shown by its own entry";
    std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->getSize(), 1);
    // Showing "Custom" must not cost the exact colour: the re-read after the border change gives
    // back the same number.
    EXPECT_EQ(result->item(0)->fontColour, 0x123456u);
    EXPECT_EQ(result->item(0)->backgroundColour, 0x0000FFu);
    EXPECT_EQ(result->item(0)->borderKind, 3);
    delete result->item(0);
}

TEST_F(HighlightingDialogTest, DraggingARowOntoAnotherPutsItJustBelow)
{
    // Where the rows are, from a first opening.
    HighlightingDialogRowsSeen probe(*amount, amount->getHighlightingItemList(), nullptr);
    (void)runModal(probe, "");
    // Makes the values 1, 2 and 3 in rows 0 to 2, which read back as 100, 200 and 300.
    const std::string rows = "click 16977\ntype 1\nclick 16977\ntype 2\nclick 16977\ntype 3\n";
    struct Case {
        int from;
        int to;
        std::vector<double> order;
    };
    // From 1, 2, 3: row 2 onto row 0 gives 1, 3, 2, and row 0 onto row 1 gives 2, 1, 3. A row
    // dropped on itself, or below the last row as with target 5, leaves the order alone.
    const Case cases[] = {
        {2, 0, {100.0, 300.0, 200.0}},
        {0, 1, {200.0, 100.0, 300.0}},
        {1, 1, {100.0, 200.0, 300.0}},
        {0, 5, {100.0, 200.0, 300.0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.from) + " onto " + std::to_string(test.to));
        HighlightingDialogRowsSeen dialog(*amount, amount->getHighlightingItemList(), nullptr);
        // The points come from the first opening, since the script has to be written before this
        // dialog has a window to measure.
        const std::string drag = "press " + probe.rowPoint(test.from) + "\nmove " + probe.rowPoint(test.from) +
            "\nmove " + probe.rowPoint(test.to) + "\nrelease " + probe.rowPoint(test.to) + "\n";
        ASSERT_EQ(runModal(dialog, (rows + drag + "click 1\n").c_str()), IDOK);
        std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
        ASSERT_NE(result, nullptr);
        std::vector<double> order;
        for (int32_t i = 0; i < result->getSize(); ++i) {
            order.push_back(GetHighlightingNumber(result->item(i)->getFirstValue()));
            // The value is read before the condition goes; the list itself is freed by the pointer
            // that holds it.
            delete result->item(i);
        }
        EXPECT_EQ(order, test.order);
    }
}

TEST_F(HighlightingDialogTest, APickedValueOfTheSubjectsBrowsedValuesIsTheConditionsValue)
{
    // The field outlives a run, so it is cleared here to make sure that the one checked below was
    // written by this dialog.
    HighlightingScriptedBrowser::field = nullptr;
    (void)SetFieldValueBrowser(HighlightingScriptedBrowser::browse);
    // The browser is installed before the dialog is made, and the fixture puts the earlier one
    // back afterwards.
    HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
    // Nothing is typed: 17458 is the list of browsed values, and picking "40" there becomes the
    // condition's first value, held as 4000.
    ASSERT_EQ(runModal(dialog, "click 16977\npick 17458 40\nclick 1\n"), IDOK);
    EXPECT_EQ(HighlightingScriptedBrowser::field, amount->getFieldDefinition()) << "this field's values";
    EXPECT_TRUE(ShownMessageTexts().empty());
    std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->getSize(), 1);
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(result->item(0)->getFirstValue()), 4000.0);
    delete result->item(0);
}

TEST_F(HighlightingDialogTest, AWiderAndTallerDialogGrowsTheListAndMovesTheEditorAndButtons)
{
    HighlightingDialogLayoutSeen before(*amount, amount->getHighlightingItemList(), nullptr);
    ASSERT_EQ(runModal(before, "click 1\n"), IDOK);
    HighlightingDialogLayoutSeen after(*amount, amount->getHighlightingItemList(), nullptr);
    // The new size is worked from the size seen in the first run, so the test does not depend on
    // how large the template opens.
    const std::string steps = "size " + std::to_string(before.size.cx + 100) + "," +
        std::to_string(before.size.cy + 40) + "\nclick 1\n";
    ASSERT_EQ(runModal(after, steps.c_str()), IDOK);
    // No conditions were made, so only the two lists themselves need freeing.
    delete after.takeResult();
    delete before.takeResult();
    // Per control: how far it moves right and down, and how much wider and taller it becomes.
    const std::array<std::array<LONG, 4>, 5> expected = {{
        {0, 0, 100, 40}, // the list
        {100, 0, 0, 0},  // the first value
        {100, 0, 0, 0},  // the sample
        {100, 40, 0, 0}, // New
        {100, 40, 0, 0}, // OK
    }};
    // Left and top show the movement. Width and height are compared apart from it, so a control
    // that only moves must keep its size, and the list that only grows must keep its corner.
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(HighlightingDialogLayoutSeen::Watched[i]);
        const RECT& was = before.placed[i];
        const RECT& is = after.placed[i];
        EXPECT_EQ(is.left - was.left, expected[i][0]);
        EXPECT_EQ(is.top - was.top, expected[i][1]);
        EXPECT_EQ((is.right - is.left) - (was.right - was.left), expected[i][2]);
        EXPECT_EQ((is.bottom - is.top) - (was.bottom - was.top), expected[i][3]);
    }
}

TEST_F(HighlightingDialogTest, DeleteInTheListRemovesTheSelectedConditionAndNothingWithoutRows)
{
    // This run has no steps and serves only to learn where the rows lie.
    HighlightingDialogRowsSeen probe(*amount, amount->getHighlightingItemList(), nullptr);
    (void)runModal(probe, "");
    struct Case {
        std::string steps;
        std::vector<double> left;
    };
    // In the first case pressing row 0 selects the 1 and gives the list the keyboard, so Delete
    // leaves the 2, held as 200. In the second the list, 17363, is clicked while empty, and Delete
    // has nothing to remove.
    const Case cases[] = {
        {"click 16977\ntype 1\nclick 16977\ntype 2\npress " + probe.rowPoint(0) + "\nrelease " +
                probe.rowPoint(0) + "\nkey Delete\n",
            {200.0}},
        {"click 17363\nkey Delete\n", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.steps);
        HighlightingDialogRowsSeen dialog(*amount, amount->getHighlightingItemList(), nullptr);
        // OK must still close the dialog after the deletion, even when no condition is left.
        ASSERT_EQ(runModal(dialog, (test.steps + "click 1\n").c_str()), IDOK);
        std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
        ASSERT_NE(result, nullptr);
        std::vector<double> left;
        for (int32_t i = 0; i < result->getSize(); ++i) {
            left.push_back(GetHighlightingNumber(result->item(i)->getFirstValue()));
            delete result->item(i);
        }
        EXPECT_EQ(left, test.left);
    }
}

TEST_F(HighlightingDialogTest, OtherFieldsAsksTheChooserAndAChosenFieldJoinsTheSubjects)
{
    // This field is added to the report but not placed in a section, so it is not one of the
    // fields already in use and has to come through the chooser.
    report.report.addDatabaseField(u"order_lines", u"price", RDFieldDefinition::NumberType);
    const FieldChooserRunner previous = SetFieldChooserRunner(HighlightingScriptedChooser::choose);
    struct Case {
        const char16_t* wanted;
        const char16_t* subject;
    };
    // The first case names an offered field, which becomes the subject. In the second no field
    // matches, the chooser gives null, and the condition stays on the object's own field, whose
    // subject name is "value".
    for (const Case& test : {Case{u"order_lines.price", u"order_lines.price"}, Case{u"", u"value"}}) {
        SCOPED_TRACE(std::string(CString(test.wanted).ToUtf8()));
        // The chooser's state is shared by the cases, so the count starts again for each.
        HighlightingScriptedChooser::runs = 0;
        HighlightingScriptedChooser::wanted = test.wanted;
        HighlightingDialog dialog(*amount, amount->getHighlightingItemList(), nullptr);
        // 17747 is the subject list. Picking its last entry runs the chooser and does not itself
        // become the subject.
        ASSERT_EQ(runModal(dialog, "click 16977\ntype 5\npick 17747 Other Fields...\nclick 1\n"), IDOK);
        EXPECT_EQ(HighlightingScriptedChooser::runs, 1);
        std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->getSize(), 1);
        EXPECT_EQ(result->item(0)->getSubjectName(), CString(test.subject)) << "a cancelled chooser keeps the subject";
        delete result->item(0);
    }
    // The chooser is set for the whole program and the fixture looks after the browser only, so
    // the earlier chooser is put back here.
    SetFieldChooserRunner(previous);
}

} // namespace
