// Field references renamed through the parse tree: only references are
// rewritten, never the same braced name inside a string literal or a
// comment, and every other character of the text stays as written.
#include "formula/renamers/FieldReferenceRenaming.h"
#include "tests/formula/renamers/RenamerTestSupport.h"

using namespace renamertest;

namespace {

// One rename and its result. An `expected` of null means that the call must return false and leave
// its output alone, which is different from giving back an equal text.
struct RenameCase {
    const char* what;
    // The kind of the thing renamed, not of the formula that holds the text. It selects the form
    // searched for: {@x} for a formula, {?x} for a parameter, {#x} for a running total, {%x} for
    // an SQL expression.
    int32_t kind;
    const char16_t* oldName;
    const char16_t* newName;
    uint32_t syntax;
    const char16_t* text;
    // None when the text is to stay as it is.
    const char16_t* expected;
};

// For the database kind the names are table aliases and not whole field names: renaming Orders to
// Sales turns {Orders.Amount} into {Sales.Amount}.
constexpr int32_t Alias = RDFieldDefinitionInterface::DatabaseKind;
constexpr int32_t FormulaFieldKind = RDFieldDefinitionInterface::FormulaKind;
constexpr int32_t Parameter = RDFieldDefinitionInterface::ParameterKind;
constexpr int32_t RunningTotal = RDFieldDefinitionInterface::RunningTotalKind;
constexpr int32_t SQLExpression = RDFieldDefinitionInterface::SQLExpressionKind;

// Each row isolates one rule. In the first, {@price} and {@Price} both become {@Cost} while
// {@Priced} stays. "{@Price} +" contains a real reference, but the text does not parse, so it is
// not rewritten in part. {@price} with equal names is not even brought to the spelling of the new
// name.
const RenameCase kCases[] = {
    {"every reference in any case, a longer name stays", FormulaFieldKind, u"Price", u"Cost", 0,
        u"{@price} * 2 + {@Price} + {@Priced}", u"{@Cost} * 2 + {@Cost} + {@Priced}"},
    {"literals of both quotes and a comment stay", FormulaFieldKind, u"Price", u"Cost", 0,
        u"ToText({@Price}) & \"{@Price}\" & '{@Price}' // {@Price}",
        u"ToText({@Cost}) & \"{@Price}\" & '{@Price}' // {@Price}"},
    {"Basic syntax: the literal and the comment stay", FormulaFieldKind, u"Price", u"Cost", 1,
        u"Formula = ToText({@Price}) & \"{@Price}\" ' {@Price}",
        u"Formula = ToText({@Cost}) & \"{@Price}\" ' {@Price}"},
    {"Basic syntax: layout and a continued line stay", FormulaFieldKind, u"Price", u"Cost", 1,
        u"Formula  =  {@Price} _\r\n     + 1", u"Formula  =  {@Cost} _\r\n     + 1"},
    {"a renamed parameter, not the formula of its name", Parameter, u"Price", u"Cost", 0,
        u"{?Price} + {@Price}", u"{?Cost} + {@Price}"},
    {"a running total", RunningTotal, u"Balance", u"Cumulative", 0, u"{#Balance} * 2", u"{#Cumulative} * 2"},
    {"an SQL expression", SQLExpression, u"Upper", u"Capitals", 0, u"{%Upper} & \"{%Upper}\"",
        u"{%Capitals} & \"{%Upper}\""},
    {"a table alias renames the table part of its fields", Alias, u"Orders", u"Sales", 0,
        u"{Orders.Amount} + Length({orders.Region}) // {Orders.Amount}",
        u"{Sales.Amount} + Length({Sales.Region}) // {Orders.Amount}"},
    {"only inside a literal: nothing to rewrite", FormulaFieldKind, u"Price", u"Cost", 0, u"\"{@Price}\"", nullptr},
    {"a text that does not parse stays", FormulaFieldKind, u"Price", u"Cost", 0, u"{@Price} +", nullptr},
    {"equal names change nothing", FormulaFieldKind, u"Price", u"Price", 0, u"{@price}", nullptr},
    {"a kind without a braced form changes nothing", RDFieldDefinitionInterface::CustomFunctionKind, u"Tax",
        u"Duty", 0, u"Tax(1)", nullptr},
};

class FieldReferenceRenamingTest : public RenamerTest {};

TEST_F(FieldReferenceRenamingTest, RewritesOnlyRealReferences)
{
    // All rows share one report and one current error, so the trace names the row that failed, and
    // each row must leave the error state as it found it.
    for (const RenameCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so that a call that returns false but still clears or writes its
        // output is noticed.
        CString rewritten(u"untouched");
        // The text is passed apart from m_formula, which only stands for the formula it belongs
        // to. Here the old name comes before the new one, the reverse of the order in the renamer
        // classes.
        const bool changed = RenameFieldReferences(m_environment.get(), m_formula, c.text, c.syntax, c.oldName,
            c.newName, c.kind, rewritten);
        if (c.expected) {
            EXPECT_TRUE(changed);
            EXPECT_EQ(utf8(rewritten), utf8(c.expected));
        } else {
            EXPECT_FALSE(changed);
            EXPECT_EQ(utf8(rewritten), "untouched");
        }
        EXPECT_EQ(GetCurrentError().getCode(), 0u) << "a text left alone leaves no error behind";
    }
}

// The text of a custom function is parsed by other rules than that of a report formula, as it
// starts with a header and parameters, so a reference in its body needs a check of its own.
TEST_F(FieldReferenceRenamingTest, AReferenceInAStatementOfACustomFunctionIsRewritten)
{
    m_function->setFormulaText(u"Function (numberVar x) x * {@Price}", 0);
    CString rewritten;
    // The function is passed as the owner of the text, while the kind stays that of the renamed
    // formula field. Passing the function's own kind would change nothing, as that kind has no
    // braced form.
    ASSERT_TRUE(RenameFieldReferences(m_environment.get(), m_function, m_function->getFormulaText(), 0, u"Price",
        u"Cost", FormulaFieldKind, rewritten));
    EXPECT_EQ(utf8(rewritten), "Function (numberVar x) x * {@Cost}");
}

} // namespace
