/*
 * Formats a report and shows its pages as a printed listing, a PNG picture, a list of pages
 * holding a text, or an encapsulated page file. The table at the end ties each command name to its
 * handler, which checks its arguments before it opens the report and returns the command's exit
 * code. Listing and searching ask the report's printing supervisor for pages, while the PNG and
 * the encapsulated page are made from the formatted pages directly. Page numbers count from 1,
 * which leaves 0 free to mean that no page was asked for. The PNG and the encapsulated page are
 * built beside their target, so a failure leaves an existing file as it was.
 */
#include "tools/lumora/pages/PageCommands.h"

#include "tools/lumora/pages/FindObjectsCommand.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/lumora/pages/PageObjects.h"
#include "tools/lumora/pages/PrintingStatusPrinter.h"
#include "tools/lumora/pages/RenderedPage.h"
#include "tools/lumora/pages/SupervisedReport.h"

#include "automation/pages/CMPrintingSupervisor.h"

#include "export/supervisor/ExportReportPages.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/pages/PFEncapsulatedPageWriter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFLineAndBoxFormatter.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "formatting/subreport/PFFormattedInPlaceSubReportObject.h"
#include "foundation/drawing/CSPort.h"
#include "platform/base/BesideFiles.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/files/AfxOwnedDescriptor.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The help text of render spells out 96 and the usage error for --dpi spells out 600, so a change
// to either constant has to be made there too.
constexpr int32_t DefaultDpi = 96;
constexpr int32_t MaximumDpi = 600;

// The number has to fill the whole text: "12" passes, while "", "12x", "+12", "0" and "-3" do not,
// nor does one too large for 32 bits. A refused text can still have changed value, as "12x" leaves
// 12 in it, so callers stop when this returns false.
bool wholeNumber(const std::string& text, int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// "PH", "RF", "GH1", "D", with the section's letter: "GH1a".
std::string sectionName(const RDSection& section)
{
    const RDSectionCode& code = section.getSectionCode();
    std::string name;
    switch (code.getKind()) {
    // Kinds 1, 2 and 3 are the page, report and group areas, each with a header and a footer; any
    // other kind is named as details. The group index counts from 0 but is shown from 1, so the
    // header of index 0 becomes "GH1".
    case 1:
        name = code.isHeader() ? "PH" : "PF";
        break;
    case 2:
        name = code.isHeader() ? "RH" : "RF";
        break;
    case 3:
        name = (code.isHeader() ? "GH" : "GF") + std::to_string(code.getGroupIndex() + 1);
        break;
    default:
        name = "D";
    }
    // Number 0 gives "a" and 25 gives "z". Past the alphabet the number itself follows an
    // underscore, so 26 on the first group header gives "GH1_26".
    const uint16_t number = code.getNumber();
    name += number < 26 ? std::string(1, static_cast<char>('a' + number)) : "_" + std::to_string(number);
    return name;
}

// A white memory picture, its pixels for the PNG.
class PagePicture {
public:
    // A step that fails leaves the constructor early with m_ready still false, so callers have to
    // ask ready() before they use the picture. The destructor copes with a half-built object
    // because handles that were not reached stay null.
    PagePicture(int32_t width, int32_t height)
    {
        if (!m_dc.CreateCompatibleDC(nullptr))
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down, with row 0 at the top of the page. At 32
        // bits a pixel the rows need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_bitmap)
            return;
        m_original = SelectObject(m_dc.m_hDC, m_bitmap);
        // The bitmap's memory starts as zeros, which is black, so it is filled white before
        // anything is drawn. The right and bottom edges of the rectangle are exclusive, which
        // makes it cover exactly width by height pixels.
        RECT all{0, 0, width, height};
        FillRect(m_dc.m_hDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        m_ready = true;
    }
    ~PagePicture()
    {
        // GDI does not delete a bitmap that is still selected into a device context, so the
        // original object goes back in first. The context is a member and is destroyed only after
        // this body has run.
        if (m_original)
            SelectObject(m_dc.m_hDC, m_original);
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }
    // The object owns raw GDI handles; a copy would release the same bitmap a second time.
    PagePicture(const PagePicture&) = delete;
    PagePicture& operator=(const PagePicture&) = delete;
    bool ready() const { return m_ready; }
    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_original = nullptr;
    bool m_ready = false;
};

// Returns 0 when the command may go on, else the exit code of the usage error. Page 0 means that
// --page was not given, which cannot be confused with an argument because wholeNumber refuses "0".
// The listing then prints only the page count, while render and epf turn it into page 1.
int pageArgument(const CommandArguments& arguments, int32_t& page)
{
    page = 0;
    if (arguments.has("--page") && !wholeNumber(arguments.value("--page"), page))
        return ReportUsageError("--page needs a page number of at least 1, not '" + arguments.value("--page") + "'");
    return 0;
}

// The group path of a group or details section's record, as a drill-down
// into it names the group.
void printGroupPath(const PFFormattedSection& section)
{
    const RDReportDefinition* definition = section.section->getReportDefinition();
    // Levels count from 1, so a section of group number 0 asks for level 1. A details section
    // belongs to the innermost group: with three groups it asks for level 3. Without groups, or in
    // any other area, the level stays 0 and nothing is printed.
    uint16_t level = 0;
    if (section.isGroupArea())
        level = static_cast<uint16_t>(section.getGroupNumber() + 1);
    else if (section.isDetailsArea() && definition)
        level = static_cast<uint16_t>(definition->getNGroups());
    CString path;
    if (level == 0 || section.getGroupPathText(level, path) != 0 || path.IsEmpty())
        return;
    // The path is put through TerminalSafe because it can carry text from the report's data.
    std::printf(" group \"%s\"", TerminalSafe(path.ToUtf8()).c_str());
}

// Prints the sections in page order with their objects below them, then the boxes and lines. It
// calls itself for the sub-page of an in-place subreport, so the indent carries the nesting: at
// the top level sections start at column 0 and objects at 2, and inside a subreport they start at
// 4 and 6.
void printPage(const PFFormattedPage& page, const std::string& indent)
{
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        const PFFormattedSection* section = page.getSection(i);
        // Sections that take no part in the printed page are passed over along with their objects,
        // as are entries without a design section, which sectionName needs.
        if (!section || !section->section || section->notPrinted)
            continue;
        std::printf("%ssection %s", indent.c_str(), sectionName(*section->section).c_str());
        // A record number is shown only for sections that have a data source and are not page
        // headers or footers.
        if (section->hasDataSource() && !section->isPageArea())
            std::printf(" record %u", section->getRecordNumber());
        std::printf(" x %d y %d width %d height %d%s%s", section->x, section->y, section->width, section->height,
            section->continuedFromPreviousPage ? " continued" : "", section->continuesOnNextPage ? " continues" : "");
        printGroupPath(*section);
        std::printf("\n");
        const PFFormattedReportObjectList& objects = section->getObjects();
        for (int32_t k = 0; k < objects.getSize(); ++k) {
            const PFFormattedReportObjectBase* object = objects.object(k);
            if (!object)
                continue;
            std::printf("%s  %s x %d y %d width %d height %d", indent.c_str(), PageObjectKind(*object), object->x,
                object->y, object->width, object->height);
            const std::string text = PageObjectText(*object);
            if (!text.empty())
                std::printf(" \"%s\"", text.c_str());
            // The object's own line has to end here, before the sub-page below starts printing
            // lines of its own.
            std::printf("\n");
            // An in-place subreport's sub-page, inside its object.
            const auto* subreport = dynamic_cast<const PFFormattedInPlaceSubReportObject*>(object);
            // A hidden subreport still gets its line above, but its sub-page is not listed.
            if (subreport && subreport->isVisible() && subreport->getSubPage())
                printPage(*subreport->getSubPage(), indent + "    ");
        }
    }
    // The pieces of the lines and boxes, which may span sections, in the page's coordinates.
    const auto printDrawing = [&indent](const char* kind, const PFFormattedDrawingObject* drawing) {
        // Drawing objects hold their edges rather than a size, so width and height are
        // differences: left 720 and right 2160 print as width 1440. Null entries are skipped.
        if (drawing)
            std::printf("%s%s x %d y %d width %d height %d\n", indent.c_str(), kind, drawing->left, drawing->top,
                drawing->right - drawing->left, drawing->bottom - drawing->top);
    };
    for (int32_t i = 0; i < page.getBoxCount(); ++i)
        printDrawing("box", page.getBox(i));
    for (int32_t i = 0; i < page.getLineCount(); ++i)
        printDrawing("line", page.getLine(i));
}

int listPages(const CommandArguments& arguments)
{
    int32_t asked = 0;
    if (const int code = pageArgument(arguments, asked))
        return code;
    SupervisedReport report;
    if (const int code = report.open(arguments))
        return code;
    ComPtr<IPrintingStatus> status;
    // The status has to begin before the first page is requested, since it reports the progress as
    // it stood before formatting. The matching end comes after the last page has been printed.
    if (arguments.has("--progress"))
        if (const int code = BeginPrintingStatus(*report.run.document(), arguments.operand(0), status))
            return code;
    uint32_t count = 0;
    if (const HRESULT result = report.supervisor->getLastPageNumber(nullptr, CString(), &count, IID_IUnknown)) {
        // Flushing first keeps the lines already printed ahead of the failure message.
        std::fflush(stdout);
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    std::printf("pages: %u\n", count);
    if (asked > 0 && static_cast<uint32_t>(asked) > count) {
        ReportCommandError("the report has %u pages, no page %d", count, asked);
        return 1;
    }
    // Without --page and --all both bounds are 0, and the test for wanted > 0 keeps the loop from
    // running, so only the count is printed. With --page 3 both are 3. --all wins over --page,
    // though a page past the end has already been refused above.
    const uint32_t first = arguments.has("--all") ? 1 : static_cast<uint32_t>(asked);
    const uint32_t last = arguments.has("--all") ? count : static_cast<uint32_t>(asked);
    for (uint32_t wanted = first; wanted > 0 && wanted <= last; ++wanted) {
        // The supervisor takes the number by pointer and may change it, so it gets a copy and the
        // loop counter stays its own. The heading shows the number that came back.
        uint32_t number = wanted;
        PFFormattedPage* page = nullptr;
        if (const HRESULT result = report.supervisor->getFormattedPage(nullptr, &number, &page, IID_IUnknown)) {
            std::fflush(stdout);
            ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
            return 1;
        }
        if (!page) {
            ReportCommandError("page %u cannot be formatted", wanted);
            return 1;
        }
        std::printf("page %u\n", number);
        printPage(*page, "");
    }
    if (status)
        return EndPrintingStatus(*status, arguments.operand(0));
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int renderPage(const CommandArguments& arguments)
{
    int32_t asked = 0;
    if (const int code = pageArgument(arguments, asked))
        return code;
    // Without --page: the first page.
    if (asked == 0)
        asked = 1;
    const std::string format = arguments.has("--format") ? arguments.value("--format") : "png";
    if (format != "png" && format != "epf" && format != "html")
        return ReportUsageError("--format needs png, epf or html, not '" + format + "'");
    // The other formats have no pixel resolution, so --dpi is refused rather than ignored. They
    // are handled entirely by RenderPageAs, and the code below deals with PNG alone.
    if (format != "png") {
        if (arguments.has("--dpi"))
            return ReportUsageError("--dpi sets the resolution of a png picture only");
        return RenderPageAs(arguments, format, asked);
    }
    int32_t dpi = DefaultDpi;
    // The resolution is parsed first and compared with the limit after that, so 600 passes and 601
    // is refused before the report is opened.
    if (arguments.has("--dpi") && (!wholeNumber(arguments.value("--dpi"), dpi) || dpi > MaximumDpi))
        return ReportUsageError("--dpi needs a resolution of 1 to 600 dots per inch, not '" + arguments.value("--dpi")
            + "'");
    FormattedReport report;
    if (const int code = report.open(arguments))
        return code;
    uint32_t number = static_cast<uint32_t>(asked);
    PFFormattedPage* page = nullptr;
    if (const uint32_t status = report.pages->getPage(number, page)) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    // getPage changes the number when the page asked for does not exist, leaving the last page's
    // number in it. That is why a mismatch is read as a page past the end, and why the message can
    // use the number as the page count.
    if (!page || number != static_cast<uint32_t>(asked)) {
        ReportCommandError("the report has %u pages, no page %d", number, asked);
        return 1;
    }
    const SIZE size = report.pages->getPageSize();
    const PFPageMargins& margins = report.pages->getMargins();
    // Page sizes are in twips, 1440 to the inch: a letter page of 12240 by 15840 at 96 dpi becomes
    // 816 by 1056 pixels. The product is formed in 64 bits so that a very large page at a high
    // resolution does not overflow.
    const int32_t width = static_cast<int32_t>(int64_t{size.cx} * dpi / 1440);
    const int32_t height = static_cast<int32_t>(int64_t{size.cy} * dpi / 1440);
    // The display geometry is set for the whole process to match the picture, and has to be in
    // place before the picture and its port are made. It is put back once both are gone.
    SetDisplayGeometry(width, height, dpi);
    int status = 0;
    {
        // The port keeps a pointer to the picture's device context, so the picture is declared
        // first and therefore destroyed last.
        PagePicture picture(width, height);
        CSPort screen(&picture.dc());
        screen.setParentPort(report.device.port());
        const std::string& out = arguments.operand(1);
        // The order of the test matters: a picture that could not be made is not drawn on. The
        // page's own coordinates are shifted by the left and top margins, because the picture
        // covers the whole sheet.
        const bool drawn = picture.ready() && page->draw(screen, margins.left, margins.top, 0) == 0;
        if (!drawn)
            ReportCommandError("the picture %s cannot be written", TerminalSafe(out).c_str());
        // Written beside OUT, which takes the picture only when it is whole.
        if (!drawn || !WriteBeside(out, true, [&](const std::string& path) {
                return WriteDCToPng(picture.dc().m_hDC, path.c_str());
            }))
            status = 1;
        // The parent port belongs to the report's device, so the link is cut before the local port
        // is destroyed.
        screen.setParentPort(nullptr);
    }
    SetDisplayGeometry(1920, 1080, ScreenResolution);
    return status;
}

// The pages showing the text, searched forward through the supervisor from
// page 1; each page once, however often the text occurs on it.
int findPages(const CommandArguments& arguments)
{
    const CString text = CString::FromUtf8(arguments.operand(1));
    if (text.IsEmpty())
        return ReportUsageError("TEXT must not be empty");
    // The design search needs no formatted pages, so it branches off before the report is opened
    // for formatting.
    if (arguments.has("--objects"))
        return FindReportObjects(arguments.operand(0), text);
    SupervisedReport report;
    if (const int code = report.open(arguments))
        return code;
    uint32_t pages = 0;
    uint32_t lastHit = 0;
    uint32_t number = 1;
    while (true) {
        const HRESULT result = report.supervisor->searchForText(nullptr, CString(), text, 0, 0, &number, IID_IUnknown);
        // The supervisor answers a text it does not find with its message.
        if (result == MakeHResult(0x80040200u + CMPrintingSupervisor::TextNotFoundMessage))
            break;
        if (result) {
            std::fflush(stdout);
            ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
            return 1;
        }
        // A search past the last page answers the last page again.
        if (report.supervisor->getProgress() == lmPrintingCancelled || number <= lastHit)
            break;
        std::printf("page %u\n", number);
        ++pages;
        lastHit = number;
        ++number;
    }
    std::printf("pages with the text: %u\n", pages);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The encapsulated page of `page`: the report's geometry, every page
// counted, and row, column and line numbers written wide.
uint32_t writeEncapsulated(FormattedReport& report, PFFormattedPage& page, uint32_t pageCount, int descriptor)
{
    PFEncapsulatedPageRequest request
        = EncapsulatedPageRequestOf(*report.pages, report.run.document()->getReportDefinition(), pageCount);
    // The wide number option belongs to what the epf command promises in its help text, so the two
    // have to stay in step.
    request.options[EPOptionCssClass] = PFPageExtras::CssClasses | PFPageExtras::WideNumbers;
    PFEncapsulatedPageResult result;
    return WriteEncapsulatedPage(&page, request, PFPageOutput::FileDescriptor, descriptor, result);
}

int encapsulatePage(const CommandArguments& arguments)
{
    int32_t asked = 0;
    if (const int code = pageArgument(arguments, asked))
        return code;
    if (asked == 0)
        asked = 1;
    FormattedReport report;
    if (const int code = report.open(arguments))
        return code;
    uint32_t count = 0;
    // The total is needed before the page is fetched, both to refuse a page past the end and
    // because the encapsulated page records it.
    if (const uint32_t status = report.pages->countPages(count)) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    if (static_cast<uint32_t>(asked) > count) {
        ReportCommandError("the report has %u pages, no page %d", count, asked);
        return 1;
    }
    uint32_t number = static_cast<uint32_t>(asked);
    PFFormattedPage* page = nullptr;
    if (const uint32_t status = report.pages->getPage(number, page)) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    if (!page) {
        ReportCommandError("page %d cannot be formatted", asked);
        return 1;
    }
    // The page is written beside OUT and takes its name only when whole.
    const std::string& out = arguments.operand(1);
    // Removes the unfinished file on every early return below. A path that is not empty means the
    // file has not yet taken its final name. The destructor's body runs before the members are
    // destroyed, so the descriptor is still held when RemoveFileMade uses it.
    struct Staging {
        std::string path;
        AfxOwnedDescriptor made;
        ~Staging()
        {
            if (!path.empty())
                RemoveFileMade(made.value, path.c_str());
        }
    } staging;
    if (const int error = CreateFileBeside(out, 0666, staging.path, staging.made.value)) {
        ReportCommandError("%s: %s", TerminalSafe(out).c_str(), std::strerror(error));
        return 1;
    }
    if (const uint32_t status = writeEncapsulated(report, *page, count, staging.made.value)) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    // The rename comes only after all records are written, so a failed write leaves OUT untouched.
    if (const int replaced = ReplaceWithFileMade(staging.made.value, staging.path, out)) {
        ReportCommandError("%s: %s", TerminalSafe(out).c_str(), std::strerror(replaced));
        return 1;
    }
    // The file now belongs to OUT; clearing the path keeps the destructor from trying to remove
    // it.
    staging.path.clear();
    std::printf("page %u of %u written to ", number, count);
    WriteTerminalSafe(stdout, out);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& PageCommands()
{
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid. Operands count from 0 in the order of the usage text, which the
    // handlers rely on: REPORT is 0, and OUT or TEXT is 1. A command that writes a file names it
    // as its output and the report as its input.
    static const std::vector<HostCommand> commands = {
        {"pages", "REPORT", {{"--param", "NAME=VALUE", true}, {"--page", "N"}, {"--all"}, {"--saved"}, {"--progress"}},
            "Formats the report REPORT into letter pages after its first pass (each --param as lumora run takes it) "
            "and prints how many pages it has; with --page the sections of page N top to bottom, each with its "
            "record, position and size in twips, whether it continues and, for a group or details section, the "
            "group path a drill-down into its record names, and under each section its objects "
            "with their positions, sizes and the texts they show, an in-place subreport's sub-page indented "
            "under it, then the pieces of its boxes and lines (a line or box that spans sections is one piece a "
            "page); with --all every page so. With --saved nothing is read: the pages are formatted from the data "
            "the report was saved with (lumora run --save), without its database. With --progress the report's "
            "printing status is printed as an automation host reads it: its progress before, and after the pages "
            "the number of pages as the report's printer lays them out, the progress that left and the records "
            "read, selected and printed.",
            listPages, {}, CommandDatabases::Connects},
        {"render", "REPORT OUT",
            {{"--param", "NAME=VALUE", true}, {"--page", "N"}, {"--dpi", "D"}, {"--format", "png|epf|html"}},
            "Formats the report REPORT as lumora pages does and draws page N into the PNG picture OUT at D "
            "dots per inch (96 without --dpi); page 1 without --page. With --format epf the page is rendered as "
            "an automation host asks for it, through the report's printing supervisor, into OUT as an "
            "encapsulated page (the bytes lumora epf writes); with --format html as an HTML page made of it by "
            "the report's page engine, its texts placed as on the page.",
            renderPage, CommandOutput{.operand = 1, .inputs = {0}}, CommandDatabases::Connects},
        {"find", "REPORT TEXT", {{"--param", "NAME=VALUE", true}, {"--objects"}},
            "Formats the report REPORT into letter pages as lumora pages does and prints, one line each, the "
            "pages on which a field or text shows TEXT, then how many there "
            "are. With --objects the report is not formatted: the objects of its design whose text holds TEXT "
            "(as the designer's find dialog searches, without case) are printed in reading order, each with its "
            "section, its name and its position in twips, then how many there are.",
            findPages, {}, CommandDatabases::Connects},
        {"epf", "REPORT OUT", {{"--param", "NAME=VALUE", true}, {"--page", "N"}},
            "Formats the report REPORT as lumora pages does and writes page N (page 1 without --page) into OUT as "
            "an encapsulated page: the self-contained records a viewer or a page-based export draws it from, "
            "with wide row, column and line numbers.",
            encapsulatePage, CommandOutput{.operand = 1, .inputs = {0}}, CommandDatabases::Connects},
    };
    return commands;
}
