#pragma once
// A value of a value-grid cell or group, lent to a field object that makes
// its formatted object from a value source. The value is already in the
// layout of its field's value type and outlives the source.
#include "report/objects/PFFormattingInterfaces.h"

#include <cstdint>

// Whether a summary value counts as empty for the suppression of empty
// rows and columns: a missing value, integers, booleans, dates and times of
// 0, numbers of 0.0, null or "" strings and memos, the date-time (0, -1);
// a BLOB or any other type never.
bool PFGridValueIsEmpty(int32_t valueType, const void* value);

class PFGridValueSource : public PFFieldValueSource {
public:
    explicit PFGridValueSource(const void* held) : value(held) {}
    [[nodiscard]] uint32_t lock() override { return 0; }
    [[nodiscard]] uint32_t read(int32_t, const void*& out) override
    {
        out = value;
        return 0;
    }
    void unlock() override {}

private:
    const void* value;
};
