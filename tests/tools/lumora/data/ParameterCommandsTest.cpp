// `lumora params`: a report's parameter sets, what a run asks for, and the
// values after the answers given on the command line, as the built program
// prints them.
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/document/CSDoc.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;
using ParameterField = RDPromptingVarFieldDefinition;

// The report is built in this process with the document classes and saved to a file; the built
// program then runs on that file. The tests therefore see only what was saved and what the program
// prints, not the objects made here.
class ParameterCommandsTest : public ::testing::Test {
protected:
    // A parameter of `document` shown in its detail, so that it is used.
    static ParameterField* placeParameter(RDReportDocument& document, const char16_t* name, uint16_t id,
        int32_t type, int32_t kind)
    {
        RDReportDefinition* definition = document.getReportDefinition();
        auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
        auto* parameter = new ParameterField(fields, name, id, type);
        // One flag is passed for each kind, and since they all compare the same value, at most one
        // of them is true.
        parameter->setDiscreteOrRangeKind(kind == ParameterField::DiscreteKind, kind == ParameterField::RangeKind,
            kind == ParameterField::DiscreteAndRangeKind);
        EXPECT_TRUE(fields->addField(parameter));
        RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        // The offset comes from the last digit of the id: ids 1, 2 and 3 give 350, 650 and 950.
        // With a height of 240 the objects do not overlap, but ids 1 and 11 would land on the same
        // place.
        auto* object = new RDFieldObject(detail, parameter, 100, 50 + id % 10 * 300, nullptr, nullptr, 0, true);
        object->setSize(SIZE{1440, 240});
        detail->addObject(object);
        return parameter;
    }

    // A report with a numeric parameter that has a default, a text one that
    // has none and a numeric range.
    fs::path saveReport(bool withSubreport = false)
    {
        // The name is fixed, so a second call in one test writes to the same path.
        const fs::path path = m_folder.path() / "params.rpt";
        RDReportDocument document;
        EXPECT_TRUE(document.OnNewDocument());
        if (withSubreport) {
            // The child document is created with the main one as its parent and given its name and
            // parameter first. The subreport object then refers to it by its number, not by a
            // pointer.
            auto* child = new RDReportDocument(&document, 0);
            EXPECT_TRUE(child->OnNewDocument());
            child->setSubreportName(u"Orders");
            placeParameter(*child, u"Zone", 4, RDFieldDefinition::NumberType, ParameterField::DiscreteKind);
            RDSection* detail = document.getReportDefinition()->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
            auto* subreport = new RDSubreportObject(detail, child->getNumber(), nullptr, 0);
            // The box starts at 1200, just below the last parameter object, which ends at 950 +
            // 240 = 1190.
            subreport->setBounds(RECT{240, 1200, 5040, 1500});
            detail->addObject(subreport);
        }
        ParameterField* amount = placeParameter(document, u"Amount", 1, RDFieldDefinition::NumberType,
            ParameterField::DiscreteKind);
        RDPromptingVarFieldDefinition::Value five;
        five.isNull = false;
        // Number values are held in hundredths, so 500 is the 5.00 that the tests expect to read.
        five.number = 500;
        EXPECT_EQ(amount->addDefaultValue(five, CString()), 0u);
        // Region and Span get no default on purpose: they are what makes a run without answers
        // fail, while Amount could be filled.
        placeParameter(document, u"Region", 2, RDFieldDefinition::StringType, ParameterField::DiscreteKind);
        placeParameter(document, u"Span", 3, RDFieldDefinition::NumberType, ParameterField::RangeKind);
        EXPECT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
        return path;
    }

    // The order of these members matters: m_registry builds its path from m_folder, so the folder
    // must be declared, and so constructed, before it. They are destroyed in reverse, the folder
    // last.
    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(ParameterCommandsTest, WithoutAnswersTheParameterWithoutDefaultCancels)
{
    const fs::path report = saveReport();
    const ProgramRun run = RunLumora("params " + Quoted(report.string()));
    // A cancelled run is still a successful command, so the status is 0 and the outcome stands in
    // the text.
    ASSERT_EQ(run.status, 0) << run.output;
    // Amount is asked for although it has a default, and only Region and Span are reported as
    // lacking a value. Once the answer is cancelled no default is applied either, so Amount also
    // ends with no value.
    EXPECT_EQ(run.output,
        "parameter sets: 1\n"
        "  report: 3 parameters\n"
        "    Amount: number, discrete; defaults 5.00\n"
        "    Region: string, discrete\n"
        "    Span: number, range\n"
        "a run asks for:\n"
        "  report: Amount\n"
        "  report: Region\n"
        "  report: Span\n"
        "  Region has no value given, remembered or default\n"
        "  Span has no value given, remembered or default\n"
        "answer: cancelled\n"
        "values:\n"
        "  report: not valid\n"
        "    Amount = (no value)\n"
        "    Region = (no value)\n"
        "    Span = (no value)\n"
        "all values: no\n");
}

TEST_F(ParameterCommandsTest, AnswersGivenWinAndDefaultsFillTheRest)
{
    const fs::path report = saveReport();
    // The answer to Region is given with a leading question mark and in lower case, and both are
    // accepted. The single quotes keep the shell from treating the question mark as a pattern.
    // Span=1..9 becomes a range with both ends, and Amount, left out, takes its default.
    const ProgramRun run =
        RunLumora("params " + Quoted(report.string()) + " --param '?region=North' --param Span=1..9");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("answer: accepted\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("values:\n"
                              "  report: valid\n"
                              "    Amount = 5.00\n"
                              "    Region = North\n"
                              "    Span = [1.00 .. 9.00]\n"
                              "all values: yes\n"),
        std::string::npos)
        << run.output;

    // Region is given twice and the last one, East, wins. A single value for a range parameter
    // stands for both ends, so Span=2 becomes 2.00 to 2.00. Amount=7 replaces the default of 5.00.
    const ProgramRun several = RunLumora("params " + Quoted(report.string())
        + " --param Region=South --param Span=2 --param Amount=7 --param Region=East");
    ASSERT_EQ(several.status, 0) << several.output;
    EXPECT_NE(several.output.find("    Amount = 7.00\n    Region = East\n    Span = [2.00 .. 2.00]\n"),
        std::string::npos)
        << several.output;
}

TEST_F(ParameterCommandsTest, ASubreportHasASetOfItsOwn)
{
    const fs::path report = saveReport(true);
    // The main report's parameters are answered here, so Zone of the subreport is the only one
    // left, and it alone is enough to cancel the answer.
    const ProgramRun run = RunLumora("params " + Quoted(report.string()) + " --param Region=North --param Span=1..9");
    ASSERT_EQ(run.status, 0) << run.output;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // output begins with the line.
    EXPECT_EQ(run.output.rfind("parameter sets: 2\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("  subreport Orders: 1 parameter\n    Zone: number, discrete\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  subreport Orders: Zone\n  Zone has no value given, remembered or default\n"
                              "answer: cancelled\n"),
        std::string::npos)
        << run.output;

    // Zone is given by its bare name, without naming the subreport, and still reaches the set it
    // belongs to.
    const ProgramRun answered =
        RunLumora("params " + Quoted(report.string()) + " --param Region=North --param Span=1..9 --param Zone=3");
    ASSERT_EQ(answered.status, 0) << answered.output;
    EXPECT_NE(answered.output.find("  subreport Orders: valid\n    Zone = 3.00\nall values: yes\n"),
        std::string::npos)
        << answered.output;
}

TEST_F(ParameterCommandsTest, AnswersThatFitNoParameterAreRefused)
{
    const fs::path report = saveReport();
    // The cases cover three ways an answer can fail: a name the report lacks, text that does not
    // convert to the type, and an argument with no equals sign.
    struct Case {
        const char* what;
        std::string answer;
        std::string message;
    } cases[] = {
        {"no such parameter", "Nope=1", "the report has no parameter 'Nope'"},
        {"no value of its type", "Amount=abc", "'abc' is no number value for Amount"},
        {"no equals sign", "Amount", "--param needs NAME=VALUE, not 'Amount'"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const ProgramRun run = RunLumora("params " + Quoted(report.string()) + " --param " + Quoted(test.answer));
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("lumora: params: " + test.message), std::string::npos) << run.output;
    }
    // A report that is not there gives status 1, while the bad answers above give 2, so a caller
    // can tell a usage error from a failure to open.
    const ProgramRun missing = RunLumora("params " + Quoted((m_folder.path() / "none.rpt").string()));
    EXPECT_EQ(missing.status, 1) << missing.output;
}

TEST_F(ParameterCommandsTest, DefinitionsListEveryParameterFieldOfTheReportAndItsSubreports)
{
    const fs::path report = saveReport(true);
    const ProgramRun run = RunLumora("params " + Quoted(report.string()) + " --definitions");
    ASSERT_EQ(run.status, 0) << run.output;
    // This listing describes the fields themselves and has no run or values section. The default
    // of Amount prints as 5 here, against 5.00 in the listing of the parameter sets.
    EXPECT_EQ(run.output,
        "parameter definitions:\n"
        "  report: 3 parameter fields\n"
        "    Amount: number, prompt \"\", discrete, defaults 5; no range limit\n"
        "    Region: string, prompt \"\", discrete, no default values; no range limit\n"
        "    Span: number, prompt \"\", range, no default values; no range limit\n"
        "  subreport Orders: 1 parameter field\n"
        "    Zone: number, prompt \"\", discrete, no default values; no range limit\n");
    // Definitions do not depend on answers, so giving both options is a usage error even though
    // Amount=1 would be valid by itself.
    const ProgramRun mixed = RunLumora("params " + Quoted(report.string()) + " --definitions --param Amount=1");
    EXPECT_EQ(mixed.status, 2) << mixed.output;
    EXPECT_NE(mixed.output.find("lumora: params: --definitions takes no --param"), std::string::npos) << mixed.output;
}

TEST_F(ParameterCommandsTest, DefinitionsOfTheSampleReportShowItsYearWithPromptAndDefault)
{
    // This test needs a parameter with prompt text, which saveReport does not make, so it writes a
    // sample report instead, with the sample layer and database path set first.
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const fs::path report = m_folder.path() / "orders-by-country.rpt";
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    const ProgramRun run = RunLumora("params " + Quoted(report.string()) + " --definitions");
    ASSERT_EQ(run.status, 0) << run.output;
    // The expected default is built from the constant SampleDefaultYear, so changing that year
    // does not break the test.
    EXPECT_NE(run.output.find("    Year: number, prompt \"Orders of the year\", discrete, defaults "
                  + std::to_string(SampleDefaultYear) + "; no range limit\n"),
        std::string::npos)
        << run.output;
}

TEST_F(ParameterCommandsTest, TheCommandIsListedAndItsOptionRepeats)
{
    const ProgramRun help = RunLumora("help");
    ASSERT_EQ(help.status, 0);
    // The same synopsis is expected in two places, as an indented line within the general help and
    // as the very start of the command's own usage, so a new option has to appear in both.
    EXPECT_NE(help.output.find("  params REPORT [--param NAME=VALUE]... [--definitions]\n"), std::string::npos)
        << help.output;
    const ProgramRun usage = RunLumora("params --help");
    ASSERT_EQ(usage.status, 0);
    EXPECT_EQ(usage.output.rfind("usage: lumora params REPORT [--param NAME=VALUE]... [--definitions]\n", 0), 0u)
        << usage.output;
}

} // namespace
