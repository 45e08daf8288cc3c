#pragma once
// The record index of saved data of a much older format: for each record,
// in record order, the batch it was stored in and its position there (two
// little-endian 16-bit words). The index is read in blocks of entries, at
// most a few of them held at once.
//
// The index works on a private copy of the file it is given (0600, in the
// engine's scratch folder), so that nothing it does touches the report's
// own files; the copy goes with the index.
#include "foundation/containers/CSObArray.h"
#include "foundation/files/CSFile.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

// Where one record lies.
struct SavedRecordsIndexEntry {
    uint16_t batch = 0;
    uint16_t position = 0;
};

class SavedRecordsIndexBlock : public CSObject {
    DECLARE_DYNAMIC(SavedRecordsIndexBlock)
public:
    SavedRecordsIndexBlock(uint16_t blockNumber, uint16_t entriesPerBlock, CSFileBase* file);

    uint16_t getBlockNumber() const { return m_blockNumber; }
    bool holdsBuffer() const { return m_bufferHeld != 0; }
    bool isWrittenOut() const { return m_writtenOut != 0; }
    // Takes a buffer of its own (none when memory runs out: false).
    bool takeNewBuffer();
    // Takes `other`'s buffer, which is left without one.
    void takeBufferOf(SavedRecordsIndexBlock& other);
    // Reads its entries from the file; an index ending inside the block
    // (a short last block) reads what is there. On a read failure the
    // buffer is freed and the status answered.
    [[nodiscard]] uint32_t load();
    // The entry at `index` within the block; false outside what was read.
    bool entryAt(uint32_t index, SavedRecordsIndexEntry& entry) const;

private:
    uint16_t m_blockNumber;
    uint16_t m_bufferHeld = 0;
    uint16_t m_writtenOut = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint16_t m_entriesPerBlock;
    CSFileBase* m_file;
    uint32_t m_entriesRead = 0;
};

class SavedRecordsIndex : public CSObjectArray {
    DECLARE_DYNAMIC(SavedRecordsIndex)
public:
    static constexpr uint16_t DefaultEntriesPerBlock = 16000;
    static constexpr uint16_t DefaultMaximumBuffers = 2;
    // A new buffer is taken only while this much memory is left.
    static constexpr uint64_t MinimumFreeMemory = 600000;
    static constexpr uint32_t EntryBytes = 4;

    // `entriesPerBlock` 0 or above 16000 takes 16000; `maximumBuffers` 0
    // takes 2.
    SavedRecordsIndex(uint32_t recordCount, uint16_t entriesPerBlock, uint16_t maximumBuffers);
    ~SavedRecordsIndex() override;
    SavedRecordsIndex(const SavedRecordsIndex&) = delete;
    SavedRecordsIndex& operator=(const SavedRecordsIndex&) = delete;

    // Copies the index file at `path` into a private scratch file and reads
    // it block by block: every block gets a buffer and its entries, and the
    // index is then fully loaded. The file's own errors, 14594 when a
    // buffer cannot be had; any failure deletes the blocks made so far.
    [[nodiscard]] uint32_t open(const CString& path);
    // The entry of record `record`: 14596 past the record count, without
    // blocks, or past the end of the index file.
    [[nodiscard]] uint32_t lookup(uint32_t record, SavedRecordsIndexEntry& entry);

    uint32_t getRecordCount() const { return m_recordCount; }
    uint16_t getEntriesPerBlock() const { return m_entriesPerBlock; }
    uint16_t getBlockCount() const { return m_blockCount; }
    uint16_t getBuffersHeld() const { return m_buffersHeld; }
    bool isFullyLoaded() const { return m_allLoaded != 0; }
    // Reads entries straight from the file, or block by block through at
    // most the maximum of buffers (what a index too large to hold does).
    void setFullyLoaded(bool loaded) { m_allLoaded = loaded ? 1 : 0; }
    // Lets go of every block's buffer.
    void releaseBuffers();

private:
    SavedRecordsIndexBlock* block(int32_t index) const { return static_cast<SavedRecordsIndexBlock*>(getAt(index)); }
    [[nodiscard]] uint32_t makePresent(SavedRecordsIndexBlock& wanted);
    [[nodiscard]] uint32_t readEntryFromFile(uint32_t record, SavedRecordsIndexEntry& entry);
    void deleteBlocks();

    uint16_t m_allLoaded = 0;
    uint32_t m_recordCount;
    uint16_t m_entriesPerBlock;
    uint16_t m_blockCount = 0;
    uint16_t m_buffersHeld = 0;
    uint16_t m_maximumBuffers;
    SavedRecordsIndexBlock* m_blockInUse = nullptr;
    SavedRecordsIndexEntry m_lastEntry;
    CSFile m_file;
    CString m_path;
};
