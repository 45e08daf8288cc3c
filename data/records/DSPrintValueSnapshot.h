#pragma once
// A copy of a recurring record's print-time values that the data context
// keeps while it looks at another record and puts back afterwards: the
// print-time buffer, the states, and the long print values of both lists,
// each held with a use of the snapshot's own.
#include "data/values/DSDataValueList.h"

#include <cstdint>
#include <vector>

class DSPrintValueSnapshot {
public:
    DSPrintValueSnapshot() = default;
    DSPrintValueSnapshot(const DSPrintValueSnapshot&) = delete;
    DSPrintValueSnapshot& operator=(const DSPrintValueSnapshot&) = delete;

    // Copies the buffer (`size` bytes at `buffer`, none: empty) and the
    // states, and holds every value of both lists; false when memory is
    // short (the snapshot is then empty).
    bool take(const uint8_t* buffer, uint32_t size, const std::vector<uint32_t>& states,
        const DSFieldDataValueList& longPrintValues, const DSFieldDataValueList& longFormulaPrintValues);

    const std::vector<uint8_t>& getBuffer() const { return m_buffer; }
    const std::vector<uint32_t>& getStates() const { return m_states; }
    const DSFieldDataValueList& getLongPrintValues() const { return m_longPrintValues; }
    const DSFieldDataValueList& getLongFormulaPrintValues() const { return m_longFormulaPrintValues; }

private:
    void empty();

    std::vector<uint8_t> m_buffer;
    std::vector<uint32_t> m_states;
    DSFieldDataValueList m_longPrintValues;
    DSFieldDataValueList m_longFormulaPrintValues;
};
