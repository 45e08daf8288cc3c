/*
 * Prepares the records of a string-size request: maps formula value types to the manager's node
 * types and fills in the fields that the protocol needs before a call.
 */
#include "formula/strings/UFStringSizeRequest.h"

#include "formula/types/FLValueType.h"

uint32_t UFNodeTypeOfValueType(uint32_t valueType)
{
    // Indexed by value type 0 to 27; booleans have no range.
    static constexpr uint8_t nodeTypes[] = {
        0,  1,  2,  5,  6,  23, 24, 7, // none, scalars
        0,  8,  9,  13, 25, 26, 14,    // ranges
        15, 16, 19, 20, 27, 28, 21,    // arrays
        29, 30, 32, 33, 34, 35,        // range arrays
    };
    // Stops the build if the value types grow or shrink without the table, which would shift or
    // cut off the mapping.
    static_assert(sizeof(nodeTypes) == FLType::StringRangeArray + 1);
    return valueType < sizeof(nodeTypes) ? nodeTypes[valueType] : 0;
}

UFSizeArgumentNode EmptySizeArgument()
{
    // Value initialisation zeroes the remaining fields, so the successor link starts out null.
    UFSizeArgumentNode argument{};
    argument.size = sizeof(UFSizeArgumentNode);
    argument.valueKind = UF_SIZE_VALUE_NONE;
    return argument;
}

UFSizeRecord StringSizeRequest(UFSizeArgumentNode* first)
{
    UFSizeRecord request{};
    request.size = sizeof(UFSizeRecord);
    request.kind = UF_SIZE_STRING_RESULT;
    // The request borrows the chain, so its nodes must stay alive until the library has answered.
    request.firstDescription = first;
    return request;
}
