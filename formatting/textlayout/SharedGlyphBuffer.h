#pragma once
// The small copy-on-write arrays a shaped run keeps its results in: a few
// elements inline in the run, more in a heap block that starts with a
// reference count. A slice views part of another array's block and shares
// it, so splitting a run at a line break never shapes it again.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T, int32_t Inline>
class SharedGlyphBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    SharedGlyphBuffer() = default;
    ~SharedGlyphBuffer() { release(); }
    SharedGlyphBuffer(const SharedGlyphBuffer&) = delete;
    SharedGlyphBuffer& operator=(const SharedGlyphBuffer&) = delete;

    // count elements of its own, zeroed; false when memory is short.
    bool allocate(int32_t count)
    {
        release();
        if (count <= Inline) {
            std::memset(static_cast<void*>(m_inline), 0, sizeof(m_inline));
            m_items = m_inline;
        } else {
            void* raw = std::calloc(1, header + sizeof(T) * static_cast<size_t>(count));
            if (!raw)
                return false;
            m_block = new (raw) std::atomic<int32_t>(1);
            m_items = reinterpret_cast<T*>(static_cast<char*>(raw) + header);
        }
        m_start = 0;
        m_count = count;
        return true;
    }

    // A view of other[start, start + count): the same block with one more
    // reference, or a copy when other keeps its elements inline.
    bool sliceOf(const SharedGlyphBuffer& other, int32_t start, int32_t count)
    {
        if (&other == this)
            return false;
        if (!other.m_block) {
            if (!allocate(count))
                return false;
            if (count > 0)
                std::memcpy(static_cast<void*>(m_items), other.data() + start, sizeof(T) * static_cast<size_t>(count));
            return true;
        }
        release();
        other.m_block->fetch_add(1, std::memory_order_relaxed);
        m_block = other.m_block;
        m_items = other.m_items;
        m_start = other.m_start + start;
        m_count = count;
        return true;
    }

    // The elements for writing: a block shared with another run is copied
    // first. Null when that copy cannot be made.
    T* writable()
    {
        if (m_block && m_block->load(std::memory_order_acquire) > 1) {
            void* raw = std::malloc(header + sizeof(T) * static_cast<size_t>(m_count > 0 ? m_count : 1));
            if (!raw)
                return nullptr;
            auto* block = new (raw) std::atomic<int32_t>(1);
            T* items = reinterpret_cast<T*>(static_cast<char*>(raw) + header);
            const int32_t count = m_count;
            if (count > 0)
                std::memcpy(static_cast<void*>(items), data(), sizeof(T) * static_cast<size_t>(count));
            release();
            m_block = block;
            m_items = items;
            m_count = count;
        }
        return const_cast<T*>(data());
    }

    // Drops the elements: the block's reference is released and the block
    // freed with its last one.
    void release()
    {
        if (m_block && m_block->fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_block->~atomic();
            std::free(m_block);
        }
        m_block = nullptr;
        m_items = nullptr;
        m_start = 0;
        m_count = 0;
    }

    const T* data() const { return m_items ? m_items + m_start : nullptr; }
    int32_t size() const { return m_count; }
    const T& operator[](int32_t index) const { return m_items[m_start + index]; }
    // Whether another array holds the same block.
    bool isShared() const { return m_block && m_block->load(std::memory_order_acquire) > 1; }
    bool isInline() const { return m_items == m_inline; }

private:
    static constexpr size_t header = alignof(T) > sizeof(std::atomic<int32_t>) ? alignof(T) : 8;

    T m_inline[Inline];
    T* m_items = nullptr;
    std::atomic<int32_t>* m_block = nullptr;
    int32_t m_start = 0;
    int32_t m_count = 0;
};
