#pragma once
// The numberings the query engine and the report keep apart, and the maps
// between them: value types, summary operations and aggregates, link joins
// and comparisons, and the kinds of field ranges. Each map is one table in
// QEValueTypes.cpp; a map that goes both ways reads the same table.
#include "platform/com/Variant.h"
#include "typelib/Lumora/LMLinkJoinType.h"
#include "typelib/Lumora/LMLinkLookUpType.h"
#include "typelib/Lumora/LMSummaryType.h"

#include <cstdint>

// The engine's value types: the report's field value types 0 to 15 (8-bit
// signed ... 15 date-time) and its own beyond them.
namespace QEValueType {
constexpr int32_t Decimal = 16;
constexpr int32_t Integer64 = 17;
constexpr int32_t Unsigned64 = 18;
constexpr int32_t Pointer = 100;
constexpr int32_t Object = 101;
// Handed on unchanged by EngineTypeToValueType.
constexpr int32_t PassedThrough = 250;
constexpr int32_t Unknown = 255;
} // namespace QEValueType

// The engine's code for "none of the report's field value types".
constexpr int32_t QEOtherValueType = QEValueType::Unknown;

// The engine's value type of a VARIANT type (the VT_BYREF bit ignored);
// QEValueType::Unknown for a type without one (VT_R4, VT_INT and VT_UINT
// among them, and every array).
int32_t VariantTypeToEngineType(VARTYPE type);
// The field value type of an engine value type: 0 to 15 unchanged, the
// decimal and 64-bit integers as numbers (6), PassedThrough unchanged, any
// other QEValueType::Unknown.
int32_t EngineTypeToValueType(int32_t engineType);
// The engine's value type of a field value type: the same number for 0 to
// 15 except 12 (transient memo); Unknown for 12, negative types and from 16
// on.
int32_t ValueTypeToEngineType(int32_t valueType);

// The engine's aggregate code of a summary operation (LMSummaryType); 0
// for an operation it has none for.
int32_t SummaryTypeToEngineAggregate(int32_t summaryType);
// The summary operation of an engine aggregate code; lmSTSum for 1 and for
// every code it does not know.
LMSummaryType EngineAggregateToSummaryType(int32_t aggregate);

// The engine's comparison (QELinkEqual ...) and join (QELinkInner ...) of a
// join type; an unknown join type is an equal inner join.
void JoinTypeToEngineLink(int32_t joinType, int32_t& comparison, int32_t& join);
// The join type of an engine comparison and join: inner links by their
// comparison, outer links with "=" only; every other pair lmJTAdvance.
LMLinkJoinType EngineLinkToJoinType(int32_t comparison, int32_t join);
// The engine's look-up link type (QELinkLookupParallel ...) a look-up type
// gives an lmJTAdvance link: product for every value but parallel and
// series.
int32_t LookupTypeToEngineLinkType(int32_t lookupType);
// The look-up type of an engine link type: product for every type but the
// parallel and the series look-up.
LMLinkLookUpType EngineLinkTypeToLookupType(int32_t linkType);

// The engine's code of the kind of a field range (2 to 27: the operators
// of a selection condition on one field); 1 for a kind it has none for.
int32_t RangeKindToEngineCode(int32_t rangeKind);

// The bytes a value of a field value type takes in the report's raw form:
// 1 for the 8-bit integers, 2 for the 16-bit ones and booleans, 4 for the
// 32-bit ones, dates and times, 8 for numbers, currency and date-times,
// 0x1FFFE for a persistent memo, -1 for a blob (no fixed size), 0 for
// texts, transient memos and unknown types.
int32_t ValueTypeByteSize(int32_t valueType);
