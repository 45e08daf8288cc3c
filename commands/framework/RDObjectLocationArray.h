#pragma once
// The object locations of several objects, for commands that remember
// them: a plain array with a 16-bit count, which owns its storage.
#include "report/objects/RDReportObject.h"

#include <cstdint>
#include <memory>

class RDObjectLocationArray {
public:
    // Empty: no storage, count 0.
    RDObjectLocationArray() = default;
    RDObjectLocationArray(const RDObjectLocationArray&) = delete;
    RDObjectLocationArray& operator=(const RDObjectLocationArray&) = delete;

    // Storage for `count` reset locations in place of what was held; false
    // (empty) when memory is short.
    bool allocate(uint16_t count);
    // The location at `index`, which must be below the count.
    RDObjectIdentity& at(uint16_t index) { return m_locations[index]; }
    const RDObjectIdentity& at(uint16_t index) const { return m_locations[index]; }
    uint16_t getCount() const { return m_count; }
    // Releases the storage; the count becomes 0.
    void free();

private:
    std::unique_ptr<RDObjectIdentity[]> m_locations;
    uint16_t m_count = 0;
};
