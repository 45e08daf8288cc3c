/*
 * Copies print-time state as all or nothing: take empties the snapshot, fills the buffer and
 * states and then the two lists, and a step that runs short of memory empties it again, so the
 * getters show no partial copy.
 */
#include "data/records/DSPrintValueSnapshot.h"

#include <new>

bool DSPrintValueSnapshot::take(const uint8_t* buffer, uint32_t size, const std::vector<uint32_t>& states,
    const DSFieldDataValueList& longPrintValues, const DSFieldDataValueList& longFormulaPrintValues)
{
    // The arguments must not be this snapshot's own members, as those are cleared here before they
    // are read.
    empty();
    try {
        if (buffer)
            m_buffer.assign(buffer, buffer + size);
        m_states = states;
    } catch (const std::bad_alloc&) {
        empty();
        return false;
    }
    const std::pair<const DSFieldDataValueList*, DSFieldDataValueList*> lists[] = {
        {&longPrintValues, &m_longPrintValues}, {&longFormulaPrintValues, &m_longFormulaPrintValues}};
    for (const auto& [from, to] : lists) {
        for (int32_t index = 0; index < from->getSize(); ++index) {
            if (!to->add(from->getAt(index))) {
                empty();
                return false;
            }
        }
    }
    return true;
}

void DSPrintValueSnapshot::empty()
{
    m_buffer.clear();
    m_states.clear();
    m_longPrintValues.removeAll();
    m_longFormulaPrintValues.removeAll();
}
