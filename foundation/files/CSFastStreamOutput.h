#pragma once
// A buffered writer over an engine file that extends the file ahead of the
// writes, in steps, so that a long stream of small writes does not grow the
// file a little at a time; when the writer is done the file is cut back to
// the bytes written.
//
// Bytes go to the file's current position; the file's length when the first
// write comes is taken as the start of the written bytes.
#include "platform/mfc/core/CObject.h"

#include <cstdint>
#include <memory>

class CSFileBase;

class CSFastStreamOutput : public CObject {
public:
    // The smallest step the file grows by; a smaller non-zero step is raised
    // to it.
    static constexpr uint32_t MinimumGrowthStep = 4096;

    // `file` (not owned) must outlive the writer. `bufferSize` 0 writes every
    // block straight through. `initialReservation` bytes beyond the start are
    // reserved on the first write. `growthStep` 0 never extends the file
    // beyond that; otherwise the file is extended by a step whenever the
    // bytes would pass the reserved end, each step 1.5 times the one before
    // with `geometricGrowth`, up to `maximumStep` (at least the step).
    CSFastStreamOutput(CSFileBase* file, uint32_t bufferSize, uint32_t initialReservation, uint32_t growthStep,
                       uint16_t geometricGrowth, uint32_t maximumStep);
    // Does what close does; its status is lost.
    ~CSFastStreamOutput() override;

    // Writes `count` bytes; the file receives the bytes in the order written.
    // 14594 when the buffer cannot be had; a file failure is returned as it is.
    [[nodiscard]] uint32_t write(const void* data, uint32_t count);
    // Writes the buffered bytes and, when the file was extended ahead, cuts
    // it back to the start + the bytes written; frees the buffer. A later
    // write starts afresh.
    [[nodiscard]] uint32_t close();

    // The bytes written through to the file (not those still buffered).
    uint32_t getWrittenCount() const { return m_written; }
    // The length the file has been extended to.
    uint32_t getReservedEnd() const { return m_reservedEnd; }
    uint32_t getGrowthStep() const { return m_growthStep; }
    uint32_t getMaximumStep() const { return m_maximumStep; }

private:
    [[nodiscard]] uint32_t open();
    [[nodiscard]] uint32_t writeThrough(const void* data, uint32_t count);
    [[nodiscard]] uint32_t flushBuffer();
    // Sets the file's length, keeping its position; the length becomes the
    // reserved end.
    [[nodiscard]] uint32_t truncate(uint64_t length);

    CSFileBase* m_file;
    uint32_t m_bufferSize;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_bufferedCount = 0;
    uint32_t m_startLength = 0;
    uint32_t m_reservedEnd = 0;
    uint32_t m_written = 0;
    uint32_t m_initialReservation;
    uint32_t m_growthStep;
    uint16_t m_geometricGrowth;
    uint32_t m_maximumStep;
    bool m_opened = false;
};
