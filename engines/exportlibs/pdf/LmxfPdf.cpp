// The PDF format (lmxf_pdf.so): a page-based format. The engine hands it
// each encapsulated page, in a block of memory or a file, which the library
// reads with its own reader, or, where the engine can, the page model it
// filled straight from the formatted page; either is drawn onto cairo's PDF
// surface and the document written into its one output item through the
// job's writeItem entry.
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/FormatLibraryState.h"
#include "engines/exportlibs/pdf/EpfPageReader.h"
#include "engines/exportlibs/pdf/PdfPageDrawer.h"

#include <cairo-pdf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace exportlibs;

namespace {

// The entry's kind word: pages, not records.
constexpr uint32_t PageExportKind = 2;
// The item the document goes to, and the most one write may carry.
constexpr uint16_t DocumentItem = 0;
constexpr size_t MaxWrite = 0xFFFF;

// What one export keeps between entry calls. The job's table, handle and write entry are set when
// the job starts, because the later page and end calls are not given them again.
struct PdfInstance : FormatInstanceBase {
    uint32_t firstPage = 0;
    uint32_t lastPage = 0;
    const XRObjectTable* table = nullptr;
    uint32_t job = 0;
    XRJobEntry4 writeItem = nullptr;
    // Null before a job starts and again after it ends; the page entries test it to refuse pages
    // outside a job.
    cairo_surface_t* surface = nullptr;
    // The last failed write's own code. Cairo passes on only a general write error, so a cancelled
    // job could not be told from a full disk without it.
    int32_t writeResult = XR_OK;
    lmxfpdf::PdfPageDrawer drawer;
    lmxfpdf::EpfPageReader reader;
    // Pages drawn so far in this job. Messages name the page being worked on as this plus one.
    uint32_t pages = 0;

    // Destroying a surface that was not finished finishes it first, which can call writeDocument
    // with this instance. That must happen here, in the destructor's body, while the members still
    // exist.
    ~PdfInstance()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

// The one table of instances all entry points share, built on first use.
FormatLibraryState<PdfInstance>& state()
{
    static FormatLibraryState<PdfInstance> s;
    return s;
}

PdfInstance* instanceOf(uint32_t handle)
{
    return state().find(handle);
}

// cairo's writer: the document's bytes go to the item in pieces the
// entry's 16-bit length can carry.
cairo_status_t writeDocument(void* closure, const unsigned char* data, unsigned int length)
{
    // The closure is the instance given when the surface was created, so the instance must stay at
    // the same address as long as its surface lives.
    auto* instance = static_cast<PdfInstance*>(closure);
    while (length > 0) {
        // The minimum is taken before the cast, so the length is never cut short by it: 150000
        // bytes go out as 65535, 65535 and 18930.
        const uint16_t piece = static_cast<uint16_t>(std::min<size_t>(length, MaxWrite));
        uint16_t written = 0;
        const int32_t result = instance->writeItem(instance->job, DocumentItem, piece,
            reinterpret_cast<uintptr_t>(&written), reinterpret_cast<uintptr_t>(data));
        // A write that reports success but took fewer bytes than offered also ends the document,
        // as a full disk; going on would leave a gap in the PDF.
        if (result != XR_OK || written != piece) {
            instance->writeResult = result != XR_OK ? result : XR_DISK_FULL;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += piece;
        length -= piece;
    }
    return CAIRO_STATUS_SUCCESS;
}

// Both ways in, read pages and ready models, end here. The caller must have checked that the
// surface exists. The page is counted only once it is drawn.
int32_t drawModel(PdfInstance& instance, const lmxfpdf::EpfPage& page)
{
    std::string why;
    if (!instance.drawer.drawPage(instance.surface, page, why)) {
        // A cancel is handed back as it is, with no error text, since it is the user's choice and
        // not a failure.
        if (instance.writeResult == XR_CANCELLED)
            return XR_CANCELLED;
        return instance.fail("the PDF document cannot be written: " + why);
    }
    ++instance.pages;
    return XR_OK;
}

int32_t drawPage(PdfInstance& instance, const uint8_t* bytes, size_t size)
{
    if (!instance.surface)
        return instance.fail("a page came before the job started");
    lmxfpdf::EpfPage page;
    // The count still holds the pages done before this one, so after two drawn pages a damaged
    // third is reported as "page 3".
    if (!instance.reader.read(bytes, size, page))
        return instance.fail("page " + std::to_string(instance.pages + 1) + ": " + instance.reader.error());
    return drawModel(instance, page);
}

// A model names its pictures' pixels and metafiles by index, as a page
// read here does; one naming what it lacks is refused, not drawn.
bool picturesFound(const lmxfpdf::EpfPage& shared, const lmxfpdf::EpfPage& items)
{
    // The indexes are checked against the outermost page's lists even for pictures inside
    // sub-pages, so `shared` stays the same through the recursion while `items` goes down.
    for (const lmxfpdf::EpfPicture& picture : items.pictures) {
        // None means the picture has no image and must be let through before the range test. With
        // two images, 0 and 1 pass and 2 is refused.
        if (picture.image != lmxfpdf::EpfPicture::None && picture.image >= shared.images.size())
            return false;
        if (picture.metafile != lmxfpdf::EpfPicture::None && picture.metafile >= shared.metafiles.size())
            return false;
    }
    return std::all_of(items.subPages.begin(), items.subPages.end(),
        [&](const lmxfpdf::EpfSubPage& sub) { return picturesFound(shared, sub.content); });
}

// Reads the page file the engine names, bounded like the page itself.
bool readPageFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        why = "cannot read the page file";
        return false;
    }
    struct stat info {};
    const size_t limit = lmxfpdf::EpfReadLimits().maxPageBytes;
    // The sign is tested before the cast, which would turn a negative size into a huge one. A file
    // of exactly the limit, 67108864 bytes, still passes.
    bool ok = ::fstat(file, &info) == 0 && info.st_size >= 0 && static_cast<uint64_t>(info.st_size) <= limit;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        // One read may return fewer bytes than asked, so it goes on from where it stopped. A
        // result of 0, when the file has shrunk since its size was taken, or of -1 ends the loop
        // as a failure. An empty file skips the loop and is left to the page reader.
        while (ok && done < bytes.size()) {
            const ssize_t got = ::read(file, bytes.data() + done, bytes.size() - done);
            ok = got > 0;
            done += ok ? static_cast<size_t>(got) : 0;
        }
    }
    ::close(file);
    if (!ok)
        why = "the page file cannot be read whole";
    return ok;
}

} // namespace

LMXF_FIXED_ENTRY_POINTS

LMXF_EXPORTED int32_t XRFTerminateW(void)
{
    state().clear();
    return XR_OK;
}

LMXF_EXPORTED uint32_t XRFGetExportFormatsW(const XRObjectTable** table)
{
    try {
        return state().formatList(u"PDF", PageExportKind, table);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

LMXF_EXPORTED int32_t XRFInitExportFormatW(uint32_t, const XRObjectTable*, uint32_t, uint32_t formatIndex,
    void* formatOptions, uint32_t* formatInstance, const XRObjectTable** itemTable, uint32_t* outputItems)
{
    if (formatIndex != LibraryFormatIndex || !formatInstance || !itemTable || !outputItems)
        return XR_BAD_ARGUMENT;
    auto instance = std::unique_ptr<PdfInstance>(new (std::nothrow) PdfInstance());
    if (!instance)
        return XR_NO_MEMORY;
    // Options may be null; both page numbers then stay 0, which means no range.
    if (const auto* options = static_cast<const XRPdfOptions*>(formatOptions)) {
        // The size must cover the whole structure before its other fields are read; a larger one
        // is accepted.
        if (options->size < sizeof(XRPdfOptions))
            return XR_BAD_ARGUMENT;
        // A last page of 0 sets no upper bound here: 5 to 3 is refused, 5 to 0 is kept.
        if (options->lastPage != 0 && options->firstPage > options->lastPage)
            return XR_BAD_ARGUMENT;
        instance->firstPage = options->firstPage;
        instance->lastPage = options->lastPage;
    }
    try {
        *formatInstance = state().add(
            std::move(instance), u"report.pdf", u"application/pdf", u"pdf", itemTable, outputItems);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return XR_OK;
}

LMXF_EXPORTED int32_t XRFTermExportFormatW(uint32_t formatInstance, uint32_t)
{
    state().erase(formatInstance);
    return XR_OK;
}

LMXF_EXPORTED int32_t XRFStartJobW(uint32_t formatInstance, const XRObjectTable* table, uint32_t callbackRecord)
{
    PdfInstance* instance = instanceOf(formatInstance);
    if (!instance)
        return XR_BAD_ARGUMENT;
    const XRBlock* record = ResolveBlock(table, callbackRecord);
    // The record's first two bytes hold its own length, checked before the handle and entry fields
    // are read from it.
    if (!record || ReadField(record->bytes, record->size, 0, 2) < XR_CALLBACK_RECORD_SIZE)
        return instance->fail("the job's callback record is missing or short");
    instance->table = table;
    instance->job = ReadField(record->bytes, record->size, XR_CallbackRecord_handle, 4);
    instance->writeItem = reinterpret_cast<XRJobEntry4>(
        ResolveEntry(table, ReadField(record->bytes, record->size, XR_CallbackRecord_entry7, 4)));
    if (!instance->writeItem)
        return instance->fail("the job offers no way to write the document");
    if (instance->surface)
        cairo_surface_destroy(instance->surface);
    instance->writeResult = XR_OK;
    instance->pages = 0;
    // Letter until the first page gives its own size.
    instance->surface = cairo_pdf_surface_create_for_stream(writeDocument, instance, 612, 792);
    // Cairo returns a surface in an error state instead of null, so the status is what tells
    // whether creation worked.
    if (cairo_surface_status(instance->surface) != CAIRO_STATUS_SUCCESS)
        return instance->fail(cairo_status_to_string(cairo_surface_status(instance->surface)));
    return XR_OK;
}

LMXF_EXPORTED int32_t XRFEndJobW(uint32_t formatInstance)
{
    PdfInstance* instance = instanceOf(formatInstance);
    if (!instance || !instance->surface)
        return XR_BAD_ARGUMENT;
    // Finishing writes the rest of the document through writeDocument, so both the status and
    // writeResult are final only after it. The status must be read before the surface is
    // destroyed.
    cairo_surface_finish(instance->surface);
    const cairo_status_t status = cairo_surface_status(instance->surface);
    cairo_surface_destroy(instance->surface);
    // Cleared so the destructor does not destroy it twice, and so a second end call or a late page
    // is refused.
    instance->surface = nullptr;
    if (instance->writeResult == XR_CANCELLED)
        return XR_CANCELLED;
    if (status != CAIRO_STATUS_SUCCESS)
        return instance->fail(std::string("the PDF document cannot be written: ") + cairo_status_to_string(status));
    return XR_OK;
}

LMXF_EXPORTED int32_t XRFPageNeededW(uint32_t, uint32_t, uint32_t)
{
    // No page is turned down here, whatever its number; the wanted range is told through the two
    // range entries below.
    return 1;
}

LMXF_EXPORTED uint32_t XRFGetNPageRangesW(uint32_t formatInstance)
{
    const PdfInstance* instance = instanceOf(formatInstance);
    // There is one range at most. A single nonzero bound is enough: 3 and 0 count as a range, 0
    // and 0 do not.
    return instance && (instance->firstPage != 0 || instance->lastPage != 0) ? 1 : 0;
}

LMXF_EXPORTED int32_t XRFGetNthPageRangeW(uint32_t formatInstance, uint32_t n, uint32_t* first, uint32_t* last)
{
    const PdfInstance* instance = instanceOf(formatInstance);
    if (!instance || n != 0 || !first || !last)
        return XR_BAD_ARGUMENT;
    *first = instance->firstPage;
    *last = instance->lastPage;
    return XR_OK;
}

LMXF_EXPORTED int32_t XRFProcessPageW(uint32_t formatInstance, uint32_t, uint32_t, uint32_t pathBlock)
{
    PdfInstance* instance = instanceOf(formatInstance);
    if (!instance)
        return XR_BAD_ARGUMENT;
    std::u16string wide;
    // The path is resolved through the table kept from the job's start. An empty name is treated
    // like a missing one.
    if (!ResolveWideString(instance->table, pathBlock, wide) || wide.empty())
        return instance->fail("the page file's name is missing");
    const std::string path = Utf16ToUtf8(wide);
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readPageFile(path, bytes, why))
        return instance->fail(why);
    return drawPage(*instance, bytes.data(), bytes.size());
}

LMXF_EXPORTED int32_t XRFProcessMemPageW(uint32_t formatInstance, uint32_t, uint32_t, uint32_t pageBlock, uint32_t size)
{
    PdfInstance* instance = instanceOf(formatInstance);
    if (!instance)
        return XR_BAD_ARGUMENT;
    const XRBlock* block = ResolveBlock(instance->table, pageBlock);
    // The block may be larger than the page; only its first `size` bytes are read.
    if (!block || size > block->size)
        return instance->fail("the page's block is missing or shorter than its size");
    return drawPage(*instance, block->bytes, size);
}

LMXF_EXPORTED uint32_t XRFGetPageModelVersionW(void)
{
    // XRFProcessPageModelW casts a bare pointer to EpfPage, so the engine and this library must
    // agree on that layout; this number stands for it.
    return exportlibs::PageModelVersion;
}

LMXF_EXPORTED int32_t XRFProcessPageModelW(uint32_t formatInstance, uint32_t, uint32_t, const void* model)
{
    PdfInstance* instance = instanceOf(formatInstance);
    if (!instance || !model)
        return XR_BAD_ARGUMENT;
    if (!instance->surface)
        return instance->fail("a page came before the job started");
    const auto& page = *static_cast<const lmxfpdf::EpfPage*>(model);
    // A model does not pass through the page reader, so its size and picture indexes are checked
    // here before anything is drawn.
    if (page.printableWidth <= 0 || page.printableHeight <= 0)
        return instance->fail("page " + std::to_string(instance->pages + 1) + ": the page has no size");
    // The page is given twice because at the top level it both owns the images and holds the
    // pictures that name them.
    if (!picturesFound(page, page))
        return instance->fail("page " + std::to_string(instance->pages + 1) + ": a picture names no image");
    try {
        return drawModel(*instance, page);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

LMXF_EXPORTED const void* XRFGetErrorTextW(uint32_t formatInstance)
{
    return state().errorText(formatInstance);
}
