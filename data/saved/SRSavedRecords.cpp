/*
 * Holds a report's saved records: fixed-length database and formula parts in a record store, memo
 * values beside them, and an optional index, all cut into numbered batches. The calling thread
 * adds records and queues batches; one worker thread writes their compressed images; the calling
 * thread then marks the written batches as paged out. A key moves from the pending queue, through
 * the in-flight slot, to the compressed queue, and reads wait until their batch has left all
 * three. Managers must not be replaced while keys are queued, so resets first drain the queues or
 * drop them.
 */
#include "data/saved/SRSavedRecords.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRBatchManager.h"
#include "data/saved/SRMemos.h"
#include "data/saved/SRZCompressor.h"
#include "data/saved/SavedStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/module/CSModule.h"
#include "foundation/records/CSRecordArchiveDocument.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/utilities/CSStatusSink.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

IMPLEMENT_DYNAMIC(SRSavedRecords, CSObject)

namespace {

// Gives a failure a code to report: the current error's code if one is set, otherwise the
// fallback. A null result from a factory is thus reported with a non-zero status even when nothing
// was recorded.
uint32_t recordsCurrentCode(uint32_t fallback)
{
    const uint32_t code = GetCurrentError().getCode();
    return code != 0 ? code : fallback;
}

} // namespace

SRSavedRecords::SRSavedRecords()
{
    resetStreamInfo();
}

SRSavedRecords::~SRSavedRecords()
{
    // The worker may be writing a batch of a manager a derived object owns;
    // it is stopped there first, and here before the managers go.
    resetCompression();
    releaseLoadedStreams();
    setProgress(nullptr);
}

// Takes a reference on the new sink before giving back the old one. If both are the same object,
// the opposite order could drop its last reference and leave a dead pointer. Null just clears the
// sink.
void SRSavedRecords::setProgress(CSStatusSink* progress)
{
    if (progress)
        progress->addRef();
    if (m_progress)
        m_progress->release(&m_progress);
    m_progress = progress;
}

// Builds in two steps, as a constructor can't return a status. On success the caller holds one
// reference and gives it back with release; on any failure the half-made object is deleted here
// and null is returned.
SRSavedRecords* SRSavedRecords::create(const SRSavedRecordsLayout& layout, DSTempStreamMgr* tempStreams,
    uint32_t batchByteLimit)
{
    SRSavedRecords* records = new (std::nothrow) SRSavedRecords();
    if (!records) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    if (records->initialise(layout, tempStreams, batchByteLimit) != Status::Ok) {
        delete records;
        return nullptr;
    }
    records->addRef();
    return records;
}

uint32_t SRSavedRecords::initialise(const SRSavedRecordsLayout& layout, DSTempStreamMgr* tempStreams,
    uint32_t batchByteLimit)
{
    // The layout must be stored before the managers are created, since createBatchManagers decides
    // from its lengths and memo counts which of them exist.
    m_layout = layout;
    m_savedRecordLength = layout.recordLength;
    m_savedFormulaRecordLength = layout.formulaRecordLength;
    m_tempStreams = tempStreams;
    return createBatchManagers(batchByteLimit);
}

// Reads one field value kept outside the fixed-length record. The record number is first mapped to
// a batch, because the read must not run while the worker still holds that batch.
uint32_t SRSavedRecords::readSpilledValue(uint32_t recordNumber, bool formulaPart, uint32_t fieldOffset,
    uint32_t fieldSize, std::vector<uint8_t>& value)
{
    if (!m_store)
        return ReportError(SRDataStatus::PositionFailed, ReportError(Status::NotSupported));
    uint32_t batch = 0;
    uint32_t position = 0;
    if (const uint32_t status = m_store->mapRecordNumber(recordNumber, batch, position))
        return status;
    // A batch number at or past the count names no batch the queue could hold, so the wait is
    // skipped and the store answers for the record.
    if (batch < m_store->getBatchCount()) {
        if (const uint32_t status = waitForBatch(formulaPart ? FormulaRecordManager : DatabaseRecordManager, batch))
            return ReportError(SRDataStatus::PositionFailed, status);
    }
    return m_store->readSpilledValue(recordNumber, formulaPart ? SRSortField::FormulaPart : uint16_t{0}, fieldOffset,
        fieldSize, value);
}

void SRSavedRecords::addRef()
{
    ++m_refCount;
}

void SRSavedRecords::release()
{
    if (--m_refCount == 0)
        delete this;
}

// Creates only the parts the layout asks for: a store if either record length is non-zero, and a
// memo set for each non-zero memo count. With lengths 0 and 0 and two database memos, there is no
// store but there is a memo set, so other methods test each part for null.
uint32_t SRSavedRecords::createBatchManagers(uint32_t batchByteLimit)
{
    m_batchByteLimit = batchByteLimit;
    try {
        // The file manager is kept across resets and made only once. It has to exist before the
        // store and the memo sets, which are given its pointer.
        if (!m_batchFiles)
            m_batchFiles = std::make_unique<SRBatchFileManager>(m_tempStreams);
        if (m_layout.recordLength != 0 || m_layout.formulaRecordLength != 0) {
            m_store = std::make_unique<SRRecordStore>(this, m_batchFiles.get(), m_layout.recordLength,
                m_layout.formulaRecordLength, batchByteLimit);
            m_store->setInReadingOrder(m_inReadingOrder != 0);
        }
    } catch (const std::bad_alloc&) {
        m_store.reset();
        return ReportError(SRDataStatus::CreateManagersFailed, ReportError(Status::MemoryFull));
    }
    if (m_layout.databaseMemoCount != 0) {
        m_databaseMemos.reset(
            SRMemos::createMemos(m_batchFiles.get(), m_layout.databaseMemoCount, SRMemos::DatabaseMemoKind, this));
        if (!m_databaseMemos)
            return ReportError(SRDataStatus::CreateManagersFailed, recordsCurrentCode(Status::MemoryFull));
    }
    if (m_layout.formulaMemoCount != 0) {
        m_formulaMemos.reset(
            SRMemos::createMemos(m_batchFiles.get(), m_layout.formulaMemoCount, SRMemos::FormulaMemoKind, this));
        if (!m_formulaMemos)
            return ReportError(SRDataStatus::CreateManagersFailed, recordsCurrentCode(Status::MemoryFull));
    }
    // New managers know nothing of settings made earlier, so the remembered protection document
    // and reading order are applied again here.
    setProtectionDocument(m_protection);
    setInReadingOrder(m_inReadingOrder != 0);
    return Status::Ok;
}

// Returns to the state before any record was added. The order matters: the worker is stopped first
// because it uses the batches, then the batch owners go, and only then are the batch files
// released. The progress sink, protection document, reading order and indexes are not touched and
// carry over.
void SRSavedRecords::clearState()
{
    resetCompression();
    m_databaseMemos.reset();
    m_formulaMemos.reset();
    m_store.reset();
    releaseLoadedStreams();
    if (m_batchFiles)
        m_batchFiles->releaseAll();
    m_recordHeaders.clear();
    m_formulaHeaders.clear();
    m_indexHeaders.clear();
    m_memoHeaders.clear();
    m_memoBatchCount = 0;
    m_memoStreamOffset = 0;
    m_memoStreamLength = 0;
    m_loadedRecordCount = 0;
    m_passFinished = 0;
    m_unevenBatches = 0;
    m_hasIndex = 0;
    m_formulasInvalid = 0;
    m_memosEnabled = 1;
    m_prepared = 1;
    m_sortInfo.clear();
    resetStreamInfo();
    m_streamCurrent.fill(0);
    m_streamsOwner = SRPermanentStreams();
}

// Empties everything and builds anew for another layout. If the managers can't be created, the old
// records are already gone.
uint32_t SRSavedRecords::reset(const SRSavedRecordsLayout& layout, uint32_t batchByteLimit)
{
    clearState();
    m_layout = layout;
    m_savedRecordLength = layout.recordLength;
    m_savedFormulaRecordLength = layout.formulaRecordLength;
    if (const uint32_t status = createBatchManagers(batchByteLimit))
        return ReportError(SRDataStatus::ResetFailed, status);
    return Status::Ok;
}

// Replaces the formula part while the database records stay. The queues are therefore drained and
// not dropped: database batches waiting in them still have to be finished.
uint32_t SRSavedRecords::resetFormulaRecords(const SRSavedRecordsLayout& layout)
{
    // The worker may hold formula batches.
    if (const uint32_t status = drainCompressionQueues())
        return ReportError(SRDataStatus::ResetFormulaFailed, status);
    m_layout.formulaRecordLength = layout.formulaRecordLength;
    m_layout.formulaMemoCount = layout.formulaMemoCount;
    m_savedFormulaRecordLength = layout.formulaRecordLength;
    // Its batches share the stream the store gives back.
    m_formulaMemos.reset();
    if (m_store) {
        if (const uint32_t status = m_store->resetFormulaRecords(layout.formulaRecordLength))
            return status;
    } else if (layout.formulaRecordLength != 0) {
        // No store exists when both record lengths were 0, so there are no database records to
        // keep and the new store gets a database length of 0.
        try {
            m_store = std::make_unique<SRRecordStore>(this, m_batchFiles.get(), 0, layout.formulaRecordLength,
                m_batchByteLimit);
        } catch (const std::bad_alloc&) {
            return ReportError(SRDataStatus::ResetFormulaFailed, ReportError(Status::MemoryFull));
        }
    }
    // The old formula memo data stays in the data stream the database memo
    // values share; only its entries went.
    if (layout.formulaMemoCount != 0) {
        m_formulaMemos.reset(
            SRMemos::createMemos(m_batchFiles.get(), layout.formulaMemoCount, SRMemos::FormulaMemoKind, this));
        if (!m_formulaMemos)
            return ReportError(SRDataStatus::ResetFormulaFailed, recordsCurrentCode(Status::MemoryFull));
    }
    m_formulaHeaders.clear();
    m_memoHeaders.clear();
    // Only the streams that carry formula or memo data are marked as out of date; the flags of the
    // other streams stay valid because their data did not change.
    for (StreamIndex stream : {FormulaStream, FormulaSpillStream, MemoStream})
        m_streamCurrent[stream] = 0;
    setProtectionDocument(m_protection);
    setInReadingOrder(m_inReadingOrder != 0);
    return Status::Ok;
}

// Adds the formula part of a record whose database part is already held. The record goes in before
// its memos, and the memo array must have as many entries as the layout's formula memo count. Call
// finishFormulaRecords after the last one.
uint32_t SRSavedRecords::addFormulaRecord(const uint8_t* formula, const std::vector<SRSpilledValue>& spilled,
    uint32_t recordNumber, DSMemoValue* const* formulaMemos)
{
    if (!m_store)
        return ReportError(SRDataStatus::AddRebuiltFormulaFailed, ReportError(Status::NotSupported));
    for (StreamIndex stream : {FormulaStream, FormulaSpillStream, MemoStream})
        m_streamCurrent[stream] = 0;
    if (const uint32_t status = m_store->addFormulaRecord(formula, spilled, recordNumber))
        return status;
    if (m_formulaMemos)
        return m_formulaMemos->addRecordMemos(formulaMemos, m_layout.formulaMemoCount);
    return Status::Ok;
}

// Closes a rebuild begun with resetFormulaRecords. The invalid mark is cleared only after the
// store and the memos have both succeeded, so a failure leaves it as it was.
uint32_t SRSavedRecords::finishFormulaRecords()
{
    if (m_store) {
        if (const uint32_t status = m_store->finishFormulaRecords())
            return status;
    }
    if (m_formulaMemos) {
        if (const uint32_t status = m_formulaMemos->flush())
            return ReportError(SRDataStatus::FinishFailed, status);
    }
    // The formula records were made anew over the records.
    m_formulasInvalid = 0;
    return Status::Ok;
}

// Drops the index and everything known of its saved stream, so that no header or stream position
// of the old index can be used for a new one. Records and memos are left alone.
void SRSavedRecords::resetIndex()
{
    if (m_store)
        m_store->resetIndex();
    m_indexHeaders.clear();
    m_hasIndex = 0;
    m_streams[IndexStream].streamNumber = 0;
    m_streams[IndexStream].first = 0;
    m_streams[IndexStream].second = 0;
    m_streamCurrent[IndexStream] = 0;
}

// Marks every saved stream as out of date. addRecord calls it before it stores anything, so the
// flags are cleared even if the add then fails.
void SRSavedRecords::markChanged()
{
    m_streamCurrent.fill(0);
}

// A store's own count wins; the loaded count answers only when there is no store, as with a layout
// that has memos alone.
uint32_t SRSavedRecords::getRecordCount() const
{
    return m_store ? m_store->getRecordCount() : m_loadedRecordCount;
}

// The setting is remembered as well as passed on, since managers created later take it from the
// field.
void SRSavedRecords::setInReadingOrder(bool inOrder)
{
    m_inReadingOrder = inOrder ? 1 : 0;
    if (m_store)
        m_store->setInReadingOrder(inOrder);
    if (m_databaseMemos)
        m_databaseMemos->setInReadingOrder(inOrder);
    if (m_formulaMemos)
        m_formulaMemos->setInReadingOrder(inOrder);
}

void SRSavedRecords::setProtectionDocument(const CSRecordArchiveDocument* document)
{
    m_protection = document;
    if (m_store && m_store->getDatabaseManager())
        m_store->getDatabaseManager()->setProtectionDocument(document);
    if (m_store && m_store->getFormulaManager())
        m_store->getFormulaManager()->setProtectionDocument(document);
}

// Copies each sort field into an object of its own, so the caller's field list need not outlive
// the call. With setReadingOrder, an empty list means the records are in reading order, while one
// or more sort fields means they are not.
void SRSavedRecords::setSortInfo(const SRRecordSortInfo& sort, bool setReadingOrder)
{
    m_sortInfo.clear();
    m_sortInfo.first = sort.first;
    m_sortInfo.second = sort.second;
    m_sortInfo.compare = sort.compare;
    m_sortInfo.compareContext = sort.compareContext;
    for (const auto& field : sort.fields) {
        try {
            m_sortInfo.fields.push_back(std::make_unique<SRSortFieldInfo>(*field));
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    if (setReadingOrder)
        setInReadingOrder(m_sortInfo.fields.empty());
}

// Picks the 16-byte key for a manager's batches: its protection document's key if that document
// has one, otherwise the general document key. A null manager also gets the general key.
void SRSavedRecords::batchKey(const SRBatchManager* manager, uint8_t key[16]) const
{
    // The key the batch's reader (SRBatch::inflateInto) takes.
    const CSRecordArchiveDocument* document = manager ? manager->getProtectionDocument() : nullptr;
    const DocumentKeyBytes bytes = document && document->hasDocumentKey ? document->documentKey : GetDocumentKey();
    std::copy(bytes.begin(), bytes.end(), key);
}

// Stores the record parts first, then the database memos, then the formula memos, stopping at the
// first failure. Each memo array must match its count in the layout, and is ignored when that memo
// set does not exist.
uint32_t SRSavedRecords::addRecord(const SRRecordParts& parts, DSMemoValue* const* databaseMemos,
    DSMemoValue* const* formulaMemos, bool checkOrder)
{
    if (!m_store)
        return ReportError(SRDataStatus::AddRecordFailed, ReportError(Status::NotSupported));
    markChanged();
    if (const uint32_t status = m_store->addRecord(parts, checkOrder))
        return status;
    if (m_databaseMemos) {
        if (const uint32_t status = m_databaseMemos->addRecordMemos(databaseMemos, m_layout.databaseMemoCount))
            return status;
    }
    if (m_formulaMemos) {
        if (const uint32_t status = m_formulaMemos->addRecordMemos(formulaMemos, m_layout.formulaMemoCount))
            return status;
    }
    return Status::Ok;
}

// Ends the adding of records. The store closes its side first, then both memo sets are flushed,
// which happens even when there is no store.
uint32_t SRSavedRecords::finishFirstPass()
{
    m_passFinished = 1;
    if (m_store) {
        if (const uint32_t status = m_store->finishFirstPass())
            return status;
    }
    for (SRMemos* memos : {m_databaseMemos.get(), m_formulaMemos.get()}) {
        if (!memos)
            continue;
        if (const uint32_t status = memos->flush())
            return ReportError(SRDataStatus::FinishFailed, status);
    }
    return Status::Ok;
}

uint32_t SRSavedRecords::waitForRecordBatches(uint32_t recordNumber)
{
    if (!m_store)
        return ReportError(SRDataStatus::PositionFailed, ReportError(Status::NotSupported));
    // No key queued anywhere and no failure to answer: the worker holds no
    // batch, so there is nothing to wait for or finish (the read maps the
    // record number itself). The failure is set before its key is counted
    // out, so it is seen here once the count is.
    if (m_unfinishedCount.load() == 0 && m_workerFailure.load() == 0)
        return Status::Ok;
    // A number is mapped only if the pass is over or the record is already counted. Any other
    // number is left to the read that follows, which reports through its available flag.
    if (m_store->isPassFinished() || recordNumber < m_store->getRecordCount()) {
        uint32_t batch = 0;
        uint32_t position = 0;
        if (const uint32_t status = m_store->mapRecordNumber(recordNumber, batch, position))
            return status;
        if (batch < m_store->getBatchCount()) {
            // Both parts of a record lie under the same batch number, one in each manager, so one
            // mapping serves two waits. Each has its own status, so the caller can tell which part
            // failed.
            if (m_store->getDatabaseManager()) {
                if (const uint32_t status = waitForBatch(DatabaseRecordManager, batch))
                    return ReportError(SRDataStatus::ReadDatabasePartFailed, status);
            }
            if (m_store->getFormulaManager()) {
                if (const uint32_t status = waitForBatch(FormulaRecordManager, batch))
                    return ReportError(SRDataStatus::ReadFormulaPartFailed, status);
            }
        }
    }
    return Status::Ok;
}

uint32_t SRSavedRecords::getRecord(uint32_t recordNumber, std::vector<uint8_t>& database,
    std::vector<uint8_t>& formula, bool& available)
{
    available = false;
    if (const uint32_t status = waitForRecordBatches(recordNumber))
        return status;
    // The store can be used without a test here: waitForRecordBatches has already returned an
    // error if there is none.
    return m_store->readRecordParts(recordNumber, database, formula, available);
}

uint32_t SRSavedRecords::getRecordInto(uint32_t recordNumber, uint8_t* database, uint32_t databaseSize,
    uint8_t* formula, uint32_t formulaSize, bool& available)
{
    available = false;
    if (const uint32_t status = waitForRecordBatches(recordNumber))
        return status;
    return m_store->readRecordPartsInto(recordNumber, database, databaseSize, formula, formulaSize, available);
}

uint32_t SRSavedRecords::getDatabasePartLength() const
{
    return m_store ? m_store->getRecordLength() : 0;
}

uint32_t SRSavedRecords::getFormulaPartLength() const
{
    return m_store ? m_store->getFormulaRecordLength() : 0;
}

// Finds the memo batch through the memo set's own batches, as its numbering is separate from that
// of the record batches, and waits for it before reading.
uint32_t SRSavedRecords::readRecordMemos(uint32_t recordNumber, bool formulaPart, DSMemoValue* const* values,
    uint32_t count)
{
    SRMemos* memos = getMemos(formulaPart);
    if (!memos)
        return ReportError(SRStatus::MemoReadFailed, ReportError(Status::NotSupported));
    uint32_t batch = 0;
    uint32_t item = 0;
    memos->getBatches().locateItem(recordNumber, batch, item);
    if (batch < memos->getBatches().getBatchCount()) {
        // The memo set's kind has to be the manager index the batch was queued under, because the
        // wait compares whole keys.
        if (const uint32_t status = waitForBatch(memos->getKind(), batch))
            return ReportError(SRStatus::MemoReadFailed, status);
    }
    return memos->readRecordMemos(recordNumber, values, count);
}

// Adds up the saved lengths from the batch headers, not from the live batches. Spill kinds use the
// spill length of each header, the others its compressed length. An unknown kind gives 0.
uint32_t SRSavedRecords::getStreamLength(uint32_t kind) const
{
    const SRBatchHeaderCollection* headers = nullptr;
    size_t first = 0;
    size_t end = 0;
    // Database memo headers sit at the end of the record headers. With 10 headers and 3 memo
    // batches, entries 0 to 6 are records and 7 to 9 are memos. The minimum keeps a memo count
    // larger than the list from wrapping below zero; the record part is then empty.
    const size_t databaseBatches = m_recordHeaders.size() - std::min<size_t>(m_memoBatchCount, m_recordHeaders.size());
    switch (kind) {
    case IndexKind:
        headers = &m_indexHeaders;
        end = headers->size();
        break;
    case DatabaseRecordsKind:
    case DatabaseSpillKind:
        headers = &m_recordHeaders;
        end = databaseBatches;
        break;
    case DatabaseMemosKind:
        headers = &m_recordHeaders;
        first = databaseBatches;
        end = headers->size();
        break;
    case FormulaMemosKind:
        headers = &m_memoHeaders;
        end = headers->size();
        break;
    case FormulaRecordsKind:
    case FormulaSpillKind:
        headers = &m_formulaHeaders;
        end = headers->size();
        break;
    default:
        return 0;
    }
    const bool spill = kind == DatabaseSpillKind || kind == FormulaSpillKind;
    uint64_t total = 0;
    for (size_t index = first; index < end; ++index)
        total += spill ? (*headers)[index]->spillLength : (*headers)[index]->compressedLength;
    // The sum is made in 64 bits and capped, so a total past the 32-bit range gives the largest
    // value and not a small wrapped one.
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

// Asks the batches themselves and stops at the first with spilled fields. Any kind other than the
// two spill kinds picks no manager and gives false.
bool SRSavedRecords::hasSpilledFields(uint32_t kind) const
{
    if (!m_store)
        return false;
    const SRRecordBatchManager* manager = kind == DatabaseSpillKind ? static_cast<const SRRecordBatchManager*>(
                                                                         m_store->getDatabaseManager())
        : kind == FormulaSpillKind ? static_cast<const SRRecordBatchManager*>(m_store->getFormulaManager())
                                   : nullptr;
    if (!manager)
        return false;
    for (uint32_t batch = 0; batch < manager->getBatchCount(); ++batch) {
        const auto* records = dynamic_cast<const SRRecordBatch*>(manager->getBatch(batch));
        if (records && records->hasSpilledFields())
            return true;
    }
    return false;
}

bool SRSavedRecords::storesUnconverted(uint32_t) const
{
    return true;
}

// Leaves the record bytes untouched and succeeds, which fits storesUnconverted answering true for
// every kind.
uint32_t SRSavedRecords::convertRecord(uint8_t*, uint32_t, uint32_t)
{
    return Status::Ok;
}

// Inflates the saved memo data of one batch and hands it to the memo set. The batch entries must
// already be in place, since the expected size is worked out from them.
uint32_t SRSavedRecords::placeMemoBatchData(SRMemos& memos, uint32_t batchNumber)
{
    const SRBatchHeader* header = nullptr;
    if (&memos == m_databaseMemos.get()) {
        const size_t databaseBatches = m_recordHeaders.size() - std::min<size_t>(m_memoBatchCount, m_recordHeaders.size());
        // The header is found by counting from the end of the record batches: with 10 headers of
        // which 3 are memos, memo batch 1 uses header 8. Both tests are needed, as the memo count
        // may exceed the headers held.
        if (batchNumber < m_memoBatchCount && databaseBatches + batchNumber < m_recordHeaders.size())
            header = m_recordHeaders[databaseBatches + batchNumber].get();
    } else if (&memos == m_formulaMemos.get() && batchNumber < m_memoHeaders.size()) {
        header = m_memoHeaders[batchNumber].get();
    }
    const SRBatch* batch = memos.getBatches().getBatch(batchNumber);
    if (!header || !batch || !header->spillPresent || !header->compressedSpillStream)
        return ReportError(Status::NotSupported);
    // The entries bound what the batch's memo data may inflate to.
    const uint32_t size = memos.getBatchDataSize(batchNumber);
    CSMemFile data(0x10000);
    uint8_t key[16];
    batchKey(&memos.getBatches(), key);
    uint8_t vector[16];
    // The initial vector is derived from the batch, so the batch and the header must belong
    // together or the data will not decrypt.
    SRZCompressor::batchInitialVector(*batch, vector);
    SRZCompressor inflater;
    // The limit stops damaged data from inflating past what the entries allow. A size of 0 is
    // passed as 1, but the exact length test below still demands 0 bytes.
    inflater.setOutputLimit(size == 0 ? 1 : size);
    uint32_t inflated = 0;
    if (const uint32_t status = inflater.decompress(header->compressedSpillStream, header->spillOffset,
            header->spillLength, &data, inflated, false, 0, true, key, vector))
        return status;
    if (inflated != size || data.getLength() != size)
        return ReportError(Status::CompressedDataDamaged);
    return memos.placeBatchData(batchNumber, data.data(), size);
}

// Maps a manager index to the live manager, or null if that part does not exist. The worker calls
// it too, without a lock, so the store and memo sets may only be replaced once the worker is
// stopped or has nothing left to do.
SRBatchManager* SRSavedRecords::getBatchManager(uint32_t managerIndex)
{
    switch (managerIndex) {
    case IndexManager:
        return m_store ? m_store->findIndex() : nullptr;
    case DatabaseRecordManager:
        return m_store ? m_store->getDatabaseManager() : nullptr;
    case FormulaRecordManager:
        return m_store ? m_store->getFormulaManager() : nullptr;
    case DatabaseMemoManager:
        return m_databaseMemos ? &m_databaseMemos->getBatches() : nullptr;
    case FormulaMemoManager:
        return m_formulaMemos ? &m_formulaMemos->getBatches() : nullptr;
    default:
        return nullptr;
    }
}

// Looks in the same direction as a key travels: pending and in-flight under one lock, then
// compressed. A key that moves on between the two looks is still found in the second; the reverse
// order could miss it.
bool SRSavedRecords::holdsBatch(uint32_t key)
{
    if (m_unfinishedCount.load() == 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        if (m_inFlightKey == key)
            return true;
        for (const QueuedBatch& entry : m_pendingKeys)
            if (entry.key == key)
                return true;
    }
    std::lock_guard<std::mutex> lock(m_compressedLock);
    for (const QueuedBatch& entry : m_compressedKeys)
        if (entry.key == key)
            return true;
    return false;
}

// Returns once the batch is in no queue and has been finished. Other compressed batches are
// finished on the way, and a worker failure from any batch ends the wait with that failure.
uint32_t SRSavedRecords::waitForBatch(uint32_t kind, uint32_t batchNumber)
{
    // Each half of the key has 16 bits. Kind 2 and batch 7 give 0x20007, but kind 2 with batch
    // 0x10000 would give 0x30000, which is batch 0 of kind 3.
    if (kind > 0xFFFF || batchNumber > 0xFFFF)
        return ReportError(Status::NotSupported);
    const uint32_t key = kind << 16 | batchNumber;
    for (;;) {
        if (const uint32_t status = finishCompressedBatches())
            return status;
        if (!holdsBatch(key))
            return Status::Ok;
        // A finished image came in since the last pass, so the loop goes round to take it at once
        // and does not sleep.
        if (m_compressedCount.load() != 0)
            continue;
        // A worker that is gone leaves the batch queued for good.
        if ((!m_worker.joinable() || waitForWorker()) && m_compressedCount.load() == 0 && holdsBatch(key))
            return ReportError(Status::NotSupported);
    }
}

// Hands a closed batch to the worker. The stream and the batch are prepared on the calling thread
// before the key is visible to the worker. The queue keeps a plain pointer, so the batch must live
// until its key has been finished or dropped.
uint32_t SRSavedRecords::queueBatchForCompression(uint32_t kind, uint32_t batchNumber)
{
    SRBatchManager* manager = getBatchManager(kind);
    if (!manager || kind > 0xFFFF || batchNumber > 0xFFFF)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = manager->ensureStream())
        return status;
    SRBatch* batch = manager->getBatch(batchNumber);
    if (!batch)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = manager->prepareBatchForCompression(batchNumber))
        return status;
    if (const uint32_t status = startCompressionThread())
        return status;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        try {
            m_pendingKeys.push_back({kind << 16 | batchNumber, batch, batch->imageSize(false), false});
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        // The counts rise under the lock that guards the queue. If they rose after it was let go,
        // the worker could take the key and count it out before it had been counted in.
        ++m_unfinishedCount;
        ++m_pendingCount;
        m_workSet = true;
    }
    m_workSignal.notify_one();
    return throttleProducer();
}

// Starts the worker if there is none. A worker that has ended by itself stays joinable until
// stopCompressionThread joins it, so it is not replaced here; the waits notice its end instead.
uint32_t SRSavedRecords::startCompressionThread()
{
    if (m_worker.joinable())
        return Status::Ok;
    {
        // The flags of an earlier run are cleared before the thread starts, or the new worker
        // would see the old stop signal and leave at once.
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_workSet = false;
        m_stopSet = false;
    }
    m_workerEnded = false;
    m_workerExitCode = 0;
    m_workerPriorityRaised = false;
    try {
        m_worker = std::thread([this] { compressionThreadProc(); });
    } catch (const std::system_error&) {
        return ReportError(Status::MemoryFull);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

void SRSavedRecords::compressionThreadProc()
{
    uint32_t exitCode = 0;
    // An exception that left a thread function would end the whole process, so it is turned into
    // an exit code here.
    try {
        runWorkerLoop();
    } catch (...) {
        exitCode = 1;
    }
    m_workerExitCode = exitCode;
    // The worker's error state goes with the thread.
    ClearCurrentError();
    if (CSModule* module = CSModule::getModule())
        module->detachThread();
    {
        // The end is set under the lock that waitForWorker sleeps on. Without it, the change could
        // fall between that method's test and its sleep, and the wake-up would be lost.
        std::lock_guard<std::mutex> lock(m_compressedLock);
        m_workerEnded = true;
    }
    m_compressedSignal.notify_all();
}

void SRSavedRecords::runWorkerLoop()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_pendingLock);
            // The wait's result is not used: after a timeout the queue is looked at as well. The
            // work signal stays set until the queue is found empty, so a run of batches goes
            // through without sleeping between them.
            m_workSignal.wait_for(lock, std::chrono::milliseconds(WorkerPollMilliseconds),
                [this] { return m_stopSet || m_workSet; });
            // The stop signal wins over work still queued.
            if (m_stopSet)
                return;
        }
        QueuedBatch entry;
        if (takePendingBatch(entry)) {
            const uint32_t status = compressBatch(entry.key, *entry.batch, entry.fresh);
            if (status == Status::Ok) {
                addCompressedBatch(entry);
            } else {
                // The batch keeps its items in memory; the producer answers
                // the failure at its next throttle, drain or finish.
                uint32_t none = 0;
                m_workerFailure.compare_exchange_strong(none, status);
            }
            // Cleared only once the key is in the compressed queue, so that
            // a reader always finds it in one of the three places.
            {
                std::lock_guard<std::mutex> lock(m_pendingLock);
                m_inFlightKey = 0;
            }
            // A successful batch is counted out later, by takeCompressedBatch. A failed one never
            // reaches that queue, so it is counted out here, after its failure has been set.
            if (status != Status::Ok)
                --m_unfinishedCount;
            std::lock_guard<std::mutex> lock(m_compressedLock);
            m_compressedSignal.notify_all();
            continue;
        }
        // Checked again under the lock: a key queued since the empty test
        // has set the signal after its append, under the same lock.
        std::lock_guard<std::mutex> lock(m_pendingLock);
        if (m_pendingKeys.empty()) {
            m_workSet = false;
            m_workerPriorityRaised = false;
        }
    }
}

// The worker holds the same lock while it indexes a batch. Once this returns, the worker is no
// longer using the previous indexes, so their owner may remove them by passing null first.
void SRSavedRecords::setIndexes(SRSavedRecordsIndexes* indexes)
{
    std::lock_guard<std::mutex> lock(m_indexesLock);
    m_indexes = indexes;
}

SRSavedRecordsIndexes* SRSavedRecords::getIndexes()
{
    std::lock_guard<std::mutex> lock(m_indexesLock);
    return m_indexes;
}

// Runs on the worker. Record batches are offered to the indexes here, while their items are still
// in memory; memo and index batches are only written. The fresh flag is filled in for finishBatch
// to use later.
uint32_t SRSavedRecords::compressBatch(uint32_t key, SRBatch& batch, bool& fresh)
{
    SRBatchManager* manager = getBatchManager(key >> 16);
    if (!manager)
        return ReportError(Status::NotSupported);
    const uint32_t kind = key >> 16;
    if (kind == DatabaseRecordManager || kind == FormulaRecordManager) {
        std::lock_guard<std::mutex> lock(m_indexesLock);
        if (m_indexes)
            m_indexes->indexClosedBatch(kind, batch);
    }
    // The batch keeps its items until the producer finishes it.
    return manager->writeBatchImage(batch, 1, fresh);
}

// The calling thread's half of the work, done after the image is written. Paging a batch out here,
// and not on the worker, keeps its items from vanishing while the calling thread reads them.
uint32_t SRSavedRecords::finishBatch(uint32_t key, bool fresh)
{
    SRBatchManager* manager = getBatchManager(key >> 16);
    if (!manager)
        return ReportError(Status::NotSupported);
    const SRBatch* batch = manager->getBatch(key & 0xFFFF);
    if (!batch)
        return ReportError(Status::NotSupported);
    if (fresh)
        manager->noteBatchWritten(*batch);
    return manager->markBatchPaged(key & 0xFFFF);
}

// The key leaves the queue and becomes the in-flight key under one lock, so holdsBatch can't look
// at a moment when it is in neither place.
bool SRSavedRecords::takePendingBatch(QueuedBatch& entry)
{
    std::lock_guard<std::mutex> lock(m_pendingLock);
    if (m_pendingKeys.empty())
        return false;
    entry = m_pendingKeys.front();
    m_pendingKeys.pop_front();
    m_inFlightKey = entry.key;
    --m_pendingCount;
    return true;
}

void SRSavedRecords::addCompressedBatch(const QueuedBatch& entry)
{
    {
        std::lock_guard<std::mutex> lock(m_compressedLock);
        try {
            m_compressedKeys.push_back(entry);
            ++m_compressedCount;
        } catch (const std::bad_alloc&) {
            // Written but never finished: the batch keeps its items. The
            // failure is set first, as a reader skips waiting on a count of 0.
            uint32_t none = 0;
            m_workerFailure.compare_exchange_strong(none, Status::MemoryFull);
            --m_unfinishedCount;
        }
    }
    m_compressedSignal.notify_all();
}

// The key is counted out as it is taken, so holdsBatch no longer reports it. The caller must call
// finishBatch before anything reads that batch.
bool SRSavedRecords::takeCompressedBatch(QueuedBatch& entry)
{
    std::lock_guard<std::mutex> lock(m_compressedLock);
    if (m_compressedKeys.empty())
        return false;
    entry = m_compressedKeys.front();
    m_compressedKeys.pop_front();
    --m_compressedCount;
    --m_unfinishedCount;
    return true;
}

// Sleeps until a compressed batch is there, the worker has ended or the time is up. Only the end
// of the worker gives true, so callers test their own condition again after false.
bool SRSavedRecords::waitForWorker()
{
    std::unique_lock<std::mutex> lock(m_compressedLock);
    m_compressedSignal.wait_for(lock, std::chrono::milliseconds(ProducerWaitMilliseconds),
        [this] { return m_workerEnded.load() || !m_compressedKeys.empty(); });
    return m_workerEnded.load();
}

// Reads and clears the failure in one step, so it is answered once. The worker sets it only when
// it is 0, which keeps the first of several failures.
uint32_t SRSavedRecords::takeWorkerFailure()
{
    const uint32_t failure = m_workerFailure.exchange(0);
    return failure ? ReportError(failure) : Status::Ok;
}

// Holds the caller back only while both limits are passed, the number of pending batches and their
// bytes; many small batches alone don't slow it. While it waits, it finishes compressed batches,
// which lets their memory go.
uint32_t SRSavedRecords::throttleProducer()
{
    while (m_pendingCount.load() > ThrottlePendingBatches) {
        if (const uint32_t failure = takeWorkerFailure())
            return failure;
        if (getQueuedBytes() <= ThrottlePendingBytes)
            return Status::Ok;
        if (m_worker.joinable())
            m_workerPriorityRaised = true;
        ++m_throttleCount;
        QueuedBatch entry;
        if (m_compressedCount.load() != 0 && takeCompressedBatch(entry)) {
            if (const uint32_t status = finishBatch(entry.key, entry.fresh))
                return status;
            continue;
        }
        // An ended worker will never shorten the queue, so waiting on would not end.
        if (waitForWorker() && m_pendingCount.load() != 0)
            return ReportError(Status::NotSupported);
    }
    return takeWorkerFailure();
}

// Finishes what is ready without waiting for more. The count is read first to avoid taking the
// lock in the common case of an empty queue.
uint32_t SRSavedRecords::finishCompressedBatches()
{
    QueuedBatch entry;
    while (m_compressedCount.load() != 0 && takeCompressedBatch(entry)) {
        if (const uint32_t status = finishBatch(entry.key, entry.fresh))
            return status;
    }
    return takeWorkerFailure();
}

// Completes all queued work and leaves no worker running; the next queued batch starts a new one.
// Pending keys must reach 0 before the stop, because a stopped worker leaves queued keys
// untouched.
uint32_t SRSavedRecords::drainCompressionQueues()
{
    while (m_pendingCount.load() != 0) {
        QueuedBatch entry;
        if (takeCompressedBatch(entry)) {
            if (const uint32_t status = finishBatch(entry.key, entry.fresh))
                return status;
            continue;
        }
        // No worker at all with keys queued is an ended worker too.
        if ((!m_worker.joinable() || waitForWorker()) && m_pendingCount.load() != 0)
            return ReportError(Status::NotSupported);
    }
    stopCompressionThread();
    QueuedBatch entry;
    // The last batch may still have been in flight when the pending count reached 0. The join let
    // the worker complete it, so its key can be in the compressed queue only now.
    while (takeCompressedBatch(entry)) {
        if (const uint32_t status = finishBatch(entry.key, entry.fresh))
            return status;
    }
    return takeWorkerFailure();
}

// Waits for the batch in hand to be written but not for those still queued. The queues and counts
// are left as they are; the caller drains or clears them.
void SRSavedRecords::stopCompressionThread()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_stopSet = true;
    }
    m_workSignal.notify_all();
    m_worker.join();
    m_workerPriorityRaised = false;
}

// Counts the sizes noted when the batches were queued. The batch in flight and those already
// compressed are not included.
uint64_t SRSavedRecords::getQueuedBytes()
{
    std::lock_guard<std::mutex> lock(m_pendingLock);
    uint64_t total = 0;
    for (const QueuedBatch& entry : m_pendingKeys)
        total += entry.uncompressedSize;
    return total;
}

// Drops all queued work without finishing it, along with any failure not yet answered. It suits
// only callers that discard the batches as well. The worker is joined first, so nothing can add a
// key or change a count after the queues are cleared.
void SRSavedRecords::resetCompression()
{
    stopCompressionThread();
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_pendingKeys.clear();
        m_pendingCount = 0;
        m_inFlightKey = 0;
    }
    std::lock_guard<std::mutex> lock(m_compressedLock);
    m_compressedKeys.clear();
    m_compressedCount = 0;
    m_unfinishedCount = 0;
    m_workerFailure = 0;
}
