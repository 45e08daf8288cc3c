// For reports of fixed-height sections, the pages the page loop makes
// equal those of the small page model kept beside this test
// (pagination_model.py), run over the layouts and group sizes of
// pagination_fixture.json.
#include "tests/formatting/formatter/PaginationHarness.h"

#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace paginationtest;

// The standard output of the model over the fixture; none when python3
// cannot run it.
std::optional<std::string> pageModelOutput()
{
    // The paths go in single quotes so that blanks in them do not split the arguments, and
    // standard input is closed off so the script cannot wait on the terminal.
    const std::string line = std::string("exec </dev/null; python3 '") + LUMORA_PAGINATION_MODEL + "' '"
        + LUMORA_PAGINATION_FIXTURE + "'";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    // pclose returns a wait status, not an exit code, so it must be taken apart first. The shell
    // also exits non-zero when it finds no python3, which ends here too, and any partial output is
    // dropped.
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// One layout of the fixture as the model printed it.
struct ModelCase {
    std::string name;
    int32_t pageHeight = 0;
    int32_t footer = 0;
    struct Section {
        std::string kind;
        uint16_t group;
        int32_t height;
    };
    std::vector<Section> sections;
    int32_t groups = 0;
    Records records;
    std::vector<std::string> pages;
    std::vector<std::string> nextStates;
};

// A "case" line opens a layout and the lines after it fill the one opened last. "section GH 0 200"
// splits into the word "section" and the rest "GH 0 200", read as kind GH, group 0, height 200.
// Lines with an unknown word are passed over.
std::vector<ModelCase> parseModelCases(const std::string& output)
{
    std::vector<ModelCase> cases;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // A line without a blank gives npos, so the word is the whole line and the rest is empty.
        // A bare "record" thus still adds a record, one without keys.
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        std::istringstream values(rest);
        if (word == "case") {
            cases.emplace_back();
            cases.back().name = rest;
            continue;
        }
        if (cases.empty())
            continue;
        ModelCase& c = cases.back();
        if (word == "page") {
            values >> c.pageHeight >> c.footer;
        } else if (word == "section") {
            ModelCase::Section section;
            values >> section.kind >> section.group >> section.height;
            c.sections.push_back(section);
        } else if (word == "groups") {
            values >> c.groups;
        } else if (word == "record") {
            std::vector<int32_t> keys;
            int32_t key = 0;
            while (values >> key)
                keys.push_back(key);
            c.records.push_back(keys);
        } else if (word == "expect-page") {
            // The rest is kept as text, blanks included, because the test compares it with the
            // harness's page text character by character.
            c.pages.push_back(rest);
        } else if (word == "expect-next") {
            // The model writes "-" for a page that leaves no state, which has to equal an empty
            // entry in the harness's nextStates.
            c.nextStates.push_back(rest == "-" ? std::string() : rest);
        }
    }
    return cases;
}

// The group number counts for GH and GF alone. Any kind not listed here becomes a details area.
PFAreaId modelArea(const ModelCase::Section& section)
{
    if (section.kind == "PH")
        return pageHeader();
    if (section.kind == "PF")
        return pageFooter();
    if (section.kind == "RH")
        return reportHeader();
    if (section.kind == "RF")
        return reportFooter();
    if (section.kind == "GH")
        return groupHeader(section.group);
    if (section.kind == "GF")
        return groupFooter(section.group);
    return details();
}

TEST(PageLoopModel, FixedHeightPagesEqualThoseOfThePageModel)
{
    // A missing model file skips the test, while a model that is there but does not run fails it.
    if (!std::filesystem::exists(LUMORA_PAGINATION_MODEL))
        GTEST_SKIP() << "no page model";
    const std::optional<std::string> output = pageModelOutput();
    ASSERT_TRUE(output.has_value()) << "the page model did not run";
    const std::vector<ModelCase> cases = parseModelCases(*output);
    // Without this check, output with no layouts would pass, since the loop below would compare
    // nothing.
    ASSERT_FALSE(cases.empty());
    TestModule module;
    for (const ModelCase& c : cases) {
        ASSERT_FALSE(c.pages.empty()) << c.name;
        TestStructure report;
        report.groups = c.groups;
        report.footerReserve = c.footer;
        for (const ModelCase::Section& section : c.sections)
            report.add(modelArea(section), section.height);
        Paginator paginator(report, c.records);
        // Five pages more than the model made are asked for, 8 where it made 3, so that surplus
        // pages can show up in the count check below.
        const PaginationResult result
            = paginator.run(SIZE{10000, c.pageHeight}, static_cast<uint32_t>(c.pages.size() + 5));
        ASSERT_EQ(result.status, 0u) << c.name;
        // The sizes must agree before the loop below uses one index for both page lists.
        ASSERT_EQ(result.pages.size(), c.pages.size()) << c.name;
        for (size_t i = 0; i < c.pages.size(); ++i) {
            EXPECT_EQ(result.pages[i], c.pages[i]) << c.name << ", page " << i + 1;
            EXPECT_EQ(result.nextStates[i], c.nextStates[i]) << c.name << ", page " << i + 1;
        }
        EXPECT_TRUE(result.lastPageKnown) << c.name;
    }
}

} // namespace
