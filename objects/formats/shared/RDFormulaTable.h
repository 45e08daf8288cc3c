#pragma once
// Lookups over the formula list of an outer format class with many
// formulas (the date, time, date-time, string, numeric, object and font
// formats): each row of the list has its internal id and, where the class
// keeps them there, its set-mask bit (0 for a formula without one).
#include "objects/formats/shared/RDConditionFormula.h"

#include <cstdint>

// The slot of internal id `id`; -1 for none.
template <typename Row>
int32_t FormulaSlotOfId(const Row* rows, int32_t count, int32_t id)
{
    for (int32_t slot = 0; slot < count; ++slot) {
        if (rows[slot].internalId == id)
            return slot;
    }
    return -1;
}

// The slot of formula bit `mask`; -1 for none (and for a 0 mask).
template <typename Row>
int32_t FormulaSlotOfBit(const Row* rows, int32_t count, uint32_t mask)
{
    for (int32_t slot = 0; mask != 0 && slot < count; ++slot) {
        if (rows[slot].mask == mask)
            return slot;
    }
    return -1;
}
