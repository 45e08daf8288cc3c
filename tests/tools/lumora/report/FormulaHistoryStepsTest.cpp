// The formula, SQL-expression and custom-function steps of `lumora
// history` on a copy of the orders-by-country sample: each step, its undo
// and its redo print the command's name and the change the report
// reported; the saved copy holds what the steps left; a text that does not
// compile stops the script with the compiler's message and saves nothing.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/document/CSDoc.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistoryStepCase.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"
#include "tools/lumora/report/HistoryScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Adds nothing to HistorySampleTest, from which runHistoryScript, m_folder and m_report come. The
// first two tests run the whole program and read its output, exit status and saved file; the third
// works on the open report through the small readers further down, which turn part of a document
// into one string to compare.
class FormulaHistoryStepsTest : public HistorySampleTest {};

// One script carries its state from line to line, so the order of the steps matters: the text and
// rename steps need the formula that step 1 made, and each undo takes back the latest command
// still in force. Adding a step in the middle renumbers the later ones in the expected output.
TEST_F(FormulaHistoryStepsTest, EachStepItsUndoAndItsRedoPrintTheCommandAndTheChange)
{
    const fs::path saved = m_folder.path() / "edited.rpt";
    // The undo at step 7 leaves Delete Formula to redo, and the new SQL expression at step 8 then
    // prints "redo: -", because a new command discards whatever was undone before it.
    const ProgramRun run = runHistoryScript("formula new Tax {@Amount} * 0.2\n"
                                     "formula text Tax {@Amount} * 0.25\n"
                                     "formula rename Tax Duty\n"
                                     "undo\n"
                                     "redo\n"
                                     "formula delete Duty\n"
                                     "undo\n"
                                     "sql new Country UPPER(\"customers\".\"country\")\n"
                                     "sql text Country LOWER(\"customers\".\"country\")\n"
                                     "sql delete Country\n"
                                     "function new Twice Function (numberVar x) x * 2\n"
                                     "function delete Twice\n"
                                     "undo\n",
        saved);
    // Stops the test here on failure, since the checks below would read a copy that was not saved.
    ASSERT_EQ(run.status, 0) << run.output;
    // The whole output is compared, so an extra line or a changed hint number fails the test. The
    // undo and redo lines name what the next undo or redo would run, not what the step just did:
    // after step 4 undoes the rename, undo offers Edit Formula and redo offers Rename Formula. An
    // undo or redo reports the same hint as its command, 1013 for the rename in steps 3, 4 and 5.
    EXPECT_EQ(run.output,
        "step 1: formula new Tax {@Amount} * 0.2\n  hint 1010 CSChangeData\n  undo: New Formula\n  redo: -\n"
        "step 2: formula text Tax {@Amount} * 0.25\n  hint 1012 RDChangeFormulaTextData\n  undo: Edit Formula\n"
        "  redo: -\n"
        "step 3: formula rename Tax Duty\n  hint 1013 RDChangeFormulaNameData\n  undo: Rename Formula\n  redo: -\n"
        "step 4: undo\n  hint 1013 RDChangeFormulaNameData\n  undo: Edit Formula\n  redo: Rename Formula\n"
        "step 5: redo\n  hint 1013 RDChangeFormulaNameData\n  undo: Rename Formula\n  redo: -\n"
        "step 6: formula delete Duty\n  hint 1011 CSChangeData\n  undo: Delete Formula\n  redo: -\n"
        "step 7: undo\n  hint 1011 CSChangeData\n  undo: Rename Formula\n  redo: Delete Formula\n"
        "step 8: sql new Country UPPER(\"customers\".\"country\")\n  hint 1060 CSChangeData\n"
        "  undo: New SQL Expression\n  redo: -\n"
        "step 9: sql text Country LOWER(\"customers\".\"country\")\n  hint 1062 RDChangeSQLExpressionTextData\n"
        "  undo: Edit SQL Expression\n  redo: -\n"
        "step 10: sql delete Country\n  hint 1061 CSChangeData\n  undo: Delete SQL Expression\n  redo: -\n"
        "step 11: function new Twice Function (numberVar x) x * 2\n  hint 1073 CSChangeData\n"
        "  undo: New Custom Function\n  redo: -\n"
        "step 12: function delete Twice\n  hint 1074 CSChangeData\n  undo: Delete Custom Function\n  redo: -\n"
        "step 13: undo\n  hint 1074 CSChangeData\n  undo: New Custom Function\n  redo: Delete Custom Function\n"
        "saved "
            + saved.string() + "\n");

    // The copy has the renamed formula, the function its delete's undo gave
    // back, and neither the old name nor the deleted SQL expression.
    const ProgramRun duty = RunLumora("formula check --report " + Quoted(saved.string()) + " '{@Duty}'");
    EXPECT_EQ(duty.status, 0) << duty.output;
    // The formula was renamed after its text was edited, and the delete of step 6 was undone in
    // step 7, so the copy must still resolve {@Duty} and give it a value type.
    EXPECT_NE(duty.output.find("@Duty: currency, length 8\n"), std::string::npos) << duty.output;
    const ProgramRun twice = RunLumora("formula check --report " + Quoted(saved.string()) + " 'Twice(21)'");
    EXPECT_EQ(twice.status, 0) << twice.output;
    // The argument 21 is a constant, so the function itself is the single entry in the list of
    // fields used.
    EXPECT_NE(twice.output.find("fields: {Twice}\n"), std::string::npos) << twice.output;
    EXPECT_EQ(RunLumora("formula check --report " + Quoted(saved.string()) + " '{@Tax}'").status, 1);
    // The script's last undo takes back the delete of Twice, not the earlier delete of Country, so
    // the SQL expression must still be gone.
    EXPECT_EQ(RunLumora("formula check --report " + Quoted(saved.string()) + " '{%Country}'").status, 1);
}

// The program runs once per case, and the checks inside the loop are EXPECTs, so one wrong message
// does not hide the results of the later cases.
TEST_F(FormulaHistoryStepsTest, ABadStepStopsTheScriptAndNothingIsSaved)
{
    struct Case {
        const char* script;
        // What the standard error says after "lumora: history: ".
        std::string error;
    };
    // The cases cover a text that does not compile, names that are taken or malformed, names the
    // report lacks, wrong words after the command, and a formula still in use. Amount cannot be
    // deleted because the report uses it, while the first test can delete Duty, which nothing
    // uses.
    const Case cases[] = {
        {"formula new Tax {@Missing} * 2\n", "line 1: This field name is not known. (29134)"},
        {"formula new Amount 1\n", "line 1: The name Amount is taken by another field of its kind. (22731)"},
        {"formula rename Amount Line{Amount\n", "line 1: A field name cannot hold a brace: Line{Amount (22732)"},
        {"formula text Missing 1\n", "line 1: the report has no formula Missing (14596)"},
        {"formula frobnicate Amount\n",
            "line 1: formula takes new NAME TEXT | text NAME TEXT | rename OLD NEW | delete NAME (14596)"},
        {"sql delete Missing\n", "line 1: the report has no SQL expression Missing (14596)"},
        {"function new Twice\n", "line 1: function takes new NAME TEXT | delete NAME (14596)"},
        {"formula delete Amount\n", "line 1: the report uses the formula Amount; it is not deleted (14596)"},
    };
    // All cases share this path, so a file saved by one would also fail the check in the cases
    // after it.
    const fs::path saved = m_folder.path() / "edited.rpt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ProgramRun run = runHistoryScript(c.script, saved);
        EXPECT_EQ(run.status, 1);
        // Searches rather than compares the whole output, but the prefix and the closing newline
        // pin both ends of the message.
        EXPECT_NE(run.output.find("lumora: history: " + c.error + "\n"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(saved));
    }
}

// The cast is not checked at run time: it relies on the definition's field manager being an
// RDFieldManager. The reference points into the document and must not outlive it.
RDFieldManager& historyFieldsOf(RDReportDocument& document)
{
    return *static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
}

// The report formulas' names and texts, "name=text" each.
std::string reportFormulas(RDReportDocument& document)
{
    std::string listed;
    // The count and the lookup pass the same flag, so that the index runs over the list that was
    // counted.
    for (int32_t i = 0; i < historyFieldsOf(document).getNFormulaFields(true); ++i) {
        const RDFieldDefinitionInterface* formula = historyFieldsOf(document).getFormulaField(i, true);
        // A space follows the last entry too, which is why the expected strings below end in one.
        // Formulas appear in the manager's order, with a new one such as Tax after Amount.
        listed += formula->getName().ToUtf8() + "=" + formula->getFormulaText().ToUtf8() + " ";
    }
    return listed;
}

// The expression's text and the value type its resolve against the
// database gave it; "-" without one.
std::string sqlExpression(RDReportDocument& document)
{
    // The name is fixed here, so the cases must call their expression Doubled; under another name
    // it would read as missing.
    const RDSQLExpressionFieldDefinition* expression = historyFieldsOf(document).findSQLExpressionField(u"Doubled");
    return expression ? expression->getText().ToUtf8() + " of type " + std::to_string(expression->getValueType())
                      : "-";
}

// Gives the text of the function Twice with its "Function (numberVar x)" header, or "-" when the
// field manager finds none.
std::string customFunction(RDReportDocument& document)
{
    const RDCustomFunctionFieldDefinition* function = historyFieldsOf(document).findCustomFunctionField(u"Twice");
    return function ? function->getFormulaText().ToUtf8() : "-";
}

// Each step, then its undo and its redo, leaves the open report as the step
// says; the undo of a delete gives back an SQL expression resolved again.
TEST_F(FormulaHistoryStepsTest, EachStepUndoneAndRedoneLeavesTheReportAsTheStepSays)
{
    // Serves both as the step under test and as the preparation for the text and delete cases.
    const std::string doubled = "sql new Doubled \"order_lines\".\"quantity\" * 2";
    // A case holds its label, the steps run beforehand, the step under test, the reader and what
    // the reader must return after the step. The rename case renames Amount while Tax refers to
    // it, so Tax must come out as {@LineAmount} * 0.2: a rename also rewrites the formulas that
    // use the name.
    const HistoryStepCase cases[] = {
        {"new formula", {}, "formula new Tax {@Amount} * 0.2", reportFormulas,
            "Amount={order_lines.quantity} * {order_lines.unit_price} * (1 - {order_lines.discount}) "
            "Tax={@Amount} * 0.2 "},
        {"formula text", {"formula new Tax 1"}, "formula text Tax 2 * 3", reportFormulas,
            "Amount={order_lines.quantity} * {order_lines.unit_price} * (1 - {order_lines.discount}) Tax=2 * 3 "},
        {"formula rename", {"formula new Tax {@Amount} * 0.2"}, "formula rename Amount LineAmount", reportFormulas,
            "LineAmount={order_lines.quantity} * {order_lines.unit_price} * (1 - {order_lines.discount}) "
            "Tax={@LineAmount} * 0.2 "},
        {"formula delete", {"formula new Tax 1"}, "formula delete Tax", reportFormulas,
            "Amount={order_lines.quantity} * {order_lines.unit_price} * (1 - {order_lines.discount}) "},
        {"new SQL expression", {}, doubled, sqlExpression, "\"order_lines\".\"quantity\" * 2 of type 6"},
        {"SQL expression text", {doubled}, "sql text Doubled \"order_lines\".\"quantity\" * 3", sqlExpression,
            "\"order_lines\".\"quantity\" * 3 of type 6"},
        {"SQL expression delete", {doubled}, "sql delete Doubled", sqlExpression, "-"},
        {"new custom function", {}, "function new Twice Function (numberVar x) x * 2", customFunction,
            "Function (numberVar x) x * 2"},
        {"custom function delete", {"function new Twice Function (numberVar x) x * 2"}, "function delete Twice",
            customFunction, "-"},
    };
    // Several cases create Tax for themselves, which works because they start from the unedited
    // sample; in a report that already had Tax, the name would be refused as taken.
    for (const HistoryStepCase& c : cases)
        ExpectHistoryStepUndoesAndRedoes(m_report, c);
}

} // namespace
