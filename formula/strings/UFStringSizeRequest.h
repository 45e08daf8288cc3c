#pragma once
// The request that asks a user-library function how long a string it
// returns can be, before a formula calling it is stored. It is handed to
// the user function manager, which passes it to the library: a call record
// and one description per argument of the call, chained in order. The
// records hold native pointers, so their layout is this build's own; the
// meaning of every field is the manager protocol's.
#include <cstdint>

// The manager's node type of each formula value type (string 7, number 1
// ...); 0 for a type the protocol has no node for.
uint32_t UFNodeTypeOfValueType(uint32_t valueType);

struct UFSizeArgument {
    uint32_t recordSize = sizeof(UFSizeArgument);
    UFSizeArgument* next = nullptr;
    // A string argument's deduced size in bytes; 0 for other arguments.
    uint32_t stringSize = 0;
    // ConstantValue when `value` holds the argument's constant value.
    uint32_t valueKind = 3;
    uint32_t nodeType = 0;
    // Numbers and currency amounts in hundredths; a boolean in `boolean`;
    // a date or time in words[0], a date-time in words[0] (date) and 1
    // (time); for ranges the two bounds (numbers[0..1], words[0..1], a
    // date-time range in words[0..3]); string constants and string range
    // bounds as 0-terminated texts in the ANSI code page.
    union {
        double numbers[2];
        uint16_t boolean;
        uint32_t words[4];
        char* texts[2];
    } value = {};
    // A range constant's bound flags (bit 3 no lower bound, bit 2 no upper
    // bound, bit 1 lower included, bit 0 upper included); none otherwise.
    uint8_t* boundFlags = nullptr;

    static constexpr uint32_t ConstantValue = 0;
    static constexpr uint32_t NoValue = 3;
};

struct UFStringSizeRequest {
    uint32_t recordSize = sizeof(UFStringSizeRequest);
    // 0: the size of a string result is asked for.
    uint32_t requestKind = 0;
    // The library's answer, in characters.
    uint16_t answeredSize = 0;
    UFSizeArgument* firstArgument = nullptr;
};
