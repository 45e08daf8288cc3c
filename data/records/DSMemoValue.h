#pragma once
// The value of a memo or BLOB field of one record, or of a string too long
// for its slot: its bytes once loaded (a memo's text as an owned buffer, a
// BLOB's bytes as owned movable global memory), or, before that, where they
// lie in a spill stream (not owned). Setting either holding frees both
// previous ones; destruction frees both.
//
// A text loaded here always ends with a terminator after its bytes, so a
// field value over it never reads past them.
#include "foundation/object/CSObject.h"
#include "platform/kernel/GlobalMemory.h"

#include <cstdint>

class CSFileBase;
class RDFieldDefinition;

class DSMemoValue : public CSObject {
    DECLARE_DYNAMIC(DSMemoValue)
public:
    // The memo index of a value that has none.
    static constexpr int16_t NoMemoIndex = -1;

    // A value of `field` (not held), not yet placed.
    explicit DSMemoValue(RDFieldDefinition* field = nullptr);
    DSMemoValue(const DSMemoValue&) = delete;
    DSMemoValue& operator=(const DSMemoValue&) = delete;
    ~DSMemoValue() override;

    RDFieldDefinition* getFieldDefinition() const { return m_fieldDefinition; }
    void setFieldDefinition(RDFieldDefinition* field) { m_fieldDefinition = field; }
    // The stream the bytes lie in, at `getStreamPosition` from its start,
    // `getValueSize` bytes long.
    CSFileBase* getSpillStream() const { return m_spillStream; }
    void setSpillStream(CSFileBase* stream) { m_spillStream = stream; }
    uint32_t getValueSize() const { return m_valueSize; }
    void setValueSize(uint32_t size) { m_valueSize = size; }
    uint32_t getStreamPosition() const { return m_streamPosition; }
    void setStreamPosition(uint32_t position) { m_streamPosition = position; }
    // A word the memo stores of the saved records keep with the value.
    uint32_t getStoreWord() const { return m_storeWord; }
    void setStoreWord(uint32_t word) { m_storeWord = word; }
    // The offset of the field's slot in its record buffer.
    uint32_t getRecordOffset() const { return m_recordOffset; }
    void setRecordOffset(uint32_t offset) { m_recordOffset = offset; }
    int16_t getMemoIndex() const { return m_memoIndex; }
    void setMemoIndex(int16_t index) { m_memoIndex = index; }

    // Reads the bytes from the spill stream, under the stream's lock: a memo
    // field's text into an owned buffer (with a terminator after it), a BLOB
    // field's bytes into movable zero-initialised global memory. Nothing for
    // a value already loaded, of size 0, or of another kind of field.
    // 14594 when memory is short; a seek or read failure answers the
    // stream's code; a stream that ends before the value's bytes do answers
    // 14543 before anything is allocated. The value stays unloaded on
    // failure.
    [[nodiscard]] uint32_t loadValue();
    // Takes `value` (a buffer of the value-buffer family, ValueBuffers.h,
    // holding at least `getValueSize` bytes and then `terminatorBytes`
    // zeroes) as the loaded bytes; none unloads. A text without room for
    // its terminator is cut by a character where it is read.
    void setValue(void* value, uint32_t terminatorBytes = 0);
    // Takes `handle` (movable global memory) as the loaded bytes; none
    // unloads.
    void setGlobalMemory(HGLOBAL handle);
    void getValue(void*& value) const { value = m_value; }
    void getGlobalMemory(HGLOBAL& handle) const { handle = m_globalMemory; }

    bool isLoaded() const { return m_value || m_globalMemory; }
    // Not loaded, but its bytes lie in a stream.
    bool isInStream() const { return !isLoaded() && m_spillStream && m_valueSize > 0; }
    // Whether the position and size (read from saved data) lie inside the
    // stream's length, so that fetching them asks for no more than it holds.
    bool liesWithinStream() const;
    // The loaded bytes (global memory stays locked until it is freed) and
    // how many may be read or written there; none when not loaded.
    void* getLoadedBytes(uint32_t& size);

private:
    void freeHoldings();

    RDFieldDefinition* m_fieldDefinition;
    void* m_value = nullptr;
    HGLOBAL m_globalMemory = nullptr;
    CSFileBase* m_spillStream = nullptr;
    uint32_t m_valueSize = 0;
    uint32_t m_streamPosition = 0;
    uint32_t m_storeWord = 0;
    uint32_t m_recordOffset = 0;
    int16_t m_memoIndex = NoMemoIndex;
    // Bytes after the value's that loadValue added for the terminator.
    uint32_t m_terminatorBytes = 0;
    // The global memory's bytes while the value keeps it locked.
    void* m_lockedBytes = nullptr;
};
