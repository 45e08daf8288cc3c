// The records printed through the last page, as a page router reports
// them: each record of the report once, however the pages fall.
#include "tests/formatting/formatter/PaginationHarness.h"

#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

using namespace paginationtest;

TEST(PageRecordCount, TheRecordsPrintedAreTheRecordsOfTheReport)
{
    TestModule module;
    struct Case {
        const char* name;
        std::vector<int32_t> groups;
        int32_t pageHeight;
        uint32_t records;
    };
    const Case cases[] = {
        {"one page", {2, 1}, 5000, 3},
        {"three pages", {2, 1}, 700, 3},
        {"a detail on each page", {4}, 600, 4},
    };
    for (const Case& c : cases) {
        TestStructure report;
        report.groups = 1;
        report.add(groupHeader(0), 200);
        report.add(details(), 300);
        report.add(groupFooter(0), 100);
        const Records records = recordsOfGroups(c.groups);
        Paginator paginator(report, records);
        const PaginationResult result = paginator.run(SIZE{10000, c.pageHeight});
        ASSERT_EQ(result.status, 0u) << c.name;
        ASSERT_TRUE(result.lastPageKnown) << c.name;
        EXPECT_EQ(paginator.info->getRecordCountThroughLastPage(), c.records) << c.name;
    }
}

} // namespace
