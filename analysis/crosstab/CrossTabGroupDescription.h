#pragma once
// A row or column grouping of a cross-tab held as bytes: its group options
// stored in memory, its background colour and its alias. An editing
// command keeps groupings this way so that it can undo and redo after the
// live field definitions have changed; reading the bytes back finds (or
// makes) the fields again through the report's field manager.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldManager;
class RDGroupOptions;

class CrossTabGroupDescription : public CSObject {
public:
    static constexpr uint32_t NoColour = 0xFFFFFFFF;

    // The bytes of `groupOptions` replace those held; 14594 when they cannot
    // be made, the options' status when they cannot be written.
    [[nodiscard]] uint32_t storeGroupOptions(const RDGroupOptions& groupOptions);
    // New options read from the bytes, owned by the caller; none when no
    // bytes are held or they cannot be read.
    RDGroupOptions* loadGroupOptions(RDFieldManager* fieldManager) const;

    uint32_t getLength() const { return static_cast<uint32_t>(m_bytes.size()); }
    const std::vector<uint8_t>& getBytes() const { return m_bytes; }

    uint32_t backgroundColour = NoColour;
    CString alias;

private:
    std::vector<uint8_t> m_bytes;
};
