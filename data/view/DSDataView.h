#pragma once
// The data view of a data source's saved records: the report order of
// records kept in batches that were each sorted on their own, and a filter
// that hides records without reading the database again.
//
// The order is made lazily: asking for the k-th record merges the sorted
// batches (a k-way merge of one cursor per batch, kept in a tournament tree
// by each cursor's current record) only up to item k, and the merged order is
// kept in the sort index, 16,000 items a batch, paged out to a temporary
// stream. Records that compare equal keep their reading order: batch before
// batch, and in a batch the order of its sort.
//
// Stored with the saved data as record 95 (holding records 94, one per
// batch, record 96, the filter, and the headers of the sort index's
// batches) and two streams: "DataViewSortIndex", the sort index's batches
// deflated as saved-record batches are, and "DataViewRecordFilter", the
// filter's blocks. A view loaded with a merge half done goes on where it
// stopped.
#include "data/saved/SRBatchHeader.h"
#include "data/saved/SRRecordStore.h"
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSPmtStreamInfo.h"
#include "data/view/DSBatchView.h"
#include "data/view/DSDataFilter.h"
#include "data/view/DVMergeTree.h"
#include "data/view/DVSortIndex.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSFileBase;
class CSRecordArchive;
class CSStatusSink;
class DSTempStreamMgr;
class SRBatchFileManager;
class SRBatchReadBufferManager;

class DSDataView : public CSObject {
    DECLARE_DYNAMIC(DSDataView)
public:
    static constexpr uint16_t RecordTag = 95;
    static constexpr uint16_t RecordVersion = 0x0801;
    // The version of both stream descriptions; a description of a later
    // version is not read back and its part is rebuilt when needed.
    static constexpr uint16_t StreamVersion = 0x0800;
    static constexpr uint16_t FirstUnreadStreamVersion = 0x0801;
    static constexpr const char16_t* SortIndexStreamName = u"DataViewSortIndex";
    static constexpr const char16_t* FilterStreamName = u"DataViewRecordFilter";
    // The records the merge reads ahead of the batch views (or their keys,
    // when the sort fields have fixed-width keys) together hold at most this
    // many bytes by default; each view reads at least LeastReadAhead. 8 MB
    // holds the keys of over 500 records of each of a thousand batches: the
    // merge reads each such batch once more after its sort.
    static constexpr uint32_t ReadAheadBytes = 0x800000;
    static constexpr uint32_t LeastReadAhead = 8;

    // Evaluates the record selection on the record `number` of the saved
    // records whose parts are given: `passes` receives the outcome.
    using SelectionTest = std::function<uint32_t(uint32_t number, const std::vector<uint8_t>& database,
        const std::vector<uint8_t>& formula, bool& passes)>;

    // Over the temporary streams of the data source (not owned; null: the
    // sort index cannot page out).
    explicit DSDataView(DSTempStreamMgr* tempStreams);
    ~DSDataView() override;
    DSDataView(const DSDataView&) = delete;
    DSDataView& operator=(const DSDataView&) = delete;

    // The saved records the view is of (not owned; null: none). Changing
    // them resets the view.
    void setSavedRecords(SRSavedRecords* records);
    SRSavedRecords* getSavedRecords() const { return m_records; }
    // The keys single batches are sorted again with, and the merge compares
    // records by.
    // Other fields than those held drop the merged order.
    void setSortFields(std::vector<SRSortField> fields);
    const std::vector<SRSortField>& getSortFields() const { return m_sortFields; }

    // The bytes the read-ahead of all views holds at most; what was read
    // ahead stays until it is used.
    void setReadAheadBytes(uint32_t bytes) { m_readAheadBytes = bytes; }
    uint32_t getReadAheadBytes() const { return m_readAheadBytes; }

    // One view per batch of the saved records, with the equal bits the
    // saved records' sort while reading left; nothing when built already.
    [[nodiscard]] uint32_t buildBatchViews();

    // The saved-record number of the k-th record of the report (or, with
    // `inStoredOrder`, of the k-th passing record in stored order; -1
    // beyond the last). Merges as far as item k.
    [[nodiscard]] uint32_t getRecordNumber(uint32_t k, int32_t& number, bool inStoredOrder = false);
    // The two parts of the k-th record; `read` is false when there is none.
    [[nodiscard]] uint32_t getRecord(uint32_t k, std::vector<uint8_t>& database, std::vector<uint8_t>& formula,
        bool& read);
    // The spilled value whose slot is at `fieldOffset` of a place of
    // `fieldSize` bytes of one part of the k-th record; `read` is false when
    // there is no k-th record.
    [[nodiscard]] uint32_t readSpilledValue(uint32_t k, bool formulaPart, uint32_t fieldOffset, uint32_t fieldSize,
        std::vector<uint8_t>& value, bool& read);
    // Deletes the read buffers, or frees only the memory they hold.
    void releaseReadBuffers();
    void freeReadBufferMemory();
    // The batch and stored position of saved record `number`; false past
    // the last record.
    bool locateRecord(uint32_t number, uint32_t& batch, uint32_t& position) const;
    // Both parts of the record at a stored position of a batch.
    [[nodiscard]] uint32_t readStoredRecord(uint32_t batch, uint32_t position, std::vector<uint8_t>& database,
        std::vector<uint8_t>& formula);

    // The filter.
    [[nodiscard]] uint32_t createFilter();
    bool hasFilter() const { return m_filter != nullptr; }
    const DSDataFilter* getFilter() const { return m_filter.get(); }
    bool recordPasses(uint32_t number) const;
    bool passes(uint32_t batch, uint32_t position) const;
    [[nodiscard]] uint32_t setPass(uint32_t number);
    [[nodiscard]] uint32_t setPass(uint32_t batch, uint32_t position);
    [[nodiscard]] uint32_t clearPass(uint32_t number);
    [[nodiscard]] uint32_t clearPass(uint32_t batch, uint32_t position);
    // `source` holds 125 bytes (1000 bits) per batch, in batch order; the
    // filter takes the first bytes of each that its batches need and counts
    // again. 14596 when the source is shorter than the batches.
    [[nodiscard]] uint32_t setPassBits(const uint8_t* source, size_t length);
    // The filter holds every bit it should: given whole, or its pass ended.
    void markFilterComplete() { m_filterComplete = 1; }
    bool isFilterComplete() const { return m_filter && m_filterComplete; }
    // Throws the filter away: the view holds every record again.
    void dropFilter();
    void setCountsCached();

    // The filter pass: from the saved record after the last one done, every
    // record is classified by `mode` (DVBurstingFilter) and, where the
    // selection must be evaluated, given to `test`; selected records are
    // set in the filter, rejected ones cleared. It stops after `stopRecord`
    // records (0: none) or when `*cancelFlag` is not 0, and goes on where it
    // stopped at the next call. Cancelling throws the filter away and starts
    // again from the first record. 29719 with the cause.
    [[nodiscard]] uint32_t runFilterPass(uint32_t mode, const SelectionTest& test, uint32_t stopRecord = 0,
        const uint32_t* cancelFlag = nullptr);
    uint32_t getFilterPosition() const { return m_filterPosition; }

    // The sort pass: every batch from the one after the last done is sorted
    // again by the sort fields, until `*cancelFlag` is not 0 or `stopBatch`
    // batches were sorted in this call (0: no limit). The sort index is
    // dropped when the pass starts; cancelling drops every order the pass
    // gave. 29722 with the cause.
    [[nodiscard]] uint32_t sortSavedRecords(const uint32_t* cancelFlag = nullptr, uint32_t stopBatch = 0);
    uint32_t getSortPosition() const { return m_sortPosition; }
    bool areBatchesSorted() const { return m_batchesSorted != 0; }

    // The order.
    bool isSorted() const;
    bool isSortComplete() const;
    bool readsInStoredOrder() const;
    // The sort index from the saved records' stored order, which is reset.
    [[nodiscard]] uint32_t copySavedIndex();
    // Sorts batch `batch` again through the saved records and gives its view
    // the new order and equal bits. 29722 with the cause.
    [[nodiscard]] uint32_t reloadBatchOrder(uint32_t batch);
    // The current record of every view waiting to be merged.
    [[nodiscard]] uint32_t loadCurrentRecords();
    void dropSortIndex();
    // The records of the report: the filter's pass count, else every saved
    // record.
    uint32_t getRecordCount() const;

    // Life.
    void invalidate();
    void reset();
    // Record 95, and the sort index and filter into their streams of
    // `target` when there are any.
    using CSObject::store;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive, const SRPermanentStreams& target);
    // Record 95 as store wrote it; the streams are those of `source`, read
    // by prepareAfterLoad. 29669 with the cause.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive, const SRPermanentStreams& source);
    // Attaches what load took over, once the saved records are there: the
    // batch views, the sort index and the filter are checked against the
    // saved records first; views that do not fit are built again, and a
    // sort index or filter that does not fit is dropped. 29671, 29588 or
    // 29669 with the cause.
    [[nodiscard]] uint32_t prepareAfterLoad();
    // Lets go of the permanent streams the view was loaded from.
    void releaseStreams();
    uint32_t getStoredItemCount() const;
    // Set when prepareAfterLoad dropped a loaded filter that did not fit:
    // the filter must be made again.
    bool wasFilterDropped() const { return m_filterDropped != 0; }

    // A binary search: the place among `count` ordered entries
    // after every entry the new one does not sort before (`sortsBefore(i)`:
    // the new entry sorts before entry i).
    template <typename SortsBefore>
    static uint32_t insertionPoint(uint32_t count, const SortsBefore& sortsBefore)
    {
        uint32_t low = 0;
        uint32_t high = count;
        uint32_t middle = count / 2;
        while (low < high) {
            if (!sortsBefore(middle))
                low = middle + 1;
            else
                high = middle;
            middle = (low + high) / 2;
        }
        return middle;
    }

    const std::vector<std::unique_ptr<DSBatchView>>& getBatchViews() const { return m_batchViews; }
    // The views still to be merged, in merge order once merging.
    std::vector<DSBatchView*> getMergeList() const { return m_merge.waitingViews(); }
    DVSortIndex* getSortIndex() const { return m_sortIndex.get(); }
    bool areViewsBuilt() const { return m_viewsBuilt != 0; }
    bool isPrepared() const { return m_prepared != 0; }
    const DSPmtStreamInfo& getSortIndexStream() const { return m_sortIndexStream; }
    const DSPmtStreamInfo& getFilterStream() const { return m_filterStream; }
    // The last store copied the sort index's stream as it was loaded
    // instead of compressing its batches again.
    bool wereStreamsCopied() const { return m_streamsCopied != 0; }

private:
    // The sort index as it was loaded and still whole: its compressed
    // batches copied into `file` from `start` on, with `headers` placed
    // there.
    [[nodiscard]] uint32_t copyLoadedSortIndex(CSFileBase& file, uint32_t start, SRBatchHeaderCollection& headers);
    // Every batch of the sort index compressed into `file` at its end, with
    // `headers` placed there.
    [[nodiscard]] uint32_t compressSortIndex(CSFileBase& file, CSStatusSink* progress, SRBatchHeaderCollection& headers);
    [[nodiscard]] uint32_t createSortIndex();
    [[nodiscard]] uint32_t startMerge();
    [[nodiscard]] uint32_t mergeUpTo(uint32_t k, uint32_t total);
    [[nodiscard]] uint32_t repositionFirst();
    [[nodiscard]] uint32_t loadCurrent(DSBatchView& view);
    // Reads the parts of the records from sorted place `place` of the view
    // on into its read-ahead, with one read of each part's batch.
    [[nodiscard]] uint32_t readAhead(DSBatchView& view, uint32_t place);
    // How many records (of `recordBytes` each ahead) one read-ahead of the
    // view from sorted place `place` takes.
    uint32_t readAheadCount(const DSBatchView& view, uint32_t place, uint32_t recordBytes) const;
    int32_t storedOrderNumber(uint32_t k) const;
    void deleteFilter();
    void giveViewsFilter();
    std::vector<uint16_t> batchCounts() const;
    SRRecordStore* recordStore() const { return m_records ? m_records->getRecordStore() : nullptr; }
    SRBatchReadBufferManager* readBuffers(bool formulaPart);

    // Storing and loading (DSDataViewStreams.cpp).
    [[nodiscard]] uint32_t writeSortIndex(const SRPermanentStreams& target, CSStatusSink* progress);
    [[nodiscard]] uint32_t writeFilter(const SRPermanentStreams& target);
    [[nodiscard]] uint32_t writeDescription(CSRecordArchive& archive);
    [[nodiscard]] uint32_t readDescription(CSRecordArchive& archive);
    // Whether the loaded views describe the saved records' batches, and the
    // merge state they and the sort index hold agrees.
    bool viewsFitSavedRecords() const;
    bool mergeStateFits() const;
    [[nodiscard]] uint32_t attachSortIndex();
    [[nodiscard]] uint32_t attachFilter();
    // Gives back the stream the loaded sort index inflates its batches
    // from; with `bringBack` every batch is inflated first.
    void releaseHeldStream(bool bringBack);

    SRSavedRecords* m_records = nullptr;
    DSTempStreamMgr* m_tempStreams;
    std::unique_ptr<DSDataFilter> m_filter;
    std::unique_ptr<DVSortIndex> m_sortIndex;
    std::vector<SRSortField> m_sortFields;
    std::vector<std::unique_ptr<DSBatchView>> m_batchViews;
    // The views still to be merged, by their current records.
    DVMergeTree m_merge;
    uint16_t m_viewsBuilt = 0;
    DSPmtStreamInfo m_sortIndexStream;
    DSPmtStreamInfo m_filterStream;
    SRBatchHeaderCollection m_sortIndexHeaders;
    uint16_t m_prepared = 1;
    // Where the loaded streams are.
    SRPermanentStreams m_loadedFrom;
    // The stream of m_loadedFrom the loaded sort index's batches inflate
    // from, while it is held.
    DSPmtStreamInfo m_heldSortIndexStream;
    uint16_t m_holdsSortIndexStream = 0;
    uint16_t m_loadedComplete = 0;
    uint16_t m_streamsCopied = 0;
    uint16_t m_mergeListLoaded = 1;
    uint16_t m_filterComplete = 0;
    uint16_t m_filterDropped = 0;
    uint32_t m_filterPosition = 0;
    uint32_t m_sortPosition = 0;
    uint16_t m_batchesSorted = 0;
    std::unique_ptr<SRBatchReadBufferManager> m_databaseBuffers;
    std::unique_ptr<SRBatchReadBufferManager> m_formulaBuffers;
    std::unique_ptr<SRBatchFileManager> m_batchFiles;
    // One batch's records, read whole for the read-ahead.
    std::vector<uint8_t> m_batchScratch;
    uint32_t m_readAheadBytes = ReadAheadBytes;
    // The length of the sort fields' fixed-width key; 0: they have none.
    size_t m_sortKeyLength = 0;
    // Keys read ahead carry their records' stored positions (their key
    // leaves two bytes before its last unused).
    bool keysCarryPositions() const
    {
        return m_sortKeyLength != 0 && m_sortKeyLength + 2 < SRSortValues::KeyBytes;
    }
    // The records one read-ahead makes keys of, when the fields have keys.
    std::vector<uint8_t> m_keyedDatabase;
    std::vector<uint8_t> m_keyedFormula;
    // The keys of the batch the sort pass sorted last, by stored position.
    std::vector<SRSortKey> m_sortedKeys;
};
