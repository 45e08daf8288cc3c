/*
 * Builds the starting formula text by appending a value from a fixed table to a common first line;
 * for NumberType the text ends in "0.0" and `bytes` is 8.
 */
#include "fields/formulas/UnboundFieldFormula.h"

#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

struct UnboundValue {
    int32_t valueType;
    const char16_t* value;
    int32_t bytes;
};

constexpr UnboundValue unboundValues[] = {
    {RDFieldDefinitionInterface::NumberType, u"0.0", 8},
    {RDFieldDefinitionInterface::CurrencyType, u"$0.0", 8},
    {RDFieldDefinitionInterface::BooleanType, u"True", 2},
    {RDFieldDefinitionInterface::DateType, u"Date(0, 0, 0)", 4},
    {RDFieldDefinitionInterface::TimeType, u"Time(0, 0, 0)", 4},
    {RDFieldDefinitionInterface::StringType, u"Space(10)", 11},
    {RDFieldDefinitionInterface::DateTimeType, u"DateTime(0, 0, 0, 0, 0, 0)", 8},
};

} // namespace

void GetUnboundFieldFormula(int32_t valueType, CString& text, int32_t& bytes)
{
    text = CString(u"WhileReadingRecords; \n");
    bytes = 0;
    // The loop does not stop at a match, so a value type may stand in the table only once; a
    // second row would append a second value.
    for (const UnboundValue& entry : unboundValues)
        if (entry.valueType == valueType) {
            text += CString(entry.value);
            bytes = entry.bytes;
        }
}
