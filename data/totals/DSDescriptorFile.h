#pragma once
// A file of the engine over a descriptor the caller opened and keeps: the
// file reads, writes and seeks through it and never closes it.
#include "foundation/object/CSFileBase.h"

class DSDescriptorFile : public CSFileBase {
    DECLARE_DYNAMIC(DSDescriptorFile)
public:
    // A negative descriptor makes a file that is not open: every operation
    // answers 14535 "Invalid file handle.".
    explicit DSDescriptorFile(int descriptor) : m_descriptor(descriptor) {}

    [[nodiscard]] uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override;
    [[nodiscard]] uint32_t write(const void* buffer, uint32_t count) override;
    // Forgets the descriptor; the caller closes it.
    [[nodiscard]] uint32_t close() override;
    [[nodiscard]] uint32_t abort() override;
    [[nodiscard]] uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override;
    [[nodiscard]] uint32_t seekToBegin() override;
    [[nodiscard]] uint32_t seekToEnd(uint32_t& length) override;
    // 0xFFFFFFFF when the file is not open or the position does not fit.
    uint32_t getPosition() override;
    uint32_t getLength() override;
    [[nodiscard]] uint32_t setLength(uint32_t length) override;
    CFile* getFileObject() override { return nullptr; }
    bool isOpen() override { return m_descriptor >= 0; }

private:
    int m_descriptor;
};
