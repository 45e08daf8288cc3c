// `lumora custom-functions` on a copy of the orders-by-country sample: the
// formula Amount extracted as a custom function of its three fields, Amount
// rewritten as its call, the groups totalling as before and the function's
// text compiling; --keep-formula leaves Amount's text; names the rules
// refuse, a formula the report lacks and the repository operations without
// a repository exit 1 with nothing written. Over a repository file: a
// function written from one report is listed and added to another, where
// it computes alike; writing it again updates the one entry; a deleted one
// is gone from the file alone; a missing or damaged file is refused with
// its reason and nothing changes.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Runs custom-functions commands on a temporary copy of a sample report and checks their exit
// status, printed text and the bytes they leave on disk. SetUp writes that copy anew for each
// test, so each one starts with Amount holding its own expression. Within a test the runs are
// linked through the saved file: an extraction that saves changes what the next command reads, so
// the order of the runs matters. The repository tests carry a second state, the file passed with
// --repository, which lies in the same temporary folder.
class CustomFunctionsCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no command runs on a
        // report that was not written.
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }
    // For use inside a command line. Expected output is compared with the plain m_report.string(),
    // since the program prints the path without quotes.
    std::string report() const { return Quoted(m_report.string()); }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Initialized from m_folder, so it has to stay declared after it: members are built in the
    // order of their declaration.
    const fs::path m_report = m_folder.path() / "orders-by-country.rpt";
};

TEST_F(CustomFunctionsCommandTest, AmountBecomesACallOfItsFunctionAndTheGroupsTotalAlike)
{
    const ProgramRun before = RunLumoraOutputOnly("groups " + report() + " --depth 1");
    ASSERT_EQ(before.status, 0) << before.output;
    // Guards the comparison below: two outputs that both lacked the sum would be equal as well and
    // prove nothing.
    ASSERT_NE(before.output.find("Sum of @Amount="), std::string::npos) << before.output;

    // Without --name the function is called after the formula, AmountFunction, and without
    // --keep-formula the formula is rewritten and saved.
    const ProgramRun run = RunLumora("custom-functions extract " + report() + " Amount");
    ASSERT_EQ(run.status, 0) << run.output;
    // The call passes unit_price, quantity and discount as v1, v2 and v3, so the body reads
    // quantity * unit_price * (1 - discount). Parameter numbers and argument order have to agree,
    // or the totals compared below would change.
    EXPECT_EQ(run.output, "function: Function  (currencyVar v1, numberVar v2, numberVar v3)\n"
                          "function: v2 * v1 * (1 - v3)\n"
                          "formula: AmountFunction ({order_lines.unit_price}, {order_lines.quantity}, "
                          "{order_lines.discount})\n"
                          "saved " + m_report.string() + "\n");

    const ProgramRun after = RunLumoraOutputOnly("groups " + report() + " --depth 1");
    ASSERT_EQ(after.status, 0) << after.output;
    // The whole output is compared, so a changed group, label or total fails the test, not just a
    // changed sum.
    EXPECT_EQ(after.output, before.output);
    // The first argument is a plain number although v1 is a currencyVar; the check accepts it, and
    // the result is currency all the same.
    const ProgramRun checked = RunLumora("formula check --report " + report()
        + " 'AmountFunction (2, 3, 0.5)'");
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("result: currency"), std::string::npos) << checked.output;
}

TEST_F(CustomFunctionsCommandTest, FormulaEvalRunsAFunctionWhetherOrNotAReportFormulaCallsIt)
{
    // Line is extracted alone, so no formula calls it; AmountFunction
    // becomes the call in Amount.
    const ProgramRun alone = RunLumora("custom-functions extract " + report() + " Amount --name Line --keep-formula");
    // Only the second extraction may rewrite Amount. Were its text not kept here, Amount would
    // already be a call of Line when AmountFunction is extracted from it.
    ASSERT_EQ(alone.status, 0) << alone.output;
    const ProgramRun called = RunLumora("custom-functions extract " + report() + " Amount");
    ASSERT_EQ(called.status, 0) << called.output;
    // Worked by hand from v2 * v1 * (1 - v3): Line (2, 3, 0.5) is 3 * 2 * 0.5 = 3, and the second
    // row is 1 * 4 * 1 + 1 * 1 * 1 = 5. The last row compares both functions within one formula,
    // so both must be found in the same run.
    const struct {
        const char* text;
        const char* printed;
    } rows[] = {
        {"Line (2, 3, 0.5)", "currency: 3\n"},
        {"Line (4, 1, 0) + Line (1, 1, 0)", "currency: 5\n"},
        {"AmountFunction (2, 3, 0.5)", "currency: 3\n"},
        {"Line (2, 3, 0.5) = AmountFunction (2, 3, 0.5)", "boolean: True\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const ProgramRun run = RunLumora("formula eval --report " + report() + " '" + row.text + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, row.printed);
    }
}

TEST_F(CustomFunctionsCommandTest, KeepFormulaAddsTheFunctionAlone)
{
    // The formula is named in braces here and bare in the other tests; the command takes both
    // forms.
    const ProgramRun run = RunLumora("custom-functions extract " + report() + " {@Amount} --name Line --keep-formula");
    ASSERT_EQ(run.status, 0) << run.output;
    // The formula line shows the rewritten call, so its absence tells that Amount was left alone.
    EXPECT_EQ(run.output.find("formula:"), std::string::npos) << run.output;
    const ProgramRun amount = RunLumora("formula check --report " + report() + " '{@Amount}'");
    EXPECT_EQ(amount.status, 0) << amount.output;
    // That this compiles shows the function was saved in the report, even though no formula
    // changed with it.
    const ProgramRun line = RunLumora("formula check --report " + report() + " 'Line (1, 2, 0)'");
    EXPECT_EQ(line.status, 0) << line.output;
    // Amount's text still multiplies the fields itself: extracting it again finds them.
    const ProgramRun again = RunLumora("custom-functions extract " + report() + " Amount --name LineAgain");
    ASSERT_EQ(again.status, 0) << again.output;
    // The search text stops after the first argument: a database field directly after the bracket
    // is enough to show that the call was made from the fields.
    EXPECT_NE(again.output.find("formula: LineAgain ({order_lines.unit_price}"), std::string::npos) << again.output;
}

TEST_F(CustomFunctionsCommandTest, RefusalsExitOneAndWriteNothing)
{
    // Occupies the name for the duplicate cases below. Amount keeps its text, so those cases are
    // refused for the name and not for what the formula holds.
    ASSERT_EQ(RunLumora("custom-functions extract " + report() + " Amount --name Taken --keep-formula").status, 0);
    // A copy whose formula Kept keeps a shared variable.
    const fs::path steps = m_folder.path() / "shared.txt";
    writeFile(steps, "formula new Kept shared numberVar kept := 1; kept\n");
    const fs::path shared = m_folder.path() / "shared.rpt";
    // The script's step is applied to the report and the result saved under another path, which
    // gives the shared-variable case a report of its own.
    const ProgramRun made = RunLumora("history " + report() + " --script " + Quoted(steps.string()) + " --save "
        + Quoted(shared.string()));
    ASSERT_EQ(made.status, 0) << made.output;
    const std::optional<std::string> sharedSaved = contentsOf(shared);
    // Taken after the preparing runs, because the first extraction has itself changed the report.
    // From here on not a byte may differ.
    const std::optional<std::string> saved = contentsOf(m_report);
    // An empty optional would equal another empty one later, and an unreadable report would then
    // pass as unchanged.
    ASSERT_TRUE(saved);
    struct Case {
        std::string arguments;
        const char* message;
    };
    // Taken and taken are both refused, so names are matched without regard to case. The last two
    // rows fail because they give no --repository, whether the command changes a report or just
    // lists.
    const Case cases[] = {
        {"extract " + report() + " Amount --name Taken", "The custom function already exists. (18100)"},
        {"extract " + report() + " Amount --name taken", "The custom function already exists. (18100)"},
        {"extract " + report() + " Amount --name 2x",
            "A custom function name can only use letters, numbers, and the underscore, and cannot begin with a "
            "number. (18102)"},
        {"extract " + report() + " Amount --name If",
            "'If' is an existing formula language keyword or function name. Please try another name. (18103)"},
        {"extract " + report() + " Nothing", "the report has no formula Nothing"},
        {"extract " + Quoted(shared.string()) + " Kept",
            "A custom function can not be extracted from this formula.  The formula uses shared variables.  "
            "Shared variables can not be used in custom functions. (25884)"},
        {"add " + report() + " Shared", "(14593)"},
        {"list", "(14593)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.arguments);
        const ProgramRun run = RunLumora("custom-functions " + each.arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(each.message), std::string::npos) << run.output;
        // Compared after each run and not once at the end, so a write is reported at the case that
        // made it, which SCOPED_TRACE names.
        EXPECT_EQ(contentsOf(m_report), saved);
        EXPECT_EQ(contentsOf(shared), sharedSaved);
    }
}

TEST_F(CustomFunctionsCommandTest, AFunctionWrittenToTheRepositoryIsAddedToAnotherReport)
{
    // Nothing creates this file beforehand; the first add-to-repository run below does. The
    // commands that read a repository, list and add, refuse an absent file instead.
    const std::string repository = " --repository " + Quoted((m_folder.path() / "shared.repository").string());
    ASSERT_EQ(RunLumora("custom-functions extract " + report() + " Amount --name LineAmount").status, 0);
    // The name is typed in lower case, while the output gives the function's own spelling,
    // LineAmount.
    const ProgramRun written = RunLumora("custom-functions add-to-repository " + report() + " lineamount" + repository);
    ASSERT_EQ(written.status, 0) << written.output;
    // The report is saved too, not the repository alone: its copy of the function is now connected
    // to the entry, which refresh and disconnect depend on.
    EXPECT_EQ(written.output, "added to Local repository: LineAmount\nsaved " + m_report.string() + "\n");
    const ProgramRun listed = RunLumora("custom-functions list" + repository);
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_EQ(listed.output, "Local repository: LineAmount: Currency\n");

    // A second report of the same sample takes the function from the repository.
    const fs::path other = m_folder.path() / "other.rpt";
    // The lookup is dereferenced without a check because SetUp has already asserted that this name
    // is found.
    ASSERT_EQ(WriteSampleReport(*FindSampleReport("orders-by-country.rpt"), CString::FromUtf8(other.string())), 0u);
    const ProgramRun added = RunLumora("custom-functions add " + Quoted(other.string()) + " LineAmount" + repository);
    ASSERT_EQ(added.status, 0) << added.output;
    // There is no formula line: add brings in the function and leaves the report's formulas as
    // they are. That is why Amount is rewritten by a script below.
    EXPECT_EQ(added.output, "function: Function  (currencyVar v1, numberVar v2, numberVar v3)\n"
                            "function: v2 * v1 * (1 - v3)\n"
                            "saved " + other.string() + "\n");
    // Its Amount rewritten as the function's call, the other report totals as before.
    const std::string otherReport = Quoted(other.string());
    // The baseline is taken while this report's Amount still holds its own expression.
    const ProgramRun before = RunLumoraOutputOnly("groups " + otherReport + " --depth 1");
    ASSERT_EQ(before.status, 0) << before.output;
    const fs::path steps = m_folder.path() / "call.txt";
    writeFile(steps, "formula text Amount LineAmount ({order_lines.unit_price}, {order_lines.quantity}, "
                     "{order_lines.discount})\n");
    // Saved under a third name, so other.rpt keeps its own Amount and the two results come from
    // separate files.
    const std::string calling = Quoted((m_folder.path() / "calling.rpt").string());
    const ProgramRun rewritten = RunLumora("history " + otherReport + " --script " + Quoted(steps.string())
        + " --save " + calling);
    ASSERT_EQ(rewritten.status, 0) << rewritten.output;
    const ProgramRun after = RunLumoraOutputOnly("groups " + calling + " --depth 1");
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_NE(after.output.find("Sum of @Amount="), std::string::npos) << after.output;
    EXPECT_EQ(after.output, before.output);

    // Written again it replaces its entry: still one function, a later version.
    ASSERT_EQ(RunLumora("custom-functions add-to-repository " + report() + " LineAmount" + repository).status, 0);
    // A second entry would add a line to the list, so equality with the first listing shows that
    // the entry was replaced.
    EXPECT_EQ(RunLumora("custom-functions list" + repository).output, listed.output);
    const std::optional<std::string> file = contentsOf(m_folder.path() / "shared.repository");
    ASSERT_TRUE(file);
    // The line breaks on both sides make this match a whole line; a number such as 20 would not
    // pass for 2.
    EXPECT_NE(file->find("\nversion 2\n"), std::string::npos) << *file;
}

TEST_F(CustomFunctionsCommandTest, ADeletedFunctionLeavesTheRepositoryFileAndTheReportKeepsItsCopy)
{
    const fs::path file = m_folder.path() / "shared.repository";
    const std::string repository = " --repository " + Quoted(file.string());
    ASSERT_EQ(RunLumora("custom-functions extract " + report() + " Amount --name LineAmount").status, 0);
    // Amount is a call of LineAmount by now, so Gross is extracted from that call and not from the
    // multiplication.
    ASSERT_EQ(RunLumora("custom-functions extract " + report() + " Amount --name Gross --keep-formula").status, 0);
    ASSERT_EQ(RunLumora("custom-functions add-to-repository " + report() + " LineAmount" + repository).status, 0);
    ASSERT_EQ(RunLumora("custom-functions add-to-repository " + report() + " Gross" + repository).status, 0);
    // Taken with both entries in place, as the state the refused delete has to preserve.
    const std::optional<std::string> both = contentsOf(file);

    const ProgramRun missing = RunLumora("custom-functions delete Net" + repository);
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("14598"), std::string::npos) << missing.output;
    EXPECT_EQ(contentsOf(file), both) << "a refused delete leaves the file as it was";
    // Here the name exists but no --repository is given, so the refusal concerns the repository
    // and not the function.
    const ProgramRun none = RunLumora("custom-functions delete LineAmount");
    EXPECT_EQ(none.status, 1) << none.output;
    EXPECT_NE(none.output.find("14593"), std::string::npos) << none.output;

    const ProgramRun deleted = RunLumora("custom-functions delete lineamount" + repository);
    ASSERT_EQ(deleted.status, 0) << deleted.output;
    // The name is echoed as typed, unlike in add-to-repository, and still matches the entry
    // LineAmount.
    EXPECT_EQ(deleted.output, "deleted lineamount\n");
    // The other entry has to survive: a delete that emptied the file would also have printed
    // success.
    EXPECT_EQ(RunLumora("custom-functions list" + repository).output, "Local repository: Gross: Currency\n");
    // The report's connected copy still computes; a refresh cannot find it any more.
    EXPECT_EQ(RunLumora("formula eval --report " + report() + " 'LineAmount (2, 3, 0.5)'").output, "currency: 3\n");
    EXPECT_EQ(RunLumora("custom-functions refresh " + report() + repository).status, 1);
}

TEST_F(CustomFunctionsCommandTest, AMissingOrDamagedRepositoryFileIsRefused)
{
    // The report needs a function of its own, or add-to-repository would be refused before it
    // reached the damaged file.
    ASSERT_EQ(RunLumora("custom-functions extract " + report() + " Amount --name Taken --keep-formula").status, 0);
    const fs::path damaged = m_folder.path() / "damaged.repository";
    const std::string damagedText = "lumora-repository 1\nname R\nentry x\nfolder f\nend\n";
    writeFile(damaged, damagedText);
    const std::string missing = Quoted((m_folder.path() / "missing.repository").string());
    const std::optional<std::string> saved = contentsOf(m_report);
    struct Case {
        std::string arguments;
        const char* message;
    };
    // The last row names an absent file too, yet the message is about the function:
    // add-to-repository may create its file, so the report is what refuses it, and this must
    // happen before anything is written.
    const Case cases[] = {
        {"list --repository " + missing, "File not found."},
        {"add " + report() + " Taken --repository " + missing, "File not found."},
        {"list --repository " + Quoted(damaged.string()), "line 5: an entry without title (14564)"},
        {"add-to-repository " + report() + " Taken --repository " + Quoted(damaged.string()),
            "line 5: an entry without title (14564); nothing was saved"},
        {"add-to-repository " + report() + " Nothing --repository " + missing,
            "the report has no custom function Nothing"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.arguments);
        const ProgramRun run = RunLumora("custom-functions " + each.arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(each.message), std::string::npos) << run.output;
        EXPECT_EQ(contentsOf(m_report), saved);
        EXPECT_EQ(contentsOf(damaged), damagedText);
        // A refused command must not leave a new, empty repository behind, which later runs would
        // find instead of reporting the file as not found.
        EXPECT_FALSE(fs::exists(m_folder.path() / "missing.repository"));
    }
}

TEST_F(CustomFunctionsCommandTest, ARefreshFollowsTheRepositoryUntilTheFunctionIsDisconnected)
{
    const fs::path file = m_folder.path() / "shared.repository";
    const std::string repository = " --repository " + Quoted(file.string());
    ASSERT_EQ(RunLumora("custom-functions extract " + report() + " Amount --name LineAmount").status, 0);
    ASSERT_EQ(RunLumora("custom-functions add-to-repository " + report() + " LineAmount" + repository).status, 0);
    const ProgramRun same = RunLumora("custom-functions refresh " + report() + repository);
    ASSERT_EQ(same.status, 0) << same.output;
    // No saved line follows: a refresh that finds nothing to change does not write the report.
    EXPECT_EQ(same.output, "custom functions unchanged\n");

    // Someone changes the shared function: the line amount without its discount.
    const auto changeShared = [&](const std::string& from, const std::string& to) {
        std::optional<std::string> text = contentsOf(file);
        // These assertions return from the lambda alone, which is why it returns nothing; the test
        // itself goes on after a failure.
        ASSERT_TRUE(text);
        const size_t at = text->find(from);
        ASSERT_NE(at, std::string::npos) << *text;
        // Only the first occurrence is replaced, and the rest of the file stays as it was. The
        // refresh must therefore notice the changed text itself, as no other line of the entry
        // tells of it.
        text->replace(at, from.size(), to);
        writeFile(file, *text);
    };
    changeShared("v2 * v1 * (1 - v3)", "v2 * v1");
    const ProgramRun changed = RunLumora("custom-functions refresh " + report() + repository);
    ASSERT_EQ(changed.status, 0) << changed.output;
    EXPECT_EQ(changed.output, "custom functions changed\nsaved " + m_report.string() + "\n");
    const ProgramRun evaluated = RunLumora("formula eval --report " + report() + " 'LineAmount (2, 3, 0.5)'");
    // 3 * 2 = 6, where the discount gave 3 before. The function still takes three arguments, and
    // the 0.5 no longer counts.
    EXPECT_EQ(evaluated.output, "currency: 6\n");

    // Takes no --repository: the connection is kept in the report, so the file is not needed to
    // drop it.
    const ProgramRun disconnected = RunLumora("custom-functions disconnect " + report() + " LineAmount");
    ASSERT_EQ(disconnected.status, 0) << disconnected.output;
    // Were the function still connected, the refresh would bring this text in and the evaluation
    // below would give 60 instead of 6.
    changeShared("v2 * v1", "v2 * v1 * 10");
    const ProgramRun kept = RunLumora("custom-functions refresh " + report() + repository);
    // With no connected function left a refresh succeeds and does nothing, whereas a connected one
    // whose entry is gone makes it exit 1.
    ASSERT_EQ(kept.status, 0) << kept.output;
    EXPECT_EQ(kept.output, "custom functions unchanged\n");
    EXPECT_EQ(RunLumora("formula eval --report " + report() + " 'LineAmount (2, 3, 0.5)'").output, "currency: 6\n");
    const ProgramRun again = RunLumora("custom-functions disconnect " + report() + " LineAmount");
    // The function is still in the report; the second disconnect is refused because it is no
    // longer connected.
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("no custom function LineAmount connected to a repository"), std::string::npos)
        << again.output;
}

} // namespace
