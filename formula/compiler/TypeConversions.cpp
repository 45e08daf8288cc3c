// The required-operand checks and the implicit conversions every type rule
// shares.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLTypeChecker.h"
#include "foundation/errors/StatusCodes.h"

namespace {

struct OperandCheck {
    FLValueType accepts[2];
    FLValueType arrays[2];
    uint32_t error;
};

// Indexed by FLTypeChecker::Operand; the scalar check is a range test.
constexpr OperandCheck OperandChecks[] = {
    {{FLType::Number, FLType::Number}, {FLType::NumberArray, FLType::NumberArray}, CompilerError::NumberRequired},
    {{FLType::Number, FLType::Currency}, {FLType::NumberArray, FLType::CurrencyArray},
        CompilerError::NumberOrCurrencyRequired},
    {{FLType::Boolean, FLType::Boolean}, {FLType::BooleanArray, FLType::BooleanArray},
        CompilerError::BooleanRequired},
    {{FLType::String, FLType::String}, {FLType::StringArray, FLType::StringArray}, CompilerError::StringRequired},
    {{FLType::Date, FLType::DateTime}, {FLType::DateArray, FLType::DateTimeArray}, CompilerError::DateRequired},
    {{FLType::Time, FLType::DateTime}, {FLType::TimeArray, FLType::DateTimeArray}, CompilerError::TimeRequired},
};

// The error of a scalar, range or array type required and not given, in
// the order of the type codes 1 to 27.
constexpr uint32_t RequiredErrors[] = {
    0,
    CompilerError::NumberRequired,
    CompilerError::CurrencyRequired,
    CompilerError::BooleanRequired,
    CompilerError::DateRequired,
    CompilerError::TimeRequired,
    CompilerError::DateTimeRequired,
    CompilerError::StringRequired,
    CompilerError::BadParseTree,
    CompilerError::NumberRangeRequired,
    CompilerError::CurrencyRangeRequired,
    CompilerError::DateRangeRequired,
    CompilerError::TimeRangeRequired,
    CompilerError::DateTimeRangeRequired,
    CompilerError::StringRangeRequired,
    CompilerError::NumberArrayRequired,
    CompilerError::CurrencyArrayRequired,
    CompilerError::BooleanArrayRequired,
    CompilerError::DateArrayRequired,
    CompilerError::TimeArrayRequired,
    CompilerError::DateTimeArrayRequired,
    CompilerError::StringArrayRequired,
    CompilerError::NumberArrayRequired,
    CompilerError::CurrencyArrayRequired,
    CompilerError::DateArrayRequired,
    CompilerError::TimeArrayRequired,
    CompilerError::DateTimeArrayRequired,
    CompilerError::StringArrayRequired,
};

} // namespace

bool FLTypeChecker::wrap(NodeSlot slot, uint32_t kind, FLValueType type)
{
    return slot.wrap(kind, type) || raise(Status::MemoryFull, nullptr);
}

uint32_t FLTypeChecker::requiredTypeError(FLValueType required, FLValueType given)
{
    if (IsSimpleValueType(required) && given == ToArrayValueType(required))
        return CompilerError::ArrayNotSubscripted;
    if (required == FLType::Unknown || required == FLType::UnknownArray)
        return CompilerError::ScalarRequired;
    if (required < sizeof(RequiredErrors) / sizeof(RequiredErrors[0]))
        return RequiredErrors[required];
    return CompilerError::BadParseTree;
}

bool FLTypeChecker::require(Operand check, const FLParseTreeNode* node)
{
    const FLValueType type = node ? node->getValueType() : FLType::None;
    if (check == Operand::AnyScalar) {
        if (IsSimpleValueType(type))
            return true;
        const bool array = type >= FLType::NumberArray && type <= FLType::StringArray;
        return raise(array ? CompilerError::ArrayNotSubscripted : CompilerError::ScalarRequired, node);
    }
    const OperandCheck& rule = OperandChecks[static_cast<int>(check)];
    if (type == rule.accepts[0] || type == rule.accepts[1])
        return true;
    if (type == rule.arrays[0] || type == rule.arrays[1])
        return raise(CompilerError::ArrayNotSubscripted, node);
    return raise(rule.error, node);
}

bool FLTypeChecker::valueOf(NodeSlot slot)
{
    FLParseTreeNode* node = slot.get();
    while (node && node->getKind() == NK_Sequence && node->getSecond()) {
        slot = NodeSlot::second(*node);
        node = node->getSecond();
    }
    if (!node || node->getKind() != NK_Variable)
        return true;
    const FLValueType type = node->getValueType();
    return wrap(slot, NK_VariableValue, type);
}

bool FLTypeChecker::toCurrency(NodeSlot slot)
{
    const FLParseTreeNode* node = slot.get();
    switch (node->getValueType()) {
    case FLType::Number:
        return wrap(slot, NK_ToCurrency, FLType::Currency);
    case FLType::NumberRange:
        return wrap(slot, NK_ToCurrencyRange, FLType::CurrencyRange);
    case FLType::NumberArray:
        return wrap(slot, NK_ToCurrencyArray, FLType::CurrencyArray);
    case FLType::NumberRangeArray:
        return wrap(slot, NK_ToCurrencyRangeArray, FLType::CurrencyRangeArray);
    case FLType::Currency:
    case FLType::CurrencyRange:
    case FLType::CurrencyArray:
    case FLType::CurrencyRangeArray:
        return true;
    default:
        return raise(CompilerError::NumberOrCurrencyRequired, node);
    }
}

bool FLTypeChecker::toDateTime(NodeSlot slot, bool atEnd)
{
    const FLParseTreeNode* node = slot.get();
    switch (node->getValueType()) {
    case FLType::Date:
        return wrap(slot, atEnd ? NK_ToDateTimeEnd : NK_ToDateTimeStart, FLType::DateTime);
    case FLType::DateRange:
        return wrap(slot, NK_ToDateTimeRange, FLType::DateTimeRange);
    case FLType::DateArray:
        return wrap(slot, NK_ToDateTimeArray, FLType::DateTimeArray);
    case FLType::DateRangeArray:
        return wrap(slot, NK_ToDateTimeRangeArray, FLType::DateTimeRangeArray);
    case FLType::DateTime:
    case FLType::DateTimeRange:
    case FLType::DateTimeArray:
    case FLType::DateTimeRangeArray:
        return true;
    default:
        return raise(CompilerError::DateTimeRequired, node);
    }
}

bool FLTypeChecker::toRange(NodeSlot slot)
{
    const FLParseTreeNode* node = slot.get();
    const FLValueType type = node->getValueType();
    if (IsRangeValueType(type))
        return true;
    if (type == FLType::Boolean || type == FLType::BooleanArray || ToRangeValueType(type) == FLType::None)
        return raise(CompilerError::RangeableScalarRequired, node);
    if (IsSimpleValueType(type))
        return wrap(slot, NK_ToRange, ToRangeValueType(type));
    if (type >= FLType::NumberArray && type <= FLType::StringArray)
        return wrap(slot, NK_ToRangeArray, ToRangeValueType(type));
    return raise(CompilerError::RangeableScalarRequired, node);
}

bool FLTypeChecker::toArray(NodeSlot slot)
{
    const FLParseTreeNode* node = slot.get();
    const FLValueType type = node->getValueType();
    if (IsArrayValueType(type))
        return true;
    if (IsSimpleValueType(type) || (type >= FLType::NumberRange && type <= FLType::StringRange))
        return wrap(slot, NK_ToArray, ToArrayValueType(type));
    return raise(CompilerError::ScalarRequired, node);
}

bool FLTypeChecker::convertTo(FLValueType type, NodeSlot slot)
{
    const FLParseTreeNode* node = slot.get();
    if (!node)
        return raise(CompilerError::BadParseTree, nullptr);
    const FLValueType wanted = BaseValueType(type);
    const FLValueType given = BaseValueType(node->getValueType());
    const bool related = wanted == given
        || (wanted == FLType::Currency && (given == FLType::Number || given == FLType::Currency))
        || (wanted == FLType::DateTime && (given == FLType::Date || given == FLType::DateTime));
    if (related) {
        if (IsRangeValueType(type) && !toRange(slot))
            return false;
        if (wanted == FLType::Currency && !toCurrency(slot))
            return false;
        if (wanted == FLType::DateTime && !toDateTime(slot, false))
            return false;
        if (IsArrayValueType(type) && !toArray(slot))
            return false;
    }
    node = slot.get();
    if (node->getValueType() == type)
        return true;
    return raise(requiredTypeError(type, node->getValueType()), node);
}

bool FLTypeChecker::commonType(FLValueType& common, const FLParseTreeNode* node)
{
    const FLValueType type = node->getValueType();
    if (common == FLType::None) {
        common = type;
        return true;
    }
    const FLValueType a = BaseValueType(common);
    const FLValueType b = BaseValueType(type);
    const bool numbers = IsNumberOrCurrencyValueType(a) && IsNumberOrCurrencyValueType(b);
    const bool dates = IsDateOrDateTimeValueType(a) && IsDateOrDateTimeValueType(b);
    if (a != b && !numbers && !dates)
        return raise(requiredTypeError(common, type), node);
    if (IsRangeValueType(type))
        common = ToRangeValueType(common);
    if (IsArrayValueType(type))
        common = ToArrayValueType(common);
    if (BaseValueType(type) == FLType::Currency) {
        switch (common) {
        case FLType::Number: common = FLType::Currency; break;
        case FLType::NumberRange: common = FLType::CurrencyRange; break;
        case FLType::NumberArray: common = FLType::CurrencyArray; break;
        case FLType::NumberRangeArray: common = FLType::CurrencyRangeArray; break;
        default: break;
        }
    }
    if (BaseValueType(type) == FLType::DateTime) {
        switch (common) {
        case FLType::Date: common = FLType::DateTime; break;
        case FLType::DateRange: common = FLType::DateTimeRange; break;
        case FLType::DateArray: common = FLType::DateTimeArray; break;
        case FLType::DateRangeArray: common = FLType::DateTimeRangeArray; break;
        default: break;
        }
    }
    return true;
}
