#pragma once
// The file interface over a framework file object that the concrete class
// holds: each operation runs the framework operation and turns the
// exception it throws into a status code.
#include "foundation/object/CSFileBase.h"
#include "platform/kernel/Threads.h"

class CSFileImpl : public CSFileBase {
    DECLARE_DYNAMIC(CSFileImpl)
public:
    ~CSFileImpl() override;

    // 14535 "Invalid file handle." when the file is not open; otherwise 0 or
    // the status of the framework exception. A read of a non-zero count that
    // gives no byte reports 14543 "End of file reached.".
    [[nodiscard]] uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override;
    [[nodiscard]] uint32_t write(const void* buffer, uint32_t count) override;
    // Closes whether or not the file is open.
    [[nodiscard]] uint32_t close() override;
    // Never fails.
    [[nodiscard]] uint32_t abort() override;
    // A position that does not fit in 32 bits reports 14538 "Invalid seek
    // address.".
    [[nodiscard]] uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override;
    [[nodiscard]] uint32_t seekToBegin() override;
    [[nodiscard]] uint32_t seekToEnd(uint32_t& length) override;
    // 0xFFFFFFFF when the file is not open or the operation fails; nothing
    // is reported.
    uint32_t getPosition() override;
    uint32_t getLength() override;
    [[nodiscard]] uint32_t setLength(uint32_t length) override;
    bool lock() override;
    bool unlock() override;
    CFile* getCFile() override;
    bool isOpen() override;

    // For a file held in memory, `room` receives room at the position for up
    // to `count` bytes, which a writer fills in place and then keeps with
    // keepWritten, and `count` the room's size (see CMemFile::RoomAt); the
    // status is that of a write that cannot be made there. For any other
    // file `room` is null, and nothing is reported.
    [[nodiscard]] uint32_t memoryRoom(uint8_t*& room, uint32_t& count);
    // The first `count` bytes put in the room become the file's.
    void keepWritten(uint32_t count);

protected:
    CSFileImpl();

private:
    // A position or length of the framework file; 0xFFFFFFFF when the file
    // is not open, the query throws or the value does not fit.
    template <typename Query> uint32_t queryQuietly(Query&& query);

    CRITICAL_SECTION m_lock;
};
