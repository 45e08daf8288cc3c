#pragma once
// An array of pairs of 32-bit values: pair i is values 2i and 2i+1 of one
// value array. Indexed access throws CInvalidArgException for a pair out of
// range.
#include "foundation/containers/CSDWordArray.h"

class CSDWordPairArray {
public:
    CSDWordPairArray() = default;
    // Empty when the copy cannot be made.
    CSDWordPairArray(const CSDWordPairArray& other) : m_values(other.m_values) {}
    // Left empty when the copy cannot be made.
    CSDWordPairArray& operator=(const CSDWordPairArray& other);

    int32_t getSize() const { return m_values.getSize() / 2; }

    void getAt(int32_t pairIndex, DWORD& first, DWORD& second) const;
    void setPairAt(int32_t pairIndex, DWORD first, DWORD second);
    // True only when both values were added; a failure on the second keeps
    // the first.
    bool addPair(DWORD first, DWORD second);
    // A pair index outside 0..size-1 appends.
    bool insertPairAt(int32_t pairIndex, DWORD first, DWORD second);
    void removeAt(int32_t pairIndex);
    bool setSize(int32_t pairs, int32_t growBy = -1);

private:
    CSDWordArray m_values;
};
