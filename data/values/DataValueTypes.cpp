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
