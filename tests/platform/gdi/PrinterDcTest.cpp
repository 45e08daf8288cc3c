/*
 * Prints through the GDI calls to a built-in printer and checks the results: device capabilities,
 * PDF files on disk, and the return codes of calls made out of turn. The fixture points the
 * temporary and output directories at a folder made for the test, so whatever a job writes can be
 * looked up there. A printing test creates a context, opens a job with StartDocW, draws pages and
 * closes it with EndDoc or AbortDoc before it looks at the folder. The other tests query printer
 * and information contexts without starting a job successfully.
 */
#include "platform/base/Utf.h"
#include "platform/gdi/Gdi.h"
#include "platform/spooler/Spooler.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

constexpr char16_t kPrinter[] = u"Lumora Default Printer";

// Printing against the built-in printer alone, into a folder of the test.
class PrinterDcTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no job is started without a folder
    // to print into.
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
    // Binary mode keeps the PDF bytes unchanged. A file that cannot be opened yields an empty
    // string, which then fails the header check instead of throwing.
    std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The structure starts zeroed, and dmFields names the two members that carry a choice, paper
    // size and orientation.
    static DEVMODEW a4(bool landscape)
    {
        DEVMODEW devmode{};
        devmode.dmSize = sizeof devmode;
        devmode.dmSpecVersion = DM_SPECVERSION;
        devmode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        devmode.dmPaperSize = DMPAPER_A4;
        devmode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        return devmode;
    }
    // Has to stay the first member: the environment values below are built from its path, and
    // members are initialised in declaration order. On destruction the environment objects go
    // first and the folder last.
    TemporaryFolder folder;
    ScopedEnvironment cups{"LUMORA_CUPS", "off"};
    ScopedEnvironment locale{"LC_ALL", "en_US.UTF-8"};
    ScopedEnvironment temporary{"TMPDIR", folder.path().c_str()};
    ScopedEnvironment output{"LUMORA_PRINT_OUTPUT_DIR", (folder.path() / "spool").c_str()};
};

TEST_F(PrinterDcTest, PageGeometryComesFromThePrinter)
{
    for (bool landscape : {false, true}) {
        DEVMODEW devmode = a4(landscape);
        PrinterGeometry geometry{};
        // The expected values come from the same DEVMODEW that the context is created with, so
        // both sides describe the same page.
        ASSERT_TRUE(GetPrinterGeometry(kPrinter, &devmode, geometry));
        HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, &devmode);
        ASSERT_NE(dc, nullptr);
        // The last row turns pixels into millimetres, and adding 0.5 before the cast rounds to the
        // nearest whole one: 4800 pixels at 600 dpi are 203.2 mm, which gives 203.
        struct Case {
            int index;
            int value;
        } cases[] = {
            {TECHNOLOGY, DT_RASPRINTER},
            {PHYSICALWIDTH, geometry.physicalWidth},
            {PHYSICALHEIGHT, geometry.physicalHeight},
            {PHYSICALOFFSETX, geometry.offsetX},
            {PHYSICALOFFSETY, geometry.offsetY},
            {HORZRES, geometry.printableWidth},
            {VERTRES, geometry.printableHeight},
            {LOGPIXELSX, geometry.dpiX},
            {LOGPIXELSY, geometry.dpiY},
            {HORZSIZE, static_cast<int>(geometry.printableWidth * 25.4 / geometry.dpiX + 0.5)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << "index " << c.index << " landscape " << landscape;
        // A4 is 210 x 297 mm.
        int width = GetDeviceCaps(dc, PHYSICALWIDTH), height = GetDeviceCaps(dc, PHYSICALHEIGHT);
        // The tolerance absorbs the rounding to whole pixels. At 300 dpi, 210 mm are 2480.3
        // pixels, and 2480 pixels convert back to 209.97 mm. Landscape swaps the two expected
        // lengths.
        EXPECT_NEAR(width * 25.4 / geometry.dpiX, landscape ? 297 : 210, 0.5);
        EXPECT_NEAR(height * 25.4 / geometry.dpiY, landscape ? 210 : 297, 0.5);
        DeleteDC(dc);
    }
    // An unknown printer name must give null for both kinds of context, with no fallback to the
    // built-in printer.
    EXPECT_EQ(CreateDCW(u"WINSPOOL", u"No Such Printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateICW(u"WINSPOOL", u"No Such Printer", nullptr, nullptr), nullptr);
}

TEST_F(PrinterDcTest, ADocumentBecomesAPdfWhosePagesHaveThePaperSize)
{
    DEVMODEW devmode = a4(false);
    HDC dc = CreateDCW(nullptr, kPrinter, nullptr, &devmode);
    ASSERT_NE(dc, nullptr);
    std::u16string target = FromUtf8((folder.path() / "report.pdf").string());
    // The third member names the output file, which sends the job there instead of to the
    // printer's own output. The structure points into target, so that string has to outlive the
    // StartDocW call.
    DOCINFOW info{sizeof(DOCINFOW), u"Quarterly report", target.c_str(), nullptr, 0};
    int job = StartDocW(dc, &info);
    ASSERT_GT(job, 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        Rectangle(dc, 0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
        TextOutW(dc, 100, 100, u"Page", 4);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    // The file is read after EndDoc has succeeded, when the job is complete.
    std::string pdf = read(folder.path() / "report.pdf");
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    // Accepts boxes that start at 0 0 and captures width and height, with free spacing between the
    // tokens.
    std::regex mediaBox(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    int pages = 0;
    // PDF lengths are in points, 72 to the inch: 2480 pixels at 300 dpi become 595.2 points.
    double widthPoints = GetDeviceCaps(dc, PHYSICALWIDTH) * 72.0 / GetDeviceCaps(dc, LOGPIXELSX);
    double heightPoints = GetDeviceCaps(dc, PHYSICALHEIGHT) * 72.0 / GetDeviceCaps(dc, LOGPIXELSY);
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), mediaBox); it != std::sregex_iterator(); ++it) {
        EXPECT_NEAR(std::stod((*it)[1]), widthPoints, 0.01);
        EXPECT_NEAR(std::stod((*it)[2]), heightPoints, 0.01);
        ++pages;
    }
    // One box is enough for two pages, because a PDF page may inherit its MediaBox from the page
    // tree.
    EXPECT_GE(pages, 1);
    // The trailing [^s] keeps the page tree node, /Type /Pages, out of the count, so the two
    // matches are the two pages.
    std::regex page(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 2);
    // Finding the title by a plain search requires it to be stored as readable, uncompressed
    // bytes.
    EXPECT_NE(pdf.find("Quarterly report"), std::string::npos);
    // The temporary file of the job is gone.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("lumora-print-", 0), std::string::npos);
    DeleteDC(dc);
}

TEST_F(PrinterDcTest, JobsWithoutAnOutputFileGoToThePrinter)
{
    HDC dc = CreateDCW(nullptr, kPrinter, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // With a null output name, the file name is taken from the document name: "Spooled" becomes
    // Spooled.pdf in the configured output directory.
    DOCINFOW info{sizeof(DOCINFOW), u"Spooled", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    EXPECT_EQ(StartDocW(dc, &info), SP_ERROR); // one job at a time
    // The refused second StartDocW must leave the first job intact, which the successful EndDoc
    // below confirms.
    StartPage(dc);
    EndPage(dc);
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "spool" / "Spooled.pdf"));
    // The job is already closed, so ending it again is an error.
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
}

TEST_F(PrinterDcTest, AnAbortedJobLeavesNothingBehind)
{
    HDC dc = CreateDCW(nullptr, kPrinter, nullptr, nullptr);
    std::u16string target = FromUtf8((folder.path() / "aborted.pdf").string());
    DOCINFOW info{sizeof(DOCINFOW), u"Aborted", target.c_str(), nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    StartPage(dc);
    Rectangle(dc, 0, 0, 100, 100);
    // The abort comes in the middle of a page, without EndPage.
    ASSERT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "aborted.pdf"));
    // TMPDIR is this same folder, so a leftover temporary file would be counted as well as a
    // partial PDF. Directories are not counted.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 0u);
    DeleteDC(dc);
}

TEST_F(PrinterDcTest, TheOrientationEscapeTurnsThePage)
{
    DEVMODEW devmode = a4(false);
    HDC dc = CreateICW(nullptr, kPrinter, nullptr, &devmode);
    ASSERT_NE(dc, nullptr);
    // QUERYESCSUPPORT takes the number of another escape as its input and answers 1 if that escape
    // is supported and 0 if not.
    int32_t asked = GETSETPAPERORIENT;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 1);
    asked = 12345;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 0);
    int width = GetDeviceCaps(dc, PHYSICALWIDTH), height = GetDeviceCaps(dc, PHYSICALHEIGHT);
    int32_t input[5] = {DMORIENT_LANDSCAPE, 0, 0, 0, 0};
    // The return value is the orientation before the call: 1 is portrait, as set by the DEVMODEW
    // above.
    EXPECT_EQ(Escape(dc, GETSETPAPERORIENT, sizeof input, reinterpret_cast<LPCSTR>(input), nullptr), 1);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), height);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), width);
    // An orientation of 0 asks without changing anything. The answer 2 is landscape, and the page
    // size read below is still the turned one.
    input[0] = 0;
    EXPECT_EQ(Escape(dc, GETSETPAPERORIENT, sizeof input, reinterpret_cast<LPCSTR>(input), nullptr), 2);
    POINT size{};
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
    EXPECT_EQ(size, (POINT{height, width}));
    DeleteDC(dc);
}

TEST_F(PrinterDcTest, InformationContextsMeasureWithoutDrawing)
{
    HDC dc = CreateICW(nullptr, kPrinter, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    LOGFONTW description{};
    // Converts 10 points to pixels, 42 at 300 dpi. The minus sign asks for a character height
    // instead of a cell height, which is why the internal leading is subtracted in the check
    // below.
    description.lfHeight = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
    // Copies the 16 letters without a terminator; the zeroed structure supplies it.
    std::copy_n(u"Liberation Serif", 16, description.lfFaceName);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, -description.lfHeight);
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Ten points", 10, &size));
    EXPECT_GT(size.cx, 0);
    // The same context that has just measured text must refuse to draw it.
    EXPECT_FALSE(TextOutW(dc, 0, 0, u"x", 1));
    EXPECT_EQ(StartDocW(dc, nullptr), SP_ERROR);
    // The font is deselected first, since a GDI object should not be deleted while a context still
    // uses it.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // A display context can draw but has no printer behind it, so it cannot open a job either.
    HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(StartDocW(display, nullptr), SP_ERROR);
    DeleteDC(display);
}

} // namespace
