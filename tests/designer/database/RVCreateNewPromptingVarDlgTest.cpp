// The parameter field definition dialog as a person meets it: a name and
// values typed, the value type picked, the default values dialog opened
// from it and its values added, the boxes the rules lock, and the messages
// OK refuses with; then the command it built, run on the report.
#include "designer/database/RVCreateNewPromptingVarDlg.h"

#include "commands/parameters/RDEditPromptVarCommand.h"
#include "commands/parameters/RDNewPromptVarCommand.h"
#include "designer/database/VOLAPFilterInfo.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;

// What the dialog showed when OK was pressed.
class PromptingVarTestDialog : public RVCreateNewPromptingVarDlg {
public:
    using RVCreateNewPromptingVarDlg::RVCreateNewPromptingVarDlg;
    // Records the state of the boxes before the base class handles OK, while the dialog's windows
    // still exist. It runs on every press, including a refused one, so a script that presses OK
    // twice appends two rounds of six entries to `enabled`.
    void OnOK() override
    {
        // The order of this list fixes the indexes into `enabled`: 0 is the multiple values box
        // and 5 is the value type combo, which a test below reads by number. Add new controls at
        // the end.
        for (const int id : {MultipleCheck, DiscreteRadio, RangeRadio, DiscreteAndRangeRadio, PlaceInGroupCheck,
                 ValueTypeCombo})
            enabled.push_back(::IsWindowEnabled(GetDlgItem(id)) != FALSE);
        groupShown = ::IsWindowVisible(GetDlgItem(PlaceInGroupCheck)) != FALSE;
        multipleShown = ::IsWindowVisible(GetDlgItem(MultipleCheck)) != FALSE;
        name = CString(ControlText(GetDlgItem(NameEdit)));
        RVCreateNewPromptingVarDlg::OnOK();
    }
    std::vector<bool> enabled;
    bool groupShown = false;
    bool multipleShown = false;
    CString name;
};

// Drives the dialog by scripts over a real report. The model is a member, so what OK stored in it
// can be checked after the dialog has closed, and the dialog is declared after the model so that
// it is destroyed first.
class PromptingVarDialogTest : public ::testing::Test {
protected:
    PromptingVarDialogTest() { fresh(nullptr); }

    // Starts again with a new model in create mode, while the report and the parameters already in
    // it stay. A test that uses filter information calls this again, because the constructor set
    // the model up without any.
    void fresh(const VOLAPFilterInfo* info)
    {
        m_model = std::make_unique<RVCreateNewPromptingVarModel>();
        m_model->setupCreate(m_report.report.fields, 0, info);
    }

    // Returns how the dialog ended, IDOK or IDCANCEL, and keeps the dialog object so that its
    // recorded members can be read. The filter information is not const here, unlike in `fresh`,
    // because OK writes the accepted values into it.
    INT_PTR run(const std::string& steps, VOLAPFilterInfo* info = nullptr)
    {
        m_dialog = std::make_unique<PromptingVarTestDialog>(nullptr, *m_report.report.document, *m_model, info);
        return RunFormatDialog(*m_dialog, steps);
    }
    // Steps that add `text` from the value entry of the default values dialog.
    static std::string addDefault(const std::string& text) { return ReplaceEditText(17509, text) + "click 17345\n"; }
    RDPromptingVarFieldDefinition* parameter(const char16_t* name)
    {
        return m_report.report.fields->findPromptingVarFieldByName(CString(name));
    }
    // Hands the command over to the document, so the caller must not delete it afterwards. A
    // failed ASSERT in here leaves only this helper and the calling test runs on, which is why
    // tests check the parameter they look up.
    void execute(CSCommand* command)
    {
        ASSERT_NE(command, nullptr);
        ASSERT_EQ(m_report.report.document->executeCommand(command), 0u);
    }

    FormatDialogResources m_resources;
    reporttest::EditedReport m_report;
    std::unique_ptr<RVCreateNewPromptingVarModel> m_model;
    std::unique_ptr<PromptingVarTestDialog> m_dialog;
};

TEST_F(PromptingVarDialogTest, ANewStringParameterTakesItsDefaultValuesFromTheDefaultValuesDialog)
{
    // The last two clicks both press OK (1 is IDOK): the first closes the default values dialog
    // and the second the parameter dialog. With only one of them the outer dialog would never be
    // accepted.
    const std::string steps = ReplaceEditText(16987, "Region") + ReplaceEditText(16989, "Which region?")
        + "click 17570\n" + addDefault("North") + addDefault("South") + addDefault("West") + "click 1\nclick 1\n";
    ASSERT_EQ(run(steps), IDOK);
    ASSERT_EQ(m_model->m_pickList.getCount(), 3);
    std::unique_ptr<CSCommand> command(m_model->makeCommand(m_report.report.document, true));
    ASSERT_TRUE(dynamic_cast<RDNewPromptVarCommand*>(command.get()));
    const RDPromptVarProperties properties = m_model->properties();
    EXPECT_EQ(properties.name, CString(u"Region"));
    EXPECT_EQ(properties.promptText, CString(u"Which region?"));
    EXPECT_EQ(properties.valueType, RDFieldDefinitionInterface::StringType);
    EXPECT_EQ(properties.discrete, 1);
    EXPECT_EQ(properties.disallowEditing, 0);
    // The smart pointer gives the command up here because the document takes it over. Up to this
    // line a failed ASSERT still frees it.
    execute(command.release());
    const RDPromptingVarFieldDefinition* made = parameter(u"Region");
    ASSERT_NE(made, nullptr);
    // The count must be right before the entries are indexed, since reading entry 2 of a shorter
    // list would be undefined.
    ASSERT_EQ(made->getDefaultValues().size(), 3u);
    EXPECT_EQ(made->getDefaultValues()[0].text, CString(u"North"));
    EXPECT_EQ(made->getDefaultValues()[2].text, CString(u"West"));
}

TEST_F(PromptingVarDialogTest, BracesTypedIntoTheNameAreDropped)
{
    // The braces go in as keystrokes. The name recorded before OK was handled is already "Region",
    // so the edit box itself drops them and not just the model.
    ASSERT_EQ(run("click 16987\ntype {Re}gion\nclick 1\n"), IDOK);
    EXPECT_EQ(m_dialog->name, CString(u"Region"));
    EXPECT_EQ(m_model->m_name, CString(u"Region"));
}

TEST_F(PromptingVarDialogTest, ChoosingBooleanShowsTheGroupAndOffersTheBooleanTexts)
{
    ASSERT_EQ(run(ReplaceEditText(16987, "Flag") + "pick 16988 Boolean\nclick 17524\n" + ReplaceEditText(17526, "7")
                  + "click 1\n"),
        IDOK);
    EXPECT_TRUE(m_dialog->groupShown);
    EXPECT_FALSE(m_dialog->multipleShown);
    // The script adds no values, so both entries come from picking Boolean alone.
    EXPECT_EQ(m_model->m_pickList.getCount(), 2) << "the false and the true text";
    EXPECT_EQ(m_model->m_groupNumber, 7);
    EXPECT_EQ(m_model->m_placeInGroup, 1);
}

TEST_F(PromptingVarDialogTest, SwitchingAwayFromBooleanEmptiesThePickList)
{
    // Picking Boolean first puts two texts into the list. They would be meaningless as numbers, so
    // the second pick has to leave the list empty and bring the multiple values box back.
    ASSERT_EQ(run(ReplaceEditText(16987, "Flag") + "pick 16988 Boolean\npick 16988 Number\nclick 1\n"), IDOK);
    EXPECT_EQ(m_model->m_pickList.getCount(), 0);
    EXPECT_EQ(m_model->m_valueType, RDFieldDefinitionInterface::NumberType);
    EXPECT_TRUE(m_dialog->multipleShown);
}

TEST_F(PromptingVarDialogTest, OkRefusesWithTheMessageOfTheFailedCheck)
{
    RDPromptVarProperties taken;
    taken.name = u"Taken";
    // The parameter has to be in the report before the loop starts, because the first case
    // collides with its name. The cases only fill a model and run no command, so the name "G"
    // stays free for all three that use it.
    execute(new RDNewPromptVarCommand(m_report.report.document, taken));
    struct Case {
        std::string steps;
        INT_PTR result;
        std::u16string message;
    };
    // A refused OK leaves the dialog open, so those scripts end with Cancel (2 is IDCANCEL) to get
    // out. The group numbers sit on the upper edge: 255 is accepted, 256 is refused, and "x1",
    // which is no number, gets the same message as one out of range.
    const std::vector<Case> cases = {
        {ReplaceEditText(16987, "Taken") + "click 1\nclick 2\n", IDCANCEL,
            u"A parameter field named 'Taken' already exists."},
        {ReplaceEditText(16987, "G") + "pick 16988 Boolean\nclick 17524\n" + ReplaceEditText(17526, "256")
                + "click 1\nclick 2\n",
            IDCANCEL, u"A group number must be between 0 and 255."},
        {ReplaceEditText(16987, "G") + "pick 16988 Boolean\nclick 17524\n" + ReplaceEditText(17526, "x1")
                + "click 1\nclick 2\n",
            IDCANCEL, u"A group number must be between 0 and 255."},
        {ReplaceEditText(16987, "G") + "pick 16988 Boolean\nclick 17524\n" + ReplaceEditText(17526, "255")
                + "click 1\n",
            IDOK, u""},
    };
    for (const Case& check : cases) {
        // Messages pile up in the sink, so without this a case would also see the text of the case
        // before it.
        GetHeadlessMessageSink().clear();
        fresh(nullptr);
        EXPECT_EQ(run(check.steps), check.result) << check.steps;
        const std::vector<std::u16string> shown = ShownMessageTexts();
        // Comparing with a whole list of one also fails when the right message is shown twice or
        // is followed by another.
        if (check.message.empty())
            EXPECT_TRUE(shown.empty()) << check.steps;
        else
            EXPECT_EQ(shown, std::vector<std::u16string>{check.message}) << check.steps;
    }
}

TEST_F(PromptingVarDialogTest, FilterInformationWithoutDefaultValuesRefusesOk)
{
    VOLAPFilterInfo info(VOLAPFilterInfo::NewParameterKind, CString(u"[Time]"));
    fresh(&info);
    EXPECT_EQ(run(ReplaceEditText(16987, "Year") + "click 1\nclick 2\n", &info), IDCANCEL);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Select default values before proceeding."});
    // The test for an empty list comes first: it fails the check if OK was never reached, and it
    // keeps index 5 from being read out of range.
    EXPECT_FALSE(m_dialog->enabled.empty() || m_dialog->enabled[5]) << "the value type is the filter's";
}

TEST_F(PromptingVarDialogTest, AnEditRunBuildsTheEditCommandAndKeepsTheName)
{
    RDPromptVarProperties old;
    old.name = u"Region";
    old.promptText = u"Old prompt";
    execute(new RDNewPromptVarCommand(m_report.report.document, old));
    // This function creates its own dialog, so `run` cannot drive it. The script is installed by
    // hand as the event source instead.
    CSCommand* command = nullptr;
    InputDriver driver;
    std::istringstream script(ReplaceEditText(16989, "New prompt") + "click 17521\nclick 17565\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const uint32_t status
        = RunEditParameterFieldDialog(nullptr, *m_report.report.document, *parameter(u"Region"), command, nullptr);
    // Restored before any ASSERT can return early, as the driver is a local and must not remain
    // the event source after the test ends.
    SetEventSource(previous);
    ASSERT_EQ(status, 0u);
    ASSERT_TRUE(dynamic_cast<RDEditPromptVarCommand*>(command));
    execute(command);
    const RDPromptingVarFieldDefinition* edited = parameter(u"Region");
    EXPECT_EQ(edited->getPromptText(), CString(u"New prompt"));
    EXPECT_EQ(edited->getEnableMultipleValues(), 1);
    EXPECT_EQ(edited->getDiscreteAndRange(), 1);
}

TEST_F(PromptingVarDialogTest, CancelBuildsNoCommand)
{
    CString name;
    // Starts as a pointer that is not null and is never followed, so the null found at the end
    // proves that the function cleared it.
    CSCommand* command = reinterpret_cast<CSCommand*>(this);
    InputDriver driver;
    std::istringstream script(ReplaceEditText(16987, "Region") + "click 2\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const uint32_t status = RunNewParameterFieldDialog(nullptr, *m_report.report.document, name, command, nullptr);
    SetEventSource(previous);
    // Cancelling is not an error: the status is 0 as after OK, and only the null command tells the
    // caller that nothing is to be run.
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(parameter(u"Region"), nullptr);
}

TEST_F(PromptingVarDialogTest, LinkModeAppliesTheFirstValueSetOfTheChosenName)
{
    VOLAPFilterInfo info(VOLAPFilterInfo::LinkKind, CString(u"[Region]"));
    // Both sets carry the same name but differ in count and in the multiple values flag. Two
    // values with the flag set can therefore only come from the first.
    for (const auto& [name, values, multiple] : {std::tuple{u"Regions", 2, 1}, std::tuple{u"Regions", 1, 0}}) {
        auto set = std::make_unique<CPromptFieldValues>();
        set->setName(CString(name));
        set->m_multipleValues = static_cast<int16_t>(multiple);
        // Range without discrete is what the model holds as choice 1, checked below.
        set->m_discrete = 0;
        set->m_range = 1;
        set->getPickList().setValueType(RDFieldDefinitionInterface::StringType);
        for (int i = 0; i < values; ++i)
            ASSERT_TRUE(set->getPickList().addValueCopy(
                CPromptValueData(CString::FromUtf8("v" + std::to_string(i)), CString(), 11)));
        ASSERT_TRUE(info.addValueSet(std::move(set)));
    }
    fresh(&info);
    ASSERT_EQ(run("pick 1095 Regions\nclick 1\n", &info), IDOK);
    EXPECT_EQ(m_model->m_linkName, CString(u"Regions"));
    EXPECT_EQ(m_model->m_pickList.getCount(), 2) << "the first set of the name";
    EXPECT_EQ(m_model->m_multipleValues, 1);
    EXPECT_EQ(m_model->m_discreteOrRange, 1);
    EXPECT_EQ(info.getAcceptedValues().getCount(), 2) << "the values go to the filter";
    const RDPromptVarProperties properties = m_model->properties();
    // The script leaves the name box alone, so the name of the properties comes from the link that
    // was picked.
    EXPECT_EQ(properties.name, CString(u"Regions"));
    EXPECT_EQ(properties.range, 1);
}

} // namespace
