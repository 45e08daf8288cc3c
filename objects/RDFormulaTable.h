#pragma once
// Lookups over the formula list of an outer format class with many
// formulas (the date, time, date-time and string formats): each slot of
// the list has its set-mask bit (0 for a formula without one) and its
// internal id.
#include "objects/RDConditionFormula.h"

#include <cstdint>

// The slot of internal id `id`; -1 for none.
inline int32_t FormulaSlotOfId(const RDConditionFormulaRow* rows, int32_t count, int32_t id)
{
    for (int32_t slot = 0; slot < count; ++slot) {
        if (rows[slot].internalId == id)
            return slot;
    }
    return -1;
}

// The slot of formula bit `mask`; -1 for none (and for a 0 mask).
inline int32_t FormulaSlotOfBit(const RDConditionFormulaRow* rows, int32_t count, uint32_t mask)
{
    for (int32_t slot = 0; mask != 0 && slot < count; ++slot) {
        if (rows[slot].mask == mask)
            return slot;
    }
    return -1;
}
