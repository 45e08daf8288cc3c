// lumora automation --script on a report of the test's own SQLite
// database: the sample script's steps print one line each and the saved copy
// reads its groups; a script from the standard input; a table of bad
// scripts, each stopping at its line with the member's own error, saving
// nothing and leaving the report as it was, byte for byte; a script that
// cannot be read runs no step; and the one-line notice of run, pages,
// render and export for a report that shows no field of its tables.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

constexpr const char* ScriptCommandNoFieldNotice
    = "the report shows no field of its tables, so no records were read; place fields with lumora automation";

std::string scriptCommandFileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class AutomationScriptCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_folder.path() / "registry");
        ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(path("invoices.sqlite"),
            "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL,"
            " country VARCHAR(30) NOT NULL);"
            "CREATE TABLE invoices (invoice_id INTEGER PRIMARY KEY, number VARCHAR(12) NOT NULL,"
            " customer_id INTEGER NOT NULL REFERENCES customers (customer_id), issued DATE NOT NULL,"
            " amount NUMERIC(12, 2) NOT NULL);"
            "INSERT INTO customers VALUES (1, 'Alpha Trading', 'France'), (2, 'Bergen Fisk', 'Norway');"
            "INSERT INTO invoices VALUES (1, 'INV-1001', 1, '2023-11-20', 1200.50),"
            " (2, 'INV-1002', 2, '2024-01-15', 310.25), (3, 'INV-1003', 1, '2024-03-02', 89.99),"
            " (4, 'INV-1004', 2, '2024-06-30', 12.05);"));
        ASSERT_EQ(lumora("new " + Quoted(path("empty.rpt"))).status, 0);
        // The tables and their link alone: a report that shows no field.
        writeScript("tables.lms",
            "Database.Tables.Add \"invoices.sqlite\" \"customers\"\n"
            "Database.Tables.Add \"invoices.sqlite\" \"invoices\"\n"
            "Database.Links.Add (Database.Tables.Item(1)) (Database.Tables.Item(2)) \"{customers.customer_id}\" "
            "\"{invoices.customer_id}\" lmJTEqual lmLTLookupParallel false 0\n");
        const ProgramRun tables = script(path("empty.rpt"), "tables.lms", path("tables.rpt"));
        ASSERT_EQ(tables.status, 0) << tables.output;
    }

    std::string path(const char* name) const { return (m_folder.path() / name).string(); }

    void writeScript(const char* name, const std::string& text) const
    {
        std::ofstream(m_folder.path() / name, std::ios::binary) << text;
    }

    // lumora with `arguments`, run in the test's folder (whose relative
    // names the scripts use), its standard error joining the output.
    ProgramRun lumora(const std::string& arguments) const
    {
        ProgramRun run;
        run.status = RunForOutput(inFolder() + arguments + " 2>&1", run.output);
        return run;
    }

    // The same, the standard error read apart.
    SplitProgramRun lumoraSplit(const std::string& arguments) const
    {
        SplitProgramRun run;
        const fs::path errors = m_folder.path() / "errors.txt";
        run.status = RunForOutput(inFolder() + arguments + " 2>" + Quoted(errors.string()), run.output);
        run.errors = scriptCommandFileBytes(errors);
        return run;
    }

    std::string inFolder() const
    {
        return "cd " + Quoted(m_folder.path().string()) + " && "
            + Quoted((testpaths::programFolder() / "lumora").string()) + " ";
    }

    // lumora automation REPORT --script SCRIPT [--save OUT].
    ProgramRun script(const std::string& report, const std::string& scriptFile, const std::string& out = {}) const
    {
        return lumora("automation " + Quoted(report) + " --script " + Quoted(scriptFile)
            + (out.empty() ? "" : " --save " + Quoted(out)));
    }

    const TemporaryFolder m_folder;
    const ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(AutomationScriptCommandTest, TheSampleScriptBuildsAGroupedReportWhoseGroupsReadTheSelectedYear)
{
    const std::string sample = std::string(LUMORA_SAMPLE_SCRIPTS) + "/invoices-by-country.lms";
    const ProgramRun run = script(path("empty.rpt"), sample, path("grouped.rpt"));
    ASSERT_EQ(run.status, 0) << run.output;
    // One line a step, each with its line number and S_OK; the comment
    // lines are passed by.
    EXPECT_NE(run.output.find("\n6\tAddGroup 0 {customers.country} lmGCAnyValue lmAscendingOrder\t0x00000000\tEmpty\n"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("12\tSections(\"GF1\").AddSummaryFieldObject \"{invoices.amount}\" lmSTSum 6000 0\t"
                              "0x00000000\tIFieldObject\n"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("\n1\t"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("saved " + path("grouped.rpt")), std::string::npos) << run.output;

    const ProgramRun groups = lumora("groups " + Quoted(path("grouped.rpt")));
    ASSERT_EQ(groups.status, 0) << groups.output;
    EXPECT_EQ(groups.output,
        "0\t\t3\tSum of invoices.amount=412.29\n"
        "1\tFrance\t1\tSum of invoices.amount=89.99\n"
        "1\tNorway\t2\tSum of invoices.amount=322.30\n");
}

TEST_F(AutomationScriptCommandTest, AScriptFromTheStandardInputRunsAsFromAFile)
{
    ProgramRun run;
    // printf is the shell's own; the script reaches lumora through the pipe.
    run.status = RunForOutput("cd " + Quoted(m_folder.path().string())
            + " && printf '%s\\n' '? Database.Tables.Count' 'ReportTitle = \"Invoices\"' | "
            + Quoted((testpaths::programFolder() / "lumora").string()) + " automation " + Quoted(path("tables.rpt"))
            + " --script - --save " + Quoted(path("titled.rpt")) + " 2>&1",
        run.output);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("1\t? Database.Tables.Count\t0x00000000\t2\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2\tReportTitle = \"Invoices\"\t0x00000000\tInvoices\n"), std::string::npos)
        << run.output;
    const ProgramRun title = lumora("automation " + Quoted(path("titled.rpt")) + " --get ReportTitle");
    EXPECT_NE(title.output.find("ReportTitle\t0x00000000\tInvoices\n"), std::string::npos) << title.output;
}

TEST_F(AutomationScriptCommandTest, EachBadScriptStopsAtItsLineWithTheMembersErrorAndChangesNothing)
{
    const struct {
        const char* what;
        const char* line;
        // The HRESULT and the error text its line ends with.
        const char* failure;
    } cases[] = {
        {"an unknown member", "Sections(\"D\").AddFeildObject \"{invoices.number}\" 0 0", "0x80020006\tDISP_E_UNKNOWNNAME"},
        {"a wrong argument type", "AddGroup \"first\" {customers.country} lmGCAnyValue lmAscendingOrder",
            "0x80020005\tDISP_E_TYPEMISMATCH"},
        {"a field of no table", "Sections(\"D\").AddFieldObject \"{payments.amount}\" 0 0", "0x80070057\tE_INVALIDARG"},
        {"a bad formula", "RecordSelectionFormula = \"Year({invoices.issued}) = \"",
            "0x800473CD\tA number, currency amount, boolean, date, time, date-time, or string is expected here."},
        {"a group on a field that does not exist", "AddGroup 0 {customers.region} lmGCAnyValue lmAscendingOrder",
            "0x80070057\t{customers.region}: the report has no such field"},
        {"a summary in the details section", "Sections(\"D\").AddSummaryFieldObject \"{invoices.amount}\" lmSTSum 0 0",
            "0x800478D4\t"},
        {"a section the report does not have", "Sections(\"GF3\").Height = 400", "0x8002000B\tDISP_E_BADINDEX"},
        {"an argument to a count, whose value has no default member", "? Database.Tables.Count(1)",
            "0x8002000E\tDISP_E_BADPARAMCOUNT"},
        {"an argument to a method that takes none", "DiscardSavedData 1", "0x8002000E\tDISP_E_BADPARAMCOUNT"},
    };
    const std::string before = scriptCommandFileBytes(path("tables.rpt"));
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // A step that succeeds before the bad one, and one after it that
        // must not run.
        writeScript("bad.lms",
            std::string("# ") + entry.what + "\nSections(\"D\").AddFieldObject \"{invoices.number}\" 0 0\n" + entry.line
                + "\nReportTitle = \"never\"\n");
        const ProgramRun run = script(path("tables.rpt"), "bad.lms", path("bad.rpt"));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("2\tSections(\"D\").AddFieldObject \"{invoices.number}\" 0 0\t0x00000000\t"),
            std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(std::string("\n3\t") + entry.line + "\t" + entry.failure), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("\n4\t"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("lumora: automation: bad.lms: line 3 failed, so the script stopped there; nothing "
                                  "was saved"),
            std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(path("bad.rpt")));
        EXPECT_EQ(scriptCommandFileBytes(path("tables.rpt")), before);
    }
}

TEST_F(AutomationScriptCommandTest, AScriptThatCannotBeReadRunsNoStep)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"ReportTitle = \"a\"\nAddGroup 0 {customers.country 0 0\n",
            "tables.lms: line 2: a field's formula form without its '}'; nothing was run"},
        {"ReportTitle = \"a\"\n\nSections(Item(1)).Height = 2\n",
            "tables.lms: line 3: a path's parentheses do not nest; nothing was run"},
        {"ReportTitle = \"a\x01\"\n", "tables.lms: line 1: a control character; nothing was run"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        writeScript("tables.lms", entry.text);
        const ProgramRun run = script(path("tables.rpt"), "tables.lms", path("bad.rpt"));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("lumora: automation: ") + entry.problem), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("\t0x"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(path("bad.rpt")));
    }
    writeScript("long.lms", std::string((1 << 20) + 1, '#'));
    const ProgramRun tooLong = script(path("tables.rpt"), "long.lms");
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_NE(tooLong.output.find("long.lms: longer than 1048576 bytes"), std::string::npos) << tooLong.output;
    const ProgramRun missing = script(path("tables.rpt"), "missing.lms");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot read missing.lms"), std::string::npos) << missing.output;
}

TEST_F(AutomationScriptCommandTest, TheSavedCopyIsNeverTheReportNorTheScript)
{
    writeScript("title.lms", "ReportTitle = \"x\"\n");
    const std::string before = scriptCommandFileBytes(path("tables.rpt"));
    for (const std::string& out : {path("tables.rpt"), path("title.lms")}) {
        const ProgramRun run = script(path("tables.rpt"), "title.lms", out);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("which the command reads; nothing was written"), std::string::npos) << run.output;
    }
    EXPECT_EQ(scriptCommandFileBytes(path("tables.rpt")), before);
    EXPECT_EQ(scriptCommandFileBytes(path("title.lms")), "ReportTitle = \"x\"\n");
    const ProgramRun mixed = lumora("automation " + Quoted(path("tables.rpt")) + " --script title.lms --get ReportTitle");
    EXPECT_EQ(mixed.status, 2) << mixed.output;
    EXPECT_NE(mixed.output.find("--script takes the place of --get, --put, --call, --object and --field"),
        std::string::npos)
        << mixed.output;
}

TEST_F(AutomationScriptCommandTest, AReportOfTablesButNoPlacedFieldSaysWhyItReadNoRecords)
{
    const std::string report = Quoted(path("tables.rpt"));
    const struct {
        const char* command;
        std::string arguments;
    } commands[] = {
        {"run", report},
        {"pages", report},
        {"render", report + " " + Quoted(path("page.png"))},
        {"export", report + " --format pdf " + Quoted(path("report.pdf"))},
    };
    for (const auto& entry : commands) {
        SCOPED_TRACE(entry.command);
        const SplitProgramRun run = lumoraSplit(std::string(entry.command) + " " + entry.arguments);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, std::string("lumora: ") + entry.command + ": " + ScriptCommandNoFieldNotice + "\n");
    }
    // Once a field is placed the records are read, without the notice.
    writeScript("field.lms", "Sections(\"D\").AddFieldObject \"{invoices.number}\" 0 0\n");
    ASSERT_EQ(script(path("tables.rpt"), "field.lms", path("placed.rpt")).status, 0);
    const SplitProgramRun placed = lumoraSplit("run " + Quoted(path("placed.rpt")));
    EXPECT_EQ(placed.status, 0);
    EXPECT_EQ(placed.errors, "");
    EXPECT_NE(placed.output.find("records read: 4\n"), std::string::npos) << placed.output;
    // A new report without tables reads its dummy values, as before.
    const SplitProgramRun empty = lumoraSplit("run " + Quoted(path("empty.rpt")));
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.errors, "");
}

} // namespace
