// The section instance the page loop formats: while a section's Format
// event runs, the loop (and its formatter) answer the instance, whether it
// is a group header placed again at the top of a page and whether its
// record opens or closes its group; between instances they answer none.
#include "tests/formatting/formatter/PaginationHarness.h"

#include "formatting/state/PFSectionInstance.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace paginationtest;

// "GH0a s" for an instance that starts its group, "Da e" one that ends
// it, "GH0a r" a repeated header, "Da -" neither; "?" without an instance.
std::string sectionInstanceText(const RDSection& section, const PFSectionInstance* instance)
{
    if (!instance || instance->getSection() != &section)
        return labelOf(section) + " ?";
    std::string flags;
    if (instance->isRepeatedGroupHeader())
        flags += "r";
    if (instance->getGroupContext().startOfGroup)
        flags += "s";
    if (instance->getGroupContext().endOfGroup)
        flags += "e";
    return labelOf(section) + " " + (flags.empty() ? "-" : flags);
}

// The report: one group, its header (200), details (300) and footer
// (100), with a page header (100) when `pageHeader` is set.
void sectionInstanceReport(TestStructure& report, bool withPageHeader)
{
    report.groups = 1;
    if (withPageHeader)
        report.add(pageHeader(), 100);
    report.add(groupHeader(0), 200);
    report.add(details(), 300);
    report.add(groupFooter(0), 100);
}

// The instance of each Format event; each checked to be the formatter's.
std::vector<std::string> sectionInstanceEvents(Paginator& paginator, SIZE pageSize)
{
    std::vector<std::string> seen;
    paginator.events.onSection = [&](RDSection& section) {
        const PFSectionInstance* instance = paginator.loop.getCurrentSectionInstance();
        EXPECT_EQ(paginator.formatter->getCurrentSectionInstance(), instance);
        seen.push_back(sectionInstanceText(section, instance));
    };
    EXPECT_EQ(paginator.run(pageSize).status, 0u);
    EXPECT_EQ(paginator.loop.getCurrentSectionInstance(), nullptr);
    EXPECT_EQ(paginator.formatter->getCurrentSectionInstance(), nullptr);
    return seen;
}

TEST(SectionInstance, EachFormatEventSeesItsInstanceOpenAndCloseItsGroup)
{
    TestModule module;
    TestStructure report;
    sectionInstanceReport(report, false);
    const Records records = recordsOfGroups({2, 1});
    Paginator paginator(report, records);
    // A group of one record opens and closes it in every section.
    const std::vector<std::string> expected
        = {"GH0a s", "Da s", "Da e", "GF0a e", "GH0a se", "Da se", "GF0a se"};
    EXPECT_EQ(sectionInstanceEvents(paginator, SIZE{10000, 5000}), expected);
}

TEST(SectionInstance, OnlyTheHeadersPlacedAgainOnANewPageAreRepeated)
{
    TestModule module;
    TestStructure report;
    sectionInstanceReport(report, true);
    report.repeatedGroups.insert(0);
    const Records records = recordsOfGroups({3, 2});
    Paginator paginator(report, records);
    const std::vector<std::string> seen = sectionInstanceEvents(paginator, SIZE{10000, 900});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "GH0a s");
    // Pages 2 and 3 start inside a group: the third record ends the first
    // group, the fourth starts the second.
    std::vector<std::string> repeated;
    for (const std::string& one : seen) {
        EXPECT_EQ(one.find('?'), std::string::npos) << one;
        if (one.find('r') != std::string::npos)
            repeated.push_back(one);
    }
    EXPECT_EQ(repeated, (std::vector<std::string>{"GH0a re", "GH0a rs"}));
}

} // namespace
