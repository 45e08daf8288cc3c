#pragma once
// The saved records of a data source: every record its first pass reads,
// in two record managers (database and formula parts), the memo values of
// both parts, the spilled values and the sort they were read under; the
// compression worker that pages closed batches out beside the reading; and
// their description as records 44, 45, 46 of the data source's archive with
// the batches deflated into named permanent streams of its storage.
//
// The streams (each "NAME Nl" in the storage: the base name, the stream
// number and the letter l): "SavedRecordsStream" holds the database record
// batches and after them the database memo batches; "FormulaRecordsStream"
// the formula record batches; "MemoValuesStream" the formula memo batches;
// "DatabaseSpilledFields" and "FormulaSpilledFields" the spilled values of
// each record batch; "IndexStream" the stored order (never written: the
// order is dropped before every save). Every memo batch is followed in its
// stream by its memo data, deflated on its own, whose place its header
// keeps in the fields a record batch uses for its spilled values. Every
// piece is deflated and enciphered by itself under the document's key and
// its batch's vector.
//
// The worker: the engine's thread (the producer) queues each closed batch
// under a key managerIndex << 16 | batchNumber; one worker thread per
// saved-records object, started by the first queued batch, writes the
// batch's image to its manager's stream and moves the key to a second
// queue, from which the producer finishes the batch (the manager counts
// it as paged and the batch lets its items go). The producer is held back
// while more than two batches holding more than 1 MB wait.
#include "data/saved/SRBatchHeader.h"
#include "data/saved/SRRecordStore.h"
#include "data/saved/SRSortFieldInfo.h"
#include "data/streams/DSPmtStreamInfo.h"
#include "foundation/object/CSObject.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class CSArchive;
class CSDoc;
class CSFileBase;
class CSRecordArchive;
class CSStatusSink;
struct CSRecordArchiveDocument;
class DSMemoValue;
class DSPmtStreamMgr;
class DSTempStreamMgr;
class SRBatch;
class SRBatchFileManager;
class SRBatchManager;
class SRMemos;
struct IStorage;

// The record lengths and memo counts of a data source's record layout.
struct SRSavedRecordsLayout {
    uint32_t recordLength = 0;
    uint32_t formulaRecordLength = 0;
    uint16_t databaseMemoCount = 0;
    uint16_t formulaMemoCount = 0;
};

// Where the permanent streams of saved data are: the manager that opens and
// counts them, the document that numbers them, and the storage they are
// elements of (the document's root storage when none).
struct SRPermanentStreams {
    DSPmtStreamMgr* manager = nullptr;
    CSDoc* document = nullptr;
    IStorage* storage = nullptr;
    // The same streams of the same file (none is the same as nothing).
    bool isSameFileAs(const SRPermanentStreams& other) const
    {
        return manager && manager == other.manager && document == other.document && storage == other.storage;
    }
};

// The value indexes a data source keeps over its saved records: while set
// on the saved records they are fed every closed record batch on the
// compression worker, before the batch is paged out, and stored with the
// saved records between their sort field infos and their end (record 46).
class SRSavedRecordsIndexes {
public:
    // The first record of what store writes.
    static constexpr uint16_t HeaderTag = 110;
    virtual ~SRSavedRecordsIndexes() = default;
    // `kind`: the batch's manager (2 database, 5 formula records). A
    // failure stays with the indexes: the batch is paged out all the same.
    virtual void indexClosedBatch(uint32_t kind, SRBatch& batch) = 0;
    [[nodiscard]] virtual uint32_t store(CSRecordArchive& archive, const SRPermanentStreams& target) = 0;
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive, const SRPermanentStreams& source) = 0;
};

class SRSavedRecords : public CSObject {
    DECLARE_DYNAMIC(SRSavedRecords)
public:
    // The record kinds handed to the converter: 1 for records of database
    // batches (manager kind 2), 2 for the others.
    static constexpr uint32_t DatabaseRecordKind = 1;
    static constexpr uint32_t FormulaRecordKind = 2;

    // The batch managers by index, which is also their kind: 1 the record
    // index, 2 database records, 3 database memo batches, 5 formula
    // records, 6 formula memo batches.
    static constexpr uint32_t IndexManager = 1;
    static constexpr uint32_t DatabaseRecordManager = 2;
    static constexpr uint32_t DatabaseMemoManager = 3;
    static constexpr uint32_t FormulaRecordManager = 5;
    static constexpr uint32_t FormulaMemoManager = 6;

    // The producer is held back while more than this many batches wait...
    static constexpr uint32_t ThrottlePendingBatches = 2;
    // ...and together hold more than this many bytes.
    static constexpr uint64_t ThrottlePendingBytes = 0x100000;
    // The worker looks at its queue at least this often without a signal.
    static constexpr uint32_t WorkerPollMilliseconds = 200;
    // The producer waits for the worker in steps of this.
    static constexpr uint32_t ProducerWaitMilliseconds = 20;

    // The six permanent streams, in the order of their descriptions.
    enum StreamIndex : uint32_t {
        RecordStream = 0,
        MemoStream = 1,
        FormulaStream = 2,
        IndexStream = 3,
        DatabaseSpillStream = 4,
        FormulaSpillStream = 5,
        StreamCount = 6
    };
    // The kinds getStreamLength takes.
    static constexpr uint32_t IndexKind = 1;
    static constexpr uint32_t DatabaseRecordsKind = 2;
    static constexpr uint32_t DatabaseMemosKind = 3;
    static constexpr uint32_t FormulaMemosKind = 4;
    static constexpr uint32_t FormulaRecordsKind = 5;
    static constexpr uint32_t DatabaseSpillKind = 9;
    static constexpr uint32_t FormulaSpillKind = 10;

    static constexpr uint16_t SortRecordTag = 44;
    static constexpr uint16_t DescriptionTag = 45;
    static constexpr uint16_t EndTag = 46;
    static constexpr uint16_t DescriptionVersion = 0x701;
    // Record 45 with 32-bit record lengths.
    static constexpr uint16_t WideDescriptionVersion = 0x702;
    // The stream versions written now.
    static constexpr uint16_t BatchStreamVersion = 0x900;
    static constexpr uint16_t SpillStreamVersion = 0x800;
    // The saved-data format this writer makes when the caller names none;
    // from 0x801 on record 45 carries the batch headers.
    static constexpr uint16_t CurrentFormat = 0x900;
    static constexpr uint16_t FirstHeaderFormat = 0x801;
    static constexpr uint16_t InitialFormat = 0x600;
    // Loaded data is refused beyond these: a record part longer than this,
    // a record batch of more records than a batch is made of, or one whose
    // records take more bytes than this.
    static constexpr uint32_t MostRecordLength = 0x1000000;
    static constexpr uint32_t MostLoadedBatchRecords = 1000;
    static constexpr uint64_t MostLoadedBatchBytes = 0x4000000;

    // The saved records of a data source of `layout`, its batches in the
    // temporary streams of `tempStreams` (not owned), with one reference;
    // null when it or its managers cannot be made.
    static SRSavedRecords* create(const SRSavedRecordsLayout& layout, DSTempStreamMgr* tempStreams,
        uint32_t batchByteLimit = 0);

    ~SRSavedRecords() override;
    SRSavedRecords(const SRSavedRecords&) = delete;
    SRSavedRecords& operator=(const SRSavedRecords&) = delete;

    // Whether records of `recordKind` read back are used as they are stored;
    // by default they are.
    virtual bool storesUnconverted(uint32_t recordKind) const;
    // Turns a record read back (`size` bytes) into the current form in
    // place; by default nothing to do.
    [[nodiscard]] virtual uint32_t convertRecord(uint8_t* record, uint32_t size, uint32_t recordKind);
    // Hands closed batch `batchNumber` of the manager of index `kind` to the
    // worker, starting it when none runs, then holds the producer back
    // while the worker is behind. 14596 for an index without a manager or
    // a missing batch, the stream's status when the manager has none,
    // 14594 when the worker cannot start; a compression failure of the
    // worker not yet answered.
    [[nodiscard]] virtual uint32_t queueBatchForCompression(uint32_t kind, uint32_t batchNumber);
    // Places the memo data of batch `batchNumber` of `memos`, loaded from
    // saved data, in its data stream (SRMemos::placeBatchData); by default
    // there is none to place: 14596.
    [[nodiscard]] virtual uint32_t placeMemoBatchData(SRMemos& memos, uint32_t batchNumber);

    // The manager of an index (see above); none for another index or a part
    // that has none.
    virtual SRBatchManager* getBatchManager(uint32_t managerIndex);
    // Waits until the worker no longer holds batch `batchNumber` of manager
    // `kind` and finishes what it has done: the read path's call before it
    // reads a closed batch. 14596 when the worker ends with it still
    // queued; a compression failure not yet answered.
    [[nodiscard]] uint32_t waitForBatch(uint32_t kind, uint32_t batchNumber);
    // Waits for the batches of both parts of record `recordNumber`.
    [[nodiscard]] uint32_t waitForRecordBatches(uint32_t recordNumber);

    // Finishes the batches the worker has compressed so far, without
    // waiting: the first failure, else a compression failure not yet
    // answered.
    [[nodiscard]] uint32_t finishCompressedBatches();
    // Waits until every queued batch is compressed, stops the worker and
    // finishes every compressed batch. A worker that has ended with batches
    // still queued gives 14596 at once; a compression failure of the worker
    // is answered after the rest is finished.
    [[nodiscard]] uint32_t drainCompressionQueues();
    // Stops the worker and waits for it; nothing when none runs.
    void stopCompressionThread();
    // The uncompressed sizes of the batches waiting for the worker.
    uint64_t getQueuedBytes();

    // Counted references; the last release deletes the object.
    void addRef();
    void release();

    // Makes the batch file manager, the record store (database part when
    // the record length is not 0, formula part when its length is not 0)
    // and a memo store per part with memo values. 29667 with the cause.
    [[nodiscard]] uint32_t createBatchManagers(uint32_t batchByteLimit);
    // Forgets every record, header and loaded stream and starts again for
    // `layout`. 29668 with the cause.
    [[nodiscard]] uint32_t reset(const SRSavedRecordsLayout& layout, uint32_t batchByteLimit);

    // Throws the formula side away (records, spilled values and memo
    // values) and prepares it for `layout`'s formula length and memo count;
    // the database side and its streams stay. 29665 with the cause.
    [[nodiscard]] uint32_t resetFormulaRecords(const SRSavedRecordsLayout& layout);
    // Stores the formula part of record `recordNumber` (and its formula memo
    // values) while the formula side is rebuilt. As
    // SRRecordStore::addFormulaRecord; 29598 with the cause for the memos.
    [[nodiscard]] uint32_t addFormulaRecord(const uint8_t* formula, const std::vector<SRSpilledValue>& spilled,
        uint32_t recordNumber, DSMemoValue* const* formulaMemos);
    // Closes the open batches of the rebuilt formula side.
    [[nodiscard]] uint32_t finishFormulaRecords();
    // Forgets the stored order, its stream and its headers.
    void resetIndex();

    // Stores one record of the first pass: its two parts and, when the
    // parts have memo values, databaseMemoCount and formulaMemoCount of them
    // (in field order). The record store's codes, or 29598 with the cause
    // for the memo values.
    [[nodiscard]] uint32_t addRecord(const SRRecordParts& parts, DSMemoValue* const* databaseMemos,
        DSMemoValue* const* formulaMemos, bool checkOrder);
    // Closes the open batches of the records and of the memo values.
    [[nodiscard]] uint32_t finishFirstPass();
    // Record `recordNumber` into the buffers. A batch the worker holds is
    // waited for and finished before it is read. As
    // SRRecordStore::readRecordParts.
    [[nodiscard]] uint32_t getRecord(uint32_t recordNumber, std::vector<uint8_t>& database,
        std::vector<uint8_t>& formula, bool& available);
    // As getRecord, into the caller's buffers of `databaseSize` and
    // `formulaSize` bytes (none of 0), which hold the part lengths.
    [[nodiscard]] uint32_t getRecordInto(uint32_t recordNumber, uint8_t* database, uint32_t databaseSize,
        uint8_t* formula, uint32_t formulaSize, bool& available);
    // The lengths of the two parts of a record; 0 without a record store.
    uint32_t getDatabasePartLength() const;
    uint32_t getFormulaPartLength() const;
    // The memo values of record `recordNumber` of the database part, or of
    // the formula part, into `values` (found by memo index); as
    // SRMemos::readRecordMemos, 14596 without memo values of that part.
    [[nodiscard]] uint32_t readRecordMemos(uint32_t recordNumber, bool formulaPart, DSMemoValue* const* values,
        uint32_t count);
    // The spilled value of record `recordNumber` whose slot is at
    // `fieldOffset` of a place of `fieldSize` bytes of one part, after the
    // worker is done with its batch; as SRRecordStore::readSpilledValue.
    [[nodiscard]] uint32_t readSpilledValue(uint32_t recordNumber, bool formulaPart, uint32_t fieldOffset,
        uint32_t fieldSize, std::vector<uint8_t>& value);
    // Whether the records are numbered in reading order: passed to the
    // record store, its managers and the memo stores.
    void setInReadingOrder(bool inOrder);
    // The indexes fed and stored with these records (not owned; none:
    // none). Set while the first pass adds records and around a Save or a
    // loadSavedRecords; a loaded file without indexes leaves them as they
    // are, and indexes that fail to load are dropped, the records kept.
    // Waits while the worker indexes a batch with the indexes held.
    void setIndexes(SRSavedRecordsIndexes* indexes);
    SRSavedRecordsIndexes* getIndexes();
    // The document whose key enciphers the batches (not owned; none: the
    // engine's key).
    void setProtectionDocument(const CSRecordArchiveDocument* document);
    // The sink that hears a save start, advance over the bytes it deflates
    // and end (a reference is held; none: nobody).
    void setProgress(CSStatusSink* progress);
    // Takes the sort field infos of `sort` in place of those held and, with
    // `setReadingOrder`, numbers the records in reading order exactly when
    // there are none.
    void setSortInfo(const SRRecordSortInfo& sort, bool setReadingOrder);

    // Writes records 44, 45, the sort field infos and 46 to `archive`, and
    // the batches to the permanent streams of `target`; `format` is the
    // saved-data format word of the target. Closes the open batches first.
    // A stream already holding this object's data unchanged is left as it
    // is; unchanged data of another file is copied and its headers shifted
    // by the distance it moved; the rest is deflated batch by batch.
    // 29645 to 29648 when a manager cannot be prepared, 29669 with the
    // cause for the rest.
    [[nodiscard]] uint32_t Save(CSRecordArchive& archive, const SRPermanentStreams& target,
        uint16_t format = CurrentFormat);
    // Reads records 44, 45, the sort field infos and 46 as Save wrote them,
    // the streams being those of `source`; the batches are made by
    // prepareLoadedData. 29669 with the cause.
    [[nodiscard]] uint32_t loadSavedRecords(CSRecordArchive& archive, const SRPermanentStreams& source,
        uint16_t format = CurrentFormat);
    // Reads the saved records as format 0x500 wrote them into a legacy
    // archive: schema 0x500 (else 14598), the lengths, memo counts, record
    // count, flags and the numbers of the record, memo, formula, a reserved
    // and the index stream in `source`. Such data is not batches with
    // headers. 29669 with the cause.
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, const SRPermanentStreams& source);
    static constexpr uint16_t LegacySchema = 0x500;
    // Whether a stream's data came from a loaded file.
    bool isStreamLoaded(StreamIndex stream) const { return m_streamLoaded[stream] != 0; }
    // Lets go of the file the loaded batches read from. With `copyData`
    // every batch not read yet is inflated into the temporary streams
    // first (with its spilled values and memo data), so that the records
    // stay readable without the file; the next save then deflates them
    // anew. 29669 with the cause, the file still held.
    [[nodiscard]] uint32_t detachFromFile(bool copyData);
    // The save just made wrote this data into its file: the next
    // reattachSavedData takes that file as the one the data belongs to.
    void markSavedDataStored() { m_reattachPending = 1; }
    bool isReattachPending() const { return m_reattachPending != 0; }
    // After a save marked by markSavedDataStored: batches still reading
    // from another file than the one saved to are detached from it, so
    // that nothing reads the old file any longer; the streams saved stay
    // current in the new one. Nothing to do otherwise. As detachFromFile.
    [[nodiscard]] uint32_t reattachSavedData();
    // Whether batches read from a file (loaded and not yet detached).
    bool readsFromFile() const { return m_loadedFrom.manager != nullptr; }
    // The shift the owner's memo region moved by (kept while the object
    // lives).
    void addMemoShift(uint32_t amount) { m_memoShift += amount; }
    uint32_t getMemoShift() const { return m_memoShift; }
    // Opens the loaded streams and makes every batch from its header, each
    // inflated when first read. Every header must lie inside its stream and
    // its placement. 29669 with the cause; 14596 for data older than
    // batches with headers.
    [[nodiscard]] uint32_t prepareLoadedData();

    // The sum of the compressed lengths of the headers of a kind (1 index,
    // 2 database records, 3 database memo batches, 4 formula memo batches,
    // 5 formula records), or of their spilled lengths (9, 10).
    uint32_t getStreamLength(uint32_t kind) const;
    // Whether the record manager of kind 9 or 10 has spilled values.
    bool hasSpilledFields(uint32_t kind) const;

    const DSPmtStreamInfo& getStreamInfo(StreamIndex stream) const { return m_streams[stream]; }
    // The base name of a stream ("SavedRecordsStream" ...).
    static const char16_t* streamName(StreamIndex stream);
    const SRBatchHeaderCollection& getRecordHeaders() const { return m_recordHeaders; }
    const SRBatchHeaderCollection& getFormulaHeaders() const { return m_formulaHeaders; }
    const SRBatchHeaderCollection& getMemoHeaders() const { return m_memoHeaders; }
    uint16_t getMemoBatchCount() const { return m_memoBatchCount; }
    const SRSavedRecordsLayout& getLayout() const { return m_layout; }
    uint32_t getSavedRecordLength() const { return m_savedRecordLength; }
    uint32_t getSavedFormulaRecordLength() const { return m_savedFormulaRecordLength; }
    uint32_t getRecordCount() const;
    uint16_t getSavedFormat() const { return m_savedFormat; }
    // Whether the saved data read is of the newer layout (0x701 on) rather
    // than of 0x700 or older.
    bool isAboveVersion700() const { return m_savedFormat > 0x700; }
    bool isPrepared() const { return m_prepared != 0; }
    bool hasIndex() const { return m_hasIndex != 0; }
    // Whether the loaded formula records do not match the records, so that
    // the data source must compute them again.
    bool areFormulasInvalid() const { return m_formulasInvalid != 0; }
    SRRecordSortInfo& getSortInfo() { return m_sortInfo; }
    SRRecordStore* getRecordStore() const { return m_store.get(); }
    SRMemos* getMemos(bool formulaPart) const
    {
        return formulaPart ? m_formulaMemos.get() : m_databaseMemos.get();
    }
    SRBatchFileManager* getBatchFiles() const { return m_batchFiles.get(); }
    uint16_t savedFlag1 = 0;
    uint16_t savedFlag2 = 0;
    uint16_t sortState = 0;

    bool isWorkerRunning() const { return m_worker.joinable(); }
    bool isWorkerPriorityRaised() const { return m_workerPriorityRaised.load(); }
    uint32_t getPendingCount() const { return m_pendingCount.load(); }
    uint32_t getCompressedCount() const { return m_compressedCount.load(); }
    // Whether no batch is queued, in flight or compressed and not finished:
    // the worker then touches no batch nor stream until the next is queued,
    // which only the producer does.
    bool holdsNoBatch() const { return m_unfinishedCount.load() == 0; }
    // How often the producer was held back by the worker (finished a batch
    // or waited for it).
    uint32_t getThrottleCount() const { return m_throttleCount; }

protected:
    SRSavedRecords();
    // What create does on an object made by a derived class: takes the
    // layout and the temporary streams and makes the managers.
    [[nodiscard]] uint32_t initialise(const SRSavedRecordsLayout& layout, DSTempStreamMgr* tempStreams,
        uint32_t batchByteLimit);

    // One batch on the worker: writes its image to the manager's stream.
    // Runs on the worker thread; a failure is remembered for the producer.
    [[nodiscard]] virtual uint32_t compressBatch(uint32_t key, SRBatch& batch, bool& fresh);
    // Finishes the batch of `key` on the producer. 14596 when the key names
    // no manager or no batch.
    [[nodiscard]] uint32_t finishBatch(uint32_t key, bool fresh);

    // Stops the worker and drops both queues; for a new pass or the end.
    void resetCompression();

private:
    struct QueuedBatch {
        uint32_t key = 0;
        SRBatch* batch = nullptr;
        uint32_t uncompressedSize = 0;
        bool fresh = false;
    };

    [[nodiscard]] uint32_t startCompressionThread();
    [[nodiscard]] uint32_t throttleProducer();
    void compressionThreadProc();
    void runWorkerLoop();
    bool takePendingBatch(QueuedBatch& entry);
    void addCompressedBatch(const QueuedBatch& entry);
    bool takeCompressedBatch(QueuedBatch& entry);
    // Waits up to one producer step for a compressed batch or the worker's
    // end; true when the worker has ended.
    bool waitForWorker();
    uint32_t takeWorkerFailure();
    bool holdsBatch(uint32_t key);

    // Saving and loading (SRSavedRecordsStreams.cpp); the batches move
    // between the permanent and temporary streams through
    // SRTempStreamMgrInt.
    friend class SRTempStreamMgrInt;
    [[nodiscard]] uint32_t prepareForSaving();
    [[nodiscard]] uint32_t allocateStreams(const SRPermanentStreams& target);
    [[nodiscard]] uint32_t writeDescriptionStart(CSRecordArchive& archive);
    [[nodiscard]] uint32_t writeDescriptionRest(CSRecordArchive& archive);
    [[nodiscard]] uint32_t readDescription(CSRecordArchive& archive, uint16_t& sortCount);
    [[nodiscard]] uint32_t loadStreamInfo(CSRecordArchive& archive);
    CSFileBase* openLoadedStream(StreamIndex stream);
    void releaseLoadedStreams();
    void resetStreamInfo();
    void markChanged();
    void clearState();
    // The key that enciphers the batches of `manager`.
    void batchKey(const SRBatchManager* manager, uint8_t key[16]) const;

    SRSavedRecordsLayout m_layout;
    uint32_t m_savedRecordLength = 0;
    uint32_t m_savedFormulaRecordLength = 0;
    uint32_t m_loadedRecordCount = 0;
    uint16_t m_inReadingOrder = 1;
    uint16_t m_memosEnabled = 1;
    uint16_t m_passFinished = 0;
    uint16_t m_unevenBatches = 0;
    uint16_t m_prepared = 1;
    uint16_t m_hasIndex = 0;
    uint16_t m_formulasInvalid = 0;
    uint16_t m_savedFormat = InitialFormat;
    uint16_t m_memoBatchCount = 0;
    uint32_t m_memoStreamOffset = 0;
    uint32_t m_memoStreamLength = 0;
    uint32_t m_batchByteLimit = 0;
    uint32_t m_memoShift = 0;
    uint16_t m_reattachPending = 0;
    DSTempStreamMgr* m_tempStreams = nullptr;
    // Held by the worker while it indexes a batch.
    std::mutex m_indexesLock;
    SRSavedRecordsIndexes* m_indexes = nullptr;
    const CSRecordArchiveDocument* m_protection = nullptr;
    CSStatusSink* m_progress = nullptr;
    std::unique_ptr<SRBatchFileManager> m_batchFiles;
    std::unique_ptr<SRRecordStore> m_store;
    std::unique_ptr<SRMemos> m_databaseMemos;
    std::unique_ptr<SRMemos> m_formulaMemos;
    SRRecordSortInfo m_sortInfo;
    std::array<DSPmtStreamInfo, StreamCount> m_streams;
    // The streams the loaded batches read from, opened and counted here.
    std::array<uint16_t, StreamCount> m_streamLoaded{};
    // Whether a stream holds this object's data as it is now, in the file
    // of m_streamsOwner (loaded from it or saved to it since the last
    // change).
    std::array<uint16_t, StreamCount> m_streamCurrent{};
    SRPermanentStreams m_streamsOwner;
    // The file the loaded batches read from, and the stream numbers they
    // were opened under there.
    SRPermanentStreams m_loadedFrom;
    std::array<uint32_t, StreamCount> m_loadedNumbers{};
    SRBatchHeaderCollection m_recordHeaders;
    SRBatchHeaderCollection m_formulaHeaders;
    SRBatchHeaderCollection m_indexHeaders;
    SRBatchHeaderCollection m_memoHeaders;
    std::atomic<uint32_t> m_refCount{0};
    // The key the worker is writing, under m_pendingLock; 0 when none (no
    // manager has index 0).
    uint32_t m_inFlightKey = 0;

    std::deque<QueuedBatch> m_pendingKeys;
    std::deque<QueuedBatch> m_compressedKeys;
    std::mutex m_pendingLock;
    std::mutex m_compressedLock;
    // Read without the locks as a cheap emptiness test.
    std::atomic<uint32_t> m_pendingCount{0};
    std::atomic<uint32_t> m_compressedCount{0};
    // The keys queued and not finished yet, wherever they are (pending, in
    // flight or compressed): 0 lets a reader skip both locks.
    std::atomic<uint32_t> m_unfinishedCount{0};
    std::thread m_worker;
    // The work and stop signals, guarded by m_pendingLock.
    std::condition_variable m_workSignal;
    bool m_workSet = false;
    bool m_stopSet = false;
    // Signalled, under m_compressedLock, when a batch is compressed or the
    // worker ends.
    std::condition_variable m_compressedSignal;
    std::atomic<bool> m_workerEnded{false};
    std::atomic<uint32_t> m_workerExitCode{0};
    // The first compression failure of the worker, until answered.
    std::atomic<uint32_t> m_workerFailure{0};
    // Above normal while the throttle holds the producer; a flag only, as an
    // unprivileged process cannot raise a thread above the others.
    std::atomic<bool> m_workerPriorityRaised{false};
    uint32_t m_throttleCount = 0;
};
