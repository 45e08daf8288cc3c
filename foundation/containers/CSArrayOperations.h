#pragma once
// The typed arrays run the framework's changing operations through these:
// a framework exception or an exhausted heap becomes a false result.
#include "platform/mfc/core/CException.h"

#include <new>
#include <utility>

class CArchive;

// Loading: 0 when `count` items of at least `minimumBytes` bytes each can be
// in what remains of the archive; otherwise (a negative count too) the
// archive's end-of-file status, reported.
// Counts read from an archive pass here before anything is allocated for them.
[[nodiscard]] uint32_t CSCheckArchiveCount(const CArchive& archive, int32_t count, uint32_t minimumBytes);

template <typename Operation>
bool CSRunArrayOperation(Operation&& operation)
{
    try {
        std::forward<Operation>(operation)();
        return true;
    } catch (const CException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

template <typename Array, typename Value>
bool CSAddToArray(Array& array, const Value& value)
{
    return CSRunArrayOperation([&] { array.Add(value); });
}

// Inserts at an index inside 0..size-1; any other index appends.
template <typename Array, typename Value>
bool CSInsertIntoArray(Array& array, const Value& value, int32_t index)
{
    if (index < 0 || index >= array.GetSize())
        return CSAddToArray(array, value);
    return CSRunArrayOperation([&] { array.InsertAt(index, value); });
}

template <typename Array>
bool CSSetArraySize(Array& array, int32_t newSize, int32_t growBy)
{
    return CSRunArrayOperation([&] { array.SetSize(newSize, growBy); });
}

// Size 0, then the size of the source, then element by element; on failure
// the target is left empty.
template <typename Array>
bool CSCopyArray(Array& target, const Array& source)
{
    if (&target == &source)
        return true;
    bool copied = CSRunArrayOperation([&] {
        target.SetSize(0);
        target.SetSize(source.GetSize());
        for (int32_t i = 0; i < source.GetSize(); ++i)
            target.SetAt(i, source.GetAt(i));
    });
    if (!copied)
        target.RemoveAll();
    return copied;
}
