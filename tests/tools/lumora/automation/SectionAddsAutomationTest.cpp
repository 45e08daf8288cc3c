// A host builds the orders-by-country sample's layout through its sections'
// ISection adds and DeleteObject, by IDispatch as lumora automation drives
// them, and lumora add-object adds a field that the saved copy's first page
// shows.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs lumora as a separate program on a sample report copied into the test's own folder, and
// compares the printed answers with fixed or measured text. Each `--get` is evaluated in the order
// given and answers on one line: the path, a tab, the result code, a tab, the value. Adds and
// deletes made by one `--get` are seen by the later ones of the same run, so the order of the
// options is part of the test. A change outlives its run when `--save` or `--output` writes a
// copy, which a second run then opens.
class SectionAddsAutomationTest : public SampleReportAutomationTest {
protected:
    // The one line of a single --get of `path`.
    std::string sectionAddsAnswer(const std::string& path) const
    {
        // Quoting makes the whole path one shell argument, although it holds double quotes, spaces
        // and braces. The exit status is dropped, so that refused paths can be compared by their
        // printed line in the same way as accepted ones.
        return automation("--get " + storagetest::Quoted(path)).output;
    }

    // The programs started by the tests read this locale from their environment. The expected
    // "$31.20" on the printed page depends on it.
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
};

// All eight answers come from one run, because the test follows a section's height through two
// adds. The first field starts at 700 in a section 600 high and so must push the bottom down; the
// second, at 0, fits in the height already reached and must leave it alone. Reading `.Top` or
// `.Kind` of an add still performs it, hence the count going from 3 to 5.
TEST_F(SectionAddsAutomationTest, AFieldAddedBelowTheBottomGrowsItsSectionAndOneAddedHigherNeverShrinksIt)
{
    const ProgramRun run = automation(
        "--get 'Sections.Item(\"PHa\").Height' --get 'Sections.Item(\"PHa\").ReportObjects.Count' "
        "--get 'Sections.Item(\"PHa\").AddFieldObject(\"{orders.freight}\", 100, 700).Top' "
        "--get 'Sections.Item(\"PHa\").Height' "
        "--get 'Sections.Item(\"PHa\").AddFieldObject(\"{orders.freight}\", 0, 0).Kind' "
        "--get 'Sections.Item(\"PHa\").Height' --get 'Sections.Item(\"PHa\").ReportObjects.Count' --get 'Sections.Item(\"PHa\").MinimumHeight'");
    // The parsing below takes the last value of the output for a number, so a refused path has to
    // stop the test here.
    ASSERT_EQ(run.status, 0) << run.output;
    // The page header is 600 high with three objects; the first field ends
    // at 700 plus its height, which the section's minimum height reads.
    const std::string grown = run.output.substr(run.output.rfind('\t') + 1);
    // `grown` is the text after the last tab of the output, so it still ends with its newline;
    // stoi stops there.
    EXPECT_GT(std::stoi(grown), 700);
    // The height is not written as a constant: `grown`, taken from the last line, must also be the
    // height after the first add and after the second. Since it carries its own newline, the three
    // lines that end with it add no "\n".
    EXPECT_EQ(run.output,
        "Sections.Item(\"PHa\").Height\t0x00000000\t600\n"
        "Sections.Item(\"PHa\").ReportObjects.Count\t0x00000000\t3\n"
        "Sections.Item(\"PHa\").AddFieldObject(\"{orders.freight}\", 100, 700).Top\t0x00000000\t700\n"
        "Sections.Item(\"PHa\").Height\t0x00000000\t" + grown +
        "Sections.Item(\"PHa\").AddFieldObject(\"{orders.freight}\", 0, 0).Kind\t0x00000000\t1\n"
        "Sections.Item(\"PHa\").Height\t0x00000000\t" + grown +
        "Sections.Item(\"PHa\").ReportObjects.Count\t0x00000000\t5\n"
        "Sections.Item(\"PHa\").MinimumHeight\t0x00000000\t" + grown);
}

// Every row gets a run of its own on the unsaved copy, so the rows do not build on one another and
// may be reordered. For example, Da has five objects in the sample, and `DeleteObject(6)` is
// refused even though an earlier row adds a field to Da.
TEST_F(SectionAddsAutomationTest, EachAddAndDeleteAnswersAsAHostExpects)
{
    // `answer` is the part of the line after the path and its tab: the result code, a tab and the
    // value or the error. The path and the final newline are added in the loop.
    struct AddCase {
        const char* path;
        const char* answer;
    };
    // A row that ends in a property such as `.Kind` shows that the add succeeded and what kind of
    // object or extent it made. In the error messages "\\n" stands for a backslash and an n as
    // lumora prints them, which keeps an answer on one line.
    const AddCase cases[] = {
        // Not exactly one field reference.
        {"Sections.Item(\"Da\").AddFieldObject(\"{orders.freight} + {orders.freight}\", 0, 0)",
            "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"Da\").AddFieldObject(\"12\", 0, 0)", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"Da\").AddFieldObject(\"{orders.nowhere}\", 0, 0)", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"Da\").AddFieldObject(\"{orders.freight}\", 0, 0).Kind", "0x00000000\t1"},
        // A horizontal line ends where its points say, level with its top:
        // it has no height.
        {"Sections.Item(\"RFa\").AddLineObject(0, 100, 2880, 100).Right", "0x00000000\t2880"},
        {"Sections.Item(\"RFa\").AddLineObject(0, 100, 2880, 100).Top", "0x00000000\t100"},
        {"Sections.Item(\"RFa\").AddLineObject(0, 100, 2880, 100).Bottom", "0x00000000\t100"},
        {"Sections.Item(\"RFa\").AddLineObject(0, 100, 2880, 100).Kind", "0x00000000\t3"},
        // The end section of a box: a full name, a position, or refused.
        {"Sections.Item(\"RHa\").AddBoxObject(0, 0, 1440, 500, \"RF\").Kind", "0x00000000\t4"},
        {"Sections.Item(\"RHa\").AddBoxObject(0, 0, 1440, 500, 8).Right", "0x00000000\t1440"},
        {"Sections.Item(\"RHa\").AddBoxObject(0, 0, 1440, 500, \"rf\")", "0x8002000B\tDISP_E_BADINDEX"},
        {"Sections.Item(\"RHa\").AddBoxObject(0, 0, 1440, 500, \"x\")", "0x8002000B\tDISP_E_BADINDEX"},
        {"Sections.Item(\"RHa\").AddBoxObject(0, 0, 1440, 500, \"\")", "0x8002000B\tDISP_E_BADINDEX"},
        {"Sections.Item(\"RHa\").AddBoxObject(0, 0, 1440, 500, 0)", "0x8002000B\tDISP_E_BADINDEX"},
        {"Sections.Item(\"RHa\").AddBoxObject(0, 0, 1440, 500, 12)", "0x8002000B\tDISP_E_BADINDEX"},
        {"Sections.Item(\"RHa\").AddBoxObject(0, 0, 1440, 500, true)", "0x80020005\tDISP_E_TYPEMISMATCH"},
        // A text's format argument must be a boolean, and changes nothing.
        {"Sections.Item(\"RFa\").AddTextObject(\"Total\", 0, 0, true).Kind", "0x00000000\t2"},
        {"Sections.Item(\"RFa\").AddTextObject(\"Total\", 0, 0, \"yes\")", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"RFa\").AddTextObject(\"Total\", 0, 0, 1)", "0x80070057\tE_INVALIDARG"},
        // Cross-tabs stand only in report and group sections.
        {"Sections.Item(\"GF1a\").AddCrossTabObject(0, 300).Kind", "0x00000000\t8"},
        {"Sections.Item(\"RFa\").AddCrossTabObject(0, 0).Height", "0x00000000\t1440"},
        {"Sections.Item(\"Da\").AddCrossTabObject(0, 0)", "0x800478D4\tError in File %1s:\\nInvalid section."},
        {"Sections.Item(\"PHa\").AddCrossTabObject(0, 0)", "0x800478D4\tError in File %1s:\\nInvalid section."},
        // Charts too; a cross-tab chart needs its cross-tab's object.
        {"Sections.Item(\"RHa\").AddGraphObject(0, 0, 0).Kind", "0x00000000\t7"},
        {"Sections.Item(\"GF1a\").AddGraphObject(1, 0, 0).Width", "0x00000000\t5760"},
        {"Sections.Item(\"GF1a\").AddGraphObject(0, 0, 0).Height", "0x00000000\t2880"},
        {"Sections.Item(\"Da\").AddGraphObject(0, 0, 0)", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"PHa\").AddGraphObject(0, 0, 0)", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"RHa\").AddGraphObject(2, 0, 0)", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"RHa\").AddGraphObject(2, 0, 0, \"x\")", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"RHa\").AddGraphObject(3, 0, 0)", "0x80070057\tE_INVALIDARG"},
        // Special fields of the types 0 to 17.
        {"Sections.Item(\"PHa\").AddSpecialVarFieldObject(17, 0, 0).Kind", "0x00000000\t1"},
        {"Sections.Item(\"PHa\").AddSpecialVarFieldObject(18, 0, 0)", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"PHa\").AddSpecialVarFieldObject(-1, 0, 0)", "0x80070057\tE_INVALIDARG"},
        // DeleteObject counts from 1 and finds names without regard to case.
        {"Sections.Item(\"Da\").DeleteObject(0)", "0x8002000B\tDISP_E_BADINDEX"},
        {"Sections.Item(\"Da\").DeleteObject(6)", "0x8002000B\tDISP_E_BADINDEX"},
        {"Sections.Item(\"Da\").DeleteObject(\"nothing\")", "0x80070057\tE_INVALIDARG"},
        {"Sections.Item(\"Da\").DeleteObject(true)", "0x80070057\tE_INVALIDARG"},
    };
    for (const AddCase& add : cases) {
        // Names the failing path, since all rows share one expectation.
        SCOPED_TRACE(add.path);
        // The whole output is compared, so an extra line fails too. For the path
        // `Sections.Item("Da").DeleteObject(0)` the expected line is that path, a tab,
        // `0x8002000B`, a tab, `DISP_E_BADINDEX` and a newline.
        EXPECT_EQ(sectionAddsAnswer(add.path), std::string(add.path) + "\t" + add.answer + "\n");
    }
}

// Counting the section's objects before and after the refused add, within one run, shows that the
// failure leaves no half-made object behind.
TEST_F(SectionAddsAutomationTest, APictureFieldIsRefusedWithTheValueTypeErrorAndAddsNothing)
{
    // The copy the fixture made has no part in this test; a second sample, one with a picture
    // field, is written beside it.
    const std::string pictures = (m_folder.path() / "pictures.rpt").string();
    const SampleReport* sample = FindSampleReport("product-pictures.rpt");
    // A sample that is not found gives a null pointer, and the next statement dereferences it, so
    // the test must end here.
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(pictures)), 0u);
    const ProgramRun run = automationOf(pictures, "--get 'Sections.Item(\"Da\").ReportObjects.Count' "
                                                  "--get 'Sections.Item(\"Da\").AddFieldObject(\"{products.picture}\", 0, 0)' "
                                                  "--get 'Sections.Item(\"Da\").ReportObjects.Count'");
    // The first line, with its newline, is taken from the output as it is, so the test need not
    // know how many objects the sample's details hold.
    const std::string count = run.output.substr(0, run.output.find('\n') + 1);
    // The tab, the number and the newline that end the first line. If that line ended in a tab and
    // 4, `counted` would be "\t4\n", which completes the last expected line after its result code.
    const std::string counted = count.substr(count.rfind('\t'));
    EXPECT_EQ(run.output, count +
        "Sections.Item(\"Da\").AddFieldObject(\"{products.picture}\", 0, 0)\t0x80047904\t"
        "Error in File %1s:\\nInvalid value type.\n"
        "Sections.Item(\"Da\").ReportObjects.Count\t0x00000000" + counted);
}

// The counterpart of the refusal above: the same field is accepted by AddBlobFieldObject and
// answers kind 9, where the fields added by AddFieldObject answer 1. The product name is refused
// here with the same value type error that the picture gets there.
TEST_F(SectionAddsAutomationTest, APictureFieldIsAddedOnlyAsABlobFieldObject)
{
    const std::string pictures = (m_folder.path() / "blobs.rpt").string();
    const SampleReport* sample = FindSampleReport("product-pictures.rpt");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(pictures)), 0u);
    // Kind, width and height are read from three separate adds, since each path calls
    // AddBlobFieldObject anew. The new object is 1440 twips, one inch, on each side.
    const ProgramRun run = automationOf(pictures,
        "--get 'Sections.Item(\"Da\").AddBlobFieldObject(\"{products.picture}\", 0, 0).Kind' "
        "--get 'Sections.Item(\"Da\").AddBlobFieldObject(\"{products.picture}\", 0, 0).Width' "
        "--get 'Sections.Item(\"Da\").AddBlobFieldObject(\"{products.picture}\", 0, 0).Height' "
        "--get 'Sections.Item(\"Da\").AddBlobFieldObject(\"{products.product_name}\", 0, 0)'");
    // The exit status is not checked, as the last path is meant to fail; the full text covers the
    // successes and the refusal.
    EXPECT_EQ(run.output,
        "Sections.Item(\"Da\").AddBlobFieldObject(\"{products.picture}\", 0, 0).Kind\t0x00000000\t9\n"
        "Sections.Item(\"Da\").AddBlobFieldObject(\"{products.picture}\", 0, 0).Width\t0x00000000\t1440\n"
        "Sections.Item(\"Da\").AddBlobFieldObject(\"{products.picture}\", 0, 0).Height\t0x00000000\t1440\n"
        "Sections.Item(\"Da\").AddBlobFieldObject(\"{products.product_name}\", 0, 0)\t0x80047904\t"
        "Error in File %1s:\\nInvalid value type.\n");
}

// The test compares extents with zero and with one another instead of with exact numbers. The
// longer text begins with the shorter one, so its width must be greater.
TEST_F(SectionAddsAutomationTest, ATextTakesTheExtentOfItsTextAndALongerTextIsWider)
{
    const ProgramRun run = automation("--get 'Sections.Item(\"RFa\").AddTextObject(\"Total\", 0, 0).Width' "
                                      "--get 'Sections.Item(\"RFa\").AddTextObject(\"Total of all\", 0, 0).Width' "
                                      "--get 'Sections.Item(\"RFa\").AddTextObject(\"Total\", 0, 0).Height'");
    ASSERT_EQ(run.status, 0) << run.output;
    // Filled in the order of the `--get` options: width of "Total", width of "Total of all",
    // height of "Total".
    std::vector<int> values;
    size_t line = 0;
    while (line < run.output.size()) {
        const size_t end = run.output.find('\n', line);
        // Searching backwards from the line's end finds the tab before its value, not one of
        // another line. The length passed to substr may reach past the newline, which does no harm
        // because stoi stops at the first character that is not a digit. A line ending in a tab
        // and 480 gives 480.
        values.push_back(std::stoi(run.output.substr(run.output.rfind('\t', end) + 1, end - line)));
        line = end + 1;
    }
    // Must hold before the values are read by index.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_GT(values[0], 0);
    EXPECT_GT(values[1], values[0]);
    EXPECT_GT(values[2], 0);
}

// Deletes by name and then by position in one run, saves, and opens the saved file in a second
// run, so that both the live object list and the stored report are checked.
TEST_F(SectionAddsAutomationTest, DeleteByPositionAndByNameTakesTheObjectOutOfTheSavedReport)
{
    const std::string copy = (m_folder.path() / "deleted.rpt").string();
    // The name of the second object has to be read before anything is deleted, because positions
    // move up after a deletion. With ORDERID1 gone the count is 4, and position 1 then means the
    // object whose name was just read.
    const ProgramRun run = automation("--get 'Sections.Item(\"Da\").ReportObjects.Item(2).Name' "
                                      "--get 'Sections.Item(\"Da\").DeleteObject(\"ORDERID1\")' "
                                      "--get 'Sections.Item(\"Da\").ReportObjects.Count' "
                                      "--get 'Sections.Item(\"Da\").DeleteObject(1)' "
                                      "--get 'Sections.Item(\"Da\").ReportObjects.Count' --save " +
        storagetest::Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t firstLineEnd = run.output.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos);
    // The name is the value of the first line, between that line's last tab and its newline.
    const size_t nameStart = run.output.rfind('\t', firstLineEnd) + 1;
    const std::string second = run.output.substr(nameStart, firstLineEnd - nameStart);
    // The name is used below to look the object up in the saved copy; an empty one would make that
    // lookup prove nothing.
    ASSERT_FALSE(second.empty());
    // The first line is left out, as it holds the name that was just measured. A deletion returns
    // no value, which lumora prints as `Empty`.
    EXPECT_EQ(run.output.substr(run.output.find('\n') + 1),
        "Sections.Item(\"Da\").DeleteObject(\"ORDERID1\")\t0x00000000\tEmpty\n"
        "Sections.Item(\"Da\").ReportObjects.Count\t0x00000000\t4\n"
        "Sections.Item(\"Da\").DeleteObject(1)\t0x00000000\tEmpty\n"
        "Sections.Item(\"Da\").ReportObjects.Count\t0x00000000\t3\n"
        "saved " + copy + "\n");
    // The second object was the first one left, so it went too.
    const ProgramRun saved = automationOf(copy, "--get 'Sections.Item(\"Da\").ReportObjects.Count' "
                                                "--get 'Sections.Item(\"Da\").ReportObjects.Item(\"" + second + "\")'");
    // The count alone would not tell which objects went. Looking up `second` by name must fail
    // with a bad index, which ties the deletion by position to that object.
    EXPECT_EQ(saved.output,
        "Sections.Item(\"Da\").ReportObjects.Count\t0x00000000\t3\n"
        "Sections.Item(\"Da\").ReportObjects.Item(\"" + second + "\")\t0x8002000B\tDISP_E_BADINDEX\n");
}

// Follows a field from the command line through the saved file to the printed page. The same
// position, 700 in a header 600 high, is used as in the growth test, so the header must also have
// grown in the copy for the field to show.
TEST_F(SectionAddsAutomationTest, AddObjectSavesACopyWhoseFirstPageShowsTheNewField)
{
    const std::string copy = (m_folder.path() / "copy.rpt").string();
    // The field is in single quotes for the shell. `--output` names the file to write, which
    // leaves the report that was read untouched for the check at the end.
    const ProgramRun run = RunLumora("add-object " + storagetest::Quoted(m_report) +
        " --section PHa --field '{orders.freight}' --left 100 --top 700 --output " + storagetest::Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    // A field object answers its own interface.
    EXPECT_EQ(run.output, "AddFieldObject(\"{orders.freight}\", 100, 700)\t0x00000000\tIFieldObject\nsaved " + copy + "\n");
    const ProgramRun pages = RunLumora("pages " + storagetest::Quoted(copy) + " --page 1");
    ASSERT_EQ(pages.status, 0) << pages.output;
    const size_t header = pages.output.find("section PHa");
    // Starts one character after the header's own heading, so it finds the following section's.
    // Without a following section it is npos, and the substr below then takes the rest of the
    // output.
    const size_t next = pages.output.find("section ", header + 1);
    // Has to come before `header` is used as a start position, since substr throws when given
    // npos.
    ASSERT_NE(header, std::string::npos) << pages.output;
    // The search is limited to the page header's lines, so an amount printed by a details section
    // cannot satisfy the checks.
    const std::string headerLines = pages.output.substr(header, next - header);
    // The freight of the first record, in the field's format: an amount in a
    // US English user's currency.
    EXPECT_NE(headerLines.find("  field x 100 y 700 "), std::string::npos) << headerLines;
    EXPECT_NE(headerLines.find("\"$31.20\""), std::string::npos) << headerLines;
    // The original stays as it was.
    const ProgramRun original = automation("--get 'Sections.Item(\"PHa\").ReportObjects.Count'");
    EXPECT_EQ(original.output, "Sections.Item(\"PHa\").ReportObjects.Count\t0x00000000\t3\n");
}

// Tries a summary that is new, one that repeats it, one with an extra argument, one in the wrong
// section and one of an unknown type, all in a single run, because the repeat is a repeat only
// while the first add is still in place.
TEST_F(SectionAddsAutomationTest, ASummaryIsAddedOnceToAGroupFooterAndNeverToTheDetails)
{
    const ProgramRun run = automation(
        "--get 'Sections.Item(\"GF1a\").ReportObjects.Count' "
        "--get 'Sections.Item(\"GF1a\").AddSummaryFieldObject(\"{orders.freight}\", 6, 0, 300).Kind' "
        "--get 'Sections.Item(\"GF1a\").AddSummaryFieldObject(\"{orders.freight}\", 6, 0, 300)' "
        "--get 'Sections.Item(\"GF1a\").AddSummaryFieldObject(\"{orders.freight}\", 15, 0, 300, 3).Kind' "
        "--get 'Sections.Item(\"GF1a\").ReportObjects.Count' "
        "--get 'Sections.Item(\"Da\").AddSummaryFieldObject(\"{orders.freight}\", 0, 0, 0)' "
        "--get 'Sections.Item(\"GF1a\").AddSummaryFieldObject(\"{orders.freight}\", 20, 0, 0)'");
    // One refused path makes the whole run exit 1, yet the paths after it are still evaluated and
    // printed. The two refusals here are the details section and the operation 20.
    ASSERT_EQ(run.status, 1) << run.output;
    const size_t firstEnd = run.output.find('\n');
    // The footer's own count is measured, so the expectation does not depend on the sample's
    // layout.
    const int before = std::stoi(run.output.substr(run.output.rfind('\t', firstEnd) + 1));
    // These are beginnings of lines, in the order of the options after the first. The count rises
    // by 2, not 3: operations 6 and 15 each add a field, while the repeated 6 succeeds without
    // adding. A footer that began with 2 objects would answer 4.
    const std::vector<std::string> expected = {
        "Sections.Item(\"GF1a\").AddSummaryFieldObject(\"{orders.freight}\", 6, 0, 300).Kind\t0x00000000\t1",
        // The same count again: nothing added, no object handed back.
        "Sections.Item(\"GF1a\").AddSummaryFieldObject(\"{orders.freight}\", 6, 0, 300)\t0x00000000\t",
        "Sections.Item(\"GF1a\").AddSummaryFieldObject(\"{orders.freight}\", 15, 0, 300, 3).Kind\t0x00000000\t1",
        "Sections.Item(\"GF1a\").ReportObjects.Count\t0x00000000\t" + std::to_string(before + 2),
        "Sections.Item(\"Da\").AddSummaryFieldObject(\"{orders.freight}\", 0, 0, 0)\t0x800478D4\t"
        "Error in File %1s:\\nInvalid section.",
        "Sections.Item(\"GF1a\").AddSummaryFieldObject(\"{orders.freight}\", 20, 0, 0)\t0x8004792A\t"
        "Error in File %1s:\\nInvalid summary type.",
    };
    size_t line = firstEnd + 1;
    for (const std::string& start : expected) {
        const size_t end = run.output.find('\n', line);
        // Ends the test when a line is missing; otherwise the next start would be computed from
        // npos and wrap round to 0.
        ASSERT_NE(end, std::string::npos) << run.output;
        // Compares as many characters as `start` has, which leaves open what the repeated summary
        // prints after its last tab.
        EXPECT_EQ(run.output.substr(line, start.size()), start);
        line = end + 1;
    }
}

// A 6 by 4 grey PNG at 3780 pixels per metre.
const unsigned char sixByFourPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x06, 0x00, 0x00, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x88, 0x6F, 0x11, 0x9F, 0x00, 0x00, 0x00,
    0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x0E, 0xC4, 0x00, 0x00, 0x0E, 0xC4, 0x01, 0x95, 0x2B, 0x0E, 0x1B,
    0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0xD0, 0x08, 0xA8, 0x58, 0x70, 0x82,
    0x01, 0x1B, 0x05, 0x00, 0x78, 0x6C, 0x09, 0x61, 0x78, 0x7B, 0x09, 0x46, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// Covers a picture from the command line to the saved copy, then its size, then a file that is no
// picture. The size is read through automation, because add-object prints the interface of the new
// object and not its extent.
TEST_F(SectionAddsAutomationTest, AddObjectPlacesAPictureAtItsExtentAndRefusesAFileThatIsNone)
{
    const std::filesystem::path png = m_folder.path() / "six-by-four.png";
    // The stream is a temporary, so it is closed at the end of the statement and the file is
    // complete before lumora opens it. Binary mode writes the bytes unchanged.
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(sixByFourPng), sizeof sixByFourPng);
    const std::filesystem::path text = m_folder.path() / "notes.txt";
    std::ofstream(text) << "only words\n";
    const std::string copy = (m_folder.path() / "pictured.rpt").string();
    // No `--top` is given; the call printed below shows that it then counts as 0.
    const ProgramRun added = RunLumora("add-object " + storagetest::Quoted(m_report) + " --section RHa --picture "
        + storagetest::Quoted(png.string()) + " --left 100 --output " + storagetest::Quoted(copy));
    ASSERT_EQ(added.status, 0) << added.output;
    EXPECT_EQ(added.output, "AddPictureObject(\"" + png.string() + "\", 100, 0)\t0x00000000\tILMOleObject\nsaved "
        + copy + "\n");
    // The saved copy holds the picture after the section's own objects.
    const ProgramRun original = automation("--get 'Sections.Item(\"RHa\").ReportObjects.Count'");
    const std::string count = original.output.substr(original.output.rfind('\t') + 1);
    // Positions count from 1 and a new object goes to the end, so the picture stands one past the
    // original count: with 3 objects before, it is item 4.
    const std::string last = std::to_string(std::stoi(count) + 1);
    const ProgramRun saved = automationOf(copy, "--get 'Sections.Item(\"RHa\").ReportObjects.Item(" + last + ").Kind'");
    EXPECT_EQ(saved.output, "Sections.Item(\"RHa\").ReportObjects.Item(" + last + ").Kind\t0x00000000\t6\n");
    // 6 by 4 pixels at 3780 per metre are 90 by 60 twips.
    const ProgramRun sized = automation("--get 'Sections.Item(\"RHa\").AddPictureObject(\"" + png.string()
        + "\", 0, 0).Width' --get 'Sections.Item(\"RHa\").AddPictureObject(\"" + png.string() + "\", 0, 0).Height'");
    ASSERT_EQ(sized.status, 0) << sized.output;
    EXPECT_NE(sized.output.find(".Width\t0x00000000\t90\n"), std::string::npos) << sized.output;
    EXPECT_NE(sized.output.find(".Height\t0x00000000\t60\n"), std::string::npos) << sized.output;

    const ProgramRun refused = RunLumora("add-object " + storagetest::Quoted(m_report) + " --section RHa --picture "
        + storagetest::Quoted(text.string()));
    EXPECT_EQ(refused.status, 1);
    // No success code may appear, while the call itself must still be printed with its error: the
    // file is refused by AddPictureObject and not by the reading of the options.
    EXPECT_EQ(refused.output.find("0x00000000"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("AddPictureObject("), std::string::npos) << refused.output;
}

// Mixes two kinds of refusal: options that lumora rejects with a message of its own, and calls
// that the report's objects reject with an error code. Both must end with a nonzero status.
TEST_F(SectionAddsAutomationTest, AddObjectRefusesWhatItCannotAdd)
{
    struct RefusedCase {
        std::string arguments;
        std::string expected;
    };
    // Some rows differ from an accepted call in one detail. Operation 15 succeeds in the summary
    // test with the further argument 3 and is invalid here without `--factor`; the box's end
    // section is found as "RF" but not as "rf".
    const RefusedCase cases[] = {
        {"--section PHa --text Total --field '{orders.freight}'",
            "give one of --field, --text, --box, --summary and --picture"},
        {"--section PHa", "nothing to add: give --field, --text, --box, --summary or --picture"},
        {"--section GF1a --field '{orders.freight}' --operation 1", "--operation and --factor go with --summary"},
        {"--section GF1a --summary '{orders.freight}' --operation sum", "--operation sum: not a summary operation"},
        {"--section Da --summary '{orders.freight}'", "0x800478D4"},
        {"--section GF1a --summary '{orders.freight}' --operation 20", "0x8004792A"},
        {"--section GF1a --summary '{orders.freight}' --operation 15", "E_INVALIDARG"},
        {"--section PHa --field '{orders.freight}' --left 1x", "--left 1x: not a position in twips"},
        {"--section nowhere --field '{orders.freight}'", "DISP_E_BADINDEX"},
        {"--section RHa --box rf", "DISP_E_BADINDEX"},
        {"--section PHa --field 12", "E_INVALIDARG"},
    };
    for (const RefusedCase& refused : cases) {
        SCOPED_TRACE(refused.arguments);
        const ProgramRun run = RunLumora("add-object " + storagetest::Quoted(m_report) + " " + refused.arguments);
        // Any nonzero status will do, as the test does not fix which one belongs to which kind of
        // refusal.
        EXPECT_NE(run.status, 0);
        // `expected` is a part of the output, so the rows need not repeat the full message or the
        // printed call.
        EXPECT_NE(run.output.find(refused.expected), std::string::npos) << run.output;
    }
}

} // namespace
