// `lumora fields`: the designer's field list of a saved report, as the
// built program prints it.
#include "fields/definitions/RDFieldManager.h"
#include "fields/definitions/RDPromptingVarFieldDefinition.h"
#include "fields/definitions/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test saves its own report through the document classes in this process, then has the built
// program read the file back, so saving, loading and printing are all covered. The settings folder
// lies inside the temporary one, which keeps the user's own settings out of the run.
class FieldCommandsTest : public ::testing::Test {
protected:
    // A report with formulas (one grouped on, one summarized in the group
    // and in the report) and two parameters.
    fs::path saveReport()
    {
        const fs::path path = m_folder.path() / "fields.rpt";
        RDReportDocument document;
        // EXPECT is used throughout because this method returns a value, and the fatal ASSERT
        // macros only compile in functions returning void.
        EXPECT_TRUE(document.OnNewDocument());
        RDReportDefinition* definition = document.getReportDefinition();
        auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
        RDFormulaFieldDefinition* region = nullptr;
        RDFormulaFieldDefinition* amount = nullptr;
        RDFormulaFieldDefinition* banner = nullptr;
        // Created as region, amount, Banner, but listed as amount, Banner, region: the order
        // differs from creation, and the capital B would put Banner first if the sort minded case.
        EXPECT_EQ(fields->createFormulaField(u"region", region, 0), 0u);
        EXPECT_EQ(fields->createFormulaField(u"amount", amount, 0), 0u);
        EXPECT_EQ(fields->createFormulaField(u"Banner", banner, 0), 0u);
        // The counter gives Year number 1 and Zone number 2, so no two parameters of a fixture
        // share one.
        for (const char16_t* name : {u"Year", u"Zone"}) {
            auto* parameter = new RDPromptingVarFieldDefinition(fields, name, m_nextParameter++,
                RDFieldDefinition::StringType);
            EXPECT_TRUE(fields->addField(parameter));
        }
        auto* group = new RDGroupAreaPair(0, definition);
        EXPECT_TRUE(definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(region, 0, 0));
        // The same sum is made once for the group and once for the whole report, so that it
        // appears under both headings of the listing.
        for (RDAreaPair* at : {static_cast<RDAreaPair*>(group), definition->getReportAreaPair()}) {
            RDSummaryFieldDefinition* summary = nullptr;
            EXPECT_EQ(fields->createSummaryField(at, amount, 0, nullptr, 0, summary, 0, 0, 0), 0u);
            summary->addUse();
        }
        EXPECT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
        return path;
    }

    // The folder must stay declared before m_registry, whose initializer takes a path from it.
    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    uint16_t m_nextParameter = 1;
};

TEST_F(FieldCommandsTest, FieldsPrintsTheReportsSectionsInTheirOrderAsAnIndentedTree)
{
    const fs::path report = saveReport();
    const ProgramRun plain = RunLumora("fields '" + report.string() + "'");
    ASSERT_EQ(plain.status, 0) << plain.output;
    // The whole output is compared, so this also proves that parameters are left out unless asked
    // for.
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

    // A switch without a value turns on; plainNames=0 turns off what the first run shows to be the
    // default, and the @ prefix returns.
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

TEST_F(FieldCommandsTest, FieldsRefusesUnknownSwitchesAndFilesThatHoldNoReport)
{
    const fs::path report = saveReport();
    const ProgramRun unknown = RunLumora("fields '" + report.string() + "' sortEverything");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.output, "lumora: fields: unknown switch 'sortEverything'\n"
                              "usage: lumora fields FILE [SWITCH[=0|1]...]\n");
    // Only 0 and 1 are values of a switch; any other is a usage mistake with status 2, as is a
    // missing file name.
    EXPECT_EQ(RunLumora("fields '" + report.string() + "' plainNames=2").status, 2);
    EXPECT_EQ(RunLumora("fields").status, 2);

    const fs::path missing = m_folder.path() / "missing.rpt";
    const ProgramRun refused = RunLumora("fields '" + missing.string() + "'");
    EXPECT_EQ(refused.status, 1);
    // rfind from position 0 tests for a prefix, which leaves the wording of the reason open.
    EXPECT_EQ(refused.output.rfind("lumora: fields: " + missing.string() + ": ", 0), 0u) << refused.output;
}

TEST_F(FieldCommandsTest, HelpListsTheFieldsCommand)
{
    const ProgramRun help = RunLumora("help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("  fields FILE [SWITCH[=0|1]...]\n"), std::string::npos) << help.output;
}

} // namespace
