#include "data/values/DataValueTypes.h"

#include "report/fields/RDFieldDefinitionInterface.h"

// The data engine's names for the field definitions' value types: the
// numbers are theirs, stored in reports and saved data alike.
static_assert(DSValueType::Number == RDFieldDefinitionInterface::NumberType);
static_assert(DSValueType::Currency == RDFieldDefinitionInterface::CurrencyType);
static_assert(DSValueType::Boolean == RDFieldDefinitionInterface::BooleanType);
static_assert(DSValueType::Date == RDFieldDefinitionInterface::DateType);
static_assert(DSValueType::Time == RDFieldDefinitionInterface::TimeType);
static_assert(DSValueType::String == RDFieldDefinitionInterface::StringType);
static_assert(DSValueType::TransientMemo == RDFieldDefinitionInterface::TransientMemoType);
static_assert(DSValueType::PersistentMemo == RDFieldDefinitionInterface::PersistentMemoType);
static_assert(DSValueType::Blob == RDFieldDefinitionInterface::BlobType);
static_assert(DSValueType::DateTime == RDFieldDefinitionInterface::DateTimeType);
static_assert(DSValueType::Bitmap == RDFieldDefinitionInterface::BitmapType);
static_assert(DSValueType::Chart == RDFieldDefinitionInterface::ChartType);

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
