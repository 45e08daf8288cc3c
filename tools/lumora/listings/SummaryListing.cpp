/*
 * Prints parts of a report's description to standard output as labelled lines: its summary texts
 * and dates, and its page setup. Each printing function reads from the document it is given, keeps
 * nothing between calls and can be called alone. The summary functions walk tables of property
 * identifiers and labels, so a table's order is the order of the output. A time of zero is shown
 * as "never", and an orientation or paper size that is not set as "the printer's".
 */
#include "tools/lumora/listings/SummaryListing.h"

#include "foundation/printers/SpecificPrinter.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/spooler/PaperSizes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/TerminalText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace {

struct SummaryLine {
    uint32_t identifier;
    const char* label;
};

// The application closes this table, while PrintSummaryDetails prints it on its own after the
// dates.
constexpr SummaryLine summaryLines[] = {
    {SummaryProperty::Title, "title"},
    {SummaryProperty::Subject, "subject"},
    {SummaryProperty::Author, "author"},
    {SummaryProperty::Comments, "comments"},
    {SummaryProperty::Template, "template"},
    {SummaryProperty::Keywords, "keywords"},
    {SummaryProperty::AppName, "application"},
};

// Takes 0 for an orientation the settings do not mark as set; it falls to the default, like any
// value other than the two named.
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
    // A user-defined size is described by its stored sides, in tenths of a millimetre: a width of
    // 2100 and a length of 2970 give "2100 x 2970 mm/10", that is 210 by 297 mm.
    if (settings.dmPaperSize == DMPAPER_USER)
        return std::to_string(settings.dmPaperWidth) + " x " + std::to_string(settings.dmPaperLength) + " mm/10";
    if (const PaperSize* paper = FindPaperSize(settings.dmPaperSize))
        return TerminalSafe(std::u16string_view(paper->name));
    return "the printer's";
}

} // namespace

void PrintSummaryDetails(const RDReportDocument& document)
{
    const CSSummaryInfo* summary = document.getSummaryInfo();
    // Without a summary one line stands for the whole listing; PrintSummaryInformation instead
    // prints its labels with empty texts.
    if (!summary) {
        std::printf("summary information: none\n");
        return;
    }
    constexpr SummaryLine texts[] = {
        {SummaryProperty::Title, "title"},
        {SummaryProperty::Subject, "subject"},
        {SummaryProperty::Author, "author"},
        {SummaryProperty::Keywords, "keywords"},
        {SummaryProperty::Comments, "comments"},
        {SummaryProperty::Template, "template"},
        {SummaryProperty::LastAuthor, "last saved by"},
        {SummaryProperty::RevisionNumber, "revision"},
    };
    for (const SummaryLine& line : texts) {
        // A fresh string on each pass keeps one property's text from showing under the next label,
        // since the result of getText is ignored.
        CString text;
        (void)summary->getText(line.identifier, text);
        std::printf("%s: %s\n", line.label, TerminalSafe(text.view(), Backslash::Doubled).c_str());
    }
    std::printf("edit time: %s\n", TerminalSafe(summary->getEditingTimeText().view()).c_str());
    constexpr SummaryLine dates[] = {
        {SummaryProperty::CreateTime, "created"},
        {SummaryProperty::LastSaveTime, "last saved"},
        {SummaryProperty::LastPrinted, "last printed"},
    };
    for (const SummaryLine& line : dates) {
        uint64_t time = 0;
        CString text;
        // A failed read and a stored time of 0 both leave the text empty, which prints as "never".
        // The 64-bit time is split for FILETIME with its low half first: 0x0000000200000005 gives
        // a low part of 5 and a high part of 2.
        if (summary->getFileTime(line.identifier, time) && time != 0)
            text = CSSummaryInfo::formatFileTime(
                FILETIME{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)});
        std::printf("%s: %s\n", line.label, text.IsEmpty() ? "never" : TerminalSafe(text.view()).c_str());
    }
    CString application;
    (void)summary->getText(SummaryProperty::AppName, application);
    std::printf("application: %s\n", TerminalSafe(application.view(), Backslash::Doubled).c_str());
}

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

// Only what the file holds: describing a report asks no print system.
void PrintPageSetup(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    Printer* printer = definition ? definition->getTopLevelDefinition()->peekPrinter() : nullptr;
    std::printf("  page setup\n");
    // The cast gives null for a null printer as for one of another class. The tests below rely on
    // their order: the first rules out a null printer before the second asks isDefault, and the
    // second rules out a null `specific` before its names are read.
    auto* specific = dynamic_cast<SpecificPrinter*>(printer);
    if (!printer || !(printer->isSpecific() || printer->isDefault()))
        std::printf("    printer: none\n");
    else if (printer->isDefault() || !specific)
        std::printf("    printer: the default printer\n");
    else
        std::printf("    printer: %s (driver %s, port %s)\n", TerminalSafe(specific->getDeviceName().view()).c_str(),
            TerminalSafe(specific->getDriverName().view()).c_str(), TerminalSafe(specific->getPortName().view()).c_str());
    const DEVMODEW* settings = printer ? printer->getDevModeBlock() : nullptr;
    // dmFields tells which members of the block hold a setting, so an orientation whose bit is
    // clear counts as 0 and prints as "0 (the printer's)".
    const SHORT orientation = settings && (settings->dmFields & DM_ORIENTATION) ? settings->dmOrientation : 0;
    std::printf("    orientation: %d (%s)\n", orientation, orientationName(orientation));
    if (settings && (settings->dmFields & DM_PAPERSIZE))
        std::printf("    paper: %d (%s)\n", settings->dmPaperSize, paperName(*settings).c_str());
    else
        std::printf("    paper: 0 (the printer's)\n");
    // Margins come from the definition, so without one the listing ends after the paper line.
    if (!definition)
        return;
    std::string margins;
    const char* sides[] = {"left", "right", "top", "bottom"};
    // The sides are named by position, so `sides` must keep the order and number of the stored
    // margins. Each is tested against NotSet on its own: 720, NotSet, 720, 1440 prints as "left
    // 720, right the printer's, top 720, bottom 1440 (twips)".
    const std::array<int32_t, 4>& stored = std::as_const(*definition).getPageMargins();
    for (size_t side = 0; side < stored.size(); ++side) {
        margins += std::string(side ? ", " : "") + sides[side] + " ";
        margins += stored[side] == RDReportDefinition::NotSet ? "the printer's" : std::to_string(stored[side]);
    }
    std::printf("    margins: %s (twips)\n", margins.c_str());
}
