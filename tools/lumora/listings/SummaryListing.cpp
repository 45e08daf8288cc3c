#include "tools/lumora/listings/SummaryListing.h"

#include "foundation/printers/Printer.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/spooler/PaperSizes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/TerminalText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct SummaryLine {
    uint32_t identifier;
    const char* label;
};

constexpr SummaryLine summaryLines[] = {
    {SummaryProperty::Title, "title"},
    {SummaryProperty::Subject, "subject"},
    {SummaryProperty::Author, "author"},
    {SummaryProperty::Comments, "comments"},
    {SummaryProperty::Template, "template"},
    {SummaryProperty::Keywords, "keywords"},
    {SummaryProperty::AppName, "application"},
};

const char* orientationName(SHORT orientation)
{
    switch (orientation) {
    case DMORIENT_PORTRAIT:
        return "portrait";
    case DMORIENT_LANDSCAPE:
        return "landscape";
    default:
        return "the printer's";
    }
}

std::string paperName(const DEVMODEW& settings)
{
    if (settings.dmPaperSize == DMPAPER_USER)
        return std::to_string(settings.dmPaperWidth) + " x " + std::to_string(settings.dmPaperLength) + " mm/10";
    if (const PaperSize* paper = FindPaperSize(settings.dmPaperSize))
        return TerminalSafe(std::u16string_view(paper->name));
    return "the printer's";
}

} // namespace

void PrintSummaryInformation(const RDReportDocument& document)
{
    std::printf("  summary\n");
    const CSSummaryInfo* summary = document.getSummaryInfo();
    for (const SummaryLine& line : summaryLines) {
        CString text;
        if (summary)
            (void)summary->getText(line.identifier, text);
        std::printf("    %s: %s\n", line.label, TerminalSafe(text.view(), Backslash::Doubled).c_str());
    }
}

void PrintPageSetup(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    std::printf("  page setup\n");
    if (!printer) {
        std::printf("    printer: none\n");
        return;
    }
    CString driver, device, port;
    DevModePtr settings;
    (void)printer->getSettings(driver, device, port, settings);
    if (printer->isDefault())
        std::printf("    printer: the default printer\n");
    else
        std::printf("    printer: %s (driver %s, port %s)\n", TerminalSafe(device.view()).c_str(),
            TerminalSafe(driver.view()).c_str(), TerminalSafe(port.view()).c_str());
    const SHORT orientation = settings && (settings->dmFields & DM_ORIENTATION) ? settings->dmOrientation : 0;
    std::printf("    orientation: %d (%s)\n", orientation, orientationName(orientation));
    if (settings && (settings->dmFields & DM_PAPERSIZE))
        std::printf("    paper: %d (%s)\n", settings->dmPaperSize, paperName(*settings).c_str());
    else
        std::printf("    paper: 0 (the printer's)\n");
    std::array<int32_t, 4> margins{};
    (void)definition->getPageMargins(margins);
    std::printf("    margins: left %d, right %d, top %d, bottom %d twips\n", margins[0], margins[1], margins[2],
        margins[3]);
}
