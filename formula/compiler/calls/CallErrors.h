#pragma once
// The error ids the call rules raise beyond the compiler's own.
#include <cstdint>

namespace CallError {
constexpr uint32_t NumberOrCurrencyArrayRequired = 29204;
constexpr uint32_t NumberFieldRequired = 29206;
constexpr uint32_t NotSummarizable = 29207;
constexpr uint32_t FieldRequired = 29208;
constexpr uint32_t NotAGroupConditionField = 29209;
constexpr uint32_t GroupConditionNotAllowed = 29210;
constexpr uint32_t GroupConditionNotString = 29211;
constexpr uint32_t GroupConditionUnknown = 29212;
constexpr uint32_t NoMatchingGroup = 29213;
constexpr uint32_t SpecialFieldNotCreated = 29215;
constexpr uint32_t TooManyArguments = 29216;
constexpr uint32_t NoPreviousOrNextValue = 29229;
constexpr uint32_t FormatFormulaMessage = 29242;
constexpr uint32_t GroupNameNotCreated = 29243;
constexpr uint32_t OnlyInFormatFormulas = 29257;
constexpr uint32_t OnlyInFieldFormatFormulas = 29258;
constexpr uint32_t PercentileOutOfRange = 29259;
constexpr uint32_t RankOutOfRange = 29260;
constexpr uint32_t NotAGridGroup = 29265;
constexpr uint32_t NotInCustomFunction = 29266;
constexpr uint32_t AlertNotFound = 29271;
} // namespace CallError
