// The summary dialogs on the sample report orders-by-country.rpt (groups
// on customers.country and customers.company): the operation lists by
// value type, the operation's parameter, the percentage bases by location,
// Insert Group, and the edit that changes nothing; through the driver as a
// person clicks them and directly on the models.
#include "designer/experts/VSummaryDialog.h"

#include "commands/groups/RDEditSummaryCommand.h"
#include "commands/groups/RDMultipleSummaryAndGroupsCommand.h"
#include "designer/experts/SummaryDialogs.h"
#include "fields/lists/VCrossTabGroupItem.h"
#include "fields/lists/VCrossTabSummarizedFieldListItem.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace groupsheettest;
using formatdialogtest::ReplaceEditText;
using formatdialogtest::RunFormatDialog;
using formatdialogtest::ShownMessageTexts;

// Captions in the order of the combo box. A position in the result is what chooseOperation takes;
// the operation code is kept apart in each entry.
std::vector<std::string> summaryTestCaptions(const VSummaryDialogModel& model)
{
    std::vector<std::string> captions;
    for (const VSummaryDialogModel::OperationEntry& entry : model.getOperationEntries())
        captions.push_back(entry.caption.ToUtf8());
    return captions;
}

std::vector<std::string> summaryTestTexts(const std::vector<CString>& texts)
{
    std::vector<std::string> result;
    for (const CString& text : texts)
        result.push_back(text.ToUtf8());
    return result;
}

// What the window showed when OK was clicked, before the dialog checks N.
class SummaryDialogProbe : public VInsertSummaryDialog {
public:
    using VInsertSummaryDialog::VInsertSummaryDialog;
    // Looks at the controls before the base class acts, while the window still shows what the
    // person saw. It runs on each OK click, refused ones included, so the values are those of the
    // last click and okClicks counts them all.
    void OnOK() override
    {
        nEditShown = ::IsWindowVisible(GetDlgItem(NEdit)) != FALSE;
        secondFieldShown = ::IsWindowVisible(GetDlgItem(SecondFieldCombo)) != FALSE;
        percentageEnabled = ::IsWindowEnabled(GetDlgItem(PercentageBox)) != FALSE;
        // CB_GETCURSEL counts from 0 and gives -1 when nothing is selected, which is also the
        // starting value of the member.
        locationSelection = static_cast<int32_t>(::SendMessageW(GetDlgItem(LocationCombo), CB_GETCURSEL, 0, 0));
        locationCount = static_cast<int32_t>(::SendMessageW(GetDlgItem(LocationCombo), CB_GETCOUNT, 0, 0));
        nText = CString(ControlText(GetDlgItem(NEdit))).ToUtf8();
        ++okClicks;
        VInsertSummaryDialog::OnOK();
    }
    bool nEditShown = false;
    bool secondFieldShown = false;
    // Starts as true so that a test expecting a disabled box cannot pass when OnOK was never
    // reached.
    bool percentageEnabled = true;
    int32_t locationSelection = -1;
    int32_t locationCount = 0;
    std::string nText;
    int okClicks = 0;
};

class VSummaryDialogTest : public GroupSheetReportTest {
protected:
    // The field combo's entry text of a field, as a person picks it.
    std::string pickField(const char* text)
    {
        // The entry's text is needed for the script before the dialog exists, so a throwaway model
        // of the same report builds its field list and the text is looked up there.
        VInsertSummaryDialogModel model(definition());
        EXPECT_EQ(model.buildLists(), 0u);
        return "pick " + std::to_string(VSummaryDialog::FieldCombo) + " " +
            GroupComboEntryText(model.getFieldList(), text) + "\n";
    }
    // The caption must be written as the combo shows it, including endings such as ", N is:".
    static std::string pickOperation(const char* caption)
    {
        return "pick " + std::to_string(VSummaryDialog::OperationCombo) + " " + caption + "\n";
    }
    // Gives null when the object is no field object, has no field, or its field is not a summary.
    // A null object is fine too, as dynamic_cast passes null through.
    RDSummaryFieldDefinition* summaryOf(RDReportObject* object)
    {
        auto* fieldObject = dynamic_cast<RDFieldObject*>(object);
        RDFieldDefinitionInterface* field = fieldObject ? fieldObject->getFieldDefinition() : nullptr;
        return field ? dynamic_cast<RDSummaryFieldDefinition*>(field->asFieldDefinition()) : nullptr;
    }
};

TEST_F(VSummaryDialogTest, TheOperationListsFollowTheFieldsValueType)
{
    GroupSheetItems items;
    VSummaryDialogModel model(definition());
    // The number handed to typedItem is the field's value type: 6 gives the list for a number, 11
    // that for a string and 12 that for a memo.
    model.chooseField(typedItem(items, "Numeric", 6)->getFieldDefinition(false));
    const std::vector<std::string> numeric = summaryTestCaptions(model);
    ASSERT_EQ(numeric.size(), 19u);
    EXPECT_EQ(numeric.front(), "Sum");
    EXPECT_EQ(numeric[7], "Distinct count");
    EXPECT_EQ(numeric[15], "Pth percentile, P is:");
    EXPECT_EQ(numeric.back(), "Weighted average with");
    // Position and code differ: the percentile stands at position 15 with code 14, the last entry
    // at position 18 with code 12. The running total expert orders its list differently and has
    // the percentile at position 14, so positions cannot be carried over from one dialog to the
    // other.
    EXPECT_EQ(model.getOperationEntries()[15].operation, 14);
    EXPECT_EQ(model.getOperationEntries()[18].operation, 12);

    model.chooseField(typedItem(items, "Text", 11)->getFieldDefinition(false));
    EXPECT_EQ(summaryTestCaptions(model),
        (std::vector<std::string>{"Maximum", "Minimum", "Count", "Distinct count", "Mode", "Nth largest, N is:",
            "Nth smallest, N is:", "Nth most frequent, N is:"}));
    EXPECT_EQ(model.operation, 4) << "sum is not offered for a string: maximum";

    // Only counting is left for a memo, so the operation moves from maximum, code 4, to count,
    // code 6.
    model.chooseField(typedItem(items, "Memo", 12)->getFieldDefinition(false));
    EXPECT_EQ(summaryTestCaptions(model), std::vector<std::string>{"Count"});
    EXPECT_EQ(model.operation, 6);

    // The chart's dialog cuts the list for the same string type down to the two counts. It
    // therefore starts at count, where the plain model started at maximum.
    VChartSummaryDialogModel chart(definition(), true, CString());
    chart.chooseField(typedItem(items, "ChartText", 11)->getFieldDefinition(false));
    EXPECT_EQ(summaryTestCaptions(chart), (std::vector<std::string>{"Count", "Distinct count"}));
    EXPECT_EQ(chart.operation, 6);
}

TEST_F(VSummaryDialogTest, TheNthAndPthOperationsStartTheirParameterAndTheSecondFieldOperationsTakeTheShownField)
{
    GroupSheetItems items;
    VSummaryDialogModel model(definition());
    RDFieldDefinition* second = databaseField("order_lines.quantity");
    model.chooseField(typedItem(items, "Numeric", 6)->getFieldDefinition(false));
    // A second field is handed in each time, as the dialog would pass the one its combo shows. The
    // percentile has no use for it, so the model must leave its own second field null and start P
    // at 50.
    model.chooseOperation(15, second);
    EXPECT_EQ(model.operation, 14);
    EXPECT_EQ(model.nValue, 50);
    EXPECT_EQ(model.secondField, nullptr);
    EXPECT_EQ(model.extraControl(), VSummaryDialogModel::NEditControl);
    model.chooseOperation(12, second);
    EXPECT_EQ(model.operation, 15);
    EXPECT_EQ(model.nValue, 1);
    // Position 8 is the correlation, code 10. It has no N, so the value goes from 1 back to 0, and
    // only now is the offered field kept.
    model.chooseOperation(8, second);
    EXPECT_EQ(model.operation, 10);
    EXPECT_EQ(model.nValue, 0);
    EXPECT_EQ(model.secondField, second);
    EXPECT_EQ(model.extraControl(), VSummaryDialogModel::SecondFieldControl);
    // Going back to the sum must drop the second field again, or it would stay behind in a summary
    // that does not use one.
    model.chooseOperation(0, second);
    EXPECT_EQ(model.secondField, nullptr);
    EXPECT_EQ(model.extraControl(), VSummaryDialogModel::NoExtraControl);
}

TEST_F(VSummaryDialogTest, TheParameterRangeAcceptsPZeroAndRefusesNZeroAnd101)
{
    struct Case {
        int32_t position;
        int32_t value;
        bool valid;
    };
    // The first number is a list position. At 15 the value is P, with 0 to 100 allowed; at 12, 13
    // and 14 it is N, with 1 to 100. The sum at position 0 has no parameter, so even 500 passes.
    const Case cases[] = {{15, 0, true}, {15, 100, true}, {15, 101, false}, {13, 0, false}, {13, 1, true},
        {13, 101, false}, {12, 101, false}, {14, 0, false}, {0, 500, true}};
    GroupSheetItems items;
    VSummaryDialogModel model(definition());
    model.chooseField(typedItem(items, "Numeric", 6)->getFieldDefinition(false));
    for (const Case& test : cases) {
        // Has to come before the value is set, because choosing an operation starts the parameter
        // at its own default, such as 50 for P, and would overwrite the value under test.
        model.chooseOperation(test.position, nullptr);
        model.nValue = test.value;
        EXPECT_EQ(model.isNValueValid(), test.valid) << test.position << " " << test.value;
    }
    // The message follows the chosen operation, so its lower bound is 1 for N and 0 for P,
    // matching the ranges tried above.
    model.chooseOperation(13, nullptr);
    EXPECT_EQ(model.nValueMessage().ToUtf8(), "Enter an integer between 1 and 100.");
    model.chooseOperation(15, nullptr);
    EXPECT_EQ(model.nValueMessage().ToUtf8(), "Enter an integer between 0 and 100.");
}

TEST_F(VSummaryDialogTest, OkRefusesNZeroWithTheBoundsAndKeepsTheDialogOpenButTakesPZero)
{
    const std::string field = pickField("order_lines.quantity");
    {
        SummaryDialogProbe dialog(definition(), nullptr, nullptr);
        // The first click is OK with N at 0, the second is Cancel. Had OK accepted the value, the
        // dialog would have returned IDOK and the Cancel step would have been left over.
        const std::string steps = field + pickOperation("Nth smallest, N is:") +
            ReplaceEditText(VSummaryDialog::NEdit, "0") + "click 1\nclick 2\n";
        EXPECT_EQ(RunFormatDialog(dialog, steps), IDCANCEL) << "the dialog stayed open after the refusal";
        EXPECT_EQ(dialog.okClicks, 1);
        EXPECT_TRUE(dialog.nEditShown);
        EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Enter an integer between 1 and 100."});
    }
    // The refusal above is still in the sink and would spoil the check that P at 0 shows no
    // message.
    GetHeadlessMessageSink().clear();
    SummaryDialogProbe dialog(definition(), nullptr, nullptr);
    // The same steps without typing a value. They are used further down, where the box must still
    // hold the percentile's starting value.
    const std::string steps = field + pickOperation("Pth percentile, P is:") + "click 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, field + pickOperation("Pth percentile, P is:") +
                  ReplaceEditText(VSummaryDialog::NEdit, "0") + "click 1\n"),
        IDOK);
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_EQ(dialog.model().operation, 14);
    EXPECT_EQ(dialog.model().nValue, 0);

    // A new dialog, because the one above has already had its box changed to 0.
    SummaryDialogProbe fresh(definition(), nullptr, nullptr);
    ASSERT_EQ(RunFormatDialog(fresh, steps), IDOK);
    EXPECT_EQ(fresh.nText, "50") << "the box shows P as the operation starts it";
}

TEST_F(VSummaryDialogTest, CorrelationShowsTheSecondFieldComboInsteadOfTheNBox)
{
    SummaryDialogProbe dialog(definition(), nullptr, nullptr);
    // No step picks a second field: the one the combo already shows must be taken when the
    // operation is chosen.
    ASSERT_EQ(RunFormatDialog(dialog, pickField("order_lines.quantity") + pickOperation("Correlation with") +
                  "click 1\n"),
        IDOK);
    EXPECT_TRUE(dialog.secondFieldShown);
    EXPECT_FALSE(dialog.nEditShown);
    EXPECT_EQ(dialog.model().operation, 10);
    ASSERT_NE(dialog.model().secondField, nullptr) << "the combo's field is the second field";
    EXPECT_TRUE(dialog.model().secondField->isNumericField());
}

TEST_F(VSummaryDialogTest, AReportFooterSummaryHasNoPercentageAndGroupTwoOffersTheGrandTotalAndGroupOne)
{
    VInsertSummaryDialogModel model(definition());
    ASSERT_EQ(model.buildLists(), 0u);
    // One entry for the report footer and one for each of the two groups, so position 0 is the
    // grand total and positions 1 and 2 are group levels.
    ASSERT_EQ(model.getLocationEntries().size(), 3u);
    EXPECT_EQ(model.getLocationEntries()[0].text.ToUtf8(), "Grand Total (Report Footer)");
    // The field is chosen first because the percentage entries below spell out the operation and
    // the field, as in "Sum of order_lines.quantity".
    model.chooseField(databaseField("order_lines.quantity"));
    EXPECT_EQ(model.location, 0);
    EXPECT_FALSE(model.isPercentageCheckEnabled());
    EXPECT_TRUE(model.getPercentageEntries().empty());

    // A summary can be a percentage only of something further out. Group 2 therefore offers the
    // grand total and group 1 but not itself, and the report footer above, with nothing outside
    // it, offers none.
    model.chooseLocation(2);
    EXPECT_EQ(model.location, 2);
    EXPECT_TRUE(model.isPercentageCheckEnabled());
    EXPECT_EQ(summaryTestTexts(model.getPercentageEntries()),
        (std::vector<std::string>{"Grand Total: Sum of order_lines.quantity", "Group #1: Sum of order_lines.quantity"}));
    // Ticking the box enables the list of bases, with the grand total, entry 0, selected.
    model.onShowAsPercentage(true);
    EXPECT_TRUE(model.isPercentageBaseEnabled());
    EXPECT_EQ(model.getPercentageSelection(), 0);

    // A median has no percentage form.
    model.chooseOperation(10, nullptr);
    // Position 10 is the median; this is not code 10, which is the correlation. Choosing it also
    // takes back the percentage that was switched on above.
    EXPECT_FALSE(model.isPercentageCheckEnabled());
    EXPECT_EQ(model.showAsPercentage, 0);

    // The same rule seen through the window: the dialog opens at the report footer, so the box is
    // disabled when OK is clicked.
    SummaryDialogProbe dialog(definition(), nullptr, nullptr);
    ASSERT_EQ(RunFormatDialog(dialog, pickField("order_lines.quantity") + "click 1\n"), IDOK);
    EXPECT_FALSE(dialog.percentageEnabled) << "the report footer";
}

TEST_F(VSummaryDialogTest, AHierarchicalGroupDisablesPercentagesAndEnablesSummarizingAcrossIt)
{
    // Area pairs count from 0 while locations keep 0 for the grand total, so pair 0 is the group
    // at location 1.
    definition().getGroupAreaPair(0)->getGroupOptions().setHierarchicalSorting(1);
    VInsertSummaryDialogModel model(definition());
    ASSERT_EQ(model.buildLists(), 0u);
    model.chooseField(databaseField("order_lines.quantity"));
    model.chooseLocation(1);
    EXPECT_FALSE(model.isPercentageCheckEnabled());
    EXPECT_TRUE(model.isAcrossHierarchyEnabled());
    // Group 2 loses its percentages too although only group 1 is hierarchical, while summarizing
    // across the hierarchy depends on the chosen group alone.
    model.chooseLocation(2);
    EXPECT_FALSE(model.isPercentageCheckEnabled());
    EXPECT_FALSE(model.isAcrossHierarchyEnabled()) << "group 2 does not sort hierarchically";

    definition().getGroupAreaPair(0)->getGroupOptions().setHierarchicalSorting(0);
    // The location is chosen again after the option has changed, so that the model works out its
    // state from the group's new setting.
    model.chooseLocation(1);
    EXPECT_TRUE(model.isPercentageCheckEnabled());
}

TEST_F(VSummaryDialogTest, InsertGroupAddsTheNextLevelSelectsItAndOkInsertsBothAsOneCommand)
{
    const int32_t groupsBefore = definition().getNGroups();
    SummaryDialogProbe dialog(definition(), nullptr, nullptr);
    // Insert Group opens a dialog of its own, so the first "click 1" is OK there and the second is
    // OK in the summary dialog. With only one of them the script would stop with the summary
    // dialog still open.
    const std::string steps = pickField("order_lines.quantity") + "click " +
        std::to_string(VSummaryDialog::InsertGroupButton) + "\nclick 1\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    // The grand total, the two groups of the report and the new one make four entries. The new one
    // is last, at position 3, and is selected without any further step.
    EXPECT_EQ(dialog.locationCount, 4);
    EXPECT_EQ(dialog.locationSelection, 3);
    const VInsertSummaryDialogModel& model = dialog.insertModel();
    ASSERT_EQ(model.getLocationEntries().size(), 4u);
    // The script chose no field for the group, so customers.country is what the group dialog
    // proposed by itself.
    EXPECT_EQ(model.getLocationEntries()[3].text.ToUtf8(), "Group #3 Name: customers.country");
    EXPECT_EQ(model.getLocationEntries()[3].level, 3);
    EXPECT_EQ(model.location, 3);
    EXPECT_EQ(model.getNewGroupCount(), 1);

    std::unique_ptr<RDMultipleSummaryAndGroupsCommand> command(dialog.insertModel().buildCommand());
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(m_document->executeCommand(command.release()), 0u);
    ASSERT_EQ(definition().getNGroups(), groupsBefore + 1);
    // Pairs count from 0, so the old number of groups is the index of the one just added.
    const RDGroupAreaPair* added = definition().getGroupAreaPair(groupsBefore);
    EXPECT_EQ(added->getGroupOptions().getConditionField()->getFormulaName().ToUtf8(), "customers.country");
    // The group and its summary went in as one command. If they were two, a single undo would take
    // back only the later one and the count below would be off.
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(definition().getNGroups(), groupsBefore) << "one undo takes the group and the summary back";
}

TEST_F(VSummaryDialogTest, EditSummaryWithNothingChangedRecordsNothingAndAChangeIsOneCommand)
{
    RDReportObject* object = FindHistoryObject(*m_document, "SumofAmount2");
    ASSERT_NE(summaryOf(object), nullptr);
    {
        // RunEditSummaryDialog creates its dialog itself, so there is none to hand to
        // RunFormatDialog, and the script is fed through the event source instead.
        InputDriver driver;
        std::string error;
        std::istringstream script("click 1\n");
        ASSERT_TRUE(driver.readScript(script, error));
        EventSource* previous = SetEventSource(&driver);
        std::unique_ptr<RDEditSummaryCommand> unchanged(RunEditSummaryDialog(definition(), object));
        // Put back while the driver still lives; at the end of this block the source would point
        // at a destroyed object.
        SetEventSource(previous);
        // Null means nothing was changed, so a caller has no command to execute and the undo
        // history gets no empty step.
        EXPECT_EQ(unchanged, nullptr);
    }
    InputDriver driver;
    std::string error;
    std::istringstream script(pickOperation("Average") + "click 1\n");
    ASSERT_TRUE(driver.readScript(script, error));
    EventSource* previous = SetEventSource(&driver);
    std::unique_ptr<RDEditSummaryCommand> command(RunEditSummaryDialog(definition(), object));
    SetEventSource(previous);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(m_document->executeCommand(command.release()), 0u);
    // The summary is looked up through the object again rather than kept from before, so the check
    // does not depend on the command leaving the same definition in place.
    ASSERT_NE(summaryOf(object), nullptr);
    EXPECT_EQ(summaryOf(object)->getOperation(), 1);
    CString undo;
    ASSERT_TRUE(m_document->getUndoCommandName(undo));
    EXPECT_EQ(undo.ToUtf8(), "Change Summary");
}

TEST_F(VSummaryDialogTest, TheChartsSummaryIsChangedInPlaceOnOkAndLeftAloneOnCancel)
{
    RDSummaryFieldDefinition* summary = summaryOf(FindHistoryObject(*m_document, "SumofAmount2"));
    ASSERT_NE(summary, nullptr);
    // Runs the chart's dialog once on the same summary, which it holds by reference, so a change
    // made by one run is still there for the next. The result tells whether the person confirmed.
    const auto run = [&](const std::string& steps, bool hasGroupLevel, const CString& groupText) {
        InputDriver driver;
        std::string error;
        std::istringstream script(steps);
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const bool confirmed = RunChartSummaryDialog(definition(), *summary, hasGroupLevel, groupText);
        SetEventSource(previous);
        return confirmed;
    };
    // Cancel comes first, while the operation is still the sum, code 0. After the confirmed run
    // the code would already be 1 and would prove nothing.
    EXPECT_FALSE(run(pickOperation("Average") + "click 2\n", true, CString()));
    EXPECT_EQ(summary->getOperation(), 0) << "Cancel leaves the definition";
    // Here OK writes to the definition itself; unlike Edit Summary, no command comes back to be
    // executed.
    EXPECT_TRUE(run(pickOperation("Average") + "click 1\n", false, CString()));
    EXPECT_EQ(summary->getOperation(), 1);
    EXPECT_FALSE(summary->isPercentageSummary());

    VChartSummaryDialogModel model(definition(), true, CString(u"customers.country"));
    model.initFromSummary(*summary);
    EXPECT_EQ(model.location, 2);
    model.chooseField(summary->getSummarizedField());
    // The summary is an average by now, so the model is set to position 0, the sum, before the
    // percentage entries are read.
    model.chooseOperation(0, nullptr);
    ASSERT_EQ(model.getPercentageEntries().size(), 2u);
    // The group's text is given by the caller and starts the entry. "customers.country" has 17
    // characters and the colon and space add 2, hence 19.
    EXPECT_EQ(model.getPercentageEntries()[1].Left(19).ToUtf8(), "customers.country: ");
    // The same group text but with the first flag false: the text alone does not make a
    // group-level percentage available.
    VChartSummaryDialogModel noGroupLevel(definition(), false, CString(u"customers.country"));
    noGroupLevel.chooseField(summary->getSummarizedField());
    EXPECT_FALSE(noGroupLevel.isPercentageCheckEnabled()) << "the caller allows no group-level percentage";
}

TEST_F(VSummaryDialogTest, ACrossTabSummarySwitchedToColumnTakesTheInnermostColumnGrouping)
{
    GroupSheetItems rows;
    GroupSheetItems columns;
    for (const char* name : {"customers.country"})
        rows.add(new VCrossTabGroupItem(CString::FromUtf8(name), RDGroupOptions(databaseField(name)), 0xFFFFFFFFu,
            CString(), 0));
    // The order of adding is the nesting: order_date is the outer column and product_name, added
    // last, the innermost one.
    for (const char* name : {"orders.order_date", "products.product_name"})
        columns.add(new VCrossTabGroupItem(CString::FromUtf8(name), RDGroupOptions(databaseField(name)), 0xFFFFFFFFu,
            CString(), 0));
    VCrossTabSummarizedFieldListItem item(CString(u"quantity"), databaseField("order_lines.quantity"), 0, 0, nullptr);
    // The item starts as a percentage of its row, so the test can watch the change to the column.
    item.setPercentageMode(VCrossTabSummaryDialogModelBase::RowPercentage);
    VCrossTabSummaryDialogModel model(definition(), item, &rows, &columns);
    model.startFromItem();
    model.chooseField(databaseField("order_lines.quantity"));
    // Location 2 stands for the row and 3 for the column. With the row chosen, the bases are the
    // total and the one row grouping.
    EXPECT_EQ(model.location, 2);
    EXPECT_EQ(summaryTestTexts(model.getPercentageEntries()),
        (std::vector<std::string>{"Total: Sum of order_lines.quantity", "customers.country: Sum of order_lines.quantity"}));
    model.chooseRow(false);
    EXPECT_EQ(model.location, 3);
    // Bases count from the total: 0 is the total, 1 order_date, 2 product_name. Switching to the
    // column thus selects the innermost grouping and not the total.
    EXPECT_EQ(model.percentageBase, 2);
    EXPECT_EQ(model.getPercentageSelection(), 2);
    EXPECT_EQ(model.getPercentageEntries().back().ToUtf8(), "products.product_name: Sum of order_lines.quantity");
    // Writes the choices back to the item, which held the row mode until now; mode and base must
    // both arrive, as the base counts within the groupings of that mode.
    model.applyToItem();
    EXPECT_EQ(item.getPercentageMode(), VCrossTabSummaryDialogModelBase::ColumnPercentage);
    EXPECT_EQ(item.getPercentageBase(), 2);
}

} // namespace
