#include "data/values/DataValueTypes.h"

uint32_t FixedValueSize(int32_t type)
{
    switch (type) {
    case DSValueType::Int8:
    case DSValueType::UInt8:
        return 1;
    case DSValueType::Int16:
    case DSValueType::UInt16:
    case DSValueType::Boolean:
        return 2;
    case DSValueType::Int32:
    case DSValueType::UInt32:
    case DSValueType::Date:
    case DSValueType::Time:
        return 4;
    case DSValueType::Number:
    case DSValueType::Currency:
    case DSValueType::DateTime:
        return 8;
    default:
        return 0;
    }
}
