// The page loop over doubles of the report, its records and the section
// layout: each case builds a small report, formats its pages one request
// at a time and compares every page's sections (position, height,
// continuation) and the start record of the page after it.
#include "tests/formatting/formatter/PaginationHarness.h"

#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/module/TestModule.h"
#include "totals/summaries/DSSummaryInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace paginationtest;

// Wide enough for two cells of 5000 side by side. The height of 1000 is the limit the expected
// positions are worked out against, so changing either number changes the expected strings of the
// cases below.
constexpr SIZE pageLoopPage{10000, 1000};

// One row of the table. A row holds no live objects, only a function that fills a fresh report, so
// the same row can be run by several tests without one run affecting another.
struct PageLoopCase {
    const char* name;
    // Runs after the Paginator is built, because it may also need the paginator's layout double,
    // for example to declare a section blank.
    std::function<void(TestStructure&, TestSectionLayout&)> build;
    Records records;
    // One string per page. "Da#3:800+200>" is section a of the details for record 3, at y 800 with
    // height 200 and cut at the bottom; "<Da#3:0+100" is its remainder on the next page.
    // "5000,300" gives x before y, and a leading "~" marks a placeholder of no height.
    std::vector<std::string> pages;
    // One entry per page, aligned with pages. "Da@200 #3" says the following page starts in
    // section a of the details of record 3, after the 200 that were already printed.
    std::vector<std::string> nextStates;
};

// One group: its header (200), details (300) and footer (100).
void oneGroup(TestStructure& report)
{
    // The group count is set along with the areas that use it. With two details the group takes
    // 200 + 600 + 100 = 900 and fits on a page; a third detail brings it to 1200 and forces a
    // split.
    report.groups = 1;
    report.add(groupHeader(0), 200);
    report.add(details(), 300);
    report.add(groupFooter(0), 100);
}

void oneGroupOnly(TestStructure& report, TestSectionLayout&)
{
    oneGroup(report);
}

// Records without group values, for reports that have no groups. The count must not be negative,
// since the cast would turn it into a huge size.
Records plainRecords(int32_t count)
{
    return Records(static_cast<size_t>(count), std::vector<int32_t>{});
}

// Flattens the current error into codes, outermost first and then cause by cause. It reads
// whatever error is current when called, so call it straight after the run whose failure is being
// checked. Without an error the result is empty.
std::vector<uint32_t> pageLoopErrorChain()
{
    std::vector<uint32_t> codes;
    // Held in a local for the whole walk, because the loop only follows raw pointers into the
    // chain.
    const CSErrorInfoRef chain = GetCurrentError();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        codes.push_back(record->getCode());
    return codes;
}

// Looks for the code at any depth, so a test can require a wrapper and its cause without fixing
// their distance. An empty chain gives false.
bool pageLoopChainHas(const std::vector<uint32_t>& chain, uint32_t code)
{
    for (const uint32_t entry : chain)
        if (entry == code)
            return true;
    return false;
}

// Both table tests run over these rows. The numbers given to recordsOfGroups are records per
// group: {2, 1} puts records 1 and 2 in the first group and record 3 in the second, and record
// numbers in the expected strings run on across groups.
const PageLoopCase pageLoopCases[] = {
    {"fits on one page", oneGroupOnly, recordsOfGroups({2}),
        {"GH0a#1:0+200 Da#1:200+300 Da#2:500+300 GF0a#2:800+100"}, {""}},
    {"a detail is cut at the bottom and resumed", oneGroupOnly, recordsOfGroups({3}),
        {"GH0a#1:0+200 Da#1:200+300 Da#2:500+300 Da#3:800+200>", "<Da#3:0+100 GF0a#3:100+100"},
        {"Da@200 #3", ""}},
    {"new page before at the top of a page does not break",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            // The header is already at y 0, so honouring the break would only leave an empty page
            // in front of it.
            report.options(report.getSection(groupHeader(0), 0)).newPageBefore = 1;
        },
        recordsOfGroups({1}), {"GH0a#1:0+200 Da#1:200+300 GF0a#1:500+100"}, {""}},
    {"new page before breaks a page that has content",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            // The first header is at the top and does not break. The second is reached at y 600,
            // where 400 are still free, so only the option can explain the second page.
            report.options(report.getSection(groupHeader(0), 0)).newPageBefore = 1;
        },
        recordsOfGroups({1, 1}),
        {"GH0a#1:0+200 Da#1:200+300 GF0a#1:500+100", "GH0a#2:0+200 Da#2:200+300 GF0a#2:500+100"},
        {"GH0a@0 #2", ""}},
    {"new page after a footer breaks before the next group",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            // Two footers carry the option but only two pages are expected: the break after the
            // last footer must not produce an empty third page.
            report.options(report.getSection(groupFooter(0), 0)).newPageAfter = 1;
        },
        recordsOfGroups({1, 1}),
        {"GH0a#1:0+200 Da#1:200+300 GF0a#1:500+100", "GH0a#2:0+200 Da#2:200+300 GF0a#2:500+100"},
        {"GH0a@0 #2", ""}},
    {"an area kept together moves whole to the next page",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(groupHeader(0), 200);
            report.add(groupHeader(0), 200);
            report.add(details(), 250);
            // After two details page 1 is filled to 900. The two headers need 400 together, so
            // neither may use the remaining 100, and the next page starts with the first of them
            // at offset 0.
            report.areaOptions(groupHeader(0)).keepTogether = 1;
        },
        recordsOfGroups({2, 1}),
        {"GH0a#1:0+200 GH0b#1:200+200 Da#1:400+250 Da#2:650+250", "GH0a#3:0+200 GH0b#3:200+200 Da#3:400+250"},
        {"GH0a@0 #3", ""}},
    {"an area kept together that starts at the top of a page is split",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(groupHeader(0), 700);
            report.add(groupHeader(0), 700);
            report.add(details(), 100);
            // The area is 1400 high and could not fit on any page, so moving it from the top of
            // one page to the next would never end. It is split instead: 300 of the second section
            // on page 1, the other 400 on page 2.
            report.areaOptions(groupHeader(0)).keepTogether = 1;
        },
        recordsOfGroups({1}), {"GH0a#1:0+700 GH0b#1:700+300>", "<GH0b#1:0+400 Da#1:400+100"},
        {"GH0b@300 #1", ""}},
    {"a section kept together moves when it does not fit",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(groupHeader(0), 200);
            // The third detail would start at 800 with only 200 free. Unlike the plain cut case it
            // moves whole, so the next page starts at offset 0 of the section instead of 200.
            report.options(report.add(details(), 300)).keepTogether = 1;
        },
        recordsOfGroups({4}), {"GH0a#1:0+200 Da#1:200+300 Da#2:500+300", "Da#3:0+300 Da#4:300+300"},
        {"Da@0 #3", ""}},
    {"a section printed at the bottom ends its page",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            // The body ends at 500 but the footer goes to 1000 - 100 = 900. Nothing may follow it
            // on that page, so the second group opens page 2 although the gap above the footer
            // could have held its header.
            report.options(report.getSection(groupFooter(0), 0)).printAtBottomOfPage = 1;
        },
        recordsOfGroups({1, 1}),
        {"GH0a#1:0+200 Da#1:200+300 GF0a#1:900+100", "GH0a#2:0+200 Da#2:200+300 GF0a#2:900+100"},
        {"GH0a@0 #2", ""}},
    {"an area printed at the bottom moves with all its sections",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            report.add(groupFooter(0), 50);
            // The option is on the area, so the position comes from the height of both sections:
            // 1000 - (100 + 50) = 850. Placing them one at a time would put the first at 900 and
            // leave no room for the second.
            report.areaOptions(groupFooter(0)).printAtBottomOfPage = 1;
        },
        recordsOfGroups({1}), {"GH0a#1:0+200 Da#1:200+300 GF0a#1:850+100 GF0b#1:950+50"}, {""}},
    {"an area shorter than its minimum height is padded",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            // The header section keeps its own height of 200; only the start of what follows
            // moves, here to 500.
            report.minimumHeights[keyOf(groupHeader(0))] = 500;
        },
        recordsOfGroups({1}), {"GH0a#1:0+200 Da#1:500+300 GF0a#1:800+100"}, {""}},
    {"the height printed before a split counts toward the minimum",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(groupHeader(0), 300);
            report.add(groupHeader(0), 900);
            report.add(details(), 100);
            // Page 1 holds 300 + 700 = 1000 of the area, which leaves 500 of the minimum for page
            // 2. The remaining 200 of the second section are therefore padded to 500 before the
            // detail starts. Were the earlier height forgotten, the detail could not start on page
            // 2 at all.
            report.minimumHeights[keyOf(groupHeader(0))] = 1500;
        },
        recordsOfGroups({1}), {"GH0a#1:0+300 GH0b#1:300+700>", "<GH0b#1:0+200 Da#1:500+100"},
        {"GH0b@700 #1", ""}},
    {"a blank section suppressed when blank leaves a placeholder",
        [](TestStructure& report, TestSectionLayout& layout) {
            oneGroup(report);
            RDSection* detail = report.getSection(details(), 0);
            report.options(detail).suppressBlankSection = 1;
            // Both halves are needed: the option allows suppression, and the layout double has to
            // report the section as blank. The two records share one placeholder, which carries
            // the later record and takes no height, so the footer follows at 200.
            layout.blankSections.insert(detail);
        },
        recordsOfGroups({2}), {"GH0a#1:0+200 ~Da#2:200+0 GF0a#2:200+100"}, {""}},
    {"hidden details of several records leave one placeholder",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            // Hides the section, not its area. Consecutive hidden details collapse into a single
            // placeholder numbered with the last record, 3, instead of leaving one for each
            // record.
            report.options(report.getSection(details(), 0)).visible = 0;
        },
        recordsOfGroups({3}), {"GH0a#1:0+200 ~Da#3:200+0 GF0a#3:200+100"}, {""}},
    {"a hidden group's placeholders go at its footer",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            report.add(reportFooter(), 100);
            // Here whole areas are hidden through areaOptions. In contrast to the hidden detail
            // section in the case before, the expected page shows no "~" entry at all, and the
            // report footer starts at 0 as if the groups took no room.
            report.areaOptions(groupHeader(0)).visible = 0;
            report.areaOptions(details()).visible = 0;
            report.areaOptions(groupFooter(0)).visible = 0;
        },
        recordsOfGroups({2, 2}), {"RFa#4:0+100"}, {""}},
    {"a section of no height is left out",
        [](TestStructure& report, TestSectionLayout&) {
            report.add(details(), 200);
            // A section with height 0 is dropped altogether, without even a placeholder, so Db
            // appears for neither record.
            report.add(details(), 0);
        },
        plainRecords(2), {"Da#1:0+200 Da#2:200+200"}, {""}},
    {"underlaid sections print under the next",
        [](TestStructure& report, TestSectionLayout&) {
            // The underlaid section does not advance the position, so Db also prints at 0. The
            // next record starts below the taller of the two, at 300, not at the 200 where Db
            // ends.
            report.options(report.add(details(), 300)).underlaySection = 1;
            report.add(details(), 200);
        },
        plainRecords(2), {"Da#1:0+300 Db#1:0+200 Da#2:300+300 Db#2:300+200"}, {""}},
    {"a repeated group header opens the page that continues its group",
        [](TestStructure& report, TestSectionLayout&) {
            oneGroup(report);
            // The repeated header is added when page 2 is opened and is not part of the start
            // state, which still names the cut detail. The header takes 200 first, and the
            // remaining 100 of the detail go below it.
            report.repeatedGroups.insert(0);
        },
        recordsOfGroups({4}),
        {"GH0a#1:0+200 Da#1:200+300 Da#2:500+300 Da#3:800+200>",
            "GH0a#3:0+200 <Da#3:200+100 Da#4:300+300 GF0a#4:600+100"},
        {"Da@200 #3", ""}},
    {"repeated headers that fill the page are taken off again",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(groupHeader(0), 1200);
            report.add(details(), 300);
            // Page 2 resumes the header itself, so nothing is repeated there. On page 3 a repeated
            // header of 1200 would use up the page and leave no room for the detail, on that page
            // and on each one after it; it is taken off and the detail's last 100 print at the
            // top.
            report.repeatedGroups.insert(0);
        },
        recordsOfGroups({3}),
        {"GH0a#1:0+1000>", "<GH0a#1:0+200 Da#1:200+300 Da#2:500+300 Da#3:800+200>", "<Da#3:0+100"},
        {"GH0a@1000 #1", "Da@200 #3", ""}},
    {"a group kept together in the upper half of page 1 is split",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(reportHeader(), 200);
            report.add(groupHeader(0), 100);
            report.add(details(), 300);
            // The group starts at 200, above the middle of page 1, and needs 100 + 5 * 300 = 1600.
            // It is allowed to split there instead of leaving most of the first page empty.
            report.keptGroups.insert(0);
        },
        recordsOfGroups({5}),
        {"RHa#1:0+200 GH0a#1:200+100 Da#1:300+300 Da#2:600+300 Da#3:900+100>",
            "<Da#3:0+200 Da#4:200+300 Da#5:500+300"},
        {"Da@100 #3", ""}},
    {"a group kept together in the lower half of page 1 moves",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(reportHeader(), 600);
            report.add(groupHeader(0), 100);
            report.add(details(), 300);
            // The group starts at 600, below the middle, and does not fit in the remaining 400. On
            // page 2 its 100 + 3 * 300 = 1000 fill the page exactly.
            report.keptGroups.insert(0);
        },
        recordsOfGroups({3}), {"RHa#1:0+600", "GH0a#1:0+100 Da#1:100+300 Da#2:400+300 Da#3:700+300"},
        {"GH0a@0 #1", ""}},
    {"a group kept together that starts on page 2 moves from the upper half",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(groupHeader(0), 100);
            report.add(details(), 300);
            // The upper-half exception belongs to page 1 only. The second group is reached at y
            // 300 on page 2 and still moves, because its 1000 do not fit in the 700 left. The
            // first group, 1300 high, already starts at the top and can only be split.
            report.keptGroups.insert(0);
        },
        recordsOfGroups({4, 3}),
        {"GH0a#1:0+100 Da#1:100+300 Da#2:400+300 Da#3:700+300", "Da#4:0+300",
            "GH0a#5:0+100 Da#5:100+300 Da#6:400+300 Da#7:700+300"},
        {"Da@0 #4", "GH0a@0 #5", ""}},
    {"the definition's switch moves a kept group from the upper half of page 1",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            // The same report as the upper-half case, with only this switch changed. Page 1 now
            // keeps just the report header, and the group, too tall for one page, is split from
            // page 2 on.
            report.movesOnFirstPage = true;
            report.add(reportHeader(), 200);
            report.add(groupHeader(0), 100);
            report.add(details(), 300);
            report.keptGroups.insert(0);
        },
        recordsOfGroups({5}),
        {"RHa#1:0+200", "GH0a#1:0+100 Da#1:100+300 Da#2:400+300 Da#3:700+300", "Da#4:0+300 Da#5:300+300"},
        {"GH0a@0 #1", "Da@0 #4", ""}},
    {"the page header opens every page",
        [](TestStructure& report, TestSectionLayout&) {
            // The header takes 100 from each page, so the third detail gets only 100 on page 1 and
            // its other 200 start at 100 on page 2. Page header entries carry no record number.
            report.add(pageHeader(), 100);
            oneGroup(report);
        },
        recordsOfGroups({4}),
        {"PHa:0+100 GH0a#1:100+200 Da#1:300+300 Da#2:600+300 Da#3:900+100>",
            "PHa:0+100 <Da#3:100+200 Da#4:300+300 GF0a#4:600+100"},
        {"Da@100 #3", ""}},
    {"the page footer stands below the body of each page",
        [](TestStructure& report, TestSectionLayout&) {
            report.add(pageFooter(), 100);
            // The reserve is set by hand to the footer's height and limits the body to 900. The
            // third detail is cut there, after 100, and the footer stands at 900 even on page 2,
            // where the body ends at 200.
            report.footerReserve = 100;
            report.groups = 1;
            report.add(groupHeader(0), 200);
            report.add(details(), 300);
        },
        recordsOfGroups({3}),
        {"GH0a#1:0+200 Da#1:200+300 Da#2:500+300 Da#3:800+100> PFa:900+100", "<Da#3:0+200 PFa:900+100"},
        {"Da@100 #3", ""}},
    {"a footer cut at the bottom is resumed alone",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(groupHeader(0), 200);
            report.add(details(), 300);
            // The footer starts at 800 and has room for half of its 400. The next page must resume
            // at the footer itself and not print the details of record 2 again.
            report.add(groupFooter(0), 400);
        },
        recordsOfGroups({2}), {"GH0a#1:0+200 Da#1:200+300 Da#2:500+300 GF0a#2:800+200>", "<GF0a#2:0+200"},
        {"GF0a@200 #2", ""}},
    {"fixed cells take the details across, then down",
        [](TestStructure& report, TestSectionLayout&) {
            report.layoutMode = 1;
            // A page holds 10000 / 5000 = 2 cells across and three full rows of 300, so the
            // seventh record needs a new page. Rows advance by the cell's 300 although the section
            // is only 200 high.
            report.cell = SIZE{5000, 300};
            report.add(details(), 200);
        },
        plainRecords(7),
        {"Da#1:0+200 Da#2:5000,0+200 Da#3:300+200 Da#4:5000,300+200 Da#5:600+200 Da#6:5000,600+200",
            "Da#7:0+200"},
        {"Da@0 #7", ""}},
    {"in a fixed cell the sections over an underlay use the cell, not the underlay",
        [](TestStructure& report, TestSectionLayout&) {
            report.layoutMode = 1;
            report.cell = SIZE{5000, 600};
            // Dc starts at 200, right below Db, although the underlay reaches down to 300. Both
            // end within the cell's 600, so the second record can take the cell beside the first.
            report.options(report.add(details(), 300)).underlaySection = 1;
            report.add(details(), 200);
            report.add(details(), 350);
        },
        plainRecords(2),
        {"Da#1:0+300 Db#1:0+200 Dc#1:200+350 Da#2:5000,0+300 Db#2:5000,0+200 Dc#2:5000,200+350"}, {""}},
    {"flowing columns go on with a cut section at the top of the next column",
        [](TestStructure& report, TestSectionLayout&) {
            report.layoutMode = 2;
            report.direction = 1;
            // The cell gives a width but no height, so sections flow down the column. Record 3 is
            // cut at 800 + 200 and its other 200 open the second column. That cut is settled
            // within the page, which is why page 2 simply starts at offset 0 of record 6.
            report.cell = SIZE{5000, 0};
            report.add(details(), 400);
        },
        plainRecords(6),
        {"Da#1:0+400 Da#2:400+400 Da#3:800+200> <Da#3:5000,0+200 Da#4:5000,200+400 Da#5:5000,600+400",
            "Da#6:0+400"},
        {"Da@0 #6", ""}},
    {"the headers of every enclosing group repeat",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 2;
            report.add(groupHeader(0), 100);
            report.add(groupHeader(1), 100);
            report.add(details(), 300);
            report.add(groupFooter(1), 100);
            report.add(groupFooter(0), 100);
            // The four records have equal values for both groups, so no group changes and only the
            // page break brings the headers back. They repeat from the outermost inward, and the
            // cut detail goes on below them at 200.
            report.repeatedGroups = {0, 1};
        },
        Records(4, std::vector<int32_t>{0, 0}),
        {"GH0a#1:0+100 GH1a#1:100+100 Da#1:200+300 Da#2:500+300 Da#3:800+200>",
            "GH0a#3:0+100 GH1a#3:100+100 <Da#3:200+100 Da#4:300+300 GF1a#4:600+100 GF0a#4:700+100"},
        {"Da@200 #3", ""}},
    {"a header cut in its second section repeats its first",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 2;
            report.add(groupHeader(0), 200);
            report.add(groupHeader(1), 300);
            report.add(groupHeader(1), 600);
            report.add(details(), 100);
            // The inner header area is cut inside its second section. Page 2 repeats the outer
            // header and the inner area's first section, which were complete, and then resumes the
            // second with its last 100 instead of printing it again from the start.
            report.repeatedGroups = {0, 1};
        },
        Records(1, std::vector<int32_t>{0, 0}),
        {"GH0a#1:0+200 GH1a#1:200+300 GH1b#1:500+500>", "GH0a#1:0+200 GH1a#1:200+300 <GH1b#1:500+100 Da#1:600+100"},
        {"GH1b@500 #1", ""}},
    {"a kept group whose footer ends on the page is let go",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.add(reportHeader(), 200);
            report.add(groupHeader(0), 100);
            report.add(details(), 200);
            report.add(groupFooter(0), 100);
            // The first group ends at 800 on page 1, footer included, so it no longer holds
            // anything together. When the second group overflows in the lower half, the page must
            // break at record 3; if the first group were still held, the break could fall back to
            // its start.
            report.keptGroups.insert(0);
        },
        recordsOfGroups({2, 5}),
        {"RHa#1:0+200 GH0a#1:200+100 Da#1:300+200 Da#2:500+200 GF0a#2:700+100",
            "GH0a#3:0+100 Da#3:100+200 Da#4:300+200 Da#5:500+200 Da#6:700+200 Da#7:900+100>",
            "<Da#7:0+100 GF0a#7:100+100"},
        {"GH0a@0 #3", "Da@100 #7", ""}},
    {"hierarchical grouping indents a group until its footer",
        [](TestStructure& report, TestSectionLayout&) {
            report.groups = 1;
            report.groupIndent = 100;
            // The offset is indent times level, 100 * 2 = 200. Both groups stand at x 200, which
            // shows the shift is undone at each footer; otherwise the second group would move
            // further right.
            report.hierarchyLevel = 2;
            report.add(groupHeader(0), 200);
            report.add(details(), 100);
            report.add(groupFooter(0), 100);
        },
        recordsOfGroups({1, 1}),
        {"GH0a#1:200,0+200 Da#1:200,200+100 GF0a#1:200,300+100 GH0a#2:200,400+200 Da#2:200,600+100 "
         "GF0a#2:200,700+100"},
        {""}},
    {"repeated details resume at the repetition that was cut",
        [](TestStructure& report, TestSectionLayout&) {
            // Each record prints its details twice, so the fourth block on page 1 is the second
            // repetition of record 2. Page 2 prints only the rest of that one: starting the count
            // again would add another full detail.
            report.detailRepeats = 2;
            report.add(details(), 300);
        },
        plainRecords(2), {"Da#1:0+300 Da#1:300+300 Da#2:600+300 Da#2:900+100>", "<Da#2:0+200"},
        {"Da@100 #2", ""}},
    {"without records the report header and footer still print",
        [](TestStructure& report, TestSectionLayout&) {
            report.add(reportHeader(), 200);
            // The details are defined so that their absence from the page is a result of having no
            // records. The header and footer still carry record number 1.
            report.add(details(), 300);
            report.add(reportFooter(), 100);
        },
        Records{}, {"RHa#1:0+200 RFa#1:200+100"}, {""}},
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as PageLoopCase. Failures then show the case's name and not a dump of its bytes.
void PrintTo(const PageLoopCase& c, std::ostream* out)
{
    *out << c.name;
}

class PageLoopTable : public testing::TestWithParam<PageLoopCase> {};

TEST_P(PageLoopTable, PagesAndTheirNextStartRecords)
{
    TestModule module;
    const PageLoopCase& c = GetParam();
    TestStructure report;
    // The paginator comes before build because build needs its layout. The report is therefore
    // still empty at this point, and the run has to see settings made after construction.
    Paginator paginator(report, c.records);
    c.build(report, paginator.layout);
    const PaginationResult result = paginator.run(pageLoopPage);
    // Stops here on a failed run, since differences in the pages would then only hide the real
    // cause.
    ASSERT_EQ(result.status, 0u) << c.name;
    EXPECT_EQ(result.pages, c.pages) << c.name;
    EXPECT_EQ(result.nextStates, c.nextStates) << c.name;
    EXPECT_TRUE(result.lastPageKnown) << c.name;
}

// A request for the last page alone counts the pages before it (only to
// advance) and lands on the same page as formatting them one by one.
TEST_P(PageLoopTable, TheLastPageAskedForAloneIsTheSame)
{
    TestModule module;
    const PageLoopCase& c = GetParam();
    TestStructure report;
    Paginator paginator(report, c.records);
    c.build(report, paginator.layout);
    // Pages are numbered from 1, so the number of expected pages is also the number of the last
    // one. Each row must list at least one page for this and for back() below.
    const auto last = static_cast<uint32_t>(c.pages.size());
    std::string page;
    ASSERT_EQ(paginator.formatOnly(pageLoopPage, last, page), 0u) << c.name;
    EXPECT_EQ(page, c.pages.back()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PageLoopTable, testing::ValuesIn(pageLoopCases));

// A section that prints nothing (hidden, or blank and suppressed) marks
// its area on the page: the next printed section carries the area's bit
// (groups at their number + 1, the details at the group count + 1, the
// page areas at the group count + 2).
TEST(PageLoop, SectionsThatPrintNothingMarkTheirAreaForTheNextPrintedSection)
{
    TestModule module;
    struct Case {
        const char* name;
        std::function<void(TestStructure&, TestSectionLayout&)> build;
        std::vector<std::string> pages;
        std::vector<std::string> marks;
    };
    const Case cases[] = {
        {"nothing hidden", oneGroupOnly, {"GH0a#1:0+200 Da#1:200+300 GF0a#1:500+100"}, {""}},
        {"a hidden group header section",
            [](TestStructure& report, TestSectionLayout&) {
                oneGroup(report);
                report.add(groupHeader(0), 100);
                // The second header section is hidden and the detail is the next thing printed.
                // Group 0 has bit 0 + 1, so the detail carries 1 << 1 = 2.
                report.options(report.getSection(groupHeader(0), 1)).visible = 0;
            },
            {"GH0a#1:0+200 Da#1:200+300 GF0a#1:500+100"}, {"Da=2"}},
        {"a blank detail suppressed when blank",
            [](TestStructure& report, TestSectionLayout& layout) {
                oneGroup(report);
                report.add(details(), 100);
                RDSection* blank = report.getSection(details(), 0);
                report.options(blank).suppressBlankSection = 1;
                // With one group the details have bit 1 + 1, so the suppressed Da leaves 1 << 2 =
                // 4 on Db, a section of the same area.
                layout.blankSections.insert(blank);
            },
            {"GH0a#1:0+200 Db#1:200+100 GF0a#1:300+100"}, {"Db=4"}},
        {"a hidden page header section",
            [](TestStructure& report, TestSectionLayout&) {
                report.add(pageHeader(), 100);
                // Page areas have bit 1 + 2 with one group, giving 1 << 3 = 8. The mark crosses
                // into the body and lands on the group header.
                report.options(report.add(pageHeader(), 50)).visible = 0;
                oneGroup(report);
            },
            {"PHa:0+100 GH0a#1:100+200 Da#1:300+300 GF0a#1:600+100"}, {"GH0a=8"}},
        {"a hidden page footer section leaves no mark behind it",
            [](TestStructure& report, TestSectionLayout&) {
                oneGroup(report);
                // The reserve covers both footer sections, 100 + 50, so the visible one stands at
                // 850. The hidden one comes last, with no printed section after it on the page to
                // carry the mark.
                report.footerReserve = 150;
                report.add(pageFooter(), 100);
                report.options(report.add(pageFooter(), 50)).visible = 0;
            },
            {"GH0a#1:0+200 Da#1:200+300 GF0a#1:500+100 PFa:850+100"}, {""}},
    };
    for (const Case& c : cases) {
        TestStructure report;
        const Records records = recordsOfGroups({1});
        Paginator paginator(report, records);
        c.build(report, paginator.layout);
        const PaginationResult result = paginator.run(pageLoopPage);
        ASSERT_EQ(result.status, 0u) << c.name;
        EXPECT_EQ(result.pages, c.pages) << c.name;
        EXPECT_EQ(result.areaMarks, c.marks) << c.name;
    }
}

// Page 1 starts the running totals from the data source's summaries: its
// start state holds them and its data context is given them; without
// summaries no page carries any.
TEST(PageLoop, PageOneStartsTheRunningTotalsFromTheSummariesOfTheDataSource)
{
    TestModule module;
    DSSummaryInfoList* summaries = DSSummaryInfoList::create();
    ASSERT_NE(summaries, nullptr);
    // The test keeps a reference of its own, so the list outlives the paginator of the first
    // round; it is given back after the loop.
    summaries->addRef();
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given);
        TestStructure report;
        oneGroup(report);
        // Four records give two pages, which is needed to show that only page 1 is handed the
        // totals.
        const Records records = recordsOfGroups({4});
        Paginator paginator(report, records);
        paginator.source.runningTotalSummaries = given ? summaries : nullptr;
        const PaginationResult result = paginator.run(pageLoopPage);
        ASSERT_EQ(result.status, 0u);
        ASSERT_EQ(result.pages.size(), 2u);
        PFPageStartInfo* first = nullptr;
        // The call reports through its status and hands the page out through the argument. Both
        // are checked because the pointer is used right after.
        ASSERT_EQ(paginator.info->findPageStartInfo(1, first), 0u);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getRunningTotals() != nullptr, given);
        const std::vector<std::string> expected
            = given ? std::vector<std::string>{"running totals at #1"} : std::vector<std::string>{};
        std::vector<std::string> runningTotals;
        // The source records print-time values in the same list, so only entries that begin with
        // this text are kept; rfind with position 0 is a prefix test.
        for (const std::string& entry : paginator.source.handed)
            if (entry.rfind("running totals", 0) == 0)
                runningTotals.push_back(entry);
        EXPECT_EQ(runningTotals, expected);
    }
    summaries->release();
}

TEST(PageLoop, ACancelledNoDataMakesNoPage)
{
    TestModule module;
    struct Case {
        bool cancel;
        std::vector<std::string> pages;
    };
    // Without records the no-data event fires in both rounds. Cancelling it gives no page, yet the
    // run still succeeds and knows its last page; not cancelling leaves the report header alone on
    // page 1.
    for (const Case& c : {Case{true, {}}, Case{false, {"RHa#1:0+200"}}}) {
        TestStructure report;
        report.add(reportHeader(), 200);
        const Records none;
        Paginator paginator(report, none);
        paginator.events.cancelNoData = c.cancel;
        const PaginationResult result = paginator.run(pageLoopPage);
        ASSERT_EQ(result.status, 0u);
        EXPECT_EQ(result.pages, c.pages) << c.cancel;
        // A lower bound, since the number of firings is not part of what this test fixes.
        EXPECT_GE(paginator.events.noDataFired, 1) << c.cancel;
        EXPECT_TRUE(result.lastPageKnown);
    }
}

TEST(PageLoop, RecordsWithDataFireNoNoDataAndEachPageItsEvents)
{
    TestModule module;
    TestStructure report;
    oneGroup(report);
    const Records records = recordsOfGroups({4});
    Paginator paginator(report, records);
    const PaginationResult result = paginator.run(pageLoopPage);
    ASSERT_EQ(result.status, 0u);
    ASSERT_EQ(result.pages.size(), 2u);
    EXPECT_EQ(paginator.events.noDataFired, 0);
    // Each page fires exactly once and in order. A page formatted twice would show up here as a
    // repeated number.
    EXPECT_EQ(paginator.events.before, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(paginator.events.after, (std::vector<uint32_t>{1, 2}));
}

TEST(PageLoop, APageHeaderTallerThanThePageEndsWithAStatus)
{
    TestModule module;
    TestStructure report;
    // Taller than the page, so the cut header leaves the body no room. The start state after page
    // 1 still names the first group header at offset 0, which means no progress was made and the
    // run has to stop with an error instead of repeating the page for ever.
    report.add(pageHeader(), 1200);
    oneGroup(report);
    const Records records = recordsOfGroups({2});
    Paginator paginator(report, records);
    const PaginationResult result = paginator.run(pageLoopPage);
    // Page 1 carries the header alone; page 2 would be the same again.
    ASSERT_EQ(result.pages, (std::vector<std::string>{"PHa:0+1000>"}));
    EXPECT_EQ(result.nextStates, (std::vector<std::string>{"GH0a@0 #1"}));
    EXPECT_NE(result.status, 0u);
    const std::vector<uint32_t> chain = pageLoopErrorChain();
    EXPECT_TRUE(pageLoopChainHas(chain, PFPageLoopFormatter::PageHeaderFailed));
    EXPECT_TRUE(pageLoopChainHas(chain, PFPageLoopFormatter::NothingFitted));
}

TEST(PageLoop, APageWithoutRoomForTheBodyEndsWithAStatus)
{
    TestModule module;
    TestStructure report;
    report.add(pageFooter(), 100);
    // Equal to the page height, so the body has no room at all. This already fails on page 1, and
    // no page is returned.
    report.footerReserve = 1000;
    oneGroup(report);
    const Records records = recordsOfGroups({2});
    Paginator paginator(report, records);
    const PaginationResult result = paginator.run(pageLoopPage);
    EXPECT_TRUE(result.pages.empty());
    EXPECT_NE(result.status, 0u);
    EXPECT_TRUE(pageLoopChainHas(pageLoopErrorChain(), PFPageLoopFormatter::NothingFitted));
}

TEST(PageLoop, ALayoutFailureIsWrappedByThePassThatPlacedTheSection)
{
    TestModule module;
    struct Case {
        // Counted from 1 over the layout calls of a run. With one group of one record there are
        // just three calls, one for each pass under test.
        int32_t failingCall;
        uint32_t pass;
    };
    // Calls: the group header, the first detail, the first footer.
    for (const Case c : {Case{1, PFPageLoopFormatter::GroupHeadersFailed}, Case{2, PFPageLoopFormatter::DetailsFailed},
             Case{3, PFPageLoopFormatter::GroupFootersFailed}}) {
        TestStructure report;
        oneGroup(report);
        const Records records = recordsOfGroups({1});
        Paginator paginator(report, records);
        paginator.layout.failAt = c.failingCall;
        const PaginationResult result = paginator.run(pageLoopPage);
        EXPECT_NE(result.status, 0u);
        const std::vector<uint32_t> chain = pageLoopErrorChain();
        // The chain must name the pass as well as the placement step below it, so that the failing
        // area can be told from the error alone.
        EXPECT_TRUE(pageLoopChainHas(chain, c.pass)) << c.failingCall;
        EXPECT_TRUE(pageLoopChainHas(chain, PFPageLoopFormatter::PlacementFailed)) << c.failingCall;
        EXPECT_TRUE(pageLoopChainHas(chain, 29784u)) << c.failingCall;
    }
}

TEST(PageLoop, ResetPageNumberAfterRestartsTheNumbering)
{
    TestModule module;
    struct Case {
        bool reset;
        std::vector<int32_t> displayed;
    };
    for (const Case& c : {Case{false, {1, 2, 3}}, Case{true, {1, 1, 1}}}) {
        TestStructure report;
        report.add(pageHeader(), 100);
        oneGroup(report);
        RDSection* footer = report.getSection(groupFooter(0), 0);
        report.options(footer).newPageAfter = 1;
        // The page break stays on in both rounds, so the three pages are the same and only the
        // numbers shown on them differ: 1, 2, 3 against 1, 1, 1.
        report.options(footer).resetPageNumberAfter = c.reset ? 1 : 0;
        const Records records = recordsOfGroups({1, 1, 1});
        Paginator paginator(report, records);
        const PaginationResult result = paginator.run(pageLoopPage);
        ASSERT_EQ(result.status, 0u);
        ASSERT_EQ(result.pages.size(), 3u) << c.reset;
        EXPECT_EQ(result.displayed, c.displayed) << c.reset;
    }
}

TEST(PageLoop, TheLastPageIsFormattedAgainWithTheFixedUpTotal)
{
    TestModule module;
    struct Case {
        bool needsTotal;
        std::vector<uint32_t> totals;
    };
    constexpr uint32_t unknown = 0xFFFFFFFF;
    // When the total is needed, a third call is expected: page 2 is formatted once more after the
    // count is known and is then given 2. The result still has two pages, because the second pass
    // replaces the last page and does not add one.
    for (const Case& c : {Case{false, {unknown, unknown}}, Case{true, {unknown, unknown, 2}}}) {
        TestStructure report;
        report.totalPageCount = c.needsTotal;
        oneGroup(report);
        const Records records = recordsOfGroups({4});
        Paginator paginator(report, records);
        const PaginationResult result = paginator.run(pageLoopPage);
        ASSERT_EQ(result.status, 0u);
        ASSERT_EQ(result.pages.size(), 2u);
        EXPECT_EQ(paginator.source.totals, c.totals) << c.needsTotal;
        EXPECT_EQ(paginator.info->isRunTotalFixUpDone(), c.needsTotal);
    }
}

TEST(PageLoop, AContextThatDoesNotMoveEndsTheReport)
{
    TestModule module;
    TestStructure report;
    // Moving on leaves the record where it is. The loop has to notice this and finish after record
    // 1 with a good status, or it would print the same detail without end although five records
    // are supplied.
    report.stuckRecords = true;
    report.add(details(), 200);
    const Records records = plainRecords(5);
    Paginator paginator(report, records);
    const PaginationResult result = paginator.run(pageLoopPage);
    ASSERT_EQ(result.status, 0u);
    EXPECT_EQ(result.pages, (std::vector<std::string>{"Da#1:0+200"}));
    EXPECT_TRUE(result.lastPageKnown);
}

TEST(PageLoop, DrillingDownHidesTheAreasAboveTheLevelUnlessTheReportShowsThem)
{
    TestModule module;
    struct Case {
        bool showAbove;
        std::string page;
    };
    // With drill-down level 2 the outer header lies above the level. Hidden, it leaves a
    // placeholder of no height and the inner header starts at 0; shown, it takes its 100 and
    // pushes the rest down.
    for (const Case& c : {Case{false, "~GH0a#1:0+0 GH1a#1:0+100 Da#1:100+100"},
             Case{true, "GH0a#1:0+100 GH1a#1:100+100 Da#1:200+100"}}) {
        TestStructure report;
        report.groups = 2;
        report.headersAboveDrillDown = c.showAbove;
        report.add(groupHeader(0), 100);
        report.add(groupHeader(1), 100);
        report.add(details(), 100);
        const Records records(1, std::vector<int32_t>{0, 0});
        Paginator paginator(report, records);
        paginator.instance.drillDownLevel = 2;
        const PaginationResult result = paginator.run(pageLoopPage);
        ASSERT_EQ(result.status, 0u);
        EXPECT_EQ(result.pages, (std::vector<std::string>{c.page})) << c.showAbove;
    }
}

TEST(PageLoop, ACancelEndsThePageWithoutMakingItTheLast)
{
    TestModule module;
    TestStructure report;
    report.add(details(), 100);
    // One check per shown section: the fourth record sees the cancel.
    report.cancelAtCheck = 4;
    // Six details of 100 would fit on one page, so only the cancel can end it after the third.
    const Records records = plainRecords(6);
    Paginator paginator(report, records);
    const PaginationResult result = paginator.run(pageLoopPage);
    ASSERT_EQ(result.status, 0u);
    ASSERT_EQ(result.pages.size(), 1u);
    EXPECT_EQ(result.pages[0], "Da#1:0+100 Da#2:100+100 Da#3:200+100");
    // Records 4 to 6 were not printed, so the page must not be taken for the end of the report.
    EXPECT_FALSE(result.lastPageKnown);
}

TEST(PageLoop, PrintTimeValuesGoToTheSectionsOfEachRecordBeforeItMovesOn)
{
    TestModule module;
    TestStructure report;
    oneGroup(report);
    const Records records = recordsOfGroups({2});
    Paginator paginator(report, records);
    const PaginationResult result = paginator.run(pageLoopPage);
    ASSERT_EQ(result.status, 0u);
    // Each value equals its section's record number, which shows it was handed over before the
    // move: done later, the sections of record 1 would get 2. Within a record the order is the
    // reverse of printing, the detail before the header for record 1 and the footer before the
    // detail for record 2.
    EXPECT_EQ(paginator.source.handed,
        (std::vector<std::string>{"Da#1=1", "GH0a#1=1", "GF0a#2=2", "Da#2=2"}));
}

} // namespace
