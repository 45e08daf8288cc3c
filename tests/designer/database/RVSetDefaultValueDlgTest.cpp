// The default values dialogs driven as a person would: values typed and
// added, moved, described, imported and exported, the limits that refuse
// them, and Cancel leaving the caller's pick list as it was.
#include "designer/database/RVSetDefaultValueDlg.h"

#include "designer/database/RVSetDateTimeDefaultDlg.h"
#include "designer/database/RVSetNumberAndStringDefaultDlg.h"
#include "formatting/values/PFDataValueTexts.h"
#include "foundation/calendar/DayNumbers.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;

// Answers every file dialog with one path.
class DefaultValueFileSink : public IHostFileDialogSink {
public:
    // Registers itself as the sink in force and keeps the one it replaces. Members are initialized
    // in the order of their declaration, so the request list and the path exist before the sink
    // can be called.
    explicit DefaultValueFileSink(std::u16string path) : m_path(std::move(path)), m_previous(SetHostFileDialogSink(this))
    {
    }
    // Puts the former sink back, so no pointer to this object stays registered after the test's
    // scope ends. The sink has to outlive every dialog run that opens a file dialog.
    ~DefaultValueFileSink() override { SetHostFileDialogSink(m_previous); }
    // Records the request before answering, which lets a test check afterwards whether a file was
    // to be opened or saved. Returning true stands for a person who confirmed the choice.
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        requests.push_back(request);
        chosen = m_path;
        return true;
    }
    std::vector<FileDialogRequest> requests;

private:
    std::u16string m_path;
    IHostFileDialogSink* m_previous;
};

class DefaultValueDialogTest : public ::testing::Test {
protected:
    DefaultValueDialogTest() { InstallFormattingDataValueTexts(); }

    // Builds what a caller hands to the dialog. The starting values are made with type 11 whatever
    // the list's type is, so tests pass values only together with type 11.
    RVDefaultValueRequest request(int32_t type, std::vector<const char16_t*> values = {})
    {
        RVDefaultValueRequest made;
        made.valueType = type;
        made.pickList.setValueType(static_cast<uint32_t>(type));
        // EXPECT, because the ASSERT macros return without a value and can't be used in a function
        // that returns one.
        for (const char16_t* value : values)
            EXPECT_TRUE(made.pickList.addValueCopy(CPromptValueData(CString(value), CString(), 11)));
        return made;
    }
    // Reads the list in its stored order, so a comparison covers order as well as content. A
    // described value reads as "South - the warm one", one without a description as the value
    // alone.
    static std::vector<std::u16string> texts(const CPickList& list)
    {
        std::vector<std::u16string> shown;
        for (int32_t i = 0; i < list.getCount(); ++i)
            shown.push_back(list.getAt(i)->getDisplayText().GetString());
        return shown;
    }
    // Returns script steps and runs nothing itself: the new text replaces what the value edit
    // 17509 holds, then button 17345 adds it. Calls can therefore be joined with + into one
    // script.
    static std::string add(const std::string& text) { return ReplaceEditText(17509, text) + "click 17345\n"; }

    FormatDialogResources m_resources;
};

TEST_F(DefaultValueDialogTest, ValuesAreAddedMovedAndDescribed)
{
    // An added value stays selected, so the move up acts on South without a step that selects it:
    // East, North, South becomes East, South, North. The first "click 1" confirms the description,
    // the second the dialog itself.
    RVDefaultValueRequest asked = request(11, {u"East"});
    RVSetNumberAndStringDefaultDlg dialog(nullptr, asked);
    // North and South added, South moved up, then described.
    const std::string steps = add("North") + add("South") + "click 17351\nclick 17564\n"
        + ReplaceEditText(17400, "the warm one") + "click 1\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(texts(asked.pickList), (std::vector<std::u16string>{u"East", u"South - the warm one", u"North"}));
}

TEST_F(DefaultValueDialogTest, RemovingReturnsValuesToTheBrowseListAndAddAllTakesThemBack)
{
    RVDefaultValueRequest asked = request(11, {u"a", u"b"});
    RVSetNumberAndStringDefaultDlg dialog(nullptr, asked);
    // Button 17348 empties the list and 17346 adds everything the browse list holds. Getting a and
    // b back without a message shows that removed values had gone to the browse list.
    ASSERT_EQ(RunFormatDialog(dialog, "click 17348\nclick 17346\nclick 1\n"), IDOK);
    EXPECT_EQ(texts(asked.pickList), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_TRUE(ShownMessageTexts().empty());

    RVDefaultValueRequest limited = request(11, {u"a", u"b"});
    RVSetNumberAndStringDefaultDlg second(nullptr, limited);
    // Here the length limit is ticked through 17273 and set to 5 through 9 before everything is
    // added back. Both a and b have one character, so nothing qualifies, the list stays empty and
    // the message appears. The limits themselves are a valid pair, so OK still closes the dialog.
    const std::string steps = "click 17348\nclick 17273\n" + ReplaceEditText(16990, "5") + ReplaceEditText(16992, "9")
        + "click 17346\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(second, steps), IDOK);
    EXPECT_TRUE(limited.pickList.getCount() == 0);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"No values can be added.\nCheck your selection criteria."})
        << "no browse value is five to nine characters long";
}

TEST_F(DefaultValueDialogTest, CancelAfterAnImportKeepsThePickList)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "default-value-dialog-test.txt";
    {
        // The file to import is written by CPickList itself, so the test carries no knowledge of
        // the file format.
        CPickList exported;
        exported.setValueType(11);
        ASSERT_TRUE(exported.addValueCopy(CPromptValueData(CString(u"Imported"), CString(u"from a file"), 11)));
        const CString path = CString::FromUtf8(file.string());
        ASSERT_TRUE(exported.saveToFile(&path));
    }
    // Declared ahead of both dialogs and alive until the end of the test, so both imports are
    // answered with the same path.
    DefaultValueFileSink sink(CString::FromUtf8(file.string()).GetString());
    RVDefaultValueRequest cancelled = request(11, {u"Kept"});
    RVSetNumberAndStringDefaultDlg first(nullptr, cancelled);
    // Button 17569 imports and 2 cancels. The imported value must reach only the dialog's own
    // state, since the caller's list is compared after the dialog has ended.
    ASSERT_EQ(RunFormatDialog(first, "click 17569\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(texts(cancelled.pickList), std::vector<std::u16string>{u"Kept"});
    // Proves that the import did ask for a file; without this, a button that did nothing would
    // also leave the list as it was. It also guards the index into the requests below.
    ASSERT_EQ(sink.requests.size(), 1u);
    EXPECT_FALSE(sink.requests[0].saving);
    EXPECT_EQ(sink.requests[0].defaultExtension, u"txt");

    // The counterpart with OK: the same import now reaches the caller, with the imported value
    // after the one already there and its description kept.
    RVDefaultValueRequest confirmed = request(11, {u"Kept"});
    RVSetNumberAndStringDefaultDlg second(nullptr, confirmed);
    ASSERT_EQ(RunFormatDialog(second, "click 17569\nclick 1\n"), IDOK);
    EXPECT_EQ(texts(confirmed.pickList), (std::vector<std::u16string>{u"Kept", u"Imported - from a file"}));
    std::filesystem::remove(file);
}

TEST_F(DefaultValueDialogTest, ExportWritesTheListAsItStands)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "default-value-export-test.txt";
    DefaultValueFileSink sink(CString::FromUtf8(file.string()).GetString());
    RVDefaultValueRequest asked = request(11, {u"One"});
    RVSetNumberAndStringDefaultDlg dialog(nullptr, asked);
    // Exports after adding Two, then cancels. The file must hold One and Two, the state on screen
    // at that moment, while the caller's list still holds One alone.
    ASSERT_EQ(RunFormatDialog(dialog, add("Two") + "click 17570\nclick 2\n"), IDCANCEL);
    ASSERT_EQ(sink.requests.size(), 1u);
    EXPECT_TRUE(sink.requests[0].saving);
    CPickList written;
    // The list that reads the file gets the same value type as the exported one before loading.
    written.setValueType(11);
    const CString path = CString::FromUtf8(file.string());
    ASSERT_TRUE(written.loadFromFile(&path));
    EXPECT_EQ(texts(written), (std::vector<std::u16string>{u"One", u"Two"}));
    EXPECT_EQ(texts(asked.pickList), std::vector<std::u16string>{u"One"});
    std::filesystem::remove(file);
}

TEST_F(DefaultValueDialogTest, TheLimitsRefuseWithTheirMessages)
{
    struct Case {
        int32_t type;
        uint32_t parameterType;
        std::string steps;
        std::u16string message;
    };
    // The first four rows are refused when OK is clicked, the last already when the value is
    // added. That last text has 18 decimals, and its message names 2, so the row relies on a
    // number format that shows two decimals.
    const std::vector<Case> cases = {
        {11, 0, "click 17273\n" + ReplaceEditText(16990, "0") + ReplaceEditText(16992, "0") + "click 1\n",
            u"Cannot have both minimum and maximum equal to zero."},
        {11, 0, "click 17273\n" + ReplaceEditText(16990, "5") + ReplaceEditText(16992, "2") + "click 1\n",
            u"The minimum cannot be larger than the maximum."},
        {6, 0, "click 17273\n" + ReplaceEditText(16990, "9") + ReplaceEditText(16992, "1") + "click 1\n",
            u"The minimum cannot be larger than the maximum."},
        {11, 1, ReplaceEditText(16991, "Password") + "click 1\n",
            u"A non-report parameter cannot have \"Password\" as its edit mask."},
        {6, 0, add("1.123456789012345678"),
            u"Please enter only up to 2 decimal place(s) as shown in the\nnumber format."},
    };
    for (const Case& c : cases) {
        // The headless sink collects messages across dialogs, so without clearing it a later row
        // would also see the messages of the rows before it.
        GetHeadlessMessageSink().clear();
        RVDefaultValueRequest asked = request(c.type);
        asked.parameterType = c.parameterType;
        RVSetNumberAndStringDefaultDlg dialog(nullptr, asked);
        // The closing "click 2" can act only if the refusal left the dialog open. If the limits
        // were accepted, the "click 1" in the first four rows would already have ended it with
        // IDOK.
        EXPECT_EQ(RunFormatDialog(dialog, c.steps + "click 2\n"), IDCANCEL) << c.steps;
        EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{c.message}) << c.steps;
    }
}

TEST_F(DefaultValueDialogTest, AStringMaskExcludesTheLengthLimitAndTheDescriptionOnlyDisplay)
{
    // Notes the state of the two controls at the moment OK is handled, since they can't be asked
    // once the dialog is gone.
    class MaskShown : public RVSetNumberAndStringDefaultDlg {
    public:
        using RVSetNumberAndStringDefaultDlg::RVSetNumberAndStringDefaultDlg;
        void OnOK() override
        {
            // Has to come before the base class handles OK, which may end the dialog and destroy
            // its controls.
            limitEnabled = ::IsWindowEnabled(GetDlgItem(LimitCheck)) != FALSE;
            displayEnabled = ::IsWindowEnabled(GetDlgItem(DisplayCombo)) != FALSE;
            RVSetNumberAndStringDefaultDlg::OnOK();
        }
        // Both flags start as true, so a false result can only come from OnOK having run and found
        // the control disabled.
        bool limitEnabled = true;
        bool displayEnabled = true;
    };
    RVDefaultValueRequest asked = request(11);
    MaskShown dialog(nullptr, asked);
    // The limit is ticked first and the mask typed afterwards, so the mask has to undo a choice
    // already made: the check box ends up disabled and the request comes back with a range limit
    // of 0.
    ASSERT_EQ(RunFormatDialog(dialog, "click 17273\n" + ReplaceEditText(16991, "000") + "click 1\n"), IDOK);
    EXPECT_FALSE(dialog.limitEnabled);
    EXPECT_FALSE(dialog.displayEnabled);
    EXPECT_EQ(asked.editMask, CString(u"000"));
    EXPECT_EQ(asked.rangeLimit, 0);
}

// A string typed under an edit mask is checked as typed and stored without
// the prompts of the optional positions left unfilled at either end; a
// prompt between filled positions, and every prompt without a mask, stays
// part of the value.
TEST_F(DefaultValueDialogTest, AMaskedValueIsStoredWithoutThePromptsOfItsUnfilledOptionalPositions)
{
    // In "AB_X_" under "LL9&9" the last prompt is at the end and goes, while the one between B and
    // X has filled positions on both sides and stays, which gives "AB_X". "__7XY" shows the same
    // trimming at the front.
    struct Case {
        const char* mask;
        const char* typed;
        const char16_t* stored;
    } const cases[] = {
        {"LL999", "AB1__", u"AB1"},
        {"LL999", "CD___", u"CD"},
        {"999LL", "__7XY", u"7XY"},
        {"LL9&9", "AB_X_", u"AB_X"},
        {"", "AB__", u"AB__"},
    };
    for (const Case& c : cases) {
        GetHeadlessMessageSink().clear();
        RVDefaultValueRequest asked = request(11);
        RVSetNumberAndStringDefaultDlg dialog(nullptr, asked);
        // The mask is typed before the value because the value is checked and trimmed when it is
        // added.
        const std::string steps = ReplaceEditText(16991, c.mask) + add(c.typed) + "click 1\n";
        ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK) << c.mask << " " << c.typed;
        EXPECT_EQ(asked.editMask.ToUtf8(), c.mask);
        EXPECT_EQ(texts(asked.pickList), std::vector<std::u16string>{c.stored}) << c.mask << " " << c.typed;
        EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>()) << c.mask << " " << c.typed;
    }
}

TEST_F(DefaultValueDialogTest, ALockedParameterChangesNothing)
{
    RVDefaultValueRequest asked = request(11, {u"a", u"b"});
    asked.parameterType = RVSetDefaultValueModel::LockedParameterType;
    RVSetNumberAndStringDefaultDlg dialog(nullptr, asked);
    // Emptying the list and adding c are both tried. Neither may have an effect, yet OK still
    // closes the dialog and the caller gets a and b back.
    ASSERT_EQ(RunFormatDialog(dialog, "click 17348\n" + add("c") + "click 1\n"), IDOK);
    EXPECT_EQ(texts(asked.pickList), (std::vector<std::u16string>{u"a", u"b"}));
}

TEST_F(DefaultValueDialogTest, ADateOutsideTheLimitsIsRefusedAndTheOrderIsADateOrder)
{
    RVDefaultValueRequest asked = request(9);
    const int32_t first = DateToDayNumber(2000, 1, 1);
    // The first two words are the earliest and latest day, 1 and 11 January 2000, and the other
    // six stay at -1. They have to be in the request before the dialog is built from it.
    const int32_t words[8] = {first, first + 10, -1, -1, -1, -1, -1, -1};
    std::copy(std::begin(words), std::end(words), std::begin(asked.limits));
    asked.rangeLimit = 1;
    RVSetDateTimeDefaultDlg dialog(nullptr, asked);
    // The entry shows 1 January 2000: it is added; a year later is not.
    const std::string steps = "click 17345\nclick 1102\nkey Up\nclick 17345\npick 17566 DateTime ascending\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    // The script clicks add twice, so a count of 1 means that the first date was taken and the
    // second, a year past the start, was not.
    ASSERT_EQ(asked.pickList.getCount(), 1);
    EXPECT_EQ(asked.pickList.getSortMethod(), CPickList::DateAscending);
    const std::vector<std::u16string> shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 1u);
    // A search from position 0 backwards can match only at the start, so this tests a prefix; the
    // dates that follow in the message are not compared.
    EXPECT_EQ(shown[0].rfind(u"The date must be between ", 0), 0u);
    // The limits must come back from OK unchanged, neither moved by the refused date nor lost on
    // the way through the dialog.
    EXPECT_EQ(asked.limits[0], first);
    EXPECT_EQ(asked.limits[1], first + 10);
}

} // namespace
