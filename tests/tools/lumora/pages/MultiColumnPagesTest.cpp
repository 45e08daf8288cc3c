// The orders-by-country sample laid out in columns (its order lines made
// narrow enough for half the page) and listed by the built program page
// by page: in fixed cells and in flowing columns, across and down, every
// order line of the year comes once, no two sections lie over each other
// and none passes the page's width or its footer.
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Used twice: taken off the page width before it is halved, and set as the layout's horizontal
// gap. Both must be the same value for two columns to fit side by side.
constexpr int32_t multiColumnGap = 360;

// One parameter of the test. The name becomes the test's suffix, so it must be unique and made of
// letters, digits or underscores. Kind 1 gets a fixed cell height and a vertical gap in
// writeMultiColumnSample, while kind 2 leaves both at 0.
struct MultiColumnLayout {
    const char* name;
    int32_t kind;
    // 1 down then across, 0 across then down.
    int32_t direction;
};

// A section as `lumora pages --all` lists it.
struct ListedSection {
    std::string name;
    long record = 0;
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
    // Marks a further part of a section begun earlier; the test leaves such parts out when it
    // counts order lines.
    bool continued = false;
};

// Each page's sections, from "page N" and "section NAME record R x X y Y
// width W height H [continued] [continues] ..." lines.
std::vector<std::vector<ListedSection>> multiColumnListedPages(const std::string& output)
{
    std::vector<std::vector<ListedSection>> pages;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 is a starts-with test. The trailing blank matters: a line
        // beginning "pages:" does not open a page.
        if (line.rfind("page ", 0) == 0) {
            pages.emplace_back();
            continue;
        }
        // The check for no pages also protects pages.back() below, which is undefined on an empty
        // vector.
        if (line.rfind("section ", 0) != 0 || pages.empty())
            continue;
        std::istringstream words(line.substr(8));
        ListedSection section;
        words >> section.name;
        std::string word;
        // Words are read as a key followed by its number, in any order, and unknown words are
        // stepped over. "section Da record 3 x 0 y 1440" gives name Da, record 3, x 0, y 1440, and
        // width and height stay 0. Reading stops at "group", so nothing after it can overwrite a
        // value.
        while (words >> word) {
            if (word == "record")
                words >> section.record;
            else if (word == "x")
                words >> section.x;
            else if (word == "y")
                words >> section.y;
            else if (word == "width")
                words >> section.width;
            else if (word == "height")
                words >> section.height;
            else if (word == "continued")
                section.continued = true;
            else if (word == "group")
                break;
        }
        pages.back().push_back(section);
    }
    return pages;
}

// Counts the year's order lines straight from the database, which gives the test a figure that
// does not depend on the report. A failed query leaves -1, which the caller's check for a positive
// count turns into a failure.
long multiColumnOrderLinesOf(int year)
{
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // strftime returns text, and SQLite does not treat a text result as equal to an integer
    // literal, so the cast is needed for any row to match.
    const std::string sql = "SELECT count(*) FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
                            " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = "
        + std::to_string(year);
    sqlite3_stmt* statement = nullptr;
    long count = -1;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    // The statement goes before the connection, because sqlite3_close refuses while a statement is
    // open. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return count;
}

// The sample in `layout`, its order lines' fields side by side in one
// column's width; a status.
uint32_t writeMultiColumnSample(const MultiColumnLayout& layout, const fs::path& path)
{
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    if (!sample)
        return 1;
    // Writing the sample once installs the object kinds it saves.
    if (const uint32_t status = WriteSampleReport(*sample, CString::FromUtf8(path.string())))
        return status;
    auto document = std::unique_ptr<RDReportDocument>(new (std::nothrow) RDReportDocument);
    if (!document)
        return 1;
    document->setReportErrors(false);
    if (!document->OnNewDocument())
        return 1;
    // The same sample is built again in memory, changed below and saved over the file written
    // above.
    if (const uint32_t status = sample->build(*document))
        return status;
    RDReportDefinition& definition = *document->getReportDefinition();
    SIZE page{0, 0};
    definition.getPrintablePageWidth(page);
    std::array<int32_t, 4> margins{};
    (void)definition.getPageMargins(margins);
    // Two columns and one gap fill the width between the margins. With a width of 12240 and
    // margins of 360 each, (12240 - 720 - 360) / 2 = 5580.
    const int32_t column = (page.cx - margins[0] - margins[1] - multiColumnGap) / 2;
    RDSection* detail = definition.getDetailArea()->getHeaderArea()->getSection(0);
    if (!detail || detail->getObjectCount() == 0)
        return 1;
    // The fields share the column in equal slots, 40 units apart. Five fields in 5580 get slots of
    // 1116 and widths of 1076, so the last ends at 4 * 1116 + 1076 = 5540, inside the column. An
    // empty section has been turned away above, so the division is never by zero.
    const int32_t slot = column / detail->getObjectCount();
    for (int32_t i = 0; i < detail->getObjectCount(); ++i) {
        RDReportObject* object = detail->getObject(i);
        object->setLeft(i * slot);
        object->setWidth(slot - 40);
    }
    definition.setReportKind(layout.kind);
    RDMultiColumnInfo& columns = definition.getMultiColumnInfo();
    columns.detailWidth = column;
    // A fixed cell is 120 higher than the section it holds; a flowing column is given no height of
    // its own.
    columns.detailHeight = layout.kind == 1 ? detail->getHeight() + 120 : 0;
    columns.horizontalGap = multiColumnGap;
    columns.verticalGap = layout.kind == 1 ? 60 : 0;
    columns.printingDirection = layout.direction;
    return document->OnSaveDocument(CString::FromUtf8(path.string())) ? 0 : 1;
}

// Runs once for each layout listed at the end. SetUp installs the database layer and names the
// sample database before the test body builds a report on it. The registry folder lies in
// m_folder, which must therefore be declared first.
class MultiColumnPagesTest : public ::testing::TestWithParam<MultiColumnLayout> {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_P(MultiColumnPagesTest, EveryOrderLineOnceAndNoSectionOverAnother)
{
    const MultiColumnLayout& layout = GetParam();
    const fs::path report = m_folder.path() / "columns.rpt";
    ASSERT_EQ(writeMultiColumnSample(layout, report), 0u) << layout.name;
    constexpr int year = 2021;
    // The error stream is joined to the output, so a failing run shows its message in the
    // assertion below.
    const ProgramRun listed = RunLumoraSendingErrors(
        "pages " + Quoted(report.string()) + " --param Year=" + std::to_string(year) + " --all", "2>&1");
    ASSERT_EQ(listed.status, 0) << listed.output;
    const std::vector<std::vector<ListedSection>> pages = multiColumnListedPages(listed.output);
    ASSERT_FALSE(pages.empty()) << listed.output;

    // Counts, by record number, how often a detail section starts. It spans the pages, so a line
    // repeated on a later page is noticed.
    std::map<long, int> shown;
    bool secondColumn = false;
    for (size_t number = 0; number < pages.size(); ++number) {
        const std::vector<ListedSection>& sections = pages[number];
        long pageWidth = 0;
        long footerTop = 0;
        // A first pass finds the page's right edge from its header and the footer's top. Both must
        // be known before any section is measured against them.
        for (const ListedSection& section : sections) {
            if (section.name == "PHa")
                pageWidth = std::max(pageWidth, section.x + section.width);
            if (section.name == "PFa")
                footerTop = section.y;
        }
        ASSERT_GT(pageWidth, 0) << "page " << number + 1;
        ASSERT_GT(footerTop, 0) << "page " << number + 1;
        for (size_t i = 0; i < sections.size(); ++i) {
            const ListedSection& a = sections[i];
            // A line split over two columns or pages has one part that is not continued, so it
            // counts once.
            if (a.name == "Da" && !a.continued)
                ++shown[a.record];
            secondColumn = secondColumn || (a.name == "Da" && a.x > 0);
            EXPECT_LE(a.x + a.width, pageWidth) << "page " << number + 1 << " " << a.name << " " << a.record;
            // The footer starts at footerTop and reaches below it, so it is exempt.
            if (a.name != "PFa") {
                EXPECT_LE(a.y + a.height, footerTop) << "page " << number + 1 << " " << a.name << " " << a.record;
            }
            // Starting at i + 1 compares each pair once and never a section with itself.
            for (size_t k = i + 1; k < sections.size(); ++k) {
                const ListedSection& b = sections[k];
                // The comparisons are strict, so boxes that merely touch do not overlap: one at x
                // 0 with width 5580 and one at x 5580 fail the second half, as 5580 < 5580 is
                // false.
                const bool across = a.x < b.x + b.width && b.x < a.x + a.width;
                const bool down = a.y < b.y + b.height && b.y < a.y + a.height;
                // A section without height covers nothing, even where its y falls inside another.
                EXPECT_FALSE(across && down && a.height > 0 && b.height > 0)
                    << "page " << number + 1 << ": " << a.name << " " << a.record << " at " << a.x << "," << a.y
                    << " and " << b.name << " " << b.record << " at " << b.x << "," << b.y;
            }
        }
    }
    // Without a detail section off the left edge the report would have been laid out in one
    // column, and the other checks could still pass.
    EXPECT_TRUE(secondColumn) << layout.name;
    const long lines = multiColumnOrderLinesOf(year);
    ASSERT_GT(lines, 0);
    // A missing line makes the map too small, while a repeated one leaves its size alone and is
    // caught by the loop below. Together they show each line exactly once.
    EXPECT_EQ(static_cast<long>(shown.size()), lines) << layout.name;
    for (const auto& [record, times] : shown)
        EXPECT_EQ(times, 1) << layout.name << " record " << record;
}

// Both kinds are paired with both directions.
INSTANTIATE_TEST_SUITE_P(Layouts, MultiColumnPagesTest,
    ::testing::Values(MultiColumnLayout{"labelsAcross", 1, 0}, MultiColumnLayout{"labelsDown", 1, 1},
        MultiColumnLayout{"columnsAcross", 2, 0}, MultiColumnLayout{"columnsDown", 2, 1}),
    [](const ::testing::TestParamInfo<MultiColumnLayout>& info) { return std::string(info.param.name); });

} // namespace
