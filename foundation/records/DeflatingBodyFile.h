#pragma once
// The file under a record archive's compressed body while it is written:
// the archive's window flushes into it, and it deflates the bytes (see
// ZlibDeflateWriter) straight into the archive's file once the archive has
// said they are settled, that is, no length of an open record among them
// is still to be written back. Bytes not yet settled are held in memory,
// where a length can still be written over them; settled bytes are never
// held, so that a body of records that close one after the other takes
// only the window's memory. Writing over deflated bytes is refused.
//
// Reading is refused: the body is read back only from the archive's file.
#include "foundation/codecs/ZlibDeflateWriter.h"
#include "foundation/object/CSFileBase.h"

#include <cstdint>
#include <vector>

class DeflatingBodyFile : public CSFileBase {
    DECLARE_DYNAMIC(DeflatingBodyFile)
public:
    DeflatingBodyFile();
    ~DeflatingBodyFile() override;
    DeflatingBodyFile(const DeflatingBodyFile&) = delete;
    DeflatingBodyFile& operator=(const DeflatingBodyFile&) = delete;

    // Starts the deflated stream at the position of `destination`, which
    // must outlive the body or its abandon; with `key` and `initialVector`
    // enciphered. Statuses as ZlibDeflateWriter::start.
    [[nodiscard]] uint32_t start(CSFileBase* destination, const uint8_t* key, const uint8_t* initialVector);
    // The bytes before `position` are settled: those held are deflated now,
    // those written later as they come. Statuses as ZlibDeflateWriter::write.
    [[nodiscard]] uint32_t settle(uint32_t position)
    {
        m_settled = position > m_settled ? position : m_settled;
        // Called as every outermost record ends: most often nothing is held.
        return m_held.empty() ? 0 : deflateSettled();
    }
    // Deflates what is held and ends the stream; `compressedSize` receives
    // the bytes appended to the destination.
    [[nodiscard]] uint32_t finish(uint32_t& compressedSize);
    // Ends the stream without writing anything more; later writes are
    // dropped, so that a window flushed at tear-down never reaches a file
    // that may be gone.
    void abandon();

    // 14593 "Not implemented.".
    [[nodiscard]] uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override;
    // At the position; 14596 "Not supported." before the end of the bytes
    // deflated, else the statuses of settle.
    [[nodiscard]] uint32_t write(const void* buffer, uint32_t count) override;
    [[nodiscard]] uint32_t close() override;
    [[nodiscard]] uint32_t abort() override;
    // A target before the start reports 14538 "Invalid seek address.".
    [[nodiscard]] uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override;
    [[nodiscard]] uint32_t seekToBegin() override;
    [[nodiscard]] uint32_t seekToEnd(uint32_t& length) override;
    uint32_t getPosition() override { return m_position; }
    // The bytes written, deflated or held.
    uint32_t getLength() override;
    // 14593 "Not implemented.".
    [[nodiscard]] uint32_t setLength(uint32_t length) override;
    CFile* getFileObject() override { return nullptr; }
    bool isOpen() override { return true; }

private:
    // Deflates the held bytes that are settled.
    [[nodiscard]] uint32_t deflateSettled();

    ZlibDeflateWriter m_writer;
    // The bytes from m_deflatedEnd on.
    std::vector<uint8_t> m_held;
    uint32_t m_deflatedEnd = 0;
    uint32_t m_settled = 0;
    uint32_t m_position = 0;
    bool m_abandoned = false;
};
