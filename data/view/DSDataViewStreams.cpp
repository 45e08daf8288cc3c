// Storing and loading a data view: record 95 and the streams
// "DataViewSortIndex" and "DataViewRecordFilter".
#include "data/view/DSDataView.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRZCompressor.h"
#include "data/status/DSStatusBarStatusSink.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/view/DVStatus.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/utilities/CSStatusSinkHold.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// Reading ran off the end of a record or the stream: the record is damaged.
uint32_t viewDamage(uint32_t status)
{
    // Both end-of-data codes are turned into InvalidTlvRecord with the first code kept as its
    // cause; any other status, Ok included, goes through unchanged.
    if (status == Status::ReadPastEndOfTslvRecord || status == Status::EndOfFile)
        return ReportError(Status::InvalidTlvRecord, status);
    return status;
}

// The order is stream number, first, second, version word, and readStreamInfo must read the same
// order. The base name is not written: readDescription sets it from the constants of the class.
uint32_t writeStreamInfo(CSRecordArchive& archive, const DSPmtStreamInfo& info)
{
    uint32_t status = archive.writeDword(info.streamNumber);
    if (status == Status::Ok)
        status = archive.writeDword(info.first);
    if (status == Status::Ok)
        status = archive.writeDword(info.second);
    if (status == Status::Ok)
        status = archive.writeWord(info.word);
    return status;
}

uint32_t readStreamInfo(CSRecordArchive& archive, DSPmtStreamInfo& info)
{
    // A failed read leaves `info` partly filled, so it is read into a LoadedView that is thrown
    // away on failure, not into the members.
    uint32_t status = archive.readDword(info.streamNumber);
    if (status == Status::Ok)
        status = archive.readDword(info.first);
    if (status == Status::Ok)
        status = archive.readDword(info.second);
    if (status == Status::Ok)
        status = archive.readWord(info.word);
    return status;
}

// A permanent stream of `streams` opened and counted, or null.
CSFileBase* openCounted(const SRPermanentStreams& streams, const DSPmtStreamInfo& info, uint16_t mode)
{
    // Stream number 0 stands for "no stream", as writeDescription stores it when there is no sort
    // index.
    if (!streams.manager || info.streamNumber == 0)
        return nullptr;
    CSFileBase* file =
        streams.manager->openPermStream(info.streamNumber, info.baseName, mode, streams.document, streams.storage);
    // A stream returned from here carries one count, which must be given back by releaseCounted
    // with the same streams, number and base name.
    if (!file || streams.manager->addRef(info.streamNumber, info.baseName, streams.storage) != Status::Ok)
        return nullptr;
    return file;
}

// The bytes a copied stream moves at a time.
constexpr uint32_t CopyBufferSize = 64512;

void releaseCounted(const SRPermanentStreams& streams, const DSPmtStreamInfo& info)
{
    // A missing manager or stream number 0 makes this a no-op, matching the cases in which
    // openCounted opens nothing.
    if (streams.manager && info.streamNumber != 0)
        (void)streams.manager->releasePermStream(info.streamNumber, info.baseName, streams.storage, streams.document,
            false);
}

} // namespace

// Moves the compressed bytes as they are and then makes new headers whose offsets are shifted to
// the new place, so no batch is inflated. It relies on m_sortIndexHeaders still describing the
// held stream.
uint32_t DSDataView::copyLoadedSortIndex(CSFileBase& file, uint32_t start, SRBatchHeaderCollection& headers)
{
    // This adds a count of its own to the stream attachSortIndex holds; the release below gives
    // back only that one, and the batches can go on inflating from the stream.
    CSFileBase* loaded = openCounted(m_loadedFrom, m_heldSortIndexStream, DSPmtStreamMgr::ReadMode);
    if (!loaded)
        return ReportError(DVStatus::StreamNotOpened);
    const uint32_t first = m_heldSortIndexStream.first;
    uint32_t position = 0;
    uint32_t status = loaded->seek(static_cast<int32_t>(first), 0, position);
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(CopyBufferSize);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    // A length of 150,000 is moved as 64,512, 64,512 and 20,976 bytes; a length of 0 copies
    // nothing and is no error.
    for (uint32_t left = m_heldSortIndexStream.second; status == Status::Ok && left > 0;) {
        const uint32_t wanted = left < CopyBufferSize ? left : CopyBufferSize;
        uint32_t got = 0;
        status = loaded->read(buffer.data(), wanted, got);
        // The description promises `second` bytes from `first` on, so a short read means the
        // stream does not hold what it should, and the copy fails instead of ending early.
        if (status == Status::Ok && got != wanted)
            status = ReportError(DVStatus::ViewDataFailed, ReportError(Status::NotSupported));
        if (status == Status::Ok)
            status = file.write(buffer.data(), got);
        left -= got;
    }
    // Released before the status is looked at, so a failed seek, read or write gives the count
    // back too.
    releaseCounted(m_loadedFrom, m_heldSortIndexStream);
    if (status != Status::Ok)
        return status;
    try {
        for (const auto& old : m_sortIndexHeaders) {
            auto header = std::make_unique<SRBatchHeader>();
            header->count = old->count;
            header->storedItemSize = old->storedItemSize;
            // With the old part at 1000, the new one at 200 and a batch at 1500, the new offset is
            // 1500 - 1000 + 200 = 700. attachSortIndex has checked that no offset lies before
            // `first`.
            header->compressedOffset = old->compressedOffset - first + start;
            header->compressedLength = old->compressedLength;
            header->squeezeList = old->squeezeList;
            headers.push_back(std::move(header));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Takes the batches in number order and appends each to the end of the file, so the headers come
// out in batch order. The first failure ends the loop, and writeSortIndex then keeps none of the
// headers.
uint32_t DSDataView::compressSortIndex(CSFileBase& file, CSStatusSink* progress, SRBatchHeaderCollection& headers)
{
    uint8_t key[16];
    const DocumentKeyBytes bytes = GetDocumentKey();
    std::copy(bytes.begin(), bytes.end(), key);
    SRZCompressor compressor(progress, m_sortIndex->getTotalImageSize(true));
    uint32_t status = Status::Ok;
    for (uint32_t number = 0; status == Status::Ok && number < m_sortIndex->getBatchCount(); ++number) {
        SRBatch* batch = m_sortIndex->getBatch(number);
        // The batch's image has to be there before it can be compressed; a batch that has so far
        // only been inflated on demand from the loaded stream is brought in here.
        status = batch ? batch->loadImageHeader() : ReportError(SRStatus::OutOfRange);
        std::unique_ptr<SRBatchHeader> header;
        if (status == Status::Ok) {
            header.reset(new (std::nothrow) SRBatchHeader());
            if (!header)
                status = ReportError(Status::MemoryFull);
        }
        uint32_t offset = 0;
        uint32_t length = 0;
        // The end of the file before compressing is where this batch begins, so it must be taken
        // before compressBatch writes.
        if (status == Status::Ok)
            status = file.seekToEnd(offset);
        if (status == Status::Ok)
            status = compressor.compressBatch(batch, &file, length, key);
        if (status == Status::Ok) {
            header->count = batch->getCount();
            header->storedItemSize = batch->getStoredItemSize();
            header->compressedOffset = offset;
            header->compressedLength = length;
            try {
                // Copying the list and growing the collection can both run out of memory. On
                // loading, attachSortIndex accepts only headers whose squeeze list is empty.
                header->squeezeList = batch->getSqueezeList();
                headers.push_back(std::move(header));
            } catch (const std::bad_alloc&) {
                status = ReportError(Status::MemoryFull);
            }
        }
    }
    return status;
}

// Writes into a new stream of the target and takes over the new description and headers only when
// everything succeeded. writeDescription must run afterwards, since it stores both.
uint32_t DSDataView::writeSortIndex(const SRPermanentStreams& target, CSStatusSink* progress)
{
    // A sort index read back whole and not merged on since is the one its
    // stream holds: the stream is copied, not compressed again.
    const bool copy = m_holdsSortIndexStream && m_loadedComplete && m_sortIndex->isComplete()
        && m_sortIndex->getBatchCount() == m_sortIndexHeaders.size();
    // Cleared first, so that a store that fails does not leave the answer of an earlier one.
    m_streamsCopied = 0;
    if (!copy) {
        // Only the compressing path drops the old headers; copyLoadedSortIndex still needs them to
        // find the offsets it shifts.
        m_sortIndexHeaders.clear();
        if (!m_sortIndex->isComplete()) {
            // The open batch is closed; merging goes on in a batch of its own.
            if (const uint32_t status = m_sortIndex->flushFillBuffer())
                return status;
        }
    }
    if (!target.manager || !target.document)
        return ReportError(Status::MemoryFull);
    // Works on a copy, so m_sortIndexStream keeps its old number and range if writing fails. The
    // base name carries over.
    DSPmtStreamInfo info = m_sortIndexStream;
    info.streamNumber = target.document->nextObjectNumber();
    info.word = StreamVersion;
    CSFileBase* file = openCounted(target, info, DSPmtStreamMgr::CreateMode);
    if (!file)
        return ReportError(Status::MemoryFull);
    // The sort index begins wherever the stream ends now, and this offset becomes `first`; nothing
    // here assumes an empty stream.
    uint32_t start = 0;
    uint32_t status = file->seekToEnd(start);
    SRBatchHeaderCollection headers;
    if (status == Status::Ok)
        status = copy ? copyLoadedSortIndex(*file, start, headers) : compressSortIndex(*file, progress, headers);
    uint32_t end = start;
    if (status == Status::Ok)
        status = file->seekToEnd(end);
    // The count is given back on success and failure alike, and only after the end was measured.
    releaseCounted(target, info);
    if (status != Status::Ok)
        return status;
    // `second` is a length, not an end: a part written from 200 to 1200 is stored as 200 and 1000.
    info.first = start;
    info.second = end - start;
    m_sortIndexStream = info;
    m_sortIndexHeaders = std::move(headers);
    m_streamsCopied = copy ? 1 : 0;
    return Status::Ok;
}

// Needs a filter: store calls it only when isFilterComplete holds. As with the sort index, the new
// description is taken over only after the blocks were written.
uint32_t DSDataView::writeFilter(const SRPermanentStreams& target)
{
    if (!target.manager || !target.document)
        return ReportError(Status::MemoryFull);
    DSPmtStreamInfo info = m_filterStream;
    info.streamNumber = target.document->nextObjectNumber();
    info.word = StreamVersion;
    CSFileBase* file = openCounted(target, info, DSPmtStreamMgr::CreateMode);
    if (!file)
        return ReportError(Status::MemoryFull);
    uint32_t start = 0;
    uint32_t size = 0;
    uint32_t status = file->seekToEnd(start);
    // writeBlocks gives back in `size` the length that attachFilter later compares with the
    // filter's total bytes.
    if (status == Status::Ok)
        status = m_filter->writeBlocks(*file, start, size);
    releaseCounted(target, info);
    if (status != Status::Ok)
        return status;
    info.first = start;
    info.second = size;
    m_filterStream = info;
    return Status::Ok;
}

// Writes record 95 from the members as the stream writers left them. The order of the fields is
// the order readDescription expects, so a change here needs the same change there.
uint32_t DSDataView::writeDescription(CSRecordArchive& archive)
{
    // Both counts are written as 16-bit words: 65,536 views would be stored as 0. The check stands
    // before beginRecord, so no half record is begun.
    if (m_batchViews.size() > 0xFFFF || m_sortIndexHeaders.size() > 0xFFFF)
        return ReportError(Status::NotSupported);
    const bool withSortIndex = m_sortIndex != nullptr;
    const bool withFilter = isFilterComplete();
    // The merge list only means something beside the sort index it feeds.
    std::vector<DSBatchView*> merging;
    // waitingViews returns a new vector, which can run out of memory.
    try {
        if (withSortIndex)
            merging = m_merge.waitingViews();
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_batchViews.size()));
    // The zeros go into a copy only. A stream number of 0 makes readDescription take over no sort
    // index.
    DSPmtStreamInfo sortInfo = m_sortIndexStream;
    if (!withSortIndex)
        sortInfo.streamNumber = sortInfo.first = sortInfo.second = 0;
    if (status == Status::Ok)
        status = writeStreamInfo(archive, sortInfo);
    for (size_t index = 0; status == Status::Ok && index < m_batchViews.size(); ++index)
        status = m_batchViews[index]->store(archive);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(merging.size()));
    // Views are named by batch number, and the reader uses the number as an index into its views.
    // That agrees because viewsFitSavedRecords demands that view i is of batch i.
    for (size_t place = 0; status == Status::Ok && place < merging.size(); ++place)
        status = archive.writeWord(merging[place]->batchNumber);
    // The flag is also 0 for a filter whose pass has not ended, and then neither its record nor
    // its stream description follows.
    if (status == Status::Ok)
        status = archive.writeShort(withFilter ? 1 : 0);
    if (status == Status::Ok && withFilter)
        status = m_filter->store(archive);
    if (status == Status::Ok)
        status = archive.writeShort(withSortIndex ? 1 : 0);
    if (status == Status::Ok)
        status = archive.writeShort(withSortIndex && m_sortIndex->isComplete() ? 1 : 0);
    if (status == Status::Ok)
        status = archive.writeShort(static_cast<int16_t>(m_viewsBuilt));
    // The header count is written only beside a sort index; the reader looks for it only when the
    // flag above was set.
    if (status == Status::Ok && withSortIndex) {
        status = archive.writeWord(static_cast<uint16_t>(m_sortIndexHeaders.size()));
        for (size_t index = 0; status == Status::Ok && index < m_sortIndexHeaders.size(); ++index)
            status = m_sortIndexHeaders[index]->store(archive);
    }
    if (status == Status::Ok && withFilter)
        status = writeStreamInfo(archive, m_filterStream);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

// The streams are written before the record, because record 95 holds their numbers, ranges and
// headers. If a stream fails, no record is written.
uint32_t DSDataView::store(CSRecordArchive& archive, const SRPermanentStreams& target)
{
    // The results are dropped: the calls are made only for what they do to the views, before the
    // views are stored.
    if (m_filter && m_filter->countsCached())
        for (const auto& view : m_batchViews)
            (void)view->getPassCount();
    // Stays null when neither stream is to be written, and then no progress is shown.
    CSStatusSink* progress = nullptr;
    if (m_sortIndex || isFilterComplete()) {
        // The status bar shows the progress of the streams' writing.
        progress = new (std::nothrow) DSStatusBarStatusSink(false, true);
        if (!progress)
            return ReportError(Status::MemoryFull);
    }
    // Nothing below deletes the sink by hand; the hold covers the early returns as well.
    const CSStatusSinkHold hold(progress);
    if (progress)
        progress->statusStart();
    uint32_t status = Status::Ok;
    if (m_sortIndex)
        status = writeSortIndex(target, progress);
    else
        m_sortIndexHeaders.clear();
    // A filter whose pass has not ended is not a filter to keep.
    if (status == Status::Ok && isFilterComplete())
        status = writeFilter(target);
    if (status != Status::Ok)
        return status;
    return writeDescription(archive);
}

// Loading.

namespace {

// What record 95 holds, before it is taken over.
struct LoadedView {
    // The whole record is read into this struct first, so a damaged record is found before any
    // member of the data view changes.
    std::vector<std::unique_ptr<DSBatchView>> views;
    // Kept as plain numbers until the views have been taken over; only then are they added to the
    // merge tree.
    std::vector<uint16_t> mergeIndices;
    DSPmtStreamInfo sortInfo;
    DSPmtStreamInfo filterInfo;
    std::unique_ptr<DSDataFilter> filter;
    SRBatchHeaderCollection headers;
    // The four flags are stored as 16-bit values, and any value other than 0 counts as set.
    int16_t hasFilter = 0;
    int16_t hasSortIndex = 0;
    int16_t complete = 0;
    int16_t viewsBuilt = 0;
};

} // namespace

// Works in two steps: the record is read into a LoadedView with its counts checked against the
// bytes left, and only then is the view reset and the parts moved in. The parts are not yet
// checked against the saved records or streams; prepareAfterLoad does that.
uint32_t DSDataView::readDescription(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, CSRecordArchive::EndTag, length))
        return status;
    LoadedView read;
    // The record holds no names, yet opening and releasing a stream need number and name together.
    read.sortInfo.baseName = CString(SortIndexStreamName);
    read.filterInfo.baseName = CString(FilterStreamName);
    uint16_t count = 0;
    uint32_t status = archive.readWord(count);
    if (status == Status::Ok)
        status = readStreamInfo(archive, read.sortInfo);
    // Every record 94 takes at least its fixed fields: a count the record
    // cannot hold is damage before any room is taken.
    if (status == Status::Ok && uint64_t{count} * 16 > archive.bytesLeftInRecord())
        return ReportError(Status::InvalidTlvRecord);
    try {
        read.views.reserve(count);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (uint16_t index = 0; status == Status::Ok && index < count; ++index) {
        std::unique_ptr<DSBatchView> view(new (std::nothrow) DSBatchView());
        if (!view)
            return ReportError(Status::MemoryFull);
        status = view->load(archive);
        if (status == Status::Ok)
            read.views.push_back(std::move(view));
    }
    uint16_t merging = 0;
    if (status == Status::Ok)
        status = archive.readWord(merging);
    if (status == Status::Ok && uint64_t{merging} * 2 > archive.bytesLeftInRecord())
        return ReportError(Status::InvalidTlvRecord);
    // A number beyond the views is no failure of the load. The rest of the list is still read, so
    // the fields after it are found, and then the whole list is dropped. For an unfinished merge
    // with records waiting, mergeStateFits then sees views missing from the list and the sort
    // index is dropped.
    bool mergeIndicesValid = true;
    for (uint16_t place = 0; status == Status::Ok && place < merging; ++place) {
        uint16_t index = 0;
        status = archive.readWord(index);
        if (index >= count)
            mergeIndicesValid = false;
        if (status == Status::Ok)
            read.mergeIndices.push_back(index);
    }
    if (!mergeIndicesValid)
        read.mergeIndices.clear();
    if (status == Status::Ok)
        status = archive.readShort(read.hasFilter);
    if (status == Status::Ok && read.hasFilter) {
        uint16_t tag = 0;
        uint16_t filterVersion = 0;
        uint32_t filterLength = 0;
        // The filter is a record of its own inside record 95, so its header is read here and must
        // carry the filter's tag.
        status = archive.readRecordHeader(tag, filterVersion, filterLength);
        if (status == Status::Ok && tag != DSDataFilter::RecordTag)
            return ReportError(Status::InvalidTlvRecord);
        if (status == Status::Ok && filterVersion > DSDataFilter::RecordVersion)
            return ReportError(Status::BadVersion);
        // A filter of SkippedVersion or below is passed over: no filter object is made, but the
        // record is still skipped to its end and reading goes on behind it.
        if (status == Status::Ok && filterVersion > DSDataFilter::SkippedVersion) {
            read.filter.reset(new (std::nothrow) DSDataFilter());
            if (!read.filter)
                return ReportError(Status::MemoryFull);
            status = read.filter->loadFields(archive);
        }
        if (status == Status::Ok)
            status = archive.skipRestOfRecord();
    }
    if (status == Status::Ok)
        status = archive.readShort(read.hasSortIndex);
    if (status == Status::Ok)
        status = archive.readShort(read.complete);
    if (status == Status::Ok) {
        // A record that ends here has no flag for built views; they then count as built if there
        // are any.
        if (archive.bytesLeftInRecord() > 0)
            status = archive.readShort(read.viewsBuilt);
        else
            read.viewsBuilt = count != 0 ? 1 : 0;
    }
    if (status == Status::Ok && read.hasSortIndex && archive.bytesLeftInRecord() > 0) {
        // The check below bounds the loop: 100 headers need at least 1,800 bytes left in the
        // record.
        uint16_t headers = 0;
        status = archive.readWord(headers);
        // A header record takes at least its 18 bytes of fields.
        if (status == Status::Ok && uint64_t{headers} * 18 > archive.bytesLeftInRecord())
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t index = 0; status == Status::Ok && index < headers; ++index) {
            std::unique_ptr<SRBatchHeader> header(new (std::nothrow) SRBatchHeader());
            if (!header)
                return ReportError(Status::MemoryFull);
            status = header->load(archive);
            if (status == Status::Ok) {
                try {
                    read.headers.push_back(std::move(header));
                } catch (const std::bad_alloc&) {
                    return ReportError(Status::MemoryFull);
                }
            }
        }
    }
    // Read even when the filter itself was passed over; without a filter object the description is
    // simply not used below.
    if (status == Status::Ok && read.hasFilter && archive.bytesLeftInRecord() > 0)
        status = readStreamInfo(archive, read.filterInfo);
    // The steps above only hand on their status, so this is the place where running off the end of
    // the record becomes damage.
    if (status != Status::Ok)
        return viewDamage(status);
    // Leaves the archive behind record 95, whatever fields are left in it, and must succeed before
    // the current view is given up.
    if (const uint32_t left = archive.skipRestOfRecord())
        return left;

    // Taken over: a part whose stream description is of a later form, or
    // whose stream is missing, is dropped and rebuilt when needed.
    reset();
    m_batchViews = std::move(read.views);
    m_viewsBuilt = read.viewsBuilt ? 1 : 0;
    // Version word 0x0800 is taken, 0x0801 and above are not. The batch views are kept either way.
    if (read.hasSortIndex && read.sortInfo.streamNumber != 0 && read.sortInfo.word < FirstUnreadStreamVersion) {
        m_sortIndexStream = read.sortInfo;
        m_sortIndexHeaders = std::move(read.headers);
        m_loadedComplete = read.complete ? 1 : 0;
        // The numbers were checked against the count of views, and each of those views was loaded,
        // so indexing is within range. The tree refers to the view objects themselves, so this
        // must come after the views are moved in.
        for (const uint16_t index : read.mergeIndices)
            if (const uint32_t status = m_merge.add(*m_batchViews[index]))
                return status;
        m_prepared = 0;
    }
    // Only a filter whose pass had ended is ever stored, so a loaded one counts as complete. Its
    // bits are still missing until attachFilter reads them.
    if (read.filter && read.filterInfo.streamNumber != 0 && read.filterInfo.word < FirstUnreadStreamVersion) {
        m_filterStream = read.filterInfo;
        m_filter = std::move(read.filter);
        m_filterComplete = 1;
        m_prepared = 0;
    }
    giveViewsFilter();
    return Status::Ok;
}

uint32_t DSDataView::load(CSRecordArchive& archive, const SRPermanentStreams& source)
{
    // readDescription resets the view on its way, so the saved records are remembered here and put
    // back afterwards.
    SRSavedRecords* records = m_records;
    if (const uint32_t status = readDescription(archive))
        return ReportError(DVStatus::ViewDataFailed, status);
    m_records = records;
    // The streams are not opened yet; attachFilter and attachSortIndex open them from here later.
    m_loadedFrom = source;
    return Status::Ok;
}

bool DSDataView::viewsFitSavedRecords() const
{
    const SRRecordStore* records = recordStore();
    // Without a record store only a view with no batches fits.
    if (!records)
        return m_batchViews.empty();
    if (m_batchViews.size() != records->getBatchCount())
        return false;
    // Batches of 1000, 1000 and 300 records must have views beginning at 0, 1000 and 2000, and the
    // sum must end at the store's 2300.
    uint32_t first = 0;
    for (size_t index = 0; index < m_batchViews.size(); ++index) {
        const DSBatchView& view = *m_batchViews[index];
        if (view.batchNumber != index || view.firstRecord != first
            || static_cast<uint32_t>(view.recordCount) != records->getBatchRecordCount(static_cast<uint32_t>(index)))
            return false;
        first += static_cast<uint32_t>(view.recordCount);
    }
    return first == records->getRecordCount();
}

// Checks that the number of items merged so far, the views' cursors and the merge tree tell the
// same story; going on from a state that disagrees would repeat or lose records.
bool DSDataView::mergeStateFits() const
{
    if (!m_sortIndex)
        return true;
    // With a filter this is its pass count, so the filter must be attached or dropped before this
    // check. An index made under a filter that was dropped is measured against all records.
    const uint32_t total = getRecordCount();
    const uint32_t items = m_sortIndex->getTotalItems();
    if (items > total)
        return false;
    // A finished merge has one item per record of the report and no view waiting.
    if (m_sortIndex->isComplete())
        return items == total && m_merge.empty();
    // Each view has given the passing records before its cursor, and the
    // views still to merge are exactly those with a record at the cursor.
    uint64_t merged = 0;
    size_t waiting = 0;
    for (const auto& view : m_batchViews) {
        const int32_t cursor = view->position;
        // With the cursor at 3 and the record at place 1 filtered out, the view has given 2 items,
        // from places 0 and 2.
        for (int32_t place = 0; place < cursor && place < view->recordCount; ++place)
            if (view->passesAt(static_cast<uint32_t>(place)))
                ++merged;
        // A cursor equal to the record count means the view is used up; it must then not be in the
        // tree.
        const bool hasRecord = cursor >= 0 && cursor < view->recordCount && view->passesAt(static_cast<uint32_t>(cursor));
        const bool listed = m_merge.contains(view.get());
        if (hasRecord != listed)
            return false;
        // A cursor resting on a record that does not pass is no valid state either, even if the
        // view is not listed: the merge stops only at passing records.
        if (!hasRecord && cursor >= 0 && cursor < view->recordCount)
            return false;
        if (hasRecord)
            ++waiting;
    }
    // Comparing the sizes also rules out entries in the tree beyond the views counted here.
    return merged == items && waiting == m_merge.size();
}

// Reads the loaded filter's bits and compares them with the counts stored beside them. A filter
// that does not agree is dropped and the load goes on; only lack of memory for its blocks is
// returned as a failure.
uint32_t DSDataView::attachFilter()
{
    DSPmtStreamInfo info = m_filterStream;
    // The shape is compared with the batches first, so no blocks are allocated for a filter of
    // other batches.
    const bool fits = m_filter->fits(batchCounts());
    uint32_t status = fits ? m_filter->allocateLoaded() : Status::Ok;
    bool good = fits && status == Status::Ok;
    if (good) {
        CSFileBase* file = openCounted(m_loadedFrom, info, DSPmtStreamMgr::ReadMode);
        // The sum is made in 64 bits so that it cannot wrap, and the stored length must be exactly
        // what the filter's blocks take.
        good = file && uint64_t{info.first} + info.second <= file->getLength() && info.second == m_filter->totalBytes();
        if (good) {
            // Taken before recount replaces it: the stored count serves as the check on the bits
            // read. If a batch has 300 records and 38 bytes, positions 300 to 303 are cleared
            // before counting.
            const uint32_t storedPasses = m_filter->getPassCount();
            good = m_filter->readBlocks(*file, info.first) == Status::Ok;
            if (good) {
                // Bits past a batch's records never pass.
                for (const auto& view : m_batchViews)
                    for (uint32_t position = static_cast<uint32_t>(view->recordCount);
                         position < m_filter->getBytesPerBatch() * 8; ++position)
                        (void)m_filter->clearBit(view->batchNumber, position);
                m_filter->recount();
                good = m_filter->getPassCount() == storedPasses;
            }
        }
        if (file)
            releaseCounted(m_loadedFrom, info);
    }
    if (status == Status::MemoryFull)
        return status;
    // Dropping the filter is not an error for the load, so the error recorded on the way is
    // cleared; wasFilterDropped tells of it instead.
    if (!good) {
        ClearCurrentError();
        deleteFilter();
        m_filterDropped = 1;
    }
    // Done whether the filter was kept or dropped: its bits are in memory by now or gone, and
    // writeFilter takes a new number at the next store.
    m_filterStream.streamNumber = 0;
    return Status::Ok;
}

// On success the count taken here is kept, and releaseHeldStream gives it back; the other ways out
// after opening release it at once.
uint32_t DSDataView::attachSortIndex()
{
    CSFileBase* file = openCounted(m_loadedFrom, m_sortIndexStream, DSPmtStreamMgr::ReadMode);
    if (!file)
        return ReportError(DVStatus::StreamNotOpened);
    // 64-bit arithmetic keeps a damaged offset or length from wrapping round and seeming to fit.
    const uint64_t start = m_sortIndexStream.first;
    const uint64_t end = start + m_sortIndexStream.second;
    bool inside = end <= file->getLength();
    for (const auto& header : m_sortIndexHeaders) {
        header->compressedStream = file;
        // For a part from 200 to 1200, a batch at 900 of 300 bytes just fits and one at 901 does
        // not. Items of another size or a squeeze list rule the index out as well.
        if (header->compressedOffset < start || uint64_t{header->compressedOffset} + header->compressedLength > end
            || header->storedItemSize != DVSortIndex::ItemSize || !header->squeezeList.empty())
            inside = false;
    }
    if (!inside) {
        // Headers outside their stream are no sort index: it is made again.
        releaseCounted(m_loadedFrom, m_sortIndexStream);
        dropSortIndex();
        return Status::Ok;
    }
    if (const uint32_t status = createSortIndex()) {
        releaseCounted(m_loadedFrom, m_sortIndexStream);
        return ReportError(DVStatus::ViewDataFailed, status);
    }
    // The stream stays open while batches inflate from it.
    if (const uint32_t status = m_sortIndex->loadFromHeaders(m_sortIndexHeaders)) {
        releaseCounted(m_loadedFrom, m_sortIndexStream);
        m_sortIndex.reset();
        return ReportError(DVStatus::HeaderNotAttached, status);
    }
    m_sortIndex->setComplete(m_loadedComplete != 0);
    // Kept apart from m_sortIndexStream, because a store gives that one a new number while batches
    // may still inflate from the old stream.
    m_heldSortIndexStream = m_sortIndexStream;
    m_holdsSortIndexStream = 1;
    m_mergeListLoaded = 0;
    return Status::Ok;
}

// The order matters: the views are checked first, then the filter is attached, then the sort
// index, whose check counts the records that pass the filter.
uint32_t DSDataView::prepareAfterLoad()
{
    m_filterDropped = 0;
    if (!viewsFitSavedRecords()) {
        m_prepared = 1;
        // Views of other batches are no views of these: made again, and
        // what stood on them goes.
        std::unique_ptr<DSDataFilter> filter = std::move(m_filter);
        // The filter has already been moved out of its member, so the new views are built without
        // it, while it lives on until the old views are gone.
        dropSortIndex();
        m_batchViews.clear();
        m_viewsBuilt = 0;
        if (filter) {
            m_filterDropped = 1;
            m_filterComplete = 0;
            m_filterStream.streamNumber = 0;
        }
        return buildBatchViews();
    }
    // Nothing loaded is waiting to be attached. With neither a sort index nor a filter, the order
    // is taken from the saved records.
    if (m_prepared) {
        if (!m_sortIndex && !m_filter)
            return copySavedIndex();
        return Status::Ok;
    }
    // Set before attaching, so a later call does not try again after a failure.
    m_prepared = 1;
    if (m_filter) {
        if (const uint32_t status = attachFilter())
            return ReportError(DVStatus::ViewDataFailed, status);
    }
    // attachFilter may have deleted the filter, and mergeStateFits asks the views which records
    // pass, so they must have the present state first.
    giveViewsFilter();
    if (m_sortIndexStream.streamNumber != 0) {
        if (const uint32_t status = attachSortIndex())
            return status;
        if (!mergeStateFits()) {
            // The cursors only make sense together with the dropped index; they are set back so
            // that a new merge does not begin in the middle of a batch.
            dropSortIndex();
            for (const auto& view : m_batchViews)
                view->resetPosition();
        }
    }
    return Status::Ok;
}

void DSDataView::releaseHeldStream(bool bringBack)
{
    // Makes a second call harmless: the count is given back once.
    if (!m_holdsSortIndexStream)
        return;
    if (bringBack && m_sortIndex) {
        // Every batch is brought into the temporary stream before its
        // compressed image goes.
        for (uint32_t number = 0; number < m_sortIndex->getBatchCount(); ++number)
            if (SRBatch* batch = m_sortIndex->getBatch(number); batch && !batch->isImageReady())
                (void)batch->loadImageHeader();
    }
    // Needs m_loadedFrom as it was when the stream was opened, which is why releaseStreams empties
    // it only after this call.
    releaseCounted(m_loadedFrom, m_heldSortIndexStream);
    m_holdsSortIndexStream = 0;
    // The headers must not go on pointing at a stream whose count was given back.
    for (const auto& header : m_sortIndexHeaders)
        header->compressedStream = nullptr;
}

void DSDataView::releaseStreams()
{
    // The view may be used further, so the batches are inflated first.
    releaseHeldStream(true);
    m_loadedFrom = SRPermanentStreams();
}
