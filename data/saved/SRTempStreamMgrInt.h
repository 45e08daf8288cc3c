#pragma once
// The part of the saved records that moves their batches between the
// permanent streams of the report file and the temporary streams used
// while the report is open: loaded batches made readable from their
// headers (each inflated from the file when first read), each stream
// written on save (left as it is, copied with its headers shifted, or
// deflated batch by batch), and loaded data detached from its file.
//
// It keeps nothing of its own: it works on the saved records that own it
// and is made for each of those operations.
#include "data/saved/SRSavedRecords.h"
#include "data/saved/SRZCompressor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CSFileBase;
class SRBatch;
class SRMemos;
class SRRecordBatchManager;

class SRTempStreamMgrInt {
public:
    using StreamIndex = SRSavedRecords::StreamIndex;

    // What one save carries from stream to stream.
    struct SaveContext {
        SaveContext(CSStatusSink* progress, uint32_t total) : compressor(progress, total) {}
        SRPermanentStreams target;
        // The descriptions before the save.
        std::array<DSPmtStreamInfo, SRSavedRecords::StreamCount> before;
        SRPermanentStreams beforeOwner;
        // One for the whole save, so that progress runs across every piece.
        SRZCompressor compressor;
    };

    explicit SRTempStreamMgrInt(SRSavedRecords& owner) : m_owner(owner) {}

    // Opens the loaded streams and makes every batch from its header, each
    // inflated when first read. Every header must lie inside its stream and
    // its placement. Data older than batches with headers is exploded once
    // and cut into batches instead. 29669 with the cause; 14593 (with a
    // message) when that data needs the implode library and it cannot be
    // loaded.
    [[nodiscard]] uint32_t prepareLoadedData();
    // Writes one stream of a save: nothing when it already holds this data
    // in the target, a copy of its byte range (the headers shifted by the
    // distance moved) when its data is unchanged from another file, else
    // every batch deflated anew.
    [[nodiscard]] uint32_t saveStream(SaveContext& context, StreamIndex stream);
    // See SRSavedRecords::detachFromFile.
    [[nodiscard]] uint32_t detachFromFile(bool copyData);

    // Writes a step of loading to the diagnostic log, with a value when
    // named.
    static void logLoading(const char16_t* event, const char16_t* name = nullptr, uint32_t value = 0);

    // The records of older data that one block may expand to, before any
    // room is taken for it.
    static constexpr uint64_t MostOlderBlockBytes = 0x10000000;

private:
    // Older data: each stream one imploded block, records of the saved
    // lengths one after another.
    [[nodiscard]] uint32_t prepareOlderData();
    // Explodes the block of a loaded stream into `bytes`; `present` false
    // when the stream is not there (no number, or it cannot be opened).
    // Damage when the block does not expand to exactly `expected` bytes.
    [[nodiscard]] uint32_t explodeBlock(StreamIndex stream, uint64_t expected, std::vector<uint8_t>& bytes,
        bool& present);
    // The stored order of older data from its index block: 4 bytes a
    // record in sort order, u16 batch and u16 place in it (1000 records a
    // batch), little-endian; `order` the block positions in that order,
    // empty when there is no index or it does not name each record once.
    [[nodiscard]] uint32_t readOlderIndex(uint32_t recordCount, std::vector<uint32_t>& order);
    [[nodiscard]] uint32_t copyPermanentStream(SaveContext& context, StreamIndex stream, CSFileBase* target);
    [[nodiscard]] uint32_t compressRecordBatches(SaveContext& context, SRRecordBatchManager& manager,
        CSFileBase* target, SRBatchHeaderCollection& headers);
    // One batch deflated onto the end of `target`; `header` says where.
    [[nodiscard]] uint32_t compressBatch(SaveContext& context, SRBatch& batch, CSFileBase* target, const uint8_t* key,
        std::unique_ptr<SRBatchHeader>& header);
    // Adds `header` with the batch's squeeze list to `headers`.
    [[nodiscard]] static uint32_t keepHeader(SRBatch& batch, std::unique_ptr<SRBatchHeader> header,
        SRBatchHeaderCollection& headers);
    [[nodiscard]] uint32_t compressMemoBatches(SaveContext& context, SRMemos& memos, CSFileBase* target,
        SRBatchHeaderCollection& headers);
    [[nodiscard]] uint32_t compressSpilledFields(SaveContext& context, SRRecordBatchManager& manager,
        CSFileBase* target, SRBatchHeaderCollection& headers);

    SRSavedRecords& m_owner;
};
