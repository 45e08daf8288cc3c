// The libraries the program leaves unloaded until a command uses them: the
// dynamic loader's trace of a run (LD_DEBUG=files) names every shared object
// it maps, those named at link time and those opened later alike.
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class StartLibrariesTest : public ::testing::Test {
protected:
    // What the loader traced while `lumora ARGUMENTS` ran.
    std::string loaderTrace(const std::string& arguments) const
    {
        const std::string program = storagetest::Quoted((testpaths::programFolder() / "lumora").string());
        std::string output;
        const int status = RunForOutput("LD_DEBUG=files " + program + " " + arguments + " 2>&1", output);
        EXPECT_EQ(status, 0) << output;
        // The trace is there at all: without it every library looks unloaded.
        EXPECT_NE(output.find("file=libc.so.6 "), std::string::npos) << output;
        return output;
    }

    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

// Libraries that neither the version report nor the description of a
// report without objects has a use for, by the start of their file's name.
// The description does not ask for the report's printer, which would ask
// the print system (CUPS) and make a device context (cairo), and lays out
// no text, so neither the font libraries nor HarfBuzz (with GLib, Graphite,
// PCRE2 and libpng beneath them) are mapped; it reads no XML, so neither
// libxml2 nor liblzma beneath it, and its formulas call no library function,
// so neither the user function manager (ufmanager.so) nor its libraries
// (ufl/xpl*.so).
constexpr const char* unusedAtStart[] = {"libcups.so", "libtiff.so", "libtidy.so", "libodbc.so", "libcairo.so",
    "libjpeg.so", "libsqlite3.so", "libfontconfig.so", "libfreetype.so", "libharfbuzz.so", "libglib-2.0.so",
    "libgraphite2.so", "libpcre2-8.so", "libpng16.so", "libxml2.so", "liblzma.so", "ufmanager.so", "xpl"};

// The file names of the shared objects the trace says were mapped, without
// their folders: lines "file=NAME [0];  needed by ..." and "file=PATH [0];
// dynamically loaded by ...".
std::vector<std::string> mappedFiles(const std::string& trace)
{
    std::vector<std::string> files;
    for (size_t at = trace.find("file="); at != std::string::npos; at = trace.find("file=", at + 1)) {
        const size_t end = trace.find_first_of(" \n", at);
        const size_t line = trace.find('\n', at);
        const std::string rest = trace.substr(at, line == std::string::npos ? std::string::npos : line - at);
        if (rest.find("needed by") == std::string::npos && rest.find("dynamically loaded by") == std::string::npos)
            continue;
        const std::string path = trace.substr(at + 5, end - at - 5);
        files.push_back(path.substr(path.rfind('/') + 1));
    }
    return files;
}

bool mapsFileStartingWith(const std::string& trace, const std::string& start)
{
    for (const std::string& file : mappedFiles(trace)) {
        if (file.rfind(start, 0) == 0)
            return true;
    }
    return false;
}

void expectNoneLoaded(const std::string& trace)
{
    for (const char* library : unusedAtStart)
        EXPECT_FALSE(mapsFileStartingWith(trace, library)) << library << " loaded:\n" << trace;
}

TEST_F(StartLibrariesTest, VersionLoadsNoLibraryItDoesNotUse)
{
    expectNoneLoaded(loaderTrace("--version"));
}

TEST_F(StartLibrariesTest, InfoOfABlankReportLoadsNoLibraryItDoesNotUse)
{
    const SampleReport* blank = FindSampleReport("blank.rpt");
    ASSERT_NE(blank, nullptr);
    const std::filesystem::path report = m_folder.path() / "blank.rpt";
    ASSERT_EQ(WriteSampleReport(*blank, CString::FromUtf8(report.string())), 0u);
    const std::string trace = loaderTrace("info " + storagetest::Quoted(report.string()));
    // The trace is of a description at all, not of a refusal.
    EXPECT_NE(trace.find("area pairs: 3"), std::string::npos) << trace;
    expectNoneLoaded(trace);
}

// A report's chart keeps its stored graph until the graph is needed, and its
// style asks the display's resolution without a display context: describing
// the report maps neither the chart engine nor any drawing library.
TEST_F(StartLibrariesTest, InfoOfAReportWithAChartLoadsNeitherTheChartEngineNorADrawingLibrary)
{
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ASSERT_NE(sample, nullptr);
    const std::filesystem::path report = m_folder.path() / "orders.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    const std::string trace = loaderTrace("info " + storagetest::Quoted(report.string()));
    EXPECT_NE(trace.find("Graph1, in section 1, Bar (type 0, subtype 0)"), std::string::npos) << trace;
    EXPECT_FALSE(mapsFileStartingWith(trace, "chartengine.so")) << trace;
    expectNoneLoaded(trace);
}

TEST_F(StartLibrariesTest, DrawingAGraphOpensCairoThen)
{
    const std::filesystem::path graph = m_folder.path() / "graph";
    const std::filesystem::path picture = m_folder.path() / "graph.png";
    const std::string made = loaderTrace("chart new " + storagetest::Quoted(graph.string()) + " '10,40;30,20'");
    EXPECT_FALSE(mapsFileStartingWith(made, "libcairo.so")) << made;
    const std::string drawn =
        loaderTrace("chart draw " + storagetest::Quoted(graph.string()) + " " + storagetest::Quoted(picture.string()));
    EXPECT_TRUE(mapsFileStartingWith(drawn, "libcairo.so")) << drawn;
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_GT(std::filesystem::file_size(picture), 0u);
}

// A separated-values export neither measures nor draws: it reaches neither
// the print system nor the font libraries, where a PDF export of the same
// report asks for its printer's page.
TEST_F(StartLibrariesTest, ACsvExportLoadsNoPrintingOrFontLibraryWhereAPdfExportAsksThePrinter)
{
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ASSERT_NE(sample, nullptr);
    const std::filesystem::path report = m_folder.path() / "orders.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    const std::filesystem::path values = m_folder.path() / "orders.csv";
    const std::string exported = loaderTrace("export " + storagetest::Quoted(report.string()) + " "
        + storagetest::Quoted(values.string()) + " --format csv");
    std::ifstream written(values);
    std::string heading;
    ASSERT_TRUE(std::getline(written, heading)) << exported;
    EXPECT_EQ(heading, "orders.order_id,orders.order_date,products.product_name,order_lines.quantity,Amount\r");
    for (const char* library : {"libcups.so", "libcairo.so", "libfontconfig.so", "libfreetype.so", "libharfbuzz.so"})
        EXPECT_FALSE(mapsFileStartingWith(exported, library)) << library << " loaded:\n" << exported;

    const std::filesystem::path pages = m_folder.path() / "orders.pdf";
    const std::string printed = loaderTrace("export " + storagetest::Quoted(report.string()) + " "
        + storagetest::Quoted(pages.string()) + " --format pdf");
    EXPECT_TRUE(std::filesystem::exists(pages)) << printed;
    EXPECT_TRUE(mapsFileStartingWith(printed, "libcups.so")) << printed;
    EXPECT_TRUE(mapsFileStartingWith(printed, "libfontconfig.so")) << printed;
}

// What a start leaves unloaded is opened where a command first needs it.
TEST_F(StartLibrariesTest, AFormulaCallingALibraryFunctionLoadsTheManagerAndItsLibrariesThen)
{
    const std::string plain = loaderTrace("formula eval '1 + 1'");
    EXPECT_NE(plain.find("number: 2"), std::string::npos) << plain;
    EXPECT_FALSE(mapsFileStartingWith(plain, "ufmanager.so")) << plain;
    const std::string words = loaderTrace("formula eval 'ToWords(12)'");
    EXPECT_NE(words.find("twelve"), std::string::npos) << words;
    EXPECT_TRUE(mapsFileStartingWith(words, "ufmanager.so")) << words;
    EXPECT_TRUE(mapsFileStartingWith(words, "xplwords.so")) << words;
}

TEST_F(StartLibrariesTest, ReadingACubeDescriptionLoadsLibxml2Then)
{
    const std::string trace =
        loaderTrace("cube " + storagetest::Quoted((std::filesystem::path(LUMORA_SAMPLE_CUBES) / "sales.xml").string()));
    EXPECT_NE(trace.find("cube Sales over order_lines"), std::string::npos) << trace;
    EXPECT_TRUE(mapsFileStartingWith(trace, "libxml2.so")) << trace;
}

} // namespace
