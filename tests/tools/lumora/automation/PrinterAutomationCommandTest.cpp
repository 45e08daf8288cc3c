// The report's printer, page setup and summary reached through lumora
// automation as a host reaches them: the saved copy keeps them, lumora info
// shows them and lumora render draws its pages on the new paper.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Changes a report's title, paper and margins with lumora automation and checks the result from
// outside, through lumora info and the pixel size of pages drawn by lumora render. Each test saves
// to a copy in the fixture's folder and leaves m_report as it was, which lets the original serve
// as the yardstick for the copy.
class PrinterAutomationCommandTest : public SampleReportAutomationTest {
protected:
    std::string printerCopyPath(const char* name) const { return (m_folder.path() / name).string(); }

    // The built-in printer alone, whatever the machine has.
    const ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
};

struct PrinterPngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The size a PNG file's header gives; zero when it is no PNG.
PrinterPngSize printerPngSizeOf(const std::string& path)
{
    // The first 24 bytes are enough: an 8-byte signature, the length and type of the first chunk,
    // then width and height of 4 bytes each.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A missing file or one shorter than 24 bytes fails the read and gives the zero size too.
    if (!in || !std::equal(std::begin(signature), std::end(signature), header))
        return {};
    auto bigEndian = [&](int at) {
        // PNG stores numbers with the high byte first. Each byte is widened before the shift so
        // that a high bit can't overflow a signed int. Bytes 00 00 03 20 give 3 * 256 + 32 = 800.
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8)
            | uint32_t{header[at + 3]};
    };
    return {bigEndian(16), bigEndian(20)};
}

TEST_F(PrinterAutomationCommandTest, ATitleAndLandscapePaperAreSavedShownAndDrawn)
{
    const std::string out = printerCopyPath("landscape.rpt");
    const ProgramRun run = automation("--get ReportTitle --put ReportTitle=Orders --put PaperOrientation=2 "
                                      "--get PaperOrientation --save "
        + storagetest::Quoted(out));
    ASSERT_EQ(run.status, 0) << run.output;
    // A put prints a line just like a get, so PaperOrientation appears twice: once for the put and
    // once for reading it back. The first ReportTitle line is empty because it is read before the
    // title is put.
    EXPECT_EQ(run.output,
        "ReportTitle\t0x00000000\t\n"
        "ReportTitle\t0x00000000\tOrders\n"
        "PaperOrientation\t0x00000000\t2\n"
        "PaperOrientation\t0x00000000\t2\n"
        "saved "
            + out + "\n");

    const ProgramRun info = RunLumora("info " + storagetest::Quoted(out));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("  summary\n    title: Orders\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("    orientation: 2 (landscape)\n"), std::string::npos) << info.output;

    const std::string landscape = printerCopyPath("landscape.png");
    const std::string portrait = printerCopyPath("portrait.png");
    ASSERT_EQ(RunLumora("render " + storagetest::Quoted(out) + " " + storagetest::Quoted(landscape)).status, 0);
    ASSERT_EQ(RunLumora("render " + storagetest::Quoted(m_report) + " " + storagetest::Quoted(portrait)).status, 0);
    const PrinterPngSize wide = printerPngSizeOf(landscape);
    const PrinterPngSize tall = printerPngSizeOf(portrait);
    EXPECT_GT(wide.width, wide.height);
    EXPECT_GT(tall.height, tall.width);
    // Comparing one page's width with the other's height shows that the sheet was turned, not
    // swapped for another wide one.
    EXPECT_EQ(wide.width, tall.height) << "the same paper turned";
}

TEST_F(PrinterAutomationCommandTest, AMarginPastTheLetterPageIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* margin;
        int status;
        const char* answer;
    };
    // The two margins sit one twip either side of the limit: 12060 is still taken, 12061 is
    // refused.
    const Case cases[] = {
        {"12060", 0, "LeftMargin\t0x00000000\t12060\n"},
        {"12061", 1, "LeftMargin\t0x80070057\tE_INVALIDARG\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        const std::string out = printerCopyPath("margin.rpt");
        // Both cases save under the same name. Without this the file written for 12060 would still
        // be there when the 12061 case checks that nothing was saved.
        std::filesystem::remove(out);
        const ProgramRun run = automation(
            "--put PaperSize=1 --put LeftMargin=" + std::string(c.margin) + " --save " + storagetest::Quoted(out));
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.answer), std::string::npos) << run.output;
        EXPECT_EQ(std::filesystem::exists(out), c.status == 0);
        if (c.status != 0) {
            EXPECT_NE(run.output.find("not written, as a put failed"), std::string::npos) << run.output;
        }
    }
}

// A margin put stores all four margins in the copy, the others as the
// printer gives them; the original still follows the printer.
TEST_F(PrinterAutomationCommandTest, AMarginPutLeavesAllFourMarginsInTheSavedCopy)
{
    const std::string out = printerCopyPath("margins.rpt");
    const ProgramRun run = automation("--put TopMargin=720 --get BottomMargin --save " + storagetest::Quoted(out));
    ASSERT_EQ(run.status, 0) << run.output;
    // Only the top margin was put, yet the bottom one already answers with a number, 240 twips or
    // a sixth of an inch.
    EXPECT_NE(run.output.find("BottomMargin\t0x00000000\t240\n"), std::string::npos) << run.output;
    const ProgramRun info = RunLumora("info " + storagetest::Quoted(out));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("    margins: left 240, right 240, top 720, bottom 240 (twips)\n"), std::string::npos)
        << info.output;
    const ProgramRun original = RunLumora("info " + storagetest::Quoted(m_report));
    EXPECT_NE(original.output.find("    margins: left the printer's, right the printer's, top the printer's, "
                                   "bottom the printer's (twips)\n"),
        std::string::npos)
        << original.output;
}

} // namespace
