#pragma once
// Characters and their codes: Chr and Asc (180, 182) through the formula
// code page, ChrW and AscW (181, 183) by Unicode code point.
#include "formula/functions/FLFunctionCall.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The text of code `code` (1 to 65535) in `codePage`: one byte, or, when the
// high byte is a lead byte of the code page, that byte and the low one (so
// that CharacterOfCode(CodeOfCharacter(c)) is c). A byte the code page
// does not define gives U+FFFD.
CString CharacterOfCode(uint32_t code, UINT codePage);
// The code of the first character of `text` in `codePage`: its byte, or
// lead byte x 256 + trail byte; a character the code page lacks reads as
// '?'. 0 for an empty text.
uint32_t CodeOfCharacter(const CString& text, UINT codePage);

// Chr(n), n a whole number from 0 to 65535, else "Numeric overflow."; 0
// gives the empty string.
uint16_t ChrFunction(FLFunctionCall& call);
// ChrW(n), n a whole number below 0x110000, else "Numeric overflow.".
uint16_t ChrWFunction(FLFunctionCall& call);
uint16_t AscFunction(FLFunctionCall& call);
// The code point of the first character, a surrogate pair read whole.
uint16_t AscWFunction(FLFunctionCall& call);
