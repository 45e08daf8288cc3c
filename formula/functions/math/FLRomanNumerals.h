#pragma once
// Roman(n[, form]) (id 26): n from 0 to 3999 in Roman numerals. Form 0 (the
// default) is the classic notation; forms 1 to 4 allow ever shorter
// subtractive pairs (1999 is MCMXCIX in form 0, MIM in form 4).
#include "formula/functions/FLFunctionCall.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The numeral of `n` (0 to 3999) in `form` (0 to 4); empty for 0.
CString RomanNumeral(int32_t n, int32_t form);
// Both arguments are cut toward zero; one outside its range is reported as
// argument #1 or #2 of "Roman" out of range.
uint16_t RomanFunction(FLFunctionCall& call);
