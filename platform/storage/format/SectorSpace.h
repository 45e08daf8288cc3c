#pragma once
// The sectors of a file (or the mini sectors of the mini stream) and who
// holds each: the working tree, the state last written to the file and
// the committed state of every open transaction each hold their sectors.
// A sector held by more than one may not be written (it is copied first),
// and only a sector nobody holds is handed out again, so no committed
// state is overwritten before the file's header stops pointing at it.
#include "platform/base/HResult.h"

#include <cstdint>
#include <vector>

namespace cfb {

class SectorSpace {
public:
    // Sectors [0, end) exist and nobody holds them.
    void reset(uint32_t end);
    uint32_t end() const { return static_cast<uint32_t>(m_holders.size()); }

    // A free sector (the lowest, else a new one at the end) held once;
    // STG_E_MEDIUMFULL when the sector numbers run out.
    [[nodiscard]] HRESULT allocate(uint32_t& sector);
    void hold(uint32_t sector);
    // Never fails, so that destructors may release what they held also
    // when memory has run out.
    void release(uint32_t sector) noexcept;
    bool shared(uint32_t sector) const { return m_holders[sector] > 1; }
    bool held(uint32_t sector) const { return sector < end() && m_holders[sector] > 0; }

    // Gives up the free sectors at the end; returns the new end.
    uint32_t trimEnd();
    // Extends the space with free sectors, or cuts it where only free
    // sectors remain.
    void resize(uint32_t end);

private:
    std::vector<uint32_t> m_holders;
    // A min-heap of sectors that became free. Entries are not removed when a
    // sector is held again or the space is cut: allocation skips the ones
    // that are no longer free, which keeps holding and releasing O(1).
    std::vector<uint32_t> m_free;
    // Set when a released sector found no room in m_free: allocation then
    // looks through m_holders once the heap runs dry.
    bool m_unlisted = false;
};

} // namespace cfb
