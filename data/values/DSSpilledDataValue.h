#pragma once
// A field value whose bytes stay in a spill stream until first asked for:
// the first getValuePointer reads them into movable, zero-initialised
// global memory, which the value keeps locked until releaseGlobalMemory or
// its destruction. A failed fetch leaves it unfetched, so a later fetch
// tries again.
#include "data/values/DSDataValue.h"

#include <type_traits>

class CSFileBase;
class DSMemoValue;

class DSSpilledDataValue : public DSCachedDataValue {
    DECLARE_DYNAMIC(DSSpilledDataValue)
public:
    // The value of `field` kept at `streamPosition` of `spillStream` (not
    // owned), `size` bytes long; memo-ness and value type from the field.
    DSSpilledDataValue(RDFieldDefinition* field, CSFileBase* spillStream, uint32_t size, uint32_t streamPosition);
    // The same, taken from a memo value through its accessors
    // getFieldDefinition() (RDFieldDefinition*), getSpillStream()
    // (CSFileBase*), getValueSize() (uint32_t, the bytes in the stream) and
    // getStreamPosition() (uint32_t, from the stream's start).
    template <typename Memo>
        requires std::is_same_v<std::remove_const_t<Memo>, DSMemoValue>
    explicit DSSpilledDataValue(Memo& memoValue)
        : DSSpilledDataValue(memoValue.getFieldDefinition(), memoValue.getSpillStream(), memoValue.getValueSize(),
              memoValue.getStreamPosition())
    {
    }
    // Frees the global memory.
    ~DSSpilledDataValue() override;

    // The locked bytes, fetching them first when needed: an allocation or
    // lock failure is 29953 with the cause 14594, a seek or read failure
    // (or fewer bytes than the size) 29953 with the stream's code as the
    // cause; the value is null on every failure. The stream's lock is held
    // around the seek and read.
    [[nodiscard]] uint32_t getValuePointer(const void*& value) override;
    // Takes `handle` (which holds the value's bytes) as its global memory,
    // freeing any it had.
    [[nodiscard]] uint32_t setGlobalMemory(HGLOBAL handle) override;
    // Fetches the value, then answers the handle (none and the failure's
    // status when the fetch fails).
    [[nodiscard]] uint32_t getGlobalMemory(HGLOBAL& handle) override;
    // Unlocks when locked, frees the memory and forgets the handle.
    void releaseGlobalMemory() override;
    // A spilled value is only compared as a memo or a string: false and 0
    // for every other.
    [[nodiscard]] uint32_t isEqualValue(DSDataValue* other, bool& equal) override;
    // 14593 "Not implemented.": the value stays as it is.
    [[nodiscard]] uint32_t setValue(const void* bytes) override;

    uint32_t getStreamPosition() const { return m_streamPosition; }
    CSFileBase* getSpillStream() const { return m_spillStream; }
    bool isFetched() const { return m_globalMemory != nullptr; }

private:
    uint32_t m_streamPosition = 0;
    CSFileBase* m_spillStream = nullptr;
    HGLOBAL m_globalMemory = nullptr;
    uint16_t m_isMemo = 0;
    uint32_t m_valueType = 0;
};
