/*
 * Implements the GDI printing calls by drawing each job into a temporary PDF with cairo and
 * handing that file to the spooler. StartDocW creates a PrintJob and stores it in the printer
 * context, StartPage and EndPage bracket the pages, and EndDoc or AbortDoc takes the job out
 * again. PrintJob owns the cairo surface, the stream beneath it and the file on disk, and releases
 * them through discard(). Escape and ExtEscape answer the older queries about the page and can
 * turn it between pages, which the next StartPage picks up.
 */
#include "platform/gdi/Printing.h"

#include "platform/base/Utf.h"
#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/PrintJob.h"
#include "platform/spooler/Spooler.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace gdi {

namespace {

// Cairo calls this with the job's FILE as closure whenever it has PDF data to put out. A short
// write puts the surface into an error state that stays, which is how endPage() and finish() learn
// of it.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                     : CAIRO_STATUS_WRITE_ERROR;
}

// An empty TMPDIR counts as unset; otherwise the file name appended to it would land in the root
// directory.
std::string temporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// Numbers start at 1, so a job number can't be mistaken for SP_ERROR or zero. They count within
// this process only.
int32_t nextJobNumber()
{
    static int32_t number = 0;
    return ++number;
}

// PDF sizes are in points of 1/72 inch: 4960 pixels at 600 dpi give 595.2. `dpi` must not be zero.
double pagePoints(int32_t pixels, int32_t dpi)
{
    return pixels * 72.0 / dpi;
}

int32_t copiesOf(const DeviceContext& dc)
{
    // dmFields and dmCopies lie before dmFormName, so a block that reaches that far holds both,
    // even if it is shorter than the full structure.
    if (dc.devmode.size() < offsetof(DEVMODEW, dmFormName))
        return 1;
    // The zeroed local copy fills in for a short block, cuts off driver data after a long one and
    // avoids reading the bytes through a misaligned pointer.
    DEVMODEW devmode{};
    std::memcpy(&devmode, dc.devmode.data(), std::min(dc.devmode.size(), sizeof devmode));
    return (devmode.dmFields & DM_COPIES) && devmode.dmCopies > 0 ? devmode.dmCopies : 1;
}

} // namespace

PrintJob::~PrintJob()
{
    discard();
}

// Can be called at any stage and more than once, as each resource is checked and then cleared. The
// surface goes first because finishing it may still write through writeToFile, which needs the
// stream open.
void PrintJob::discard()
{
    if (m_surface) {
        Cairo().cairo_surface_finish(m_surface);
        Cairo().cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_path.empty()) {
        // The error code overload keeps a failed removal from throwing, which matters because the
        // destructor comes through here.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        m_path.clear();
    }
    m_inPage = false;
}

bool PrintJob::start(DeviceContext& dc, const std::u16string& title, const std::u16string& output)
{
    std::string pattern = temporaryFolder() + "/lumora-print-XXXXXX.pdf";
    // mkstemps opens the new file exclusively with mode 0600.
    int descriptor = mkstemps(pattern.data(), 4);
    if (descriptor < 0)
        return false;
    // mkstemps has replaced the X's in place by now. The path is kept as soon as the file exists,
    // so discard() removes it if a later step fails.
    m_path = pattern;
    m_file = fdopen(descriptor, "wb");
    if (!m_file) {
        // The descriptor passes to the stream only when fdopen succeeds, so here it has to be
        // closed by hand.
        close(descriptor);
        discard();
        return false;
    }
    m_surface = Cairo().cairo_pdf_surface_create_for_stream(writeToFile, m_file, pagePoints(dc.physicalWidth, dc.dpiX),
                                                    pagePoints(dc.physicalHeight, dc.dpiY));
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer.
    if (Cairo().cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        discard();
        return false;
    }
    if (!title.empty())
        Cairo().cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, ToUtf8(title).c_str());
    Cairo().cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "Lumora");
    m_title = title;
    m_output = output;
    m_number = nextJobNumber();
    return true;
}

bool PrintJob::startPage(DeviceContext& dc)
{
    if (!m_surface || m_inPage)
        return false;
    // Cairo takes a new size only before anything is drawn on the page. Reading it from the
    // context each time gives a page turned since the last one its own dimensions.
    Cairo().cairo_pdf_surface_set_size(m_surface, pagePoints(dc.physicalWidth, dc.dpiX),
                                       pagePoints(dc.physicalHeight, dc.dpiY));
    m_inPage = true;
    return true;
}

bool PrintJob::endPage()
{
    if (!m_surface || !m_inPage)
        return false;
    Cairo().cairo_surface_show_page(m_surface);
    m_inPage = false;
    ++m_pages;
    // The status is that of the whole surface, so an error from an earlier page also makes this
    // false.
    return Cairo().cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
}

bool PrintJob::finish(DeviceContext& dc)
{
    if (!m_surface)
        return false;
    // A page left open is closed so that it reaches the document. Its result can be dropped
    // because the status is read again below.
    if (m_inPage)
        endPage();
    // Finishing writes the rest of the PDF, so the status is read after it, and before the surface
    // is released.
    Cairo().cairo_surface_finish(m_surface);
    bool written = Cairo().cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    Cairo().cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    // fclose comes first in the expression so that it runs even after a cairo error. Buffered data
    // may fail to reach the disk only at this point, and the spooler must find a complete file.
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    bool delivered = false;
    if (written) {
        std::u16string path = FromUtf8(m_path);
        const char16_t* device = dc.deviceName.empty() ? nullptr : dc.deviceName.c_str();
        delivered = SubmitPrintJob(device, path.c_str(), m_title.c_str(), copiesOf(dc),
                                   m_output.empty() ? nullptr : m_output.c_str());
    }
    // Surface and stream are already gone, so this removes the temporary file, delivered or not.
    // SubmitPrintJob therefore has to be done with the path when it returns.
    discard();
    return delivered;
}

void PrintJob::abort()
{
    discard();
}

} // namespace gdi

using namespace gdi;

namespace {

// Information contexts are left out, so the document and page calls fail on them, while Escape
// answers its page queries for both kinds.
DeviceContext* printerOf(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    return dc && dc->kind == DcKind::Printer ? dc : nullptr;
}

// Turns the page between portrait and landscape: the sheet, the printable
// area, its offset and the resolution change axes.
void turn(DeviceContext& dc)
{
    std::swap(dc.physicalWidth, dc.physicalHeight);
    std::swap(dc.deviceWidth, dc.deviceHeight);
    std::swap(dc.offsetX, dc.offsetY);
    std::swap(dc.dpiX, dc.dpiY);
    // Orientation 1 is portrait and 2 is landscape, as in DEVMODE.
    dc.orientation = dc.orientation == 2 ? 1 : 2;
}

} // namespace

int32_t StartDocW(HDC handle, const DOCINFOW* info)
{
    DeviceContext* dc = printerOf(handle);
    // A context carries one job at a time; a second StartDocW fails until EndDoc or AbortDoc has
    // removed the first.
    if (!dc || dc->job)
        return SP_ERROR;
    std::u16string title = info && info->lpszDocName ? info->lpszDocName : u"";
    std::u16string output = info && info->lpszOutput ? info->lpszOutput : u"";
    auto job = std::make_unique<PrintJob>();
    if (!job->start(*dc, title, output))
        return SP_ERROR;
    // The context gets the job only once it has started. A failed one is destroyed on return, and
    // its destructor cleans up.
    dc->job = std::move(job);
    return dc->job->number();
}

int32_t StartPage(HDC handle)
{
    DeviceContext* dc = printerOf(handle);
    if (!dc || !dc->job || !dc->job->startPage(*dc))
        return SP_ERROR;
    return 1;
}

int32_t EndPage(HDC handle)
{
    DeviceContext* dc = printerOf(handle);
    if (!dc || !dc->job || !dc->job->endPage())
        return SP_ERROR;
    return 1;
}

int32_t EndDoc(HDC handle)
{
    DeviceContext* dc = printerOf(handle);
    if (!dc || !dc->job)
        return SP_ERROR;
    // Taking the job out first leaves the context free for a new document whether or not delivery
    // succeeds.
    std::unique_ptr<PrintJob> job = std::move(dc->job);
    return job->finish(*dc) ? 1 : SP_ERROR;
}

int32_t AbortDoc(HDC handle)
{
    DeviceContext* dc = printerOf(handle);
    if (!dc || !dc->job)
        return SP_ERROR;
    dc->job->abort();
    dc->job.reset();
    return 1;
}

int32_t Escape(HDC handle, int32_t escape, int32_t inputSize, LPCSTR input, void* output)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return 0;
    // The input is a plain char pointer with no promised alignment, hence the copy.
    auto readInput = [&](int32_t& value) {
        if (!input || inputSize < 4)
            return false;
        std::memcpy(&value, input, sizeof value);
        return true;
    };
    bool printer = dc->technology == DT_RASPRINTER && (dc->kind == DcKind::Printer || dc->kind == DcKind::Information);
    switch (escape) {
    case QUERYESCSUPPORT: {
        int32_t asked = 0;
        if (!readInput(asked))
            return 0;
        return asked == QUERYESCSUPPORT ||
                       (printer && (asked == GETSETPAPERORIENT || asked == GETPHYSPAGESIZE ||
                                    asked == GETPRINTINGOFFSET || asked == ABORTDOC))
                   ? 1
                   : 0;
    }
    case GETSETPAPERORIENT: {
        int32_t wanted = 0;
        // The open page already has its size, so turning is refused until it ends.
        if (!printer || !readInput(wanted) || (dc->job && dc->job->page()))
            return -1;
        // The old orientation is returned even when nothing changes, so an input such as 0 only
        // asks. Going from 1 to 2 turns the page and returns 1.
        int32_t previous = dc->orientation;
        if ((wanted == 1 || wanted == 2) && wanted != dc->orientation)
            turn(*dc);
        return previous;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        if (!printer || !output)
            return 0;
        // Both answers are a POINT in device pixels, and the caller must provide room for it,
        // since Escape is given no output size.
        POINT value = escape == GETPHYSPAGESIZE ? POINT{dc->physicalWidth, dc->physicalHeight}
                                                : POINT{dc->offsetX, dc->offsetY};
        std::memcpy(output, &value, sizeof value);
        return 1;
    }
    case ABORTDOC:
        return AbortDoc(handle) > 0 ? 1 : 0;
    default:
        return 0;
    }
}

// Checks the output size for the two escapes that write a result, then leaves the work to Escape.
int32_t ExtEscape(HDC handle, int32_t escape, int32_t inputSize, LPCSTR input, int32_t outputSize, LPSTR output)
{
    if ((escape == GETPHYSPAGESIZE || escape == GETPRINTINGOFFSET) && outputSize < static_cast<int32_t>(sizeof(POINT)))
        return 0;
    return Escape(handle, escape, inputSize, input, output);
}
