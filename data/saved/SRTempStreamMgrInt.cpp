// Moving saved-record batches between the permanent streams of the report
// file and the temporary streams: loading, saving and detaching.
#include "data/saved/SRTempStreamMgrInt.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRIndex.h"
#include "data/saved/SRMemos.h"
#include "data/saved/SRRecordBatchManager.h"
#include "data/saved/SRStreamLock.h"
#include "data/saved/SavedStatus.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/object/CSFileBase.h"
#include "platform/user/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// A stream is copied in pieces of this size.
constexpr uint32_t StreamCopyPiece = 0x10000;

// The message shown when older saved data is dropped for want of the
// implode library, under the engine's error caption.
constexpr UINT ErrorCaption = 14592;
constexpr UINT OlderDataDiscardedText = 26564;

// Makes a second header with the same field values, so that a manager can be given headers while
// the owner's list keeps its own. Null means no memory, for the header or for its squeeze list,
// and the partly filled copy is then freed by its unique_ptr. The two stream pointers are copied
// as they stand, so they must be set in `header` beforehand. A field added to SRBatchHeader and
// needed after loading has to be copied here as well.
std::unique_ptr<SRBatchHeader> copyLoadedHeader(const SRBatchHeader& header)
{
    std::unique_ptr<SRBatchHeader> copy(new (std::nothrow) SRBatchHeader());
    if (!copy)
        return nullptr;
    copy->count = header.count;
    copy->storedItemSize = header.storedItemSize;
    copy->compressedOffset = header.compressedOffset;
    copy->compressedLength = header.compressedLength;
    try {
        copy->squeezeList = header.squeezeList;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    copy->spillOffset = header.spillOffset;
    copy->spillLength = header.spillLength;
    copy->spillPresent = header.spillPresent;
    copy->compressedStream = header.compressedStream;
    copy->compressedSpillStream = header.compressedSpillStream;
    return copy;
}

// Whether [offset, offset + length) lies inside [start, start + size).
bool liesInsidePlacement(uint32_t offset, uint32_t length, uint64_t start, uint64_t size)
{
    // Both sums are taken in 64 bits because the 32-bit values come from the file. With start 0
    // and size 1000, offset 0xFFFFFFF0 and length 0x20 add up to 0x100000010 and are refused,
    // where a 32-bit sum would wrap to 0x10 and pass. A piece of length 0 at the very end of the
    // placement is accepted.
    return offset >= start && uint64_t{offset} + length <= start + size;
}

} // namespace

// Writes one diagnostic event with at most one named number. Without `name` the event goes out
// bare and `value` is ignored. The check of the log comes first so that no text is built while
// logging is off.
void SRTempStreamMgrInt::logLoading(const char16_t* event, const char16_t* name, uint32_t value)
{
    if (!IsDiagnosticLogEnabled())
        return;
    if (!name) {
        WriteDiagnosticEvent(event, {});
        return;
    }
    // The decimal text holds ASCII digits alone, so widening it char by char to UTF-16 gives the
    // right string.
    const std::string text = std::to_string(value);
    WriteDiagnosticEvent(event, {{name, CString(std::u16string(text.begin(), text.end()).c_str())}});
}

// Ends the dependence on the file the records were loaded from. With `copyData` the batches,
// spilled fields and memo data are first brought over from the loaded streams; without it the
// streams are just let go. An error returns before the release, so the loaded streams and the
// headers' pointers to them are then still in place.
uint32_t SRTempStreamMgrInt::detachFromFile(bool copyData)
{
    if (copyData && m_owner.m_loadedFrom.manager) {
        auto fail = [](uint32_t status) { return ReportError(SRDataStatus::SavedDataFailed, status); };
        // The managers must be filled from the headers before their batches can be walked below.
        // Errors from here are passed on as they are, since prepareLoadedData has already reported
        // them under the status its caller should see.
        if (const uint32_t status = prepareLoadedData())
            return status;
        logLoading(u"Decompressing V80 batches to temp stream");
        for (uint32_t index : {SRSavedRecords::DatabaseRecordManager, SRSavedRecords::FormulaRecordManager, SRSavedRecords::DatabaseMemoManager, SRSavedRecords::FormulaMemoManager}) {
            // A manager this layout lacks comes back null and its loop does not run. A null batch
            // below a manager's own count is different: it is an error and stops the detach.
            SRBatchManager* manager = m_owner.getBatchManager(index);
            for (uint32_t number = 0; manager && number < manager->getBatchCount(); ++number) {
                SRBatch* batch = manager->getBatch(number);
                if (!batch)
                    return fail(ReportError(Status::NotSupported));
                if (const uint32_t status = batch->loadImageHeader())
                    return fail(status);
                // A batch of another kind than SRRecordBatch gives null here and is passed over.
                // Spilled fields are inflated while the loaded streams are still open, because
                // their compressed form is read through the header's spill stream.
                auto* records = dynamic_cast<SRRecordBatch*>(batch);
                if (records && records->hasSpilledFields()) {
                    if (const uint32_t status = records->inflateSpilledFields())
                        return fail(status);
                }
            }
        }
        // The walk picks the memo batches whose items are still relative and that have no base
        // yet, which means their memo data has not been placed. A batch with a base, or one whose
        // items are no longer relative, needs nothing more.
        for (SRMemos* memos : {m_owner.m_databaseMemos.get(), m_owner.m_formulaMemos.get()}) {
            for (uint32_t batch = 0; memos && batch < memos->getBatches().getBatchCount(); ++batch) {
                if (!memos->isBatchRelative(batch) || memos->getBatchBase(batch) != SRMemos::NoBase)
                    continue;
                if (const uint32_t status = m_owner.placeMemoBatchData(*memos, batch))
                    return fail(status);
            }
        }
        // What the file held is now in the temporary streams alone: a later
        // save writes it again wherever it goes.
        m_owner.m_streamCurrent.fill(0);
        m_owner.m_streamsOwner = SRPermanentStreams();
    }
    m_owner.releaseLoadedStreams();
    // The headers live on after the streams they point to have been released. Clearing both
    // pointers in all four lists keeps a later reader from following them to a released stream.
    for (SRBatchHeaderCollection* headers : {&m_owner.m_recordHeaders, &m_owner.m_formulaHeaders, &m_owner.m_memoHeaders, &m_owner.m_indexHeaders}) {
        for (const auto& header : *headers) {
            header->compressedStream = nullptr;
            header->compressedSpillStream = nullptr;
        }
    }
    return Status::Ok;
}

// Appends this object's part of a stream, still compressed, to the end of `target` and then moves
// the headers' offsets by the same distance. The source place comes from `context.before`, since
// m_streams may already describe the stream being written. On failure neither the headers nor
// m_streams[stream] are changed, though `target` may have received some of the bytes.
uint32_t SRTempStreamMgrInt::copyPermanentStream(SaveContext& context, StreamIndex stream, CSFileBase* target)
{
    const DSPmtStreamInfo& before = context.before[stream];
    const SRPermanentStreams& owner = context.beforeOwner;
    const char16_t* name = SRSavedRecords::streamName(stream);
    CSFileBase* source =
        owner.manager->openPermStream(before.streamNumber, name, DSPmtStreamMgr::ReadMode, owner.document, owner.storage);
    if (!source || owner.manager->addRef(before.streamNumber, name, owner.storage) != Status::Ok)
        return ReportError(Status::MemoryFull);
    uint32_t start = 0;
    uint32_t status = target->seekToEnd(start);
    // The placement is checked against the real length of the source before anything is copied, in
    // 64 bits so that a large start plus a large length cannot wrap round.
    if (status == Status::Ok && uint64_t{before.first} + before.second > source->getLength())
        status = ReportError(Status::InvalidTlvRecord);
    std::vector<uint8_t> piece;
    if (status == Status::Ok) {
        try {
            piece.resize(StreamCopyPiece);
        } catch (const std::bad_alloc&) {
            status = ReportError(Status::MemoryFull);
        }
    }
    if (status == Status::Ok) {
        uint32_t position = 0;
        status = source->seek(static_cast<int32_t>(before.first), CSFileBase::begin, position);
    }
    // Each round copies at most StreamCopyPiece bytes: 150000 bytes go as 65536, 65536 and 18928.
    // A short read counts as an error, as the length was checked above. The loop ends by itself
    // once `status` is no longer Ok, so the source stream is released below on both outcomes.
    for (uint32_t done = 0; status == Status::Ok && done < before.second;) {
        const uint32_t count = std::min(StreamCopyPiece, before.second - done);
        uint32_t read = 0;
        status = source->read(piece.data(), count, read);
        if (status == Status::Ok && read != count)
            status = ReportError(Status::EndOfFile);
        if (status == Status::Ok)
            status = target->write(piece.data(), count);
        done += count;
    }
    (void)owner.manager->releasePermStream(before.streamNumber, name, owner.storage, owner.document, false);
    if (status != Status::Ok)
        return status;
    // The headers of the stream move with its data.
    const uint32_t shift = start - before.first;
    // m_recordHeaders holds the database record batches first and the database memo batches after
    // them. With 10 headers and a memo batch count of 3, the first 7 are record batches. The memo
    // count is capped at the list's size so that the unsigned subtraction cannot wrap.
    const size_t databaseBatches = m_owner.m_recordHeaders.size() - std::min<size_t>(m_owner.m_memoBatchCount, m_owner.m_recordHeaders.size());
    // Adds the distance to the chosen offsets of headers [first, end). The addition is modulo
    // 2^32, so moving towards the start works too: data that went from 500 to 200 has a shift of
    // 2^32 - 300, and an offset of 600 becomes 300. Spill offsets are touched just where the
    // header says spilled data is present.
    auto shiftBatches = [shift](SRBatchHeaderCollection& headers, size_t first, size_t end, bool spill, bool data) {
        for (size_t index = first; index < end; ++index) {
            if (data)
                headers[index]->compressedOffset += shift;
            if (spill && headers[index]->spillPresent)
                headers[index]->spillOffset += shift;
        }
    };
    // The two offsets of a header can point into different streams, and each case moves those that
    // point into the stream just copied. Moving the other one as well would shift it twice, or by
    // the distance of the wrong stream.
    switch (stream) {
    case SRSavedRecords::RecordStream:
        shiftBatches(m_owner.m_recordHeaders, 0, databaseBatches, false, true);
        // A memo batch's memo data follows it in the same stream.
        shiftBatches(m_owner.m_recordHeaders, databaseBatches, m_owner.m_recordHeaders.size(), true, true);
        break;
    case SRSavedRecords::DatabaseSpillStream:
        // Spilled fields of database records have their own stream, so the batches' compressed
        // offsets stay as they are. The memo batches are left out because their spill offsets
        // point into the record stream.
        shiftBatches(m_owner.m_recordHeaders, 0, databaseBatches, true, false);
        break;
    case SRSavedRecords::FormulaStream:
        shiftBatches(m_owner.m_formulaHeaders, 0, m_owner.m_formulaHeaders.size(), false, true);
        break;
    case SRSavedRecords::FormulaSpillStream:
        shiftBatches(m_owner.m_formulaHeaders, 0, m_owner.m_formulaHeaders.size(), true, false);
        break;
    case SRSavedRecords::MemoStream:
        shiftBatches(m_owner.m_memoHeaders, 0, m_owner.m_memoHeaders.size(), true, true);
        break;
    default:
        break;
    }
    m_owner.m_streams[stream].first = start;
    m_owner.m_streams[stream].second = before.second;
    return Status::Ok;
}

// Compresses all batches of one manager to the end of `target` and appends a header for each to
// `headers`, in batch order. That order matters: compressSpilledFields and the loading code find a
// batch's header by the batch's number. The key is obtained once and shared by the manager's
// batches.
uint32_t SRTempStreamMgrInt::compressRecordBatches(SaveContext& context, SRRecordBatchManager& manager,
    CSFileBase* target, SRBatchHeaderCollection& headers)
{
    uint8_t key[16];
    m_owner.batchKey(&manager, key);
    for (uint32_t number = 0; number < manager.getBatchCount(); ++number) {
        SRBatch& batch = *manager.getBatch(number);
        std::unique_ptr<SRBatchHeader> header;
        if (const uint32_t status = compressBatch(context, batch, target, key, header))
            return status;
        if (const uint32_t status = keepHeader(batch, std::move(header), headers))
            return status;
    }
    return Status::Ok;
}

// Appends one compressed batch to `target` and describes it in a new header. The offset is taken
// from the end of the stream before compressing and the length comes from the compressor. The
// spill fields and the squeeze list are not filled here: the callers add them, and keepHeader
// stores the result.
uint32_t SRTempStreamMgrInt::compressBatch(SaveContext& context, SRBatch& batch, CSFileBase* target,
    const uint8_t* key, std::unique_ptr<SRBatchHeader>& header)
{
    if (const uint32_t status = batch.loadImageHeader())
        return status;
    header.reset(new (std::nothrow) SRBatchHeader());
    if (!header)
        return ReportError(Status::MemoryFull);
    uint32_t offset = 0;
    if (const uint32_t status = target->seekToEnd(offset))
        return status;
    uint32_t length = 0;
    if (const uint32_t status = context.compressor.compressBatch(&batch, target, length, key))
        return status;
    header->count = batch.getCount();
    header->storedItemSize = batch.getStoredItemSize();
    header->compressedOffset = offset;
    header->compressedLength = length;
    return Status::Ok;
}

// Completes the header with the batch's squeeze list and gives it to `headers`, which then owns
// it. Both steps can run out of memory; in that case the header is destroyed on return and the
// list is as it was.
uint32_t SRTempStreamMgrInt::keepHeader(SRBatch& batch, std::unique_ptr<SRBatchHeader> header,
    SRBatchHeaderCollection& headers)
{
    try {
        header->squeezeList = batch.getSqueezeList();
        headers.push_back(std::move(header));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Writes each memo batch as two neighbouring pieces, first the compressed items and then the
// compressed memo data they refer to. The header's spill fields describe the second piece. Both
// pieces go to the same stream, which is why copying a memo stream moves both offsets.
uint32_t SRTempStreamMgrInt::compressMemoBatches(SaveContext& context, SRMemos& memos, CSFileBase* target,
    SRBatchHeaderCollection& headers)
{
    SRMemoBatches& batches = memos.getBatches();
    uint8_t key[16];
    m_owner.batchKey(&batches, key);
    for (uint32_t number = 0; number < batches.getBatchCount(); ++number) {
        // Saved memo batches hold offsets relative to their memo data.
        if (const uint32_t status = memos.relocateBatch(number, true))
            return status;
        SRBatch* batch = batches.getBatch(number);
        const uint32_t base = memos.getBatchBase(number);
        const uint32_t size = memos.getBatchDataSize(number);
        // Relative offsets mean nothing without the data they count from, so a batch without a
        // base, with no data or without a data stream cannot be saved and ends the save of this
        // stream.
        if (base == SRMemos::NoBase || size == 0 || !memos.getDataStream())
            return ReportError(Status::NotSupported);
        std::unique_ptr<SRBatchHeader> header;
        if (const uint32_t status = compressBatch(context, *batch, target, key, header))
            return status;
        // The end is asked for again because compressBatch has just lengthened the stream; this
        // position is where the memo data starts.
        uint32_t dataOffset = 0;
        if (const uint32_t status = target->seekToEnd(dataOffset))
            return status;
        uint8_t vector[16];
        SRZCompressor::batchInitialVector(*batch, vector);
        uint32_t dataLength = 0;
        {
            // The lock covers the whole read of the memo data, as the data stream can also be used
            // by the thread that pages batches out. The inner block gives it back before the
            // header is stored.
            SRStreamLock lock(memos.getDataStream());
            if (const uint32_t status = context.compressor.compressStream(memos.getDataStream(), base, size, target,
                    dataLength, key, vector, true))
                return status;
        }
        header->spillOffset = dataOffset;
        header->spillLength = dataLength;
        header->spillPresent = 1;
        if (const uint32_t status = keepHeader(*batch, std::move(header), headers))
            return status;
    }
    return Status::Ok;
}

// Compresses the spilled fields of each record batch into the spill stream and notes their place
// in the header the batch already has. The record stream of the same manager must therefore be
// written first: that step makes new headers, and they replace the earlier ones together with any
// spill fields these held.
uint32_t SRTempStreamMgrInt::compressSpilledFields(SaveContext& context, SRRecordBatchManager& manager,
    CSFileBase* target, SRBatchHeaderCollection& headers)
{
    // There must be a header for each batch, since headers[number] is used without a further
    // check. The list may be longer, because the record headers are followed by those of the memo
    // batches.
    if (headers.size() < manager.getBatchCount())
        return ReportError(Status::NotSupported);
    uint8_t key[16];
    m_owner.batchKey(&manager, key);
    for (uint32_t number = 0; number < manager.getBatchCount(); ++number) {
        auto* batch = dynamic_cast<SRRecordBatch*>(manager.getBatch(number));
        SRBatchHeader& header = *headers[number];
        // The fields are cleared before the test so that a batch which no longer has spilled
        // fields does not keep the place of old ones.
        header.spillOffset = 0;
        header.spillLength = 0;
        header.spillPresent = 0;
        if (!batch || !batch->hasSpilledFields())
            continue;
        // The fields have to be in the temporary stream before the batch is asked for its spill
        // stream, position and length, which are what gets compressed.
        if (const uint32_t status = batch->inflateSpilledFields())
            return status;
        CSFileBase* spill = batch->getSpillStream();
        if (!spill)
            return ReportError(SRDataStatus::MissingTempStream);
        uint32_t offset = 0;
        if (const uint32_t status = target->seekToEnd(offset))
            return status;
        uint8_t vector[16];
        SRZCompressor::batchInitialVector(*batch, vector);
        uint32_t length = 0;
        // Held until the end of this round, over the whole read from the temporary spill stream,
        // so that another user of the stream cannot move its position in between.
        SRStreamLock lock(spill);
        if (const uint32_t status = context.compressor.compressStream(spill, batch->getSpillPosition(),
                batch->getSpillLength(), target, length, key, vector, true))
            return status;
        header.spillOffset = offset;
        header.spillLength = length;
        header.spillPresent = 1;
    }
    return Status::Ok;
}

// Brings one stream of the saved data into the target file by one of three ways: nothing to do
// when the data is already there, a plain copy when it is unchanged but lies elsewhere, and
// compressing from the batches otherwise. Afterwards m_streams[stream] tells where the part starts
// and how long it is. A record stream must be saved before its spill stream, because the spill
// places are written into the headers the record stream leaves behind.
uint32_t SRTempStreamMgrInt::saveStream(SaveContext& context, StreamIndex stream)
{
    DSPmtStreamInfo& info = m_owner.m_streams[stream];
    // Number 0 means that this object has no such stream, which is not an error.
    if (info.streamNumber == 0)
        return Status::Ok;
    // Already in this file as it is.
    if (m_owner.m_streamCurrent[stream] && context.beforeOwner.isSameFileAs(context.target)
        && context.before[stream].streamNumber == info.streamNumber)
        return Status::Ok;
    logLoading(u"Saving saved records to stream", u"stream", stream);
    const SRPermanentStreams& target = context.target;
    const char16_t* name = SRSavedRecords::streamName(stream);
    CSFileBase* file =
        target.manager->openPermStream(info.streamNumber, name, DSPmtStreamMgr::CreateMode, target.document, target.storage);
    if (!file || target.manager->addRef(info.streamNumber, name, target.storage) != Status::Ok)
        return ReportError(Status::MemoryFull);
    uint32_t start = 0;
    // New data goes behind whatever the stream already holds, so the start of this object's part
    // is the end of the stream at this moment.
    uint32_t status = file->seekToEnd(start);
    const size_t databaseBatches = m_owner.m_recordHeaders.size() - std::min<size_t>(m_owner.m_memoBatchCount, m_owner.m_recordHeaders.size());
    if (status == Status::Ok && m_owner.m_streamCurrent[stream] && context.before[stream].streamNumber != 0) {
        // Unchanged data of another file is copied as it is.
        logLoading(u"Copying permanent saved records stream");
        status = copyPermanentStream(context, stream, file);
    } else if (status == Status::Ok) {
        logLoading(u"Compressing saved records to V80", u"destinationStreamOffset", start);
        SRRecordBatchManager* database = m_owner.m_store ? m_owner.m_store->getDatabaseManager() : nullptr;
        SRRecordBatchManager* formula = m_owner.m_store ? m_owner.m_store->getFormulaManager() : nullptr;
        // The new headers are gathered here and replace the owner's list after all batches of the
        // stream were written. A failure halfway leaves the old list in place.
        SRBatchHeaderCollection headers;
        switch (stream) {
        case SRSavedRecords::RecordStream:
            if (database)
                status = compressRecordBatches(context, *database, file, headers);
            if (status == Status::Ok && m_owner.m_databaseMemos) {
                // The memo batches join the same list behind the record batches, so their count is
                // the growth of the list: 7 headers before and 10 after give 3. Loading needs this
                // count to split the list again.
                const size_t before = headers.size();
                status = compressMemoBatches(context, *m_owner.m_databaseMemos, file, headers);
                m_owner.m_memoBatchCount = static_cast<uint16_t>(headers.size() - before);
            } else {
                m_owner.m_memoBatchCount = 0;
            }
            if (status == Status::Ok)
                m_owner.m_recordHeaders = std::move(headers);
            break;
        case SRSavedRecords::FormulaStream:
            if (formula)
                status = compressRecordBatches(context, *formula, file, headers);
            if (status == Status::Ok)
                m_owner.m_formulaHeaders = std::move(headers);
            break;
        case SRSavedRecords::MemoStream:
            if (m_owner.m_formulaMemos)
                status = compressMemoBatches(context, *m_owner.m_formulaMemos, file, headers);
            if (status == Status::Ok)
                m_owner.m_memoHeaders = std::move(headers);
            break;
        case SRSavedRecords::DatabaseSpillStream:
            if (database) {
                // The headers are updated in place. The check compares the batches that are
                // database records, without the memo batches at the end, with the manager's count,
                // so that no memo header can be taken for that of a record batch.
                SRBatchHeaderCollection& all = m_owner.m_recordHeaders;
                if (all.size() < databaseBatches || databaseBatches < database->getBatchCount())
                    status = ReportError(Status::NotSupported);
                else
                    status = compressSpilledFields(context, *database, file, all);
            }
            break;
        case SRSavedRecords::FormulaSpillStream:
            if (formula)
                status = compressSpilledFields(context, *formula, file, m_owner.m_formulaHeaders);
            break;
        default:
            break;
        }
        // Starting from `start` makes the length 0 when compressing failed, instead of a number
        // left over from before. The copying branch sets the place itself in copyPermanentStream.
        uint32_t end = start;
        if (status == Status::Ok)
            status = file->seekToEnd(end);
        info.first = start;
        info.second = end - start;
        logLoading(u"Compressing saved records to V80", u"destinationStreamLength", info.second);
    }
    (void)target.manager->releasePermStream(info.streamNumber, name, target.storage, target.document, false);
    return status;
}

// Turns the headers read from the file into usable managers, once. It works in stages: open the
// streams, check that each piece lies inside its part, check the batch sizes and the layout, and
// then fill the managers and compare their counts. m_prepared is set near the end, so a failure
// leaves it clear. Data from before FirstHeaderFormat has no such headers and takes the way
// through prepareOlderData.
uint32_t SRTempStreamMgrInt::prepareLoadedData()
{
    if (m_owner.m_prepared)
        return Status::Ok;
    if (m_owner.m_savedFormat < SRSavedRecords::FirstHeaderFormat)
        return prepareOlderData();
    const uint32_t recordCount = m_owner.m_loadedRecordCount;
    auto fail = [](uint32_t status) { return ReportError(SRDataStatus::SavedDataFailed, status); };
    // Without records there is nothing to open or check, and the object counts as prepared even if
    // the file has no streams for it.
    if (recordCount == 0) {
        m_owner.m_prepared = 1;
        return Status::Ok;
    }
    if (!m_owner.m_loadedFrom.manager)
        return fail(ReportError(Status::MemoryFull));
    const size_t databaseBatches = m_owner.m_recordHeaders.size() - m_owner.m_memoBatchCount;
    SRRecordBatchManager* database = m_owner.m_store ? m_owner.m_store->getDatabaseManager() : nullptr;
    SRRecordBatchManager* formula = m_owner.m_store ? m_owner.m_store->getFormulaManager() : nullptr;
    // Every piece must lie inside its stream and this object's part of it.
    auto place = [this](StreamIndex stream, CSFileBase*& file) {
        // A stream with number 0 gives a null file and Ok. That is no error yet: `check` refuses a
        // null file as soon as a header claims to have data in that stream.
        file = nullptr;
        if (m_owner.m_streams[stream].streamNumber == 0)
            return Status::Ok;
        file = m_owner.openLoadedStream(stream);
        if (!file)
            return ReportError(Status::MemoryFull);
        if (uint64_t{m_owner.m_streams[stream].first} + m_owner.m_streams[stream].second > file->getLength())
            return ReportError(Status::InvalidTlvRecord);
        return Status::Ok;
    };
    auto check = [this](StreamIndex stream, CSFileBase* file, uint32_t offset, uint32_t length) {
        return file && liesInsidePlacement(offset, length, m_owner.m_streams[stream].first, m_owner.m_streams[stream].second);
    };
    CSFileBase* records = nullptr;
    CSFileBase* databaseSpill = nullptr;
    CSFileBase* formulas = nullptr;
    CSFileBase* formulaSpill = nullptr;
    CSFileBase* memoValues = nullptr;
    for (auto [stream, file] : {std::pair{SRSavedRecords::RecordStream, &records}, std::pair{SRSavedRecords::DatabaseSpillStream, &databaseSpill},
             std::pair{SRSavedRecords::FormulaStream, &formulas}, std::pair{SRSavedRecords::FormulaSpillStream, &formulaSpill},
             std::pair{SRSavedRecords::MemoStream, &memoValues}}) {
        if (const uint32_t status = place(stream, *file))
            return fail(status);
    }
    // One list serves two kinds of batch, told apart by the index. The compressed items of both
    // lie in the record stream, but the spilled data of a record batch is in the database spill
    // stream, while a memo batch keeps its memo data in the record stream itself. Each header gets
    // its stream pointers after its places have passed the check.
    for (size_t index = 0; index < m_owner.m_recordHeaders.size(); ++index) {
        SRBatchHeader& header = *m_owner.m_recordHeaders[index];
        const bool memo = index >= databaseBatches;
        if (!check(SRSavedRecords::RecordStream, records, header.compressedOffset, header.compressedLength))
            return fail(ReportError(Status::InvalidTlvRecord));
        header.compressedStream = records;
        if (header.spillPresent) {
            const StreamIndex spillStream = memo ? SRSavedRecords::RecordStream : SRSavedRecords::DatabaseSpillStream;
            CSFileBase* spill = memo ? records : databaseSpill;
            if (!check(spillStream, spill, header.spillOffset, header.spillLength))
                return fail(ReportError(Status::InvalidTlvRecord));
            header.compressedSpillStream = spill;
        }
    }
    for (const auto& header : m_owner.m_formulaHeaders) {
        if (!check(SRSavedRecords::FormulaStream, formulas, header->compressedOffset, header->compressedLength)
            || (header->spillPresent && !check(SRSavedRecords::FormulaSpillStream, formulaSpill, header->spillOffset, header->spillLength)))
            return fail(ReportError(Status::InvalidTlvRecord));
        header->compressedStream = formulas;
        header->compressedSpillStream = formulaSpill;
    }
    for (const auto& header : m_owner.m_memoHeaders) {
        if (!check(SRSavedRecords::MemoStream, memoValues, header->compressedOffset, header->compressedLength)
            || (header->spillPresent && !check(SRSavedRecords::MemoStream, memoValues, header->spillOffset, header->spillLength)))
            return fail(ReportError(Status::InvalidTlvRecord));
        header->compressedStream = memoValues;
        header->compressedSpillStream = memoValues;
    }
    // Copies headers [first, end) into a list of their own. The record headers hold record and
    // memo batches together, and each manager may see just its own; the owner's full list stays
    // whole, as a later save needs its offsets.
    auto part = [](const SRBatchHeaderCollection& all, size_t first, size_t end, SRBatchHeaderCollection& out) {
        for (size_t index = first; index < end; ++index) {
            std::unique_ptr<SRBatchHeader> copy = copyLoadedHeader(*all[index]);
            if (!copy)
                return ReportError(Status::MemoryFull);
            try {
                out.push_back(std::move(copy));
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
        return Status::Ok;
    };
    // Record batches are made of at most 1000 records, and a batch of
    // several stays within a batch's bytes; more is damage, refused before
    // any room is taken for it.
    auto batchFits = [](const SRBatchHeaderCollection& headers, size_t first, size_t end, uint32_t length) {
        // A batch of one record is let through whatever its length, since a single long record
        // cannot be divided further. From two records on, the product of count and record length
        // is limited, and it is formed in 64 bits so that a large count cannot wrap to a small
        // size.
        for (size_t index = first; index < end; ++index) {
            const uint32_t count = headers[index]->count;
            if (count > SRSavedRecords::MostLoadedBatchRecords || (count > 1 && uint64_t{count} * length > SRSavedRecords::MostLoadedBatchBytes))
                return false;
        }
        return true;
    };
    if (!batchFits(m_owner.m_recordHeaders, 0, databaseBatches, m_owner.m_savedRecordLength)
        || !batchFits(m_owner.m_formulaHeaders, 0, m_owner.m_formulaHeaders.size(), m_owner.m_savedFormulaRecordLength))
        return fail(ReportError(Status::InvalidTlvRecord));
    // The most items a memo batch may have depends on the size of the memo's entry block, so the
    // limit is asked for each memo object. Without a memo object there is no limit to apply; the
    // layout check that follows refuses headers that have no owner.
    auto memoBatchFits = [](const SRBatchHeaderCollection& headers, size_t first, size_t end, const SRMemos* memos) {
        for (size_t index = first; memos && index < end; ++index)
            if (headers[index]->count > SRMemos::itemsPerBatch(memos->getEntryBlockSize()))
                return false;
        return true;
    };
    if (!memoBatchFits(m_owner.m_recordHeaders, databaseBatches, m_owner.m_recordHeaders.size(), m_owner.m_databaseMemos.get())
        || !memoBatchFits(m_owner.m_memoHeaders, 0, m_owner.m_memoHeaders.size(), m_owner.m_formulaMemos.get()))
        return fail(ReportError(Status::InvalidTlvRecord));
    // A part the layout has must have its batches, and one it lacks none.
    if ((database != nullptr) != (databaseBatches != 0) || (formula != nullptr) != !m_owner.m_formulaHeaders.empty()
        || (m_owner.m_databaseMemos != nullptr) != (m_owner.m_memoBatchCount != 0)
        || (m_owner.m_formulaMemos == nullptr && !m_owner.m_memoHeaders.empty()))
        return fail(ReportError(Status::InvalidTlvRecord));
    // Filling comes after all the checks on headers, so the managers never see a place outside its
    // stream or a batch larger than allowed.
    if (database) {
        SRBatchHeaderCollection headers;
        uint32_t status = part(m_owner.m_recordHeaders, 0, databaseBatches, headers);
        if (status == Status::Ok)
            status = database->loadFromHeaders(headers);
        if (status != Status::Ok)
            return fail(status);
    }
    if (formula) {
        if (const uint32_t status = formula->loadFromHeaders(m_owner.m_formulaHeaders))
            return fail(status);
        // The two parts of a record lie in batches of the same number.
        if (database && formula->getBatchCount() != database->getBatchCount())
            return fail(ReportError(Status::InvalidTlvRecord));
        // Equal totals are not enough. Batches of 1000 and 500 records on one side and 500 and
        // 1000 on the other both hold 1500, yet the same batch and position would then name
        // different records.
        for (uint32_t batch = 0; database && batch < database->getBatchCount(); ++batch)
            if (formula->getBatchRecordCount(batch) != database->getBatchRecordCount(batch))
                return fail(ReportError(Status::InvalidTlvRecord));
    }
    if (m_owner.m_databaseMemos) {
        SRBatchHeaderCollection headers;
        uint32_t status = part(m_owner.m_recordHeaders, databaseBatches, m_owner.m_recordHeaders.size(), headers);
        if (status == Status::Ok)
            status = m_owner.m_databaseMemos->setBatchHeaders(headers);
        // There is one memo item for each record, so a different total means that the headers do
        // not belong together.
        if (status == Status::Ok && m_owner.m_databaseMemos->getRecordCount() != recordCount)
            status = ReportError(Status::InvalidTlvRecord);
        if (status != Status::Ok)
            return fail(status);
    }
    if (m_owner.m_formulaMemos) {
        uint32_t status = m_owner.m_formulaMemos->setBatchHeaders(m_owner.m_memoHeaders);
        if (status == Status::Ok && m_owner.m_formulaMemos->getRecordCount() != recordCount)
            status = ReportError(Status::InvalidTlvRecord);
        if (status != Status::Ok)
            return fail(status);
    }
    // The store can take up its loaded state now that both managers are filled and agree. The
    // reading order is set after restoreLoaded, which must have succeeded first.
    if (m_owner.m_store) {
        if (const uint32_t status = m_owner.m_store->restoreLoaded(recordCount, m_owner.m_unevenBatches != 0))
            return fail(status);
        m_owner.m_store->setInReadingOrder(m_owner.m_inReadingOrder != 0);
    }
    m_owner.m_prepared = 1;
    m_owner.m_streamsOwner = m_owner.m_loadedFrom;
    // Each stream that exists in the loaded file is marked as current, with that file as its
    // owner. This is what lets saveStream skip it or copy it without compressing again.
    for (uint32_t stream = 0; stream < SRSavedRecords::StreamCount; ++stream)
        m_owner.m_streamCurrent[stream] = m_owner.m_streams[stream].streamNumber != 0 ? 1 : 0;
    return Status::Ok;
}

// Expands one imploded block of the older formats into `bytes`, which must come out exactly
// `expected` bytes long. A stream that cannot be opened is not an error here: the result is Ok
// with `present` false, and the caller decides whether it can do without the block.
uint32_t SRTempStreamMgrInt::explodeBlock(StreamIndex stream, uint64_t expected, std::vector<uint8_t>& bytes,
    bool& present)
{
    present = false;
    bytes.clear();
    const DSPmtStreamInfo& info = m_owner.m_streams[stream];
    CSFileBase* file = m_owner.openLoadedStream(stream);
    if (!file)
        return Status::Ok;
    present = true;
    // The size is refused before any expansion if it is above either limit. This also makes the
    // later cast of `expected` to 32 bits lossless. The start must fit in a signed 32-bit number
    // because seek takes one.
    if (expected > MostOlderBlockBytes || expected > GetImplodeLimits().maxExplodedLength
        || uint64_t{info.first} + info.second > file->getLength() || info.first > INT32_MAX)
        return ReportError(Status::InvalidTlvRecord);
    // The position set by the seek has to hold until the decompressor has read the block, so one
    // lock spans both.
    SRStreamLock lock(file);
    uint32_t position = 0;
    if (const uint32_t status = file->seek(static_cast<int32_t>(info.first), CSFileBase::begin, position))
        return status;
    CSMemFile block(0x10000);
    CSCompressor compressor(nullptr, nullptr, nullptr, 0);
    // The expansion stops past what the records take, not only past the
    // engine's limit.
    const ImplodeLimits before = SetImplodeLimits(ImplodeLimits{static_cast<uint32_t>(expected)});
    const bool exploded = compressor.decompress(file, &block, false, 0);
    (void)SetImplodeLimits(before);
    if (!exploded) {
        // The decompressor reports just success or failure, so the reason is taken from the
        // current error. Lack of memory is kept apart from damage, because the callers forgive a
        // damaged index or formula block but not missing memory.
        const uint32_t cause = GetCurrentError() ? GetCurrentError()->getCode() : 0;
        return cause == Status::MemoryFull ? cause : ReportError(Status::InvalidTlvRecord);
    }
    // Reaching the limit stops a block that is too long; this test catches one that is too short.
    // The callers step through `bytes` by record number without checking bounds again.
    if (block.getLength() != expected)
        return ReportError(Status::InvalidTlvRecord);
    try {
        bytes.assign(block.data(), block.data() + block.getLength());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Fills `order` with the block position of each record in index order. An empty `order` with Ok
// means that the records are to be taken as they lie, which is also the answer to a missing or
// damaged index. Lack of memory is the one failure handed to the caller.
uint32_t SRTempStreamMgrInt::readOlderIndex(uint32_t recordCount, std::vector<uint32_t>& order)
{
    order.clear();
    if (!m_owner.m_hasIndex || m_owner.m_streams[SRSavedRecords::IndexStream].streamNumber == 0 || recordCount == 0)
        return Status::Ok;
    std::vector<uint8_t> entries;
    bool present = false;
    const uint32_t status = explodeBlock(SRSavedRecords::IndexStream, uint64_t{SRIndex::EntrySize} * recordCount, entries, present);
    if (status == Status::MemoryFull)
        return status;
    // Without a whole index the records keep the order they lie in.
    auto unordered = [&order](const char16_t* why) {
        order.clear();
        ClearCurrentError();
        logLoading(u"Index not stored", why, 0);
        return Status::Ok;
    };
    if (status != Status::Ok || !present)
        return unordered(u"Index block missing or damaged");
    // One mark per record. There are exactly recordCount entries, each must name a record below
    // recordCount, and none may be named twice, so a list that gets through names each record
    // once.
    std::vector<uint8_t> named;
    try {
        named.assign(recordCount, 0);
        order.reserve(recordCount);
    } catch (const std::bad_alloc&) {
        order.clear();
        return ReportError(Status::MemoryFull);
    }
    for (uint32_t item = 0; item < recordCount; ++item) {
        const uint8_t* entry = entries.data() + size_t{item} * SRIndex::EntrySize;
        // An entry starts with two little-endian 16-bit numbers, the batch and the position in it.
        // Batch 2 with position 345 is record 2 * 1000 + 345 = 2345 of the block.
        const uint32_t batch = entry[0] | (uint32_t{entry[1]} << 8);
        const uint32_t position = entry[2] | (uint32_t{entry[3]} << 8);
        // The block holds its records 1000 a batch.
        const uint64_t record = uint64_t{batch} * SRRecordBatchManager::RecordsPerBatch + position;
        // A position of 1000 or more is refused even if the sum would name a real record: batch 0
        // with position 1200 would otherwise pass for batch 1 with position 200.
        if (position >= SRRecordBatchManager::RecordsPerBatch || record >= recordCount)
            return unordered(u"Index entry outside the records");
        if (named[record])
            return unordered(u"Index names a record twice");
        named[record] = 1;
        order.push_back(static_cast<uint32_t>(record));
    }
    return Status::Ok;
}

// Takes in data of the older formats by expanding the whole record and formula blocks and adding
// the records one by one, as if they had just been read. Afterwards the object has nothing left in
// the file and looks like freshly read data in the current format, so the code that saves or
// detaches needs no special case for it.
uint32_t SRTempStreamMgrInt::prepareOlderData()
{
    auto fail = [](uint32_t status) { return ReportError(SRDataStatus::SavedDataFailed, status); };
    const bool loaded = m_owner.m_streams[SRSavedRecords::RecordStream].streamNumber != 0
        || m_owner.m_streams[SRSavedRecords::MemoStream].streamNumber != 0
        || m_owner.m_streams[SRSavedRecords::FormulaStream].streamNumber != 0
        || m_owner.m_streams[SRSavedRecords::IndexStream].streamNumber != 0;
    // The library is asked for just when there is an older block to expand. If it cannot be
    // loaded, the user is told and the distinct status NotImplemented goes back without the
    // SavedDataFailed report used for the other failures.
    if (loaded && !LoadImplodeLibrary()) {
        logLoading(u"Old Saved Data was skipped because implode.dll could not be loaded");
        (void)MessageBoxFromResources(ErrorCaption, OlderDataDiscardedText, MB_OK | MB_ICONEXCLAMATION);
        return ReportError(Status::NotImplemented);
    }
    logLoading(u"Loading saved data for pre-8.0");
    const uint32_t recordCount = m_owner.m_loadedRecordCount;
    const uint32_t recordLength = m_owner.m_savedRecordLength;
    const uint32_t formulaLength = m_owner.m_savedFormulaRecordLength;
    SRRecordStore* store = m_owner.m_store.get();
    // The memo values of these formats lie in one block of their own layout,
    // which is not taken in.
    if (recordCount > 0 && (m_owner.m_databaseMemos || m_owner.m_formulaMemos))
        return fail(ReportError(Status::NotSupported));
    if (recordCount > 0 && (!store || !m_owner.m_loadedFrom.manager))
        return fail(ReportError(Status::MemoryFull));
    std::vector<uint8_t> records;
    std::vector<uint8_t> formulas;
    bool present = false;
    // With a record length of 0 there are no database fields and so no block to expect. Otherwise
    // the block is required, because unlike formula values its contents cannot be computed again.
    if (recordCount > 0 && recordLength > 0) {
        if (const uint32_t status = explodeBlock(SRSavedRecords::RecordStream, uint64_t{recordLength} * recordCount, records, present))
            return fail(status);
        if (!present)
            return fail(ReportError(SRDataStatus::MissingTempStream));
    }
    bool formulasInvalid = false;
    if (recordCount > 0 && formulaLength > 0) {
        // A missing or short formula block is no error: the formula
        // records are computed again.
        const uint32_t status = explodeBlock(SRSavedRecords::FormulaStream, uint64_t{formulaLength} * recordCount, formulas, present);
        if (status != Status::Ok || !present) {
            if (status == Status::MemoryFull)
                return fail(status);
            ClearCurrentError();
            logLoading(u"Will invalidate formulas", u"Number of batch items different from number of records", 0);
            formulasInvalid = true;
            // A single zeroed formula record is enough, since the loop below points each record at
            // it. The error is cleared first, so that a failure that was dealt with does not stay
            // behind as the current one.
            formulas.assign(size_t{formulaLength}, 0);
        }
    }
    // The records are numbered in the index's order when there is a whole
    // one, else as they lie in the block; either way they are then in
    // reading order, which a save keeps.
    std::vector<uint32_t> order;
    if (const uint32_t status = readOlderIndex(recordCount, order))
        return fail(status);
    for (uint32_t number = 0; number < recordCount; ++number) {
        // `number` is the place in reading order and `at` the place in the block. With an order of
        // 2, 0, 1 the first record added is the third of the block, at byte 2 * recordLength.
        const size_t at = order.empty() ? number : order[number];
        SRRecordParts parts;
        parts.database = recordLength ? records.data() + at * recordLength : nullptr;
        // `at` must not be used when the formulas are invalid: the buffer then holds one record,
        // and offset 0 is the only one inside it.
        parts.formula = formulaLength ? formulas.data() + (formulasInvalid ? 0 : at * formulaLength) : nullptr;
        if (const uint32_t status = m_owner.addRecord(parts, nullptr, nullptr, false))
            return fail(status);
    }
    if (recordCount > 0) {
        // Adding records has to be closed before the store is told its order. The index is then
        // reset, since the records were numbered in the order the old one gave and applying it
        // again would sort them twice.
        if (const uint32_t status = m_owner.finishFirstPass())
            return fail(status);
        m_owner.m_inReadingOrder = 1;
        store->setInReadingOrder(true);
        store->resetIndex();
    }
    // The old index has served its purpose through the order of the records. The formula flag
    // carries the loss of the formula block on, so that the placeholder values are not taken for
    // results.
    m_owner.m_hasIndex = 0;
    m_owner.m_formulasInvalid = formulasInvalid ? 1 : 0;
    // The data now lives in batches of the current format, written anew on
    // the next save.
    m_owner.releaseLoadedStreams();
    // Number, place and current flag are cleared for each stream. Otherwise saveStream could take
    // the old imploded block for unchanged data and copy it into a file of the current format.
    for (uint32_t stream = 0; stream < SRSavedRecords::StreamCount; ++stream) {
        m_owner.m_streams[stream].streamNumber = 0;
        m_owner.m_streams[stream].first = 0;
        m_owner.m_streams[stream].second = 0;
        m_owner.m_streamCurrent[stream] = 0;
    }
    // Changed after the expansion has succeeded, together with m_prepared. Until then the old
    // format number keeps prepareLoadedData on this path.
    m_owner.m_savedFormat = SRSavedRecords::CurrentFormat;
    m_owner.m_prepared = 1;
    return Status::Ok;
}
