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
#include "formatting/pages/PFPageStartInfo.h"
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
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The amount of the tall cross-tab's row `row`, column `column`: every
// cell its own, so each is found once.
double tallAmount(int32_t row, int32_t column)
{
    return 2.0 * row + column + 1;
}

// The tall cross-tab's headings and amounts: a line of the screen's font.
constexpr int32_t TallLineHeight = 240;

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
            request.options[EPOptionCssClass] = PFPageExtras::WideNumbers;
        ClearCurrentError();
        const uint32_t writeStatus = WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result);
        lineCount = written->lines.getSize();
        page->release();
        return writeStatus;
    }
    static bool decoderAvailable() { return fs::exists("/usr/bin/python3") && fs::exists(LUMORA_EPF_DECODER); }
    // A cross-tab of `members` rows r0, r1, ... and one column x, each
    // heading showing its row's name and each cell its tallAmount, placed
    // as the designer places a grid.
    void buildTallGrid(int32_t members)
    {
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < members; ++i)
            names.push_back(u"r" + CString::FromUtf8(std::to_string(i)).str());
        std::vector<const char16_t*> rowNames;
        for (const std::u16string& name : names)
            rowNames.push_back(name.c_str());
        buildGrid(rowNames, {u"x"}, &tallAmount, true);
        RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
        // Wide enough for "r39999" on one line, and for the amounts; a line
        // tall, since a text is cut at its object.
        definition.getRowGroupingAt(0)->getHeading()->setSize(SIZE{1200, TallLineHeight});
        definition.getColumnGroupingAt(0)->getHeading()->setHeight(TallLineHeight);
        for (int32_t i = 0; i < definition.getCellCount(); ++i)
            definition.getCellAt(i)->getSummaryObject(0)->setSize(SIZE{1400, TallLineHeight});
        crossTab->layout();
        crossTab->positionGroups();
    }
    // The tall grid's part of a page: the rows from where `thisPage`
    // resumes (the first without it) that fit above `bottomLimit`, where
    // the next resumes kept in `nextPage`.
    std::unique_ptr<PFFormattedCrossTabObject> tallPagePart(int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage)
    {
        auto part = std::make_unique<PFFormattedCrossTabObject>(crossTab, nullptr);
        part->setFormattingContext(&context);
        part->continuedFromPreviousPage = thisPage ? 1 : 0;
        uint16_t discard = 0;
        EXPECT_EQ(part->format(discard, 1000000, bottomLimit, thisPage, nextPage, nullptr, measuring.get(), 0, nullptr,
                      0, 0),
            0u);
        return part;
    }
    // The tall grid formatted whole on a part without a page bottom in
    // sight.
    std::unique_ptr<PFFormattedCrossTabObject> tallPart(int32_t members)
    {
        buildTallGrid(members);
        auto part = tallPagePart(0x7FFFFFF0, nullptr, nullptr);
        EXPECT_EQ(part->rows.getSize(), members + 1) << "every member and the grand total";
        return part;
    }

    // The tall grid a part a page, each with the rows that fit above
    // `bottomLimit`, written with wide numbers into `pages`; `pageRows`
    // receives the value-grid rows of each part.
    void writeTallPages(int32_t bottomLimit, std::vector<PFEncapsulatedPageResult>& pages,
        std::vector<std::vector<int32_t>>& pageRows)
    {
        std::vector<std::unique_ptr<PFPageStartInfo>> starts;
        PFPageStartInfo* thisPage = nullptr;
        for (bool more = true; more;) {
            ASSERT_LT(pages.size(), 1000u) << "the parts end";
            starts.push_back(std::make_unique<PFPageStartInfo>());
            std::unique_ptr<PFFormattedCrossTabObject> part = tallPagePart(bottomLimit, thisPage, starts.back().get());
            more = part->continuesOnNextPage != 0;
            thisPage = starts.back().get();
            std::vector<int32_t>& rows = pageRows.emplace_back();
            for (int32_t i = 0; i < part->rows.getSize(); ++i)
                rows.push_back(part->rows.at(i)->index);
            const int32_t pageHeight = part->y + part->height + 12000;
            int32_t lines = 0;
            ASSERT_EQ(writePage(std::move(part), true, pages.emplace_back(), lines, pageHeight), 0u);
        }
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

// The values of `field` in the decoder's JSON, in order (found by plain
// search: a regular expression over the JSON of 40,000 rows took most of
// the test's time).
std::vector<int64_t> valuesOf(const std::string& page, const std::string& field)
{
    std::vector<int64_t> values;
    const std::string key = "\"" + field + "\": ";
    for (size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + key.size())) {
        const char* digits = page.c_str() + at + key.size();
        if (std::isdigit(static_cast<unsigned char>(*digits)))
            values.push_back(std::strtoll(digits, nullptr, 10));
    }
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

// What pdftotext -bbox reads of a page: its size and its words, each with
// its box, in points from the page's top left corner.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PdfPageWords {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

// The number of attribute `name` in one line of pdftotext's output.
double bboxAttribute(const std::string& line, const std::string& name)
{
    const size_t at = line.find(" " + name + "=\"");
    EXPECT_NE(at, std::string::npos) << name << " in " << line;
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + name.size() + 3, nullptr);
}

std::vector<PdfPageWords> pdfWords(const fs::path& pdf)
{
    std::vector<PdfPageWords> pages;
    const std::string command = "/usr/bin/pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe)
        return pages;
    std::string text;
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) {
            pages.push_back({bboxAttribute(line, "width"), bboxAttribute(line, "height"), {}});
            continue;
        }
        const size_t open = line.find("<word ");
        if (open == std::string::npos)
            continue;
        const size_t start = line.find('>', open);
        const size_t end = line.find("</word>", open);
        if (pages.empty() || start == std::string::npos || end == std::string::npos) {
            ADD_FAILURE() << "unread line " << line;
            continue;
        }
        pages.back().words.push_back({line.substr(start + 1, end - start - 1), bboxAttribute(line, "xMin"),
            bboxAttribute(line, "yMin"), bboxAttribute(line, "xMax"), bboxAttribute(line, "yMax")});
    }
    return pages;
}

// `pages` read by the PDF library's page reader and drawn into `pdf`, a
// PDF page each.
void drawPagesIntoPdf(const std::vector<PFEncapsulatedPageResult>& pages, const fs::path& pdf)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.string().c_str(), 612, 792);
    lmxfpdf::PdfPageDrawer drawer;
    for (const PFEncapsulatedPageResult& result : pages) {
        lmxfpdf::EpfPage page;
        lmxfpdf::EpfPageReader reader(true);
        EXPECT_TRUE(reader.read(result.block.get(), result.size, page)) << reader.error();
        std::string why;
        EXPECT_TRUE(drawer.drawPage(surface, page, why)) << why;
    }
    cairo_surface_finish(surface);
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// How near two words' bottoms stand on one text line, in points: the
// fixture measures a heading's line on the screen, whose metrics put its
// baseline 1.8 points below the one the PDF's font gives the cells; a row
// is 10 points.
constexpr double TallLineTolerance = 2.0;

// What a row of the tall cross-tab shows: its heading (none for the grand
// total) and its cells' amounts, left to right.
struct TallRowTexts {
    std::string heading;
    std::vector<std::string> cells;
};

// A cell's amount as the summary shows it: in hundredths, two decimals.
std::string tallAmountText(double amount)
{
    const auto hundredths = static_cast<int64_t>(amount);
    const std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

// Where a row of the tall cross-tab was read: the page and the words.
struct TallRowWords {
    int32_t page = -1;
    const PdfWord* heading = nullptr;
    std::vector<const PdfWord*> cells;
};

// The PDF of a tall cross-tab's pages: each page shows the column heading
// once above its rows; every row heading and cell amount is read exactly
// once, on the page whose part holds its row, inside the page, the heading
// left of its cells and on their text line; rows follow each other down
// each page and from page to page, the grand total's last; nothing else.
// `pageRows` are the value-grid rows of each page's part.
void expectTallPdf(const fs::path& pdf, const std::vector<std::vector<int32_t>>& pageRows, int32_t members,
    int32_t columns)
{
    const std::vector<PdfPageWords> pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), pageRows.size());
    std::vector<TallRowTexts> rows(static_cast<size_t>(members + 1));
    for (int32_t r = 0; r <= members; ++r) {
        TallRowTexts& row = rows[static_cast<size_t>(r)];
        if (r < members)
            row.heading = "r" + std::to_string(r);
        for (int32_t c = 0; c < columns; ++c)
            row.cells.push_back(tallAmountText(tallAmount(r, c)));
    }
    // Each expected word by its text: its row and its column, -1 for the
    // heading.
    std::map<std::string, std::pair<int32_t, int32_t>> wordPlaces;
    for (int32_t r = 0; r <= members; ++r) {
        const TallRowTexts& row = rows[static_cast<size_t>(r)];
        if (!row.heading.empty())
            wordPlaces[row.heading] = {r, -1};
        for (int32_t c = 0; c < columns; ++c)
            wordPlaces[row.cells[static_cast<size_t>(c)]] = {r, c};
    }
    ASSERT_EQ(wordPlaces.size(), static_cast<size_t>(members + (members + 1) * columns)) << "texts of their own";
    std::vector<TallRowWords> read(rows.size(), {-1, nullptr, std::vector<const PdfWord*>(columns, nullptr)});
    int32_t unexpected = 0;
    int32_t repeated = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const PdfPageWords& page = pages[p];
        std::vector<const PdfWord*> columnHeadings;
        for (const PdfWord& word : page.words) {
            const bool inside = word.xMin >= 0 && word.yMin >= 0 && word.xMax <= page.width && word.yMax <= page.height;
            EXPECT_TRUE(inside) << word.text << " outside page " << p + 1;
            if (word.text == "x") {
                columnHeadings.push_back(&word);
                continue;
            }
            const auto place = wordPlaces.find(word.text);
            if (place == wordPlaces.end()) {
                if (++unexpected <= 5)
                    ADD_FAILURE() << "page " << p + 1 << " shows " << word.text;
                continue;
            }
            TallRowWords& row = read[static_cast<size_t>(place->second.first)];
            const int32_t column = place->second.second;
            const PdfWord*& slot = column < 0 ? row.heading : row.cells[static_cast<size_t>(column)];
            if (slot || (row.page >= 0 && row.page != static_cast<int32_t>(p))) {
                if (++repeated <= 5)
                    ADD_FAILURE() << word.text << " read again on page " << p + 1;
                continue;
            }
            row.page = static_cast<int32_t>(p);
            slot = &word;
        }
        ASSERT_EQ(columnHeadings.size(), 1u) << "the column heading on page " << p + 1;
        ASSERT_FALSE(pageRows[p].empty());
        const TallRowWords& first = read[static_cast<size_t>(pageRows[p].front())];
        ASSERT_NE(first.cells.front(), nullptr) << "row " << pageRows[p].front();
        EXPECT_LT(columnHeadings.front()->yMax + TallLineTolerance, first.cells.front()->yMax)
            << "above the rows of page " << p + 1;
    }
    EXPECT_EQ(unexpected, 0) << "words no row shows";
    EXPECT_EQ(repeated, 0) << "words read more than once";
    // The pages' parts hold every row once, in order.
    std::vector<int32_t> expectedPage(rows.size(), -1);
    int32_t next = 0;
    for (size_t p = 0; p < pageRows.size(); ++p)
        for (int32_t r : pageRows[p]) {
            ASSERT_EQ(r, next) << "page " << p + 1;
            expectedPage[static_cast<size_t>(next++)] = static_cast<int32_t>(p);
        }
    ASSERT_EQ(next, members + 1) << "the grand total last";
    int32_t misplaced = 0;
    const PdfWord* above = nullptr;
    for (int32_t r = 0; r <= members; ++r) {
        const TallRowWords& row = read[static_cast<size_t>(r)];
        std::ostringstream fault;
        if (row.page != expectedPage[static_cast<size_t>(r)])
            fault << "on page " << row.page + 1 << ", not " << expectedPage[static_cast<size_t>(r)] + 1 << "; ";
        if ((r < members) != (row.heading != nullptr))
            fault << (row.heading ? "a heading read; " : "no heading read; ");
        if (std::count(row.cells.begin(), row.cells.end(), nullptr))
            fault << "cells missing; ";
        if (fault.str().empty()) {
            const PdfWord& line = *row.cells.front();
            for (size_t c = 0; c < row.cells.size(); ++c) {
                const PdfWord& cell = *row.cells[c];
                if (std::abs(cell.yMax - line.yMax) > 0.01)
                    fault << "cell " << c << " off the row's line; ";
                if (c > 0 && cell.xMin <= row.cells[c - 1]->xMax)
                    fault << "cell " << c << " not right of cell " << c - 1 << "; ";
                if (row.heading && row.heading->xMax >= cell.xMin)
                    fault << "heading not left of cell " << c << "; ";
            }
            if (row.heading && std::abs(row.heading->yMax - line.yMax) > TallLineTolerance)
                fault << "heading " << row.heading->yMax << " off its cells' line " << line.yMax << "; ";
            const bool pageBefore = r > 0 && expectedPage[static_cast<size_t>(r - 1)] == row.page;
            if (above && pageBefore && line.yMax <= above->yMax + TallLineTolerance)
                fault << "not below the row before; ";
            above = &line;
        }
        if (!fault.str().empty() && ++misplaced <= 5)
            ADD_FAILURE() << "row " << r << ": " << fault.str();
    }
    EXPECT_EQ(misplaced, 0) << "rows not read whole in their places";
    // The grand total's cells are the last page's lowest words.
    const TallRowWords& total = read.back();
    ASSERT_NE(total.cells.front(), nullptr);
    for (const PdfWord& word : pages.back().words)
        EXPECT_LE(word.yMax, total.cells.front()->yMax + 0.01) << word.text << " below the grand total";
}

// A small cross-tab written with wide numbers comes through the PDF whole,
// its headings with it: on one page, and a few rows a page.
TEST_F(GridRecordsTest, ACrossTabExportsToPdfWithItsHeadings)
{
    if (!fs::exists("/usr/bin/pdftotext"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext");
    struct Case {
        int32_t members;
        int32_t pageRowCount;
        size_t pageCount;
    };
    const Case cases[] = {{3, 0, 1}, {7, 3, 3}};
    for (const Case& item : cases) {
        SCOPED_TRACE(std::to_string(item.members) + " rows");
        buildTallGrid(item.members);
        const int32_t rowHeight = crossTab->getCell(1, 1)->getHeight();
        const int32_t bottomLimit = item.pageRowCount ? crossTab->getBounds().top + crossTab->getColumnHeadingHeight()
                + item.pageRowCount * rowHeight + rowHeight / 2
                                                      : 0x7FFFFFF0;
        std::vector<PFEncapsulatedPageResult> pages;
        std::vector<std::vector<int32_t>> pageRows;
        ASSERT_NO_FATAL_FAILURE(writeTallPages(bottomLimit, pages, pageRows));
        ASSERT_EQ(pageRows.size(), item.pageCount);
        const fs::path pdf = folder.path() / ("headings" + std::to_string(item.members) + ".pdf");
        ASSERT_NO_FATAL_FAILURE(drawPagesIntoPdf(pages, pdf));
        expectTallPdf(pdf, pageRows, item.members, crossTab->getColumnCount());
    }
}

// The 40,000-row cross-tab on pages of the rows 10,000 points hold (about
// the tallest page a PDF is meant to have), written with wide numbers,
// read by the PDF library's page reader and drawn into a PDF: poppler's
// pdftotext reads every heading and amount once, in its place on its page,
// to the grand total at the end.
TEST_F(GridRecordsTest, FortyThousandRowsExportToPdfWhole)
{
    if (!fs::exists("/usr/bin/pdftotext"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext");
    constexpr int32_t members = 40000;
    buildTallGrid(members);
    const int32_t rowHeight = crossTab->getCell(1, 1)->getHeight();
    const int32_t pageRowCount = 10000 * 20 / rowHeight;
    const int32_t bottomLimit = crossTab->getBounds().top + crossTab->getColumnHeadingHeight()
        + pageRowCount * rowHeight + rowHeight / 2;
    std::vector<PFEncapsulatedPageResult> pages;
    std::vector<std::vector<int32_t>> pageRows;
    ASSERT_NO_FATAL_FAILURE(writeTallPages(bottomLimit, pages, pageRows));
    ASSERT_EQ(pageRows.front().size(), static_cast<size_t>(pageRowCount));
    const fs::path pdf = folder.path() / "tall.pdf";
    ASSERT_NO_FATAL_FAILURE(drawPagesIntoPdf(pages, pdf));
    expectTallPdf(pdf, pageRows, members, crossTab->getColumnCount());
}
