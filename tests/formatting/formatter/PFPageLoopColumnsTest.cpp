// The page loop in multi-column layouts: fixed cells and flowing columns,
// across and down, with sections outside the columns between bands of
// cells. Each case compares every page's sections (x, y, height,
// continuation) and the start record of the page after it; every case
// also keeps each record's details once, no two sections over each other
// and nothing below the page.
#include "tests/formatting/formatter/PaginationHarness.h"

#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace paginationtest;

// Exactly two cells of 5000 fit side by side, so the second column begins at x 5000. The height of
// 1000 lets the expected positions be added up by hand.
constexpr SIZE columnsPage{10000, 1000};
constexpr int32_t columnsCellWidth = 5000;

// Both lists have one entry for each page. A section reads as label, record, position and height:
// "Da#2:5000,100+200" is record 2 at x 5000, y 100, 200 high, and x is left out when it is 0.
// "Da@0 #4" starts the next page with the details of record 4; the last page has an empty entry.
struct ColumnsCase {
    const char* name;
    // Fills in the report and, where a case needs it, the layout, such as its blank sections.
    std::function<void(TestStructure&, TestSectionLayout&)> build;
    Records records;
    std::vector<std::string> pages;
    std::vector<std::string> nextStates;
};

// Printed by its name in test output (the page loop's cases have PrintTo).
std::ostream& operator<<(std::ostream& out, const ColumnsCase& c)
{
    return out << c.name;
}

// One group whose header (100) lies outside the columns, over details of
// `detailHeight` in cells `cellHeight` high (0: as high as the details).
void columnsGroupOverCells(TestStructure& report, uint16_t mode, uint16_t direction, int32_t detailHeight,
    int32_t cellHeight)
{
    report.groups = 1;
    // Mode 1 stands for fixed cells and mode 2 for flowing columns; direction 0 fills across and 1
    // down.
    report.layoutMode = mode;
    report.direction = direction;
    report.cell = SIZE{columnsCellWidth, cellHeight};
    report.add(groupHeader(0), 100);
    report.add(details(), detailHeight);
}

// Gives each record an empty list, for reports without groups.
Records columnsPlainRecords(int32_t count)
{
    return Records(static_cast<size_t>(count), std::vector<int32_t>{});
}

// In the first case the header ends at 100 and the cells are 300 high, so the rows start at 100
// and 400 and the band ends at 700. The second header takes 700 to 800. A cell there would reach
// 1100, past the page's 1000, so record 4 goes to the next page, although its details of 200 alone
// would just fit.
const ColumnsCase columnsCases[] = {
    {"fixed cells across: a group header starts a new band below the last row, and a cell that no longer fits "
     "goes to the next page",
        [](TestStructure& report, TestSectionLayout&) { columnsGroupOverCells(report, 1, 0, 200, 300); },
        recordsOfGroups({3, 2}),
        {"GH0a#1:0+100 Da#1:100+200 Da#2:5000,100+200 Da#3:400+200 GH0a#4:700+100", "Da#4:0+200 Da#5:5000,0+200"},
        {"Da@0 #4", ""}},
    {"fixed cells down: the first column runs to the bottom, the header below it goes to the next page",
        [](TestStructure& report, TestSectionLayout&) { columnsGroupOverCells(report, 1, 1, 200, 300); },
        recordsOfGroups({4, 1}),
        {"GH0a#1:0+100 Da#1:100+200 Da#2:400+200 Da#3:700+200 Da#4:5000,100+200", "GH0a#5:0+100 Da#5:100+200"},
        {"GH0a@0 #5", ""}},
    {"fixed cells without a height of their own are as high as the details",
        [](TestStructure& report, TestSectionLayout&) {
            report.layoutMode = 1;
            // With no height given, a cell is as high as both detail sections together, 150 + 100,
            // so record 3 starts the second row at 250.
            report.cell = SIZE{columnsCellWidth, 0};
            report.add(details(), 150);
            report.add(details(), 100);
        },
        columnsPlainRecords(3),
        {"Da#1:0+150 Db#1:150+100 Da#2:5000,0+150 Db#2:5000,150+100 Da#3:250+150 Db#3:400+100"}, {""}},
    {"fixed cells down below a page header count their rows from the band's top",
        [](TestStructure& report, TestSectionLayout&) {
            report.layoutMode = 1;
            report.direction = 1;
            // Below the header of 150 the rows start at 150 and 550 and end at 950. A third would
            // need 1350, so record 3 opens the second column, again at 150.
            report.cell = SIZE{columnsCellWidth, 400};
            report.add(pageHeader(), 150);
            report.add(details(), 300);
        },
        columnsPlainRecords(5),
        {"PHa:0+150 Da#1:150+300 Da#2:550+300 Da#3:5000,150+300 Da#4:5000,550+300", "PHa:0+150 Da#5:150+300"},
        {"Da@0 #5", ""}},
    {"flowing columns across: a group header starts below the lowest cell of the band",
        [](TestStructure& report, TestSectionLayout&) { columnsGroupOverCells(report, 2, 0, 200, 0); },
        recordsOfGroups({3, 2}),
        {"GH0a#1:0+100 Da#1:100+200 Da#2:5000,100+200 Da#3:300+200 GH0a#4:500+100 Da#4:600+200 "
         "Da#5:5000,600+200"},
        {""}},
    {"flowing columns across: a group header kept together that does not fit below the band moves whole",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.layoutMode = 2;
            report.cell = SIZE{columnsCellWidth, 0};
            report.add(groupHeader(0), 150);
            report.add(groupHeader(0), 150);
            report.add(details(), 300);
            // The second row ends at 900, which leaves 100 for headers of 150. Both headers move
            // to the next page along with record 5.
            report.areaOptions(groupHeader(0)).keepTogether = 1;
        },
        recordsOfGroups({4, 1}),
        {"GH0a#1:0+150 GH0b#1:150+150 Da#1:300+300 Da#2:5000,300+300 Da#3:600+300 Da#4:5000,600+300",
            "GH0a#5:0+150 GH0b#5:150+150 Da#5:300+300"},
        {"GH0a@0 #5", ""}},
    {"flowing columns down: the band before a group header is shared out over the columns",
        [](TestStructure& report, TestSectionLayout&) { columnsGroupOverCells(report, 2, 1, 200, 0); },
        recordsOfGroups({3, 5}),
        {"GH0a#1:0+100 Da#1:100+200 Da#2:300+200 Da#3:5000,100+200 GH0a#4:500+100 Da#4:600+200 Da#5:800+200 "
         "Da#6:5000,600+200 Da#7:5000,800+200",
            "Da#8:0+200"},
        {"Da@0 #8", ""}},
    {"flowing columns down: the last band is shared out when the page finishes",
        [](TestStructure& report, TestSectionLayout&) { columnsGroupOverCells(report, 2, 1, 300, 0); },
        recordsOfGroups({4}), {"GH0a#1:0+100 Da#1:100+300 Da#2:400+300 Da#3:5000,100+300 Da#4:5000,400+300"},
        {""}},
    {"flowing columns down: a report footer finds room below the shared-out band",
        [](TestStructure& report, TestSectionLayout&) {
            // Filled from the top, the first column would hold three details and reach 1000,
            // leaving no room for the footer. Shared out two and two, the band ends at 100 + 2 *
            // 300 = 700, where the footer goes.
            columnsGroupOverCells(report, 2, 1, 300, 0);
            report.add(reportFooter(), 100);
        },
        recordsOfGroups({4}),
        {"GH0a#1:0+100 Da#1:100+300 Da#2:400+300 Da#3:5000,100+300 Da#4:5000,400+300 RFa#4:700+100"}, {""}},
    {"flowing columns down: a header suppressed when blank leaves the band as it was",
        [](TestStructure& report, TestSectionLayout& layout) {
            columnsGroupOverCells(report, 2, 1, 300, 0);
            // Fetched after the call above, which is what adds the header section to the report.
            RDSection* header = report.getSection(groupHeader(0), 0);
            report.options(header).suppressBlankSection = 1;
            // The layout reports the header as blank and the option suppresses it, so it is placed
            // with height 0. It does not close the band: record 3 of the second group is shared
            // out with the first two.
            layout.blankSections.insert(header);
        },
        recordsOfGroups({2, 1}), {"~GH0a#1:0+0 Da#1:0+300 Da#2:300+300 ~GH0a#3:600+0 Da#3:5000,0+300"}, {""}},
    {"flowing columns down: a band with a cell cut into the next column keeps the cut",
        [](TestStructure& report, TestSectionLayout&) {
            // Record 3 gets the last 100 of the first column and continues with 300 in the second.
            // Because the cut stays, the band reaches down to 1000 and the footer needs a new
            // page.
            columnsGroupOverCells(report, 2, 1, 400, 0);
            report.add(reportFooter(), 100);
        },
        recordsOfGroups({3}),
        {"GH0a#1:0+100 Da#1:100+400 Da#2:500+400 Da#3:900+100> <Da#3:5000,100+300", "RFa#3:0+100"},
        {"RFa@0 #3", ""}},
    {"flowing columns down: a column moved to but left empty sends the page footer back to the left edge",
        [](TestStructure& report, TestSectionLayout&) {
            columnsGroupOverCells(report, 2, 1, 300, 0);
            report.add(pageFooter(), 100);
            // Equal to the height of the footer, so sections above it may reach down to 900 only.
            // The third header ends just there, and its details find no room in either column.
            report.footerReserve = 100;
        },
        recordsOfGroups({1, 1, 1}),
        {"GH0a#1:0+100 Da#1:100+300 GH0a#2:400+100 Da#2:500+300 GH0a#3:800+100 PFa:900+100",
            "Da#3:0+300 PFa:900+100"},
        {"Da@0 #3", ""}},
    {"fixed cells across: the page footer stands at the left edge below the last row",
        [](TestStructure& report, TestSectionLayout&) {
            report.layoutMode = 1;
            // Record 3 fills the left cell of the second row, at 300. The footer still goes to the
            // bottom of the page, at 900, and not right under that row.
            report.cell = SIZE{columnsCellWidth, 300};
            report.add(details(), 200);
            report.add(pageFooter(), 100);
            report.footerReserve = 100;
        },
        columnsPlainRecords(3), {"Da#1:0+200 Da#2:5000,0+200 Da#3:300+200 PFa:900+100"}, {""}},
    {"flowing columns down: cells padded to their minimum height keep their places and their padding",
        [](TestStructure& report, TestSectionLayout&) {
            report.layoutMode = 2;
            report.direction = 1;
            report.cell = SIZE{columnsCellWidth, 0};
            report.add(details(), 200);
            report.add(reportFooter(), 100);
            // Each cell takes up 300 though its details are 200 high, so they start at 0, 300 and
            // 600. The three stay in one column, and the footer fits exactly from 900 to 1000.
            report.minimumHeights[keyOf(details())] = 300;
        },
        columnsPlainRecords(3), {"Da#1:0+200 Da#2:300+200 Da#3:600+200 RFa#3:900+100"}, {""}},
    {"flowing columns down with the groups in the columns: each header is a cell of its own",
        [](TestStructure& report, TestSectionLayout&) {
            columnsGroupOverCells(report, 2, 1, 200, 0);
            // The headers now belong to the band, which therefore starts at 0. The second group's
            // header opens the second column, and the report footer follows at 500, below the
            // longer first column.
            report.groupsInColumns = true;
            report.add(reportFooter(), 100);
        },
        recordsOfGroups({2, 1}),
        {"GH0a#1:0+100 Da#1:100+200 Da#2:300+200 GH0a#3:5000,0+100 Da#3:5000,100+200 RFa#3:500+100"}, {""}},
    {"flowing columns down with a gap: the shared-out band keeps the gap between cells, not below them",
        [](TestStructure& report, TestSectionLayout&) {
            columnsGroupOverCells(report, 2, 1, 200, 0);
            // Record 2 starts at 100 + 200 + 50 = 350 and ends at 550. The footer stands right
            // there and not at 600, as no gap follows the last cell.
            report.gaps = SIZE{0, 50};
            report.add(reportFooter(), 100);
        },
        recordsOfGroups({3}),
        {"GH0a#1:0+100 Da#1:100+200 Da#2:350+200 Da#3:5000,100+200 RFa#3:550+100"}, {""}},
};

class PageLoopColumns : public testing::TestWithParam<ColumnsCase> {};

TEST_P(PageLoopColumns, PagesAndTheirNextStartRecords)
{
    TestModule module;
    const ColumnsCase& c = GetParam();
    TestStructure report;
    // Created on the still empty report, because build needs the paginator's layout as well. The
    // report has to be filled before run is called.
    Paginator paginator(report, c.records);
    c.build(report, paginator.layout);
    const PaginationResult result = paginator.run(columnsPage);
    ASSERT_EQ(result.status, 0u) << c.name;
    EXPECT_EQ(result.pages, c.pages) << c.name;
    EXPECT_EQ(result.nextStates, c.nextStates) << c.name;
    EXPECT_TRUE(result.lastPageKnown) << c.name;
}

// A request for the last page alone counts the pages before it and lands
// on the same page.
TEST_P(PageLoopColumns, TheLastPageAskedForAloneIsTheSame)
{
    TestModule module;
    const ColumnsCase& c = GetParam();
    TestStructure report;
    Paginator paginator(report, c.records);
    c.build(report, paginator.layout);
    std::string page;
    // The number of expected pages is also the number of the last page.
    ASSERT_EQ(paginator.formatOnly(columnsPage, static_cast<uint32_t>(c.pages.size()), page), 0u) << c.name;
    EXPECT_EQ(page, c.pages.back()) << c.name;
}

// A section read back from its description: "<Da#3:5000,100+300>".
struct ColumnsPlaced {
    std::string label;
    int32_t record = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t height = 0;
    bool continued = false;
};

// Takes the page text apart word by word. "<Da#3:5000,100+300" gives label Da, record 3, x 5000, y
// 100, height 300 and continued set.
std::vector<ColumnsPlaced> columnsReadPage(const std::string& text)
{
    std::vector<ColumnsPlaced> placed;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        ColumnsPlaced entry;
        size_t at = 0;
        // A leading tilde marks a suppressed section, which takes no room and is left out of the
        // checks.
        if (word[at] == '~')
            continue;
        if (word[at] == '<') {
            entry.continued = true;
            ++at;
        }
        const size_t colon = word.find(':', at);
        const std::string name = word.substr(at, colon - at);
        const size_t hash = name.find('#');
        entry.label = name.substr(0, hash);
        // Page headers and footers carry no record number and keep record 0.
        if (hash != std::string::npos)
            entry.record = std::stoi(name.substr(hash + 1));
        std::string place = word.substr(colon + 1);
        if (const size_t comma = place.find(','); comma != std::string::npos) {
            entry.x = std::stoi(place.substr(0, comma));
            place = place.substr(comma + 1);
        }
        const size_t plus = place.find('+');
        entry.y = std::stoi(place.substr(0, plus));
        // stoi stops at the first character that is not a digit, so the ">" after a cut section's
        // height does no harm.
        entry.height = std::stoi(place.substr(plus + 1));
        placed.push_back(entry);
    }
    return placed;
}

// Tests rules that hold whatever the expected strings say, which would catch a wrong layout copied
// into the table.
TEST_P(PageLoopColumns, EveryRecordOnceAndNoSectionOverAnother)
{
    TestModule module;
    const ColumnsCase& c = GetParam();
    TestStructure report;
    Paginator paginator(report, c.records);
    c.build(report, paginator.layout);
    const PaginationResult result = paginator.run(columnsPage);
    ASSERT_EQ(result.status, 0u) << c.name;
    std::map<int32_t, int32_t> detailsOf;
    for (const std::string& text : result.pages) {
        const std::vector<ColumnsPlaced> placed = columnsReadPage(text);
        for (size_t i = 0; i < placed.size(); ++i) {
            const ColumnsPlaced& a = placed[i];
            // Details lie in cells, and so do group headers when the groups are in the columns.
            // Other sections span the page, so one beside a cell at the same height counts as
            // lying over it.
            const bool aInCell = a.label[0] == 'D' || (report.groupsInColumns && a.label.rfind("GH", 0) == 0);
            const int32_t aWidth = aInCell ? columnsCellWidth : columnsPage.cx;
            EXPECT_LE(a.y + a.height, columnsPage.cy) << c.name << ": " << text;
            EXPECT_LE(a.x + aWidth, columnsPage.cx) << c.name << ": " << text;
            // The continued part of a cut section is not counted again, so a record split over two
            // columns still counts once.
            if (a.label == "Da" && !a.continued)
                ++detailsOf[a.record];
            for (size_t k = i + 1; k < placed.size(); ++k) {
                const ColumnsPlaced& b = placed[k];
                const bool bInCell = b.label[0] == 'D' || (report.groupsInColumns && b.label.rfind("GH", 0) == 0);
                const int32_t bWidth = bInCell ? columnsCellWidth : columnsPage.cx;
                // Strict comparisons let sections touch: one ending at 300 does not overlap one
                // that starts at 300.
                const bool across = a.x < b.x + bWidth && b.x < a.x + aWidth;
                const bool down = a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(across && down && a.height > 0 && b.height > 0) << c.name << ": " << text;
            }
        }
    }
    // Record numbers start at 1. A record that was not placed reads as 0 from the map and fails
    // the check.
    for (size_t record = 1; record <= c.records.size(); ++record)
        EXPECT_EQ(detailsOf[static_cast<int32_t>(record)], 1) << c.name << " record " << record;
}

// Runs each of the three tests above once for every entry of the table.
INSTANTIATE_TEST_SUITE_P(Cases, PageLoopColumns, testing::ValuesIn(columnsCases));

} // namespace
