#pragma once
// A text definition kept inside a command as one stored image: every
// paragraph with every run's font, colour and spacing, in a movable,
// shareable global memory block. Undo and redo rebuild a new definition
// from the image as often as they run; the block stays the command's.
#include "platform/kernel/GlobalMemory.h"

#include <cstdint>

class RDSection;
class RDTextDefinition;

// Owns one image block (none while empty) and frees it with itself.
class RDTextImage {
public:
    RDTextImage() = default;
    ~RDTextImage() { reset(); }
    RDTextImage(const RDTextImage&) = delete;
    RDTextImage& operator=(const RDTextImage&) = delete;

    HGLOBAL get() const { return m_block; }
    bool empty() const { return m_block == nullptr; }
    // Frees the block held and takes `block` (none: stays empty).
    void reset(HGLOBAL block = nullptr);

private:
    HGLOBAL m_block = nullptr;
};

// Stores `definition` into a new block handed out in `block`; 14594 when
// the block cannot be detached, 14596 without a definition, else the
// store's failure (`block` then none).
[[nodiscard]] uint32_t captureTextDefinition(HGLOBAL& block, RDTextDefinition* definition);
// A new definition read from `block` with `section` as its context, no use
// taken; 14596 without a block, 14594 when no definition can be made, else
// the reader's failure (`definition` then none).
[[nodiscard]] uint32_t loadTextDefinition(HGLOBAL block, RDTextDefinition*& definition, RDSection* section);
// captureTextDefinition into `image`, which keeps its old block on failure.
[[nodiscard]] uint32_t captureTextDefinition(RDTextImage& image, RDTextDefinition* definition);
