// The saved records' description in the data source's archive (records 44,
// 45, the sort field infos, 46) and their batches in the permanent streams.
#include "data/saved/SRSavedRecords.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRMemos.h"
#include "data/saved/SRRecordBatchManager.h"
#include "data/saved/SRTempStreamMgrInt.h"
#include "data/saved/SRZCompressor.h"
#include "data/saved/SavedStatus.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/object/CSArchive.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/utilities/CSStatusSink.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

// The name under which the permanent stream manager finds a stream, and the version word stored
// beside its number in the description. resetStreamInfo takes both from the table below, and Save
// sets the word again, so a version read from an older archive is not carried into the newly
// written description.
struct StreamName {
    const char16_t* name;
    uint16_t version;
};

// By SRSavedRecords::StreamIndex.
constexpr StreamName StreamNames[SRSavedRecords::StreamCount] = {
    {u"SavedRecordsStream", SRSavedRecords::BatchStreamVersion},
    {u"MemoValuesStream", SRSavedRecords::BatchStreamVersion},
    {u"FormulaRecordsStream", SRSavedRecords::BatchStreamVersion},
    {u"IndexStream", SRSavedRecords::BatchStreamVersion},
    {u"DatabaseSpilledFields", SRSavedRecords::SpillStreamVersion},
    {u"FormulaSpilledFields", SRSavedRecords::SpillStreamVersion},
};

// The order of the placements in record 45: record, formula, index, memo.
constexpr SRSavedRecords::StreamIndex PlacementOrder[4] = {SRSavedRecords::RecordStream,
    SRSavedRecords::FormulaStream, SRSavedRecords::IndexStream, SRSavedRecords::MemoStream};
// The order of the stream table: record, memo, formula, index.
constexpr SRSavedRecords::StreamIndex TableOrder[4] = {SRSavedRecords::RecordStream, SRSavedRecords::MemoStream,
    SRSavedRecords::FormulaStream, SRSavedRecords::IndexStream};

// A stream is copied in pieces of this size.
constexpr uint32_t CopyPiece = 0x10000;

// A record-format error of the archive, or a read past a record's end, is
// damage.
uint32_t asDamage(uint32_t status)
{
    // Either status means that the record stopped before a field its layout calls for. Callers
    // then see a single status for cut-off data, with the first one handed on as the cause. Other
    // statuses, such as a full memory, pass through unchanged.
    if (status == Status::ReadPastEndOfTslvRecord || status == Status::EndOfFile)
        return ReportError(Status::InvalidTlvRecord, status);
    return status;
}

} // namespace

// Forgets the stream numbers and placements without giving back references. m_streamLoaded and
// m_loadedNumbers are the record of what addRef was called for, so releaseLoadedStreams has to run
// before this whenever references are held; afterwards it would find nothing to release.
void SRSavedRecords::resetStreamInfo()
{
    for (uint32_t stream = 0; stream < StreamCount; ++stream) {
        DSPmtStreamInfo& info = m_streams[stream];
        info.streamNumber = 0;
        info.baseName = StreamNames[stream].name;
        info.word = StreamNames[stream].version;
        info.first = 0;
        info.second = 0;
    }
    m_streamLoaded.fill(0);
    m_loadedNumbers.fill(0);
}

void SRSavedRecords::releaseLoadedStreams()
{
    for (uint32_t stream = 0; stream < StreamCount; ++stream) {
        if (!m_streamLoaded[stream])
            continue;
        // The flag is cleared before the release, so a second call finds nothing to give back for
        // this stream.
        m_streamLoaded[stream] = 0;
        // The number comes from m_loadedNumbers and not from m_streams, because allocateStreams
        // may have given the stream a new number since the reference was taken. The document and
        // storage are likewise those of the load.
        if (m_loadedFrom.manager)
            (void)m_loadedFrom.manager->releasePermStream(m_loadedNumbers[stream], StreamNames[stream].name,
                m_loadedFrom.storage, m_loadedFrom.document, false);
    }
    m_loadedNumbers.fill(0);
    m_loadedFrom = SRPermanentStreams();
}

// Opens a stream of the file the data was loaded from, taking one reference the first time so that
// releaseLoadedStreams can give it back later. The result is null when the stream has no number,
// when there is no source manager, or when the opening or the reference fails, so callers must
// check it.
CSFileBase* SRSavedRecords::openLoadedStream(StreamIndex stream)
{
    const uint32_t number = m_streams[stream].streamNumber;
    if (number == 0 || !m_loadedFrom.manager)
        return nullptr;
    // The reference for this number is already held. It is not counted again, since
    // releaseLoadedStreams gives back one for each flagged stream, however often the stream was
    // opened.
    if (m_streamLoaded[stream] && m_loadedNumbers[stream] == number)
        return m_loadedFrom.manager->openPermStream(number, StreamNames[stream].name, DSPmtStreamMgr::ReadMode,
            m_loadedFrom.document, m_loadedFrom.storage);
    CSFileBase* file = m_loadedFrom.manager->openPermStream(number, StreamNames[stream].name,
        DSPmtStreamMgr::ReadMode, m_loadedFrom.document, m_loadedFrom.storage);
    if (!file || m_loadedFrom.manager->addRef(number, StreamNames[stream].name, m_loadedFrom.storage) != Status::Ok)
        return nullptr;
    m_streamLoaded[stream] = 1;
    m_loadedNumbers[stream] = number;
    return file;
}

const char16_t* SRSavedRecords::streamName(StreamIndex stream)
{
    return stream < StreamCount ? StreamNames[stream].name : u"";
}

uint32_t SRSavedRecords::prepareLoadedData()
{
    return SRTempStreamMgrInt(*this).prepareLoadedData();
}

uint32_t SRSavedRecords::detachFromFile(bool copyData)
{
    return SRTempStreamMgrInt(*this).detachFromFile(copyData);
}

// Finishes a save that went to another file than the one the data was loaded from. Without a
// pending request, or when both are the same file, nothing is left to do and the loaded streams
// stay in use.
uint32_t SRSavedRecords::reattachSavedData()
{
    if (!m_reattachPending)
        return Status::Ok;
    // The request is dropped before the work starts, so it is carried out at most once: after a
    // failure below, a further call returns Ok without trying again.
    m_reattachPending = 0;
    if (!m_loadedFrom.manager || m_loadedFrom.isSameFileAs(m_streamsOwner))
        return Status::Ok;
    // Owner and current flags are set aside because they describe the finished save, while
    // detachFromFile works on the older file. They are put back after it succeeds, so that a
    // following save to the same target recognizes its own streams and keeps their numbers.
    const SRPermanentStreams savedTo = m_streamsOwner;
    const std::array<uint16_t, StreamCount> current = m_streamCurrent;
    if (const uint32_t status = detachFromFile(true))
        return status;
    // The save wrote every stream of this data into savedTo as it is.
    m_streamsOwner = savedTo;
    m_streamCurrent = current;
    return Status::Ok;
}

// Saving.

uint32_t SRSavedRecords::prepareForSaving()
{
    // Batches queued earlier are finished first, so that the steps below start with no compression
    // under way. The order then matters: ending the pass and flushing the memos both hand over
    // further batches, which is why the queues are drained a second time before memo data is
    // placed.
    if (const uint32_t status = drainCompressionQueues())
        return ReportError(SRDataStatus::PrepareDatabaseFailed, status);
    // An unfinished first pass is ended here, so that the save sees its last batches too. The
    // failure is reported as a database or a formula one, depending on whether the store has a
    // database manager.
    if (m_store && !m_store->isPassFinished()) {
        if (const uint32_t status = m_store->finishFirstPass())
            return ReportError(m_store->getDatabaseManager() ? SRDataStatus::PrepareDatabaseFailed
                                                             : SRDataStatus::PrepareFormulaFailed,
                status);
        m_passFinished = 1;
    }
    // Each memo store is paired with the status its failures are reported under, so the two loops
    // below share one table. A store that does not exist is null here and is passed over.
    const std::pair<SRMemos*, uint32_t> stores[] = {{m_databaseMemos.get(), SRDataStatus::PrepareDatabaseMemosFailed},
        {m_formulaMemos.get(), SRDataStatus::PrepareFormulaMemosFailed}};
    for (const auto& [memos, failure] : stores) {
        if (!memos)
            continue;
        if (const uint32_t status = memos->flush())
            return ReportError(failure, status);
    }
    // The batches closed just now went to the worker.
    if (const uint32_t status = drainCompressionQueues())
        return ReportError(SRDataStatus::PrepareDatabaseFailed, status);
    // Loaded memo data not read yet is placed now: its old place may be
    // written over by this save.
    for (const auto& [memos, failure] : stores) {
        if (!memos)
            continue;
        for (uint32_t batch = 0; batch < memos->getBatches().getBatchCount(); ++batch) {
            // Only a relative batch that has no base yet needs placing; one with a base was placed
            // before and is left where it is.
            if (!memos->isBatchRelative(batch) || memos->getBatchBase(batch) != SRMemos::NoBase)
                continue;
            if (const uint32_t status = placeMemoBatchData(*memos, batch))
                return ReportError(failure, status);
        }
    }
    return Status::Ok;
}

// Decides which streams this save needs and gives each a number; the others get zero, which Save
// and the description take as "no stream". Saving into the same file keeps a number that is
// already there: stream 12 stays 12. Saving into another file replaces it by that document's next
// object number, as 12 may belong to something else there.
uint32_t SRSavedRecords::allocateStreams(const SRPermanentStreams& target)
{
    const bool records = getRecordCount() > 0;
    const SRRecordBatchManager* database = m_store ? m_store->getDatabaseManager() : nullptr;
    const SRRecordBatchManager* formula = m_store ? m_store->getFormulaManager() : nullptr;
    std::array<bool, StreamCount> wanted{};
    // The database memos go with the record stream, so it is needed for them even without a
    // database manager. MemoStream depends on the formula memos alone.
    wanted[RecordStream] = records && (database || m_databaseMemos);
    // A spill stream is needed when batches hold spilled fields now, and also when the stream is
    // still marked current from the last save, so that its number is not dropped.
    wanted[DatabaseSpillStream] = records && (hasSpilledFields(DatabaseSpillKind) || m_streamCurrent[DatabaseSpillStream]);
    wanted[MemoStream] = records && m_formulaMemos != nullptr;
    // A formula stream that already had a number stays wanted even if its manager has no batches
    // at the moment.
    wanted[FormulaStream] = records && formula && (m_streams[FormulaStream].streamNumber != 0 || formula->getBatchCount() != 0);
    wanted[FormulaSpillStream] =
        wanted[FormulaStream] && (hasSpilledFields(FormulaSpillKind) || m_streamCurrent[FormulaSpillStream]);
    // The stored order is dropped before every save.
    wanted[IndexStream] = false;
    // This has to be compared before Save moves m_streamsOwner to the target at its end. Here it
    // still names the file in which the present numbers are valid.
    const bool sameTarget = m_streamsOwner.isSameFileAs(target);
    for (uint32_t stream = 0; stream < StreamCount; ++stream) {
        DSPmtStreamInfo& info = m_streams[stream];
        if (!wanted[stream]) {
            info.streamNumber = 0;
            continue;
        }
        if (info.streamNumber != 0 && sameTarget)
            continue;
        if (!target.document)
            return ReportError(Status::MemoryFull);
        info.streamNumber = target.document->nextObjectNumber();
    }
    return Status::Ok;
}

// Writes the sort count as a record of its own, then opens the description record and leaves it
// open. writeDescriptionRest goes on inside it and Save ends it, so the three must run in that
// order.
uint32_t SRSavedRecords::writeDescriptionStart(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(SortRecordTag, DescriptionVersion, 4);
    // The loader reads exactly as many sort field infos as this count says, so the cap has to
    // agree with the loop in Save, which also stops at 0xFFFF fields.
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(std::min<size_t>(m_sortInfo.fields.size(), 0xFFFF)));
    if (status == Status::Ok)
        status = archive.endRecord();
    // One long value widens both lengths, since the reader chooses the width by the record's
    // version alone. With lengths of 70000 and 200 both are written as 32 bits under the wide
    // version; with 65535 and 200 both still fit into 16 bits.
    const bool wide = m_savedRecordLength > 0xFFFF || m_savedFormulaRecordLength > 0xFFFF;
    if (status == Status::Ok)
        status = archive.beginRecord(DescriptionTag, wide ? WideDescriptionVersion : DescriptionVersion, 4);
    auto length = [&](uint32_t value) {
        return wide ? archive.writeDword(value) : archive.writeWord(static_cast<uint16_t>(value));
    };
    if (status == Status::Ok)
        status = length(m_savedRecordLength);
    if (status == Status::Ok)
        status = archive.writeWord(m_layout.databaseMemoCount);
    if (status == Status::Ok)
        status = length(m_savedFormulaRecordLength);
    if (status == Status::Ok)
        status = archive.writeDword(getRecordCount());
    // Five flags as shorts, in the order in which readDescription takes them back. The fields
    // carry no tags, so a change of order here would silently give one flag the value of another.
    for (uint16_t flag : {m_inReadingOrder, savedFlag2, m_memosEnabled, m_passFinished, m_unevenBatches}) {
        if (status == Status::Ok)
            status = archive.writeShort(static_cast<int16_t>(flag));
    }
    if (status == Status::Ok)
        status = archive.writeWord(sortState);
    return status;
}

// Continues the open description record. The order of the fields is the format: loadStreamInfo
// reads the same sequence, and a field added anywhere but at the end would shift everything after
// it.
uint32_t SRSavedRecords::writeDescriptionRest(CSRecordArchive& archive)
{
    uint32_t status = Status::Ok;
    for (StreamIndex stream : TableOrder) {
        if (status == Status::Ok)
            status = archive.writeDword(m_streams[stream].streamNumber);
        if (status == Status::Ok)
            status = archive.writeWord(m_streams[stream].word);
    }
    if (status == Status::Ok)
        status = archive.writeShort(static_cast<int16_t>(m_hasIndex));
    for (StreamIndex stream : PlacementOrder) {
        if (status == Status::Ok)
            status = archive.writeDword(m_streams[stream].first);
        if (status == Status::Ok)
            status = archive.writeDword(m_streams[stream].second);
    }
    if (status == Status::Ok)
        status = archive.writeDword(m_memoStreamOffset);
    if (status == Status::Ok)
        status = archive.writeDword(m_memoStreamLength);
    // The counts are stored as 16-bit words. A collection with 65536 headers would be written as 0
    // and its headers then taken for other fields, so such a save is refused.
    if (m_recordHeaders.size() > 0xFFFF || m_formulaHeaders.size() > 0xFFFF || m_indexHeaders.size() > 0xFFFF
        || m_memoHeaders.size() > 0xFFFF)
        return ReportError(Status::NotSupported);
    // The fourth count is the number of memo batches among the record headers, not the size of
    // m_memoHeaders; that one follows after the three header arrays.
    for (size_t count : {m_recordHeaders.size(), m_formulaHeaders.size(), m_indexHeaders.size(), size_t{m_memoBatchCount}}) {
        if (status == Status::Ok)
            status = archive.writeWord(static_cast<uint16_t>(count));
    }
    for (const SRBatchHeaderCollection* headers : {&m_recordHeaders, &m_formulaHeaders, &m_indexHeaders}) {
        for (size_t index = 0; status == Status::Ok && index < headers->size(); ++index)
            status = (*headers)[index]->store(archive);
    }
    // The formula memo batches are counted apart from the database ones:
    // the two stores batch their blocks by their own memo counts.
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_memoHeaders.size()));
    for (size_t index = 0; status == Status::Ok && index < m_memoHeaders.size(); ++index)
        status = m_memoHeaders[index]->store(archive);
    // The spill streams come last because the reader takes them only when bytes are left in the
    // record. A record that ends before them can still be loaded.
    for (StreamIndex stream : {DatabaseSpillStream, FormulaSpillStream}) {
        if (status == Status::Ok)
            status = archive.writeDword(m_streams[stream].streamNumber);
        if (status == Status::Ok)
            status = archive.writeWord(m_streams[stream].word);
        if (status == Status::Ok)
            status = archive.writeDword(m_streams[stream].first);
        if (status == Status::Ok)
            status = archive.writeDword(m_streams[stream].second);
    }
    return status;
}

// Writes the batches into the target's streams first and the description into the archive
// afterwards, because the description holds the stream numbers, placements and batch headers as
// they stand after the streams were written. Ownership moves to the target only once everything
// has succeeded.
uint32_t SRSavedRecords::Save(CSRecordArchive& archive, const SRPermanentStreams& target, uint16_t format)
{
    if (!target.manager)
        return ReportError(SRDataStatus::SavedDataFailed, ReportError(Status::MemoryFull));
    // Loaded data is made readable first: its memo data is placed before
    // this save may write over where it came from.
    if (const uint32_t status = prepareLoadedData())
        return status;
    if (const uint32_t status = prepareForSaving())
        return status;
    // The stored order is dropped before every save: the index stream and
    // its headers are written empty.
    resetIndex();
    // Read again from the store, since prepareForSaving may just have finished the pass. Both
    // values go into the description.
    if (m_store) {
        m_passFinished = m_store->isPassFinished() ? 1 : 0;
        m_unevenBatches = m_store->hasUnevenBatches() ? 1 : 0;
    }
    // Progress runs over what a save may deflate: the batches' images (the
    // stored ones are no longer), the memo data and the spilled values.
    uint64_t total = 0;
    for (uint32_t index : {DatabaseRecordManager, FormulaRecordManager, DatabaseMemoManager, FormulaMemoManager}) {
        SRBatchManager* manager = getBatchManager(index);
        if (!manager)
            continue;
        total += manager->getTotalImageSize(false);
        for (uint32_t batch = 0; batch < manager->getBatchCount(); ++batch) {
            // Only record batches can have spilled fields; the cast yields null for batches of
            // another type, which add nothing here.
            if (const auto* records = dynamic_cast<const SRRecordBatch*>(manager->getBatch(batch)))
                total += records->hasSpilledFields() ? records->getSpillLength() : 0;
        }
    }
    for (SRMemos* memos : {m_databaseMemos.get(), m_formulaMemos.get()}) {
        for (uint32_t batch = 0; memos && batch < memos->getBatches().getBatchCount(); ++batch)
            total += memos->getBatchDataSize(batch);
    }
    if (m_progress)
        m_progress->statusStart();
    SRTempStreamMgrInt streams(*this);
    // The sum is built in 64 bits and capped, as the context takes 32. A total of 5,000,000,000
    // bytes becomes 4,294,967,295, where a plain cast would leave 705,032,704 and the progress
    // would run far past its end.
    SRTempStreamMgrInt::SaveContext context(m_progress, static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX)));
    context.target = target;
    // Numbers, placements and owner are copied before allocateStreams changes the numbers, so the
    // context still tells where the data was kept until now.
    context.before = m_streams;
    context.beforeOwner = m_streamsOwner;
    if (const uint32_t status = allocateStreams(target))
        return ReportError(SRDataStatus::SavedDataFailed, status);
    // The new format applies only while the streams and the description are written. The former
    // value is put back below, whether the save succeeds or fails.
    const uint16_t formatBefore = m_savedFormat;
    m_savedFormat = format;
    for (uint32_t stream = 0; stream < StreamCount; ++stream)
        m_streams[stream].word = StreamNames[stream].version;
    uint32_t status = Status::Ok;
    // Without records allocateStreams has given every stream the number zero, so nothing is
    // written and the block below empties the headers and placements.
    if (getRecordCount() > 0) {
        for (StreamIndex stream : {RecordStream, DatabaseSpillStream, FormulaStream, FormulaSpillStream, MemoStream}) {
            status = streams.saveStream(context, stream);
            if (status != Status::Ok)
                break;
        }
    }
    if (status == Status::Ok) {
        // A stream without a number holds nothing in the target, so headers left from earlier
        // would describe batches that a loader cannot find. The memo batch count goes together
        // with the record headers because it counts a part of them, and loadStreamInfo refuses a
        // memo count above the record count.
        if (m_streams[RecordStream].streamNumber == 0) {
            m_recordHeaders.clear();
            m_memoBatchCount = 0;
        }
        if (m_streams[FormulaStream].streamNumber == 0)
            m_formulaHeaders.clear();
        if (m_streams[MemoStream].streamNumber == 0)
            m_memoHeaders.clear();
        for (StreamIndex stream : {RecordStream, FormulaStream, MemoStream, IndexStream, DatabaseSpillStream,
                 FormulaSpillStream}) {
            if (m_streams[stream].streamNumber == 0) {
                m_streams[stream].first = 0;
                m_streams[stream].second = 0;
            }
        }
    }
    if (status == Status::Ok)
        status = writeDescriptionStart(archive);
    if (status == Status::Ok)
        status = writeDescriptionRest(archive);
    if (status == Status::Ok)
        status = archive.endRecord();
    for (size_t index = 0; status == Status::Ok && index < m_sortInfo.fields.size() && index < 0xFFFF; ++index)
        status = m_sortInfo.fields[index]->store(archive);
    // The indexes stand between the sort field infos and the end record, the place where
    // loadSavedRecords looks for their header tag.
    if (SRSavedRecordsIndexes* indexes = getIndexes(); indexes && status == Status::Ok)
        status = indexes->store(archive, target);
    if (status == Status::Ok)
        status = archive.beginRecord(EndTag, DescriptionVersion, 0);
    if (status == Status::Ok)
        status = archive.endRecord();
    m_savedFormat = formatBefore;
    // The total is reported as done even if less had to be deflated than was estimated, so the
    // display ends full.
    if (m_progress)
        m_progress->reportProgress(context.compressor.getTotal(), context.compressor.getTotal(), 0, 0);
    if (status != Status::Ok) {
        // What was written is no longer known to be whole.
        markChanged();
        return ReportError(SRDataStatus::SavedDataFailed, status);
    }
    // From here on the stream numbers are valid in the target. A next save compares its own target
    // with this owner to decide whether they can be kept.
    m_streamsOwner = target;
    for (uint32_t stream = 0; stream < StreamCount; ++stream)
        m_streamCurrent[stream] = m_streams[stream].streamNumber != 0 ? 1 : 0;
    return Status::Ok;
}

// Loading.

uint32_t SRSavedRecords::loadStreamInfo(CSRecordArchive& archive)
{
    // Reads on inside the description record opened by readDescription. Several parts are
    // optional: when the record has no bytes left at such a point, the reading ends with Ok and
    // the members not reached keep the values they had.
    SRTempStreamMgrInt::logLoading(u"Loading saved records stream info");
    for (StreamIndex stream : TableOrder) {
        uint32_t status = archive.readDword(m_streams[stream].streamNumber);
        if (status == Status::Ok)
            status = archive.readWord(m_streams[stream].word);
        if (status != Status::Ok)
            return asDamage(status);
        // Newer data than this reader knows: the rest is not read.
        if (m_streams[stream].word > BatchStreamVersion)
            return Status::Ok;
    }
    int16_t flag = 0;
    if (const uint32_t status = archive.readShort(flag))
        return asDamage(status);
    m_hasIndex = flag != 0 ? 1 : 0;
    if (archive.bytesLeftInRecord() == 0)
        return Status::Ok;
    for (StreamIndex stream : PlacementOrder) {
        uint32_t status = archive.readDword(m_streams[stream].first);
        if (status == Status::Ok)
            status = archive.readDword(m_streams[stream].second);
        if (status != Status::Ok)
            return asDamage(status);
    }
    if (archive.bytesLeftInRecord() > 0) {
        uint32_t status = archive.readDword(m_memoStreamOffset);
        if (status == Status::Ok)
            status = archive.readDword(m_memoStreamLength);
        if (status != Status::Ok)
            return asDamage(status);
    }
    // The batch headers exist only from FirstHeaderFormat on, so m_savedFormat must already hold
    // the format of the file being read when this runs.
    if (m_savedFormat < FirstHeaderFormat || archive.bytesLeftInRecord() == 0)
        return Status::Ok;
    m_recordHeaders.clear();
    m_formulaHeaders.clear();
    m_indexHeaders.clear();
    m_memoHeaders.clear();
    uint16_t counts[4] = {};
    for (uint16_t& count : counts) {
        if (const uint32_t status = archive.readWord(count))
            return asDamage(status);
    }
    // The fourth count says how many of the record headers belong to memo batches, so it cannot
    // exceed the first. With 10 record headers, 0 to 10 are valid and 11 is damage.
    if (counts[3] > counts[0])
        return ReportError(Status::InvalidTlvRecord);
    m_memoBatchCount = counts[3];
    SRBatchHeaderCollection* arrays[3] = {&m_recordHeaders, &m_formulaHeaders, &m_indexHeaders};
    auto readHeaders = [&archive](SRBatchHeaderCollection& headers, uint32_t count) {
        for (uint32_t index = 0; index < count; ++index) {
            // Each header is a record of its own, so the archive's bytes
            // bound how many can be made.
            std::unique_ptr<SRBatchHeader> header(new (std::nothrow) SRBatchHeader());
            if (!header)
                return ReportError(Status::MemoryFull);
            if (const uint32_t status = header->load(archive))
                return asDamage(status);
            // Growing the collection may throw where the header's own allocation returns null;
            // both end as MemoryFull, and the headers appended so far stay in the collection.
            try {
                headers.push_back(std::move(header));
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
        return Status::Ok;
    };
    for (int array = 0; array < 3; ++array) {
        if (const uint32_t status = readHeaders(*arrays[array], counts[array]))
            return status;
    }
    // A memo stream word of 0x700 or less comes without a count of formula memo headers. Reading
    // one anyway would take the bytes of the next field for it.
    if (m_streams[MemoStream].word > 0x700) {
        uint16_t memoCount = 0;
        if (const uint32_t status = archive.readWord(memoCount))
            return asDamage(status);
        if (const uint32_t status = readHeaders(m_memoHeaders, memoCount))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        for (StreamIndex stream : {DatabaseSpillStream, FormulaSpillStream}) {
            DSPmtStreamInfo& info = m_streams[stream];
            uint32_t status = archive.readDword(info.streamNumber);
            if (status == Status::Ok)
                status = archive.readWord(info.word);
            if (status == Status::Ok)
                status = archive.readDword(info.first);
            if (status == Status::Ok)
                status = archive.readDword(info.second);
            if (status != Status::Ok)
                return asDamage(status);
        }
    }
    return Status::Ok;
}

// Finds the sort record and the description record and reads their fields into locals. The object
// is cleared and changed only after all of these have been read and checked, so damage found up to
// there leaves it as it was.
uint32_t SRSavedRecords::readDescription(CSRecordArchive& archive, uint16_t& sortCount)
{
    uint16_t version = DescriptionVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(SortRecordTag, version, EndTag, length))
        return status;
    SRTempStreamMgrInt::logLoading(u"Loading saved records", u"defaultSchema", version);
    if (const uint32_t status = archive.readWord(sortCount))
        return asDamage(status);
    if (const uint32_t status = archive.skipRestOfRecord())
        return status;
    // The variable goes in as the wide version and is looked at again after the call, where it
    // decides whether the lengths are read as 32 or 16 bits.
    version = WideDescriptionVersion;
    if (const uint32_t status = archive.findRecord(DescriptionTag, version, EndTag, length))
        return status;
    const bool wide = version >= WideDescriptionVersion;
    auto readLength = [&](uint32_t& value) {
        if (wide)
            return archive.readDword(value);
        uint16_t narrow = 0;
        const uint32_t status = archive.readWord(narrow);
        value = narrow;
        return status;
    };
    // Starts as a copy because the record holds only some of the layout's members; the others keep
    // their present values.
    SRSavedRecordsLayout layout = m_layout;
    uint32_t recordCount = 0;
    uint32_t status = readLength(layout.recordLength);
    if (status == Status::Ok)
        status = archive.readWord(layout.databaseMemoCount);
    if (status == Status::Ok)
        status = readLength(layout.formulaRecordLength);
    if (status == Status::Ok)
        status = archive.readDword(recordCount);
    int16_t flags[5] = {};
    for (int16_t& flag : flags) {
        if (status == Status::Ok)
            status = archive.readShort(flag);
    }
    uint16_t state = 0;
    if (status == Status::Ok)
        status = archive.readWord(state);
    if (status != Status::Ok)
        return asDamage(status);
    // The saved lengths make the managers; a memo count that no block can
    // hold, or a record part longer than any layout makes, is damage.
    if (layout.databaseMemoCount > 5461 || layout.recordLength > MostRecordLength
        || layout.formulaRecordLength > MostRecordLength)
        return ReportError(Status::InvalidTlvRecord);
    clearState();
    m_layout = layout;
    m_savedRecordLength = layout.recordLength;
    m_savedFormulaRecordLength = layout.formulaRecordLength;
    m_loadedRecordCount = recordCount;
    m_inReadingOrder = flags[0] != 0 ? 1 : 0;
    savedFlag2 = static_cast<uint16_t>(flags[1]);
    m_memosEnabled = static_cast<uint16_t>(flags[2]);
    m_passFinished = flags[3] != 0 ? 1 : 0;
    m_unevenBatches = flags[4] != 0 ? 1 : 0;
    sortState = state;
    // This must follow clearState, which would otherwise undo it, and must come before the record
    // is skipped, since the stream info lies in the same record.
    if (const uint32_t loaded = loadStreamInfo(archive))
        return loaded;
    // loadStreamInfo may stop early, at a newer stream version or an older format. Skipping the
    // remainder puts the archive at the next record in each case.
    return archive.skipRestOfRecord();
}

uint32_t SRSavedRecords::loadSavedRecords(CSRecordArchive& archive, const SRPermanentStreams& source, uint16_t format)
{
    SRTempStreamMgrInt::logLoading(u"Loading saved records");
    const uint16_t formatBefore = m_savedFormat;
    m_savedFormat = format;
    SRTempStreamMgrInt::logLoading(u"Loading saved records", u"Saved format", format);
    uint16_t sortCount = 0;
    uint32_t status = readDescription(archive, sortCount);
    if (status == Status::Ok) {
        // Marks the data as described but not yet prepared; Save calls prepareLoadedData for that.
        // The managers come after readDescription because they are made from the lengths it has
        // just set.
        m_prepared = 0;
        m_loadedFrom = source;
        m_streamsOwner = source;
        status = createBatchManagers(m_batchByteLimit);
    }
    // Zero turns off the correction of string key lengths in SRSortFieldInfo::load, as no item
    // size is known here.
    const uint32_t itemBytes = 0;
    for (uint32_t index = 0; status == Status::Ok && index < sortCount; ++index) {
        SRSortFieldInfo info;
        status = info.load(archive, itemBytes);
        // A duplicate is dropped without an error. Its record has been read all the same, so the
        // archive stays in step with sortCount.
        if (status == Status::Ok)
            (void)m_sortInfo.addUnlessPresent(info);
    }
    uint16_t version = DescriptionVersion;
    uint32_t length = 0;
    // The indexes stored between are read when someone takes them, else
    // passed by; indexes that cannot be read leave the records readable.
    SRSavedRecordsIndexes* indexes = getIndexes();
    bool indexed = false;
    if (status == Status::Ok && indexes)
        status = archive.peekRecordTag(SRSavedRecordsIndexes::HeaderTag, indexed);
    // The status stays Ok and only the reported error is cleared. The search for the end record
    // below then passes over whatever the indexes left unread.
    if (status == Status::Ok && indexed && indexes->load(archive, source) != Status::Ok)
        ClearCurrentError();
    if (status == Status::Ok)
        status = archive.findRecord(EndTag, version, 0xFFFF, length);
    if (status == Status::Ok)
        status = archive.skipRestOfRecord();
    if (status != Status::Ok) {
        m_savedFormat = formatBefore;
        // With nothing left to prepare and no source or owner set, later calls do not reach for
        // streams of a file whose description could not be read.
        m_prepared = 1;
        m_loadedFrom = SRPermanentStreams();
        m_streamsOwner = SRPermanentStreams();
        return ReportError(SRDataStatus::SavedDataFailed, status);
    }
    return Status::Ok;
}

uint32_t SRSavedRecords::loadLegacy(CSArchive& archive, const SRPermanentStreams& source)
{
    // Every failure of this method is reported as SavedDataFailed, with the given status as its
    // cause.
    auto fail = [](uint32_t status) { return ReportError(SRDataStatus::SavedDataFailed, status); };
    uint16_t schema = 0;
    if (const uint32_t status = archive.readWordSafe(schema))
        return fail(status);
    if (schema != LegacySchema)
        return fail(ReportError(Status::BadVersion));
    // The first two are the record and formula record lengths. The last two are held to the same
    // limit of 5461 that readDescription sets for the memo count.
    uint16_t lengths[4] = {};
    for (uint16_t& value : lengths) {
        if (const uint32_t status = archive.readWordSafe(value))
            return fail(status);
    }
    uint32_t recordCount = 0;
    if (const uint32_t status = archive.readDwordSafe(recordCount))
        return fail(status);
    // One flag more than the description record has: the second one, savedFlag1, is read only
    // here, which shifts the later flags by one place.
    int16_t flags[6] = {};
    for (int16_t& flag : flags) {
        if (const uint32_t status = archive.readShortSafe(flag))
            return fail(status);
    }
    uint16_t state = 0;
    if (const uint32_t status = archive.readWordSafe(state))
        return fail(status);
    // Record, memo, formula, one no longer used, index.
    uint32_t numbers[5] = {};
    for (uint32_t& number : numbers) {
        if (const uint32_t status = archive.readDwordSafe(number))
            return fail(status);
    }
    int16_t index = 0;
    if (const uint32_t status = archive.readShortSafe(index))
        return fail(status);
    if (lengths[2] > 5461 || lengths[3] > 5461)
        return fail(ReportError(Status::InvalidTlvRecord));
    clearState();
    m_layout = SRSavedRecordsLayout{lengths[0], lengths[1], lengths[2], lengths[3]};
    m_savedRecordLength = lengths[0];
    m_savedFormulaRecordLength = lengths[1];
    m_loadedRecordCount = recordCount;
    m_inReadingOrder = flags[0] != 0 ? 1 : 0;
    savedFlag1 = static_cast<uint16_t>(flags[1]);
    savedFlag2 = static_cast<uint16_t>(flags[2]);
    m_memosEnabled = static_cast<uint16_t>(flags[3]);
    m_passFinished = flags[4] != 0 ? 1 : 0;
    m_unevenBatches = flags[5] != 0 ? 1 : 0;
    sortState = state;
    m_hasIndex = index != 0 ? 1 : 0;
    m_savedFormat = LegacySchema;
    // StreamCount marks the number that is read but not used, so the positions still match the
    // numbers array and numbers[4] reaches IndexStream. The loops below must skip it, as it is no
    // valid index into m_streams.
    const StreamIndex streams[5] = {RecordStream, MemoStream, FormulaStream, StreamCount, IndexStream};
    for (int stream = 0; stream < 5; ++stream) {
        if (streams[stream] == StreamCount)
            continue;
        m_streams[streams[stream]].streamNumber = numbers[stream];
        // Counted as loaded; its data waits for the conversion of older
        // formats.
        m_streamLoaded[streams[stream]] = numbers[stream] != 0 ? 1 : 0;
        m_loadedNumbers[streams[stream]] = numbers[stream];
    }
    m_loadedFrom = source;
    m_streamsOwner = source;
    // Each stream with a number was flagged as loaded above, so it needs one reference here for
    // releaseLoadedStreams to give back. Zero numbers were not flagged and get none.
    for (int stream = 0; stream < 5; ++stream) {
        if (streams[stream] != StreamCount && numbers[stream] != 0 && source.manager
            && source.manager->addRef(numbers[stream], StreamNames[streams[stream]].name, source.storage) != Status::Ok)
            return fail(ReportError(Status::MemoryFull));
    }
    if (const uint32_t status = createBatchManagers(m_batchByteLimit))
        return fail(status);
    m_prepared = 0;
    return Status::Ok;
}
