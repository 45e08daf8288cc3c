/*
 * Joins two arrays in place of the left one by moving element pointers, and picks the error for
 * two operands that the inline ConcatStrings has turned down.
 */
#include "formula/operators/FLConcatenation.h"

#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

uint32_t RefuseConcatStrings(FLEvalValuePool& pool, const FLEvalValue& left, const FLEvalValue& right)
{
    if (left.kind != FLEvalKind::String || right.kind != FLEvalKind::String)
        return pool.raise(FormulaError::BadFormulaCode);
    // Both are strings, so the length is the one reason left for ConcatStrings to have called
    // here.
    return pool.raise(FormulaError::StringTooLong);
}

uint32_t ConcatArrays(FLEvalValuePool& pool, FLEvalValue& left, FLEvalValue& right)
{
    if (left.kind != FLEvalKind::Array || right.kind != FLEvalKind::Array)
        return pool.raise(FormulaError::BadFormulaCode);
    // Two 16-bit counts are added in 32 bits, so the sum cannot wrap and slip under the limit.
    const uint32_t count = static_cast<uint32_t>(left.count) + right.count;
    if (count > FLMaxArrayElements)
        return pool.raise(FormulaError::ArrayDimensionOutOfRange);
    if (right.count > 0) {
        std::unique_ptr<FLEvalValue*[]> elements(new (std::nothrow) FLEvalValue*[count]);
        if (!elements)
            return pool.raise(Status::MemoryFull);
        for (uint16_t i = 0; i < left.count; ++i)
            elements[i] = left.elements[i];
        for (uint16_t i = 0; i < right.count; ++i)
            elements[left.count + i] = right.elements[i];
        left.elements = std::move(elements);
        left.count = static_cast<uint16_t>(count);
        // The left array owns the pointers now; the right one lets go of them so that each element
        // keeps a single owner.
        right.elements.reset();
        right.count = 0;
    }
    left.start = pool.getSpanStart();
    left.end = pool.getSpanEnd();
    return Status::Ok;
}
