// The running total expert on the sample report orders-by-country.rpt:
// the default name, the operation lists and their parameter, the field
// rows' tests, and the conditions a person sets with the radios and ">".
#include "designer/experts/VRTotalEditDialog.h"

#include "commands/groups/RDEditRunningTotalCommand.h"
#include "commands/groups/RDNewRunningTotalCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace groupsheettest;
using formatdialogtest::ReplaceEditText;
using formatdialogtest::RunFormatDialog;

// The evaluate field just before OK.
class RTotalDialogProbe : public VRTotalEditDialog {
public:
    using VRTotalEditDialog::VRTotalEditDialog;
    void OnOK() override
    {
        // Read before the base class runs, because the field is expected to be gone from the model
        // once OK is done. Each OK click overwrites it, so the last click counts.
        evaluateFieldAtOk = model().evaluate.field;
        VRTotalEditDialog::OnOK();
    }
    RDFieldDefinition* evaluateFieldAtOk = nullptr;
};

class VRTotalEditDialogTest : public GroupSheetReportTest {
protected:
    // Gives the names in list order, so a position in the result is the index that chooseOperation
    // and codeAt take, not the operation code.
    std::vector<std::string> operationNames(const VRTotalEditDialogModel& model)
    {
        std::vector<std::string> names;
        for (const CString& name : model.getOperationNames())
            names.push_back(name.ToUtf8());
        return names;
    }
    // Adds a running total of order_lines.quantity with operation 0 and no condition fields
    // straight through the manager, without the dialog. It returns null when creation fails, since
    // EXPECT lets the helper go on.
    RDRunningTotalFieldDefinition* makeRunningTotal(const char* name)
    {
        RDRunningTotalFieldDefinition* total = nullptr;
        EXPECT_EQ(m_manager->createRunningTotalField(databaseField("order_lines.quantity"), 0, nullptr, 0,
                      CString::FromUtf8(name), nullptr, nullptr, 0, total),
            0u);
        return total;
    }
    // Each step is one line of the driver's script and ends with its own newline, so steps can be
    // joined with plus signs.
    static std::string pick(int id, const std::string& text) { return "pick " + std::to_string(id) + " " + text + "\n"; }
    static std::string click(int id) { return "click " + std::to_string(id) + "\n"; }
};

TEST_F(VRTotalEditDialogTest, ANewRunningTotalIsNamedAfterTheLastNumberInUse)
{
    {
        VRTotalEditDialogModel model(definition(), false, false, nullptr);
        ASSERT_EQ(model.prepare(), 0u);
        EXPECT_EQ(model.name.ToUtf8(), "RTotal0");
    }
    // Now RTotal0, RTotal1 and rtotal2 exist. The next name is RTotal2: the lower-case one does
    // not count as taken, so the last number in use is 1.
    makeRunningTotal("RTotal0");
    makeRunningTotal("RTotal1");
    makeRunningTotal("rtotal2");
    VRTotalEditDialogModel model(definition(), false, false, nullptr);
    ASSERT_EQ(model.prepare(), 0u);
    EXPECT_EQ(model.name.ToUtf8(), "RTotal2") << "names compare exactly";
}

TEST_F(VRTotalEditDialogTest, TheOperationListsAndTheirParameterFollowTheFieldsType)
{
    GroupSheetItems items;
    VRTotalEditDialogModel model(definition(), false, false, nullptr);
    ASSERT_EQ(model.prepare(), 0u);
    EXPECT_EQ(model.operation, 0) << "no field: index and code 0";
    EXPECT_EQ(operationNames(model).size(), 8u);

    // A string field offers no sum, so the selection moves from code 0 to the first entry,
    // maximum, which has code 4.
    ASSERT_TRUE(model.chooseField(VRTotalEditDialogModel::SummarizedRow, databaseField("customers.country")));
    EXPECT_EQ(operationNames(model), (std::vector<std::string>{"maximum", "minimum", "count", "distinct count",
                                         "Nth largest", "Nth smallest", "mode", "Nth most frequent"}));
    EXPECT_EQ(model.operation, 4);
    // The argument is a list position and model.operation is a code, and the two differ: position
    // 4, "Nth largest", is code 15. Likewise position 3, "distinct count", is code 9, and code 18
    // is found at position 7.
    model.chooseOperation(4, true);
    EXPECT_EQ(model.operation, 15);
    EXPECT_TRUE(model.showsNEdit());
    EXPECT_EQ(model.extraLabel(), VRTotalEditDialogModel::NLabelText);
    EXPECT_EQ(model.nValue, 1);
    EXPECT_EQ(model.codeAt(3), 9);
    EXPECT_EQ(model.indexOf(18), 7);

    // Changing from a string to a number replaces the list of 8 by one of 19 and moves the
    // selection back to code 0, dropping the "Nth largest" chosen above.
    ASSERT_TRUE(model.chooseField(VRTotalEditDialogModel::SummarizedRow, databaseField("order_lines.unit_price")));
    ASSERT_EQ(operationNames(model).size(), 19u);
    EXPECT_EQ(model.operation, 0);
    // Position 14 is the percentile in this list. Its parameter starts at 50, where that of an Nth
    // operation starts at 1.
    model.chooseOperation(14, true);
    EXPECT_EQ(model.extraLabel(), VRTotalEditDialogModel::PLabelText);
    EXPECT_EQ(model.nValue, 50);

    struct Case {
        int16_t value;
        bool valid;
    };
    // P may be 0 to 100, both ends included. N, tried below at position 16, starts at 1, so the
    // same value 0 passes here and fails there.
    for (const Case& test : {Case{0, true}, Case{100, true}, Case{101, false}}) {
        model.nValue = test.value;
        EXPECT_EQ(model.isNValid(), test.valid) << "P = " << test.value;
    }
    model.chooseOperation(16, true);
    for (const Case& test : {Case{0, false}, Case{1, true}, Case{101, false}}) {
        model.nValue = test.value;
        EXPECT_EQ(model.isNValid(), test.valid) << "N = " << test.value;
    }
    model.chooseOperation(10, true);
    EXPECT_EQ(model.extraLabel(), VRTotalEditDialogModel::WithLabelText);
    EXPECT_FALSE(model.isOkEnabled()) << "a correlation needs its second field";
}

TEST_F(VRTotalEditDialogTest, EachRowTestsTheFieldItTakes)
{
    RDFieldDefinition* country = databaseField("customers.country");
    RDFieldDefinition* quantity = databaseField("order_lines.quantity");
    // The summary is taken from an object of the sample report, so the reset row is tried with a
    // field that really is in use there.
    auto* object = dynamic_cast<RDFieldObject*>(FindHistoryObject(*m_document, "SumofAmount2"));
    ASSERT_NE(object, nullptr);
    RDFieldDefinition* summary = object->getFieldDefinition()->asFieldDefinition();
    RDFieldDefinition* total = makeRunningTotal("RTotal0");
    struct Case {
        VRTotalEditDialogModel::FieldRow row;
        RDFieldDefinition* field;
        bool passes;
    };
    // The second field must be a number: quantity passes and the string country does not. The
    // summarized and evaluate rows take a string, and the reset row takes a summary. A running
    // total is refused as reset and as evaluate field.
    const Case cases[] = {{VRTotalEditDialogModel::SummarizedRow, country, true},
        {VRTotalEditDialogModel::SecondRow, quantity, true}, {VRTotalEditDialogModel::SecondRow, country, false},
        {VRTotalEditDialogModel::ResetRow, summary, true}, {VRTotalEditDialogModel::EvaluateRow, country, true},
        {VRTotalEditDialogModel::ResetRow, total, false}, {VRTotalEditDialogModel::EvaluateRow, total, false}};
    for (const Case& test : cases) {
        EXPECT_EQ(VRTotalEditDialogModel::passesRowTest(test.row, *test.field), test.passes)
            << test.row << " " << test.field->getFormulaName().ToUtf8();
    }
    EXPECT_FALSE(VRTotalEditDialogModel::isOffered(*total)) << "the list offers no running total";
}

TEST_F(VRTotalEditDialogTest, AStringSecondFieldIsRefusedAsAnInvalidFieldSelection)
{
    VRTotalEditDialogModel model(definition(), false, false, nullptr);
    RDFieldDefinition* quantity = databaseField("order_lines.quantity");
    RTotalDialogProbe dialog(model, nullptr);
    // The first OK click comes right after the refused string field and must do nothing, because a
    // correlation without its second field keeps OK disabled. If it worked, the dialog would end
    // there with no second field, and the later steps for order_lines.discount would never run.
    const std::string steps = pick(VRTotalEditDialog::FieldList, "order_lines.quantity") +
        click(VRTotalEditDialog::SummarizedButton) + pick(VRTotalEditDialog::OperationList, "correlation") +
        pick(VRTotalEditDialog::FieldList, "customers.country") + click(VRTotalEditDialog::SecondButton) +
        click(1) + pick(VRTotalEditDialog::FieldList, "order_lines.discount") +
        click(VRTotalEditDialog::SecondButton) + click(1);
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(formatdialogtest::ShownMessageTexts(), std::vector<std::u16string>{u"Invalid field selection"});
    // Checked first because front() on an empty list is undefined.
    ASSERT_FALSE(GetHeadlessMessageSink().shown().empty());
    EXPECT_EQ(GetHeadlessMessageSink().shown().front().caption, u"Lumora Reports");
    EXPECT_EQ(model.summarizedField, quantity);
    EXPECT_EQ(model.operation, 10);
    ASSERT_NE(model.secondField, nullptr) << "OK stayed disabled while the second field was refused";
    EXPECT_EQ(model.secondField->getFormulaName().ToUtf8(), "order_lines.discount");
}

TEST_F(VRTotalEditDialogTest, ForEachRecordAfterAFieldReturnsNoEvaluateField)
{
    // Both runs share these steps: summarize quantity, then evaluate on each change of
    // customers.country. The first run presses OK at once; the second goes back to the "each
    // record" radio first, so only that click can explain the different result.
    const std::string fieldSteps = pick(VRTotalEditDialog::FieldList, "order_lines.quantity") +
        click(VRTotalEditDialog::SummarizedButton) + click(VRTotalEditDialog::EvaluateFieldRadio) +
        pick(VRTotalEditDialog::FieldList, "customers.country") + click(VRTotalEditDialog::EvaluateFieldButton);
    {
        VRTotalEditDialogModel model(definition(), false, false, nullptr);
        RTotalDialogProbe dialog(model, nullptr);
        ASSERT_EQ(RunFormatDialog(dialog, fieldSteps + click(1)), IDOK);
        EXPECT_EQ(model.evaluate.kind, RDRTotalConditionRef::OnChangeOfField);
        ASSERT_NE(model.evaluate.field, nullptr);
        EXPECT_EQ(model.evaluate.field->getFormulaName().ToUtf8(), "customers.country");
    }
    // A new model and dialog, since the first run has already filled its own with a condition.
    VRTotalEditDialogModel model(definition(), false, false, nullptr);
    RTotalDialogProbe dialog(model, nullptr);
    ASSERT_EQ(RunFormatDialog(dialog, fieldSteps + click(VRTotalEditDialog::EachRecordRadio) + click(1)), IDOK);
    // The radio changes the kind only. The probe still sees the field when OK is clicked, and it
    // is null afterwards, so a later change must not count on the radio to clear it.
    EXPECT_NE(dialog.evaluateFieldAtOk, nullptr) << "the field stays until OK";
    EXPECT_EQ(model.evaluate.kind, 0u);
    EXPECT_EQ(model.evaluate.field, nullptr);

    std::unique_ptr<RDNewRunningTotalCommand> command(model.buildNewCommand());
    ASSERT_NE(command, nullptr);
    // release() gives the command away to the document, so the test must not use it again.
    ASSERT_EQ(m_document->executeCommand(command.release()), 0u);
    // The script never touches the name box, so the new total has the default name RTotal0.
    RDRunningTotalFieldDefinition* total = m_manager->findRunningTotalField(CString(u"RTotal0"));
    ASSERT_NE(total, nullptr);
    // A condition object exists even for "each record"; it is its kind 0 and null field that say
    // so.
    ASSERT_NE(total->getEvaluateCondition(), nullptr);
    EXPECT_EQ(total->getEvaluateCondition()->getConditionKind(), 0u);
    EXPECT_EQ(total->getEvaluateCondition()->getField(), nullptr);
}

TEST_F(VRTotalEditDialogTest, ADuplicateNameIsRefusedAndAnUnchangedEditRecordsNothing)
{
    RDRunningTotalFieldDefinition* existing = makeRunningTotal("Taken");
    ASSERT_NE(existing, nullptr);
    {
        VRTotalEditDialogModel model(definition(), false, false, nullptr);
        RTotalDialogProbe dialog(model, nullptr);
        // OK is refused because of the name, so the script needs Cancel to end the dialog.
        // IDCANCEL as the result proves that the first click did not close it.
        const std::string steps = pick(VRTotalEditDialog::FieldList, "order_lines.quantity") +
            click(VRTotalEditDialog::SummarizedButton) + ReplaceEditText(VRTotalEditDialog::NameEdit, "Taken") +
            click(1) + click(2);
        EXPECT_EQ(RunFormatDialog(dialog, steps), IDCANCEL);
        EXPECT_EQ(formatdialogtest::ShownMessageTexts(),
            std::vector<std::u16string>{u"Running Total name already exists!"});
        // The refused name must not reach the model.
        EXPECT_TRUE(model.name.IsEmpty());
    }
    VRTotalEditDialogModel model(definition(), true, false, nullptr);
    model.loadFrom(*existing);
    RTotalDialogProbe dialog(model, nullptr);
    // The total keeps its own name, "Taken", and OK accepts it: in an edit, the name of the edited
    // total is no duplicate.
    ASSERT_EQ(RunFormatDialog(dialog, click(1)), IDOK);
    // Null stands for an edit without changes, so a caller must test for it before executing; here
    // it keeps an empty step out of the undo history.
    EXPECT_EQ(model.buildEditCommand(), nullptr);
    // chooseOperation wants a list position, so code 1 is first turned into one by indexOf.
    model.chooseOperation(model.indexOf(1), true);
    std::unique_ptr<RDEditRunningTotalCommand> command(model.buildEditCommand());
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(m_document->executeCommand(command.release()), 0u);
    EXPECT_EQ(existing->getOperation(), 1);
}

} // namespace
