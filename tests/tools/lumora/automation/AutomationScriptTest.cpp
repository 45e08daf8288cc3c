// The script reader of lumora automation --script: each line's kind of
// step, its path and arguments (a field's formula form kept for the run),
// the lines it passes by, and the line and reason of every script it
// refuses, within its limits.
#include "platform/base/Utf.h"
#include "tools/lumora/automation/AutomationScript.h"
#include "tools/lumora/automation/AutomationValueText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A path as text: Name, or Name(arg|arg) with each argument's type and
// value, a run-time argument as {…} or as (its path), a bare name that may
// name a constant marked with ~.
std::string automationScriptPathShape(const std::vector<AutomationStep>& path,
    const std::vector<AutomationRunTimeArgument>& lateOnes)
{
    std::string shape;
    for (size_t s = 0; s < path.size(); ++s) {
        const AutomationStep& step = path[s];
        shape += (s ? "." : "") + ToUtf8(step.name);
        if (!step.call)
            continue;
        shape += '(';
        for (size_t i = 0; i < step.arguments.size(); ++i) {
            shape += i ? "|" : "";
            const AutomationRunTimeArgument* late = nullptr;
            for (const AutomationRunTimeArgument& candidate : lateOnes)
                if (s + 1 == path.size() && candidate.index == i)
                    late = &candidate;
            const VARIANT& argument = step.arguments[i].get();
            if (!late || !late->constantName.empty())
                shape += std::string(late ? "~" : "") + std::to_string(argument.vt) + ":" + AutomationValueText(argument);
            else if (!late->formulaForm.empty())
                shape += late->formulaForm + (argument.vt == VT_EMPTY ? "" : "?");
            else
                shape += "(" + automationScriptPathShape(late->path, {}) + ")";
        }
        shape += ')';
    }
    return shape;
}

// A step as text: its line, its kind (get, put, call), its path, a put's
// value last.
std::string automationScriptShape(const AutomationScriptStep& scripted)
{
    const AutomationRequest& request = scripted.request;
    std::string shape = std::to_string(scripted.line) + " ";
    shape += request.action == AutomationAction::Put ? "put " : request.action == AutomationAction::Call ? "call " : "get ";
    shape += automationScriptPathShape(request.steps, request.runTimeArguments);
    if (request.action != AutomationAction::Put)
        return shape;
    shape += " = ";
    for (const AutomationRunTimeArgument& late : request.runTimeArguments)
        shape += late.index == AutomationRunTimeArgument::PutValue ? "~" : "";
    return shape + std::to_string(request.value.get().vt) + ":" + AutomationValueText(request.value.get());
}

struct AutomationScriptLineCase {
    const char* line;
    const char* shape;
};

class AutomationScriptLineTest : public ::testing::TestWithParam<AutomationScriptLineCase> {};

TEST_P(AutomationScriptLineTest, GivesItsStep)
{
    std::vector<AutomationScriptStep> steps;
    std::string problem;
    ASSERT_TRUE(ReadAutomationScript(GetParam().line, AutomationScriptLimits{}, steps, problem)) << problem;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(automationScriptShape(steps[0]), GetParam().shape);
    // The line as written, without the blanks around it.
    const std::string line = GetParam().line;
    const size_t first = line.find_first_not_of(" \t");
    EXPECT_EQ(steps[0].request.shown, line.substr(first, line.find_last_not_of(" \t") + 1 - first));
}

// VT_I4 is 3, VT_R8 5, VT_BSTR 8, VT_BOOL 11, VT_EMPTY 0.
INSTANTIATE_TEST_SUITE_P(Steps, AutomationScriptLineTest,
    ::testing::Values(AutomationScriptLineCase{"Database.Verify", "1 call Database.Verify()"},
        AutomationScriptLineCase{"Database.Tables.Add sales.sqlite customers",
            "1 call Database.Tables.Add(8:sales.sqlite|~8:customers)"},
        AutomationScriptLineCase{"AddGroup 0 {customers.country} 0 0", "1 call AddGroup(3:0|{customers.country}|3:0|3:0)"},
        AutomationScriptLineCase{"AddGroup -1 {c.d} lmGCAnyValue lm_2 \"lmAscendingOrder\" 2x",
            "1 call AddGroup(3:-1|{c.d}|~8:lmGCAnyValue|~8:lm_2|8:lmAscendingOrder|8:2x)"},
        AutomationScriptLineCase{"PaperOrientation = lmLandscape", "1 put PaperOrientation = ~8:lmLandscape"},
        AutomationScriptLineCase{"Sections(\"GF1\").AddSummaryFieldObject \"{invoices.amount}\" 0 6000 -1",
            "1 call Sections(8:GF1).AddSummaryFieldObject(8:{invoices.amount}|3:0|3:6000|3:-1)"},
        AutomationScriptLineCase{"FormulaFields.Add \"margin\" \"{invoices.amount} - {invoices.cost}\"",
            "1 call FormulaFields.Add(8:margin|8:{invoices.amount} - {invoices.cost})"},
        AutomationScriptLineCase{"FormulaFields.Add \"say \\\"hi\\\"\" 2.5\tTrue",
            "1 call FormulaFields.Add(8:say \"hi\"|5:2.5|11:True)"},
        AutomationScriptLineCase{"RecordSelectionFormula = \"{invoices.date} >= #2024-01-01#\"",
            "1 put RecordSelectionFormula = 8:{invoices.date} >= #2024-01-01#"},
        AutomationScriptLineCase{"Sections(\"D\").Height=400", "1 put Sections(8:D).Height = 3:400"},
        AutomationScriptLineCase{"ReportTitle =", "1 put ReportTitle = 8:"},
        AutomationScriptLineCase{"Sections(\"a b\", 2).Suppress = true", "1 put Sections(8:a b|3:2).Suppress = 11:True"},
        AutomationScriptLineCase{"? NumberOfGroup", "1 get NumberOfGroup"},
        AutomationScriptLineCase{"?Database.Tables.Item(1).Name", "1 get Database.Tables.Item(3:1).Name"},
        AutomationScriptLineCase{"  AddGroup 0 {order lines.when} 1 0  ", "1 call AddGroup(3:0|{order lines.when}|3:1|3:0)"},
        AutomationScriptLineCase{"Database.Links.Add (Database.Tables.Item(2)) (Database.Tables.Item(\"a b\")) x",
            "1 call Database.Links.Add((Database.Tables.Item(3:2))|(Database.Tables.Item(8:a b))|~8:x)"},
        AutomationScriptLineCase{"AddGroup 0 (Database.Tables.Item(1).Fields.GetItemByName(\"country\")) 0 0",
            "1 call AddGroup(3:0|(Database.Tables.Item(3:1).Fields.GetItemByName(8:country))|3:0|3:0)"},
        AutomationScriptLineCase{"X (A(\")\")) 1", "1 call X((A(8:)))|3:1)"}));

TEST(AutomationScriptReadTest, PassesByBlankLinesAndCommentsAndCountsEveryLine)
{
    const std::string script = "# make the groups\r\n\n   \t\nAddGroup 0 {c.country} 0 0\r\n  # a note\n? NumberOfGroup";
    std::vector<AutomationScriptStep> steps;
    std::string problem;
    ASSERT_TRUE(ReadAutomationScript(script, AutomationScriptLimits{}, steps, problem)) << problem;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(automationScriptShape(steps[0]), "4 call AddGroup(3:0|{c.country}|3:0|3:0)");
    EXPECT_EQ(automationScriptShape(steps[1]), "6 get NumberOfGroup");
}

TEST(AutomationScriptReadTest, AnEmptyScriptHasNoSteps)
{
    std::vector<AutomationScriptStep> steps(1);
    std::string problem;
    ASSERT_TRUE(ReadAutomationScript("", AutomationScriptLimits{}, steps, problem));
    EXPECT_TRUE(steps.empty());
}

struct AutomationScriptRefusalCase {
    const char* script;
    const char* problem;
};

class AutomationScriptRefusalTest : public ::testing::TestWithParam<AutomationScriptRefusalCase> {};

TEST_P(AutomationScriptRefusalTest, NamesTheLineAndWhy)
{
    std::vector<AutomationScriptStep> steps;
    std::string problem;
    EXPECT_FALSE(ReadAutomationScript(GetParam().script, AutomationScriptLimits{}, steps, problem));
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Refusals, AutomationScriptRefusalTest,
    ::testing::Values(AutomationScriptRefusalCase{"Database.Verify\n1Add", "line 2: a name expected"},
        AutomationScriptRefusalCase{"?", "line 1: a step without its name"},
        AutomationScriptRefusalCase{"= 5", "line 1: a step without its name"},
        AutomationScriptRefusalCase{"Sections(Item(1)).Height = 2", "line 1: a path's parentheses do not nest"},
        AutomationScriptRefusalCase{"Sections(\"D\".Height = 2", "line 1: an argument list without its ')'"},
        AutomationScriptRefusalCase{"Sections).Height = 2", "line 1: a ')' without its '('"},
        AutomationScriptRefusalCase{"Sections(\"D).Height = 2", "line 1: a string without its closing quote"},
        AutomationScriptRefusalCase{"FormulaFields.Add \"x", "line 1: a string without its closing quote"},
        AutomationScriptRefusalCase{"FormulaFields.Add \"x\"y", "line 1: no blank after an argument"},
        AutomationScriptRefusalCase{"AddGroup 0 {customers.country 0 0", "line 1: a field's formula form without its '}'"},
        AutomationScriptRefusalCase{"AddGroup 0 {} 0 0", "line 1: a field's formula form without a name"},
        AutomationScriptRefusalCase{"AddGroup 0 {a.b}c 0 0", "line 1: no blank after an argument"},
        AutomationScriptRefusalCase{"ReportTitle = \"a\" b", "line 1: text after the closing quote"},
        AutomationScriptRefusalCase{"# fine\nReportTitle = \"a\x01\"", "line 2: a control character"},
        AutomationScriptRefusalCase{"ReportTitle = a\x7f", "line 1: a control character"},
        AutomationScriptRefusalCase{"Database.Links.Add () 1", "line 1: an argument's path without its steps"},
        AutomationScriptRefusalCase{"Database.Links.Add (Database.Tables.Item(1) 1", "line 1: an argument's path without its ')'"},
        AutomationScriptRefusalCase{"Database.Links.Add (A(B(1))) 1", "line 1: a path's parentheses do not nest"},
        AutomationScriptRefusalCase{"Database.Links.Add (A(1)B) 1", "line 1: unexpected 'B'"}));

TEST(AutomationScriptReadTest, KeepsWithinItsLimits)
{
    AutomationScriptLimits limits;
    limits.maxBytes = 64;
    limits.maxLineLength = 20;
    limits.maxSteps = 2;
    limits.maxPathSteps = 3;
    limits.maxArguments = 2;
    const struct {
        std::string script;
        const char* problem;
    } cases[] = {
        {std::string(65, '#'), "longer than 64 bytes"},
        {"A\n" + std::string(21, 'B'), "line 2: longer than 20 bytes"},
        {"A\nB\n# c\nC", "line 4: more than 2 steps"},
        {"A.B.C.D", "line 1: a path of more than 3 steps"},
        {"A 1 2 3", "line 1: more than 2 arguments"},
        {"A(1, 2, 3).B", "line 1: more than 2 arguments"},
        {"A(1).B 2 3 4", "line 1: more than 2 arguments"},
        {"A (B.C.D.E)", "line 1: a path of more than 3 steps"},
        {"A (B(1, 2, 3))", "line 1: more than 2 arguments"},
    };
    for (const auto& entry : cases) {
        std::vector<AutomationScriptStep> steps;
        std::string problem;
        EXPECT_FALSE(ReadAutomationScript(entry.script, limits, steps, problem)) << entry.script;
        EXPECT_EQ(problem, entry.problem) << entry.script;
    }
    std::vector<AutomationScriptStep> steps;
    std::string problem;
    EXPECT_TRUE(ReadAutomationScript("A.B.C 1 2\n" + std::string(20, 'D') + "\n# " + std::string(18, 'e'), limits,
        steps, problem))
        << problem;
    EXPECT_EQ(steps.size(), 2u);
}

} // namespace
