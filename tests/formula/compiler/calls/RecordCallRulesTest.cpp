// The evaluation-time declarations, the record functions and the special
// values, read off the compile's status, flags and checked tree.
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

// The trees are read as the call rules leave them, before any folding.
class RecordCallRulesTest : public CompilerTest {
protected:
    // The flag is inherited, so it is set in the body and not in an initializer list. GoogleTest
    // constructs the fixture before it calls SetUp, so the flag is already off when a test
    // compiles. With simplifying on, the expected trees could differ from what the call rules
    // alone produce.
    RecordCallRulesTest() { simplifies = false; }
};

// A declaration sets the evaluation time of the whole formula, and a second one is accepted only
// if it agrees with the first.
TEST_F(RecordCallRulesTest, EvaluationTimeDeclarationsFixTheTimeOnce)
{
    const Outcome printing = compile(u"WhilePrintingRecords; 1");
    EXPECT_EQ(printing.status, 0u);
    EXPECT_EQ(printing.evaluationTime, FLEvaluationTime::WhilePrintingRecords);
    EXPECT_EQ(printing.flags.printsRecords, 1);
    // The declaration leaves the constant 0 in its place, and the sequence goes on to the 1 that
    // is the formula's value.
    EXPECT_EQ(printing.tree, "(seq 0 1)");
    const Outcome reading = compile(u"WhileReadingRecords; 1");
    EXPECT_EQ(reading.evaluationTime, FLEvaluationTime::WhileReadingRecords);
    EXPECT_EQ(reading.flags.readsRecords, 1);
    // The error covers the second declaration only. "WhileReadingRecords; " is 21 characters long,
    // so the span starts at 21, and the 20 characters of WhilePrintingRecords put its end, which
    // is exclusive, at 41.
    const Outcome conflict = compile(u"WhileReadingRecords; WhilePrintingRecords; 1");
    EXPECT_EQ(conflict.status, 29233u);
    EXPECT_EQ(conflict.start, 21u);
    EXPECT_EQ(conflict.end, 41u);
    EXPECT_EQ(compile(u"BeforeReadingRecords; BeforeReadingRecords; 1").status, 0u);
    EXPECT_EQ(compile(u"WhilePrintingRecords(1)").status, 29216u);
}

TEST_F(RecordCallRulesTest, RecordFunctionsTakeOneFieldAndBecomeNodesOfTheirOwn)
{
    // A node lists its kind, the function's name and the field. The refused rows differ in cause:
    // an argument that is no field (29208), one argument too many (29216), a special value (29229)
    // and the photo field (29228). IsNull accepts that same photo field, so this last limit
    // belongs to Previous and not to the whole family. An empty tree marks a row whose tree is not
    // compared.
    const struct {
        const char16_t* text;
        uint32_t status;
        const char* tree;
    } rows[] = {
        {u"Previous({Orders.Amount})", 0, "(previous Previous {Orders.Amount})"},
        {u"Next({Orders.Region})", 0, "(next Next {Orders.Region})"},
        {u"PreviousIsNull({Orders.Amount})", 0, "(previous-is-null PreviousIsNull {Orders.Amount})"},
        {u"IsNull({Orders.Photo})", 0, "(is-null IsNull {Orders.Photo})"},
        {u"EvaluateAfter({Orders.Amount}); 1", 0, "(seq (evaluate-after EvaluateAfter {Orders.Amount}) 1)"},
        {u"Previous(1)", 29208, ""},
        {u"IsNull('a')", 29208, ""},
        {u"Previous({Orders.Amount}, 1)", 29216, ""},
        {u"Previous(PageNumber)", 29229, ""},
        {u"NextIsNull(PageNumber)", 29229, ""},
        {u"Previous({Orders.Photo})", 29228, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const Outcome outcome = compile(row.text);
        EXPECT_EQ(outcome.status, row.status);
        if (row.status == 0) {
            EXPECT_EQ(outcome.tree, row.tree);
        }
    }
    // The flag is checked apart from the rows, which look only at status and tree.
    EXPECT_EQ(compile(u"Previous({Orders.Amount})").flags.usesPreviousOrNext, 1);
}

// Using one of these functions moves an undeclared formula to printing time; where the time is
// already fixed earlier, the compile fails with 29236.
TEST_F(RecordCallRulesTest, PrintStateFunctionsNeedAFormulaEvaluatedWhilePrinting)
{
    const Outcome first = compile(u"not OnFirstRecord");
    EXPECT_EQ(first.status, 0u);
    EXPECT_EQ(first.fieldType, RDFieldDefinitionInterface::BooleanType);
    EXPECT_EQ(first.flags.printsRecords, 1);
    EXPECT_EQ(compile(u"DrillDownGroupLevel + 1").fieldType, RDFieldDefinitionInterface::NumberType);
    EXPECT_EQ(compile(u"OnLastRecord", RDFieldDefinitionInterface::RecordSelection).status, 29236u);
    // The declaration comes first and fixes the time before InRepeatedGroupHeader is reached, so
    // the two conflict just as a record selection formula does.
    EXPECT_EQ(compile(u"BeforeReadingRecords; InRepeatedGroupHeader").status, 29236u);
    EXPECT_EQ(compile(u"PreviousIsNull({Orders.Amount})", RDFieldDefinitionInterface::RecordSelection).status,
        29236u);
}

TEST_F(RecordCallRulesTest, SpecialValuesBecomeReferencesToTheReportsSpecialFields)
{
    const Outcome page = compile(u"PageNumber = 1");
    EXPECT_EQ(page.status, 0u);
    EXPECT_EQ(page.fieldType, RDFieldDefinitionInterface::BooleanType);
    EXPECT_EQ(page.flags.printsRecords, 1);
    // An assertion and not an expectation, because the next line indexes the first element.
    ASSERT_EQ(page.compilation.fields.size(), 1u);
    const RDFieldDefinitionInterface* field = page.compilation.fields[0];
    EXPECT_TRUE(field->isSpecialVarField());
    // FLFieldFinderTest expects the same kind, 7, for the text PageNumber, so both ways of
    // reaching the field have to agree.
    EXPECT_EQ(field->getSpecialVarKind(), 7u);
    const Outcome total = compile(u"TotalPageCount");
    EXPECT_EQ(total.status, 0u);
    EXPECT_EQ(total.flags.usesTotalPageCount, 1);
    EXPECT_EQ(compile(u"RecordNumber + GroupNumber").fieldType, RDFieldDefinitionInterface::NumberType);
    EXPECT_EQ(compile(u"ReportTitle & Filename").fieldType, RDFieldDefinitionInterface::StringType);
    EXPECT_EQ(compile(u"PageNumber(1)").status, 29216u);
    // Being a field reference does not exempt a special value: PageNumber needs printing time and
    // gets the same 29236 as OnLastRecord.
    EXPECT_EQ(compile(u"PageNumber", RDFieldDefinitionInterface::RecordSelection).status, 29236u);
}

} // namespace
} // namespace compilertest
