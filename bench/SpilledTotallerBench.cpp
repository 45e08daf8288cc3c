// Totalling a million records that arrive in group order (region, city,
// product) with a sum, a count and an average at every group level, two
// ways, each in a process of its own so that each peak of memory is its own:
//
//   in memory: the records accumulated into a sequential totaller, the pass
//   finished and the tree spilled into its image once at the end;
//   spilled: the same records through a spilled first pass, which appends
//   each first-level group to the spilled levels as it closes and frees it.
//
// Each side prints its time and the growth of its resident memory at its
// peak over what it started with, and the length of the image it made
// (the same for both).
//
// spilled_totaller_bench [RECORDS]: 1,000,000 records by default.
#include "bench/GroupedTotallerReport.h"
#include "data/records/DSRecord.h"
#include "data/values/DSDataValue.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "totals/spilled/DSSpilledFirstPass.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/summaries/DSSummary.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using totallerbench::kLevels;
constexpr int kRegions = 40;
constexpr int kCitiesPerRegion = 50;
constexpr int kProductsPerCity = 25;

struct Row {
    int region;
    int city;
    int product;
};

std::u16string key(const char* prefix, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%05d", prefix, number);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The rows in group order: region, then city, then product.
std::vector<Row> makeRows(size_t count)
{
    const size_t products = size_t{kRegions} * kCitiesPerRegion * kProductsPerCity;
    std::vector<Row> rows(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t product = i * products / count;
        rows[i].product = static_cast<int>(product);
        rows[i].city = static_cast<int>(product / kProductsPerCity);
        rows[i].region = rows[i].city / kCitiesPerRegion;
    }
    return rows;
}

// A field of /proc/self/status in kB.
long statusKilobytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line))
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    return -1;
}

using totallerbench::GroupedReport;
using totallerbench::RowRecord;


struct Prepared {
    std::vector<Row> rows;
    std::vector<std::u16string> regions, cities, products;
    std::vector<double> amounts;
};

// Runs `side` in a child process and prints its line; false when the
// child failed.
template <typename Side>
bool runApart(const char* name, Side side)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The peak counts from here.
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = statusKilobytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        uint32_t imageLength = 0;
        const bool ok = side(imageLength);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long peak = statusKilobytes("VmHWM");
        std::printf("%-10s %8.3f s  peak memory +%ld kB  image %u bytes\n", name, seconds,
            peak >= 0 && before >= 0 ? peak - before : -1, imageLength);
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t records = argc > 1 ? static_cast<size_t>(std::atoll(argv[1])) : 1000000;
    TestModule module(u"Lumora Bench");
    GroupedReport report;
    if (!report.ready() || !report.info->canSpill()) {
        std::fprintf(stderr, "spilled_totaller_bench: the report could not be made\n");
        return 1;
    }
    Prepared data;
    data.rows = makeRows(records);
    for (int i = 0; i < kRegions; ++i)
        data.regions.push_back(key("R", i));
    for (int i = 0; i < kRegions * kCitiesPerRegion; ++i)
        data.cities.push_back(key("C", i));
    for (int i = 0; i < kRegions * kCitiesPerRegion * kProductsPerCity; ++i)
        data.products.push_back(key("P", i));
    data.amounts.resize(records);
    for (size_t i = 0; i < records; ++i)
        data.amounts[i] = static_cast<double>((i * 7919) % 100000 + 1);

    const auto feed = [&](auto& into) {
        RowRecord record(report.fields);
        for (size_t i = 0; i < data.rows.size(); ++i) {
            const Row& row = data.rows[i];
            record.point(data.regions[row.region].c_str(), data.cities[row.city].c_str(),
                data.products[row.product].c_str(), &data.amounts[i]);
            if (into.accumulateRecord(record) != 0)
                return false;
        }
        return true;
    };
    std::printf("%zu records in group order, %d regions, %d cities, %d products\n", records, kRegions,
        kRegions * kCitiesPerRegion, kRegions * kCitiesPerRegion * kProductsPerCity);
    const bool inMemory = runApart("in memory", [&](uint32_t& length) {
        std::unique_ptr<DSTotaller> totaller;
        if (DSTotaller::create(report.info, true, totaller) != 0 || !feed(*totaller) || totaller->finishPass() != 0)
            return false;
        std::unique_ptr<DSSpilledTotaller> spilled;
        std::vector<uint8_t> image;
        if (DSSpilledTotaller::spill(*totaller, spilled) != 0 || spilled->readImage(image) != 0)
            return false;
        length = static_cast<uint32_t>(image.size());
        return true;
    });
    const bool spilled = runApart("spilled", [&](uint32_t& length) {
        std::unique_ptr<DSSpilledFirstPass> pass;
        std::unique_ptr<DSSpilledTotaller> made;
        if (DSSpilledFirstPass::create(report.info, pass) != 0 || !feed(*pass) || pass->finishPass(made) != 0)
            return false;
        std::vector<uint8_t> image;
        if (made->readImage(image) != 0)
            return false;
        length = static_cast<uint32_t>(image.size());
        return true;
    });
    if (!inMemory || !spilled) {
        std::fprintf(stderr, "spilled_totaller_bench: a side failed\n");
        return 1;
    }
    return 0;
}
