/*
 * Translates codes between the report's and the engine's numberings by searching small constant
 * tables from the top, where the first matching row wins. Value types are the exception in two
 * directions: there the ranges and a few special codes are tested directly. A code without a row
 * gets a fixed fallback instead of an error, so callers are never told that a translation failed.
 * Several maps fold different codes into one, so a code sent through a map and back need not
 * return unchanged.
 */
#include "database/engine/QEValueTypes.h"

#include "engines/queryengine/IQELink.h"

namespace {

struct EngineVariantTypeEntry {
    VARTYPE variantType;
    int32_t engineType;
};

// Read in one direction only, so VT_DISPATCH and VT_UNKNOWN can share Object.
constexpr EngineVariantTypeEntry EngineVariantTypes[] = {
    {VT_I1, 0},
    {VT_UI1, 1},
    {VT_I2, 2},
    {VT_UI2, 3},
    {VT_I4, 4},
    {VT_UI4, 5},
    {VT_R8, 6},
    {VT_CY, 7},
    {VT_BOOL, 8},
    {VT_BSTR, 11},
    {VT_BLOB, 14},
    {VT_DATE, 15},
    {VT_DECIMAL, QEValueType::Decimal},
    {VT_I8, QEValueType::Integer64},
    {VT_UI8, QEValueType::Unsigned64},
    {VT_PTR, QEValueType::Pointer},
    {VT_DISPATCH, QEValueType::Object},
    {VT_UNKNOWN, QEValueType::Object},
};

// A summary operation and the engine's aggregate for it. The engine has no
// aggregate 1 of its own for reading back: its 1 is a sum, as is every code
// it does not know.
struct EngineAggregateEntry {
    LMSummaryType summaryType;
    int32_t aggregate;
};

constexpr EngineAggregateEntry EngineAggregates[] = {
    {lmSTSum, 1},
    {lmSTAverage, 2},
    {lmSTMaximum, 3},
    {lmSTMinimum, 4},
    {lmSTCount, 5},
    {lmSTDistinctCount, 6},
    {lmSTSampleStandardDeviation, 7},
    {lmSTPopStandardDeviation, 8},
    {lmSTSampleVariance, 9},
    {lmSTPopVariance, 10},
};

struct EngineJoinTypeEntry {
    int32_t comparison;
    int32_t join;
    LMLinkJoinType joinType;
};

// Searched by join type one way and by the pair of comparison and join the other way, so both the
// join types and the pairs must stay unique.
constexpr EngineJoinTypeEntry EngineJoinTypes[] = {
    {QELinkEqual, QELinkInner, lmJTEqual},
    {QELinkNotEqual, QELinkInner, lmJTNotEqual},
    {QELinkLessThan, QELinkInner, lmJTLessThan},
    {QELinkLessOrEqual, QELinkInner, lmJTLessOrEqual},
    {QELinkGreaterThan, QELinkInner, lmJTGreaterThan},
    {QELinkGreaterOrEqual, QELinkInner, lmJTGreaterOrEqual},
    {QELinkEqual, QELinkLeftOuter, lmJTLeftOuter},
    {QELinkEqual, QELinkRightOuter, lmJTRightOutter},
    {QELinkEqual, QELinkFullOuter, lmJROuter},
};

struct EngineLookupTypeEntry {
    LMLinkLookUpType lookupType;
    int32_t linkType;
};

constexpr EngineLookupTypeEntry EngineLookupTypes[] = {
    {lmLTLookupParallel, QELinkLookupParallel},
    {lmLTLookupSeries, QELinkLookupSeries},
    {lmLTLookupProduct, QELinkLookupProduct},
};

// The kinds of field ranges that share one engine code. The kinds of a
// range come in pairs from 17 on (a value and its negation, or the two
// forms of one list operator), which the engine does not tell apart.
struct EngineRangeKindEntry {
    int32_t rangeKind;
    int32_t engineCode;
};

// Several kinds share a code, for example 17 and 19 both give 7, so the table cannot be read
// backwards.
constexpr EngineRangeKindEntry EngineRangeKinds[] = {
    {2, 2},
    {8, 2},
    {10, 2},
    {12, 2},
    {3, 3},
    {4, 5},
    {5, 6},
    {6, 4},
    {17, 7},
    {19, 7},
    {18, 8},
    {20, 8},
    {21, 9},
    {23, 9},
    {22, 10},
    {24, 10},
    {26, 11},
    {27, 12},
};

// No row of the table yields 1, so this result can only mean a kind without a row, such as 7 or
// 25.
constexpr int32_t UnmappedRangeKindCode = 1;

} // namespace

int32_t VariantTypeToEngineType(VARTYPE type)
{
    // Tested before the lookup so that an array of VT_I4 gives Unknown and not the 4 of its
    // elements.
    if (type & VT_ARRAY)
        return QEValueType::Unknown;
    // VT_BYREF | VT_BSTR is looked up as VT_BSTR and gives 11.
    const auto base = static_cast<VARTYPE>(type & ~VT_BYREF);
    for (const EngineVariantTypeEntry& entry : EngineVariantTypes)
        if (entry.variantType == base)
            return entry.engineType;
    return QEValueType::Unknown;
}

int32_t EngineTypeToValueType(int32_t engineType)
{
    if (engineType >= 0 && engineType <= 15)
        return engineType;
    switch (engineType) {
    case QEValueType::Decimal:
    case QEValueType::Integer64:
    case QEValueType::Unsigned64:
        // The width is lost here: Integer64 (17) becomes 6, and ValueTypeToEngineType turns 6 into
        // 6, not back into 17.
        return 6;
    case QEValueType::PassedThrough:
        return QEValueType::PassedThrough;
    default:
        return QEValueType::Unknown;
    }
}

int32_t ValueTypeToEngineType(int32_t valueType)
{
    // 12 is refused in this direction only; EngineTypeToValueType lets it through unchanged.
    if (valueType < 0 || valueType > 15 || valueType == 12)
        return QEValueType::Unknown;
    return valueType;
}

int32_t SummaryTypeToEngineAggregate(int32_t summaryType)
{
    for (const EngineAggregateEntry& entry : EngineAggregates)
        if (entry.summaryType == summaryType)
            return entry.aggregate;
    // No row uses 0, so a caller can tell a missing aggregate from a real one.
    return 0;
}

LMSummaryType EngineAggregateToSummaryType(int32_t aggregate)
{
    for (const EngineAggregateEntry& entry : EngineAggregates)
        if (entry.aggregate == aggregate)
            return entry.summaryType;
    // The 0 that SummaryTypeToEngineAggregate gives for an unknown operation also ends here and
    // reads back as a sum.
    return lmSTSum;
}

void JoinTypeToEngineLink(int32_t joinType, int32_t& comparison, int32_t& join)
{
    for (const EngineJoinTypeEntry& entry : EngineJoinTypes)
        if (entry.joinType == joinType) {
            comparison = entry.comparison;
            join = entry.join;
            return;
        }
    // Both outputs are set on this path too. lmJTAdvance has no row and lands here, so its real
    // comparison and join must come from elsewhere.
    comparison = QELinkEqual;
    join = QELinkInner;
}

LMLinkJoinType EngineLinkToJoinType(int32_t comparison, int32_t join)
{
    for (const EngineJoinTypeEntry& entry : EngineJoinTypes)
        if (entry.comparison == comparison && entry.join == join)
            return entry.joinType;
    // A left outer link with "less than" matches no row, as the outer rows pair with QELinkEqual
    // only, and so ends here.
    return lmJTAdvance;
}

int32_t LookupTypeToEngineLinkType(int32_t lookupType)
{
    for (const EngineLookupTypeEntry& entry : EngineLookupTypes)
        if (entry.lookupType == lookupType)
            return entry.linkType;
    return QELinkLookupProduct;
}

LMLinkLookUpType EngineLinkTypeToLookupType(int32_t linkType)
{
    for (const EngineLookupTypeEntry& entry : EngineLookupTypes)
        if (entry.linkType == linkType)
            return entry.lookupType;
    return lmLTLookupProduct;
}

int32_t RangeKindToEngineCode(int32_t rangeKind)
{
    for (const EngineRangeKindEntry& entry : EngineRangeKinds)
        if (entry.rangeKind == rangeKind)
            return entry.engineCode;
    return UnmappedRangeKindCode;
}

int32_t ValueTypeByteSize(int32_t valueType)
{
    switch (valueType) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 3:
    case 8:
        return 2;
    case 4:
    case 5:
    case 9:
    case 10:
        return 4;
    case 6:
    case 7:
    case 15:
        return 8;
    case 13:
        // An upper bound, not the length of a given memo; CopyTypedValue measures the text
        // instead.
        return 0x1FFFE;
    case 14:
        // Negative, so a caller must rule out type 14 before it casts the result to an unsigned
        // size.
        return -1;
    default:
        return 0;
    }
}
