// The insert, copy and paste steps of `lumora history` on a copy of the
// orders-by-country sample: a paste undone leaves the report as it was, a
// paste saved shows its fields on the first page under names of their own,
// and steps with wrong words are refused before anything changes.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Runs insert, copy and paste scripts through the history command, then reads the saved copy back
// in two ways: its structure as the info command lists it, and its first page as the pages command
// prints it. Undo is shown by equal readings of the sample and the saved copy; a kept edit is
// shown by the lines it adds. The readers are static helpers that record a failed command without
// stopping the test, so a mismatch after that is a consequence.
class ObjectInsertHistoryStepsTest : public HistorySampleTest {
protected:
    // `lumora info` from the report's structure on: the streams before it
    // and the time the opening took differ from save to save.
    static std::string structureOf(const fs::path& report)
    {
        const ProgramRun run = RunLumora("info " + Quoted(report.string()));
        EXPECT_EQ(run.status, 0) << run.output;
        // When the marker is not found, find gives npos and the minimum turns that into the text's
        // length: substr then returns an empty string, where npos would make it throw.
        std::string text = run.output.substr(std::min(run.output.find("\nreport\n"), run.output.size()));
        const size_t timing = text.find("Open Document:");
        return timing == std::string::npos ? text : text.substr(0, timing);
    }
    static std::string firstPageOf(const fs::path& report)
    {
        const ProgramRun run = RunLumora("pages " + Quoted(report.string()) + " --page 1");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
};

TEST_F(ObjectInsertHistoryStepsTest, APasteOfTwoDetailFieldsUndoneLeavesTheReportAsItWas)
{
    const fs::path saved = m_folder.path() / "undone.rpt";
    const ProgramRun run = runHistoryScript("copy orderid1 productname1\npaste 0 0 0\nundo\n", saved);
    ASSERT_EQ(run.status, 0) << run.output;
    // Two copied fields give two insertion hints but one undo entry, so a single undo takes the
    // whole paste back.
    EXPECT_NE(run.output.find("step 2: paste 0 0 0\n  hint 1001 RDInsertObjectData\n  hint 1001 RDInsertObjectData\n"
                              "  undo: Insert Object\n"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(structureOf(saved), structureOf(m_report));
    EXPECT_EQ(firstPageOf(saved), firstPageOf(m_report));
}

TEST_F(ObjectInsertHistoryStepsTest, ASavedPasteShowsThePastedFieldsUnderNewNames)
{
    const fs::path saved = m_folder.path() / "pasted.rpt";
    const ProgramRun run = runHistoryScript("copy orderid1 productname1\npaste 0 0 0\n", saved);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string structure = structureOf(saved);
    // The copied fields are orderid1 and productname1; pasted, they are orderid2 and productname2,
    // since a name belongs to one object of the report. The second keeps its distance of 3120
    // twips from the first, which lands at 0, 0.
    const size_t header = structure.find("name ReportHeaderSection1, 2 objects\n"
                                         "          object 0: Field orderid2, at 0, 0, size 1440 x 240 twips\n"
                                         "          object 1: Field productname2, at 3120, 0, size 2160 x 240 twips\n");
    EXPECT_NE(header, std::string::npos) << structure;
    const std::string page = firstPageOf(saved);
    EXPECT_NE(page.find("section RHa record 1 x 0 y 0 width 11760 height 600\n"
                        "  field x 0 y 0 width 1440 height 240 \"1678\"\n"
                        "  field x 3120 y 0 width 2160 height 240 \"Sparkling Lemonade\"\n"),
        std::string::npos)
        << page;
}

TEST_F(ObjectInsertHistoryStepsTest, InsertedObjectsUndoAndRedoAndAreSaved)
{
    const fs::path saved = m_folder.path() / "inserted.rpt";
    const ProgramRun run = runHistoryScript("insert box 0 100 100 2000 300\ninsert {@Amount} 0 3000 100 0 0\n"
                                     "insert line 0 0 500 4000 0\nundo\nundo\nredo\n",
        saved);
    ASSERT_EQ(run.status, 0) << run.output;
    // After three inserts the two undos take back the line and then the field; the redo brings the
    // field again. The line is therefore what a further redo would insert, and the box and the
    // field are what gets saved.
    EXPECT_NE(run.output.find("step 6: redo\n  hint 1001 RDInsertObjectData\n  undo: Insert Field\n"
                              "  redo: Insert Line\n"),
        std::string::npos)
        << run.output;
    const std::string structure = structureOf(saved);
    EXPECT_NE(structure.find("name ReportHeaderSection1, 2 objects\n          object 0: Box Box1, at 100, 100, "
                             "size 2000 x 300 twips\n          object 1: Field Amount2, at 3000, 100"),
        std::string::npos)
        << structure;
}

// A field the designer's insert command adds takes the object and border
// format the user's new object options store for its value type, and
// `lumora info` of the saved report shows them.
TEST_F(ObjectInsertHistoryStepsTest, AnInsertedFieldTakesTheStoredNewObjectFormatsOfItsType)
{
    const fs::path registry = m_folder.path() / "registry";
    fs::create_directories(registry);
    std::string values;
    // The quotes inside the value strings close the name and open the data: Numeric with the first
    // value becomes "NumericKeepObjectTogether"="No". Both prefixes get the same five settings, so
    // the result is the same whichever of the two the field's type reads.
    for (const char* prefix : {"Numeric", "Currency"})
        for (const char* value : {"KeepObjectTogether\"=\"No", "Expand\"=\"Yes", "LeftLineStyle\"=\"Double",
                 "DropShadow\"=\"Yes", "BackgroundColour\"=\"0xff00"})
            values += std::string("\"") + prefix + value + "\"\n";
    std::ofstream(registry / "hkcu.reg")
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanta\\10.5\\Lumora Reports Designer Component\\NewObject]\n"
        << values << "\n";
    // The variable has to be set before the command runs and stays set until the test ends, as the
    // registry file is found through it.
    const ScopedEnvironment stored{"LUMORA_REGISTRY_DIR", registry.c_str()};
    const fs::path saved = m_folder.path() / "formatted.rpt";
    const ProgramRun run = runHistoryScript("insert {@Amount} 0 3000 100 0 0\n", saved);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string structure = structureOf(saved);
    const size_t field = structure.find("object 0: Field Amount2, at 3000, 100");
    ASSERT_NE(field, std::string::npos) << structure;
    // The stored 0xff00 has its green byte set, which the listing shows as #00FF00.
    const std::string shown = "\n            format: keep together no, can grow yes\n"
                              "            border: left Double, drop shadow yes, background #00FF00\n";
    // The text is cut at the end of the field's own line to the expected length, so the two format
    // lines must follow it directly.
    EXPECT_EQ(structure.substr(structure.find('\n', field), shown.size()), shown) << structure;
}

TEST_F(ObjectInsertHistoryStepsTest, WrongWordsAreRefusedAndNothingIsSaved)
{
    struct Case {
        const char* script;
        std::string error;
    };
    const Case cases[] = {
        {"insert circle 0 0 0 10 10\n", "line 1: insert takes line|box|{FIELD} SECTION X Y WIDTH HEIGHT"},
        {"insert box 99 0 0 10 10\n", "line 1: insert takes line|box|{FIELD} SECTION X Y WIDTH HEIGHT"},
        {"insert {@Missing} 0 0 0 10 10\n", "line 1: the report has no field {@Missing}"},
        {"copy nothing1\n", "line 1: the report has no object nothing1"},
        {"paste 0 -5 0\n", "line 1: paste takes SECTION X Y"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.script);
        const fs::path saved = m_folder.path() / "refused.rpt";
        const ProgramRun run = runHistoryScript(entry.script, saved);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("lumora: history: " + entry.error), std::string::npos) << run.output;
        // The exit status and message alone would not show that a refused script leaves no file
        // behind.
        EXPECT_FALSE(fs::exists(saved));
    }
}

} // namespace
