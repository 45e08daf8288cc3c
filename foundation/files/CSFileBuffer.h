#pragma once
// A read and write window in front of any file of the engine. Byte i of the
// buffer is byte (window offset + i) of the file; the logical position is
// the window offset plus the cursor. Reads are served from the window and
// refill it when it runs short; writes go into the window and reach the file
// only when it is flushed. Not safe for concurrent use.
#include "foundation/object/CSFileBase.h"

#include <algorithm>
#include <cstring>
#include <memory>

class CSFileBuffer : public CSFileBase {
    DECLARE_DYNAMIC(CSFileBuffer)
public:
    // The window every user of the buffer takes.
    static constexpr uint32_t DefaultSize = 64512;

    // Over `file` (not owned, may be null) with a window of `size` bytes at
    // the file's current position. Without a buffer (size 0, or memory ran
    // out) every operation goes straight to the file.
    explicit CSFileBuffer(CSFileBase* file, uint32_t size = DefaultSize);
    // Flushes; failures are dropped, so flush or close first to see them.
    ~CSFileBuffer() override;
    CSFileBuffer(const CSFileBuffer&) = delete;
    CSFileBuffer& operator=(const CSFileBuffer&) = delete;

    // Fewer bytes than asked only at the end of the file, with status 0
    // (also for 0 bytes). A read larger than the window takes its whole
    // window-sized part straight from the file.
    [[nodiscard]] uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override;
    // Bytes of the file after the written ones are kept.
    [[nodiscard]] uint32_t write(const void* buffer, uint32_t count) override;
    // Both flush and release the buffer but leave the file open, positioned
    // at the logical position.
    [[nodiscard]] uint32_t close() override;
    [[nodiscard]] uint32_t abort() override;
    // From the end, the offset counts backwards from getLength. A target inside the window (its
    // end included) only moves the cursor; any other flushes and places an
    // empty window there, without touching the file. A target before the
    // start or past 0xFFFFFFFE reports 14538 "Invalid seek address.".
    [[nodiscard]] uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override;
    [[nodiscard]] uint32_t seekToBegin() override;
    [[nodiscard]] uint32_t seekToEnd(uint32_t& length) override;
    uint32_t getPosition() override;
    // The larger of the file's length and the end of the bytes the window
    // holds, so bytes not yet written count. The file's length is asked
    // once and then kept: the buffer's own writes raise it and each refill
    // asks again, so a reader asking before every record costs no call to
    // the file. A file written behind the buffer's back needs setFile.
    uint32_t getLength() override;
    // 14593 "Not implemented.".
    [[nodiscard]] uint32_t setLength(uint32_t length) override;
    // Forward to the file; false without one.
    bool lock() override;
    bool unlock() override;
    CFile* getFileObject() override { return nullptr; }
    bool isOpen() override;

    // Writes the window to the file when it holds unwritten bytes.
    [[nodiscard]] uint32_t flush();
    // Flushes and puts `file` (or none) under the buffer, with the window at
    // its current position. The size is kept (DefaultSize when there was
    // none); without a file the buffer is released.
    [[nodiscard]] uint32_t setFile(CSFileBase* file);
    // Flushes and replaces the buffer by one of `size` bytes (0 releases
    // it); the logical position is kept. 14594 "Memory full." when it
    // cannot be allocated (the file is then used without a buffer).
    [[nodiscard]] uint32_t setBufferSize(uint32_t size);

    // The bytes the window holds from the position on, for a reader that
    // takes them in place and then moves on with takeHeld; `count` is 0
    // without a buffer. They are the bytes of the file under the buffer,
    // whatever a subclass serves through read.
    const uint8_t* heldBytes(uint32_t& count) const
    {
        count = m_valid - m_cursor;
        return m_buffer.get() + m_cursor;
    }
    // Moves the position on by `count` (at most what heldBytes gave).
    void takeHeld(uint32_t count) { m_cursor += count; }
    // The window's room from the position, for a writer that puts bytes
    // there in place and then keeps them with keepWritten; `count` is 0
    // without a window. Only bytes that will be kept may be put there: the
    // window may hold bytes of the file after the position.
    uint8_t* writableRoom(uint32_t& count)
    {
        count = 0;
        if (!hasWindow())
            return nullptr;
        count = static_cast<uint32_t>(
            std::min<uint64_t>(m_bufferSize - m_cursor, LastBufferPosition + 1 - logicalPosition()));
        return m_buffer.get() + m_cursor;
    }
    // Keeps as written the `count` bytes put in the room (at most what
    // writableRoom gave).
    void keepWritten(uint32_t count)
    {
        m_cursor += count;
        m_valid = std::max(m_valid, m_cursor);
        m_dirty = m_dirty || count != 0;
    }
    // Writes as write does when the bytes fit in the window's room, without
    // the call; false, with nothing written, when they do not.
    bool writeHeld(const void* data, uint32_t count)
    {
        uint32_t room = 0;
        uint8_t* out = writableRoom(room);
        if (count > room)
            return false;
        // A loop for the few bytes of most fields, cheaper than a call.
        if (count > 16)
            std::memcpy(out, data, count);
        else
            for (uint32_t i = 0; i < count; ++i)
                out[i] = static_cast<const uint8_t*>(data)[i];
        keepWritten(count);
        return true;
    }
    // Writes over bytes the window holds at `position` without moving the
    // position; false, with nothing written, when the window does not hold
    // all of them.
    bool overwriteHeld(uint32_t position, const void* data, uint32_t count)
    {
        if (!hasWindow() || position < m_windowOffset || uint64_t{position} + count > windowEnd())
            return false;
        if (count != 0)
            std::memcpy(m_buffer.get() + (position - m_windowOffset), data, count);
        m_dirty = true;
        return true;
    }
    // getPosition of a buffer with a file and a window, without the call.
    uint32_t heldPosition() const { return logicalPosition(); }
    bool hasWindow() const { return m_file && m_buffer; }

    CSFileBase* getFile() const { return m_file; }
    uint32_t getBufferSize() const { return m_bufferSize; }
    bool hasBuffer() const { return m_buffer != nullptr; }

private:
    static constexpr uint64_t LastBufferPosition = 0xFFFFFFFEu;

    uint32_t logicalPosition() const { return m_windowOffset + m_cursor; }
    uint64_t windowEnd() const { return uint64_t{m_windowOffset} + m_valid; }
    // The end of the bytes the window holds; an empty window placed past the
    // file's end by a seek holds none and makes the file no longer.
    uint64_t heldEnd() const { return m_valid != 0 ? windowEnd() : 0; }
    // Flushes, keeps the bytes from the cursor to the end of the valid data
    // at the start of the buffer, and fills the rest from the file.
    [[nodiscard]] uint32_t refill();
    // Seeks the file to `position`.
    [[nodiscard]] uint32_t seekFile(uint32_t position);
    // Reads what the file holds of [position, position + count) into `out`.
    [[nodiscard]] uint32_t readFile(uint32_t position, uint8_t* out, uint32_t count, uint32_t& got);
    // Places an empty window at the file's position and forgets its length.
    void placeWindow();
    // The file's length as last known, asked of the file when not known.
    uint32_t fileLength();
    [[nodiscard]] uint32_t releaseBuffer();

    CSFileBase* m_file;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_bufferSize;
    uint32_t m_cursor = 0;
    uint32_t m_valid = 0;
    uint32_t m_windowOffset = 0;
    bool m_dirty = false;
    // InvalidPosition while not known.
    uint32_t m_fileLength = InvalidPosition;
};
