/*
 * Checks what compiling a whole formula gives: the status, the type and byte length of the result,
 * the span an error points at, and the flags and fields recorded on the way. The tests hand a
 * text, and where it matters a formula kind, syntax or wanted type, to the fixture's compile
 * helper and compare the outcome it returns. Tables drive the tests of result types, where a type
 * and length are compared only after a compile that succeeded.
 */
#include "formula/tree/FormulaTreeLimits.h"
#include "tests/formula/FormulaSyntaxes.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

constexpr uint32_t Default = 0;

// The failing rows hold zeros in fieldType and length, which are placeholders and not expected
// values.
struct TypedRow {
    const char16_t* text;
    uint32_t syntax;
    uint32_t status;
    int32_t fieldType;
    uint32_t length;
};

class FLFormCompilerTest : public CompilerTest {};

TEST_F(FLFormCompilerTest, AFormulaWithoutCallsCompilesToTheTypeOfItsLastStatement)
{
    // Text lengths are bytes: two for a character and two for the end. 'a' is 4 bytes and a join
    // drops one of the two ends, so 306 is 4 + 304 - 2, with 304 for the longest text of a number.
    // The Basic row that assigns only x never gives Formula a value, so its result has no type and
    // fails with 29262.
    const TypedRow rows[] = {
        {u"1 + 2", Default, 0, 6, 8},
        {u"$1", Default, 0, 7, 8},
        {u"1 < 2", Default, 0, 8, 2},
        {u"{Orders.Ordered}", Default, 0, 9, 4},
        {u"{Orders.Packed}", Default, 0, 10, 4},
        {u"{Orders.Shipped}", Default, 0, 15, 8},
        {u"#2020-01-01#", Default, 0, 15, 8},
        // A number joined to a text brings its longest text (a field's: a
        // constant would fold to its own text).
        {u"'a' & {Orders.Amount}", Default, 0, 11, 306},
        {u"{Orders.Notes}", Default, 0, 11, 131070},
        {u"numbervar x := 2; x * {Orders.Price}", Default, 0, 7, 8},
        {u"1 to 5", Default, 29219, 0, 0},
        {u"[1, 2]", Default, 29224, 0, 0},
        {u"Formula = 5", Basic, 0, 6, 8},
        {u"Dim x As Number\nx = 1", Basic, 29262, 0, 0},
        {u"Formula = 1 to 5", Basic, 29219, 0, 0},
        {u"Dim a(2) As Number\nFormula = a", Basic, 29224, 0, 0},
    };
    for (const TypedRow& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const Outcome outcome = compile(row.text, RDFieldDefinitionInterface::ReportFormula, row.syntax);
        EXPECT_EQ(outcome.status, row.status);
        if (row.status)
            continue;
        EXPECT_EQ(outcome.fieldType, row.fieldType);
        EXPECT_EQ(outcome.length, row.length);
    }
}

TEST_F(FLFormCompilerTest, TheResultErrorLiesAtTheLastStatement)
{
    const Outcome range = compile(u"numbervar x := 1; 1 to 5");
    EXPECT_EQ(range.status, 29219u);
    // The first statement and the blank after it take 18 characters, so the range "1 to 5" spans
    // 18 to 24.
    EXPECT_EQ(range.start, 18u);
    EXPECT_EQ(range.end, 24u);
}

TEST_F(FLFormCompilerTest, TypedEntriesRefuseAResultOfAnotherType)
{
    struct EntryRow {
        const char16_t* text;
        uint32_t kind;
        int32_t valueType;
        uint32_t status;
    };
    // Both selection kinds share one status, while the status of a format formula depends on the
    // type wanted: number and currency (6 and 7) share 29253, Boolean and text have their own.
    const EntryRow rows[] = {
        {u"1", RDFieldDefinitionInterface::RecordSelection, 8, 29220},
        {u"'a'", RDFieldDefinitionInterface::GroupSelection, 8, 29220},
        {u"1 > 0", RDFieldDefinitionInterface::RecordSelection, 8, 0},
        {u"'a'", RDFieldDefinitionInterface::FormatFormula, 6, 29253},
        {u"'a'", RDFieldDefinitionInterface::FormatFormula, 7, 29253},
        {u"1", RDFieldDefinitionInterface::FormatFormula, 8, 29254},
        {u"1", RDFieldDefinitionInterface::FormatFormula, 11, 29255},
        {u"'a'", RDFieldDefinitionInterface::FormatFormula, 11, 0},
        {u"", RDFieldDefinitionInterface::FormatFormula, 6, 0},
        {u"", RDFieldDefinitionInterface::RecordSelection, 8, 0},
    };
    for (const EntryRow& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const Outcome outcome = compile(row.text, row.kind, Default, row.valueType);
        EXPECT_EQ(outcome.status, row.status);
        if (row.status) {
            // The result as a whole is wrong: no text position.
            EXPECT_EQ(outcome.start, 0u);
            EXPECT_EQ(outcome.end, 0u);
            EXPECT_EQ(outcome.compilation.valueType, 0);
        } else {
            // An empty text has no last statement to take a type from, so its result has the type
            // that was asked for.
            EXPECT_EQ(outcome.fieldType, row.valueType);
        }
    }
}

TEST_F(FLFormCompilerTest, AnEmptyFormulaCopiesNoFlagsButAnAlertStillPrints)
{
    const Outcome empty = compile(u"", RDFieldDefinitionInterface::ReportFormula);
    EXPECT_EQ(empty.status, 0u);
    EXPECT_EQ(empty.tree, "");
    EXPECT_FALSE(empty.compilation.hasCodeBuffer);
    EXPECT_EQ(empty.compilation.usesPrintTimeData, 0);
    const Outcome alert = compile(u"", RDFieldDefinitionInterface::AlertCondition);
    EXPECT_EQ(alert.status, 0u);
    EXPECT_EQ(alert.compilation.usesPrintTimeData, 1);
}

TEST_F(FLFormCompilerTest, OnlyTheFirstErrorIsKept)
{
    const Outcome outcome = compile(u"(1 + 'a') + (true - 1)");
    // Status and span belong to the 'a' in the first parenthesis, at 5 to 8. The mismatch in the
    // second parenthesis does not replace them.
    EXPECT_EQ(outcome.status, 29202u);
    EXPECT_EQ(outcome.start, 5u);
    EXPECT_EQ(outcome.end, 8u);
    EXPECT_EQ(outcome.compilation.fields.size(), 0u);
}

TEST_F(FLFormCompilerTest, AParseErrorKeepsItsOwnSpan)
{
    const Outcome outcome = compile(u"1 + {Orders.Nothing}");
    EXPECT_EQ(outcome.status, 29134u);
    EXPECT_EQ(outcome.start, 4u);
    EXPECT_EQ(outcome.end, 20u);
}

TEST_F(FLFormCompilerTest, ManyStatementsCompileButTooDeepATreeIsRefused)
{
    std::u16string statements;
    for (int i = 0; i < 20000; ++i)
        statements += u"1; ";
    // The statements before are numbers, so a text result shows that the type comes from the last
    // of the 20,001 statements.
    statements += u"'a'";
    const Outcome many = compile(statements.c_str());
    EXPECT_EQ(many.status, 0u);
    EXPECT_EQ(many.fieldType, RDFieldDefinitionInterface::StringType);
    std::u16string sum = u"1";
    // Each " + 1" puts one more node over the sum before it, so the depth grows with the text and
    // passes the limit whatever its value is. Statements in a row do not deepen the tree in that
    // way.
    for (uint32_t i = 0; i < GetFormulaTreeLimits().maxDepth + 10; ++i)
        sum += u" + 1";
    EXPECT_EQ(compile(sum.c_str()).status, 29322u);
}

TEST_F(FLFormCompilerTest, CallsAreTypedByTheirFunction)
{
    const Outcome outcome = compile(u"1 + Abs(2)");
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.fieldType, RDFieldDefinitionInterface::NumberType);
    EXPECT_EQ(compile(u"1 + Abs('a')").status, 29200u);
}

TEST_F(FLFormCompilerTest, FieldsAreTypedByTheirValueType)
{
    const Outcome blob = compile(u"{Orders.Photo}");
    EXPECT_EQ(blob.status, 29228u);
    const Outcome region = compile(u"{Orders.Region} & {Orders.Notes}");
    EXPECT_EQ(region.status, 0u);
    EXPECT_EQ(region.compilation.fields.size(), 2u);
    EXPECT_EQ(region.flags.usesMemoFields, 1);
    EXPECT_EQ(region.compilation.summarizesMemoField, 1);
}

} // namespace
} // namespace compilertest
