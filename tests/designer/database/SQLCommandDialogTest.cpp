// The SQL command dialog as a person uses it: the SQL text typed, the
// parameters made, changed and removed through the "Command Parameter"
// dialog, a double click writing a mark; OK hands back exactly the
// parameters the text refers to, Cancel only those that came with a
// command being modified; view mode leaves only OK and Cancel usable.
#include "designer/database/SQLCommandDialog.h"

#include "database/dialogs/CSQLParameter.h"
#include "database/parameters/CommandParameterMarks.h"
#include "database/queryfiles/QueryFileDialogs.h"
#include "designer/database/chooseQueryDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using formatdialogtest::FormatDialogResources;
using formatdialogtest::RunFormatDialog;

// Returns a bare heap pointer that the tests here hand straight to the list's add() and never
// delete themselves. The prompt is built from the name, so "a" gives "Enter a", the text the
// modify cases later extend or expect unchanged. Type 6 is the starting value those cases compare
// against.
PromptParameterValue* commandParameter(const char16_t* name, bool inUse)
{
    auto* value = new PromptParameterValue;
    value->name = name;
    value->promptText = CString(u"Enter ") + name;
    value->valueType = 6;
    value->inUse = inUse;
    return value;
}

// Keeps the list's own order and each name's spelling, so comparing the result checks order and
// letter case as well as membership.
std::vector<std::string> namesOf(const PromptParameterValueList& list)
{
    std::vector<std::string> names;
    for (int32_t index = 0; index < list.getSize(); ++index)
        names.push_back(list.getValue(index)->name.ToUtf8());
    return names;
}

// What the window showed when OK or Cancel ended it.
class SQLCommandTestDialog : public SQLCommandDialog {
public:
    using SQLCommandDialog::SQLCommandDialog;
    // The controls are read before the base handler runs, while the window and its children are
    // still there to ask; the tests look at the copies after the dialog has closed.
    void OnOK() override
    {
        look();
        SQLCommandDialog::OnOK();
    }
    void OnCancel() override
    {
        look();
        SQLCommandDialog::OnCancel();
    }
    // The id order here is the order of the expected `enabled` vectors, so the two must change
    // together. Values are appended and never cleared: one ending gives seven entries, and a
    // second look at the same dialog would make fourteen.
    void look()
    {
        caption = CString(ControlText(m_hWnd).c_str()).ToUtf8();
        for (int id : {IDOK, IDCANCEL, CommandEdit, ParameterList, CreateButton, ModifyButton, RemoveButton})
            enabled.push_back(::IsWindowEnabled(GetDlgItem(id)) != FALSE);
        repositoryShown = ::IsWindowVisible(GetDlgItem(RepositoryCheck)) != FALSE;
        // Reads the edit control's read-only style bit. A read-only edit is still an enabled
        // window, which is why view mode expects the edit enabled and `readOnly` true.
        readOnly = (::GetWindowLongW(GetDlgItem(CommandEdit), GWL_STYLE) & 0x0800) != 0;
    }
    std::string caption;
    std::vector<bool> enabled;
    // Starts true so that the check for a hidden check box fails if look() never ran.
    bool repositoryShown = true;
    bool readOnly = false;
};

// Steps that make a parameter through Create.
std::string createParameter(const std::string& name, const std::string& type)
{
    // Create opens the parameter dialog, 1047 takes the name and 1049 the type. The last click
    // presses OK in that inner dialog, so the steps that follow reach the command dialog again.
    return "click 1044\nclick 1047\ntype " + name + "\npick 1049 " + type + "\nclick 1\n";
}

// Three parameters are made but the text names two. "Unused" is dropped, and {?SINCE} keeps
// "since", which shows that marks match names without regard to case and that the parameter's own
// spelling survives.
TEST(SQLCommandDialogTest, OKKeepsTheParametersTheTextRefersTo)
{
    FormatDialogResources resources;
    SQLCommandTestDialog dialog(nullptr, SQLCommandModel::AddMode, true);
    // The typed text ends in a space after the equals sign. Control+End then puts the caret behind
    // it, so the first mark lands there and not over the text or at its start.
    const std::string steps = "click 1006\ntype SELECT * FROM orders WHERE country = \n" + createParameter("Country", "String")
        + createParameter("Unused", "Number") + createParameter("since", "Date")
        + "click 1006\nkey Control+End\ntype {?Country} AND d > {?SINCE}\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(dialog.getCommandText(), u"SELECT * FROM orders WHERE country = {?Country} AND d > {?SINCE}");
    EXPECT_EQ(namesOf(dialog.getParameters()), (std::vector<std::string>{"Country", "since"}));
    EXPECT_EQ(dialog.getParameters().getValue(0)->valueType, 11);
    EXPECT_EQ(dialog.getParameters().getValue(1)->valueType, 9);
    EXPECT_TRUE(dialog.getParameters().getValue(1)->hasDefault);
    EXPECT_EQ(dialog.caption, "Add Command To Report");
    EXPECT_FALSE(dialog.repositoryShown);
}

// Which row lies under the double click depends on the list's layout, so the test takes the one
// surviving name and builds the expected text from it. All sixteen are added as in use, yet OK
// keeps just the one whose mark was written.
TEST(SQLCommandDialogTest, ADoubleClickWritesTheParametersMarkAtTheCaret)
{
    FormatDialogResources resources;
    SQLCommandTestDialog dialog(nullptr, SQLCommandModel::ModifyMode, true);
    dialog.setCommandText(u"SELECT * FROM t WHERE x = ");
    // Enough of them for the middle of the list to hold one.
    for (const char16_t* name : {u"p01", u"p02", u"p03", u"p04", u"p05", u"p06", u"p07", u"p08", u"p09", u"p10",
             u"p11", u"p12", u"p13", u"p14", u"p15", u"p16"})
        ASSERT_TRUE(dialog.getParameters().add(commandParameter(name, true)));
    ASSERT_EQ(RunFormatDialog(dialog, "click 1006\nkey Control+End\ndouble-click 1046\nclick 1\n"), IDOK);
    const std::vector<std::string> kept = namesOf(dialog.getParameters());
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(dialog.getCommandText(), CString::FromUtf8("SELECT * FROM t WHERE x = {?" + kept[0] + "}"));
}

// Every case has an empty parameter list, hence nothing selected, so Modify and Remove stay
// disabled even where editing is allowed. An empty text disables OK in add and modify mode but not
// in view mode.
TEST(SQLCommandDialogTest, OKNeedsATextExceptInViewMode)
{
    FormatDialogResources resources;
    const struct {
        int32_t mode;
        const char16_t* text;
        const char* caption;
        // OK, Cancel, edit, list, Create, Modify, Remove.
        std::vector<bool> enabled;
        bool readOnly;
    } cases[] = {
        {SQLCommandModel::AddMode, u"", "Add Command To Report", {false, true, true, true, true, false, false}, false},
        {SQLCommandModel::ModifyMode, u"", "Modify Command", {false, true, true, true, true, false, false}, false},
        {SQLCommandModel::ModifyMode, u"SELECT 1", "Modify Command", {true, true, true, true, true, false, false},
            false},
        {SQLCommandModel::ViewMode, u"", "View Command", {true, true, true, false, false, false, false}, true},
    };
    for (const auto& each : cases) {
        SQLCommandTestDialog dialog(nullptr, each.mode, true);
        dialog.setCommandText(each.text);
        // Each case ends with Cancel because it is enabled in all modes, while OK is disabled in
        // two of the cases and could not close the dialog there.
        ASSERT_EQ(RunFormatDialog(dialog, "click 2\n"), IDCANCEL) << each.caption;
        EXPECT_EQ(dialog.caption, each.caption);
        EXPECT_EQ(dialog.enabled, each.enabled) << each.caption;
        EXPECT_EQ(dialog.readOnly, each.readOnly) << each.caption;
    }
}

// The text {?A} refers to "a" alone, so OK hands back "a" in every mode. Cancel in modify mode
// returns the parameters added as in use, dropping "c"; in add and view mode it returns none. The
// result reads a, b although b was added first, so the order is not that of insertion.
TEST(SQLCommandDialogTest, WhatEachEndingHandsBack)
{
    FormatDialogResources resources;
    const struct {
        const char* what;
        int32_t mode;
        const char* steps;
        INT_PTR result;
        std::vector<std::string> handedBack;
    } cases[] = {
        {"add, OK", SQLCommandModel::AddMode, "click 1\n", IDOK, {"a"}},
        {"add, Cancel", SQLCommandModel::AddMode, "click 2\n", IDCANCEL, {}},
        {"modify, OK", SQLCommandModel::ModifyMode, "click 1\n", IDOK, {"a"}},
        {"modify, Cancel", SQLCommandModel::ModifyMode, "click 2\n", IDCANCEL, {"a", "b"}},
        {"view, OK", SQLCommandModel::ViewMode, "click 1\n", IDOK, {"a"}},
        {"view, Cancel", SQLCommandModel::ViewMode, "click 2\n", IDCANCEL, {}},
    };
    for (const auto& each : cases) {
        SQLCommandTestDialog dialog(nullptr, each.mode, true);
        dialog.setCommandText(u"SELECT * FROM t WHERE x = {?A}");
        // b came with the command; c was made in an earlier run and is not in use.
        ASSERT_TRUE(dialog.getParameters().add(commandParameter(u"b", true)));
        ASSERT_TRUE(dialog.getParameters().add(commandParameter(u"a", true)));
        ASSERT_TRUE(dialog.getParameters().add(commandParameter(u"c", false)));
        ASSERT_EQ(RunFormatDialog(dialog, each.steps), each.result) << each.what;
        EXPECT_EQ(namesOf(dialog.getParameters()), each.handedBack) << each.what;
    }
}

// The text refers to both parameters, so a missing one was removed by the steps and not dropped by
// OK. In the first case Time gives type 10 and the "!" typed at the prompt's end gives "Enter a!";
// one click on OK closes the parameter dialog, the next the command dialog. Renaming "a" to "B"
// collides with "b" despite the case, so that dialog stays open and needs its own Cancel.
TEST(SQLCommandDialogTest, ModifyAndRemoveWorkOnTheSelectedParameter)
{
    FormatDialogResources resources;
    const struct {
        const char* what;
        const char* steps;
        std::vector<std::string> handedBack;
        int32_t firstType;
        const char16_t* firstPrompt;
    } cases[] = {
        {"modify to time", "pick 1046 a\nclick 1061\npick 1049 Time\nclick 1048\nkey End\ntype !\nclick 1\nclick 1\n",
            {"a", "b"}, 10, u"Enter a!"},
        {"modify cancelled", "pick 1046 a\nclick 1061\npick 1049 Time\nclick 2\nclick 1\n", {"a", "b"}, 6, u"Enter a"},
        {"renamed to a taken name", "pick 1046 a\nclick 1061\nclick 1047\nkey Home\nkey Shift+End\ntype B\nclick 1\n"
                                    "click 2\nclick 1\n",
            {"a", "b"}, 6, u"Enter a"},
        {"remove", "pick 1046 a\nclick 1045\nclick 1\n", {"b"}, 6, u"Enter b"},
    };
    for (const auto& each : cases) {
        SQLCommandTestDialog dialog(nullptr, SQLCommandModel::ModifyMode, true);
        dialog.setCommandText(u"{?a} {?b}");
        ASSERT_TRUE(dialog.getParameters().add(commandParameter(u"b", true)));
        ASSERT_TRUE(dialog.getParameters().add(commandParameter(u"a", true)));
        ASSERT_EQ(RunFormatDialog(dialog, each.steps), IDOK) << each.what;
        EXPECT_EQ(namesOf(dialog.getParameters()), each.handedBack) << each.what;
        // Stops before getValue(0) is used for a case that expects no parameters.
        ASSERT_FALSE(each.handedBack.empty());
        EXPECT_EQ(dialog.getParameters().getValue(0)->valueType, each.firstType) << each.what;
        EXPECT_EQ(dialog.getParameters().getValue(0)->promptText, each.firstPrompt) << each.what;
    }
}

// The first closing brace ends a mark, so {?a}b} refers to "a" followed by plain text. The name
// "a}b" brings up the one message and leaves the parameter dialog open; Cancel leaves it, and the
// second Create makes the "a" that OK keeps.
TEST(SQLCommandDialogTest, ANameHoldingABraceIsRefused)
{
    FormatDialogResources resources;
    SQLCommandTestDialog dialog(nullptr, SQLCommandModel::AddMode, true);
    const std::string steps = "click 1006\ntype {?a}b}\nclick 1044\nclick 1047\ntype a}b\nclick 1\nclick 2\n"
                              "click 1044\nclick 1047\ntype a\nclick 1\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(formatdialogtest::ShownMessageTexts(),
        (std::vector<std::u16string>{u"A parameter name cannot hold \"{\" or \"}\"."}));
    EXPECT_EQ(namesOf(dialog.getParameters()), (std::vector<std::string>{"a"}));
}

// What the designer installs for the database layer's command edits:
// this dialog, add mode for a new command, modify mode for a report's and
// view mode for one only shown.
TEST(SQLCommandDialogTest, TheDatabaseLayersCommandEditsOpenIt)
{
    FormatDialogResources resources;
    InstallChooseQueryDialog();
    const struct {
        int32_t mode;
        const char* steps;
        bool confirmed;
        const char16_t* text;
    } cases[] = {
        {QueryFileDialogs::EditCommandMode, "click 1006\nkey Control+End\ntype  WHERE a = {?p}\nclick 1\n", true,
            u"SELECT a\r\nFROM t WHERE a = {?p}"},
        {QueryFileDialogs::EditCommandMode, "click 1006\nkey Control+End\ntype  WHERE a = 1\nclick 2\n", false,
            u"SELECT a\nFROM t"},
        {QueryFileDialogs::NewCommandMode, "click 1006\nkey Control+Home\nkey Control+Shift+End\ntype SELECT 1\n"
                                           "click 1\n",
            true, u"SELECT 1"},
        // Shown only to be read: typing into it and OK change nothing.
        {QueryFileDialogs::ViewCommandMode, "click 1006\nkey Control+End\ntype  WHERE a = 1\nclick 1\n", true,
            u"SELECT a\nFROM t"},
    };
    for (const auto& each : cases) {
        InputDriver driver;
        std::istringstream script(each.steps);
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        // Set afresh for each case because editCommand writes its result into it. Only a confirmed
        // edit returns the converted line break: the first case ends with \r\n, while the
        // cancelled and viewed ones keep the bare \n.
        CString text = u"SELECT a\nFROM t";
        const bool confirmed = GetQueryFileDialogs().editCommand(nullptr, each.mode, text);
        // Put back before the driver goes out of scope at the end of the pass, since the event
        // source holds its address.
        SetEventSource(previous);
        EXPECT_EQ(confirmed, each.confirmed) << each.steps;
        EXPECT_EQ(text, each.text) << each.steps;
    }
    // The installed dialogs outlast this test's locals, so they are taken out again for the tests
    // that follow.
    InstallQueryFileDialogs(nullptr);
}

// Works on the model alone, without a window. A single \r\n anywhere stops the conversion, so the
// second text keeps its later bare \n.
TEST(SQLCommandDialogTest, LineFeedsBecomeLineBreaksOnlyWithoutAny)
{
    const struct {
        const char16_t* given;
        const char16_t* kept;
    } cases[] = {
        {u"SELECT a\nFROM t", u"SELECT a\r\nFROM t"},
        {u"SELECT a\r\nFROM t\nWHERE b", u"SELECT a\r\nFROM t\nWHERE b"},
        {u"SELECT 1", u"SELECT 1"},
    };
    for (const auto& each : cases) {
        SQLCommandModel model(SQLCommandModel::AddMode);
        model.setCommandText(each.given);
        EXPECT_EQ(model.getCommandText(), each.kept) << CString(each.given).ToUtf8();
    }
}

// The array position is the index in the type list: index 5 gives 11, and 11 gives 5 again. The
// loop bound must match the array's length. A value outside the table, 13 here, falls back to the
// String index.
TEST(SQLCommandDialogTest, ValueTypesMapBothWays)
{
    const int32_t types[] = {8, 7, 9, 15, 6, 11, 10};
    for (int32_t index = 0; index < 7; ++index) {
        EXPECT_EQ(SQLCommandModel::valueTypeOfIndex(index), types[index]);
        EXPECT_EQ(SQLCommandModel::indexOfValueType(types[index]), index);
    }
    EXPECT_EQ(SQLCommandModel::indexOfValueType(13), CSQLParameter::String);
}

} // namespace
