// The words library of the user function library manager: the number-to-
// words translation the built-in ToWords calls through the manager, and
// the same words as the formula function NumberInWords (number, decimals).
#include "engines/ufmanager/UFLibraryApi.h"
#include "engines/ufmanager/words/NumberWords.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The only error code of the library's own, which is why errorMessage can ignore the code it is
// asked about.
constexpr int32_t BadDecimals = -1;

// The terminator needs room too: 10 characters need a capacity of 11. A text that does not fit
// leaves the buffer untouched.
int32_t copyOut(const std::string& words, char* buffer, uint32_t capacity)
{
    if (!buffer || words.size() >= capacity)
        return UF_STRING_TOO_LONG;
    std::memcpy(buffer, words.c_str(), words.size() + 1);
    return UF_OK;
}

int32_t numberInWords(UFCallRecord* record)
{
    const UFArgumentNode* number = record->firstArgument;
    const UFArgumentNode* places = number ? number->next : nullptr;
    // A second node exists only behind a first, so this one test covers both arguments.
    if (!places)
        return UF_ERROR_WITH_MESSAGE;
    // Number payloads count hundredths: 2 places arrive as 200, while 250 means 2.5 and is
    // refused. The range is checked before the cast to an integer below.
    const double decimals = places->payload.number / 100;
    if (decimals != std::floor(decimals) || decimals < 0 || decimals > numberwords::MaxDecimals)
        return BadDecimals;
    std::string words;
    if (!numberwords::NumberToWords(number->payload.number / 100, static_cast<int32_t>(decimals), 0, words))
        return UF_ERROR_WITH_MESSAGE;
    return copyOut(words, record->result.text, record->stringSize);
}

int32_t errorMessage(uint16_t, int32_t, char* buffer, uint32_t capacity)
{
    std::snprintf(buffer, capacity, "The number of decimal places must be a whole number from 0 to %d.",
        numberwords::MaxDecimals);
    return UF_OK;
}

// In the order numberInWords walks its nodes; the 2 in the entry below is this array's length.
const uint32_t numberInWordsArguments[] = {UF_NODE_NUMBER_OR_CURRENCY, UF_NODE_NUMBER};

const UFLFunction functions[] = {
    {"NumberInWords", "The words of a number, with its decimals as a fraction.",
        "String NumberInWords (Number, Number)", {UF_RETURN_STRING, 2, numberInWordsArguments, 0, 0}, numberInWords,
        nullptr},
};

const UFLLibrary library = {sizeof(UFLLibrary), UFL_LIBRARY_VERSION, 1, functions, nullptr, nullptr, nullptr, nullptr,
    errorMessage};

} // namespace

// The description has static storage, so the pointer holds for as long as the library stays
// loaded.
extern "C" __attribute__((visibility("default"))) const UFLLibrary* UFLGetLibrary(void)
{
    return &library;
}

// Takes the number as it is, not in hundredths as numberInWords does, and answers bad decimals
// with the general error instead of BadDecimals.
extern "C" __attribute__((visibility("default"))) int32_t UFLTranslateNumberToWords(double number, int32_t decimals,
    int32_t form, char* buffer, uint32_t capacity)
{
    std::string words;
    if (!numberwords::NumberToWords(number, decimals, form, words))
        return UF_ERROR_WITH_MESSAGE;
    return copyOut(words, buffer, capacity);
}
