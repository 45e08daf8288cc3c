#pragma once
// The formula errors that the result codes of user function libraries
// stand for.
#include <cstdint>

namespace UserFunctionError {
// "%1s": the library's own message.
constexpr uint32_t LibraryMessage = 29329;
} // namespace UserFunctionError

// The error id of a non-zero library code: -1 the library's message
// (29329), 1 "Memory full.", 2 the string length limit, 3 division by zero,
// 4 an array subscript, 5 a string subscript; any other code 29331.
// 0 for 0.
uint32_t UserFunctionErrorId(int32_t code);
