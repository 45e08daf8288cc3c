/*
 * Copies rows of a two-dimensional SAFEARRAY into plain integer arrays, element by element. A
 * caller reads the bounds once and hands them to each row call, which needs only the second
 * dimension's lower bound from them.
 */
#include "automation/designer/SafeArrayRows.h"

namespace {

HRESULT readRow(SAFEARRAY* array, const SafeArrayRowBounds& bounds, LONG row, int32_t* values, LONG count)
{
    for (LONG column = 0; column < count; ++column) {
        const LONG indexes[2] = {row, bounds.secondLower + column};
        LONG value = 0;
        // The upper bound is not consulted here: a row with too few columns ends because
        // SafeArrayGetElement fails for an index outside the array.
        if (const HRESULT result = SafeArrayGetElement(array, indexes, &value); FAILED(result))
            return result;
        values[column] = value;
    }
    return S_OK;
}

} // namespace

HRESULT ReadSafeArrayRowBounds(SAFEARRAY* array, SafeArrayRowBounds& bounds)
{
    HRESULT result = SafeArrayGetLBound(array, 1, &bounds.firstLower);
    if (SUCCEEDED(result))
        result = SafeArrayGetUBound(array, 1, &bounds.firstUpper);
    if (SUCCEEDED(result))
        result = SafeArrayGetLBound(array, 2, &bounds.secondLower);
    if (SUCCEEDED(result))
        result = SafeArrayGetUBound(array, 2, &bounds.secondUpper);
    return result;
}

HRESULT ReadSafeArrayRowPair(SAFEARRAY* array, const SafeArrayRowBounds& bounds, LONG row, int32_t (&values)[2])
{
    return readRow(array, bounds, row, values, 2);
}

HRESULT ReadSafeArrayRowQuad(SAFEARRAY* array, const SafeArrayRowBounds& bounds, LONG row, int32_t (&values)[4])
{
    return readRow(array, bounds, row, values, 4);
}
