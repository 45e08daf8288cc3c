/*
 * Turns one formatted page into a stream of numbered records in memory, then hands the bytes to a
 * file descriptor, a caller's container or a new block. WriteEncapsulatedPage checks the output,
 * sets up the memory file, archive and lists, and leaves the records to
 * WriteEncapsulatedPageRecords. That function goes over the page twice: it first registers in the
 * lists what the page and its subreports share, then writes records that refer to those entries by
 * index, so registration must be complete before the first index is written. A status of 0 means
 * success, and the first failure stops the steps after it.
 */
#include "formatting/pages/PFEncapsulatedPageWriter.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/state/PFReportFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "report/definition/RDReportDefinition.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kWriterVersion = PFEncapsulatedPageArchive::DefaultVersion;
// Codes put over a cause by ReportError: 31555 for the page's content, 31556 for the records that
// frame it, 31558 for the output or the memory behind it. A failing view record therefore ends up
// as 31555 over 31556 over its cause.
constexpr uint32_t kPageFailed = 31555;
constexpr uint32_t kFrameFailed = 31556;
constexpr uint32_t kOutputFailed = 31558;

// What the page writes, from its options.
PFSectionWriteSettings epfSectionSettings(const PFEncapsulatedPageLists& lists,
    const PFEncapsulatedPageRequest& request, bool mainPage, bool allowPlaceholders)
{
    const uint32_t valueFormat = lists.getOption(EPOptionValueFormat);
    PFSectionWriteSettings settings;
    settings.mainPage = mainPage;
    settings.allowPlaceholders = allowPlaceholders;
    settings.hiddenFieldsIncluded = (valueFormat & EPValueFormatType::lmIncludeHiddenFields) != 0;
    // The same bit 0x08 makes epfWriteGeometry ignore the known page total when it decides on the
    // last page.
    settings.markedObjectsOnly = (valueFormat & 0x08) != 0;
    settings.isMarked = request.isMarked;
    return settings;
}

// Installs the page's settings for the objects while the page is written.
class EpfSettingsScope {
public:
    // The previous settings are read before the new ones go in, so scopes can nest and each puts
    // back what it found. Only pointers are kept, so the settings passed in must outlive the
    // scope.
    explicit EpfSettingsScope(const PFObjectRecordSettings& settings) : m_previous(&CurrentObjectRecordSettings())
    {
        SetObjectRecordSettings(&settings);
    }
    ~EpfSettingsScope() { SetObjectRecordSettings(m_previous); }
    EpfSettingsScope(const EpfSettingsScope&) = delete;
    EpfSettingsScope& operator=(const EpfSettingsScope&) = delete;

private:
    const PFObjectRecordSettings* m_previous;
};

// A group tree whose groups could never be reached on a page would lead
// nowhere: it is offered only when every group area drill-down shows can
// show.
bool epfOffersGroupTree(const PFEncapsulatedPageRequest& request)
{
    if (!request.groupTree)
        return false;
    // Without format info or a definition nothing can be checked, and the tree is offered as
    // requested.
    return !request.formatInfo || !request.definition || request.formatInfo->allGroupAreasShown(*request.definition);
}

uint32_t epfWriteGeometry(CSRecordArchive& archive, PFFormattedPage& page, const PFEncapsulatedPageRequest& request,
    const PFEncapsulatedPageLists& lists, bool reportPartPage, uint16_t& lastPage)
{
    // A page drawn wider than the printable width is widened to whole multiples of it: with a
    // printable width of 10000, a drawn width of 10001 gives 20000 and 25000 gives 30000. A
    // printable width of 0 or less is written unchanged, which also keeps it out of the division.
    int32_t contentWidth = request.printableWidth;
    const int32_t drawn = page.getContentWidth();
    if (request.printableWidth > 0 && drawn > request.printableWidth)
        contentWidth = (drawn + request.printableWidth - 1) / request.printableWidth * request.printableWidth;
    const bool ownMarkOnly = (lists.getOption(EPOptionValueFormat) & 0x08) != 0;
    // The page's own mark is enough. Otherwise the total must be known and equal the page number,
    // and bit 0x08 must be clear.
    lastPage = page.isLastPage != 0
            || (!ownMarkOnly && request.totalPageCountKnown && request.totalPageCount == page.pageNumber)
        ? 1
        : 0;
    // The flags add up: a last page with a known total and nothing else gives 0x03, and overflow
    // on top of that gives 0x07.
    uint8_t flags = lastPage ? 0x01 : 0;
    if (request.totalPageCountKnown)
        flags |= 0x02;
    if (request.overflow)
        flags |= 0x04;
    if (reportPartPage)
        flags |= 0x08;
    // In this chain a non-zero status is passed along and the remaining writes are skipped, so the
    // first failure is the one returned.
    uint32_t status = archive.beginRecord(9, kWriterVersion, 2);
    status = status ? status : archive.writePackedLong(contentWidth);
    status = status ? status : archive.writePackedLong(request.printableHeight);
    status = status ? status : archive.writePackedLong(request.leftMargin);
    status = status ? status : archive.writePackedLong(request.topMargin);
    status = status ? status : archive.writePackedLong(request.rightMargin);
    status = status ? status : archive.writePackedLong(request.bottomMargin);
    status = status ? status : archive.writePackedLong(page.pageNumber);
    status = status ? status : archive.writePackedLong(request.lastKnownPage);
    status = status ? status : archive.writeByte(flags);
    // Right only once all subreports are in the lists, which the caller sees to before it writes
    // any record.
    status = status ? status : archive.writePackedWord(static_cast<uint32_t>(lists.getSubreportInstanceCount()));
    // The unrounded printable width, which differs from the content width above when the page was
    // widened.
    status = status ? status : archive.writePackedLong(request.printableWidth);
    status = status ? status : archive.writePackedLong(request.printableHeight);
    return status ? status : archive.endRecord();
}

bool epfPlaceholdersOnPage(PFFormattedPage& page)
{
    // Stops at the first object that can be a placeholder. Sections that are not printed do not
    // count, and neither do the pages of subreports.
    for (int32_t s = 0; s < page.getSectionCount(); ++s) {
        const PFFormattedSection* section = page.getSection(s);
        if (!section || section->notPrinted)
            continue;
        const PFFormattedReportObjectList& objects = section->getObjects();
        for (int32_t i = 0; i < objects.getSize(); ++i) {
            if (objects.object(i)->canBePlaceholder())
                return true;
        }
    }
    return false;
}

} // namespace

uint32_t WriteEncapsulatedPageRecords(CSRecordArchive& archive, PFFormattedPage& page, PFEncapsulatedPageLists& lists,
    const PFEncapsulatedPageRequest& request, PFEncapsulatedPageResult& result)
{
    PFObjectRecordSettings settings;
    settings.valueFormat = lists.getOption(EPOptionValueFormat);
    settings.indexes = &lists;
    // Declared after the settings so that it is destroyed first: on every return the previous
    // settings are back before these go out of scope.
    EpfSettingsScope scope(settings);
    const uint32_t placeholderOptions = lists.getOption(EPOptionPlaceHolder);
    // Option 3's bit 0x02 means both that placeholders are allowed and that
    // the page is examined for report-part targets: the objects written as
    // placeholders are those targets, and the page is a report-part page
    // when it has any.
    const bool allowPlaceholders = (placeholderOptions & EPPlaceHolderType::lmAllowPlaceHolders) != 0;
    const bool reportPartPage = allowPlaceholders && epfPlaceholdersOnPage(page);

    const PFSectionWriteSettings mainSettings = epfSectionSettings(lists, request, true, allowPlaceholders);
    page.registerSharedInstances(lists, mainSettings, request.definition);
    // An instance without a page is still added, because it is counted in record 9 and writes an
    // empty page; it merely has nothing to register.
    for (const PFSubreportPageInstance& instance : request.subreports) {
        lists.addSubreportInstance(instance);
        if (instance.page)
            instance.page->registerSharedInstances(lists, epfSectionSettings(lists, request, false, allowPlaceholders),
                instance.definition);
    }
    if (const uint32_t status = PFEncapsulatedPageLists::writeEmptyRecord(archive, 1))
        return ReportError(kFrameFailed, status);
    const int32_t zoomMode
        = request.definition ? request.definition->getZoomModeOption() : int32_t{RDReportOptions::ZoomFullSize};
    uint32_t status = lists.writeViewRecord(archive, epfOffersGroupTree(request), zoomMode);
    status = status ? ReportError(kFrameFailed, status) : 0;
    if (!status) {
        status = lists.writePrinterRecord(archive, request.printer);
        status = status ? ReportError(kFrameFailed, status) : 0;
    }
    status = status ? status : lists.writeInstances(archive, request.origin);
    status = status ? status : lists.writePageOrigin(archive, request.origin);
    if (status)
        return ReportError(kPageFailed, status);
    // Records 1 and 2 enclose the view, printer, shared instances and origin. Record 3 opens the
    // body, and record 9 inside it comes just before the sections.
    if (const uint32_t end = PFEncapsulatedPageLists::writeEmptyRecord(archive, 2))
        return ReportError(kFrameFailed, end);

    status = archive.beginRecord(3, kWriterVersion, 1);
    status = status ? status : archive.writePackedWord(0u);
    status = status ? status
                    : lists.writeIndex(archive, static_cast<uint32_t>(lists.getImageObjectCount(request.definition)), 3,
                          u"image objects");
    status = status ? status : archive.writePackedWord(static_cast<uint32_t>(request.groupCount));
    status = status ? status : archive.endRecord();
    status = status ? status : lists.writeDrawingObjects(archive, request.definition, request.writeDefinition);
    status = status ? status : lists.writeTotallerNodes(archive);
    status = status ? status : lists.writeSections(archive, request.definition);
    uint16_t lastPage = 0;
    status = status ? status : epfWriteGeometry(archive, page, request, lists, reportPartPage, lastPage);
    if (status)
        return ReportError(kPageFailed, status);

    status = page.writeToArchive(archive, lists, mainSettings, request.groupCount);
    // The closing records mirror the opening ones: 10 answers 9 and comes before 4, which answers
    // 3.
    status = status ? status : PFEncapsulatedPageLists::writeEmptyRecord(archive, 10);
    status = status ? status : PFEncapsulatedPageLists::writeEmptyRecord(archive, 4);
    const PFSectionWriteSettings subreportSettings = epfSectionSettings(lists, request, false, allowPlaceholders);
    status = status ? status : lists.writeSubreportInstances(archive, subreportSettings, request.writeDefinition);
    // An image group for the main report and for each run's report; images
    // are only written in the one format version the readers take, any
    // other leaves them out (the page is still written).
    lists.setImageSettings(request.images);
    status = status ? status : lists.writeImages(archive, request.definition);
    status = status ? status : PFEncapsulatedPageLists::writeEmptyRecord(archive, 0);
    if (status)
        return ReportError(kPageFailed, status);
    // Filled in only after every record was written. The two image marks are set during
    // writeImages, so they cannot be read earlier.
    result.pageNumber = page.pageNumber;
    result.isLastPage = lastPage;
    result.overflowMark = request.overflow ? 1 : 0;
    result.reportPartPage = reportPartPage ? 1 : 0;
    result.imagesWritten = lists.bitmapWritten() ? 1 : 0;
    result.metafilesAsked = lists.metafileWritten() ? 1 : 0;
    return 0;
}

uint32_t WriteEncapsulatedPage(PFFormattedPage* page, const PFEncapsulatedPageRequest& request, uint32_t outputKind,
    int descriptor, PFEncapsulatedPageResult& result)
{
    // Cleared first, so that a failure cannot leave the block of an earlier call in the result.
    result.block.reset();
    result.size = 0;
    if (outputKind > PFPageOutput::SharedMemoryBlock)
        return ReportError(kOutputFailed, ReportError(Status::MemoryFull));
    if (outputKind == PFPageOutput::FileDescriptor && descriptor == -1)
        return ReportError(kOutputFailed, ReportError(Status::InvalidFileHandle));
    constexpr uint32_t step = 1024;
    // Rounded up to whole steps of 1024: an expected size of 1500 gives 2048, and 1024 or less
    // gives 1024.
    const uint32_t grow = request.expectedSize > step ? (request.expectedSize + step - 1) / step * step : step;
    auto* file = new (std::nothrow) CSMemFile(grow);
    std::unique_ptr<PFEncapsulatedPageArchive> made =
        file ? PFEncapsulatedPageArchive::createEncapsulatedPageArchive(file) : nullptr;
    if (!made)
        return ReportError(kOutputFailed, ReportError(Status::MemoryFull));
    PFEncapsulatedPageArchive& archive = *made;
    PFEncapsulatedPageLists lists;
    lists.copyOptions(request.options);
    // The string form is a setting of the archive, so it is chosen before the first record goes
    // out.
    if (lists.isValueFormatFlag20Set())
        archive.setWriteStringForm(1);

    uint32_t status = 0;
    if (page) {
        status = WriteEncapsulatedPageRecords(archive, *page, lists, request, result);
    } else {
        // No page: an empty page 1, the last one.
        PFFormattedPage empty(1, 0, 0, request.groupCount, 0);
        // Makes record 9 carry the last page flag whatever page total the request gives.
        empty.isLastPage = 1;
        status = WriteEncapsulatedPageRecords(archive, empty, lists, request, result);
        result.isLastPage = 1;
        result.overflowMark = 0;
        result.reportPartPage = 0;
    }
    // The length and bytes are taken from the memory file below, so what the archive still buffers
    // has to reach it first.
    if (!status)
        status = archive.flush();
    if (status)
        return status;
    const auto length = static_cast<uint32_t>(file->getLength());
    if (outputKind == PFPageOutput::FileDescriptor) {
        const uint8_t* bytes = file->data();
        uint32_t done = 0;
        // A write may take only part: of 5000 bytes the first call may accept 4096, and the next
        // starts there with 904. An interrupted call is repeated, while a result of 0 counts as a
        // failure, since the loop would otherwise not advance. On this path the result's size
        // stays 0 and its block empty.
        while (done < length) {
            const ssize_t wrote = ::write(descriptor, bytes + done, length - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return ReportError(kOutputFailed, ReportError(Status::InvalidFileHandle));
            done += static_cast<uint32_t>(wrote);
        }
        return 0;
    }
    // The caller's container takes precedence over a block, which then stays empty. Running out of
    // memory here becomes a status instead of an exception.
    if (request.bytesInto) {
        try {
            request.bytesInto->assign(file->data(), file->data() + length);
        } catch (const std::bad_alloc&) {
            return ReportError(kOutputFailed, ReportError(Status::MemoryFull));
        }
        result.size = length;
        return 0;
    }
    // The caller's allocator gets the exact length, even 0; the built-in allocation asks for at
    // least one byte.
    uint8_t* block = request.allocateBlock ? request.allocateBlock(length) : new (std::nothrow) uint8_t[length ? length : 1];
    if (!block)
        return ReportError(kOutputFailed, ReportError(Status::MemoryFull));
    if (length)
        std::memcpy(block, file->data(), length);
    result.block.reset(block);
    result.size = length;
    return 0;
}
