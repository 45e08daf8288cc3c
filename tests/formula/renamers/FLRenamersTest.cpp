// The renamers rewrite only call sites: the calls of a renamed custom
// function, the name argument of the alert functions and the alias argument
// of the grid function, in both syntaxes; the same word in a string literal
// or a comment, and formulas that do not refer to what is renamed, stay.
#include "formula/renamers/FLAlertRenamer.h"
#include "formula/renamers/FLCustomFunctionRenamer.h"
#include "formula/renamers/FLGridGroupAliasRenamer.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/formula/renamers/RenamerTestSupport.h"
#include "tests/report/FormulaServicesDouble.h"

#include <vector>

using namespace renamertest;

namespace {

// Formulas here compile through the double in m_services, which answers by formula text. A test
// therefore states which fields and alerts a text refers to, while the renamers parse that same
// text for themselves.
class RenamersTest : public FormulaReferenceTest<reporttest::FormulaServicesDouble> {
protected:
    RDCustomFunctionFieldDefinition* customFunction(const char16_t* name, const char16_t* text, uint32_t syntax)
    {
        // Starts null because createCustomFunctionField hands the new function back through this
        // parameter. The field manager gets it under the bare name, without "!".
        RDCustomFunctionFieldDefinition* function = nullptr;
        EXPECT_EQ(m_report.fields->createCustomFunctionField(name, function), Status::Ok);
        function->setFormulaText(text, syntax);
        EXPECT_EQ(function->compile(), Status::Ok);
        return function;
    }

    // A formula in use that does not compile.
    RDFormulaFieldDefinition* brokenFormula(const char16_t* text, uint32_t syntax = 0)
    {
        // The failure is registered under this exact text before the formula gets it, so that no
        // compile can succeed first.
        m_services.failsToCompile(text, 29134);
        RDFormulaFieldDefinition* formula = m_report.addFormula(u"Broken");
        formula->setFormulaText(text, syntax);
        formula->addUse();
        // The failed compile leaves a current error. It is cleared here so that a test that ends
        // by checking for no error sees only what the renamer left.
        ClearCurrentError();
        EXPECT_FALSE(formula->isCompiled());
        return formula;
    }

    // Runs `renamer` over `formulas` as the field manager does.
    static void run(FLRenamer& renamer, const std::vector<RDFieldDefinitionInterface*>& formulas)
    {
        // The parser comes first, then every formula, and rename() last, once the renamer knows
        // the whole set and can choose its own order. A failed ASSERT leaves only this helper, so
        // the calling test still goes on to its own checks.
        ASSERT_TRUE(renamer.initParser());
        for (RDFieldDefinitionInterface* formula : formulas)
            ASSERT_EQ(renamer.addFormula(formula), Status::Ok);
        renamer.rename();
    }

};

TEST_F(RenamersTest, ACustomFunctionIsRenamedAtItsCallsOnly)
{
    // The function's own text has the word only in a comment. The function is also handed to the
    // renamer, to show that being the renamed function is no reason to touch that word.
    m_function->setFormulaText(u"Function (numberVar x) x * 2 // Tax", 0);
    ASSERT_EQ(m_function->compile(), Status::Ok);
    // Two calls and three lookalikes: "tax(1)" differs in case and "Tax (2)" has a space before
    // the parenthesis, and both are calls. The words in double quotes, in single quotes and after
    // // are not. The calls take the new name's spelling, and the space stays.
    RDFormulaFieldDefinition* caller = formulaReferring(u"Caller",
        u"tax(1) + Tax (2) & \"Tax(3)\" & 'Tax' // Tax(4)", 0, {m_function});
    // In syntax 1 the apostrophe starts a comment, whereas in syntax 0 it delimits a string, so
    // the renamer must parse each formula in its own syntax.
    RDFormulaFieldDefinition* basic = formulaReferring(u"BasicCaller",
        u"Formula = Tax(1) & \"Tax\" ' Tax(2)", 1, {m_function});
    // Without the function among its referenced fields a formula is not
    // even parsed.
    RDFormulaFieldDefinition* unrelated = formulaReferring(u"Unrelated", u"Tax(5)", 0, {});
    RDFormulaFieldDefinition* broken = brokenFormula(u"Tax(6) + 1");
    // The callers' uses left the function waiting for its code.
    ASSERT_EQ(m_function->compile(), Status::Ok);

    // The new name comes first. The old one is read from the function, which still carries it at
    // this point.
    FLCustomFunctionRenamer renamer(u"Duty", m_function, m_environment.get());
    EXPECT_EQ(utf8(renamer.getOldName()), "Tax");
    run(renamer, {m_function, caller, basic, unrelated, broken});

    EXPECT_EQ(utf8(caller->getFormulaText()), "Duty(1) + Duty (2) & \"Tax(3)\" & 'Tax' // Tax(4)");
    EXPECT_EQ(utf8(basic->getFormulaText()), "Formula = Duty(1) & \"Tax\" ' Tax(2)");
    EXPECT_EQ(utf8(unrelated->getFormulaText()), "Tax(5)");
    EXPECT_EQ(utf8(broken->getFormulaText()), "Tax(6) + 1");
    EXPECT_EQ(utf8(m_function->getFormulaText()), "Function (numberVar x) x * 2 // Tax")
        << "a default-syntax function does not name itself";
    // The set held a formula that does not compile, and passing over it must not leave an error
    // for the next caller to find.
    EXPECT_EQ(GetCurrentError().getCode(), 0u);
}

TEST_F(RenamersTest, ABasicCustomFunctionRenamesItsNameAndResultVariable)
{
    // In Basic syntax a function returns its result by assigning to its own name. The header and
    // each use of that variable must change together, or the function would no longer return a
    // value.
    RDCustomFunctionFieldDefinition* vat = customFunction(u"Vat",
        u"Function Vat (x As Number) As Number\r\n"
        u"    Vat = x * 2 ' Vat doubled\r\n"
        u"    VAT = Vat + Length(\"Vat\")\r\n"
        u"End Function",
        1);
    RDFormulaFieldDefinition* caller = formulaReferring(u"Caller", u"Vat(Vat(1))", 0, {vat});
    // The rename needs a compiled function, and the caller's use may have left it without its
    // code, so it is compiled again.
    ASSERT_EQ(vat->compile(), Status::Ok);

    FLCustomFunctionRenamer renamer(u"Levy", vat, m_environment.get());
    run(renamer, {vat, caller});

    // "VAT = Vat + Length("Vat")" becomes "Levy = Levy + Length("Vat")": both spellings of the
    // variable are matched, and the string and the comment keep the old word.
    EXPECT_EQ(utf8(vat->getFormulaText()),
        "Function Levy (x As Number) As Number\r\n"
        "    Levy = x * 2 ' Vat doubled\r\n"
        "    Levy = Levy + Length(\"Vat\")\r\n"
        "End Function");
    // Both the outer call and the one nested in its argument change. "Levy" is one character
    // longer than "Vat", so replacing one call must not spoil the position of the other.
    EXPECT_EQ(utf8(caller->getFormulaText()), "Levy(Levy(1))");
}

TEST_F(RenamersTest, FormulasAreRewrittenBeforeTheFormulasTheyReferTo)
{
    // Rewriting `inner` first would drop the compiled form of `outer`,
    // which would then be left as it is.
    RDFormulaFieldDefinition* inner = formulaReferring(u"Inner", u"Tax(1)", 0, {m_function});
    // This formula calls the function and also refers to `inner`, which makes `inner` the one that
    // has to be rewritten second.
    RDFormulaFieldDefinition* outer = formulaReferring(u"Outer", u"Tax({@Inner})", 0, {m_function, inner});
    m_function->setFormulaText(u"Function (numberVar x) x", 0);
    ASSERT_EQ(m_function->compile(), Status::Ok);

    FLCustomFunctionRenamer renamer(u"Duty", m_function, m_environment.get());
    // The formulas are passed in the unfavourable order, `inner` first, so the result is right
    // only if the renamer reorders them.
    run(renamer, {inner, outer});

    EXPECT_EQ(utf8(inner->getFormulaText()), "Duty(1)");
    EXPECT_EQ(utf8(outer->getFormulaText()), "Duty({@Inner})");
}

TEST_F(RenamersTest, AnUncompiledCustomFunctionRenamesNothing)
{
    // The caller does refer to the function and its text parses, so only the state of the function
    // itself can keep the call from being renamed.
    RDFormulaFieldDefinition* caller = formulaReferring(u"Caller", u"Tax(1)", 0, {m_function});
    m_function->setFormulaText(u"Function (numberVar x) x", 0);
    m_services.failsToCompile(u"Function (numberVar x) x", 29134);

    FLCustomFunctionRenamer renamer(u"Duty", m_function, m_environment.get());
    // The helper still requires addFormula to return Ok: a function that cannot compile makes the
    // rename do nothing, it does not make it fail.
    run(renamer, {caller});

    EXPECT_EQ(utf8(caller->getFormulaText()), "Tax(1)");
}

TEST_F(RenamersTest, AnAlertIsRenamedInTheNameArgumentsOfTheAlertFunctions)
{
    RDReportAlert* late = alertNamed(u"Late");
    RDReportAlert* other = alertNamed(u"Other");
    // The first name differs from the third only in being an argument: the "Late" compared with <>
    // is plain text and stays. 'LATE' shows that names match without case and in single quotes as
    // well.
    RDFormulaFieldDefinition* checks = formulaReferring(u"Checks",
        u"IsAlertTriggered(\"Late\") and AlertMessage('LATE') <> \"Late\" and IsAlertEnabled(\"Other\")"
        u" // IsAlertEnabled(\"Late\")",
        0, {}, {late, other});
    RDFormulaFieldDefinition* basic = formulaReferring(u"BasicChecks",
        u"Formula = IsAlertEnabled(\"late\") ' IsAlertEnabled(\"Late\")", 1, {}, {late});
    // The text names the alert, but its compile reports only `other`. The references found by the
    // compile decide whether a formula is looked at, not the words in it.
    RDFormulaFieldDefinition* unrelated =
        formulaReferring(u"Unrelated", u"IsAlertEnabled(\"Late\")", 0, {}, {other});

    // The new name holds quotes itself, so the replacement is a complete literal: the 11
    // characters of the name, two more for the doubled inner quotes and two around it make 15. A
    // literal that was in single quotes comes out in double quotes too.
    FLAlertRenamer renamer(u"Very \"late\"", late, m_environment.get());
    EXPECT_EQ(utf8(renamer.getReplacement()), "\"Very \"\"late\"\"\"");
    run(renamer, {checks, basic, unrelated});

    EXPECT_EQ(utf8(checks->getFormulaText()),
        "IsAlertTriggered(\"Very \"\"late\"\"\") and AlertMessage(\"Very \"\"late\"\"\") <> \"Late\" and "
        "IsAlertEnabled(\"Other\") // IsAlertEnabled(\"Late\")");
    EXPECT_EQ(utf8(basic->getFormulaText()),
        "Formula = IsAlertEnabled(\"Very \"\"late\"\"\") ' IsAlertEnabled(\"Late\")");
    EXPECT_EQ(utf8(unrelated->getFormulaText()), "IsAlertEnabled(\"Late\")");
}

TEST_F(RenamersTest, AGridAliasIsRenamedInTheAliasArgumentInAnyCase)
{
    // Unlike the formulas of the other renamers, these are added without any registered reference:
    // an alias is only a text, and no field or alert in the compile result points to it.
    RDFormulaFieldDefinition* cell = m_report.addFormula(u"Cell",
        u"GridRowColumnValue(\"region\") & GridRowColumnValue(\"REGION\") & \"Region\" & "
        u"GridRowColumnValue(\"Regions\") // GridRowColumnValue(\"Region\")");
    RDFormulaFieldDefinition* basic = m_report.addFormula(u"BasicCell");
    basic->setFormulaText(u"Formula = GridRowColumnValue(\"Region\") ' \"Region\"", 1);
    // The call is well formed and would match, and it is the double alone that reports the text as
    // failing. The call stays because the formula is not compiled.
    RDFormulaFieldDefinition* broken = brokenFormula(u"GridRowColumnValue(\"Region\") & \"\"");

    FLGridGroupAliasRenamer renamer(u"Area", u"Region", m_environment.get());
    // m_function has no text in this test, so the renamer must also accept a formula with nothing
    // to parse.
    run(renamer, {cell, basic, broken, m_function});

    // The whole argument is compared, so "Regions" is not taken for "Region" with a letter more,
    // and a "Region" outside the call is left alone.
    EXPECT_EQ(utf8(cell->getFormulaText()),
        "GridRowColumnValue(\"Area\") & GridRowColumnValue(\"Area\") & \"Region\" & "
        "GridRowColumnValue(\"Regions\") // GridRowColumnValue(\"Region\")");
    EXPECT_EQ(utf8(basic->getFormulaText()), "Formula = GridRowColumnValue(\"Area\") ' \"Region\"");
    EXPECT_EQ(utf8(broken->getFormulaText()), "GridRowColumnValue(\"Region\") & \"\"");
}

} // namespace
