// `lumora formula check`: a text compiled on its own or against a saved
// report whose formulas refer to each other and to a summary, and
// summaries of the sample database's columns and of formulas over them.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Compiles texts with formula check, alone or against a report, and checks the printed type,
// flags, fields and variables, or the error with its span. The report tests build their report in
// this process with the document classes, save it in the temporary folder and pass just its path,
// so the command sees what the file holds. One builder makes formulas that refer to each other and
// to a summary; the other ends with an add-table run that supplies the database columns its
// formulas name.
class FormulaCheckCommandTest : public ::testing::Test {
protected:
    // Formulas that refer to each other, one summarized in the report, one
    // using that summary, and two that refer to each other in a circle. The
    // summary and the formula that uses it are placed in the report, which
    // keeps the summary.
    fs::path saveReport()
    {
        const fs::path path = m_folder.path() / "formulas.rpt";
        // Saved without the formula language: the file holds no variable
        // records, which the program's engines do without.
        RDReportDocument document;
        // The builders use EXPECT throughout: an ASSERT returns without a value and does not
        // compile in a function that returns a path.
        EXPECT_TRUE(document.OnNewDocument());
        RDReportDefinition* definition = document.getReportDefinition();
        auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
        RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        RDSection* footer = definition->getSection(RDAreaPairCode::ReportKind, 0, 0, false);
        auto place = [](RDSection* section, RDFieldDefinition* field) {
            // Not deleted here: addObject hands the new object to the section.
            auto* object = new RDFieldObject(section, field, 100, 50, nullptr, nullptr, 0, true);
            object->setSize(SIZE{1440, 240});
            section->addObject(object);
        };
        // The order matters for amount, whose summary is created in its own pass and so exists
        // before the text of share names it. For first and second no order would help, as each
        // names the other.
        const struct {
            const char16_t* name;
            const char16_t* text;
        } formulas[] = {
            {u"amount", u"2 * 3"},
            {u"net", u"{@amount} - $1"},
            {u"share", u"{@amount} / {Sum of @amount}"},
            {u"label", u"'Share: ' & {@share}"},
            {u"first", u"{@second} + 1"},
            {u"second", u"{@first} * 2"},
        };
        for (const auto& entry : formulas) {
            RDFormulaFieldDefinition* formula = nullptr;
            EXPECT_EQ(fields->createFormulaField(entry.name, formula, 0), 0u);
            formula->setFormulaText(entry.text, 0);
            // Wrapped in CString to compare the characters; comparing the two char16_t pointers
            // would compare addresses.
            if (CString(entry.name) == CString(u"amount")) {
                RDSummaryFieldDefinition* summary = nullptr;
                // Summed over the report area pair, so this is the total of the whole report,
                // which share writes as {Sum of @amount} with no group.
                EXPECT_EQ(fields->createSummaryField(definition->getReportAreaPair(), formula, 0, nullptr, 0, summary,
                              0, 0, 0),
                    0u);
                // Just this summary and share are placed. The other formulas stay without an
                // object, and the check lists them nevertheless.
                place(footer, summary);
            }
            if (CString(entry.name) == CString(u"share"))
                place(detail, formula);
        }
        EXPECT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
        return path;
    }

    // A report grouped on a string formula, with it and a number formula
    // over the sample database's orders and customers, which are added to
    // it afterwards.
    fs::path saveOrdersReport()
    {
        const fs::path path = m_folder.path() / "orders.rpt";
        {
            // Closed before the program opens the file.
            RDReportDocument document;
            EXPECT_TRUE(document.OnNewDocument());
            auto* fields = static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
            RDFormulaFieldDefinition* region = nullptr;
            for (const auto& [name, text] : {std::pair{u"Amount", u"{orders.freight} * 2"},
                     std::pair{u"Region", u"{customers.country}"}}) {
                RDFormulaFieldDefinition* formula = nullptr;
                EXPECT_EQ(fields->createFormulaField(name, formula, 0), 0u);
                formula->setFormulaText(text, 0);
                // Overwritten on each pass, so after the loop it holds the formula of the last
                // row. Region has to stay last, or the report would be grouped on Amount.
                region = formula;
            }
            // A summary by region needs the report grouped on it.
            region->addUse();
            auto* group = new RDGroupAreaPair(0, document.getReportDefinition());
            group->setGroupOptions(RDGroupOptions(region, 0, 0));
            EXPECT_TRUE(document.getReportDefinition()->insertGroupAreaPair(group));
            EXPECT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
        }
        // The formula texts set above name orders and customers, which the report gains only with
        // this run. It changes the saved file, so it has to follow the save.
        const ProgramRun added = RunLumora("add-table " + storagetest::Quoted(path.string()) + " "
            + storagetest::Quoted(LUMORA_SAMPLE_DATABASE) + " orders customers");
        EXPECT_EQ(added.status, 0) << added.output;
        return path;
    }

    TemporaryFolder m_folder;
    TestModule m_module;
    // The value is a path under m_folder, so m_folder has to be declared before it.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(FormulaCheckCommandTest, ATextOnItsOwnPrintsItsResultFlagsAndVariables)
{
    const ProgramRun checked = RunLumora("formula check \"shared stringvar t := 'x'; t = 'y'\"");
    EXPECT_EQ(checked.status, 0) << checked.output;
    // The last expression decides the result: t = 'y' is a comparison, hence boolean, although t
    // itself is a string. The assignment before it shows up only in the variables line.
    EXPECT_EQ(checked.output, "result: boolean, length 2\n"
                              "flags: printsRecords comparesStrings\n"
                              "fields: none\n"
                              "variables: shared t (String)\n");
    // The line breaks reach the program as they are, inside the single quotes, since Basic syntax
    // ends a statement at the end of its line. Joining the number with an empty string makes the
    // result a string.
    const ProgramRun basic = RunLumora("formula check 'Dim n\nn = 2\nFormula = n * 3 & \"\"' --basic");
    EXPECT_EQ(basic.status, 0) << basic.output;
    // Only the first line is compared; the flags, fields and variables after it are left out.
    EXPECT_EQ(basic.output.substr(0, basic.output.find('\n')), "result: string, length 131070");
}

TEST_F(FormulaCheckCommandTest, AnErrorIsPrintedWithItsSpan)
{
    const ProgramRun failed = RunLumora("formula check \"if true then [1, 2]\"");
    EXPECT_EQ(failed.status, 1);
    // The text is 19 characters long, 13 up to the bracket and 6 for [1, 2], so the span 19 19 is
    // empty and lies at the end, where the word was expected.
    EXPECT_EQ(failed.output, "29239 19 19 The word 'else' is missing.\n");
    // Status 2 is for a wrong command line, here an option without its value and one given twice,
    // while 1 is for a formula that does not compile.
    EXPECT_EQ(RunLumora("formula check 1 --report").status, 2);
    EXPECT_EQ(RunLumora("formula check 1 --basic --basic").status, 2);
}

TEST_F(FormulaCheckCommandTest, APartThatCannotBeFoldedOnItsOwnFailsTheCheck)
{
    const ProgramRun failed = RunLumora("formula check '(1/0)+2'");
    EXPECT_EQ(failed.status, 1);
    // The span 0 5 covers the bracketed part (1/0) and not the whole text.
    EXPECT_EQ(failed.output, "29314 0 5 Division by zero.\n");
    // Alone, the division is left to fail when the formula runs.
    const ProgramRun alone = RunLumora("formula check '1/0'");
    EXPECT_EQ(alone.status, 0) << alone.output;
    EXPECT_EQ(alone.output.substr(0, alone.output.find('\n')), "result: number, length 8");
}

TEST_F(FormulaCheckCommandTest, AReportsFormulasCompileAgainstEachOtherAndItsSummary)
{
    const fs::path report = saveReport();
    const ProgramRun checked = RunLumora("formula check '{@label} & {@net}' --report '" + report.string() + "'");
    // Status 0 although first and second fail below: errors in the report's other formulas are
    // listed but do not fail a text that does not use them.
    EXPECT_EQ(checked.status, 0) << checked.output;
    // Each entry is searched for on its own, so the order of the formulas is not tested. The last
    // entry is one string of four lines, which must follow each other directly. The spans of the
    // circle cover the reference in each text: {@second} has 9 characters and {@first} has 8.
    for (const char* line : {
             "@amount: number, length 8\n",
             "@net: currency, length 8\n",
             "@share: number, length 8\n",
             "@label: string, length 318\n",
             "@first: 29226 0 9 A formula cannot refer to itself, either directly or indirectly.\n",
             "@second: 29226 0 8 A formula cannot refer to itself, either directly or indirectly.\n",
             "result: string, length 640\n"
             "flags: usesSummaries\n"
             "fields: {@label} {@net}\n"
             "variables: none\n",
         }) {
        EXPECT_NE(checked.output.find(line), std::string::npos) << line << "\nin\n" << checked.output;
    }
    const ProgramRun cycle = RunLumora("formula check '{@first}' --report '" + report.string() + "'");
    EXPECT_EQ(cycle.status, 1);
    // The leading line break matters: the listing for @second holds the same code and span, but
    // after its name. Only the error of the checked text itself starts a line.
    EXPECT_NE(cycle.output.find("\n29226 0 8 A formula cannot refer to itself"), std::string::npos) << cycle.output;
}

TEST_F(FormulaCheckCommandTest, SummariesOfDatabaseColumnsAndOfFormulasOverThemCompile)
{
    const fs::path report = saveOrdersReport();
    // The sums and averages of freight are currency, and doubling it in Amount keeps that type.
    // Count gives a number even over Region, which is a string.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"Sum({orders.freight})", "result: currency, length 8\n"},
        {"Average({orders.freight}, {@Region})", "result: currency, length 8\n"},
        {"Sum({@Amount})", "result: currency, length 8\n"},
        {"Sum({@Amount}, {@Region})", "result: currency, length 8\n"},
        {"Count({@Region}, {@Region})", "result: number, length 8\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun checked =
            RunLumora("formula check '" + std::string(c.text) + "' --report " + storagetest::Quoted(report.string()));
        EXPECT_EQ(checked.status, 0) << c.text << "\n" << checked.output;
        EXPECT_NE(checked.output.find(c.result), std::string::npos) << c.text << "\n" << checked.output;
        // Here readsRecords is set as well, while the summary of constant formulas in the test
        // above gives usesSummaries alone.
        EXPECT_NE(checked.output.find("flags: readsRecords usesSummaries\n"), std::string::npos)
            << c.text << "\n" << checked.output;
    }
}

} // namespace
