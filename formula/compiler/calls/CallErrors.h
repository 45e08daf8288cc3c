#pragma once
// The error ids the call rules raise beyond the compiler's own.
#include <cstdint>

namespace CallError {
constexpr uint32_t NumberOrCurrencyArrayRequired = 29204;
constexpr uint32_t FieldRequired = 29208;
constexpr uint32_t SpecialFieldNotCreated = 29215;
constexpr uint32_t TooManyArguments = 29216;
constexpr uint32_t NoPreviousOrNextValue = 29229;
constexpr uint32_t NotInCustomFunction = 29266;
} // namespace CallError
