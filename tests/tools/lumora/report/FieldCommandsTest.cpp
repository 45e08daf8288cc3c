// `lumora fields`: the designer's field list of a saved report, as the
// built program prints it.
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds reports on disk, runs the lumora program on them and compares its exit status and printed
// text, so the command is tested from the outside. saveReport makes its report in this process
// with the document classes, while the database test has the program itself create the file and
// add tables to it. Either way the report reaches the fields command only as a saved file under
// m_folder. The statuses expected are 0 for a listing, 1 for a report that cannot be opened and 2
// for arguments the command refuses.
class FieldCommandsTest : public ::testing::Test {
protected:
    // A report with formulas (one grouped on, one summarized in the group
    // and in the report) and two parameters.
    fs::path saveReport()
    {
        const fs::path path = m_folder.path() / "fields.rpt";
        RDReportDocument document;
        // The new document has to be set up first: the definition, its field manager and the
        // report area pair used below are all reached through it.
        EXPECT_TRUE(document.OnNewDocument());
        RDReportDefinition* definition = document.getReportDefinition();
        auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
        RDFormulaFieldDefinition* region = nullptr;
        RDFormulaFieldDefinition* amount = nullptr;
        RDFormulaFieldDefinition* banner = nullptr;
        // The order of creation is region, amount, Banner, but the tests expect amount, Banner,
        // region. A listing in creation order would fail, and so would a sort by character code,
        // which puts the capital B first.
        EXPECT_EQ(fields->createFormulaField(u"region", region, 0), 0u);
        EXPECT_EQ(fields->createFormulaField(u"amount", amount, 0), 0u);
        EXPECT_EQ(fields->createFormulaField(u"Banner", banner, 0), 0u);
        for (const char16_t* name : {u"Year", u"Zone"}) {
            // The counter is read and then raised, so Year gets number 1 and Zone number 2.
            auto* parameter = new RDPromptingVarFieldDefinition(fields, name, m_nextParameter++,
                RDFieldDefinition::StringType);
            EXPECT_TRUE(fields->addField(parameter));
        }
        auto* group = new RDGroupAreaPair(0, definition);
        EXPECT_TRUE(definition->insertGroupAreaPair(group));
        // Grouping on region is what gives the group its heading "Group #1: @region - A" in the
        // listings; the group made with index 0 is printed as number 1.
        group->setGroupOptions(RDGroupOptions(region, 0, 0));
        // The cast gives both list elements the same pointer type, without which the loop's list
        // would not compile. The group's sum is created before the report's, yet the listings show
        // the report area first, so their order follows the areas and not the creation.
        for (RDAreaPair* at : {static_cast<RDAreaPair*>(group), definition->getReportAreaPair()}) {
            RDSummaryFieldDefinition* summary = nullptr;
            EXPECT_EQ(fields->createSummaryField(at, amount, 0, nullptr, 0, summary, 0, 0, 0), 0u);
            summary->addUse();
        }
        // The checks in this method are EXPECT ones because an ASSERT returns without a value,
        // which a method returning a path cannot do. A failed step is therefore recorded and the
        // method carries on.
        EXPECT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
        return path;
    }

    // Must stay declared before m_registry, whose initializer reads this path: members are built
    // in declaration order and destroyed in reverse, so the folder also outlives the variable that
    // points into it.
    TemporaryFolder m_folder;
    TestModule m_module;
    // Points the registry variable into this test's own folder for as long as the fixture lives.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    // Starts again at 1 in each test, since the framework builds a new fixture object for each
    // one.
    uint16_t m_nextParameter = 1;
};

// Without switches the formulas lose their @ and the parameters are left out. The summary lines
// keep "@amount" in both runs, so plainNames affects the formula names and not the text of a
// summary.
TEST_F(FieldCommandsTest, FieldsPrintsTheReportsSectionsInTheirOrderAsAnIndentedTree)
{
    const fs::path report = saveReport();
    const ProgramRun plain = RunLumora("fields '" + report.string() + "'");
    ASSERT_EQ(plain.status, 0) << plain.output;
    EXPECT_EQ(plain.output,
        "Report Fields\n"
        "  amount\n"
        "  Banner\n"
        "  region\n"
        "\n"
        "Report Area:\n"
        "  Report Area:Sum of @amount\n"
        "\n"
        "Group #1: @region - A:\n"
        "  Group #1: @region - A:Sum of @amount\n");

    // A switch named alone is turned on and "=0" turns one off, so this run changes both defaults
    // at once.
    const ProgramRun switched = RunLumora("fields '" + report.string() + "' includeParameters plainNames=0");
    ASSERT_EQ(switched.status, 0) << switched.output;
    EXPECT_EQ(switched.output,
        "Report Fields\n"
        "  @amount\n"
        "  @Banner\n"
        "  @region\n"
        "\n"
        "Report Area:\n"
        "  Report Area:Sum of @amount\n"
        "\n"
        "Group #1: @region - A:\n"
        "  Group #1: @region - A:Sum of @amount\n"
        "\n"
        "Parameter Fields:\n"
        "  ?Year\n"
        "  ?Zone\n");
}

TEST_F(FieldCommandsTest, TheDatabaseFieldsOfTheReportsTablesStandUnderEachTableAndItsDatabase)
{
    const std::string sales = (m_folder.path() / "sales.sqlite").string();
    const std::string notes = (m_folder.path() / "notes.sqlite").string();
    // A fatal failure inside a helper leaves only that helper; the wrapper makes it end the test
    // too, before a report is built on a database that was not made.
    ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(sales,
        "CREATE TABLE regions (region_id INTEGER PRIMARY KEY, name TEXT, map BLOB);"
        "CREATE TABLE shops (shop_id INTEGER PRIMARY KEY, region_id INTEGER REFERENCES regions, opened DATE);"));
    ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(notes, "CREATE TABLE remarks (remark_id INTEGER, body TEXT);"));
    // The quotes are part of the string, so it can be joined into each command line below as it
    // is.
    const std::string report = "'" + (m_folder.path() / "tables.rpt").string() + "'";
    ASSERT_EQ(RunLumora("new " + report).status, 0);
    // Each add-table run changes the same report file, so the second adds to what the first saved.
    // Sales is added before notes, and the expected list keeps that order.
    const ProgramRun added = RunLumora("add-table " + report + " '" + sales + "' regions shops");
    ASSERT_EQ(added.status, 0) << added.output;
    const ProgramRun addedNotes = RunLumora("add-table " + report + " '" + notes + "' remarks");
    ASSERT_EQ(addedNotes.status, 0) << addedNotes.output;

    struct Case {
        const char* switches;
        std::string list;
    };
    // The text is cut right after the name column, because the BLOB column map, when asked for, is
    // printed there as the last column of regions. The second case puts that one line between the
    // two halves.
    const std::string tree = "Report Fields\n"
                             "\n"
                             "Database Fields:\n"
                             "  " + sales + "\n"
                             "    regions\n"
                             "      region_id\n"
                             "      name\n";
    const std::string shops = "    shops\n"
                              "      shop_id\n"
                              "      region_id\n"
                              "      opened\n"
                              "  " + notes + "\n"
                              "    remarks\n"
                              "      remark_id\n"
                              "      body\n";
    const Case cases[] = {
        {"", tree + shops},
        {" includeMemoAndBlobFields", tree + "      map\n" + shops},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.switches);
        const ProgramRun listed = RunLumoraOutputOnly("fields " + report + test.switches);
        ASSERT_EQ(listed.status, 0);
        EXPECT_EQ(listed.output, test.list);
    }
}

// Bad arguments give status 2, with the usage line shown after an unknown switch; a well-formed
// command on a file that does not exist gives status 1.
TEST_F(FieldCommandsTest, FieldsRefusesUnknownSwitchesAndFilesThatHoldNoReport)
{
    const fs::path report = saveReport();
    const ProgramRun unknown = RunLumora("fields '" + report.string() + "' sortEverything");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.output, "lumora: fields: unknown switch 'sortEverything'\n"
                              "usage: lumora fields FILE [SWITCH[=0|1]...] [--definitions KIND] [--tree KIND]\n");
    // A switch takes 0 or 1 only, so 2 is refused even though plainNames itself is known.
    EXPECT_EQ(RunLumora("fields '" + report.string() + "' plainNames=2").status, 2);
    EXPECT_EQ(RunLumora("fields").status, 2);

    const fs::path missing = m_folder.path() / "missing.rpt";
    const ProgramRun refused = RunLumora("fields '" + missing.string() + "'");
    EXPECT_EQ(refused.status, 1);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The reason printed after the path is left open.
    EXPECT_EQ(refused.output.rfind("lumora: fields: " + missing.string() + ": ", 0), 0u) << refused.output;
}

// Unlike the plain listing, each line carries its type in brackets, summaries stand directly under
// the heading, and parameters have no question mark. Kind 5 gives the heading alone and kind 0
// prints nothing, both with status 0.
TEST_F(FieldCommandsTest, FieldsTreePrintsTheTreeOfAFieldItemSourceOfTheKind)
{
    const fs::path report = saveReport();
    // Ends in a blank so that each case can append the kind and, after it, any switches.
    const std::string fields = "fields '" + report.string() + "' --tree ";
    struct Case {
        std::string arguments;
        std::string tree;
    };
    const Case cases[] = {
        {"2 includeParameters",
            "Report Fields [heading]\n"
            "  amount [formula]\n"
            "  Banner [formula]\n"
            "  region [formula]\n"
            "  Report Area:Sum of @amount [summary]\n"
            "  Group #1: @region - A:Sum of @amount [summary]\n"
            "  Year [parameter]\n"
            "  Zone [parameter]\n"},
        {"5", "Report Fields [heading]\n"},
        {"0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun listed = RunLumoraOutputOnly(fields + c.arguments);
        ASSERT_EQ(listed.status, 0);
        EXPECT_EQ(listed.output, c.tree);
    }
    // 9 is the first number above the accepted range of 0 to 8.
    const ProgramRun wrongKind = RunLumora(fields + "9");
    EXPECT_EQ(wrongKind.status, 2);
    EXPECT_EQ(wrongKind.output.rfind("lumora: fields: --tree takes a kind from 0 to 8, not 9\n", 0), 0u)
        << wrongKind.output;
    // plainNames is accepted by the plain listing but not beside --tree, so the refusal depends on
    // the two being combined.
    const ProgramRun wrongSwitch = RunLumora(fields + "2 plainNames=0");
    EXPECT_EQ(wrongSwitch.status, 2);
    EXPECT_NE(wrongSwitch.output.find("--tree takes includeMemoAndBlobFields"), std::string::npos)
        << wrongSwitch.output;
}

TEST_F(FieldCommandsTest, HelpListsTheFieldsCommand)
{
    // The arguments shown here are the same text as in the usage line of a refused command, so a
    // new option changes both expectations.
    const ProgramRun help = RunLumora("help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("  fields FILE [SWITCH[=0|1]...] [--definitions KIND] [--tree KIND]\n"),
        std::string::npos)
        << help.output;
}

} // namespace
