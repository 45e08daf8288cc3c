#pragma once
// The engine methods that the report's callers name by their position in the
// interface's method table (QueryInterface counted as 0), and the method at
// each position. The interfaces declare their methods so that each named
// method sits at its position, and the table is checked against the compiled
// method tables (tests/engines/queryengine/QEMethodPositionsTest.cpp),
// except where the system calls none of the slots before a named one: the
// range's slots 7 and 8 and the rowset's 11 to 17. Ours begin their
// methods there, and the entry only names the method that stands in for
// the position.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEErrorCollection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQEParameterObjects.h"
#include "engines/queryengine/IQERowsetColumns.h"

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
    // The method's slot in the compiled method table; null where the
    // layout does not mirror the engine's.
    int (*slot)();
};

#define QE_METHOD_POSITION(Interface, position, method) \
    QEMethodPosition { #Interface, position, #method, &VirtualMethodSlot<&Interface::method> }
#define QE_METHOD_STANDING_IN(Interface, position, method) \
    QEMethodPosition { #Interface, position, #method, nullptr }

inline const QEMethodPosition QEMethodPositions[] = {
    QE_METHOD_POSITION(IQEEngine, 9, setLocale),
    QE_METHOD_POSITION(IQEEngine, 11, getGlobalProperties),
    QE_METHOD_POSITION(IQEEngine, 16, newProperty),
    QE_METHOD_POSITION(IQEEngine, 17, newRange),
    QE_METHOD_POSITION(IQEEngine, 18, newSummaryField),
    QE_METHOD_POSITION(IQEConnection, 22, createExpressionField),
    QE_METHOD_POSITION(IQEFieldBase, 8, getName),
    QE_METHOD_POSITION(IQEFieldBase, 9, getDescription),
    QE_METHOD_POSITION(IQEFieldBase, 10, getFlag),
    QE_METHOD_POSITION(IQEFieldBase, 11, getValueType),
    QE_METHOD_POSITION(IQEFieldBase, 12, getLength),
    QE_METHOD_POSITION(IQEFieldBase, 14, getAlternateName),
    QE_METHOD_POSITION(IQEFieldBase, 17, getMatchText),
    QE_METHOD_POSITION(IQEFieldBase, 25, getTable),
    QE_METHOD_POSITION(IQEExpressionField, 26, getTables),
    QE_METHOD_POSITION(IQEExpressionField, 29, validate),
    QE_METHOD_POSITION(IQEExpressionTables, 9, add),
    QE_METHOD_POSITION(IQEExpressionTables, 11, addTable),
    QE_METHOD_POSITION(IQESummaryField, 26, setAggregate),
    QE_METHOD_POSITION(IQESummaryField, 27, getAggregate),
    QE_METHOD_POSITION(IQESummaryField, 28, setSummarizedField),
    QE_METHOD_POSITION(IQESummaryField, 29, getSummarizedField),
    QE_METHOD_POSITION(IQECollection, 9, getItem),
    QE_METHOD_POSITION(IQECollection, 11, add),
    QE_METHOD_POSITION(IQEProperty, 9, setName),
    QE_METHOD_POSITION(IQEProperty, 15, setValue),
    QE_METHOD_POSITION(IQEErrorCollection, 9, getItem),
    QE_METHOD_POSITION(IQEErrorCollection, 10, getCount),
    QE_METHOD_POSITION(IQEErrorRecord, 8, getResult),
    QE_METHOD_POSITION(IQEErrorRecord, 9, getDescription),
    QE_METHOD_STANDING_IN(IQEParameterRange, 9, setLowerBound),
    QE_METHOD_STANDING_IN(IQEParameterRange, 11, setLowerIncluded),
    QE_METHOD_STANDING_IN(IQEParameterRange, 13, setUpperBound),
    QE_METHOD_STANDING_IN(IQEParameterRange, 15, setUpperIncluded),
    QE_METHOD_POSITION(IQECommandParameterValue, 7, getValue),
    QE_METHOD_POSITION(IQECommandParameterValue, 9, getEndValue),
    QE_METHOD_POSITION(IQECommandParameterValue, 11, isRange),
    QE_METHOD_POSITION(IQECommandParameterValue, 13, getRangeFlags),
    QE_METHOD_STANDING_IN(IQERowset, 18, getColumns),
    QE_METHOD_POSITION(IQERowsetColumn, 9, getField),
    QE_METHOD_POSITION(IQERowsetColumn, 11, isNullable),
};

#undef QE_METHOD_POSITION
#undef QE_METHOD_STANDING_IN
