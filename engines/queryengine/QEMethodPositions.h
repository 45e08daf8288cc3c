#pragma once
// The engine methods that the report's callers name by their position in the
// interface's method table (QueryInterface counted as 0), and the method at
// each position. The interfaces declare their methods so that each named
// method sits at its position; the table is checked against the compiled
// method tables (tests/engines/queryengine/QEMethodPositionsTest.cpp).
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEErrorCollection.h"

#include <cstddef>
#include <cstring>

// The slot of a virtual method in its interface's method table, from a
// pointer to it: under the Itanium C++ ABI (GCC and Clang on Linux) such a
// pointer's first word is 1 + the slot's byte offset. -1 when the pointer
// holds no virtual method.
template <auto Method> int VirtualMethodSlot()
{
    static_assert(sizeof(Method) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    const auto method = Method;
    std::memcpy(words, &method, sizeof words);
    if ((words[0] & 1) == 0)
        return -1;
    return static_cast<int>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

struct QEMethodPosition {
    const char* interfaceName;
    int position;
    const char* methodName;
    // The method's slot in the compiled method table.
    int (*slot)();
};

#define QE_METHOD_POSITION(Interface, position, method) \
    QEMethodPosition { #Interface, position, #method, &VirtualMethodSlot<&Interface::method> }

inline const QEMethodPosition QEMethodPositions[] = {
    QE_METHOD_POSITION(IQEEngine, 9, setLocale),
    QE_METHOD_POSITION(IQEEngine, 11, getGlobalProperties),
    QE_METHOD_POSITION(IQEEngine, 16, newProperty),
    QE_METHOD_POSITION(IQECollection, 9, getItem),
    QE_METHOD_POSITION(IQECollection, 11, add),
    QE_METHOD_POSITION(IQEProperty, 9, setName),
    QE_METHOD_POSITION(IQEProperty, 15, setValue),
    QE_METHOD_POSITION(IQEErrorCollection, 9, getItem),
    QE_METHOD_POSITION(IQEErrorCollection, 10, getCount),
    QE_METHOD_POSITION(IQEErrorRecord, 8, getResult),
    QE_METHOD_POSITION(IQEErrorRecord, 9, getDescription),
};

#undef QE_METHOD_POSITION
