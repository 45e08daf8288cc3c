#pragma once
// Where a reader of batch images stands: the batch it reads, how far into
// that batch's image it has come, and a scratch block in which a paged-out
// batch whose items were squeezed unfolds them for a full image. The
// compressor's read state and the managers' image reads share it.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>

class SRZCompressorState : public CSObject {
    DECLARE_DYNAMIC(SRZCompressorState)
public:
    SRZCompressorState() = default;

    // Back to the first byte of the first piece, without a scratch block.
    void reset()
    {
        piece = 0;
        used = 0;
        releaseBuffer();
    }
    void releaseBuffer()
    {
        buffer.reset();
        bufferSize = 0;
    }
    // Moves to the start of the next piece.
    void nextPiece()
    {
        ++piece;
        used = 0;
        releaseBuffer();
    }

    // The batch number (or the index of the current piece).
    uint32_t piece = 0;
    // The bytes used of it.
    uint32_t used = 0;
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t bufferSize = 0;
};
