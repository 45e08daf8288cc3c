// A formatted 2 x 2 cross-tab written into an encapsulated page and read
// back by the independent decoder of the page tests (Python's struct):
// records 52 ... 53 around the rows, columns, labels (56 ... 57) and line
// segments (88), each line naming one of the page's line types (87); and
// the text search stepping over the part's matches in reading order.
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "engines/exportlibs/pdf/EpfPageReader.h"
#include "engines/exportlibs/pdf/PdfPageDrawer.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFEncapsulatedPageWriter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "report/sections/RDSectionOptions.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/RunProgram.h"
#include "tests/formatting/grid/SmallCrossTab.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int32_t occurrences(const std::string& text, const std::string& pattern)
{
    const std::regex expression(pattern);
    return static_cast<int32_t>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), expression), std::sregex_iterator()));
}

class GridRecordsTest : public smallcrosstab::SmallCrossTab {
protected:
    void SetUp() override
    {
        SmallCrossTab::SetUp();
        ASSERT_EQ(crossTab->getCrossTabDefinition()->addSummary(amount, 0, nullptr, 0, 0, 0), 0u);
        buildGrid({u"A"}, {u"x"}, 12.0);
        crossTab->layout();
    }
    // The part on a page of its own, written and decoded; the decoder's
    // JSON, empty when it failed. `lineCount` receives the segments the
    // write collected.
    std::string writeAndDecode(const char* name, int32_t& lineCount)
    {
        return writeAndDecode(name, lineCount, formatted(), false);
    }
    // `part` written with the wide numbers option or without it.
    std::string writeAndDecode(const char* name, int32_t& lineCount, std::unique_ptr<PFFormattedCrossTabObject> part,
        bool wide)
    {
        PFEncapsulatedPageResult result;
        const uint32_t writeStatus = writePage(std::move(part), wide, result, lineCount);
        CString cause;
        GetRootCauseMessage(GetCurrentError(), cause);
        EXPECT_EQ(writeStatus, 0u) << cause.ToUtf8();
        if (writeStatus)
            return {};
        const fs::path file = folder.path() / (std::string(name) + ".epf");
        const fs::path json = folder.path() / (std::string(name) + ".json");
        {
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(result.block.get()), static_cast<std::streamsize>(result.size));
        }
        int32_t exitStatus = -1;
        std::vector<CString> arguments = {CString::FromUtf8(LUMORA_EPF_DECODER), CString::FromUtf8(file.string()),
            u"--out", CString::FromUtf8(json.string())};
        EXPECT_TRUE(RunProgram(u"/usr/bin/python3", arguments, 0, true, &exitStatus));
        EXPECT_EQ(exitStatus, 0) << name;
        std::ifstream in(json);
        std::string decoded(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
        // The decoder finds the page's width of numbers from its records.
        EXPECT_NE(decoded.find(wide ? "\"wide\": true" : "\"wide\": false"), std::string::npos) << name;
        return decoded;
    }
    // The part on a page of its own, written into `result`.
    uint32_t writePage(std::unique_ptr<PFFormattedCrossTabObject> part, bool wide, PFEncapsulatedPageResult& result,
        int32_t& lineCount, int32_t pageHeight = 15000)
    {
        auto* page = new PFFormattedPage(1, 12000, pageHeight, 0, 12000);
        page->addRef();
        auto* formattedSection = new PFFormattedSection(section, 0);
        formattedSection->height = std::max(6000, pageHeight - 9000);
        formattedSection->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1));
        part->formattedSection = formattedSection;
        PFFormattedCrossTabObject* written = part.get();
        EXPECT_EQ(formattedSection->addObject(part.release()), 0u);
        uint16_t discard = 0;
        EXPECT_EQ(page->placeSection(formattedSection, discard, nullptr), 0u);
        PFEncapsulatedPageRequest request;
        request.printableWidth = 12000;
        request.printableHeight = pageHeight;
        if (wide)
            request.options[PFPageOption::Extras] = PFPageExtras::WideNumbers;
        ClearCurrentError();
        const uint32_t writeStatus = WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result);
        lineCount = written->lines.getSize();
        page->release();
        return writeStatus;
    }
    static bool decoderAvailable() { return fs::exists("/usr/bin/python3") && fs::exists(LUMORA_EPF_DECODER); }
    // A cross-tab of `members` rows r0, r1, ... and one column x, each cell
    // 3, formatted whole on a part without a page bottom in sight; with
    // `groupValues` its headings show the row and column names.
    std::unique_ptr<PFFormattedCrossTabObject> tallPart(int32_t members, bool groupValues = false)
    {
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < members; ++i)
            names.push_back(u"r" + CString::FromUtf8(std::to_string(i)).str());
        std::vector<const char16_t*> rowNames;
        for (const std::u16string& name : names)
            rowNames.push_back(name.c_str());
        buildGrid(rowNames, {u"x"}, 3.0, groupValues);
        // Wide enough for "r39999" on one line.
        if (groupValues)
            crossTab->getCrossTabDefinition()->getRowGroupingAt(0)->getHeading()->setWidth(1200);
        crossTab->layout();
        auto part = std::make_unique<PFFormattedCrossTabObject>(crossTab, nullptr);
        part->setFormattingContext(&context);
        uint16_t discard = 0;
        EXPECT_EQ(part->format(discard, 1000000, 0x7FFFFFF0, nullptr, nullptr, nullptr, measuring.get(), 0, nullptr,
                      0, 0),
            0u);
        EXPECT_EQ(part->rows.getSize(), members + 1) << "every member and the grand total";
        return part;
    }

    TemporaryFolder folder;
};

TEST_F(GridRecordsTest, APartIsWrittenBetweenItsGridRecordsAndDecodesWhole)
{
    if (!decoderAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    style().showGridLines = 1;
    for (int32_t kind = 0; kind < 16; ++kind) {
        RDLineInGridObjectInfo& line = style().formattingOptions.getLineInfo(kind);
        line.shown = 1;
        // Two widths only, so two line types.
        line.width = kind % 2 ? 15 : 30;
    }
    crossTab->layout();
    int32_t lines = 0;
    const std::string page = writeAndDecode("shown", lines);
    ASSERT_FALSE(page.empty());
    ASSERT_GT(lines, 0);
    EXPECT_EQ(occurrences(page, "\"x1\":"), lines);
    EXPECT_EQ(occurrences(page, "\"gridX\":"), 1);
    // Two rows and two columns; every label of the part with its span.
    EXPECT_EQ(occurrences(page, "\"grandTotal\":"), 4);
    EXPECT_GT(occurrences(page, "\"firstRow\":"), 0);
    // The two distinct shown line records are the page's line types.
    EXPECT_EQ(occurrences(page, "\"style\": 1, \"colour\": 0, \"width\": (15|30)\\}"), 2) << page;
    // The grid's records stand together: 52, then rows 54 and columns 55.
    EXPECT_NE(page.find("52, 54, 54, 55, 55, 56"), std::string::npos) << page;
}

TEST_F(GridRecordsTest, WithoutShownLinesThereAreNoLineRecordsNorTypes)
{
    if (!decoderAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    for (int32_t kind = 0; kind < 20; ++kind)
        style().formattingOptions.getLineInfo(kind).shown = 0;
    int32_t lines = 0;
    const std::string page = writeAndDecode("hidden", lines);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(occurrences(page, "\"x1\":"), 0);
    EXPECT_EQ(occurrences(page, "\"87\":"), 0) << page;
    EXPECT_EQ(occurrences(page, "\"gridX\":"), 1);
}

TEST_F(GridRecordsTest, LabelLinesWithoutARegisteredTypeAreLeftOut)
{
    if (!decoderAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    // The grid lines off: no type is registered, yet the labels' own
    // records still mark their lines as shown, so they are collected.
    style().showGridLines = 0;
    style().showGrid = 1;
    for (int32_t kind = 0; kind < 16; ++kind)
        style().formattingOptions.getLineInfo(kind).shown = 1;
    int32_t lines = 0;
    const std::string page = writeAndDecode("untyped", lines);
    ASSERT_FALSE(page.empty());
    EXPECT_GT(lines, 0);
    EXPECT_EQ(occurrences(page, "\"x1\":"), 0);
    EXPECT_EQ(occurrences(page, "\"87\":"), 0);
}

TEST_F(GridRecordsTest, TheLabelFlagByteFollowsTheLabelsKindAndFlags)
{
    auto part = formatted();
    ASSERT_GT(part->labels.getSize(), 0);
    PFFormattedGridObjectLabel& label = *part->labels.at(0);
    struct Case {
        uint16_t rowLabel;
        uint8_t flags;
        uint8_t expected;
    };
    // Bit 3 is clear only for a summary label (bit 0) that is neither a
    // row label with bit 1 nor a column label with bit 2.
    const Case cases[] = {
        {1, 0x00, 0x09},
        {0, 0x00, 0x0A},
        {1, 0x01, 0x01},
        {1, 0x03, 0x09},
        {1, 0x05, 0x01},
        {0, 0x01, 0x02},
        {0, 0x05, 0x0A},
        {0, 0x03, 0x02},
    };
    for (const Case& c : cases) {
        label.isRowLabel = c.rowLabel;
        label.flags = c.flags;
        EXPECT_EQ(label.recordFlags(), c.expected) << "row " << c.rowLabel << " flags " << int(c.flags);
    }
}

TEST_F(GridRecordsTest, FindStepsOverTheMatchesInReadingOrderAndBack)
{
    auto part = formatted();
    const CString text = u"1";
    // The reading order worked out here: cells and labels by their top,
    // then their left.
    std::vector<PFFormattedGridEntity*> entities;
    for (int32_t i = 0; i < part->labels.getSize(); ++i)
        entities.push_back(part->labels.at(i));
    for (int32_t i = 0; i < part->cells.getSize(); ++i)
        entities.push_back(part->cells.at(i));
    std::vector<PFFormattedReportObjectBase*> expected;
    std::stable_sort(entities.begin(), entities.end(), [](const PFFormattedGridEntity* a, const PFFormattedGridEntity* b) {
        return a->y < b->y || (a->y == b->y && a->x < b->x);
    });
    for (PFFormattedGridEntity* entity : entities)
        if (entity->collectFindMatches(text, 1, 0, 0))
            for (int32_t k = 0; k < entity->getMatches()->getSize(); ++k)
                expected.push_back(entity->getMatches()->object(k));
    ASSERT_GT(expected.size(), 1u);
    uint32_t found = 0;
    std::vector<PFFormattedReportObjectBase*> walked;
    while (part->findText(text, found, 1, 0, 0) && walked.size() <= expected.size())
        walked.push_back(part->getFindCurrentObject());
    EXPECT_EQ(walked, expected);
    // Past the last match the current one stays; back gives it again, then
    // the one before it.
    EXPECT_EQ(part->getFindCurrentObject(), expected.back());
    ASSERT_TRUE(part->findText(text, found, 0, 0, 0));
    EXPECT_EQ(part->getFindCurrentObject(), expected.back());
    ASSERT_TRUE(part->findText(text, found, 0, 0, 0));
    EXPECT_EQ(part->getFindCurrentObject(), expected[expected.size() - 2]);
    // Another text starts over.
    EXPECT_FALSE(part->findText(u"no such text", found, 1, 0, 0));
}

} // namespace

// The values of `field` in the decoder's JSON, in order.
std::vector<int64_t> valuesOf(const std::string& page, const std::string& field)
{
    std::vector<int64_t> values;
    const std::regex expression("\"" + field + "\": (\\d+)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), expression); it != std::sregex_iterator(); ++it)
        values.push_back(std::stoll((*it)[1].str()));
    return values;
}

// A cross-tab of 40,000 rows: with wide numbers its row records count on
// past 32,767, one table index a row after the heading row, and every
// heading spans forward to at most the last.
TEST_F(GridRecordsTest, FortyThousandRowsNeedWideNumbers)
{
    if (!decoderAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    constexpr int32_t members = 40000;
    int32_t lines = 0;
    const std::string page = writeAndDecode("tall", lines, tallPart(members), true);
    ASSERT_FALSE(page.empty());
    const std::vector<int64_t> indexes = valuesOf(page, "index");
    // Rows first (one column-label row before them), then the columns.
    ASSERT_GE(indexes.size(), static_cast<size_t>(members + 1));
    for (int64_t r = 0; r <= members; ++r)
        ASSERT_EQ(indexes[static_cast<size_t>(r)], r + 1) << "row " << r;
    const std::vector<int64_t> firstRows = valuesOf(page, "firstRow");
    const std::vector<int64_t> lastRows = valuesOf(page, "lastRow");
    ASSERT_EQ(firstRows.size(), lastRows.size());
    ASSERT_FALSE(firstRows.empty());
    int64_t deepest = 0;
    for (size_t i = 0; i < firstRows.size(); ++i) {
        EXPECT_LE(firstRows[i], lastRows[i]) << "heading " << i;
        deepest = std::max(deepest, lastRows[i]);
    }
    EXPECT_EQ(deepest, members + 1) << "the grand total's caption in the last table row";
}

// A heading's table span past 32,767 is written as a packed value with
// wide numbers and refused without them (the writer's status over "Not
// supported."), never cut to another row.
TEST_F(GridRecordsTest, TableSpansPast32767AreWideOrRefused)
{
    if (!decoderAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    struct Case {
        bool wide;
        uint16_t lastRow;
        bool written;
    };
    const Case cases[] = {{false, 32767, true}, {false, 32768, false}, {true, 40000, true}, {true, 65535, true}};
    for (const Case& item : cases) {
        SCOPED_TRACE(std::to_string(item.lastRow) + (item.wide ? " wide" : ""));
        auto part = formatted();
        ASSERT_GT(part->labels.getSize(), 0);
        part->labels.at(0)->lastTableRow = item.lastRow;
        int32_t lines = 0;
        if (!item.written) {
            PFEncapsulatedPageResult refused;
            const uint32_t status = writePage(std::move(part), item.wide, refused, lines);
            EXPECT_NE(status, 0u);
            CString cause;
            GetRootCauseMessage(GetCurrentError(), cause);
            EXPECT_NE(cause.ToUtf8().find("32767"), std::string::npos) << cause.ToUtf8();
            continue;
        }
        const std::string page = writeAndDecode("span", lines, std::move(part), item.wide);
        const std::vector<int64_t> lastRows = valuesOf(page, "lastRow");
        ASSERT_FALSE(lastRows.empty());
        EXPECT_EQ(lastRows.front(), item.lastRow);
    }
}

// A text's letters and digits: far from the page's origin glyph places
// lose digits, and the reader takes a gap inside a word for a blank or a
// narrow glyph (the point of 0.03) for one that overlaps its neighbour.
std::string lettersAndDigits(std::string text)
{
    std::erase_if(text, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; });
    return text;
}

// The texts pdftotext reads from `pdf` in content order, optionally only
// those whose baselines lie in `crop` (left, top, width, height in
// points): one entry a line, by its letters and digits.
std::map<std::string, int32_t> pdfLines(const fs::path& pdf, const std::string& crop = {})
{
    std::map<std::string, int32_t> lines;
    const std::string command = "/usr/bin/pdftotext -raw " + crop + " '" + pdf.string() + "' - 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe)
        return lines;
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (const std::string kept = lettersAndDigits(line); !kept.empty())
            ++lines[kept];
    return lines;
}

// A cross-tab's page drawn into a PDF, and the page's texts by their
// letters and digits.
struct TallPdf {
    fs::path pdf;
    std::map<std::string, int32_t> pageTexts;
};

// `result` read by the PDF library's page reader and drawn into `pdf`.
void readAndDrawTall(const PFEncapsulatedPageResult& result, const fs::path& pdf, TallPdf& out)
{
    lmxfpdf::EpfPage page;
    lmxfpdf::EpfPageReader reader(true);
    ASSERT_TRUE(reader.read(result.block.get(), result.size, page)) << reader.error();
    for (const lmxfpdf::EpfTextLine& line : page.texts) {
        std::string all;
        for (const lmxfpdf::EpfTextSegment& segment : line.segments)
            all += segment.text;
        const std::string joined = lettersAndDigits(all);
        if (joined.empty())
            continue;
        ++out.pageTexts[joined];
    }
    out.pdf = pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.string().c_str(), 612, 792);
    lmxfpdf::PdfPageDrawer drawer;
    std::string why;
    EXPECT_TRUE(drawer.drawPage(surface, page, why)) << why;
    cairo_surface_finish(surface);
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// poppler's pdftotext finds every text of the page as often, each row's
// heading r0 ... once and the column's heading.
void expectTallPdfWhole(int32_t members, const TallPdf& drawn)
{
    int32_t texts = 0;
    for (const auto& [text, count] : drawn.pageTexts)
        texts += count;
    ASSERT_GE(texts, 3 * (members + 1)) << "a heading and two cells a row at least";
    const std::map<std::string, int32_t> read = pdfLines(drawn.pdf);
    EXPECT_EQ(read, drawn.pageTexts) << "every text of the page, as often";
    const auto countOf = [&read](const std::string& text) {
        const auto found = read.find(text);
        return found == read.end() ? 0 : found->second;
    };
    int32_t missing = 0;
    for (int32_t r = 0; r < members; ++r)
        if (const int32_t count = countOf("r" + std::to_string(r)); count != 1 && ++missing <= 5)
            ADD_FAILURE() << "row heading r" << r << " read " << count << " times";
    EXPECT_EQ(missing, 0) << "row headings not read once";
    EXPECT_EQ(countOf("x"), 1) << "the column heading";
}

// A small cross-tab on a page written with wide numbers comes through the
// PDF whole, its headings with it.
TEST_F(GridRecordsTest, ACrossTabExportsToPdfWithItsHeadings)
{
    if (!fs::exists("/usr/bin/pdftotext"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext");
    constexpr int32_t members = 3;
    std::unique_ptr<PFFormattedCrossTabObject> part = tallPart(members, true);
    const int32_t pageHeight = part->height + 12000;
    PFEncapsulatedPageResult result;
    int32_t lines = 0;
    ASSERT_EQ(writePage(std::move(part), true, result, lines, pageHeight), 0u);
    TallPdf drawn;
    ASSERT_NO_FATAL_FAILURE(readAndDrawTall(result, folder.path() / "headings.pdf", drawn));
    expectTallPdfWhole(members, drawn);
}

// The 40,000-row cross-tab on one page, written with wide numbers, read by
// the PDF library's page reader and drawn into a PDF: poppler's pdftotext
// finds every text of the page, and the last row's cells where the page
// places them, below everything else.
TEST_F(GridRecordsTest, FortyThousandRowsExportToPdfWhole)
{
    if (!fs::exists("/usr/bin/pdftotext"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext");
    constexpr int32_t members = 40000;
    std::unique_ptr<PFFormattedCrossTabObject> part = tallPart(members);
    const int32_t pageHeight = part->height + 12000;
    PFEncapsulatedPageResult result;
    int32_t lines = 0;
    ASSERT_EQ(writePage(std::move(part), true, result, lines, pageHeight), 0u);
    lmxfpdf::EpfPage page;
    lmxfpdf::EpfPageReader reader(true);
    ASSERT_TRUE(reader.read(result.block.get(), result.size, page)) << reader.error();
    std::map<std::string, int32_t> pageTexts;
    std::map<std::string, int32_t> lastTexts;
    int32_t lastTop = INT32_MIN;
    for (const lmxfpdf::EpfTextLine& line : page.texts) {
        std::string all;
        for (const lmxfpdf::EpfTextSegment& segment : line.segments)
            all += segment.text;
        const std::string joined = lettersAndDigits(all);
        if (joined.empty())
            continue;
        ++pageTexts[joined];
        if (line.top > lastTop) {
            lastTop = line.top;
            lastTexts.clear();
        }
        if (line.top == lastTop)
            ++lastTexts[joined];
    }
    int32_t texts = 0;
    for (const auto& [text, count] : pageTexts)
        texts += count;
    ASSERT_GE(texts, 2 * (members + 1)) << "a cell a row and column at least";
    const fs::path pdf = folder.path() / "tall.pdf";
    {
        cairo_surface_t* surface = cairo_pdf_surface_create(pdf.string().c_str(), 612, 792);
        lmxfpdf::PdfPageDrawer drawer;
        std::string why;
        EXPECT_TRUE(drawer.drawPage(surface, page, why)) << why;
        cairo_surface_finish(surface);
        EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }
    EXPECT_EQ(pdfLines(pdf), pageTexts) << "every text of the page, as often";
    // From a point below the last line's top (the baseline of the line
    // above it lies above) to the page's end.
    const int32_t top = lastTop / 20 + 1;
    const std::string bottom = "-x 0 -y " + std::to_string(top) + " -W 100000 -H "
        + std::to_string(pageHeight / 20 - top + 1);
    EXPECT_EQ(pdfLines(pdf, bottom), lastTexts) << "the last row's cells at the bottom, nothing else";
}
