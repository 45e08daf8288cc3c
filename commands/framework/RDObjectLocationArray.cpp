/*
 * Releases the old storage before asking for the new, so a failed allocation leaves an empty array
 * with count 0.
 */
#include "commands/framework/RDObjectLocationArray.h"

#include <new>

bool RDObjectLocationArray::allocate(uint16_t count)
{
    free();
    m_locations.reset(new (std::nothrow) RDObjectIdentity[count]);
    if (!m_locations)
        return false;
    m_count = count;
    return true;
}

void RDObjectLocationArray::free()
{
    m_locations.reset();
    m_count = 0;
}
