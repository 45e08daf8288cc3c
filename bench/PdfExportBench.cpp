// The orders-by-country sample over 10,000 order lines exported to PDF,
// beside two peers in the same run: the floor, a program that draws the
// same text runs and lines straight onto a cairo PDF surface (the pages
// read once beforehand, so that only drawing and writing the PDF are
// timed), and ReportLab building the same grouped report into an
// in-memory PDF (what a user would pick). Ours is the whole export: pages
// formatted, each built as the page model lmxf_pdf.so draws (or, where a
// page must, encapsulated and read back by the library's own reader),
// drawn and written through the disk destination. The first pass
// is not timed. Everything runs on one core (this process's affinity,
// which the peer inherits), round after round.
//
// pdf_export_bench [ROUNDS]: 3 rounds by default.
#include "bench/OrdersReportFixture.h"
#include "engines/exportlibs/pdf/EpfPageReader.h"
#include "engines/exportlibs/pdf/PdfPageDrawer.h"
#include "export/supervisor/ExportReportPages.h"
#include "formatting/adapters/PFReportPages.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/pages/ExportCommands.h"
#include "tools/lumora/pages/FormattedReport.h"

#include <cairo-pdf.h>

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

constexpr double TargetPagesPerSecond = 200;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The report's first pass and its pages, afresh, as a new process's.
bool formatReport(const fs::path& report, FormattedReport& formatted)
{
    restartEngine();
    if (formatted.run.run(report.string(), ReportRunOptions{}) != 0 || !formatted.run.dataSource()
        || !formatted.device.port())
        return false;
    formatted.pages = std::make_unique<PFReportPages>(
        *formatted.run.document(), *formatted.run.dataSource(), formatted.device.port());
    return true;
}

// Every page of the report as the PDF library reads it.
bool readPages(FormattedReport& formatted, std::vector<lmxfpdf::EpfPage>& pages)
{
    ExportReportPages source(*formatted.pages, formatted.run.document()->getReportDefinition());
    const std::map<uint16_t, uint32_t> options = PageExportOptions(0x806, 0, 0);
    lmxfpdf::EpfPageReader reader;
    for (uint32_t number = 1; source.hasPage(number); ++number) {
        ExportWrittenPage written;
        if (source.writePage(number, options, true, -1, written) != 0 || !written.block)
            return false;
        lmxfpdf::EpfPage page;
        if (!reader.read(written.block.get(), written.size, page)) {
            std::fprintf(stderr, "pdf_export_bench: page %u: %s\n", number, reader.error().c_str());
            return false;
        }
        pages.push_back(std::move(page));
    }
    return !pages.empty();
}

cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::vector<unsigned char>*>(closure)->insert(
        static_cast<std::vector<unsigned char>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The floor: the pages drawn straight onto a PDF surface in memory.
bool drawFloor(const std::vector<lmxfpdf::EpfPage>& pages, size_t& bytes)
{
    std::vector<unsigned char> document;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(collect, &document, 612, 792);
    lmxfpdf::PdfPageDrawer drawer;
    std::string why;
    bool drawn = true;
    for (const lmxfpdf::EpfPage& page : pages)
        drawn = drawn && drawer.drawPage(surface, page, why);
    cairo_surface_finish(surface);
    drawn = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    bytes = document.size();
    return drawn;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    OrdersReportFixture fixture("pdf-bench");
    const fs::path& report = fixture.report;
    const fs::path out = fixture.folder / "orders.pdf";
    std::vector<lmxfpdf::EpfPage> pages;
    if (fixture.ready()) {
        FormattedReport formatted;
        if (!formatReport(report, formatted) || !readPages(formatted, pages))
            pages.clear();
    }
    if (pages.empty()) {
        std::fprintf(stderr, "pdf_export_bench: the sample report cannot be written, run or read back\n");
        return 1;
    }

    int status = 0;
    std::vector<double> ours, floor, peer;
    const XRPdfOptions everyPage{static_cast<uint16_t>(sizeof(XRPdfOptions)), 0, 0};
    for (int round = 0; round < rounds && status == 0; ++round) {
        FormattedReport formatted;
        if (!formatReport(report, formatted)) {
            status = 1;
            break;
        }
        std::string problem;
        Clock::time_point start = Clock::now();
        if (const uint32_t failed = ExportPagesToPdf(formatted, report.string(), out, everyPage, problem)) {
            std::fprintf(stderr, "pdf_export_bench: the export failed (%u) %s\n", failed, problem.c_str());
            status = 1;
            break;
        }
        const double exportSeconds = since(start);
        const uintmax_t exportBytes = fs::file_size(out);
        size_t floorBytes = 0;
        start = Clock::now();
        if (!drawFloor(pages, floorBytes)) {
            status = 1;
            break;
        }
        const double floorSeconds = since(start);
        PeerRound other;
        if (!runPeer(LUMORA_BENCH_REPORTLAB, fixture.database, other)) {
            std::fprintf(stderr, "pdf_export_bench: ReportLab did not run (python3-reportlab)\n");
            status = 1;
            break;
        }
        const double count = static_cast<double>(pages.size());
        ours.push_back(count / exportSeconds);
        floor.push_back(count / floorSeconds);
        peer.push_back(other.pages / other.seconds);
        std::printf("round %d: export %zu pages in %.1f ms (%ju bytes), %.0f pages/s; cairo floor %.1f ms (%zu bytes), "
                    "%.0f pages/s; ReportLab %u pages in %.1f ms, %.0f pages/s\n",
            round + 1, pages.size(), exportSeconds * 1000, exportBytes, ours.back(), floorSeconds * 1000, floorBytes,
            floor.back(), other.pages, other.seconds * 1000, peer.back());
    }
    if (status == 0) {
        std::printf("pages: %zu\n", pages.size());
        std::printf("pages per second (median): export %.0f, cairo floor %.0f, ReportLab %.0f\n", median(ours),
            median(floor), median(peer));
        std::printf("SUMMARY pdf_export_bench: export %.0f pages/s, %.2f of the cairo floor, %.2fx ReportLab; target "
                    "at least %.0f pages a second: %s\n",
            median(ours), median(ours) / median(floor), median(ours) / median(peer), TargetPagesPerSecond,
            median(ours) >= TargetPagesPerSecond ? "met" : "not met");
    }
    return status;
}
