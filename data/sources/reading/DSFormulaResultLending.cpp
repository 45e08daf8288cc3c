/*
 * Asks the formula result for the form that suits the value type and stores the bytes it gives
 * inside the lent value itself. A reader that gives nothing makes the value Null and still counts
 * as success; false is kept for a type with no form here.
 */
#include "data/sources/reading/DSFormulaResultLending.h"

#include "data/values/DataValueTypes.h"

#include <cstring>

namespace {

template <typename T>
void lendRaw(DSLentValue& value, const T& raw)
{
    static_assert(sizeof raw <= sizeof value.raw);
    value.kind = DSLentValue::Kind::Raw;
    value.count = sizeof raw;
    std::memcpy(value.raw, &raw, sizeof raw);
}

} // namespace

bool LendFormulaResult(const FLFormulaResult& result, int32_t valueType, DSLentValue& value)
{
    double amount = 0;
    bool boolean = false;
    uint32_t words[2] = {};
    bool formed = false;
    switch (valueType) {
    case DSValueType::Number:
    case DSValueType::Currency:
        formed = result.readNumber(amount);
        if (formed)
            lendRaw(value, amount);
        break;
    case DSValueType::Boolean:
        formed = result.readBoolean(boolean);
        if (formed)
            lendRaw(value, static_cast<int16_t>(boolean ? 1 : 0));
        break;
    case DSValueType::Date:
    case DSValueType::Time:
        formed = result.readWord(0, words[0]);
        if (formed)
            lendRaw(value, words[0]);
        break;
    case DSValueType::DateTime:
        // Both words are needed: if the second cannot be read, the whole date-time is Null. Lent
        // as an array of two 32-bit words, it has a count of 8.
        formed = result.readWord(0, words[0]) && result.readWord(1, words[1]);
        if (formed)
            lendRaw(value, words);
        break;
    default:
        return false;
    }
    if (!formed)
        value.kind = DSLentValue::Kind::Null;
    return true;
}
