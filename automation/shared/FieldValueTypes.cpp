#include "automation/shared/FieldValueTypes.h"

namespace {

constexpr int32_t AutomationUnknownField = 22;
constexpr int32_t InternalNoValueType = 255;

} // namespace

int32_t ToAutomationFieldValueType(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 15)
        return valueType + 1;
    if (valueType >= 20 && valueType <= 24)
        return valueType - 3;
    return AutomationUnknownField;
}

int32_t FromAutomationFieldValueType(int32_t valueType)
{
    if (valueType >= 1 && valueType <= 16)
        return valueType - 1;
    if (valueType >= 17 && valueType <= 21)
        return valueType + 3;
    return InternalNoValueType;
}
