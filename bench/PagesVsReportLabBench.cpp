// The orders-by-country sample formatted to its last page over 10,000
// order lines, beside ReportLab building the same rows, groups and totals
// into pages of the same size. The fixture grows a copy of the sample
// database: every order is moved into the report's year and 1,000 order
// lines are added as further lines of existing orders, so that the year
// selects 10,000 rows. The first pass (query, selection, totals) is timed
// apart; the clock of the pages starts with every record read. Both sides
// run on one core (this process's affinity, which the peer inherits),
// round after round in turn. ReportLab's layout cannot be timed apart from
// writing its in-memory PDF, so its time includes the PDF: the ratio is a
// bound in its favour.
//
// pages_reportlab_bench [ROUNDS]: 3 rounds by default.
#include "bench/OrdersReportFixture.h"
#include "formatting/adapters/PFReportPages.h"
#include "foundation/drawing/CSPort.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "tools/lumora/data/ReportRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace ordersbench;

// Every page formatted whole, one after the other, as a viewer paging
// through or an export asks for them. Counting the pages alone would not
// do: the total page count comes from the page loop's count mode, which
// leaves out the objects of every page but the first.
uint32_t formatEveryPage(PFReportPages& formatted, uint32_t& pages)
{
    pages = 0;
    for (uint32_t number = 1;; ++number) {
        uint32_t asked = number;
        PFFormattedPage* page = nullptr;
        if (const uint32_t status = formatted.getPage(asked, page))
            return status;
        if (asked < number || !page)
            return 0;
        pages = number;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    OrdersReportFixture fixture("pages-bench");
    const fs::path& report = fixture.report;
    if (!fixture.ready()) {
        std::fprintf(stderr, "pages_reportlab_bench: the sample report cannot be written or run\n");
        return 1;
    }
    int status = 0;

    SetDisplayGeometry(1920, 1080, 1440);
    CDC measuring;
    const bool measures = measuring.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
    SetDisplayGeometry(1920, 1080, 96);
    if (!measures)
        return 1;
    CSPort port(&measuring);

    std::vector<double> firstPass, ours, peer, ratios;
    uint32_t ourPages = 0;
    uint32_t records = 0;
    for (int round = 0; round < rounds && status == 0; ++round) {
        // The engine starts afresh each round, as a new process's.
        restartEngine();
        ReportRun run;
        const Clock::time_point readStart = Clock::now();
        if (run.run(report.string(), ReportRunOptions{}) != 0 || !run.dataSource()) {
            status = 1;
            break;
        }
        firstPass.push_back(std::chrono::duration<double>(Clock::now() - readStart).count());
        records = run.counts().saved;
        uint32_t pages = 0;
        double seconds = 0;
        {
            PFReportPages formatted(*run.document(), *run.dataSource(), &port);
            const Clock::time_point start = Clock::now();
            if (const uint32_t failed = formatEveryPage(formatted, pages)) {
                std::fprintf(stderr, "pages_reportlab_bench: formatting failed (%u)\n", failed);
                status = 1;
                break;
            }
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        PeerRound other;
        if (!runPeer(LUMORA_BENCH_REPORTLAB, fixture.database, other)) {
            std::fprintf(stderr, "pages_reportlab_bench: ReportLab did not run (python3-reportlab)\n");
            status = 1;
            break;
        }
        ourPages = pages;
        ours.push_back(pages / seconds);
        peer.push_back(other.pages / other.seconds);
        ratios.push_back((pages / seconds) / (other.pages / other.seconds));
        std::printf("round %d: first pass %.1f ms; %u pages in %.1f ms, %.0f pages/s; ReportLab %u pages in "
                    "%.1f ms, %.0f pages/s\n",
            round + 1, firstPass.back() * 1000, pages, seconds * 1000, pages / seconds, other.pages,
            other.seconds * 1000, other.pages / other.seconds);
    }
    if (status == 0) {
        std::printf("records: %u, pages: %u\n", records, ourPages);
        std::printf("first pass (median): %.1f ms\n", median(firstPass) * 1000);
        std::printf("pages per second (median): ours %.0f, ReportLab %.0f (layout and in-memory PDF)\n",
            median(ours), median(peer));
        std::printf("ratio ours / ReportLab (median): %.2f; target: at least 1,000 pages a second: %s\n",
            median(ratios), median(ours) >= 1000 ? "met" : "not met");
    }
    port.selectFont(nullptr, 0);
    return status;
}
